/*
 * Turns a style number or HairLook into cairo drawing on a face or neck geometry, in a space where
 * y grows upwards. A HairLook from defaultHair or hairItem goes to drawHair, which places points
 * in head units through U and paints from back to front. The outline helpers only lay down a path,
 * and the shade, softShape or gradientShape call that follows paints it, so the two must stay
 * together and in that order. Earrings and necklaces use a scale k instead, where 1 is the size on
 * the makeup girl, and both share gem for their round stones.
 */
#include "tools/contentgen/Hair.h"

#include <cmath>

#include "tools/contentgen/Style.h"

namespace gen {

// A girl number outside 1..3 gets girl 1's look from girlLook, so it ends up with her waves.
HairLook defaultHair(int girl) {
    const GirlLook& g = girlLook(girl);
    switch (g.style) {
        case HairStyle::LongWaves:
            return {HairCut::Waves, g.hair};
        case HairStyle::Bun:
            return {HairCut::Bun, g.hair};
        default:
            return {HairCut::Puffs, g.hair};
    }
}

// The ten items cover every cut but Bun, which comes only from defaultHair. Items count from 1:
// item 1 reads entry 0, item 10 reads entry 9, and item 11 wraps round to entry 0.
HairLook hairItem(int item) {
    static const HairLook items[10] = {
        {HairCut::Straight, hex(0xf6d27a)},  {HairCut::Waves, hex(0x8a5a34)},
        {HairCut::Bob, hex(0x2a1a14)},       {HairCut::Ponytail, hex(0xd2642f)},
        {HairCut::Twintails, hex(0xff9cc8)}, {HairCut::Puffs, hex(0x5a3422)},
        {HairCut::Crown, hex(0xc9b2f5)},     {HairCut::SideBraid, hex(0xe8b04a)},
        {HairCut::Pixie, hex(0xa8482a)},     {HairCut::Bangs, hex(0xcfe8ff)}};
    return items[(item - 1) % 10];
}

namespace {

// Head units: x from the face centre line and y from the eye line, in face half widths.
struct U {
    // Held by reference, so the geometry must outlive this object; drawHair makes one for the
    // length of a single call.
    const FaceGeom& f;
    // With halfW 140, u(0, 2) is 280 units above the eye line on the centre line, so one table of
    // numbers fits a face of any size.
    Pt operator()(double x, double y) const { return {f.cx + x * f.halfW, f.eyeY + y * f.halfW}; }
    // Lengths need only the scale. Radii and line widths passed straight to cairo must go through
    // here, or they would not shrink with the face.
    double len(double v) const { return v * f.halfW; }
};

// Paints the current path in tones all derived from the one colour, which is why a HairLook needs
// no separate shadow or outline colour.
void shade(cairo_t* cr, const FaceGeom& f, Rgb c) {
    gradientShape(cr, lighter(c, 0.25), darker(c, 0.18), darker(c, 0.5), f.line);
}

// Builds a symmetric outline from its right half, listed from the top centre downwards. The Bob's
// 7 points become 13, because the one at x = 0 is not repeated.
std::vector<Pt> mirrored(const U& u, std::initializer_list<std::pair<double, double>> right) {
    std::vector<Pt> pts;
    for (auto [x, y] : right) pts.push_back(u(x, y));
    std::vector<std::pair<double, double>> r(right);
    // Walking back in reverse carries the outline up the left side to the top. In forward order
    // the line would jump across the face and cross itself.
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first != 0) pts.push_back(u(-it->first, it->second));
    return pts;
}

// The cap over the skull; its lower edge is the fringe.
void cap(cairo_t* cr, const U& u, int fringe) {
    // The outline runs from the left temple over the crown to the right temple, and the chosen
    // fringe then leads back from right to left. A new fringe has to be listed in that direction
    // too, or the shape twists over itself.
    std::vector<Pt> pts;
    for (auto [x, y] : {std::pair{-1.12, 0.0},
                        {-1.17, 0.75},
                        {-0.92, 1.55},
                        {-0.45, 1.93},
                        {0.0, 2.0},
                        {0.45, 1.93},
                        {0.92, 1.55},
                        {1.17, 0.75},
                        {1.12, 0.0}})
        pts.push_back(u(x, y));
    if (fringe == 0) {  // middle parting
        for (auto [x, y] : {std::pair{0.98, 0.2},
                            {0.88, 0.68},
                            {0.55, 0.98},
                            {0.12, 1.1},
                            {0.0, 1.04},
                            {-0.12, 1.1},
                            {-0.55, 0.98},
                            {-0.88, 0.68},
                            {-0.98, 0.2}})
            pts.push_back(u(x, y));
    } else if (fringe == 1) {  // swept to one side
        // The edge is highest at x = 0.4 (y 1.05) and sinks to 0.6 at x = -0.85, so more of the
        // forehead is covered on the negative side.
        for (auto [x, y] : {std::pair{0.98, 0.25},
                            {0.85, 0.8},
                            {0.4, 1.05},
                            {-0.1, 0.9},
                            {-0.55, 0.72},
                            {-0.85, 0.6},
                            {-0.98, 0.25}})
            pts.push_back(u(x, y));
    } else {  // straight bangs
        for (auto [x, y] : {std::pair{0.98, 0.3},
                            {0.9, 0.62},
                            {0.5, 0.6},
                            {0.0, 0.62},
                            {-0.5, 0.6},
                            {-0.9, 0.62},
                            {-0.98, 0.3}})
            pts.push_back(u(x, y));
    }
    smoothClosedPath(cr, pts, 0.9);
}

// Long hair falling beside the face and over the shoulders down to y.
void sides(cairo_t* cr, const U& u, double bottom, bool waves) {
    // Both strands go into one path, so a single shade call by the caller paints the pair. bottom
    // is in head units and negative, since the hair ends below the eye line.
    for (int s : {-1, 1}) {
        std::vector<Pt> pts = {u(s * 1.0, 0.6), u(s * 1.22, 0.2)};
        const int n = 5;
        // Outer edge, going down in five equal steps. With bottom = -2.2 the heights are -0.28,
        // -0.76 and so on to -2.2.
        for (int i = 1; i <= n; ++i) {
            const double y = 0.2 + (bottom - 0.2) * i / n;
            // Wavy hair swings between x = 1.42 at odd steps and 1.3 at even ones; straight hair
            // widens evenly from 1.34 to 1.5.
            pts.push_back(u(s * (1.3 + (waves ? 0.12 * (i % 2) : 0.04 * i)), y));
        }
        pts.push_back(u(s * 1.15, bottom - 0.1));
        pts.push_back(u(s * 0.98, bottom + 0.05));
        // Inner edge, going back up so that the outline closes. In waves it moves in to 1.06 at
        // even steps, just where the outer edge is at 1.3, so the strand narrows to about 0.24
        // there and swells to about 0.46 at odd steps.
        for (int i = n; i >= 1; --i) {
            const double y = 0.1 + (bottom - 0.1) * i / n;
            pts.push_back(u(s * (0.96 + (waves ? 0.1 * ((i + 1) % 2) : 0.0)), y));
        }
        pts.push_back(u(s * 0.95, 0.3));
        smoothClosedPath(cr, pts);
    }
}

// Lays overlapping ellipses along the path, three to a segment, each one over the last. The five
// points of SideBraid make 4 segments and so 12 links. r is in head units, unlike the radius that
// band takes.
void braid(cairo_t* cr, const U& u, const FaceGeom& f, const std::vector<Pt>& path, double r,
           Rgb c) {
    // Written as i + 1 < size() because the size is unsigned: size() - 1 would wrap to a huge
    // number for an empty path. A path of fewer than two points draws nothing.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Pt a = path[i], b = path[i + 1];
        const double ang = std::atan2(b.y - a.y, b.x - a.x);
        for (int k = 0; k < 3; ++k) {
            // t stops at 2/3, because the next segment puts its first link on the shared point;
            // going on to 1 would draw that link twice.
            const double t = k / 3.0;
            // Each link moves and turns the coordinate system, so it has to be restored or the
            // shifts would add up from link to link.
            cairo_save(cr);
            cairo_translate(cr, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            // Counting links over the whole braid keeps the left and right tilt alternating across
            // segments: link 2 leans by -0.5 and link 3, the first of the next segment, by +0.5.
            cairo_rotate(cr, ang + ((i * 3 + k) % 2 ? 0.5 : -0.5));
            ellipsePath(cr, 0, 0, u.len(r * 1.2), u.len(r * 0.75));
            shade(cr, f, c);
            cairo_restore(cr);
        }
    }
}

// Takes a finished position and radius in drawing units, so callers convert with u() and u.len()
// first.
void band(cairo_t* cr, Pt p, double r, Rgb c, double line) {
    ellipsePath(cr, p.x, p.y, r, r * 0.8);
    softShape(cr, c, line);
}

}  // namespace

