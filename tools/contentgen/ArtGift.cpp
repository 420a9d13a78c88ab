// The gift box: five boxes, per box five ribbons and five wrapping textures, two kinds of
// decoration, the previews of every step, the tool bar and the room. Box parts are drawn in screen
// space on canvases centred where the scene places them ((384, 370) for box, ribbon and texture,
// (374, 430) for the third decoration, (422, 422) for the fifth).
#include <cmath>

#include "content/ContentName.h"
#include "tools/contentgen/Hair.h"
#include "tools/contentgen/Style.h"

namespace gen {

namespace {

// The vertical axis of the box in scene coordinates, half of the 768 wide scene. Box, ribbon and
// texture are mirrored around it, and their canvases are centred on the same x in addGiftPictures,
// so a change here has to be made there too or the drawings slide off their canvases.
constexpr double kBx = 384;
// Size of the preview pictures. The last case of tool() relies on it as well, since it draws a
// charm at this size before halving it.
constexpr int kThumbW = 105, kThumbH = 130;

using content::fmt;

// A box seen from the front: a body and a lid (for the hat box the lid is round, for the heart
// box both are hearts).
struct BoxShape {
    // Heights grow upwards: the body runs from bodyY0 to bodyY1, and the lid sits on it from
    // bodyY1 to lidY1. The halves are measured sideways from kBx. Box 1 therefore has its body
    // from 200 to 470, its lid from 470 to 530, and a lid that sticks out 15 past the body on each
    // side.
    double bodyY0, bodyY1, bodyHalf, lidY1, lidHalf;
    Rgb colour;
    int kind;  // 0 square, 1 round hat box, 2 heart
};

// Boxes count from 1, and numbers past five wrap round, so 6 gives box 1 again. b must be at least
// 1, because 0 would index before the table.
BoxShape boxShape(int b) {
    static const BoxShape s[5] = {
        {200, 470, 150, 530, 165, hex(0xe23b4e), 0}, {190, 520, 112, 575, 124, hex(0x3aa66b), 0},
        {210, 420, 186, 470, 198, hex(0x3f8fd6), 0}, {205, 455, 150, 505, 160, hex(0x9b6ddb), 1},
        {190, 500, 170, 540, 150, hex(0xff7fb0), 2},
    };
    return s[(b - 1) % 5];
}

// Only adds the outline to the current path. The caller paints or clips it, which lets box(),
// wrapPaper() and clipToBox() share exactly the same silhouette.
void bodyPath(cairo_t* cr, const BoxShape& s) {
    if (s.kind == 2) {
        // For the heart this works out as a centre at y 355, ten above the middle of the body, and
        // a size of 340.
        heartPath(cr, kBx, (s.bodyY0 + s.bodyY1) / 2 + 10, 2 * s.bodyHalf);
    } else if (s.kind == 1) {
        cairo_move_to(cr, kBx - s.bodyHalf, s.bodyY1);
        cairo_line_to(cr, kBx - s.bodyHalf, s.bodyY0 + 30);
        // The control points lie 40 below the ends of the curve, and the curve covers three
        // quarters of that distance. It dips 30 and so touches bodyY0 exactly: for the hat box it
        // leaves the sides at 235 and bottoms out at 205.
        cairo_curve_to(cr, kBx - s.bodyHalf, s.bodyY0 - 10, kBx + s.bodyHalf, s.bodyY0 - 10,
                       kBx + s.bodyHalf, s.bodyY0 + 30);
        cairo_line_to(cr, kBx + s.bodyHalf, s.bodyY1);
        cairo_close_path(cr);
    } else {
        roundRectPath(cr, kBx - s.bodyHalf, s.bodyY0, 2 * s.bodyHalf, s.bodyY1 - s.bodyY0, 10);
    }
}

// The counterpart of bodyPath(): it appends to the current path without painting, so both can be
// joined in one clip.
void lidPath(cairo_t* cr, const BoxShape& s) {
    if (s.kind == 2) {
        // the heart's lid: a band over its top lobes
        cairo_new_sub_path(cr);
        // The two ellipses are centred at x 306 and 462. With a half width of 82 against an offset
        // of 78 they overlap by 8 in the middle, so the band has no gap. Their tops reach lidY1;
        // lidHalf plays no part for this kind.
        for (int side : {-1, 1}) ellipsePath(cr, kBx + side * 78, s.lidY1 - 62, 82, 52);
    } else if (s.kind == 1) {
        // The ellipse bulges 36 above and below lidY1 - 20, so the round lid rises 16 above lidY1.
        // The rectangle fills the lid's side between that centre line and the top of the body.
        ellipsePath(cr, kBx, s.lidY1 - 20, s.lidHalf, 36);
        cairo_rectangle(cr, kBx - s.lidHalf, s.bodyY1, 2 * s.lidHalf, s.lidY1 - 20 - s.bodyY1);
    } else {
        roundRectPath(cr, kBx - s.lidHalf, s.bodyY1, 2 * s.lidHalf, s.lidY1 - s.bodyY1, 10);
    }
}

// Paints from back to front: ground shadow, body, the lid's shadow, lid, and for the hat box a
// lighter top face. The lid has to come after its shadow, and the shine goes last so that no later
// shape covers it.
void box(cairo_t* cr, int b) {
    const BoxShape s = boxShape(b);
    shadow(cr, kBx, s.bodyY0 + 4, s.bodyHalf * 1.15, 26, 0.35);
    bodyPath(cr, s);
    softShape(cr, s.colour, 3.5, 0.22);
    if (s.kind != 2) {  // the lid's shadow on the body
        cairo_rectangle(cr, kBx - s.bodyHalf + 4, s.bodyY1 - 16, 2 * s.bodyHalf - 8, 16);
        setRgb(cr, darker(s.colour, 0.3), 0.35);
        cairo_fill(cr);
    }
    lidPath(cr, s);
    softShape(cr, lighter(s.colour, 0.12), 3.5, 0.22);
    if (s.kind == 1) {
        // Six smaller than the lid all round, so a rim of the darker lid colour stays visible
        // around the top face.
        ellipsePath(cr, kBx, s.lidY1 - 20, s.lidHalf - 6, 30);
        softShape(cr, lighter(s.colour, 0.25), 2, 0.15);
    }
    shine(cr, kBx - s.bodyHalf * 0.55, s.bodyY1 - 60, s.bodyHalf * 0.18, 50, 0.35);
}

// Both outlines go into one path and are clipped together, which gives their union; two separate
// clips would leave only the overlap. A cairo clip can only shrink, so callers wrap this in
// cairo_save and cairo_restore, as ribbon() and texture() do.
void clipToBox(cairo_t* cr, const BoxShape& s) {
    bodyPath(cr, s);
    lidPath(cr, s);
    cairo_clip(cr);
}

// Counts from 1 and wraps after five, like boxShape(), so j must be at least 1.
Rgb ribbonColour(int j) {
    static const Rgb c[5] = {hex(0xffcf4a), hex(0xe23b4e), hex(0xf4f8ff), hex(0x3f8fd6),
                             hex(0x9b6ddb)};
    return c[(j - 1) % 5];
}

// Satin: a sheen that runs along the ribbon, dark where it folds at its edges and brightest down
// its middle. The gradient goes across the ribbon, from (ax, ay) to (bx, by).
void satinFill(cairo_t* cr, double ax, double ay, double bx, double by, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(ax, ay, bx, by);
    // The stops are not symmetric. The brightest lies at 0.4, so on a band of half width 22 the
    // highlight falls 4.4 to the side of the middle where the gradient starts.
    const std::pair<double, Rgb> stops[] = {{0, darker(c, 0.35)},     {0.14, c},
                                            {0.4, lighter(c, 0.5)},   {0.5, lighter(c, 0.3)},
                                            {0.62, lighter(c, 0.12)}, {0.86, darker(c, 0.08)},
                                            {1, darker(c, 0.4)}};
    for (const auto& [t, k] : stops) cairo_pattern_add_color_stop_rgb(p, t, k.r, k.g, k.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so the pattern could be released earlier;
    // it must be released somewhere, or each call would leak one.
    cairo_pattern_destroy(p);
    setRgb(cr, darker(c, 0.5), 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// A straight satin band around the box, centred on x (vertical) or y (horizontal), half width w.
void satinBand(cairo_t* cr, double at, double w, bool vertical, Rgb c) {
    if (vertical) {
        cairo_rectangle(cr, at - w, 0, 2 * w, 1024);
        satinFill(cr, at - w, 0, at + w, 0, c);
    } else {
        cairo_rectangle(cr, 0, at - w, 768, 2 * w);
        satinFill(cr, 0, at + w, 0, at - w, c);
    }
    // the woven edges, a hair inside each fold
    for (double e : {-w + 3.5, w - 3.5}) {
        if (vertical) {
            cairo_move_to(cr, at + e, 0);
            cairo_line_to(cr, at + e, 1024);
        } else {
            cairo_move_to(cr, 0, at + e);
            cairo_line_to(cr, 768, at + e);
        }
    }
    setRgb(cr, lighter(c, 0.4), 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A satin bow knotted at (x, y): two loops with their insides in shade and a crease, two tails
// with notched ends, and a round knot.
void bow(cairo_t* cr, double x, double y, double size, Rgb c, int j) {
    const double line = std::max(1.0, size / 30);
    for (int side : {-1, 1}) {  // tails, behind the loops
        const double w = size * 0.13, ex = x + side * size * 0.58, ey = y - size * 0.95;
        cairo_move_to(cr, x - side * w * 0.3, y - size * 0.05);
        cairo_curve_to(cr, x + side * size * 0.1, y - size * 0.45, ex - side * w * 1.6,
                       ey + size * 0.2, ex - side * w, ey);
        cairo_line_to(cr, ex, ey + size * 0.12);  // the notch
        cairo_line_to(cr, ex + side * w, ey + size * 0.02);
        cairo_curve_to(cr, ex + side * w * 0.2, ey + size * 0.3, x + side * size * 0.3,
                       y - size * 0.35, x + side * w * 1.6, y - size * 0.02);
        cairo_close_path(cr);
        satinFill(cr, x, y, x + side * size * 0.35, y - size * 0.2, darker(c, 0.06));
    }
    for (int side : {-1, 1}) {
        // Traces one loop, starting and ending at the knot, with every offset multiplied by k. A
        // smaller k gives the same outline nested inside the full one and still attached at the
        // knot.
        auto loop = [&](double k) {
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + side * size * 0.3 * k, y + size * 0.75 * k, x + side * size * k,
                           y + size * 0.62 * k, x + side * size * 0.88 * k, y + size * 0.06 * k);
            cairo_curve_to(cr, x + side * size * 0.78 * k, y - size * 0.32 * k,
                           x + side * size * 0.3 * k, y - size * 0.26 * k, x, y);
            cairo_close_path(cr);
        };
        loop(1);
        satinFill(cr, x + side * size * 0.5, y + size * 0.5, x + side * size * 0.5, y - size * 0.25,
                  c);
        loop(0.55);  // the inside of the loop, in its own shade
        // The shade fades with distance from the knot, from 0.75 opaque to 0.1 at half the bow's
        // size, so the loop looks deepest where it is gathered.
        cairo_pattern_t* in = cairo_pattern_create_linear(x, y, x + side * size * 0.5, y);
        const Rgb d = darker(c, 0.4);
        cairo_pattern_add_color_stop_rgba(in, 0, d.r, d.g, d.b, 0.75);
        cairo_pattern_add_color_stop_rgba(in, 1, d.r, d.g, d.b, 0.1);
        cairo_set_source(cr, in);
        cairo_fill(cr);
        cairo_pattern_destroy(in);
        cairo_move_to(cr, x + side * size * 0.12, y + size * 0.04);  // crease
        cairo_curve_to(cr, x + side * size * 0.4, y + size * 0.22, x + side * size * 0.62,
                       y + size * 0.22, x + side * size * 0.8, y + size * 0.12);
        setRgb(cr, darker(c, 0.35), 0.5);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        shine(cr, x + side * size * 0.58, y + size * 0.42, size * 0.16, size * 0.06, 0.6);
    }
    roundRectPath(cr, x - size * 0.15, y - size * 0.17, size * 0.3, size * 0.34, size * 0.1);
    satinFill(cr, x - size * 0.15, y, x + size * 0.15, y, c);
    // The three sparkles sit left of, above and right of the knot; at size 62 that is at -37.2, 0
    // and 37.2 from x.
    if (j == 5) {
        for (int k = 0; k < 3; ++k)
            twinkle(cr, x - size * 0.6 + k * size * 0.6, y + size * 0.5, 7, pal::kWhite);
    }
}

// Draws the bands clipped to the box, then the bow without the clip. The box itself is not drawn,
// so the picture can be laid over box b, and it must use the same boxShape() to fit.
void ribbon(cairo_t* cr, int b, int j) {
    const BoxShape s = boxShape(b);
    const Rgb c = ribbonColour(j);
    // Ribbon 2 is a pair of narrow bands, covering -30 to -6 and 6 to 30 around the axis, with the
    // box showing through the 12 between them. The others are a single band from -22 to 22.
    const double band = j == 2 ? 12 : 22;
    const std::vector<double> offsets =
        j == 2 ? std::vector<double>{-18, 18} : std::vector<double>{0};
    const double mid = (s.bodyY0 + s.bodyY1) / 2;
    cairo_save(cr);
    clipToBox(cr, s);
    if (s.kind == 0)  // round the sides too, under the band that runs over the lid
        for (double off : offsets) satinBand(cr, mid + off, band, false, c);
    // The vertical bands come second so that they pass over the horizontal ones where they cross.
    for (double off : offsets) satinBand(cr, kBx + off, band, true, c);
    if (j == 3) {  // polka dots, woven into the ribbon
        for (double y = s.bodyY0 + 6; y < s.lidY1; y += 16)
            for (double dx : {-9.0, 9.0}) {
                // Rows alternate between two dots and one. Rows are 16 apart, so y / 16 goes up by
                // one each time and its parity flips. On box 1 the first row is y 206, where 206 /
                // 16 is 12, even, and both dots move to the middle; at 222 it is 13, odd, and they
                // stay at -9 and 9.
                ellipsePath(cr,
                            kBx + dx + (static_cast<int>(y) / 16 % 2 ? 0 : 9 * (dx < 0 ? 1 : -1)),
                            y, 3.2, 3.2);
                setRgb(cr, hex(0xe23b4e), 0.85);
                cairo_fill(cr);
            }
    } else if (j == 4) {  // a fine white line down the middle
        cairo_rectangle(cr, kBx - 2.5, 0, 5, 1024);
        // Added to the same path as the vertical line and filled with it in one go, so the half
        // transparent white is not laid on twice where the lines cross.
        if (s.kind == 0) cairo_rectangle(cr, 0, mid - 2.5, 768, 5);
        setRgb(cr, pal::kWhite, 0.75);
        cairo_fill(cr);
    }
    // The clip ends here because the bow rises above the lid and would otherwise be cut off.
    cairo_restore(cr);
    // The height of the lid's top where the bow is tied, which differs by kind: the round lid
    // bulges above lidY1, and the heart dips between its lobes. The knot ends up at 542 on box 1,
    // 525 on the hat box and 530 on the heart.
    const double top = s.kind == 1 ? s.lidY1 + 8 : s.kind == 2 ? s.lidY1 - 22 : s.lidY1;
    bow(cr, kBx, top + 12, 62, c, j);
}

// The paper of each wrapping: it covers the whole box, so the box wears the paper its preview
// shows, whichever box it is (the patterns alone let the box's own colour through, and the
// previews, one set for every box, could match none of them).
Rgb wrapColour(int j) {
    static const Rgb c[5] = {hex(0x4f93dc), hex(0x3fae7c), hex(0xee6f9f), hex(0x2c3f8c),
                             hex(0xd3394c)};
    return c[(j - 1) % 5];
}

// Repeats the body, lid shadow and lid of box() in the paper's colour and with the same measures,
// so the wrapping covers the box edge to edge. A change to those steps in box() has to be repeated
// here.
void wrapPaper(cairo_t* cr, const BoxShape& s, Rgb paper) {
    bodyPath(cr, s);
    softShape(cr, paper, 3.5, 0.22);
    if (s.kind != 2) {  // the lid's shadow on the body
        cairo_rectangle(cr, kBx - s.bodyHalf + 4, s.bodyY1 - 16, 2 * s.bodyHalf - 8, 16);
        setRgb(cr, darker(paper, 0.3), 0.35);
        cairo_fill(cr);
    }
    lidPath(cr, s);
    softShape(cr, lighter(paper, 0.12), 3.5, 0.22);
}

// Lays the paper first, then a staggered grid of motifs clipped to the box. The number j picks
// both the paper and the motif, and the previews call this same function, so the two stay in
// agreement.
void texture(cairo_t* cr, int b, int j) {
    const BoxShape s = boxShape(b);
    Rng rng(fmt("tex %d %d", b, j));
    wrapPaper(cr, s, wrapColour(j));
    cairo_save(cr);
    clipToBox(cr, s);
    const Rgb ink = pal::kWhite;
    // The grid starts 40 below the body and ends 40 above the lid, so motifs at the edges are cut
    // by the clip instead of leaving a bare margin. Every second row moves by half a step: on box
    // 1 the first row is y 160, 160 / 44 is 3, odd, and it shifts by 22; the next, 204, gives 4
    // and does not.
    for (double y = s.bodyY0 - 40; y < s.lidY1 + 40; y += 44)
        for (double x = kBx - 220 + (static_cast<int>(y) / 44 % 2) * 22; x < kBx + 220; x += 44) {
            switch (j) {
                case 1:
                    snowflake(cr, x, y, 11, 2.4, ink, 0.75);
                    break;
                case 2:
                    ellipsePath(cr, x, y, 8, 8);
                    setRgb(cr, ink, 0.65);
                    cairo_fill(cr);
                    break;
                case 3:
                    cairo_move_to(cr, x - 30, y - 30);
                    cairo_line_to(cr, x + 30, y + 30);
                    setRgb(cr, ink, 0.5);
                    cairo_set_line_width(cr, 9);
                    cairo_stroke(cr);
                    break;
                case 4:
                    starPath(cr, x, y, 10, 4.5, 5);
                    setRgb(cr, pal::kGold, 0.85);
                    cairo_fill(cr);
                    break;
                default:
                    heartPath(cr, x, y, 16);
                    setRgb(cr, ink, 0.6);
                    cairo_fill(cr);
                    break;
            }
        }
    cairo_restore(cr);
}

// Third step: an ornament pinned to the front of the box, drawn about 100 points across.
void ornamentShape(cairo_t* cr, double x, double y, int j) {
    switch (j) {
        case 1:  // holly wreath
            for (int i = 0; i < 12; ++i) {
                const double a = i * 2 * M_PI / 12;
                cairo_save(cr);
                // Twelve leaves, 30 degrees apart on a circle of radius 36. The extra quarter turn
                // in the rotation lays each leaf along the circle, not pointing outwards.
                cairo_translate(cr, x + 36 * std::cos(a), y + 36 * std::sin(a));
                cairo_rotate(cr, a + M_PI / 2);
                ellipsePath(cr, 0, 0, 16, 8);
                softShape(cr, pal::kGreen, 1.8);
                cairo_restore(cr);
            }
            for (int i = 0; i < 6; ++i) {
                // The 0.3 radians, about 17 degrees, put the berries between leaf centres, which
                // lie at multiples of 30 degrees.
                const double a = i * 2 * M_PI / 6 + 0.3;
                ellipsePath(cr, x + 36 * std::cos(a), y + 36 * std::sin(a), 6, 6);
                softShape(cr, pal::kRed, 1.2);
            }
            bow(cr, x, y - 34, 20, pal::kRed, 1);
            break;
        case 2:  // snowflake medallion
            ellipsePath(cr, x, y, 44, 44);
            softShape(cr, hex(0xcdeeff), 3);
            // Drawn twice, wide in blue and then narrow in white, so the white snowflake gets a
            // blue edge and stands out from the pale disc.
            snowflake(cr, x, y, 34, 6, hex(0x3f8fd6));
            snowflake(cr, x, y, 34, 3, pal::kWhite);
            break;
        case 3:  // golden star
            glow(cr, x, y, 60, hex(0xfff2b0), 0.6);
            starPath(cr, x, y, 46, 20, 5);
            softShape(cr, pal::kGold, 3);
            shine(cr, x - 10, y + 14, 12, 7);
            break;
        case 4:  // crossed candy canes
            for (int side : {-1, 1}) {
                cairo_move_to(cr, x + side * 28, y - 40);
                cairo_line_to(cr, x - side * 14, y + 24);
                cairo_curve_to(cr, x - side * 22, y + 44, x - side * 44, y + 42, x - side * 44,
                               y + 24);
                setRgb(cr, pal::kWhite);
                cairo_set_line_width(cr, 14);
                // The white stroke keeps the path so that the red dashes follow exactly the same
                // line; dashes and gaps of 9 give even stripes.
                cairo_stroke_preserve(cr);
                const double dash[2] = {9, 9};
                cairo_set_dash(cr, dash, 2, 0);
                setRgb(cr, pal::kRed);
                cairo_stroke(cr);
                // The dash pattern stays set in the context until changed, so without this the
                // other cane's white stroke and the outline of the bow would be dashed as well.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
            bow(cr, x, y - 4, 18, pal::kGreen, 1);
            break;
        default: {  // a reindeer badge
            ellipsePath(cr, x, y, 42, 42);
            softShape(cr, hex(0xfff1d8), 3);
            ellipsePath(cr, x, y - 4, 22, 26);
            softShape(cr, hex(0xb77a4e), 2);
            for (int side : {-1, 1}) {
                cairo_move_to(cr, x + side * 12, y + 18);
                cairo_curve_to(cr, x + side * 18, y + 34, x + side * 30, y + 38, x + side * 34,
                               y + 32);
                cairo_move_to(cr, x + side * 20, y + 30);
                cairo_line_to(cr, x + side * 18, y + 40);
                setRgb(cr, hex(0x6a4a2a));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                ellipsePath(cr, x + side * 9, y + 2, 3, 4);
                setRgb(cr, hex(0x241418));
                cairo_fill(cr);
            }
            ellipsePath(cr, x, y - 16, 7, 6);
            softShape(cr, pal::kRed, 1.5);
            break;
        }
    }
}

// The fifth decoration hangs 48 points to the right of the third one's centre: at 80 % the
// ornament leaves most of it in view.
void ornament(cairo_t* cr, double x, double y, int j) {
    cairo_save(cr);
    // The ornament is drawn at the origin after moving there, so the scaling shrinks it around its
    // own centre. Scaling with x and y still in the drawing would also pull it towards the scene's
    // origin.
    cairo_translate(cr, x, y);
    cairo_scale(cr, 0.8, 0.8);
    ornamentShape(cr, 0, 0, j);
    cairo_restore(cr);
}

// Fifth step: small things hanging at the front right, drawn centred in their own picture.
void charm(cairo_t* cr, double w, double h, int j) {
    const double x = w / 2, y = h / 2;
    switch (j) {
        case 1:  // gift tag with a heart, on a string
            // The string goes first so that the tag painted next lies over its lower end.
            cairo_move_to(cr, x - 10, h - 6);
            cairo_curve_to(cr, x - 20, h - 30, x + 10, h - 30, x, y + 30);
            setRgb(cr, hex(0xb77a4e));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_move_to(cr, x - 30, y + 22);
            cairo_line_to(cr, x, y + 40);
            cairo_line_to(cr, x + 30, y + 22);
            cairo_line_to(cr, x + 30, y - 40);
            cairo_line_to(cr, x - 30, y - 40);
            cairo_close_path(cr);
            softShape(cr, hex(0xfff1d8), 2.5);
            heartPath(cr, x, y - 6, 30);
            softShape(cr, pal::kRose, 2);
            ellipsePath(cr, x, y + 26, 4, 4);
            setRgb(cr, hex(0xb77a4e));
            cairo_fill(cr);
            break;
        case 2:  // two bells with a bow
            for (int side : {-1, 1}) {
                // The bells are 40 wide and their centres 26 apart, so the right one, drawn
                // second, overlaps the left by 14. The bow afterwards covers their tops.
                const double bx = x + side * 13, by = y - 10;
                cairo_move_to(cr, bx - 20, by - 22);
                cairo_curve_to(cr, bx - 20, by + 30, bx + 20, by + 30, bx + 20, by - 22);
                cairo_close_path(cr);
                softShape(cr, pal::kGold, 2.5);
                ellipsePath(cr, bx, by - 26, 5, 5);
                softShape(cr, darker(pal::kGold, 0.2), 1.5);
            }
            bow(cr, x, y + 24, 20, pal::kRed, 1);
            break;
        case 3:  // holly sprig
            for (double a : {-0.5, 0.5, 1.57}) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, a);
                // Centre offset and half length are both 26, so each leaf has one tip on the pivot
                // and fans out from there. The berries are drawn later to hide the meeting point.
                ellipsePath(cr, 26, 0, 26, 12);
                softShape(cr, pal::kGreen, 2);
                cairo_restore(cr);
            }
            for (int k = 0; k < 3; ++k) {
                ellipsePath(cr, x - 8 + k * 8, y + (k == 1 ? 8 : 0), 8, 8);
                softShape(cr, pal::kRed, 1.5);
            }
            break;
        case 4: {  // candy cane, its hook to the right (the third decoration is on the left)
            cairo_move_to(cr, x - 10, y - 50);
            cairo_line_to(cr, x - 10, y + 24);
            cairo_curve_to(cr, x - 10, y + 52, x + 28, y + 52, x + 28, y + 26);
            setRgb(cr, pal::kWhite);
            cairo_set_line_width(cr, 16);
            cairo_stroke_preserve(cr);
            const double dash[2] = {10, 10};
            cairo_set_dash(cr, dash, 2, 0);
            setRgb(cr, pal::kRed);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
        default:  // glass bauble
            cairo_move_to(cr, x, h - 6);
            cairo_line_to(cr, x, y + 40);
            setRgb(cr, pal::kGold);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            // The cap is painted before the ball, which rises to y + 34 and so covers its lowest
            // 4.
            roundRectPath(cr, x - 9, y + 30, 18, 12, 3);
            softShape(cr, pal::kGold, 1.5);
            ellipsePath(cr, x, y, 34, 34);
            radialFill(cr, x - 10, y + 10, 44, hex(0xd8f0ff), 1, hex(0x3f8fd6), 1);
            ellipsePath(cr, x, y, 34, 34);
            setRgb(cr, hex(0x1f4f8a));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            snowflake(cr, x, y, 16, 2.5, pal::kWhite);
            shine(cr, x - 12, y + 14, 10, 6);
            break;
    }
}

// Draws a screen-space drawing scaled into a picture of w x h (y up).
void fitted(cairo_t* cr, double w, double h, double x0, double y0, double x1, double y1,
            const std::function<void(cairo_t*)>& draw) {
    // The tighter direction decides, with 4 left free on each side. The preview of box 1 is 346 x
    // 350 in the scene: 97 / 346 is 0.28 and 122 / 350 is 0.35, so the width wins.
    const double k = std::min((w - 8) / (x1 - x0), (h - 8) / (y1 - y0));
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, k, k);
    // Cairo applies the last transformation to the points first: the rectangle's middle goes to
    // the origin, is scaled there, and then lands in the middle of the picture. Another order
    // would move it off centre.
    cairo_translate(cr, -(x0 + x1) / 2, -(y0 + y1) / 2);
    draw(cr);
    cairo_restore(cr);
}

// Icons for the five steps, numbered as the previews are: box, ribbon, ornament, wrapping, charm.
// Each is a small drawing on a common round badge, and three of them reuse the drawing functions
// of the real parts.
void tool(cairo_t* cr, int t, double w, double h) {
    badge(cr, w / 2, h / 2, w / 2 - 5, hex(0xa5f0c4), hex(0x2fa86a));
    const double cx = w / 2, cy = h / 2;
    switch (t) {
        case 1:
            roundRectPath(cr, cx - 24, cy - 22, 48, 36, 5);
            softShape(cr, pal::kRed, 2);
            roundRectPath(cr, cx - 28, cy + 12, 56, 12, 4);
            softShape(cr, lighter(pal::kRed, 0.15), 2);
            break;
        case 2:
            bow(cr, cx, cy, 28, pal::kGold, 1);
            break;
        case 3:
            ornament(cr, cx, cy, 3);
            break;
        case 4:
            roundRectPath(cr, cx - 26, cy - 26, 52, 52, 8);
            softShape(cr, hex(0x9b6ddb), 2);
            for (int i = 0; i < 4; ++i)
                snowflake(cr, cx - 12 + (i % 2) * 24, cy - 12 + (i / 2) * 24, 8, 2, pal::kWhite);
            break;
        default: {
            cairo_save(cr);
            // Half the size of a half scale charm is taken off the badge's centre, 26.25 across
            // and 32.5 up, so the shrunken picture sits in the middle.
            cairo_translate(cr, cx - kThumbW / 2.0 * 0.5, cy - kThumbH / 2.0 * 0.5);
            cairo_scale(cr, 0.5, 0.5);
            charm(cr, kThumbW, kThumbH, 1);
            cairo_restore(cr);
            break;
        }
    }
}

// Paints from the wall forwards. One random source feeds the tree's balls, then the snow in the
// window, then the sparkles, so an extra draw from it early on moves everything after it.
void giftBackground(cairo_t* cr) {
    Rng rng("Gift_BG");
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 1024, 0, 250);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.99, 0.93, 0.86);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.96, 0.86, 0.9);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    cairo_pattern_destroy(wall);
    // Rows of stars shift by half a step in turn: at y 300, 300 / 80 is 3, odd, and the row starts
    // at x 40; at 380 it starts at 0.
    for (int y = 300; y < 1024; y += 80)
        for (int x = (y / 80) % 2 ? 40 : 0; x < 800; x += 80) {
            starPath(cr, x, y, 8, 3.5, 5);
            setRgb(cr, pal::kWhite, 0.6);
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 0, 0, 768, 260);
    gradientShape(cr, hex(0xe0b07a), hex(0xb77a4e), hex(0x8a5a34), 0);
    for (int y = 40; y < 260; y += 50) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 768, y);
    }
    setRgb(cr, hex(0x8a5a34), 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // a decorated tree on the left
    pine(cr, 100, 230, 520, hex(0x2f7a52), hex(0xf0f8ff));
    const Rgb balls[4] = {pal::kRed, pal::kGold, hex(0x3f8fd6), pal::kPink};
    for (int i = 0; i < 16; ++i) {
        // The higher the ball, the smaller its sideways range, to follow the tree's taper. With
        // the factor 0.8 on the next line it is about 102 to each side at y 300 and 15 at y 640.
        const double y = rng.range(300, 640), spread = 150 * (700 - y) / 470;
        ellipsePath(cr, 100 + rng.range(-spread, spread) * 0.8, y, 9, 9);
        softShape(cr, balls[i % 4], 1.5);
    }
    starPath(cr, 100, 760, 30, 13, 5);
    softShape(cr, pal::kGold, 2.5);
    glow(cr, 100, 760, 60, hex(0xfff2b0), 0.5);
    // a window with snow
    roundRectPath(cr, 270, 560, 230, 240, 20);
    softShape(cr, pal::kWhite, 5);
    roundRectPath(cr, 284, 574, 202, 212, 14);
    gradientShape(cr, hex(0x1b2d6b), hex(0x5a78c0), hex(0x1b2d6b), 0);
    for (int i = 0; i < 30; ++i) {
        // The ranges stay inside the pane, which spans 284 to 486 by 574 to 786, so no flake lands
        // on the frame. The bars are drawn afterwards and therefore stand in front of the snow.
        ellipsePath(cr, rng.range(290, 480), rng.range(580, 780), 2.2, 2.2);
        setRgb(cr, pal::kWhite, 0.85);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 385, 574);
    cairo_line_to(cr, 385, 786);
    cairo_move_to(cr, 284, 680);
    cairo_line_to(cr, 486, 680);
    setRgb(cr, pal::kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    sparkles(cr, rng, 10, 20, 300, 748, 860, 4, 8, pal::kWhite, 0.8);
}

void giftPanel(cairo_t* cr, double w, double h) {
    Rng rng("Gift_Panel");
    // The outer frame ends at h - 12, which is 178 of 190, leaving some height above it for the
    // snow cap drawn last.
    roundRectPath(cr, 4, 4, w - 8, h - 16, 34);
    gradientShape(cr, hex(0xd8f8e4), hex(0x7fd0a0), hex(0x2f8a5a), 3.5);
    roundRectPath(cr, 18, 16, w - 36, h - 44, 24);
    gradientShape(cr, hex(0xf6fff9), hex(0xd8f4e4), hex(0x9ad8b4), 2);
    snowCap(cr, pal::kSnowShade, 30, w - 30, h - 14, 18, rng);
}

void flowers(cairo_t* cr, double w, double h) {
    for (double a : {-0.8, 0.2, 1.2, 2.2}) {  // holly leaves
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, a);
        // The leaves reach 62 from the centre and the petals painted over them 52, so only the
        // tips show. The picture is 130 wide, which leaves 3 to spare.
        ellipsePath(cr, 34, 0, 28, 12);
        softShape(cr, pal::kGreen, 2);
        cairo_restore(cr);
    }
    for (int i = 0; i < 10; ++i) {  // poinsettia petals
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, i * M_PI / 5);
        ellipsePath(cr, 26, 0, 26, 10);
        softShape(cr, i % 2 ? pal::kRed : lighter(pal::kRed, 0.15), 2);
        cairo_restore(cr);
    }
    for (int i = 0; i < 5; ++i) {
        ellipsePath(cr, w / 2 + 6 * std::cos(i * 1.256), h / 2 + 6 * std::sin(i * 1.256), 4, 4);
        softShape(cr, pal::kGold, 1);
    }
}

