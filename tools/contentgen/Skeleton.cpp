// The title screen's three girls as skeletons: one atlas page of body parts per girl, a text atlas
// and a skeleton JSON with the animations "Idle", "Happy" and "Full_Happy". The format is ours and
// is described in content/README.md. Figure coordinates: points, y up, origin between the feet.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "tools/contentgen/Girls.h"
#include "tools/contentgen/Style.h"

namespace gen {

namespace {

using Json = nlohmann::ordered_json;

// Bone names are matched as text by kParts, boneOrigin and the animation keys, so a rename has to
// be made in all of them.
struct Bone {
    const char* name;
    const char* parent;  // nullptr for the root
    double x, y;         // in the parent's space, setup pose has no rotation or scale
};

// Parents stand before their children, and writeGirl writes the bones in this order. Each offset
// is the joint about which the bone turns and scales.
const Bone kBones[] = {
    {"root", nullptr, 0, 0},    {"hips", "root", 0, 300},    {"torso", "hips", 0, 20},
    {"head", "torso", 0, 110},  {"eyes", "head", 0, 68},     {"arm_l", "torso", -50, 88},
    {"arm_r", "torso", 50, 88}, {"leg_l", "hips", -24, -10}, {"leg_r", "hips", 24, -10},
};

// Adds up the offsets along the parent chain, which is right only while the setup pose has no
// rotation or scale. For arm_l: (-50, 88) + (0, 20) + (0, 300) + (0, 0) = (-50, 408). An unknown
// name gives (0, 0) without an error, so a misspelt bone shows only as a misplaced part.
Pt boneOrigin(const char* name) {
    for (const Bone& b : kBones)
        if (std::string(b.name) == name) {
            if (!b.parent) return {b.x, b.y};
            const Pt p = boneOrigin(b.parent);
            return {p.x + b.x, p.y + b.y};
        }
    return {0, 0};
}

// One drawing, which becomes one atlas region; slot names both the slot and the region. The canvas
// is as big as the box, so ink outside it is lost, while spare room is cut away by cropToInk.
struct Part {
    const char* slot;
    const char* bone;
    double x0, y0, x1, y1;  // figure-space box the drawing fits in
    void (*draw)(cairo_t*, const GirlLook&);
};

// ---- drawings, in figure coordinates -----------------------------------------------------------

void hairBack(cairo_t* cr, const GirlLook& g) {
    Rng rng("hair_back");
    // The cases only build the outlines; the softShape after the switch paints them, so a new
    // style needs no paint call of its own.
    switch (g.style) {
        case HairStyle::LongWaves:
            smoothClosedPath(cr, {{0, 600},
                                  {70, 585},
                                  {94, 520},
                                  {90, 440},
                                  {98, 380},
                                  {84, 330},
                                  {60, 345},
                                  {40, 320},
                                  {0, 380},
                                  {-40, 320},
                                  {-60, 345},
                                  {-84, 330},
                                  {-98, 380},
                                  {-90, 440},
                                  {-94, 520},
                                  {-70, 585}});
            break;
        case HairStyle::Bun:
            ellipsePath(cr, 0, 630, 40, 34);
            ellipsePath(cr, 0, 510, 86, 92);
            break;
        case HairStyle::Puffs:
            for (double s : {-1.0, 1.0}) {  // two fluffy puffs, each one bumpy outline
                std::vector<Pt> puff;
                for (int i = 0; i < 18; ++i) {
                    // Eighteen points, 20 degrees apart, with radius 40 and 34 in turn. An even
                    // count keeps the turns regular where the ring closes.
                    const double a = i * M_PI / 9, r = i % 2 ? 34 : 40;
                    puff.push_back({s * 62 + r * std::cos(a), 634 + r * std::sin(a)});
                }
                smoothClosedPath(cr, puff);
            }
            ellipsePath(cr, 0, 512, 88, 94);
            break;
    }
    (void)rng;
    softShape(cr, g.hair, 3, 0.22);
}

void leg(cairo_t* cr, const GirlLook& g, double side) {
    const Rgb tights = darker(g.outfit, 0.35);
    // The tights end at y 60 and the boot begins at 80, so the overlap hides the join. The fur,
    // painted last from 70 to 92, covers the boot's upper edge.
    cairo_move_to(cr, side * 10, 300);
    cairo_curve_to(cr, side * 8, 200, side * 14, 120, side * 16, 60);
    cairo_line_to(cr, side * 38, 60);
    cairo_curve_to(cr, side * 40, 140, side * 42, 220, side * 40, 300);
    cairo_close_path(cr);
    softShape(cr, tights, 2.5, 0.2);
    // winter boot with a fur top
    cairo_move_to(cr, side * 12, 80);
    cairo_line_to(cr, side * 12, 10);
    cairo_curve_to(cr, side * 12, 0, side * 20, 0, side * 30, 0);
    cairo_line_to(cr, side * 58, 0);
    cairo_curve_to(cr, side * 70, 2, side * 66, 22, side * 50, 26);
    cairo_line_to(cr, side * 44, 30);
    cairo_line_to(cr, side * 44, 80);
    cairo_close_path(cr);
    softShape(cr, hex(0xb77a4e), 2.5);
    // The rectangle is given by its left edge, which a factor of side would not mirror: 6 to 50 on
    // the right becomes -50 to -6 on the left.
    roundRectPath(cr, side > 0 ? 6 : -50, 70, 44, 22, 11);
    softShape(cr, pal::kSnow, 2);
}
void legL(cairo_t* cr, const GirlLook& g) { leg(cr, g, -1); }
void legR(cairo_t* cr, const GirlLook& g) { leg(cr, g, 1); }

void skirt(cairo_t* cr, const GirlLook& g) {
    cairo_move_to(cr, -38, 340);
    cairo_curve_to(cr, -60, 290, -90, 240, -98, 195);
    cairo_curve_to(cr, -40, 182, 40, 182, 98, 195);
    cairo_curve_to(cr, 90, 240, 60, 290, 38, 340);
    cairo_close_path(cr);
    softShape(cr, g.outfit, 3);
    for (int i = 0; i < 5; ++i)
        snowflake(cr, -60 + i * 30, 245 + (i % 2) * 40, 8, 2, pal::kWhite, 0.85);
    Rng rng("skirt");
    std::vector<Pt> fur;
    // The upper edge runs left to right and the lower one back again, so the 22 points form a
    // ring. Two loops in the same direction would make the outline cross itself. The small random
    // shifts make the fur uneven.
    for (int i = 0; i <= 10; ++i) fur.push_back({-100 + i * 20.0, 205 + rng.range(-2, 3)});
    for (int i = 10; i >= 0; --i) fur.push_back({-100 + i * 20.0, 182 + rng.range(-3, 2)});
    smoothClosedPath(cr, fur);
    gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 2);
}

// The coat reaches down to 322, below the skirt's top at 340, and the belt from 318 to 338 lies
// over that edge.
void torso(cairo_t* cr, const GirlLook& g) {
    cairo_move_to(cr, -36, 322);
    cairo_curve_to(cr, -40, 360, -48, 395, -54, 418);
    cairo_curve_to(cr, -30, 434, 30, 434, 54, 418);
    cairo_curve_to(cr, 48, 395, 40, 360, 36, 322);
    cairo_close_path(cr);
    softShape(cr, g.outfit, 3);
    roundRectPath(cr, -40, 318, 80, 20, 8);  // belt
    softShape(cr, darker(g.outfit, 0.3), 2);
    ellipsePath(cr, 0, 328, 9, 8);
    softShape(cr, pal::kGold, 1.5);
    for (double y : {360.0, 390.0}) {
        ellipsePath(cr, 0, y, 5, 5);
        softShape(cr, pal::kGold, 1.2);
    }
    ellipsePath(cr, 0, 424, 46, 14);  // fur collar
    gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 2);
}