// In most cuts the long or loose hair is painted first and the cap after it, which hides the roots
// under the cap. Ties and ornaments come last so that they lie on top. There is no default case: a
// new HairCut value draws nothing until it gets a case here.
void drawHair(cairo_t* cr, const FaceGeom& f, const HairLook& h) {
    const U u{f};
    const Rgb c = h.colour;
    const double line = f.line;
    switch (h.cut) {
        case HairCut::Waves:
            sides(cr, u, -2.2, true);
            shade(cr, f, c);
            cap(cr, u, 1);
            shade(cr, f, c);
            snowflake(cr, u(0.75, 1.25).x, u(0.75, 1.25).y, u.len(0.16), line * 1.2, pal::kWhite);
            break;
        case HairCut::Straight:
            sides(cr, u, -2.4, false);
            shade(cr, f, c);
            cap(cr, u, 0);
            shade(cr, f, c);
            break;
        case HairCut::Bob:
            // The last listed point is joined to its mirror image across the face, so its height,
            // 0.3 here, sets roughly how far down the hair covers the forehead. Below 0 it would
            // cross the eye line. The same holds for the 0.5 of Pixie and the 0.4 of Bun.
            smoothClosedPath(cr, mirrored(u, {{0.0, 2.0},
                                              {0.9, 1.6},
                                              {1.3, 0.6},
                                              {1.32, -0.7},
                                              {1.05, -0.95},
                                              {0.98, -0.2},
                                              {0.96, 0.3}}));
            shade(cr, f, c);
            cap(cr, u, 2);
            shade(cr, f, c);
            break;
        case HairCut::Ponytail:
            // The tail hangs on the positive side only. Its first and last points lie inside the
            // cap, which then covers the root, and the band hides the place where the tail comes
            // out.
            smoothClosedPath(cr, {u(0.55, 1.75), u(1.25, 1.85), u(1.55, 1.0), u(1.6, -0.2),
                                  u(1.45, -1.3), u(1.2, -0.6), u(1.15, 0.6), u(0.9, 1.3)});
            shade(cr, f, c);
            cap(cr, u, 1);
            shade(cr, f, c);
            band(cr, u(0.9, 1.7), u.len(0.14), pal::kRose, line);
            break;
        case HairCut::Twintails:
            for (int s : {-1, 1}) {
                smoothClosedPath(
                    cr, {u(s * 0.9, 1.3), u(s * 1.45, 1.2), u(s * 1.7, 0.2), u(s * 1.65, -1.2),
                         u(s * 1.45, -1.7), u(s * 1.35, -0.6), u(s * 1.25, 0.5), u(s * 1.05, 1.0)});
                shade(cr, f, c);
            }
            cap(cr, u, 2);
            shade(cr, f, c);
            // The bands wait until the cap is painted; drawn along with the tails they would be
            // partly covered by it.
            for (int s : {-1, 1}) band(cr, u(s * 1.18, 1.18), u.len(0.15), pal::kGold, line);
            break;
        case HairCut::Puffs:
            for (int s : {-1, 1}) {
                std::vector<Pt> pts;
                for (int i = 0; i < 14; ++i) {
                    // Fourteen points with radii alternating between 0.68 and 0.6 give each puff
                    // seven soft bumps.
                    const double a = i * 2 * M_PI / 14, r = (i % 2 ? 0.6 : 0.68);
                    pts.push_back(u(s * 1.12 + r * std::cos(a), 1.55 + r * std::sin(a)));
                }
                smoothClosedPath(cr, pts);
                shade(cr, f, c);
            }
            cap(cr, u, 0);
            shade(cr, f, c);
            cairo_move_to(cr, u(-1.1, 1.1).x, u(-1.1, 1.1).y);  // headband
            cairo_curve_to(cr, u(-0.6, 2.05).x, u(-0.6, 2.05).y, u(0.6, 2.05).x, u(0.6, 2.05).y,
                           u(1.1, 1.1).x, u(1.1, 1.1).y);
            setRgb(cr, hex(0x6f4bc0));
            cairo_set_line_width(cr, u.len(0.2));
            // The path is kept for a second, narrower stroke: 0.2 under 0.14 leaves a dark rim of
            // 0.03 on either side.
            cairo_stroke_preserve(cr);
            setRgb(cr, hex(0x9b6ddb));
            cairo_set_line_width(cr, u.len(0.14));
            cairo_stroke(cr);
            break;
        case HairCut::Crown: {
            sides(cr, u, -1.6, false);
            shade(cr, f, c);
            cap(cr, u, 0);
            shade(cr, f, c);
            std::vector<Pt> arc;
            for (int i = 0; i <= 8; ++i) {
                // The angle runs from 0.95 pi on the left to 0.05 pi on the right, so the braid
                // stops 9 degrees short of level at both ends. The middle point, i = 4, is at (0,
                // 1.8).
                const double a = M_PI * (0.95 - 0.9 * i / 8.0);
                arc.push_back(u(1.1 * std::cos(a), 0.75 + 1.05 * std::sin(a)));
            }
            braid(cr, u, f, arc, 0.15, darker(c, 0.05));
            for (double x : {-0.5, 0.0, 0.5}) {
                // The outer twinkles sit lower, at 1.6 against 1.75 in the middle, to follow the
                // bend of the braid.
                const Pt p = u(x, 1.75 - std::abs(x) * 0.3);
                twinkle(cr, p.x, p.y, u.len(0.12), pal::kWhite);
            }
            break;
        }
        case HairCut::SideBraid: {
            // Here the cap comes first, because the braid hangs in front of the hair and must not
            // be hidden by it.
            cap(cr, u, 1);
            shade(cr, f, c);
            braid(cr, u, f,
                  {u(0.95, 0.4), u(1.2, -0.3), u(1.25, -1.0), u(1.15, -1.7), u(1.05, -2.2)}, 0.17,
                  c);
            band(cr, u(1.05, -2.25), u.len(0.12), pal::kRed, line);
            break;
        }
        case HairCut::Pixie:
            smoothClosedPath(cr, mirrored(u, {{0.0, 2.02},
                                              {0.9, 1.62},
                                              {1.22, 0.8},
                                              {1.18, -0.15},
                                              {1.02, 0.1},
                                              {0.96, 0.5}}));
            shade(cr, f, c);
            cap(cr, u, 1);
            shade(cr, f, c);
            for (int i = 0; i < 4; ++i) {  // wisps
                const Pt p = u(-0.6 + i * 0.35, 0.78 + (i % 2) * 0.08);
                // The negative length turns the drop over compared with the drop earring. The
                // wisps have no outline, so they melt into the fringe edge.
                dropPath(cr, p.x, p.y, u.len(0.09), -u.len(0.2));
                setRgb(cr, c);
                cairo_fill(cr);
            }
            heartPath(cr, u(-0.85, 1.25).x, u(-0.85, 1.25).y, u.len(0.3));
            softShape(cr, pal::kPink, line);
            break;
        case HairCut::Bangs:
            sides(cr, u, -2.5, false);
            shade(cr, f, c);
            cap(cr, u, 2);
            shade(cr, f, c);
            for (double x : {-0.7, 0.7}) {
                const Pt p = u(x, 1.45);
                starPath(cr, p.x, p.y, u.len(0.14), u.len(0.06), 5);
                softShape(cr, pal::kGold, line * 0.7);
            }
            break;
        case HairCut::Bun:
            // The ball reaches from y 1.73 to 2.57 and is painted first, so the head hair hides
            // its lower part and the bow at 2.55 sits near its top.
            ellipsePath(cr, u(0, 2.15).x, u(0, 2.15).y, u.len(0.5), u.len(0.42));
            shade(cr, f, c);
            smoothClosedPath(cr, mirrored(u, {{0.0, 2.0},
                                              {0.9, 1.6},
                                              {1.22, 0.6},
                                              {1.2, -0.35},
                                              {1.02, -0.1},
                                              {0.97, 0.4}}));
            shade(cr, f, c);
            cap(cr, u, 2);
            shade(cr, f, c);
            for (int s : {-1, 1}) {  // bow on the bun
                const Pt o = u(0, 2.55);
                // Each loop starts and ends at the knot, and s mirrors it to the other side.
                cairo_move_to(cr, o.x, o.y);
                cairo_curve_to(cr, o.x + s * u.len(0.25), o.y + u.len(0.3), o.x + s * u.len(0.5),
                               o.y + u.len(0.2), o.x + s * u.len(0.42), o.y);
                cairo_curve_to(cr, o.x + s * u.len(0.5), o.y - u.len(0.2), o.x + s * u.len(0.25),
                               o.y - u.len(0.25), o.x, o.y);
                softShape(cr, pal::kRed, line);
            }
            break;
    }
}