// Only the sideways positions follow w; the heights are fixed numbers for a picture 260 high. The
// balls are painted from the bottom up, each over the top of the one below, and the face, scarf
// and hat go on afterwards.
void snowman(cairo_t* cr, double w, double h) {
    shadow(cr, w / 2, 16, w * 0.45, 12, 0.3);
    ellipsePath(cr, w / 2, 66, 60, 56);
    gradientShape(cr, pal::kWhite, pal::kSnowShade, hex(0x8fa8d0), 3);
    ellipsePath(cr, w / 2, 150, 44, 42);
    gradientShape(cr, pal::kWhite, pal::kSnowShade, hex(0x8fa8d0), 3);
    ellipsePath(cr, w / 2, 210, 32, 30);
    gradientShape(cr, pal::kWhite, pal::kSnowShade, hex(0x8fa8d0), 3);
    for (int s : {-1, 1}) {
        ellipsePath(cr, w / 2 + s * 11, 216, 4, 5);
        setRgb(cr, hex(0x241418));
        cairo_fill(cr);
    }
    cairo_move_to(cr, w / 2, 206);  // carrot nose
    cairo_line_to(cr, w / 2 + 26, 200);
    cairo_line_to(cr, w / 2, 198);
    cairo_close_path(cr);
    softShape(cr, hex(0xff8a2a), 1.5);
    cairo_move_to(cr, w / 2 - 12, 194);
    cairo_curve_to(cr, w / 2 - 4, 186, w / 2 + 6, 186, w / 2 + 12, 192);
    setRgb(cr, hex(0x241418));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundRectPath(cr, w / 2 - 40, 176, 80, 16, 8);  // scarf
    softShape(cr, pal::kRed, 2);
    roundRectPath(cr, w / 2 + 14, 130, 16, 50, 6);
    softShape(cr, pal::kRed, 2);
    roundRectPath(cr, w / 2 - 36, 232, 72, 8, 3);  // hat
    softShape(cr, hex(0x2a2a3a), 2);
    roundRectPath(cr, w / 2 - 24, 238, 48, 8, 2);
    softShape(cr, pal::kGreen, 1);
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, w / 2, 130 + i * 18, 4, 4);
        setRgb(cr, hex(0x241418));
        cairo_fill(cr);
    }
    for (int s : {-1, 1}) {  // stick arms
        cairo_move_to(cr, w / 2 + s * 40, 150);
        cairo_line_to(cr, w / 2 + s * 72, 186);
        cairo_move_to(cr, w / 2 + s * 62, 174);
        cairo_line_to(cr, w / 2 + s * 74, 172);
        setRgb(cr, hex(0x6a4a2a));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

}  // namespace

