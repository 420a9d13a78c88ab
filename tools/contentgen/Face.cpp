/*
 * Paints the parts of a face, each placed from one FaceGeom and sized by its k(), so a change of
 * geometry moves the parts together. Offsets are written for y pointing up. The skin has real
 * holes at the eyes, so whites and irises belong behind it, while lids, lashes and makeup go on
 * top. A style number picks sizes and extras through remainders and thresholds, and the colour
 * functions turn an item number into a table entry. Most shapes are built for side -1 and +1, with
 * side mirroring the horizontal offsets.
 */
#include "tools/contentgen/Face.h"

#include <cmath>

#include "tools/contentgen/Style.h"

namespace gen {

// Values fill FaceGeom by position, so they must follow its field order. The eyeRx values 50, 40
// and 23 give feature scales k() of 1, 0.8 and 0.46.
FaceGeom spaFace() { return {395, 557, 95, 50, 27, 624, 414, 172, 336, 735, 3, 505}; }
FaceGeom makeupFace() { return {398, 548, 72, 40, 23, 604, 402, 140, 330, 690, 2.6, 466}; }
FaceGeom dressUpFace() { return {348, 762, 41, 23, 13, 794, 679, 80, 637, 843, 1.8, 715}; }

// grow widens both half sizes in user units, not scaled by k().
void eyeOpeningPath(cairo_t* cr, const FaceGeom& f, int side, double grow) {
    const double x = f.eyeX(side), y = f.eyeY;
    const double rx = f.eyeRx + grow, ry = f.eyeRy + grow;
    // inner is the corner next to the nose and outer the one towards the temple. On the spa face
    // the left eye is centred at 300, with inner at 350 and outer at 250.
    const double inner = x - side * rx, outer = x + side * rx;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, inner, y - ry * 0.1);
    // Control points lie beyond ry because a Bezier does not reach them: the upper lid peaks at
    // about 0.99 ry and the lower lid dips to about 0.79 ry, or 27 and 21 units on the spa face.
    cairo_curve_to(cr, inner + side * rx * 0.3, y + ry * 1.25, outer - side * rx * 0.45,
                   y + ry * 1.35, outer, y + ry * 0.25);
    cairo_curve_to(cr, outer - side * rx * 0.25, y - ry * 1.05, inner + side * rx * 0.45,
                   y - ry * 1.1, inner, y - ry * 0.1);
    cairo_close_path(cr);
}

void faceOutlinePath(cairo_t* cr, const FaceGeom& f) {
    const double w = f.halfW, top = f.topY, chin = f.chinY, e = f.eyeY, c = f.cx;
    const double h = top - chin;
    // The points run from the hairline down the left side to the chin and back up the right, as
    // mirrored pairs that must stay matched. The face is widest, 1.02 of halfW, a tenth of its
    // height above the eye line.
    smoothClosedPath(cr, {{c, top},
                          {c - w * 0.58, top - h * 0.03},
                          {c - w * 0.92, top - h * 0.15},
                          {c - w * 1.02, e + h * 0.1},
                          {c - w * 0.98, e - h * 0.1},
                          {c - w * 0.82, chin + h * 0.27},
                          {c - w * 0.5, chin + h * 0.08},
                          {c, chin},
                          {c + w * 0.5, chin + h * 0.08},
                          {c + w * 0.82, chin + h * 0.27},
                          {c + w * 0.98, e - h * 0.1},
                          {c + w * 1.02, e + h * 0.1},
                          {c + w * 0.92, top - h * 0.15},
                          {c + w * 0.58, top - h * 0.03}});
}

