// The dress-up activity: the girl's body and face parts in screen space (the characterLayer sits
// at (0, 0)), the makeup carried over from the makeup activity, seventy wardrobe items with their
// thumbnails, and the seven category tabs.
//
// She is the title screen's girl a little larger (her figure scaled by about 1.1, feet on the rug):
// the same head to body size, round limbs and mitten hands. Her face is the makeup girl's, so the
// makeup chosen there looks the same here. Each picture is a canvas centred on the point the scene
// puts it at and large enough for what it shows, so a feature may lie off its canvas's centre.
#include <cmath>

#include "content/ContentName.h"
#include "tools/contentgen/Hair.h"
#include "tools/contentgen/Style.h"

namespace gen {

namespace {

// Shapes below are offsets from these four, but plain heights stand beside them (608 at the top of
// the arm, 526 on the shorts, 622 on a bodice), so changing kShoulder or kWaist alone moves part
// of the figure and leaves the rest.
constexpr double kCx = 348;        // the girl's centre line
constexpr double kSole = 172;      // under her feet, on the rug
constexpr double kShoulder = 619;  // top of the shoulders
constexpr double kWaist = 517;

using content::fmt;

// Screen space with y up: (x0, y0) is the lower left corner and (x1, y1) the upper right. fitted()
// divides by both extents, so neither may be zero.
struct Box {
    double x0, y0, x1, y1;
};

// A picture centred on (cx, cy) that holds everything inside cover (screen space).
void overlay(PictureList& out, const std::string& name, double cx, double cy, Box cover,
             std::function<void(cairo_t*)> draw) {
    auto half = [](double c, double lo, double hi) {
        return static_cast<int>(std::ceil(std::max(c - lo, hi - c)));
    };
    // Twice the farther side keeps the scene's point in the exact middle. The scarf's cover runs
    // from x 288 to 408 around 366.02: the larger of 78.02 and 41.98 rounds up to 79, so the
    // canvas is 158 wide for a cover of 120.
    const int w = 2 * half(cx, cover.x0, cover.x1), h = 2 * half(cy, cover.y0, cover.y1);
    // Captured by value: the job holds its own copy of draw and the centre, and needs nothing of
    // this call once it has returned.
    addJob(out, name, w, h, [=](Canvas& c) {
        c.placeAt(cx, cy);
        draw(c.cr());
    });
}

void limb(cairo_t* cr, const std::vector<Pt>& pts, double width, Rgb fill, double line = 1.2) {
    smoothOpenPath(cr, pts);
    setRgb(cr, darker(fill, 0.4));
    cairo_set_line_width(cr, width + 2 * line);
    cairo_stroke(cr);
    smoothOpenPath(cr, pts);
    setRgb(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    smoothOpenPath(cr, pts);
    setRgb(cr, lighter(fill, 0.3), 0.5);
    cairo_set_line_width(cr, width * 0.3);
    cairo_stroke(cr);
}

// Shoulder to wrist, and hip to ankle (the hand and the foot are drawn at the last point).
std::vector<Pt> arm(int s) {
    // s is -1 for the left of the picture and 1 for the right, and mirrors the points about kCx.
    // Long sleeves in dress() follow these same points, so they move with the arm.
    return {{kCx + s * 52, 608}, {kCx + s * 62, 560}, {kCx + s * 72, 505}, {kCx + s * 80, 462}};
}
constexpr double kArmWidth = 29, kLegWidth = 37;
// 16 below the arm's last point. The mitten is 18 high from its centre, so its top at 464 overlaps
// the wrist at 462.
Pt hand(int s) { return {kCx + s * 82, 446}; }
std::vector<Pt> leg(int s) {
    return {{kCx + s * 25, 500}, {kCx + s * 26, 400}, {kCx + s * 27, 300}, {kCx + s * 28, 212}};
}
// The centre is 20 above kSole and the foot reaches 19 down, so its underside is at 173, just on
// the rug. shoe() takes its x from here too.
Pt foot(int s) { return {kCx + s * 36, kSole + 20}; }

// ---- body --------------------------------------------------------------------------------------

void torsoPath(cairo_t* cr) {
    // The points go down the left side, across the hips, up the right side and back over the neck.
    // They have to stay in that order round the figure, or the smooth curve crosses itself.
    smoothClosedPath(cr, {{kCx - 56, kShoulder},
                          {kCx - 50, 590},
                          {kCx - 42, 550},
                          {kCx - 41, kWaist},
                          {kCx - 45, 490},
                          {kCx, 484},
                          {kCx + 45, 490},
                          {kCx + 41, kWaist},
                          {kCx + 42, 550},
                          {kCx + 50, 590},
                          {kCx + 56, kShoulder},
                          {kCx, kShoulder + 10}});
}

// A sleeveless top from the shoulders (half width w at y top) to the waist at y bottom, with a
// round neckline: the vest under every outfit and each dress's bodice.
void topPath(cairo_t* cr, double w, double top, double bottom) {
    // The hem is 13 narrower than w on each side, and the neckline dips 22 below top at the
    // centre. The vest's w of 44 gives a hem half width of 31.
    smoothClosedPath(cr, {{kCx - w, top},
                          {kCx - w + 6, top - 37},
                          {kCx - w + 13, bottom},
                          {kCx + w - 13, bottom},
                          {kCx + w - 6, top - 37},
                          {kCx + w, top},
                          {kCx + 0.43 * w, top - 12},
                          {kCx, top - 22},
                          {kCx - 0.43 * w, top - 12}});
}

// Subtracting s puts the thumb on the side of the body for both hands: the right hand is at x 430,
// its thumb at 417.
void mitten(cairo_t* cr, Pt c, int s, Rgb fill) {
    ellipsePath(cr, c.x, c.y, 16, 18);
    softShape(cr, fill, 1.4, 0.12);
    ellipsePath(cr, c.x - s * 13, c.y + 4, 7, 9);  // thumb, on the inside
    softShape(cr, fill, 1.2, 0.12);
}

// Paints from back to front, so the order of the steps decides what hides what: limbs, neck,
// torso, vest, shorts, head, lids. The eye openings are cut out at the end.
void body(cairo_t* cr, int girl) {
    const GirlLook& g = girlLook(girl);
    const FaceGeom f = dressUpFace();
    // Legs and arms come before the torso, which covers their upper ends: the legs start at 500,
    // above the torso's lower edge of 484 to 490.
    for (int s : {-1, 1}) {
        limb(cr, leg(s), kLegWidth, g.skin, 1.6);
        const Pt a = foot(s);
        ellipsePath(cr, a.x, a.y, 27, 19);  // a round foot, toes outwards
        softShape(cr, g.skin, 1.4, 0.1);
    }
    for (int s : {-1, 1}) {
        limb(cr, arm(s), kArmWidth, g.skin, 1.6);
        mitten(cr, hand(s), s, g.skin);
    }
    // From 609 up to 20 above the chin (609 + chinY - 619 + 30). Both ends run under what is
    // painted later, the torso below and the head above, so no seam shows.
    cairo_rectangle(cr, kCx - 20, kShoulder - 10, 40, f.chinY - kShoulder + 30);  // neck
    gradientShape(cr, mix(g.skin, g.skinShade, 0.5), g.skin, darker(g.skinShade, 0.3), 1.4);
    torsoPath(cr);
    softShape(cr, g.skin, 1.6, 0.12);
    // a plain white vest and pale shorts under every outfit
    topPath(cr, 44, 614, 520);
    softShape(cr, pal::kWhite, 1.6, 0.15);
    // The shorts start at 526, above the vest's lower edge at 520, so no strip of skin shows
    // between them. The point at 474 between the two at 454 makes the notch between the legs.
    smoothClosedPath(cr, {{kCx - 42, 526},
                          {kCx - 50, 480},
                          {kCx - 50, 452},
                          {kCx - 4, 454},
                          {kCx, 474},
                          {kCx + 4, 454},
                          {kCx + 50, 452},
                          {kCx + 50, 480},
                          {kCx + 42, 526}});
    softShape(cr, hex(0xbfe3ff), 1.6, 0.2);
    // head
    ellipsePath(cr, f.cx, f.eyeY + 0.55 * f.halfW, 1.03 * f.halfW, 1.38 * f.halfW);
    // categories() draws this same ellipse for the hair thumbnails, so a new head shape has to be
    // set in both places.
    softShape(cr, g.skin, 1.2, 0.1);
    drawFaceSkin(cr, f, g);
    // a thin lid line: the body shows eyes without the lash overlay
    for (int side : {-1, 1}) {
        const double x = f.eyeX(side), y = f.eyeY;
        // A Bezier curve stays short of its control points. With both at 1.35 eyeRy the middle of
        // the line is about 1.04 eyeRy above the eye's centre (0.75 * 1.35 + 0.125 * 0.2).
        cairo_move_to(cr, x - f.eyeRx, y);
        cairo_curve_to(cr, x - f.eyeRx * 0.4, y + f.eyeRy * 1.35, x + f.eyeRx * 0.4,
                       y + f.eyeRy * 1.35, x + f.eyeRx, y + f.eyeRy * 0.2);
        setRgb(cr, hex(0x241418));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
    // CLEAR makes the filled area transparent, so that what lies behind the body picture shows
    // through the eyes. It comes last because skin painted later would close the holes, and OVER
    // is set again because the operator stays with the context.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) eyeOpeningPath(cr, f, side);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// ---- wardrobe ----------------------------------------------------------------------------------

struct DressStyle {
    // colour fills the skirt, bodice and sleeves. accent goes to the waistband, most cuffs, and
    // the stripes, hearts and stars; snowflakes and sparkles are white whatever it is.
    Rgb colour, accent;
    // hemY is a height on the screen, so a smaller one is a longer dress: 400 for the tutu, 252
    // for the ball gown. hemHalf is half the skirt's width at that height.
    double hemY, hemHalf;
    int sleeves;  // 0 none, 1 puff, 2 long
    int pattern;  // 0 none, 1 snowflakes, 2 fur trim, 3 stripes, 4 hearts, 5 stars, 6 sparkles
    bool layered;
};

// The row is the item number, with 0 for the dress she starts in, and numbers outside the table
// take the nearest row (11 gives 10). Rows can't be reordered freely: the picture names, and the
// cape that dress() adds to item 7, go by number.
DressStyle dressStyle(int n) {
    static const DressStyle d[11] = {
        {hex(0xff9cc8), pal::kWhite, 350, 108, 1, 0, false},    // default
        {hex(0x8fd3ff), pal::kWhite, 252, 166, 1, 1, false},    // snow ball gown
        {hex(0xd8304a), pal::kWhite, 340, 112, 2, 2, false},    // red velvet, fur trim
        {hex(0xb99af0), hex(0xf4d8ff), 400, 140, 0, 6, true},   // tutu
        {hex(0x3aa66b), hex(0xe23b4e), 344, 106, 1, 3, false},  // plaid-striped
        {hex(0xffcf4a), hex(0xfff2b0), 252, 146, 0, 6, false},  // gold gown
        {hex(0xffb6d2), hex(0xffe4f0), 256, 170, 1, 0, true},   // princess ruffles
        {hex(0xeaf4ff), hex(0x8fd3ff), 248, 160, 2, 1, false},  // snow queen
        {hex(0xf4e2c8), hex(0xc99a6a), 384, 88, 2, 3, false},   // sweater dress
        {hex(0xd6b8ff), hex(0xff7fb0), 366, 122, 1, 4, false},  // skater with hearts
        {hex(0x2c3f8a), hex(0xffcf4a), 258, 134, 2, 5, false},  // starry night gown
    };
    return d[std::clamp(n, 0, 10)];
}

void dress(cairo_t* cr, int n) {
    const DressStyle d = dressStyle(n);
    // Seeded from the item number, so the worn picture and the thumbnail, which are drawn by
    // separate calls, scatter the pattern in the same way.
    Rng rng("dress" + std::to_string(n));
    if (d.sleeves == 2)
        for (int s : {-1, 1}) {
            // 35 wide, against 32.2 for the bare arm with its outline, so no skin shows beside the
            // sleeve. The bodice painted later covers the shoulder end.
            limb(cr, arm(s), kArmWidth + 6, d.colour, 1.6);
            const Pt w = arm(s).back();
            ellipsePath(cr, w.x, w.y + 2, 16, 8);
            softShape(cr, d.pattern == 2 ? pal::kWhite : d.accent, 1.2);
        }
    // skirt first, then the bodice over its waist
    const double top = kWaist, hem = d.hemY, half = d.hemHalf;
    const int layers = d.layered ? 3 : 1;
    for (int l = layers - 1; l >= 0; --l) {
        const double hy = hem + l * 24, hh = half - l * 10;
        // The outline goes from the left of the waist down to the hem, along it in nine points,
        // and up to the right of the waist.
        std::vector<Pt> pts = {{kCx - 42, top}, {kCx - hh * 0.7, (top + hy) / 2}};
        const int scallops = 8;
        for (int i = 0; i <= scallops; ++i) {
            const double x = kCx - hh + 2 * hh * i / scallops;
            // Even points are higher than odd ones, by 8 on a layered skirt and by 2.4 on a plain
            // one: scallops on the first, a slight wave on the second. The first and last are both
            // even, so the hem is symmetrical.
            pts.push_back({x, hy + (i % 2 ? 0 : 8) * (d.layered ? 1 : 0.3)});
        }
        pts.push_back({kCx + hh * 0.7, (top + hy) / 2});
        pts.push_back({kCx + 42, top});
        smoothClosedPath(cr, pts, 0.8);
        softShape(cr, l == 0 ? d.colour : mix(d.colour, d.accent, 0.4), 1.6, 0.28);
    }
    // A cairo clip can only shrink, and goes away with the restore below. Without the pair, the
    // fur, the bodice and the cape would be cut to the skirt's outline.
    cairo_save(cr);
    // pattern clipped to the skirt
    std::vector<Pt> clip = {
        {kCx - 42, top},   {kCx - half * 0.7, (top + hem) / 2}, {kCx - half, hem},
        {kCx + half, hem}, {kCx + half * 0.7, (top + hem) / 2}, {kCx + 42, top}};
    smoothClosedPath(cr, clip, 0.8);
    cairo_clip(cr);
    // Each round takes two random numbers even when the pattern has nothing to scatter. The fur at
    // the hem draws on the same generator later, so changing the 14 also changes the fur's
    // outline.
    for (int i = 0; i < 14; ++i) {
        const double y = rng.range(hem + 10, top - 10);
        // The half width at height y, going evenly from 42 at the waist to half at the hem. For
        // item 1 (hem 252, half 166), y 384.5 is midway and gives 104; the 0.9 below then keeps x
        // within 93.6 of the centre line.
        const double spread = 42 + (half - 42) * (top - y) / (top - hem);
        const double x = kCx + rng.range(-spread, spread) * 0.9;
        switch (d.pattern) {
            case 1:
                snowflake(cr, x, y, 7, 1.5, pal::kWhite, 0.9);
                break;
            case 4:
                heartPath(cr, x, y, 10);
                setRgb(cr, d.accent);
                cairo_fill(cr);
                break;
            case 5:
                starPath(cr, x, y, 6, 2.6, 5);
                setRgb(cr, d.accent);
                cairo_fill(cr);
                break;
            case 6:
                twinkle(cr, x, y, 5, pal::kWhite, 0.9);
                break;
            default:
                break;
        }
    }
    // The bars are 400 wide, more than the widest skirt's 340, and the clip trims them to shape.
    // Item 4 with its hem at 344 gets eight, from 356 to 510.
    if (d.pattern == 3)
        for (double y = hem + 12; y < top; y += 22) {
            cairo_rectangle(cr, kCx - 200, y, 400, 6);
            setRgb(cr, d.accent, 0.7);
            cairo_fill(cr);
        }
    cairo_restore(cr);
    // After the restore, because the fur reaches below and beside the skirt that the clip
    // followed.
    if (d.pattern == 2) {  // fur at the hem
        std::vector<Pt> fur;
        for (int i = 0; i <= 10; ++i)
            fur.push_back({kCx - half + 2 * half * i / 10, hem + 14 + rng.range(-2, 2)});
        // Back from right to left, so the two rows close into one band about 16 high. In the same
        // direction as the first row the outline would cross itself.
        for (int i = 10; i >= 0; --i)
            fur.push_back({kCx - half + 2 * half * i / 10, hem - 2 + rng.range(-2, 2)});
        smoothClosedPath(cr, fur);
        gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
    }
    // Larger than the vest's 44, 614 and 520 on each side, so the bodice hides it. The neckline
    // also stays above the vest's: 600 against 592 at the centre.
    topPath(cr, 56, 622, 515);
    softShape(cr, d.colour, 1.6, 0.25);
    // Spans 509 to 525 and so covers the seam where the skirt's top at 517 meets the bodice's
    // lower edge at 515.
    roundRectPath(cr, kCx - 45, kWaist - 8, 90, 16, 7);  // waistband
    softShape(cr, d.accent, 1.2);
    // Puffs lie over the bodice's shoulders, while the long sleeves above go under it.
    if (d.sleeves == 1)
        for (int s : {-1, 1}) {
            ellipsePath(cr, kCx + s * 56, 604, 21, 20);
            softShape(cr, d.colour, 1.4, 0.3);
        }
    if (d.pattern == 1 || d.pattern == 6) twinkle(cr, kCx, 570, 9, pal::kWhite);
    // Tied to the item number and not to a DressStyle field. It is painted last and at 0.55
    // opacity, so the sleeves and skirt show through. Its outer corner, 170 from the centre line
    // at height 180, has to stay inside dressBox.
    if (n == 7) {  // a cape
        for (int s : {-1, 1}) {
            cairo_move_to(cr, kCx + s * 50, 620);
            cairo_curve_to(cr, kCx + s * 100, 520, kCx + s * 150, 330, kCx + s * 170, 180);
            cairo_line_to(cr, kCx + s * 140, 185);
            cairo_curve_to(cr, kCx + s * 120, 330, kCx + s * 86, 500, kCx + s * 60, 606);
            cairo_close_path(cr);
            setRgb(cr, hex(0xbfe6ff), 0.55);
            cairo_fill(cr);
        }
    }
}

void shoe(cairo_t* cr, int n, int s) {
    // Drawn as the right shoe for a foot at (x, 168), toes to +x, then placed on the foot 1.3
    // times larger; the left one is its mirror image, so toes point outwards on both feet and the
    // shaft stays whole.
    const double x = kCx, toe = 1;
    cairo_save(cr);
    // The last transform applies first: (x, 168) goes to the origin, is scaled by 1.3 and mirrored
    // by s, then lands on the foot. The toe point (x + 26, 170) ends at (413.8, 174.6) on the
    // right and (282.2, 174.6) on the left, equally far from kCx. Line widths grow by 1.3 too.
    cairo_translate(cr, foot(s).x - s * 4, kSole);
    cairo_scale(cr, s * 1.3, 1.3);
    cairo_translate(cr, -x, -168);
    const Rgb colours[10] = {hex(0xb77a4e), pal::kRed,    hex(0xffb6d2), pal::kWhite,
                             hex(0x9b6ddb), pal::kGold,   hex(0x3f8fd6), hex(0x2a2a3a),
                             hex(0xffc4dc), hex(0xd8dfeb)};
    // n counts from 1 here and in cap() and scarf(), unlike dress(), where 0 is a dress of its
    // own. A 0 would index before the table.
    const Rgb c = colours[(n - 1) % 10];
    // Heights before the scaling: a tall shaft of 232 ends at 172 + 64 * 1.3 = 255.2 on the
    // screen. The fur below is placed from shaftTop and follows it.
    const double shaftTop = (n == 1 || n == 7 || n == 10) ? 232 : (n == 4 || n == 8) ? 218 : 200;
    cairo_move_to(cr, x - 11, shaftTop);
    cairo_line_to(cr, x - 12, 178);
    cairo_curve_to(cr, x - 12 + toe * -4, 168, x + toe * 4, 166, x + toe * 14, 168);
    cairo_line_to(cr, x + toe * 26, 170);
    cairo_curve_to(cr, x + toe * 36, 174, x + toe * 32, 190, x + toe * 16, 194);
    cairo_line_to(cr, x + 11, shaftTop);
    cairo_close_path(cr);
    softShape(cr, c, 1.4, 0.3);
    if (n == 1 || n == 7 || n == 9) {  // fur
        roundRectPath(cr, x - 15, shaftTop - 8, 30, 14, 7);
        gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1);
    }
    if (n == 2) {  // strap and button
        cairo_rectangle(cr, x - 12, 192, 24, 4);
        setRgb(cr, darker(c, 0.3));
        cairo_fill(cr);
        ellipsePath(cr, x + toe * 8, 194, 2.5, 2.5);
        softShape(cr, pal::kGold, 0.8);
    }
    if (n == 3) {
        twinkle(cr, x + toe * 16, 184, 5, pal::kWhite);
    }
    if (n == 4) {  // skate blade
        cairo_move_to(cr, x - 14, 160);
        cairo_line_to(cr, x + toe * 34, 160);
        setRgb(cr, hex(0x8a97aa));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Two posts join the sole to the blade. They are stroked apart from it because one stroke
        // has one line width; the colour set for the blade still holds.
        for (double d : {-6.0, 16.0}) {
            cairo_move_to(cr, x + toe * d, 166);
            cairo_line_to(cr, x + toe * d, 160);
        }
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    if (n == 5) {  // sneaker sole and laces
        cairo_move_to(cr, x - 12, 172);
        cairo_line_to(cr, x + toe * 32, 174);
        setRgb(cr, pal::kWhite);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x - 6, 186 + i * 5);
            cairo_line_to(cr, x + 6, 188 + i * 5);
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Item 10 has a tall shaft, so its twinkle is 22 higher, at 222.
    if (n == 6 || n == 10) twinkle(cr, x, 200 + (n == 10 ? 22 : 0), 5, pal::kWhite);
    if (n == 8) {
        setRgb(cr, darker(c, 0.2));  // heel
        cairo_rectangle(cr, x - 12, 162, 6, 8);
        cairo_fill(cr);
    }
    if (n == 9) {
        ellipsePath(cr, x + toe * 22, 186, 7, 7);
        softShape(cr, pal::kPink, 1);
    }
    cairo_restore(cr);
}

void shoes(cairo_t* cr, int n) {
    for (int s : {-1, 1}) shoe(cr, n, s);
}

void cap(cairo_t* cr, int n) {
    const FaceGeom f = dressUpFace();
    // Hats are measured in u, half the width of the face, upward from the eyes, so they follow
    // dressUpFace() when the head changes. Small parts such as pompoms and petals have fixed sizes
    // and do not.
    const double u = f.halfW, top = f.eyeY + 2.0 * u, brim = f.eyeY + 1.15 * u;
    const Rgb colours[10] = {pal::kRed,     hex(0x3f8fd6), pal::kWhite,   pal::kGold,
                             pal::kRed,     hex(0xff8fc4), hex(0xff9fd0), hex(0xe9558f),
                             hex(0xf4e2c8), hex(0xa8683a)};
    const Rgb c = colours[(n - 1) % 10];
    switch (n) {
        case 1:
        case 2:  // beanies
            cairo_move_to(cr, kCx - 1.22 * u, brim);
            // The crown rises three quarters of the way from the brim to its control points: 1.15u
            // + 0.75 * 1.25u, about 2.09u above the eyes and a little over top.
            cairo_curve_to(cr, kCx - 1.25 * u, top + 0.4 * u, kCx + 1.25 * u, top + 0.4 * u,
                           kCx + 1.22 * u, brim);
            cairo_close_path(cr);
            softShape(cr, c, 1.4, 0.3);
            // The band goes on after the crown and hides its flat lower edge.
            roundRectPath(cr, kCx - 1.28 * u, brim - 8, 2.56 * u, 16, 7);
            softShape(cr, n == 1 ? pal::kWhite : lighter(c, 0.5), 1.2);
            if (n == 1) {
                ellipsePath(cr, kCx, top + 0.35 * u, 12, 12);
                gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
            } else {
                snowflake(cr, kCx, brim + 0.45 * u, 10, 2, pal::kWhite);
            }
            break;
        case 3:  // earmuffs
            cairo_move_to(cr, kCx - 1.1 * u, f.eyeY - 0.1 * u);
            cairo_curve_to(cr, kCx - 1.2 * u, top + 0.35 * u, kCx + 1.2 * u, top + 0.35 * u,
                           kCx + 1.1 * u, f.eyeY - 0.1 * u);
            setRgb(cr, hex(0x9b6ddb));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // The pads come after the band, so they lie over its ends.
            for (int s : {-1, 1}) {
                ellipsePath(cr, kCx + s * 1.08 * u, f.eyeY - 0.25 * u, 14, 16);
                gradientShape(cr, pal::kWhite, hex(0xf4d8ff), hex(0x9b6ddb), 1.4);
            }
            break;
        case 4: {  // tiara
            cairo_move_to(cr, kCx - 0.8 * u, brim + 0.3 * u);
            for (int i = 0; i <= 8; ++i) {
                const double x = kCx - 0.8 * u + 1.6 * u * i / 8;
                // Heights above the base for i from 0 to 8 are 18, 10, 18, 10, 26, 10, 18, 10, 18:
                // points with valleys between them and the tallest in the middle.
                const double y = brim + 0.3 * u + ((i % 2) ? 10 : (i == 4 ? 26 : 18));
                cairo_line_to(cr, x, y);
            }
            cairo_line_to(cr, kCx + 0.8 * u, brim + 0.3 * u);
            cairo_curve_to(cr, kCx + 0.3 * u, brim + 0.15 * u, kCx - 0.3 * u, brim + 0.15 * u,
                           kCx - 0.8 * u, brim + 0.3 * u);
            cairo_close_path(cr);
            softShape(cr, c, 1.2);
            gem(cr, kCx, brim + 0.3 * u + 12, 4, hex(0x7fc8ff), 0.8);
            break;
        }
        case 5:  // Santa hat
            cairo_move_to(cr, kCx - 1.22 * u, brim);
            // The first curve goes from the left of the brim over the head to a tip 1.5u to the
            // right, and the second comes back from the tip to the right of the brim. The pompom
            // is painted last, over the tip.
            cairo_curve_to(cr, kCx - 1.1 * u, top + 0.5 * u, kCx + 0.6 * u, top + 0.8 * u,
                           kCx + 1.5 * u, top - 0.2 * u);
            cairo_curve_to(cr, kCx + 1.0 * u, top, kCx + 1.1 * u, brim + 0.5 * u, kCx + 1.22 * u,
                           brim);
            cairo_close_path(cr);
            softShape(cr, c, 1.4, 0.3);
            roundRectPath(cr, kCx - 1.3 * u, brim - 9, 2.6 * u, 18, 9);
            gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
            ellipsePath(cr, kCx + 1.5 * u, top - 0.25 * u, 10, 10);
            gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(pal::kSnowShade, 0.2), 1.2);
            break;
        case 6:  // beret
            // The disc and its stalk share the shift of 0.2u, which sets the beret to one side
            // without moving the stalk off its middle.
            ellipsePath(cr, kCx + 0.2 * u, top - 0.05 * u, 1.4 * u, 0.55 * u);
            softShape(cr, c, 1.4, 0.3);
            ellipsePath(cr, kCx + 0.2 * u, top + 0.5 * u, 4, 5);
            softShape(cr, darker(c, 0.2), 1);
            break;
        case 7: {  // flower crown
            const Rgb fl[4] = {hex(0xff9fd0), pal::kWhite, hex(0xffd37f), hex(0xb99af0)};
            for (int i = 0; i < 7; ++i) {
                // From 171 degrees down to 9 in steps of 27, so seven flowers run from left to
                // right in an arch. The fourth is at 90 degrees, the highest, 1.9u above the eyes.
                const double a = M_PI * (0.95 - 0.9 * i / 6.0);
                const double x = kCx + 1.15 * u * std::cos(a),
                             y = f.eyeY + 0.95 * u + 0.95 * u * std::sin(a);
                for (int p = 0; p < 5; ++p) {
                    // 1.256 radians is about a fifth of a full turn. Neighbouring petals are some
                    // 5.9 apart with a radius of 4, so they overlap into one flower.
                    ellipsePath(cr, x + 5 * std::cos(p * 1.256), y + 5 * std::sin(p * 1.256), 4, 4);
                    softShape(cr, fl[i % 4], 0.8, 0.1);
                }
                ellipsePath(cr, x, y, 3, 3);
                softShape(cr, pal::kGold, 0.6);
            }
            break;
        }
        case 8:  // big bow on a headband
            cairo_move_to(cr, kCx - 1.1 * u, f.eyeY + 0.5 * u);
            cairo_curve_to(cr, kCx - 1.0 * u, top + 0.1 * u, kCx + 1.0 * u, top + 0.1 * u,
                           kCx + 1.1 * u, f.eyeY + 0.5 * u);
            setRgb(cr, c);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // Both loops start and end at the same point, and s mirrors the second. The knot is
            // painted after them to cover the place where they meet.
            for (int s : {-1, 1}) {
                const double x = kCx + 0.55 * u, y = top - 0.2 * u;
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + s * 10, y + 22, x + s * 30, y + 16, x + s * 26, y);
                cairo_curve_to(cr, x + s * 30, y - 14, x + s * 10, y - 20, x, y);
                softShape(cr, c, 1.2);
            }
            ellipsePath(cr, kCx + 0.55 * u, top - 0.2 * u, 6, 6);
            softShape(cr, darker(c, 0.1), 1);
            break;
        case 9:  // fur hat
            roundRectPath(cr, kCx - 1.25 * u, brim - 6, 2.5 * u, 0.95 * u + 20, 20);
            gradientShape(cr, lighter(c, 0.3), darker(c, 0.1), darker(c, 0.4), 1.4);
            // The eight strands are gathered in one path and stroked once, which gives them a
            // single half-opaque coat.
            for (int i = 0; i < 8; ++i) {
                cairo_move_to(cr, kCx - 1.1 * u + i * 0.3 * u, brim);
                cairo_line_to(cr, kCx - 1.05 * u + i * 0.3 * u, brim + 0.9 * u);
            }
            setRgb(cr, darker(c, 0.2), 0.5);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        // Item 10, and also what a number outside 1 to 9 would get.
        default:  // reindeer antlers on a headband
            cairo_move_to(cr, kCx - 1.1 * u, f.eyeY + 0.4 * u);
            cairo_curve_to(cr, kCx - 1.0 * u, top + 0.1 * u, kCx + 1.0 * u, top + 0.1 * u,
                           kCx + 1.1 * u, f.eyeY + 0.4 * u);
            setRgb(cr, hex(0x6a4a2a));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            for (int s : {-1, 1}) {
                const double x = kCx + s * 0.7 * u, y = top - 0.15 * u;
                // Each antler is three separate lines in one path, a beam and two prongs that
                // branch off it, so one stroke gives them the same colour and width.
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + s * 6, y + 20, x + s * 14, y + 34, x + s * 10, y + 46);
                cairo_move_to(cr, x + s * 6, y + 22);
                cairo_line_to(cr, x + s * 20, y + 30);
                cairo_move_to(cr, x + s * 9, y + 34);
                cairo_line_to(cr, x - s * 2, y + 44);
                setRgb(cr, c);
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
            break;
    }
}

// Remainders of n mix the features, so ten numbers give varied scarves without a table. n % 2
// picks the side and stripe colour, n % 3 the length and the marks on the wrap, n % 4 whether the
// end has bars. Item 5 hangs on the right, ends at 522, and has white dots and bars.
void scarf(cairo_t* cr, int n) {
    const Rgb colours[10] = {pal::kRed,     hex(0x3f8fd6), hex(0xff9cc4), pal::kWhite,
                             hex(0x3aa66b), hex(0x9b6ddb), hex(0xffcf4a), hex(0xf4e2c8),
                             hex(0x2c3f8a), hex(0xe86a8a)};
    const Rgb c = colours[(n - 1) % 10], stripe = n % 2 ? pal::kWhite : pal::kGold;
    Rng rng("scarf" + std::to_string(n));
    // the hanging end, then the wrap round the neck over it
    const double len = 470 + (n % 3) * 26, side = n % 2 ? 1 : -1;
    // len is the height of the end's lower edge, so 470 is the longest scarf and 522 the shortest.
    // The path is needed twice, to fill and then to clip the bars, and filling uses it up; hence a
    // function.
    auto endPath = [&] {
        cairo_move_to(cr, kCx + side * 10, 628);
        cairo_curve_to(cr, kCx + side * 16, 590, kCx + side * 24, 530, kCx + side * 22, len);
        cairo_line_to(cr, kCx + side * 50, len + 4);
        cairo_curve_to(cr, kCx + side * 50, 530, kCx + side * 44, 590, kCx + side * 36, 622);
        cairo_close_path(cr);
    };
    endPath();
    softShape(cr, c, 1.4, 0.28);
    for (int i = 0; i < 6; ++i) {  // fringe
        cairo_move_to(cr, kCx + side * (24 + i * 5), len + 2);
        cairo_line_to(cr, kCx + side * (24 + i * 5), len - 12);
    }
    setRgb(cr, darker(c, 0.2));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Items 4 and 8 keep a plain end.
    if (n % 4 != 0) {
        cairo_save(cr);
        endPath();
        cairo_clip(cr);
        // Stops at 600 because the wrap covers the scarf from 610 up. Item 3 with its end at 470
        // gets four bars, at 490, 524, 558 and 592.
        for (double y = len + 20; y < 600; y += 34) {
            cairo_rectangle(cr, kCx - 60, y, 120, 9);
            setRgb(cr, stripe, 0.85);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // Painted after the hanging end, whose top at 622 to 628 disappears under it.
    roundRectPath(cr, kCx - 52, 610, 104, 40, 19);
    softShape(cr, c, 1.4, 0.28);
    // Five marks, 18 apart. These are whole numbers, which a double holds exactly, so the last one
    // at kCx + 36 is reached.
    for (double x = kCx - 36; x <= kCx + 36; x += 18) {
        if (n % 3 == 0)
            snowflake(cr, x, 630, 6, 1.4, pal::kWhite);
        else if (n % 3 == 1) {
            cairo_move_to(cr, x, 614);
            cairo_line_to(cr, x + 7, 646);
            setRgb(cr, stripe, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        } else {
            ellipsePath(cr, x, 630, 3.5, 3.5);
            setRgb(cr, stripe);
            cairo_fill(cr);
        }
    }
}

// ---- thumbnails and tabs -----------------------------------------------------------------------

void card(cairo_t* cr, double w, double h, Rgb tint) {
    // Works in the picture's own coordinates from its corner, not in screen space. The card stays
    // 4 inside the edges, which leaves room for its outline.
    shadow(cr, w / 2, h / 2 - 4, w / 2, h / 2, 0.25);
    roundRectPath(cr, 4, 4, w - 8, h - 8, 20);
    gradientShape(cr, pal::kWhite, lighter(tint, 0.5), darker(tint, 0.3), 2.5);
}

// Draws a worn item (in screen space) scaled into the middle of a w x h picture.
void fitted(cairo_t* cr, double w, double h, Box b, double margin,
            const std::function<void(cairo_t*)>& draw) {
    // The smaller ratio wins, so the whole box fits and keeps its proportions. The shoes' box is
    // 172 x 120: in a 150 x 216 picture with margin 16 that is the smaller of 118 / 172 and 184 /
    // 120, about 0.69.
    const double k = std::min((w - 2 * margin) / (b.x1 - b.x0), (h - 2 * margin) / (b.y1 - b.y0));
    cairo_save(cr);
    // Applied from the last to the first: the box's centre goes to the origin, is scaled, then
    // moves to the picture's centre. For the shoes' thumbnail (348, 210) lands on (75, 108).
    // Nothing clips to the box, so parts of an item outside it are painted too.
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -(b.x0 + b.x1) / 2, -(b.y0 + b.y1) / 2);
    draw(cr);
    cairo_restore(cr);
}

struct Category {
    // Goes into the thumbnails' file names as it is spelled, as in dressup_thumb_skaf_3.png, so a
    // change here renames ten pictures.
    const char* key;
    int thumbH;
    // The part of the screen that fitted() enlarges, in the coordinates that draw uses. It may be
    // tighter than the cover of the worn picture.
    Box box;
    Rgb tint;
    std::function<void(cairo_t*, int)> draw;
    int tabItem = 1;  // the item shown on the category's tab
};

// The order here is the tabs' numbering: hair becomes panel_image_1.png and skaf
// panel_image_7.png. Moving a category renumbers the tabs after it.
std::vector<Category> categories() {
    const FaceGeom f = dressUpFace();
    // Hair is shown on a bare head in the first girl's skin, since it would have no shape to sit
    // on alone. f is captured by value because the function object is used after this function has
    // returned.
    auto headAnd = [f](cairo_t* cr, int n) {
        ellipsePath(cr, f.cx, f.eyeY + 0.55 * f.halfW, 1.03 * f.halfW, 1.38 * f.halfW);
        softShape(cr, girlLook(1).skin, 1.2, 0.1);
        faceOutlinePath(cr, f);
        softShape(cr, girlLook(1).skin, 1.2, 0.1);
        drawHair(cr, f, hairItem(n));
    };
    return {
        {"hair", 216, {198, 570, 498, 1010}, hex(0xf6d27a), headAnd},
        {"cap", 121, {236, 850, 460, 1020}, hex(0xff9fb0), [](cairo_t* cr, int n) { cap(cr, n); }},
        {"earring",
         163,
         {f.cx - 18, f.lobeY - 28, f.cx + 18, f.lobeY + 10},
         hex(0xc9b2f5),
         [f](cairo_t* cr, int n) {
             // A copy of the face narrowed to a half width of 10 brings the pair close together,
             // into a box 36 wide. At the head's real width the earrings would be tiny on a
             // thumbnail.
             FaceGeom e = f;
             e.halfW = 10;
             drawEarrings(cr, e, n, 0.36);
         },
         5},  // hearts on hooks: item 1 is a pair of studs, two dots on a tab
        {"necklash",
         137,
         {310, 568, 386, 640},
         hex(0x9fd8f5),
         [](cairo_t* cr, int n) { drawNecklace(cr, dressUpNeck(), n); }},
        {"shoes",
         216,
         {262, 150, 434, 270},
         hex(0xffd37f),
         [](cairo_t* cr, int n) { shoes(cr, n); }},
        {"dress",
         316,
         {172, 170, 524, 660},
         hex(0xffb6d2),
         [](cairo_t* cr, int n) { dress(cr, n); }},
        {"skaf",
         295,
         {288, 460, 408, 656},
         hex(0xa8e0c8),
         [](cairo_t* cr, int n) { scarf(cr, n); }},
    };
}

// Painted from the far wall forward, with a fixed seed so the snow and sparkles fall in the same
// places on each run.
void background(cairo_t* cr) {
    Rng rng("dressup-bg");
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 1024, 0, 250);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.84, 0.92, 1.0);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.95, 0.9, 1.0);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    // The context keeps its own reference to the pattern, so this gives back the one from the
    // create call.
    cairo_pattern_destroy(wall);
    for (int x = 0; x < 768; x += 48) {
        cairo_rectangle(cr, x, 250, 20, 774);
        setRgb(cr, pal::kWhite, 0.25);
        cairo_fill(cr);
    }
    // wooden floor and a round rug under the girl
    cairo_rectangle(cr, 0, 0, 768, 250);
    gradientShape(cr, hex(0xe0b07a), hex(0xb77a4e), hex(0x8a5a34), 0);
    // Five lines between the boards, from 30 to 206. The next would be at exactly 250, the foot of
    // the wall, and is left out by the comparison.
    for (int y = 30; y < 250; y += 44) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 768, y);
    }
    setRgb(cr, hex(0x8a5a34), 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The centre is 2 below kSole, so the girl stands in the middle of the rug.
    ellipsePath(cr, 352, 170, 190, 55);
    softShape(cr, hex(0xc9b2f5), 3);
    ellipsePath(cr, 352, 170, 150, 40);
    setRgb(cr, pal::kWhite, 0.35);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // an arched window with falling snow behind the girl
    roundRectPath(cr, 220, 560, 260, 380, 130);
    softShape(cr, pal::kWhite, 5);
    // Inset by 16 on each side with a radius 16 smaller, so the frame keeps an even width round
    // the curve. Both radii are half their widths, which makes the ends full half circles.
    roundRectPath(cr, 236, 576, 228, 348, 114);
    gradientShape(cr, hex(0x1b2d6b), hex(0x5a78c0), hex(0x1b2d6b), 0);
    for (int i = 0; i < 40; ++i) {
        ellipsePath(cr, rng.range(245, 455), rng.range(590, 910), 2.2, 2.2);
        setRgb(cr, pal::kWhite, 0.85);
        cairo_fill(cr);
    }
    // a garland of lights across the top
    cairo_move_to(cr, 0, 990);
    cairo_curve_to(cr, 200, 920, 560, 920, 768, 990);
    setRgb(cr, pal::kPine);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    const Rgb bulbs[4] = {pal::kRed, pal::kGold, hex(0x7fc8ff), pal::kGreen};
    for (int i = 0; i < 12; ++i) {
        // The half step centres each bulb in its twelfth of the width: the first is at x 32, the
        // last at 736, 64 apart.
        const double t = (i + 0.5) / 12, x = 768 * t;
        const double y = 990 - 4 * 70 * t * (1 - t) - 4;
        glow(cr, x, y - 12, 18, bulbs[i % 4], 0.5);
        ellipsePath(cr, x, y - 12, 6, 9);
        softShape(cr, bulbs[i % 4], 1.2);
    }
    sparkles(cr, rng, 8, 20, 300, 748, 900, 4, 8, pal::kWhite, 0.7);
}

}  // namespace