// The arm starts at side * 36, well inside the torso's edge at 54, so it still overlaps the body
// when it turns. Both arms come from one set of numbers, and armKeys relies on them being mirror
// images.
void arm(cairo_t* cr, const GirlLook& g, double side) {
    // from the shoulder (side*50, 408) to the hand near (side*76, 250)
    cairo_move_to(cr, side * 36, 412);
    cairo_curve_to(cr, side * 50, 428, side * 70, 420, side * 68, 400);
    cairo_curve_to(cr, side * 78, 350, side * 88, 300, side * 88, 272);
    cairo_line_to(cr, side * 66, 268);
    cairo_curve_to(cr, side * 64, 300, side * 52, 350, side * 40, 395);
    cairo_close_path(cr);
    softShape(cr, g.outfit, 2.5);
    ellipsePath(cr, side * 77, 268, 14, 8);
    gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.5);
    ellipsePath(cr, side * 78, 250, 12, 14);
    softShape(cr, g.skin, 2, 0.15);
}
void armL(cairo_t* cr, const GirlLook& g) { arm(cr, g, -1); }
void armR(cairo_t* cr, const GirlLook& g) { arm(cr, g, 1); }

void head(cairo_t* cr, const GirlLook& g) {
    // Neck and ears come first, and the face painted after them hides their inner ends: the neck
    // reaches up to 442, the chin lies at 424.
    cairo_rectangle(cr, -14, 412, 28, 30);  // neck
    softShape(cr, g.skinShade, 0);
    for (double s : {-1.0, 1.0}) {
        ellipsePath(cr, s * 72, 500, 12, 16);
        softShape(cr, g.skin, 2, 0.12);
    }
    smoothClosedPath(cr, {{0, 588},
                          {56, 578},
                          {76, 530},
                          {72, 478},
                          {50, 440},
                          {0, 424},
                          {-50, 440},
                          {-72, 478},
                          {-76, 530},
                          {-56, 578}});
    gradientShape(cr, lighter(g.skin, 0.15), g.skin, darker(g.skinShade, 0.25), 2.5);
    for (double s : {-1.0, 1.0}) {
        ellipsePath(cr, s * 46, 468, 14, 9);
        setRgb(cr, hex(0xff7fa0), 0.35);
        cairo_fill(cr);
        cairo_move_to(cr, s * 16, 534);  // brows
        cairo_curve_to(cr, s * 26, 542, s * 38, 542, s * 46, 536);
        setRgb(cr, g.brow);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, -4, 480);
    cairo_curve_to(cr, -1, 476, 1, 476, 4, 480);
    setRgb(cr, g.skinShade);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Two curves between the same corners, the second less deep: at x 0 they pass through y 449.5
    // and 455.5, which leaves the lips 6 points thick with the corners up.
    cairo_move_to(cr, -16, 460);
    cairo_curve_to(cr, -8, 446, 8, 446, 16, 460);
    cairo_curve_to(cr, 8, 454, -8, 454, -16, 460);
    cairo_close_path(cr);
    softShape(cr, g.lips, 1.5);
}