void drawFaceSkin(cairo_t* cr, const FaceGeom& f, const GirlLook& g) {
    const double k = f.k();
    for (int side : {-1, 1}) {  // ears
        // The ear is 34 k tall each way from here, so its bottom falls 2 k under lobeY: 503 for
        // the spa face's 505. Centred on the face edge, its inner half is covered by the skin
        // painted afterwards.
        const double ey = f.lobeY + 32 * k;
        ellipsePath(cr, f.cx + side * f.halfW * 1.0, ey, 20 * k, 34 * k);
        softShape(cr, g.skin, f.line * 0.8, 0.15);
        ellipsePath(cr, f.cx + side * f.halfW * 1.02, ey, 9 * k, 20 * k);
        setRgb(cr, g.skinShade, 0.6);
        cairo_fill(cr);
    }
    // The face is built on a separate transparent layer so that clearing the eye openings erases
    // skin alone, not the picture already behind it.
    cairo_push_group(cr);
    faceOutlinePath(cr, f);
    // The inner circle sits above the outer one's centre, which moves the highlight up. On the spa
    // face the outer radius is 215 and the chin lies 221 below the eye line, so the chin gets the
    // full edge shade.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(f.cx, f.eyeY + 30 * k, 10, f.cx, f.eyeY, f.halfW * 1.25);
    const Rgb hi = lighter(g.skin, 0.2), lo = mix(g.skin, g.skinShade, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.7, g.skin.r, g.skin.g, g.skin.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // The path is kept so that the same outline can be stroked.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setRgb(cr, darker(g.skinShade, 0.3));
    cairo_set_line_width(cr, f.line);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {  // rosy cheeks
        ellipsePath(cr, f.eyeX(side) + side * 8 * k, f.eyeY - 75 * k, 38 * k, 24 * k);
        // The gradient is round with the ellipse's wider radius, so it fades to nothing at the
        // sides but still has alpha of about 0.08 at the top and bottom edges.
        cairo_pattern_t* r =
            cairo_pattern_create_radial(f.eyeX(side) + side * 8 * k, f.eyeY - 75 * k, 0,
                                        f.eyeX(side) + side * 8 * k, f.eyeY - 75 * k, 38 * k);
        cairo_pattern_add_color_stop_rgba(r, 0, 1, 0.55, 0.6, 0.22);
        cairo_pattern_add_color_stop_rgba(r, 1, 1, 0.55, 0.6, 0);
        cairo_set_source(cr, r);
        cairo_fill(cr);
        cairo_pattern_destroy(r);
    }
    // nose: a soft shadow and a small curve
    const double ny = f.eyeY - (f.eyeY - f.lipsY) * 0.52;
    // ny lies 52 percent of the way from the eyes down to the mouth, about 483 on the spa face.
    cairo_move_to(cr, f.cx - 12 * k, ny + 2 * k);
    cairo_curve_to(cr, f.cx - 6 * k, ny - 8 * k, f.cx + 6 * k, ny - 8 * k, f.cx + 12 * k,
                   ny + 2 * k);
    setRgb(cr, g.skinShade, 0.9);
    cairo_set_line_width(cr, f.line * 0.9);
    cairo_stroke(cr);
    shine(cr, f.cx, ny + 22 * k, 7 * k, 14 * k, 0.35);
    // the eye openings are holes: the eye whites and eyeballs behind show through
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) eyeOpeningPath(cr, f, side);
    cairo_fill(cr);
    // The normal operator must return before the rims are drawn, or their strokes would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The rims come after the clearing, which would otherwise remove the half of each line that
    // lies inside the opening.
    for (int side : {-1, 1}) {
        eyeOpeningPath(cr, f, side);
        setRgb(cr, darker(g.skinShade, 0.35));
        cairo_set_line_width(cr, f.line * 0.8);
        cairo_stroke(cr);
    }
    // Ends the layer and composites it over the ears and whatever was painted earlier; the cleared
    // openings let that show.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void drawEyeWhites(cairo_t* cr, const FaceGeom& f) {
    for (int side : {-1, 1}) {
        // Larger than the opening on every side, so its own edge stays hidden under the skin.
        ellipsePath(cr, f.eyeX(side), f.eyeY, f.eyeRx * 1.12, f.eyeRy * 1.45);
        cairo_pattern_t* p =
            cairo_pattern_create_linear(0, f.eyeY + f.eyeRy * 1.4, 0, f.eyeY - f.eyeRy);
        // The darker stop is at the top and acts as the shade of the upper lid. White is reached
        // 45 percent of the way down, about 0.32 ry above the eye line.
        cairo_pattern_add_color_stop_rgb(p, 0, 0.80, 0.82, 0.92);
        cairo_pattern_add_color_stop_rgb(p, 0.45, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.96, 0.97, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void drawIrises(cairo_t* cr, const FaceGeom& f, Rgb iris, int style) {
    // The iris reaches further down than the opening does, so it relies on the skin over it to
    // trim the lower edge.
    const double r = f.eyeRy * 0.95;
    for (int side : {-1, 1}) {
        const double x = f.eyeX(side) + side * f.eyeRx * 0.02, y = f.eyeY - f.eyeRy * 0.08;
        ellipsePath(cr, x, y, r, r * 1.05);
        // The bright centre is shifted downwards, which leaves the upper part of the iris darker.
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y - r * 0.4, 0, x, y, r);
        const Rgb a = lighter(iris, 0.45), b = darker(iris, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setRgb(cr, darker(iris, 0.5));
        // The floor of 1 keeps the rim visible on small faces; the dress-up face comes close to it
        // with 1.8 * 0.6 = 1.08.
        cairo_set_line_width(cr, std::max(1.0, f.line * 0.6));
        cairo_stroke(cr);
        // Remainder 0 leaves the iris plain, so styles 0, 3, 6 and 9 have no pattern.
        if (style % 3 == 1) {  // a star-shaped sparkle in the iris
            starPath(cr, x, y, r * 0.55, r * 0.25, 5);
            setRgb(cr, lighter(iris, 0.7), 0.8);
            cairo_fill(cr);
        } else if (style % 3 == 2) {  // a ring
            ellipsePath(cr, x, y, r * 0.72, r * 0.72);
            setRgb(cr, lighter(iris, 0.6), 0.7);
            cairo_set_line_width(cr, std::max(1.0, r * 0.12));
            cairo_stroke(cr);
        }
        // The pupil goes over the pattern: it hides the middle of the star, whose tips at 0.55 r
        // just clear it, and leaves the ring at 0.72 r whole.
        ellipsePath(cr, x, y, r * 0.45, r * 0.48);
        setRgb(cr, hex(0x1a1010));
        cairo_fill(cr);
        // The offsets do not use side, so the highlights fall on the same side of both eyes, as
        // from one light.
        ellipsePath(cr, x - r * 0.35, y + r * 0.35, r * 0.24, r * 0.24);
        setRgb(cr, pal::kWhite, 0.95);
        cairo_fill(cr);
        ellipsePath(cr, x + r * 0.3, y - r * 0.3, r * 0.11, r * 0.11);
        cairo_fill(cr);
    }
}

void drawLashes(cairo_t* cr, const FaceGeom& f, int style) {
    const double k = f.k();
    const Rgb ink = hex(0x241418);
    for (int side : {-1, 1}) {
        const double x = f.eyeX(side), y = f.eyeY, rx = f.eyeRx, ry = f.eyeRy;
        const double inner = x - side * rx, outer = x + side * rx;
        // upper lid line, thicker towards the outer corner
        cairo_move_to(cr, inner, y - ry * 0.1);
        // Same curve as the upper edge in eyeOpeningPath with grow 0; change both together or the
        // lid line leaves the opening.
        cairo_curve_to(cr, inner + side * rx * 0.3, y + ry * 1.25, outer - side * rx * 0.45,
                       y + ry * 1.35, outer, y + ry * 0.25);
        setRgb(cr, ink);
        cairo_set_line_width(cr, (style == 0 ? 5 : 6 + style % 3) * k);
        cairo_stroke(cr);
        // lashes along the outer half of the lid
        const int n = style == 0 ? 3 : 3 + style % 4;
        const double len = (style == 0 ? 12 : 14 + 2.2 * (style % 5)) * k;
        for (int i = 0; i < n; ++i) {
            // t runs from just past the middle of the lid to its outer corner at 1.
            const double t = 0.55 + 0.45 * i / std::max(1, n - 1);
            const double lx = inner + side * 2 * rx * t;
            // Approximates the height of the lid line at t, so the roots sit on it; at t = 1 it
            // gives 0.25 ry, exactly the outer corner.
            const double ly = y + ry * (1.2 - 0.95 * t * t);
            // Starts from straight up and leans outwards, from about 48 degrees at the first lash
            // to 63 at the last. The later points turn further the same way, which curls the tip.
            const double a = M_PI / 2 - side * (0.5 + 0.6 * t);
            cairo_move_to(cr, lx, ly);
            cairo_curve_to(cr, lx + std::cos(a) * len * 0.5, ly + std::sin(a) * len * 0.6,
                           lx + std::cos(a - side * 0.4) * len, ly + std::sin(a - side * 0.4) * len,
                           lx + std::cos(a - side * 0.6) * len * 1.05,
                           ly + std::sin(a - side * 0.6) * len * 1.0);
            cairo_set_line_width(cr, (style >= 6 ? 3.2 : 2.4) * k);
            cairo_stroke(cr);
        }
        if (style >= 4) {  // lower lashes for the fuller styles
            for (int i = 0; i < 3; ++i) {
                const double t = 0.55 + 0.18 * i;
                // The roots rise a little towards the outer corner, as the lower lid does. The ink
                // set for the lid line is still the source here.
                const double lx = inner + side * 2 * rx * t, ly = y - ry * 0.95 + ry * 0.3 * t;
                cairo_move_to(cr, lx, ly);
                cairo_line_to(cr, lx + side * 3 * k, ly - 7 * k);
            }
            cairo_set_line_width(cr, 1.8 * k);
            cairo_stroke(cr);
        }
        // twinkle changes the source colour, which is harmless because the next eye sets the ink
        // again.
        if (style == 9 || style == 10) {  // a glitter dot at the outer corner
            twinkle(cr, outer + side * 8 * k, y + ry * 0.9, 7 * k,
                    style == 9 ? pal::kGold : pal::kPink);
        }
    }
}

void drawBrows(cairo_t* cr, const FaceGeom& f, Rgb colour, int style) {
    const double k = f.k();
    // Thickness repeats every four styles and arch every three, so they combine differently: style
    // 7 gives 12.6 k thick with arch 18 k.
    const double thick = (style == 0 ? 9 : 6 + (style % 4) * 2.2) * k;
    const double arch = (style % 3 == 0 ? 12 : style % 3 == 1 ? 18 : 7) * k;
    for (int side : {-1, 1}) {
        const double inner = f.eyeX(side) - side * f.eyeRx * 0.85;
        const double outer = f.eyeX(side) + side * f.eyeRx * 1.05;
        const double y = f.browY;
        cairo_move_to(cr, inner, y - 4 * k);
        // Both control points sit at the arch height, so the brow itself rises less: an arch of 18
        // k lifts its middle about 12 k above browY.
        cairo_curve_to(cr, inner + side * f.eyeRx * 0.5, y + arch, outer - side * f.eyeRx * 0.5,
                       y + arch, outer, y - 8 * k);
        setRgb(cr, darker(colour, 0.25));
        // A wider, darker stroke goes under the coloured one and leaves a rim of 1 k along each
        // edge, so the path must be preserved between the two.
        cairo_set_line_width(cr, thick + 2 * k);
        cairo_stroke_preserve(cr);
        setRgb(cr, colour);
        cairo_set_line_width(cr, thick);
        cairo_stroke(cr);
    }
}

void drawLips(cairo_t* cr, const FaceGeom& f, Rgb colour, int style) {
    const double k = f.k() * 0.95;
    // w is half the mouth's width and h a lip height. Every third style from 2 is narrower, and
    // odd styles are fuller: style 1 on the spa face gives w 34.2 and h 15.2.
    const double w = (style % 3 == 2 ? 30 : 36) * k, h = (style % 2 ? 16 : 13) * k;
    const double x = f.cx, y = f.lipsY;
    // upper lip with a bow, lower lip fuller
    cairo_move_to(cr, x - w, y);
    // The two upper curves meet in a notch at 0.55 h between peaks near 0.8 h. The single lower
    // curve sinks to about 1.05 h, which makes that lip the fuller one.
    cairo_curve_to(cr, x - w * 0.6, y + h * 0.9, x - w * 0.25, y + h * 1.1, x, y + h * 0.55);
    cairo_curve_to(cr, x + w * 0.25, y + h * 1.1, x + w * 0.6, y + h * 0.9, x + w, y);
    cairo_curve_to(cr, x + w * 0.6, y - h * 1.4, x - w * 0.6, y - h * 1.4, x - w, y);
    cairo_close_path(cr);
    // Both lips are one shape with one gradient; the line between them is stroked afterwards, or
    // the fill would cover it.
    gradientShape(cr, lighter(colour, 0.15), darker(colour, 0.12), darker(colour, 0.45),
                  f.line * 0.6);
    cairo_move_to(cr, x - w * 0.95, y + h * 0.05);
    cairo_curve_to(cr, x - w * 0.4, y - h * 0.3, x + w * 0.4, y - h * 0.3, x + w * 0.95,
                   y + h * 0.05);
    setRgb(cr, darker(colour, 0.5));
    cairo_set_line_width(cr, f.line * 0.6);
    cairo_stroke(cr);
    // The highlight sits on the lower lip, left of centre, and is stronger from style 6 up for a
    // glossy look.
    shine(cr, x - w * 0.2, y - h * 0.6, w * 0.28, h * 0.25, style >= 6 ? 0.8 : 0.5);
    if (style == 10) twinkle(cr, x + w * 0.4, y - h * 0.55, 4 * k, pal::kWhite);
}

void drawBlush(cairo_t* cr, const FaceGeom& f, Rgb colour, int style) {
    const double k = f.k();
    for (int side : {-1, 1}) {
        // Slightly lower and further out than the natural cheek glow in drawFaceSkin, which it
        // overlaps.
        const double x = f.eyeX(side) + side * 10 * k, y = f.eyeY - 88 * k;
        const double rx = (style % 2 ? 44 : 36) * k, ry = (style % 2 ? 26 : 22) * k;
        ellipsePath(cr, x, y, rx, ry);
        // The round gradient uses the wider radius, so the colour fades out fully at the sides
        // while some remains at the top and bottom: about 0.25 alpha for odd styles.
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, rx);
        cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (style >= 7) {  // little hearts or sparkles on the cheek
            for (int i = 0; i < 3; ++i) {
                // The middle mark sits 12 k higher than the outer two, so the three form a shallow
                // arc.
                const double hx = x + (i - 1) * 16 * k, hy = y + (i == 1 ? 8 : -4) * k;
                if (style == 7) {
                    heartPath(cr, hx, hy, 9 * k);
                    setRgb(cr, darker(colour, 0.1), 0.8);
                    cairo_fill(cr);
                } else {
                    twinkle(cr, hx, hy, 5 * k, pal::kWhite, 0.85);
                }
            }
        }
    }
}

void drawEyeShadow(cairo_t* cr, const FaceGeom& f, Rgb colour, int style) {
    const double k = f.k();
    for (int side : {-1, 1}) {
        const double x = f.eyeX(side), y = f.eyeY, rx = f.eyeRx, ry = f.eyeRy;
        // a soft band over the upper lid, up to below the brow
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - side * rx * 1.05, y + ry * 0.1);
        // The upper edge peaks near 1.9 ry and the lower edge near 1.04 ry, just above the eye
        // opening, so the band leaves the eye itself free.
        cairo_curve_to(cr, x - side * rx * 0.7, y + ry * 2.4, x + side * rx * 0.8, y + ry * 2.5,
                       x + side * rx * 1.25, y + ry * 0.4);
        cairo_curve_to(cr, x + side * rx * 0.6, y + ry * 1.3, x - side * rx * 0.4, y + ry * 1.3,
                       x - side * rx * 1.05, y + ry * 0.1);
        cairo_close_path(cr);
        // The gradient runs past the band's upper edge, so at its peak the colour still has about
        // 0.3 alpha rather than the final 0.05.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y + ry * 0.8, 0, y + ry * 2.4);
        cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0.05);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        if (style >= 6) {  // shimmer
            // Seeding from style and side repeats the same dots on every run, with a separate
            // pattern for each eye. Positions are fractions of the eye size, so they match on
            // every face; changing the seed text or the order of the range calls moves them.
            Rng rng("shadow" + std::to_string(style) + (side > 0 ? "r" : "l"));
            for (int i = 0; i < 6; ++i) {
                // Multiplying by side sends the longer end of the range, 0.9, towards the temple
                // on both eyes.
                const double sx = x + rng.range(-0.8, 0.9) * rx * side;
                const double sy = y + ry * rng.range(1.1, 1.8);
                ellipsePath(cr, sx, sy, 1.6 * k, 1.6 * k);
                setRgb(cr, pal::kWhite, 0.85);
                cairo_fill(cr);
            }
        }
    }
}