// Queues 225 pictures. The centre given to overlay() has to be the point where the scene puts the
// picture: changing it shifts the art on screen. The cover just sets the canvas size, and one that
// is too small cuts the art off at the edge.
void addDressUpPictures(PictureList& out) {
    const FaceGeom f = dressUpFace();
    const NeckGeom neck = dressUpNeck();
    const double k = f.k();
    // What each kind of picture covers, in screen space.
    const Box bodyBox{kCx - 140, kSole - 4, kCx + 140, f.eyeY + 1.93 * f.halfW + 4};
    // Shared by the whites, irises, shadow and lashes. It reaches 3.2 eyeRy up but 2 down, since
    // shadow and lashes need their room above the eye.
    const Box eyes{f.cx - f.eyeDx - 2 * f.eyeRx, f.eyeY - 2 * f.eyeRy, f.cx + f.eyeDx + 2 * f.eyeRx,
                   f.eyeY + 3.2 * f.eyeRy};
    const Box brows{f.cx - f.eyeDx - 1.6 * f.eyeRx, f.browY - 14, f.cx + f.eyeDx + 1.6 * f.eyeRx,
                    f.browY + 22};
    const Box lips{f.cx - 26, f.lipsY - 14, f.cx + 26, f.lipsY + 14};
    const Box cheeks{f.cx - f.eyeDx - 60 * k, f.eyeY - 122 * k, f.cx + f.eyeDx + 60 * k,
                     f.eyeY - 54 * k};
    const Box hairBox{kCx - 150, 540, kCx + 150, 1010};
    const Box capBox{kCx - 140, 728, kCx + 140, 1012};
    const Box ears{f.cx - f.halfW - 16, f.lobeY - 40, f.cx + f.halfW + 16, f.lobeY + 12};
    const Box chest{neck.cx - neck.halfW - 14, 560, neck.cx + neck.halfW + 14, neck.endY + 10};
    // The lowest part is the skate's blade, whose line reaches 159 on the screen, and the highest
    // is the fur on the tall boots at 263.
    const Box feet{kCx - 90, 155, kCx + 90, 268};
    // Wide enough for the cape and the widest hem, both 170 from the centre line, and low enough
    // for the cape's end at 180.
    const Box dressBox{kCx - 178, 175, kCx + 178, 660};
    // The longest scarf's fringe ends at 458 and the wrap's upper edge is at 650, with the outline
    // outside that.
    const Box scarfBox{kCx - 60, 455, kCx + 60, 656};
    addJob(out, "dressup-bg.png", 768, 1024, [](Canvas& c) {
        c.placeAt(384, 512);
        background(c.cr());
    });
    for (int g = 1; g <= 3; ++g) {
        overlay(out, fmt("dressup_body_char_%d.png", g), 359, 457, bodyBox,
                [g](cairo_t* cr) { body(cr, g); });
        // The three girls get the same irises under different names: g is in the file name but not
        // in the drawing.
        overlay(out, fmt("dressup_char_%d_eyeball.png", g), 348, 820, eyes,
                [f](cairo_t* cr) { drawIrises(cr, f, kIris); });
        // The girl's own brows and lips pass 0 as the style, where the makeup items pass their
        // number from 1.
        overlay(out, fmt("dressup_char_%d_eyebrow.png", g), 348, 836, brows,
                [f, g](cairo_t* cr) { drawBrows(cr, f, girlLook(g).brow, 0); });
        // The ten hair items below use this same centre and cover, so their canvases are equal in
        // size and one style can take another's place without a shift.
        overlay(out, fmt("dressup_char_%d_hair.png", g), 346.061, 811.508, hairBox,
                [f, g](cairo_t* cr) { drawHair(cr, f, defaultHair(g)); });
        overlay(out, fmt("dressup_char_%d_lips.png", g), 348, 778, lips,
                [f, g](cairo_t* cr) { drawLips(cr, f, girlLook(g).lips, 0); });
    }
    overlay(out, "dressup_char_1_eyewhite.png", 348, 819, eyes,
            [f](cairo_t* cr) { drawEyeWhites(cr, f); });
    // Shares its centre and cover with the ten dresses below, so all eleven canvases are 374 x 516
    // and a change of dress stays in place.
    overlay(out, "character_default_dress.png", 339.07, 432.13, dressBox,
            [](cairo_t* cr) { dress(cr, 0); });
    // The jobs copy n and the geometry, because the loop variable moves on and the locals end with
    // this function.
    for (int n = 1; n <= 10; ++n) {
        overlay(out, fmt("dressup_blush_use_%d.png", n), 347.06, 790.54, cheeks,
                [f, n](cairo_t* cr) { drawBlush(cr, f, blushColour(n), n); });
        overlay(out, fmt("dressup_eyeshadow_use_%d.png", n), 346.06, 823.49, eyes,
                [f, n](cairo_t* cr) { drawEyeShadow(cr, f, shadowColour(n), n); });
        overlay(out, fmt("dressup_eyelash_use_%d.png", n), 347.06, 824.49, eyes,
                [f, n](cairo_t* cr) { drawLashes(cr, f, n); });
        overlay(out, fmt("dressup_eyebrow_use_%d.png", n), 348, 836, brows,
                [f, n](cairo_t* cr) { drawBrows(cr, f, browColour(n), n); });
        overlay(out, fmt("dressup_eyeball_use_%d.png", n), 348, 820, eyes,
                [f, n](cairo_t* cr) { drawIrises(cr, f, irisColour(n), n); });
        overlay(out, fmt("dressup_lips_use_%d.png", n), 348, 778, lips,
                [f, n](cairo_t* cr) { drawLips(cr, f, lipColour(n), n); });
        overlay(out, fmt("dressup_use_hair_%d.png", n), 346.061, 811.508, hairBox,
                [f, n](cairo_t* cr) { drawHair(cr, f, hairItem(n)); });
        overlay(out, fmt("dressup_use_cap_%d.png", n), 357.04, 872.41, capBox,
                [n](cairo_t* cr) { cap(cr, n); });
        overlay(out, fmt("dressup_use_earring_%d.png", n), 347, 782, ears,
                [f, n](cairo_t* cr) { drawEarrings(cr, f, n); });
        overlay(out, fmt("dressup_use_necklash_%d.png", n), 346, 719, chest,
                [neck, n](cairo_t* cr) { drawNecklace(cr, neck, n); });
        overlay(out, fmt("dressup_use_shoes_%d.png", n), 378, 180.54, feet,
                [n](cairo_t* cr) { shoes(cr, n); });
        overlay(out, fmt("dressup_use_dress_%d.png", n), 339.07, 432.13, dressBox,
                [n](cairo_t* cr) { dress(cr, n); });
        overlay(out, fmt("dressup_use_skaf_%d.png", n), 366.02, 630.8, scarfBox,
                [n](cairo_t* cr) { scarf(cr, n); });
    }
    int c = 1;
    // The list is a temporary that lives until the loop ends, so the jobs below copy cat instead
    // of referring to it.
    for (const Category& cat : categories()) {
        for (int n = 1; n <= 10; ++n)
            addJob(out, "dressup_thumb_" + std::string(cat.key) + fmt("_%d.png", n), 150,
                   cat.thumbH, [cat, n](Canvas& cv) {
                       // The card needs coordinates that start at the picture's corner; fitted()
                       // then maps the item's screen space into them. Its inner function may
                       // capture by reference, as fitted() calls it before returning.
                       cv.local();
                       card(cv.cr(), 150, cat.thumbH, cat.tint);
                       fitted(cv.cr(), 150, cat.thumbH, cat.box, 16,
                              [&](cairo_t* cr) { cat.draw(cr, n); });
                   });
        // One tab for each category, numbered by c from 1. It shows tabItem through the same
        // fitted() call as the thumbnails, with a smaller margin and a slightly darker card.
        addJob(out, fmt("panel_image_%d.png", c), 130, 108, [cat](Canvas& cv) {
            cv.local();
            card(cv.cr(), 130, 108, darker(cat.tint, 0.1));
            fitted(cv.cr(), 130, 108, cat.box, 14, [&](cairo_t* cr) { cat.draw(cr, cat.tabItem); });
        });
        ++c;
    }
}

}  // namespace gen