// The eyes are a part and a bone of their own, so a blink flattens them without touching the face.
// They are centred on y 500 and the bone is at 498, so a smaller y scale shuts them almost in
// place. The look is not used, but the signature has to fit Part::draw.
void eyes(cairo_t* cr, const GirlLook& g) {
    for (double s : {-1.0, 1.0}) {
        const double cx = s * 30, cy = 500;
        ellipsePath(cr, cx, cy, 15, 18);
        gradientShape(cr, pal::kWhite, hex(0xe4ecf8), hex(0x6b5a5a), 1.5);
        ellipsePath(cr, cx + s * 1, cy - 2, 10, 12);
        radialFill(cr, cx, cy - 5, 13, lighter(kIris, 0.35), 1, darker(kIris, 0.2), 1);
        ellipsePath(cr, cx + s * 1, cy - 2, 5, 6);
        setRgb(cr, hex(0x1e1410));
        cairo_fill(cr);
        // The highlight sits 3 to the left in both eyes instead of being mirrored, so the light
        // falls from one direction.
        ellipsePath(cr, cx - 3, cy + 3, 3.5, 3.5);
        setRgb(cr, pal::kWhite);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 17, cy + 4);  // upper lash line with a flick outwards
        cairo_curve_to(cr, cx - 12, cy + 22, cx + 12, cy + 22, cx + 17, cy + 4);
        cairo_line_to(cr, cx + s * 22, cy + 12);
        setRgb(cr, hex(0x2a1a18));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    (void)g;
}