void drawClosedLids(cairo_t* cr, const FaceGeom& f, const GirlLook& g) {
    const double k = f.k();
    for (int side : {-1, 1}) {
        // The extra 4 k makes the lid overlap the rim stroked around the opening; it must be
        // painted after the skin to close the hole.
        eyeOpeningPath(cr, f, side, 4 * k);
        // Width 0 skips the outline, so the outline colour has no effect and the path is just
        // cleared.
        gradientShape(cr, lighter(g.skin, 0.05), mix(g.skin, g.skinShade, 0.35),
                      darker(g.skinShade, 0.3), 0);
        // the shut lash line curves down, with short lashes
        const double x = f.eyeX(side), y = f.eyeY - f.eyeRy * 0.1;
        cairo_move_to(cr, x - side * f.eyeRx, y + f.eyeRy * 0.05);
        // The line sags to about half of eyeRy below its ends.
        cairo_curve_to(cr, x - side * f.eyeRx * 0.4, y - f.eyeRy * 0.7, x + side * f.eyeRx * 0.4,
                       y - f.eyeRy * 0.7, x + side * f.eyeRx * 1.02, y + f.eyeRy * 0.1);
        setRgb(cr, hex(0x241418));
        cairo_set_line_width(cr, 5 * k);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            const double t = 0.35 + 0.2 * i;
            const double lx = x - side * f.eyeRx + side * 2 * f.eyeRx * t;
            // The half sine wave follows that sag, 0.55 of eyeRy at its deepest, so the lash roots
            // stay close to the line.
            const double ly = y - f.eyeRy * 0.55 * std::sin(M_PI * t);
            cairo_move_to(cr, lx, ly);
            cairo_line_to(cr, lx + side * 4 * k, ly - 10 * k);
        }
        cairo_set_line_width(cr, 2.4 * k);
        cairo_stroke(cr);
        // lid crease
        cairo_move_to(cr, x - side * f.eyeRx * 0.8, y + f.eyeRy * 0.9);
        cairo_curve_to(cr, x - side * f.eyeRx * 0.2, y + f.eyeRy * 1.3, x + side * f.eyeRx * 0.5,
                       y + f.eyeRy * 1.25, x + side * f.eyeRx * 0.95, y + f.eyeRy * 0.7);
        setRgb(cr, g.skinShade, 0.8);
        cairo_set_line_width(cr, 2 * k);
        cairo_stroke(cr);
    }
}