// Queues one job for each picture: the room and fittings, the tool icons, then for each variant j
// the parts and previews, and for each pair of box and variant the ribbon, the texture and the
// ribbon's preview.
void addGiftPictures(PictureList& out) {
    auto placed = [&](const std::string& name, int w, int h, double cx, double cy,
                      std::function<void(cairo_t*)> draw) {
        // Everything is captured by value, because the name, the sizes and the drawing function
        // belong to this call. A job that runs after the loops have moved on still has its own
        // copies.
        addJob(out, name, w, h, [=](Canvas& c) {
            c.placeAt(cx, cy);
            draw(c.cr());
        });
    };
    // For pictures with their own coordinates, from 0 to w and 0 to h. placed() is for drawings
    // made in scene coordinates, which need the canvas centred on a scene point.
    auto local = [&](const std::string& name, int w, int h, std::function<void(cairo_t*)> draw) {
        addJob(out, name, w, h, [=](Canvas& c) {
            c.local();
            draw(c.cr());
        });
    };
    placed("Gift_BG.png", 768, 1024, 384, 512, giftBackground);
    local("Gift_Panel.png", 768, 190, [](cairo_t* cr) { giftPanel(cr, 768, 190); });
    local("Gift_Flowers.png", 130, 130, [](cairo_t* cr) { flowers(cr, 130, 130); });
    local("Gift_Toy.png", 160, 260, [](cairo_t* cr) { snowman(cr, 160, 260); });
    for (int t = 1; t <= 5; ++t)
        local(fmt("Gift_Tool_%d.png", t), 110, 110, [t](cairo_t* cr) { tool(cr, t, 110, 110); });
    for (int j = 1; j <= 5; ++j) {
        placed(fmt("Gift_use_1_%d.png", j), 420, 420, 384, 370, [j](cairo_t* cr) { box(cr, j); });
        placed(fmt("Gift_use_3_%d.png", j), 130, 130, 374, 430,
               [j](cairo_t* cr) { ornament(cr, 374, 430, j); });
        // The middle number of a preview's name is the box it belongs to, or 0 where one set
        // serves every box. Only the ribbon previews further down depend on the box.
        local(fmt("Gift_Thumb_1_0_%d.png", j), kThumbW, kThumbH, [j](cairo_t* cr) {
            const BoxShape s = boxShape(j);
            const double half = std::max(s.bodyHalf, s.lidHalf) + 8;
            fitted(cr, kThumbW, kThumbH, kBx - half, s.bodyY0 - 12, kBx + half, s.lidY1 + 8,
                   [j](cairo_t* c2) { box(c2, j); });
        });
        local(fmt("Gift_Thumb_3_0_%d.png", j), kThumbW, kThumbH, [j](cairo_t* cr) {
            fitted(cr, kThumbW, kThumbH, 324, 380, 424, 480,
                   [j](cairo_t* c2) { ornament(c2, 374, 430, j); });
        });
        local(fmt("Gift_Thumb_4_0_%d.png", j), kThumbW, kThumbH, [j](cairo_t* cr) {
            roundRectPath(cr, 10, 22, kThumbW - 20, kThumbH - 44, 12);
            softShape(cr, wrapColour(j), 2.5);
            cairo_save(cr);
            // The same outline is needed again as a clip. Inside it the scale is about 0.42, so
            // the window shows some 201 x 204 of the scene, less than box 1 covers. Only wrapping
            // appears, with no edge of the box.
            roundRectPath(cr, 10, 22, kThumbW - 20, kThumbH - 44, 12);
            cairo_clip(cr);
            fitted(cr, kThumbW, kThumbH, 270, 290, 500, 520,
                   [j](cairo_t* c2) { texture(c2, 1, j); });
            cairo_restore(cr);
        });
        local(fmt("Gift_Thumb_5_0_%d.png", j), kThumbW, kThumbH,
              [j](cairo_t* cr) { charm(cr, kThumbW, kThumbH, j); });
        for (int b = 1; b <= 5; ++b) {
            // Taller than the other box parts because of the bow. Around y 370 a height of 530
            // reaches up to 635; on box 2 the knot is at 587 and the loops stay below 634. A
            // height of 420 would end at 580 and cut the bow off.
            placed(fmt("Gift_Box_%d_Use_Ribbon_%d.png", b, j), 420, 530, 384, 370,
                   [b, j](cairo_t* cr) { ribbon(cr, b, j); });
            placed(fmt("Gift_Box_%d_Use_Texture_%d.png", b, j), 420, 420, 384, 370,
                   [b, j](cairo_t* cr) { texture(cr, b, j); });
            local(fmt("Gift_Thumb_2_%d_%d.png", b, j), kThumbW, kThumbH, [b, j](cairo_t* cr) {
                const BoxShape s = boxShape(b);
                const double half = std::max(s.bodyHalf, s.lidHalf) + 8;
                // The extra 72 above the lid makes room for the bow. Its loops stay below lidY1 +
                // 66.5 even on the hat box, where the bow is tied highest relative to lidY1.
                fitted(cr, kThumbW, kThumbH, kBx - half, s.bodyY0 - 12, kBx + half, s.lidY1 + 72,
                       [b, j](cairo_t* c2) {
                           box(c2, b);
                           ribbon(c2, b, j);
                       });
            });
        }
    }
}

}  // namespace gen