void hairFront(cairo_t* cr, const GirlLook& g) {
    Rng rng("hair_front");
    switch (g.style) {
        case HairStyle::LongWaves:
            smoothClosedPath(cr, {{-76, 500},
                                  {-82, 560},
                                  {-50, 598},
                                  {10, 604},
                                  {64, 590},
                                  {84, 540},
                                  {80, 470},
                                  {70, 440},
                                  {64, 500},
                                  {56, 545},
                                  {30, 560},
                                  {-10, 548},
                                  {-40, 560},
                                  {-62, 540},
                                  {-68, 470},
                                  {-74, 430}});
            softShape(cr, g.hair, 3, 0.22);
            snowflake(cr, 52, 572, 12, 3, pal::kWhite);
            break;
        case HairStyle::Bun:
            smoothClosedPath(cr, {{-78, 480},
                                  {-82, 560},
                                  {-44, 600},
                                  {0, 606},
                                  {44, 600},
                                  {82, 560},
                                  {78, 480},
                                  {68, 520},
                                  {60, 548},
                                  {30, 548},
                                  {0, 552},
                                  {-30, 548},
                                  {-60, 548},
                                  {-68, 520}});
            softShape(cr, g.hair, 3, 0.22);
            for (double s : {-1.0, 1.0}) {  // a red bow on the bun
                cairo_move_to(cr, 0, 652);
                cairo_curve_to(cr, s * 20, 680, s * 44, 672, s * 36, 652);
                cairo_curve_to(cr, s * 44, 634, s * 20, 628, 0, 652);
                cairo_close_path(cr);
                softShape(cr, pal::kRed, 2);
            }
            ellipsePath(cr, 0, 652, 8, 8);
            softShape(cr, pal::kRed, 2);
            break;
        case HairStyle::Puffs: {
            std::vector<Pt> pts;
            // The outer edge is an arc over the crown from left to right; it starts near (-83,
            // 527) and peaks at 606.
            for (int i = 0; i <= 12; ++i) {
                const double a = M_PI * (0.05 + 0.9 * i / 12.0);
                pts.push_back({-84 * std::cos(a), 512 + 94 * std::sin(a)});
            }
            // The fringe runs back from right to left to close the ring. Odd points lie 10 higher,
            // which makes the edge wavy.
            for (int i = 12; i >= 0; --i) {
                const double x = -64 * std::cos(M_PI * (0.1 + 0.8 * i / 12.0));
                pts.push_back({x, 560 + (i % 2 ? 10 : 0) + rng.range(-3, 3)});
            }
            smoothClosedPath(cr, pts);
            softShape(cr, g.hair, 3, 0.22);
            cairo_move_to(cr, -80, 570);  // knitted headband
            cairo_curve_to(cr, -40, 610, 40, 610, 80, 570);
            setRgb(cr, darker(g.outfit, 0.3));
            cairo_set_line_width(cr, 18);
            // The path is kept for the second, narrower stroke: 18 less 13 leaves a dark rim of
            // 2.5 on each side.
            cairo_stroke_preserve(cr);
            setRgb(cr, g.outfit);
            cairo_set_line_width(cr, 13);
            cairo_stroke(cr);
            break;
        }
    }
}

// Listed from back to front, and this order is carried unchanged into the skeleton's slots: back
// hair first, legs before the skirt, face before eyes, front hair last.
const Part kParts[] = {
    {"hair_back", "head", -120, 318, 120, 672, hairBack},
    {"leg_l", "leg_l", -74, -4, 4, 304, legL},
    {"leg_r", "leg_r", -4, -4, 74, 304, legR},
    {"skirt", "hips", -104, 176, 104, 346, skirt},
    {"torso", "torso", -60, 312, 60, 442, torso},
    {"arm_l", "arm_l", -104, 232, -26, 432, armL},
    {"arm_r", "arm_r", 26, 232, 104, 432, armR},
    {"head", "head", -88, 408, 88, 594, head},
    {"eyes", "eyes", -58, 476, 58, 524, eyes},
    {"hair_front", "head", -90, 420, 90, 684, hairFront},
};