// x, y and r are in drawing units. The highlight is up and to the left of the centre, so stones on
// earrings and necklaces look lit from the same side.
void gem(cairo_t* cr, double x, double y, double r, Rgb c, double line) {
    ellipsePath(cr, x, y, r, r);
    radialFill(cr, x - r * 0.3, y + r * 0.3, r * 1.3, lighter(c, 0.6), 1, darker(c, 0.15), 1);
    // The circle is laid again for the rim, so the stroke does not depend on what radialFill
    // leaves of the path.
    ellipsePath(cr, x, y, r, r);
    setRgb(cr, darker(c, 0.45));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    shine(cr, x - r * 0.3, y + r * 0.3, r * 0.35, r * 0.25, 0.9);
}

void drawEarrings(cairo_t* cr, const FaceGeom& f, int style, double size) {
    // Without a size the scale follows the face: halfW 140 gives 1 and halfW 70 gives 0.5. The
    // outline never gets thinner than 0.8, so small earrings keep a visible edge.
    const double k = size > 0 ? size : f.halfW / 140.0, line = std::max(0.8, f.line * 0.6);
    for (int s : {-1, 1}) {
        // The anchor is just outside the face edge, slightly above the lobe point. Everything
        // below it is placed by subtracting multiples of k from y.
        const double x = f.cx + s * f.halfW * 1.01, y = f.lobeY + 4 * k;
        // Draws the wire from the anchor down by len. The fixed 0.3 in its width keeps it visible
        // when k is small.
        auto hook = [&](double len) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - len);
            setRgb(cr, hex(0xd4a017));
            cairo_set_line_width(cr, 2.2 * k + 0.3);
            cairo_stroke(cr);
        };
        switch (style) {
            case 1:
                gem(cr, x, y - 2 * k, 8 * k, hex(0xf4f0ff), line);
                break;
            case 2:
                // The centre is one vertical radius below the anchor, so the top of the hoop meets
                // the lobe.
                ellipsePath(cr, x, y - 22 * k, 16 * k, 22 * k);
                setRgb(cr, darker(pal::kGold, 0.3));
                cairo_set_line_width(cr, 6 * k);
                cairo_stroke_preserve(cr);
                setRgb(cr, pal::kGold);
                cairo_set_line_width(cr, 3.5 * k);
                cairo_stroke(cr);
                break;
            case 3:
                hook(16 * k);
                dropPath(cr, x, y - 30 * k, 10 * k, 20 * k);
                gradientShape(cr, hex(0xd8f0ff), hex(0x3f8fd6), hex(0x1f4f8a), line);
                break;
            case 4:
                hook(18 * k);
                starPath(cr, x, y - 30 * k, 14 * k, 6 * k, 5);
                softShape(cr, pal::kGold, line);
                break;
            case 5:
                hook(16 * k);
                heartPath(cr, x, y - 30 * k, 24 * k);
                softShape(cr, pal::kRose, line);
                break;
            case 6:
                hook(14 * k);
                snowflake(cr, x, y - 32 * k, 16 * k, 3 * k + 0.4, hex(0x7fc8ff));
                break;
            case 7:
                for (int i = 0; i < 3; ++i)
                    gem(cr, x, y - (4 + i * 14) * k, (5 + i) * k, hex(0xffb6d2), line);
                break;
            case 8:
                hook(12 * k);
                cairo_move_to(cr, x - 12 * k, y - 40 * k);
                cairo_curve_to(cr, x - 12 * k, y - 14 * k, x + 12 * k, y - 14 * k, x + 12 * k,
                               y - 40 * k);
                // The closing line makes the flat mouth of the bell, and the clapper below is
                // centred just under it.
                cairo_close_path(cr);
                softShape(cr, pal::kGold, line);
                ellipsePath(cr, x, y - 42 * k, 4 * k, 4 * k);
                softShape(cr, darker(pal::kGold, 0.2), line);
                break;
            case 9: {
                hook(10 * k);
                // s turns the crook outwards on both ears and puts the shaft on the side towards
                // the face.
                cairo_move_to(cr, x + s * 8 * k, y - 14 * k);
                cairo_curve_to(cr, x + s * 8 * k, y - 4 * k, x - s * 8 * k, y - 4 * k,
                               x - s * 8 * k, y - 14 * k);
                cairo_line_to(cr, x - s * 8 * k, y - 48 * k);
                setRgb(cr, pal::kWhite);
                cairo_set_line_width(cr, 7 * k);
                // White goes on first as a solid stroke and the same path is kept; red dashes of
                // equal length and width over it make the stripes.
                cairo_stroke_preserve(cr);
                setRgb(cr, pal::kRed);
                const double dash[2] = {4 * k, 4 * k};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_set_line_width(cr, 7 * k);
                cairo_stroke(cr);
                // The dash pattern stays in the cairo state, so without this reset every later
                // stroke would be broken up as well.
                cairo_set_dash(cr, nullptr, 0, 0);
                break;
            }
            // Style 10 and any number outside 1..9 end here.
            default:
                hook(10 * k);
                for (int i = -2; i <= 2; ++i) {
                    cairo_move_to(cr, x, y - 10 * k);
                    // The middle thread ends 58 below the anchor, its neighbours 50 and the outer
                    // two 42, times k, which gives the tassel a pointed hem. The gem is drawn last
                    // to cover the point where the threads meet.
                    cairo_line_to(cr, x + i * 7 * k, y - (58 - std::abs(i) * 8) * k);
                }
                setRgb(cr, hex(0xb99af0));
                cairo_set_line_width(cr, 2.5 * k + 0.3);
                cairo_stroke(cr);
                gem(cr, x, y - 10 * k, 6 * k, hex(0x9b6ddb), line);
                break;
        }
    }
}