// Items count from 1, and 11 wraps back to the first colour; an item below 1 would index before
// the table. The 10 must match the table's length, here and in the tables below.
Rgb blushColour(int item) {
    static const Rgb c[] = {hex(0xff9bb3), hex(0xff7f8f), hex(0xffa07a), hex(0xf27fb8),
                            hex(0xe86a8a), hex(0xffb0c8), hex(0xd9849f), hex(0xff6f9f),
                            hex(0xffa5d8), hex(0xf29c7a)};
    return c[(item - 1) % 10];
}
// Table order is the item numbering, so moving an entry changes the colour of existing items.
Rgb shadowColour(int item) {
    static const Rgb c[] = {hex(0x9bc9ff), hex(0xc89bff), hex(0xff9fd0), hex(0x9fe8c0),
                            hex(0xffd37f), hex(0x7fb0e8), hex(0xe0a0ff), hex(0x8fe0e8),
                            hex(0xf7a8a8), hex(0xb7a0e0)};
    return c[(item - 1) % 10];
}
Rgb browColour(int item) {
    static const Rgb c[] = {hex(0x6b4428), hex(0x3b2416), hex(0xa8743f), hex(0x8a5a34),
                            hex(0x2a1a12), hex(0xc08a50), hex(0x7a4a2a), hex(0x54331f),
                            hex(0x9a6a44), hex(0x4a3022)};
    return c[(item - 1) % 10];
}
// This sets the colour alone; the star or ring comes from the style given to drawIrises.
Rgb irisColour(int item) {
    static const Rgb c[] = {hex(0x3d8fe0), hex(0x3fae6a), hex(0x8a5a2a), hex(0x9b6ddb),
                            hex(0x2fb7c4), hex(0xd98a2f), hex(0xe0578f), hex(0x5a6ad0),
                            hex(0x6fbf3f), hex(0x7a4b2a)};
    return c[(item - 1) % 10];
}
// One base colour per item; drawLips derives the gradient, outline and mouth line from it.
Rgb lipColour(int item) {
    static const Rgb c[] = {hex(0xf06a8c), hex(0xe23b4e), hex(0xff8fa8), hex(0xc9356a),
                            hex(0xff7a5c), hex(0xb85ad8), hex(0xf7a0b8), hex(0xd8446f),
                            hex(0xe8708a), hex(0xa82848)};
    return c[(item - 1) % 10];
}

}  // namespace gen