// ---- animations --------------------------------------------------------------------------------

Json rotate(std::initializer_list<std::pair<double, double>> keys) {
    // Keys are (seconds, degrees) in order of time. Starting from Json::array() makes an empty
    // list come out as [] and not as null.
    Json a = Json::array();
    for (auto [t, v] : keys) a.push_back({{"time", t}, {"angle", v}});
    return a;
}

// Keys are {seconds, x, y}; translate takes them as points, scale as factors.
Json vec(std::initializer_list<std::array<double, 3>> keys) {
    Json a = Json::array();
    for (const auto& k : keys) a.push_back({{"time", k[0]}, {"x", k[1]}, {"y", k[2]}});
    return a;
}

// How far from her centre line a girl's box may reach while she plays Happy or Full_Happy (points,
// at scale 1). On the title her neighbours stand 242 and 268 points away at 0.95 and stay in Idle
// meanwhile, within about 110 points of theirs, so the boxes never meet.
constexpr double kReach = 124;

// A region as its bone sees it: centre and half size, and where the bone sits in figure space.
struct BoneBox {
    double cx, cy, hw, hh;
    Pt origin;
};

// How far out (to -x) the left arm's box reaches when the arm is raised by a degrees (outwards,
// from hanging) with its length scaled by s.
double outward(const BoneBox& b, double a, double s) {
    // Raising the left arm is a clockwise turn with y up, hence the minus sign. The length is
    // scaled before the turn, along the arm. far starts at 0, so corners right of the centre line
    // do not count.
    const double r = -a * M_PI / 180, c = std::cos(r), sn = std::sin(r);
    double far = 0;
    // The four corners are enough, since a turned rectangle reaches furthest at one of them. With
    // cx 0, cy -80, hw 20, hh 80 and the origin at x -50, a raise of 90 degrees gives 50 + 160 =
    // 210; with s 0.46 it is 123.6, just within kReach.
    for (double dx : {-b.hw, b.hw})
        for (double dy : {-b.hh, b.hh}) {
            const double px = b.cx + dx, py = (b.cy + dy) * s;
            far = std::max(far, -(b.origin.x + c * px - sn * py));
        }
    return far;
}

struct ArmWay {
    double time, raise, stretch;  // seconds, degrees from hanging, length at most
};

// Both arms' keys through the waypoints, at most 10 degrees apart. As an arm swings through the
// side it comes forward, shorter, instead of reaching out: each key keeps the longest length up to
// the stretch that stays within kReach.
void armKeys(Json& bones, const BoneBox& arm, std::initializer_list<ArmWay> way) {
    // Only the left arm is measured. The right one gets the same length and the opposite angle,
    // and one scale list serves both.
    Json rl = Json::array(), rr = Json::array(), sc = Json::array();
    auto key = [&](double t, double a, double stretch) {
        // Tries shorter lengths in steps of 0.01 until the box fits. The floor near 0.2 ends the
        // search when no length does.
        double s = stretch;
        while (s > 0.2 && outward(arm, a, s) > kReach) s -= 0.01;
        rl.push_back({{"time", t}, {"angle", -a}});
        rr.push_back({{"time", t}, {"angle", a}});
        // x stays 1, so the arm keeps its thickness. Rounding to two decimals clears the residue
        // of the repeated subtraction.
        sc.push_back({{"time", t}, {"x", 1}, {"y", std::round(s * 100) / 100}});
    };
    // The list must hold at least one waypoint, as the first is read at once. It gets its key
    // here, and the loop for each later stretch starts at 1, so shared waypoints are not written
    // twice.
    const ArmWay* prev = way.begin();
    key(prev->time, prev->raise, prev->stretch);
    for (const ArmWay* w = prev + 1; w != way.end(); prev = w++) {
        const double turn = std::abs(w->raise - prev->raise);
        // A turn of 15 degrees gives 2 steps of 7.5 and one of 172 gives 18 of about 9.6; no turn
        // still gives one step, so the waypoint gets its key. The reach is checked at the keys
        // alone, which is why they lie close together.
        const int steps = std::max(1, static_cast<int>(std::ceil(turn / 10)));
        for (int i = 1; i <= steps; ++i) {
            const double f = static_cast<double>(i) / steps;
            key(prev->time + (w->time - prev->time) * f, prev->raise + (w->raise - prev->raise) * f,
                prev->stretch + (w->stretch - prev->stretch) * f);
        }
    }
    bones["arm_l"] = {{"rotate", rl}, {"scale", sc}};
    bones["arm_r"] = {{"rotate", rr}, {"scale", sc}};
}