// The values are cx, endY, lowY, halfW and k. lowY is the height of the curve's control points, so
// the chain itself stays above it.
NeckGeom makeupNeck() { return {388, 298, 222, 64, 1.0}; }
NeckGeom dressUpNeck() { return {348, 630, 596, 24, 0.42}; }

void drawNecklace(cairo_t* cr, const NeckGeom& n, int style) {
    const double k = n.k, line = std::max(0.7, 1.6 * k);
    // drop lowers the middle of the curve while both ends stay put; a negative drop pulls it up.
    auto chainPath = [&](double drop) {
        cairo_move_to(cr, n.cx - n.halfW, n.endY);
        cairo_curve_to(cr, n.cx - n.halfW * 0.8, n.lowY - drop, n.cx + n.halfW * 0.8, n.lowY - drop,
                       n.cx + n.halfW, n.endY);
    };
    auto chain = [&](Rgb c, double w, double drop) {
        chainPath(drop);
        setRgb(cr, darker(c, 0.35));
        cairo_set_line_width(cr, w + 2 * k);
        cairo_stroke(cr);
        // Stroking used up the path, so it is laid again for the lighter line, which leaves a dark
        // rim of k on either side.
        chainPath(drop);
        setRgb(cr, c);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    // Places count + 1 beads, from one end to the other. An even count puts a bead exactly in the
    // middle, where the pendant hangs; count must be above zero because it divides.
    auto beads = [&](Rgb c, double r, int count, double drop, bool rainbow) {
        for (int i = 0; i <= count; ++i) {
            const double t = static_cast<double>(i) / count;
            // Bezier point of the chain curve
            const double a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t,
                         cc = 3 * (1 - t) * t * t, d = t * t * t;
            const double x = a * (n.cx - n.halfW) + b * (n.cx - n.halfW * 0.8) +
                             cc * (n.cx + n.halfW * 0.8) + d * (n.cx + n.halfW);
            // Both inner control points have the same height, so their weights add up. At t = 0.5
            // they make 0.375 + 0.375 = 0.75, the factor used in chainBottom.
            const double y = a * n.endY + (b + cc) * (n.lowY - drop) + d * n.endY;
            const Rgb colours[] = {pal::kRose, pal::kGold, hex(0x7fc8ff), pal::kGreen, pal::kLilac};
            gem(cr, x, y, r, rainbow ? colours[i % 5] : c, line * 0.7);
        }
    };
    // The chain is a cubic whose two inner control points sit at lowY - drop, so its middle only
    // comes three quarters of the way down to them; pendants hang from that middle.
    auto chainBottom = [&](double drop) { return n.endY + 0.75 * (n.lowY - drop - n.endY); };
    // For makeupNeck() the chain bottom is 298 - 0.75 * 76 = 241, so py is 213. The pendants add a
    // few k to come back up towards the chain.
    const double py = chainBottom(0) - 28 * k;  // pendant reference, below the chain
    switch (style) {
        case 1:
            beads(hex(0xf8f4ff), 6 * k, 14, 0, false);
            break;
        case 2:
            chain(pal::kGold, 3 * k, 0);
            heartPath(cr, n.cx, py + 10 * k, 30 * k);
            softShape(cr, pal::kRose, line);
            break;
        case 3:
            chain(hex(0xdfe6f0), 3 * k, 0);
            snowflake(cr, n.cx, py + 6 * k, 20 * k, 4 * k, hex(0x7fc8ff));
            break;
        case 4:
            beads(pal::kRose, 6 * k, 12, 0, true);
            break;
        case 5:
            chain(pal::kGold, 3 * k, 0);
            starPath(cr, n.cx, py + 8 * k, 20 * k, 9 * k, 5);
            softShape(cr, pal::kGold, line);
            break;
        case 6: {
            // The negative drop lifts the choker, so the shared py would be too low. On the makeup
            // girl its bottom is 245.5 and by is 217.5.
            chain(pal::kRed, 9 * k, -6 * k);
            const double by = chainBottom(-6 * k) - 28 * k;  // the bell hangs from the choker
            cairo_move_to(cr, n.cx - 12 * k, by + 6 * k);
            cairo_curve_to(cr, n.cx - 12 * k, by + 30 * k, n.cx + 12 * k, by + 30 * k,
                           n.cx + 12 * k, by + 6 * k);
            cairo_close_path(cr);
            softShape(cr, pal::kGold, line);
            break;
        }
        case 7:
            beads(hex(0xffc4dc), 5 * k, 14, 0, false);
            dropPath(cr, n.cx, py + 4 * k, 10 * k, 22 * k);
            gradientShape(cr, hex(0xffe8f4), hex(0xe9558f), hex(0x9a2f60), line);
            break;
        case 8:
            // Steps of 16 in drop move the middle by three quarters of that: on the makeup girl
            // the three chains reach down to 241, 229 and 217.
            chain(pal::kGold, 2.5 * k, 0);
            chain(hex(0xdfe6f0), 2.5 * k, 16 * k);
            chain(pal::kGold, 2.5 * k, 32 * k);
            break;
        case 9:
            chain(hex(0xdfe6f0), 3 * k, 0);
            gem(cr, n.cx, py + 4 * k, 16 * k, hex(0x3f8fd6), line);
            break;
        default:
            beads(pal::kRed, 5 * k, 16, 0, false);
            ellipsePath(cr, n.cx, py + 2 * k, 15 * k, 15 * k);
            softShape(cr, pal::kGreen, line);
            // The gold cap starts at py + 14k, inside the disc whose top is at py + 17k, so it
            // must be drawn after the disc.
            roundRectPath(cr, n.cx - 5 * k, py + 14 * k, 10 * k, 7 * k, 2 * k);
            softShape(cr, pal::kGold, line * 0.6);
            break;
    }
}

}  // namespace gen