Json animations(const BoneBox& arm) {
    // Each animation ends in the pose it starts from, so it can repeat without a jump. A positive
    // angle on arm_r and a negative one on arm_l both lead outwards.
    Json anims;
    // Idle: breathing, a slow head sway and one blink.
    anims["Idle"] = {
        {"duration", 2.0},
        {"bones",
         {{"torso",
           {{"rotate", rotate({{0, 0}, {1, 1}, {2, 0}})},
            {"scale", vec({{0, 1, 1}, {1, 1, 1.015}, {2, 1, 1}})}}},
          {"head", {{"rotate", rotate({{0, 0}, {0.5, -2}, {1.5, 2}, {2, 0}})}}},
          {"arm_l", {{"rotate", rotate({{0, 0}, {1, -3}, {2, 0}})}}},
          {"arm_r", {{"rotate", rotate({{0, 0}, {1, 3}, {2, 0}})}}},
          {"eyes",
           {{"scale", vec({{0, 1, 1}, {1.55, 1, 1}, {1.63, 1, 0.1}, {1.71, 1, 1}, {2, 1, 1}})}}}}}};
    // Happy: two little hops with the arms half up.
    anims["Happy"] = {
        {"duration", 1.0},
        {"bones",
         {{"hips",
           {{"translate", vec({{0, 0, 0}, {0.25, 0, 24}, {0.5, 0, 0}, {0.75, 0, 24}, {1, 0, 0}})}}},
          {"head", {{"rotate", rotate({{0, 0}, {0.25, 5}, {0.75, -5}, {1, 0}})}}}}}};
    // Has to follow the assignment above, which would wipe out the arm keys. The arms are highest,
    // at 40 degrees, at the top of both hops and sink to 25 at the landing between them.
    armKeys(anims["Happy"]["bones"], arm,
            {{0, 0, 1}, {0.25, 40, 1}, {0.5, 25, 1}, {0.75, 40, 1}, {1, 0, 1}});
    // Full_Happy: crouch, a big jump with both arms high, land with a squash. The crouch and the
    // squash are in the torso's height, so the feet never go below the ground and the arms keep
    // their reach.
    anims["Full_Happy"] = {
        {"duration", 1.4},
        {"bones",
         {{"hips",
           {{"translate",
             vec({{0, 0, 0}, {0.15, 0, 0}, {0.45, 0, 95}, {0.75, 0, 0}, {1.4, 0, 0}})}}},
          {"torso",
           {{"scale", vec({{0, 1, 1},
                           {0.15, 1, 0.95},
                           {0.3, 1, 1.04},
                           {0.75, 1, 0.94},
                           {0.9, 1, 1},
                           {1.4, 1, 1}})}}},
          {"leg_l", {{"rotate", rotate({{0.3, 0}, {0.45, -5}, {0.7, 0}})}}},
          {"leg_r", {{"rotate", rotate({{0.3, 0}, {0.45, 5}, {0.7, 0}})}}},
          {"head", {{"rotate", rotate({{0, 0}, {0.45, 4}, {0.75, -3}, {1.1, 0}})}}},
          {"eyes",
           {{"scale",
             vec({{0, 1, 1}, {0.4, 1, 1}, {0.45, 1, 0.15}, {0.7, 1, 0.15}, {0.75, 1, 1}})}}}}}};
    // The arms swing up in 0.3 s and stay up until 0.95 s, past the landing at 0.75. The 1.35 is a
    // limit: on the way through the side armKeys writes less wherever the box would pass kReach.
    armKeys(anims["Full_Happy"]["bones"], arm,
            {{0, 0, 1}, {0.15, 0, 1}, {0.45, 172, 1.35}, {0.95, 172, 1.35}, {1.3, 0, 1}});
    // the blink snaps shut (stepped) and opens again smoothly
    anims["Idle"]["bones"]["eyes"]["scale"][1]["curve"] = "stepped";
    return anims;
}

// ---- packing and writing -----------------------------------------------------------------------

struct Placed {
    // Points into kParts, which lasts as long as the program.
    const Part* part;
    // Size in pixels, reduced by the crop, and the top left corner on the atlas page, which the
    // packing fills in.
    int w, h, x = 0, y = 0;
    // Owned here, so a Placed can be moved but not copied.
    std::unique_ptr<Canvas> canvas;
    Pt centre{};  // of the region, figure space
};

// Crops a drawn part to its ink: the engine takes a region's whole rectangle as the girl's box
// (what a tap hits), so a region must not be wider than what it shows.
void cropToInk(Placed& q) {
    cairo_surface_t* s = q.canvas->surface();
    // Cairo requires a flush before the pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are stride bytes apart, which can be more than four times the width.
    const int stride = cairo_image_surface_get_stride(s);
    // The minimums start at the far end and the maximums at 0, so the first inked pixel sets all
    // four; x1 and y1 are one past the last ink. Ink is any pixel whose top byte, the alpha, is
    // not 0, faint edges included.
    int x0 = q.w, y0 = q.h, x1 = 0, y1 = 0;
    for (int y = 0; y < q.h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < q.w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    }
    // With nothing drawn the limits never cross, and the part keeps its full canvas and centre.
    if (x1 <= x0 || y1 <= y0) return;
    auto cropped = std::make_unique<Canvas>(x1 - x0, y1 - y0);
    cairo_set_source_surface(cropped->cr(), s, -x0, -y0);
    cairo_paint(cropped->cr());
    // Image rows run down while figure y runs up, so y is taken from the top of the box. For
    // arm_l, whose box has its top left at (-104, 432), ink from 10 to 70 across and 5 to 195 down
    // gives (-104 + 40, 432 - 100) = (-64, 332).
    q.centre = {q.part->x0 + (x0 + x1) / 2.0, q.part->y1 - (y0 + y1) / 2.0};
    q.w = x1 - x0;
    q.h = y1 - y0;
    // Comes after the painting because s belongs to the canvas that is replaced here.
    q.canvas = std::move(cropped);
}

// fileNumber names the output and girl picks the look; the two differ for the first two files.
// Sizes and centres must be final, that is cropped, before packing, slots and arm keys use them.
bool writeGirl(const std::string& outDir, int fileNumber, int girl) {
    const GirlLook& look = girlLook(girl);
    std::vector<Placed> placed;
    for (const Part& p : kParts) {
        Placed q{&p,
                 static_cast<int>(std::ceil(p.x1 - p.x0)),
                 static_cast<int>(std::ceil(p.y1 - p.y0)),
                 0,
                 0,
                 nullptr};
        q.canvas = std::make_unique<Canvas>(q.w, q.h);
        q.canvas->placeAt((p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2);
        p.draw(q.canvas->cr(), look);
        // The centre of the whole box, which cropToInk corrects unless the part came out empty.
        q.centre = {(p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2};
        cropToInk(q);
        placed.push_back(std::move(q));
    }
    // Shelf packing, tallest first, two pixels apart.
    std::vector<Placed*> order;
    // Pointers are taken once placed is complete, since a later push_back could move its elements.
    // Sorting them leaves placed in drawing order, which the slots below depend on.
    for (auto& q : placed) order.push_back(&q);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
    const int pageW = 512, pad = 2;
    int x = pad, y = pad, shelf = 0;
    for (Placed* q : order) {
        // Cropped widths of 192, 168 and 176 would put x at 2, 196 and 366; the third would end at
        // 544 with its margin, past 512, so it opens a new shelf. The widest box in kParts is 240,
        // so a part fits on an empty shelf.
        if (x + q->w + pad > pageW) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        q->x = x;
        q->y = y;
        x += q->w + pad;
        shelf = std::max(shelf, q->h);
    }
    const int pageH = y + shelf + pad;
    const std::string base = "Character_" + std::to_string(fileNumber);
    Canvas page(pageW, pageH);
    // Whole pixel offsets copy the parts without blurring. Outside its own surface a source is
    // transparent, so neighbours stay as they are.
    for (const Placed& q : placed) {
        cairo_set_source_surface(page.cr(), q.canvas->surface(), q.x, q.y);
        cairo_paint(page.cr());
    }
    // A failure is kept and not returned at once: the two text files are still tried, and one
    // message at the end covers them all.
    bool ok = writePng(page.surface(), outDir + "/" + base + ".png");

    std::string atlas = "# " + base + ": body parts of the title screen's girl " +
                        std::to_string(girl) + "\npage " + base + ".png\n";
    for (const Placed& q : placed)
        atlas += "region " + std::string(q.part->slot) + " " + std::to_string(q.x) + " " +
                 std::to_string(q.y) + " " + std::to_string(q.w) + " " + std::to_string(q.h) + "\n";

    Json skel;
    skel["atlas"] = base + ".atlas";
    skel["bones"] = Json::array();
    for (const Bone& b : kBones) {
        Json j = {{"name", b.name}};
        // The root is written with its name alone; the others carry their offset from the parent.
        if (b.parent) {
            j["parent"] = b.parent;
            j["x"] = b.x;
            j["y"] = b.y;
            j["rotation"] = 0;
            j["scaleX"] = 1;
            j["scaleY"] = 1;
        }
        skel["bones"].push_back(j);
    }
    skel["slots"] = Json::array();
    for (const Placed& q : placed) {
        // The slot holds the region's centre as seen from its bone: (-64, 332) with arm_l at (-50,
        // 408) gives (-14, -76). A plain difference is enough because no bone is turned or scaled
        // in the setup pose.
        const Pt o = boneOrigin(q.part->bone);
        skel["slots"].push_back({{"name", q.part->slot},
                                 {"bone", q.part->bone},
                                 {"region", q.part->slot},
                                 {"x", q.centre.x - o.x},
                                 {"y", q.centre.y - o.y},
                                 {"rotation", 0},
                                 {"scaleX", 1},
                                 {"scaleY", 1}});
    }
    // The arm keys depend on the cropped size, so the animations are built anew for each girl. The
    // search hangs on the slot name arm_l: without it the skeleton would have no animations entry.
    for (const Placed& q : placed)
        if (std::string(q.part->slot) == "arm_l") {
            const Pt o = boneOrigin("arm_l");
            const BoneBox arm{q.centre.x - o.x, q.centre.y - o.y, q.w / 2.0, q.h / 2.0, o};
            skel["animations"] = animations(arm);
        }

    for (const auto& [name, text] :
         {std::pair{base + ".atlas", atlas}, std::pair{base + ".json", skel.dump(1) + "\n"}}) {
        // Binary mode keeps line ends the same on each platform. A short write counts as a
        // failure, just like a file that does not open.
        FILE* f = std::fopen((outDir + "/" + name).c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) ok = false;
        // Closing writes out what is still buffered, so a full disk may show up only here.
        if (f && std::fclose(f) != 0) ok = false;
    }
    if (!ok) std::fprintf(stderr, "contentgen: cannot write %s\n", base.c_str());
    return ok;
}

}  // namespace

// The single & runs all three calls even when one fails, and the result is true only if all
// succeed. The calls write different files, so their order does not matter.
bool writeSkeletons(const std::string& outDir) {
    // file number -> girl number, as the title screen pairs them
    return writeGirl(outDir, 1, 2) & writeGirl(outDir, 2, 1) & writeGirl(outDir, 3, 3);
}

}  // namespace gen
