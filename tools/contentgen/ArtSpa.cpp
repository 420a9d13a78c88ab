// The spa: the dirty face close-up with its overlays (eyes, brows, lashes, lips, dirt, dark
// circles, pimples, stray hairs, masks), the tool bar and every tool. Face overlays are drawn in
// screen space on canvases centred where the spa places them (see Face.h for the geometry).
#include <cmath>

#include "tools/contentgen/Face.h"
#include "tools/contentgen/Style.h"

namespace gen {

namespace {

// Queues the spa pictures on a PictureList, from the full background down to single tools.
// addSpaPictures pairs a file name and canvas size with a painter through one of two wrappers:
// placed gives the painter screen coordinates around a centre, localJob gives it the canvas's own
// coordinates plus its width and height. Painters work back to front with y growing upwards. Face,
// girl and mask painters take their outlines from the shared spaFace geometry, so their eye
// openings line up. Scattered details come from generators seeded by a string, so the order of
// random draws shapes the picture. The towel colours here serve both the shelf and the turbans.
const Rgb kTowelColours[3] = {hex(0xffb3d1), hex(0x9fe3cf), hex(0xc7b2f5)};

// The canvas covers w by h screen units centred on (cx, cy), and the painter uses those same
// screen coordinates. The girl picture, 640 by 820 at (383, 517), spans x 63 to 703 and y 107 to
// 927, which just holds a robe starting at (66, 108). Moving the centre without moving the painted
// shape shifts the shape inside the picture and may cut it.
void placed(PictureList& out, const std::string& name, int w, int h, double cx, double cy,
            std::function<void(cairo_t*)> draw) {
    // Capturing by value gives the job its own copy of the painter and the numbers, so it does not
    // depend on this call's arguments still existing when it runs.
    addJob(out, name, w, h, [=](Canvas& c) {
        c.placeAt(cx, cy);
        draw(c.cr());
    });
}

// For pictures that have no fixed spot on the screen. The painter receives the size as doubles, so
// one function can serve both a small panel picture and a larger one in use, and divisions such as
// w / 2 keep their fraction.
void localJob(PictureList& out, const std::string& name, int w, int h,
              std::function<void(cairo_t*, double w, double h)> draw) {
    addJob(out, name, w, h, [=](Canvas& c) {
        c.local();
        draw(c.cr(), w, h);
    });
}

// ---- background --------------------------------------------------------------------------------

void spaBackground(cairo_t* cr) {
    // The snowflakes and the closing sparkles share this generator. Changing the number of flakes
    // therefore also moves the sparkles.
    Rng rng("Spa_BG");
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 1024, 0, 0);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.86, 0.93, 1.0);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.98, 0.88, 0.95);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    cairo_pattern_destroy(wall);
    // tiles on the lower wall
    setRgb(cr, pal::kWhite, 0.55);
    cairo_set_line_width(cr, 2);
    // The horizontal lines stop at 360, because 420 is excluded, while the vertical ones run up to
    // 420. Their upper ends disappear under the ledge, which covers 410 to 432.
    for (int y = 0; y < 420; y += 60) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 768, y);
    }
    for (int x = 0; x <= 768; x += 64) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 420);
    }
    // All tile lines are gathered into one path and stroked once. Stroking them one by one at 0.55
    // opacity would leave brighter dots wherever they cross.
    cairo_stroke(cr);
    // The ledge is wider than the 768 picture and starts at -10, so its rounded ends fall outside
    // and it seems to run on. Its top, 410 + 22 = 432, is the level on which the candles and the
    // plant pot stand.
    roundRectPath(cr, -10, 410, 788, 22, 8);
    softShape(cr, hex(0xf4c6dc), 2);
    // a round window with a snowy night
    ellipsePath(cr, 640, 860, 105, 105);
    softShape(cr, pal::kWhite, 4);
    ellipsePath(cr, 640, 860, 90, 90);
    cairo_save(cr);
    // Keeping the path lets the same circle be filled with sky right after it becomes the clip.
    // The clip trims the pines, whose feet at 775 would otherwise stick out near the sides, where
    // the circle's edge is higher: about 785 at x = 590.
    cairo_clip_preserve(cr);
    gradientShape(cr, hex(0x1b2d6b), hex(0x4c66b0), hex(0x1b2d6b), 0);
    ellipsePath(cr, 600, 900, 22, 22);
    setRgb(cr, hex(0xfff4cc));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i)
        pine(cr, 590 + i * 45, 775, 80 + 15 * (i % 2), hex(0x2b5a70), pal::kSnow);
    for (int i = 0; i < 25; ++i) {
        ellipsePath(cr, rng.range(550, 730), rng.range(780, 950), 2.2, 2.2);
        setRgb(cr, pal::kWhite, 0.9);
        cairo_fill(cr);
    }
    // Ending the clip here lets the window bars be stroked at full width right up to the ends of
    // the pane, 770 to 950 and 550 to 730.
    cairo_restore(cr);
    cairo_move_to(cr, 640, 770);
    cairo_line_to(cr, 640, 950);
    cairo_move_to(cr, 550, 860);
    cairo_line_to(cr, 730, 860);
    setRgb(cr, pal::kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // shelf with rolled towels and candles on the left
    roundRectPath(cr, 20, 720, 160, 16, 6);
    softShape(cr, pal::kWood, 2);
    for (int i = 0; i < 3; ++i) {
        // The rolls rest on the shelf: their centre at 756 less the radius of 20 gives 736, the
        // shelf's top edge at 720 + 16. Change one of these and the others must follow.
        ellipsePath(cr, 50 + i * 50, 756, 24, 20);
        softShape(cr, kTowelColours[i], 2);
        ellipsePath(cr, 50 + i * 50, 756, 9, 8);
        setRgb(cr, darker(kTowelColours[i], 0.2));
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i) {
        // The candles shrink from left to right, with heights 50, 40 and 30. Flame and glow are
        // placed from h, so they follow the top of the wax. The glow is painted first to stay
        // behind the candle.
        const double x = 60 + i * 46, h = 50 - i * 10;
        glow(cr, x, 450 + h + 18, 40, hex(0xfff0b0), 0.5);
        roundRectPath(cr, x - 13, 432, 26, h, 5);
        softShape(cr, hex(0xfff6e8), 2);
        dropPath(cr, x, 432 + h + 10, 6, 16);
        softShape(cr, hex(0xffc23a), 1);
    }
    // a plant on the right
    roundRectPath(cr, 660, 432, 70, 60, 10);
    softShape(cr, hex(0xf4c6dc), 2);
    for (int i = 0; i < 7; ++i) {
        cairo_save(cr);
        // The leaves fan out from one point at the pot's top middle, turning from -1.2 to 1.2
        // radians in steps of 0.4. An ellipse centred 45 above that point with a half-height of 45
        // touches it with its lower end, so the leaves stay joined at the root.
        cairo_translate(cr, 695, 490);
        cairo_rotate(cr, -1.2 + i * 0.4);
        ellipsePath(cr, 0, 45, 13, 45);
        softShape(cr, pal::kGreen, 2);
        cairo_restore(cr);
    }
    sparkles(cr, rng, 8, 20, 500, 760, 1000, 4, 8, pal::kWhite, 0.8);
}

// ---- the face picture --------------------------------------------------------------------------

void hairBehind(cairo_t* cr, const FaceGeom& f, const GirlLook& g) {
    switch (g.style) {
        case HairStyle::LongWaves:
            smoothClosedPath(cr, {{f.cx - 200, 700},
                                  {f.cx - 240, 560},
                                  {f.cx - 250, 400},
                                  {f.cx - 280, 250},
                                  {f.cx - 200, 170},
                                  {f.cx, 280},
                                  {f.cx + 200, 170},
                                  {f.cx + 280, 250},
                                  {f.cx + 250, 400},
                                  {f.cx + 240, 560},
                                  {f.cx + 200, 700}});
            break;
        case HairStyle::Bun:
            ellipsePath(cr, f.cx, 560, 205, 190);
            break;
        case HairStyle::Puffs:
            for (int i = 0; i < 18; ++i) {
                // The angle runs from 0.05 pi to 0.95 pi, and the two added quarter turns negate
                // the cosine. The lumps therefore go from left to right along the lower half of an
                // ellipse: the first lies near (f.cx - 202, 575) and the middle ones near y = 440.
                // The large ellipse then fills the space between them.
                const double a = M_PI * (1.05 + 0.9 * i / 17.0) - M_PI;
                ellipsePath(cr, f.cx + 205 * std::cos(a + M_PI / 2 + M_PI / 2),
                            600 - 160 * std::sin(a), 40, 40);
            }
            ellipsePath(cr, f.cx, 560, 200, 170);
            break;
    }
    softShape(cr, g.hair, 3, 0.2);
}

// Paints one girl back to front: hair, neck, robe, face, temple strands, turban, then the holes
// for the eyes. Each layer hides the rough ends of those below, so the order is part of the
// drawing. The girl number must be at least 1, since the towel index is taken from girl - 1.
void spaGirl(cairo_t* cr, int girl) {
    const FaceGeom f = spaFace();
    const GirlLook& g = girlLook(girl);
    hairBehind(cr, f, g);
    // neck and shoulders
    cairo_move_to(cr, f.cx - 70, 380);
    cairo_line_to(cr, f.cx - 80, 250);
    cairo_line_to(cr, f.cx + 80, 250);
    cairo_line_to(cr, f.cx + 70, 380);
    cairo_close_path(cr);
    gradientShape(cr, mix(g.skin, g.skinShade, 0.5), g.skin, darker(g.skinShade, 0.3), 3);
    // white spa robe with a fluffy collar
    cairo_move_to(cr, 66, 108);
    cairo_curve_to(cr, 76, 230, 150, 290, 262, 300);
    cairo_line_to(cr, f.cx, 190);
    cairo_line_to(cr, 528, 300);
    cairo_curve_to(cr, 640, 290, 694, 230, 700, 108);
    cairo_close_path(cr);
    gradientShape(cr, pal::kWhite, hex(0xdfe6f4), hex(0xa9b4cc), 3);
    // Strokes the two collar edges as mirror images around f.cx, meeting at the bottom of the
    // neckline at y = 190. Here and below, side is -1 for the left half and 1 for the right.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, f.cx + side * 134, 294);
        cairo_curve_to(cr, f.cx + side * 84, 262, f.cx + side * 30, 222, f.cx, 190);
        setRgb(cr, hex(0xb9c3da));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    drawFaceSkin(cr, f, g);
    // a few strands at the temples, under the towel
    for (int side : {-1, 1}) {
        // The strands start at 705 to 715, above the turban's lower side edge at 690, so the
        // turban painted afterwards hides where they begin.
        cairo_move_to(cr, f.cx + side * 150, 705);
        cairo_curve_to(cr, f.cx + side * 190, 660, f.cx + side * 178, 600, f.cx + side * 172, 560);
        cairo_curve_to(cr, f.cx + side * 200, 610, f.cx + side * 210, 680, f.cx + side * 190, 715);
        cairo_close_path(cr);
        softShape(cr, g.hair, 2.5, 0.2);
    }
    // towel turban
    const Rgb towel = kTowelColours[(girl - 1) % 3];
    smoothClosedPath(cr, {{f.cx - 235, 690},
                          {f.cx - 250, 780},
                          {f.cx - 190, 870},
                          {f.cx - 60, 900},
                          {f.cx + 80, 898},
                          {f.cx + 200, 862},
                          {f.cx + 252, 780},
                          {f.cx + 235, 690},
                          {f.cx + 120, 712},
                          {f.cx, 724},
                          {f.cx - 120, 712}});
    softShape(cr, towel, 3.5, 0.3);
    setRgb(cr, darker(towel, 0.2), 0.8);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 4; ++i) {
        // Each fold lies 36 higher than the one before and is 20 shorter at both ends, following
        // the turban as it narrows: the lowest spans f.cx - 220 to f.cx + 220 at y = 720, the
        // highest f.cx - 160 to f.cx + 160 at y = 828.
        cairo_move_to(cr, f.cx - 220 + i * 20, 720 + i * 36);
        cairo_curve_to(cr, f.cx - 80, 756 + i * 36, f.cx + 80, 756 + i * 36, f.cx + 220 - i * 20,
                       720 + i * 36);
    }
    cairo_stroke(cr);
    ellipsePath(cr, f.cx + 40, 888, 66, 32);  // the twist on top
    softShape(cr, lighter(towel, 0.1), 3);
    shine(cr, f.cx - 80, 845, 80, 22, 0.5);
    // nothing of the hair or neck may show in the eye openings
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) eyeOpeningPath(cr, f, side);
    cairo_fill(cr);
    // Back to normal painting. With the clear operator still set, further drawing on this context
    // would erase.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// ---- dirt, dark circles, pimples, hairs, masks -------------------------------------------------

void blotches(cairo_t* cr, Rng& rng, int n, double cx, double cy, double rx, double ry, Rgb c,
              double alpha) {
    for (int i = 0; i < n; ++i) {
        // The square root spreads the spots evenly over the area. The inner half of the radius
        // holds a quarter of the area, and a draw of 0.25 gives exactly d = 0.5; without the root
        // the spots would crowd the middle.
        const double a = rng.range(0, 2 * M_PI), d = std::sqrt(rng.uniform());
        const double x = cx + std::cos(a) * rx * d, y = cy + std::sin(a) * ry * d;
        const double r = rng.range(6, 16);
        std::vector<Pt> pts;
        for (int k = 0; k < 7; ++k) {
            // Seven points at equal angles, each with its own distance from the centre, give an
            // uneven outline once they are joined by a smooth curve.
            const double b = k * 2 * M_PI / 7, rr = r * rng.range(0.7, 1.2);
            pts.push_back({x + std::cos(b) * rr, y + std::sin(b) * rr});
        }
        smoothClosedPath(cr, pts);
        setRgb(cr, c, alpha * rng.range(0.6, 1.0));
        cairo_fill(cr);
    }
}

// Lays a thin grey-brown film over the face and adds 70 faint spots, all trimmed to the face
// outline, with the eyes left open.
void dirtMask(cairo_t* cr) {
    const FaceGeom f = spaFace();
    Rng rng("Char_Mask_Durt");
    // Everything is painted on a temporary layer, so clearing the eye openings removes dirt from
    // that layer and leaves whatever the canvas already holds. The group also saves the drawing
    // state: the clip and the clear operator end when the group is popped, and the final paint
    // works normally.
    cairo_push_group(cr);
    faceOutlinePath(cr, f);
    cairo_clip(cr);
    // Clipping uses up the current path, so the outline has to be built a second time before it
    // can be filled.
    faceOutlinePath(cr, f);
    setRgb(cr, hex(0x9a8470), 0.18);
    cairo_fill(cr);
    blotches(cr, rng, 70, f.cx, 535, 170, 190, hex(0x7d6650), 0.22);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) eyeOpeningPath(cr, f, side, 6);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// A denser local stain: 14 blotches with ten small dark specks on top. The specks are spread over
// the full rectangle around the ellipse, so a few can lie in its corners. The seed string gives
// the left, right and nose stains different shapes.
void dirtSpot(cairo_t* cr, const char* seed, double cx, double cy, double rx, double ry) {
    Rng rng(seed);
    blotches(cr, rng, 14, cx, cy, rx, ry, hex(0x6e5038), 0.5);
    for (int i = 0; i < 10; ++i) {
        ellipsePath(cr, cx + rng.range(-rx, rx), cy + rng.range(-ry, ry), 2.5, 2.5);
        setRgb(cr, hex(0x4a3422), 0.7);
        cairo_fill(cr);
    }
}

// A crescent under the eye, made of two curves that share their end points. At the middle the
// upper curve is at cy - 4 and the lower at cy - 16, so it is 12 thick there and tapers to nothing
// at both ends.
void darkCircle(cairo_t* cr, double cx, double cy) {
    cairo_move_to(cr, cx - 50, cy + 8);
    cairo_curve_to(cr, cx - 30, cy - 8, cx + 30, cy - 8, cx + 50, cy + 8);
    cairo_curve_to(cr, cx + 32, cy - 24, cx - 32, cy - 24, cx - 50, cy + 8);
    cairo_close_path(cr);
    // The shade is strongest near the eye, 0.75 at cy + 4, and fades to 0.1 at cy - 20, so the
    // lower edge melts into the cheek.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy + 4, 0, cy - 20);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.35, 0.22, 0.42, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.22, 0.42, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one held here.
    // Leaving it out would leak the pattern.
    cairo_pattern_destroy(p);
}

void pimple(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, hex(0xff5a6a), 0.5);
    ellipsePath(cr, w / 2, h / 2, 7, 7);
    softShape(cr, hex(0xe84a5a), 1.5);
    ellipsePath(cr, w / 2 - 1, h / 2 + 2, 3, 3);
    setRgb(cr, hex(0xfff4e0));
    cairo_fill(cr);
}

// Moves the origin to the middle of the canvas, so the hair turns about its centre and stays
// inside the picture. The shift and rotation are not undone, so anything drawn on this context
// afterwards would be turned as well.
void strayHair(cairo_t* cr, double w, double h, double angle) {
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, -9);
    cairo_curve_to(cr, 2, -3, -2, 3, 1, 10);
    setRgb(cr, hex(0x3a2418));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

// Chooses the look painted by faceMask. Soap has a branch of its own, while Pink and Blue share
// the cream branch and differ in base colour and random seed.
enum class MaskKind { Soap, Pink, Blue };

// Covers the face with foam or cream on a separate layer, then cuts out eyes and mouth. As in
// dirtMask, the layer confines the clearing to the mask, and popping it restores the drawing
// state.
void faceMask(cairo_t* cr, MaskKind kind) {
    const FaceGeom f = spaFace();
    Rng rng(kind == MaskKind::Soap ? "sop" : kind == MaskKind::Pink ? "pink" : "blue");
    cairo_push_group(cr);
    faceOutlinePath(cr, f);
    cairo_clip(cr);
    if (kind == MaskKind::Soap) {
        faceOutlinePath(cr, f);
        setRgb(cr, hex(0xf4f8ff), 0.92);
        cairo_fill(cr);
        for (int i = 0; i < 150; ++i) {
            // Bubble centres are drawn from a rectangle around the face, and the clip removes what
            // falls outside the outline. Later bubbles overlap earlier ones, which gives the foam
            // its depth.
            const double x = rng.range(215, 575), y = rng.range(320, 750), r = rng.range(7, 20);
            ellipsePath(cr, x, y, r, r);
            radialFill(cr, x - r * 0.3, y + r * 0.3, r * 1.2, pal::kWhite, 1, hex(0xcfe3f8), 1);
            // The circle is built again because filling it has used up the path, and the rim is
            // stroked over the fill.
            ellipsePath(cr, x, y, r, r);
            setRgb(cr, hex(0xa9c6e8), 0.9);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            shine(cr, x - r * 0.35, y + r * 0.35, r * 0.3, r * 0.2, 0.9);
        }
    } else {
        const Rgb base = kind == MaskKind::Pink ? hex(0xffb6d2) : hex(0xa9dcff);
        faceOutlinePath(cr, f);
        radialFill(cr, f.cx - 40, 600, 260, lighter(base, 0.35), 0.97, base, 0.97);
        setRgb(cr, pal::kWhite, 0.45);
        cairo_set_line_width(cr, 8);
        for (int i = 0; i < 9; ++i) {  // strokes of the cream
            const double x = rng.range(240, 520), y = rng.range(360, 700);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 20, y + 18, x + 50, y + 16, x + 70, y - 4);
        }
        // One stroke for all nine streaks keeps the white even where they cross, as separate
        // strokes at 0.45 opacity would add up.
        cairo_stroke(cr);
        for (int i = 0; i < 14; ++i)
            shine(cr, rng.range(240, 550), rng.range(360, 720), rng.range(8, 16), rng.range(4, 8),
                  0.5);
    }
    // The clip is dropped before the holes are cut, so the erasing is not limited by the face
    // outline. The mouth hole follows f.lipsY and so moves with the face geometry.
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : {-1, 1}) eyeOpeningPath(cr, f, side, 10);
    ellipsePath(cr, f.cx, f.lipsY, 50, 26);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// ---- tools -------------------------------------------------------------------------------------

void soapBar(cairo_t* cr, double cx, double cy, double w, double h) {
    roundRectPath(cr, cx - w / 2, cy - h / 2, w, h, h * 0.42);
    softShape(cr, hex(0xff9cc8), 3);
    roundRectPath(cr, cx - w / 2 + 8, cy - h / 2 + 8, w - 16, h - 16, h * 0.3);
    setRgb(cr, pal::kWhite, 0.25);
    cairo_fill(cr);
    heartPath(cr, cx, cy, h * 0.45);
    setRgb(cr, hex(0xe9558f), 0.5);
    cairo_fill(cr);
    shine(cr, cx - w * 0.2, cy + h * 0.22, w * 0.2, h * 0.12);
}

// The box limits the bubble centres, not their rims, so a bubble can reach rMax beyond it. Callers
// that want whole bubbles must leave that margin. Radii run from 0.4 * rMax to rMax.
void bubbles(cairo_t* cr, Rng& rng, int n, double x0, double y0, double x1, double y1,
             double rMax) {
    for (int i = 0; i < n; ++i) {
        const double x = rng.range(x0, x1), y = rng.range(y0, y1), r = rng.range(rMax * 0.4, rMax);
        ellipsePath(cr, x, y, r, r);
        setRgb(cr, hex(0xdff2ff), 0.45);
        cairo_fill_preserve(cr);
        setRgb(cr, hex(0x8fc4ea), 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        shine(cr, x - r * 0.35, y + r * 0.35, r * 0.3, r * 0.2, 0.95);
    }
}

// The bowl's top corners, at x = 10 and w - 10 on y = 44, coincide with the ends of the rim
// ellipse, so the two parts join without a step. The soap is 44 high around y = 66, which puts its
// lower edge at 44, on the middle of the opening.
void soapDish(cairo_t* cr, double w, double h, bool withSoap) {
    shadow(cr, w / 2, 18, w * 0.45, 12, 0.3);
    cairo_move_to(cr, 10, 44);
    cairo_curve_to(cr, 20, 10, w - 20, 10, w - 10, 44);
    cairo_close_path(cr);
    softShape(cr, hex(0x9fd8f5), 3);
    ellipsePath(cr, w / 2, 44, w / 2 - 10, 12);
    softShape(cr, hex(0xcdeeff), 2.5);
    if (withSoap) {
        soapBar(cr, w / 2, 66, w * 0.62, 44);
        Rng rng("soapdish");
        bubbles(cr, rng, 6, 20, 70, w - 20, h - 8, 11);
    }
}

void towel(cairo_t* cr, double w, double h, bool held) {
    const Rgb c = hex(0xff9cc4);
    if (!held) {  // two folded towels
        shadow(cr, w / 2, 14, w * 0.45, 10);
        for (int i = 0; i < 2; ++i) {
            // The upper towel starts at 52, where the lower one ends (12 + 40), and is 2 wider on
            // each side, so the stack looks soft rather than cut to size.
            const double y = 12 + i * 40;
            roundRectPath(cr, 12 - i * 2, y, w - 24 + i * 4, 40, 16);
            softShape(cr, i == 0 ? lighter(c, 0.25) : c, 3);
            cairo_rectangle(cr, w * 0.18, y + 4, 12, 32);
            setRgb(cr, pal::kWhite, 0.7);
            cairo_fill(cr);
        }
    } else {  // a towel hanging from the hand: gathered top, a woven border and a fringe
        const std::vector<Pt> outline = {{16, h - 14},       {w / 2, h - 24}, {w - 16, h - 14},
                                         {w - 12, h * 0.55}, {w - 16, 30},    {w * 0.66, 25},
                                         {w * 0.33, 30},     {16, 26},        {12, h * 0.55}};
        // The fringe is stroked before the towel, so the cloth covers the upper ends of the
        // threads. The sine moves their starting height between 23 and 29, close to the wavy lower
        // edge of the outline.
        setRgb(cr, darker(c, 0.3));
        cairo_set_line_width(cr, 2.5);
        for (double x = 24; x <= w - 24; x += 7) {  // fringe under the bottom edge
            const double edge = 26 + 3 * std::sin(x / w * 2 * M_PI);
            cairo_move_to(cr, x, edge + 4);
            cairo_line_to(cr, x + 1, edge - 8);
        }
        cairo_stroke(cr);
        smoothClosedPath(cr, outline);
        softShape(cr, c, 3);
        cairo_save(cr);
        // The fill has used up the outline, so it is built again as a clip. This keeps the
        // straight border bands and the folds from sticking out past the curved sides.
        smoothClosedPath(cr, outline);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 38, w, 12);  // the border band
        setRgb(cr, pal::kWhite, 0.8);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 54, w, 4);
        setRgb(cr, darker(c, 0.2), 0.8);
        cairo_fill(cr);
        setRgb(cr, darker(c, 0.15), 0.7);
        cairo_set_line_width(cr, 3);
        // The folds end at y = 62, just above the border bands, which reach up to 54 + 4 = 58.
        for (double x : {w * 0.3, w * 0.52, w * 0.72}) {  // folds
            cairo_move_to(cr, x, h - 28);
            cairo_curve_to(cr, x - 8, h * 0.7, x + 8, h * 0.55, x, 62);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Hand shower: round head at the top left, its holes facing down; the handle runs down-right.
void shower(cairo_t* cr, double w, double h) {
    const double hx = w * 0.3, hy = h * 0.8;
    cairo_move_to(cr, hx + 10, hy - 18);
    cairo_curve_to(cr, w * 0.55, h * 0.55, w * 0.68, h * 0.35, w * 0.82, h * 0.06);
    setRgb(cr, hex(0x6f8fb0));
    cairo_set_line_width(cr, 22);
    // Stroking the same path twice, 22 wide in dark and then 16 in light, leaves a dark edge of 3
    // on both sides of the tube. The path must be preserved for the second stroke. The shower
    // head, painted next, hides the upper end.
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0xdbe8f5));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    ellipsePath(cr, hx, hy, w * 0.27, h * 0.16);
    softShape(cr, hex(0xc9d9ea), 3);
    ellipsePath(cr, hx, hy - h * 0.04, w * 0.22, h * 0.09);
    softShape(cr, hex(0x9fb8d3), 2);
    // Fifteen holes, five across and three down, centred on the darker face plate rather than on
    // the head itself. Their spacing scales with the picture, but their size is fixed.
    for (int i = -2; i <= 2; ++i)
        for (int j = -1; j <= 1; ++j) {
            ellipsePath(cr, hx + i * w * 0.07, hy - h * 0.04 + j * h * 0.03, 2.6, 2);
            setRgb(cr, hex(0x3f5f80));
            cairo_fill(cr);
        }
    shine(cr, hx - w * 0.1, hy + h * 0.08, w * 0.12, h * 0.04);
}

// Paints the jar, its label, the opening and the swirl of cream from tints of a single colour, so
// a new flavour needs only a new colour. The vertical positions are fixed numbers suited to the
// 110-high pictures, where the swirl peaks at 104; only the width adapts.
void creamJar(cairo_t* cr, double w, double h, Rgb cream) {
    shadow(cr, w / 2, 12, w * 0.45, 10);
    cairo_move_to(cr, 14, 74);
    cairo_line_to(cr, 20, 18);
    cairo_curve_to(cr, 24, 8, w - 24, 8, w - 20, 18);
    cairo_line_to(cr, w - 14, 74);
    cairo_close_path(cr);
    softShape(cr, lighter(cream, 0.55), 3);
    roundRectPath(cr, 20, 30, w - 40, 26, 8);
    softShape(cr, cream, 2);
    heartPath(cr, w / 2, 43, 16);
    setRgb(cr, pal::kWhite, 0.9);
    cairo_fill(cr);
    ellipsePath(cr, w / 2, 76, w / 2 - 13, 14);
    softShape(cr, lighter(cream, 0.3), 2.5);
    smoothClosedPath(cr, {{w / 2 - 36, 80},
                          {w / 2 - 10, 96},
                          {w / 2 + 8, 104},
                          {w / 2 + 20, 92},
                          {w / 2 + 36, 82},
                          {w / 2, 70}});
    softShape(cr, cream, 2, 0.35);
    shine(cr, 34, 50, 6, 18, 0.6);
}

// Spatula with its paddle (cream on it) up and to the left; bottom end down-right.
void creamStick(cairo_t* cr, double w, double h, Rgb cream) {
    const double cx = w / 2, cy = h / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // With y upwards, a positive angle tips the paddle to the left. Its centre, 52 above the
    // middle, moves by about (-13, 50), which is (22, 130) on the 70 by 160 canvas.
    cairo_rotate(cr, 0.25);
    roundRectPath(cr, -6, -72, 12, 110, 6);
    softShape(cr, hex(0xf5e6d0), 2.5);
    ellipsePath(cr, 0, 52, 17, 26);
    softShape(cr, hex(0xf5e6d0), 2.5);
    ellipsePath(cr, 0, 56, 14, 18);
    softShape(cr, cream, 2, 0.35);
    shine(cr, -4, 62, 5, 7);
    cairo_restore(cr);
}

// Three nested ellipses make the plate. At a width of 200 the half-widths are 96 for the body, 76
// for the well and 88 for the blue line, which therefore runs along the rim between them.
void plate(cairo_t* cr, double w, double h) {
    shadow(cr, w / 2, h / 2 - 8, w * 0.48, h * 0.35);
    ellipsePath(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 6);
    softShape(cr, pal::kWhite, 3);
    ellipsePath(cr, w / 2, h / 2 + 2, w / 2 - 24, h / 2 - 18);
    softShape(cr, hex(0xe4eefa), 2);
    ellipsePath(cr, w / 2, h / 2, w / 2 - 12, h / 2 - 12);
    setRgb(cr, hex(0x8fc4ea), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Under-eye gel patch for the left eye: crescent, thicker at the outer (left) end.
void eyePatch(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_move_to(cr, cx + w * 0.48, cy + h * 0.3);
    cairo_curve_to(cr, cx + w * 0.2, cy - h * 0.05, cx - w * 0.25, cy - h * 0.05, cx - w * 0.48,
                   cy + h * 0.35);
    cairo_curve_to(cr, cx - w * 0.5, cy - h * 0.35, cx - w * 0.1, cy - h * 0.5, cx + w * 0.2,
                   cy - h * 0.4);
    cairo_curve_to(cr, cx + w * 0.42, cy - h * 0.3, cx + w * 0.52, cy - h * 0.05, cx + w * 0.48,
                   cy + h * 0.3);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy + h / 2, 0, cy - h / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.72, 0.85);
    cairo_set_source(cr, p);
    // The outline is kept after the fill so that the border can follow the same curve. The pattern
    // may be released at once, since the context holds a reference while it is the source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setRgb(cr, hex(0xd9708f));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    shine(cr, cx - w * 0.15, cy - h * 0.05, w * 0.15, h * 0.08, 0.8);
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, cx - w * 0.3 + i * w * 0.17, cy - h * 0.22, 2, 2);
        setRgb(cr, pal::kGold, 0.9);
        cairo_fill(cr);
    }
}

// Metal tool with a loop at the left end; the handle (right) is where the finger holds it.
void pimpleRemover(cairo_t* cr, double w, double h, double loopX) {
    const double y = h / 2;
    // The shaft begins at the loop's right side and ends at w - 32, under the grip. With w = 240
    // and loopX = 15 it runs from 23 to 208, and the grip from 108 to about 209.
    roundRectPath(cr, loopX + 8, y - 5, w - loopX - 40, 10, 5);
    gradientShape(cr, hex(0xeef2f8), hex(0x9aa7ba), hex(0x6a7890), 1.5);
    roundRectPath(cr, w * 0.45, y - 10, w * 0.42, 20, 10);
    softShape(cr, hex(0x7fc8f0), 2.5);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, w * 0.5 + i * 14, y - 8, 5, 16);
        setRgb(cr, pal::kWhite, 0.5);
        cairo_fill(cr);
    }
    // The loop is stroked and never filled, so what lies beneath shows through its middle. Being
    // painted last, it covers the start of the shaft. With its line it reaches 12 to the left of
    // loopX, which must therefore be at least 12.
    ellipsePath(cr, loopX, y, 10, 12);
    setRgb(cr, hex(0x8a97aa));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The base and tank scale with the canvas, while the caller sets the nozzle position directly. The
// neck bridges the two, starting at the top of the tank and ending just beside the nozzle, so it
// adapts when either moves.
void steamer(cairo_t* cr, double w, double h, double nozzleX, double nozzleY) {
    shadow(cr, w * 0.6, 12, w * 0.35, 10);
    roundRectPath(cr, w * 0.32, 8, w * 0.56, 30, 12);  // base
    softShape(cr, hex(0xe8eef8), 3);
    roundRectPath(cr, w * 0.38, 34, w * 0.44, h * 0.45, 30);  // water tank
    softShape(cr, hex(0x9fd8f5), 3);
    roundRectPath(cr, w * 0.44, 50, w * 0.32, h * 0.2, 16);
    setRgb(cr, pal::kWhite, 0.4);
    cairo_fill(cr);
    // neck arching to the nozzle at the top left
    cairo_move_to(cr, w * 0.6, 34 + h * 0.45);
    // As with the shower handle, a wide dark stroke under a narrower light one makes an outlined
    // tube. The nozzle is painted afterwards and covers its open end.
    cairo_curve_to(cr, w * 0.6, h * 0.95, nozzleX + 40, nozzleY + 30, nozzleX + 14, nozzleY + 4);
    setRgb(cr, hex(0x7d8fb0));
    cairo_set_line_width(cr, 18);
    cairo_stroke_preserve(cr);
    setRgb(cr, hex(0xe8eef8));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, nozzleX, nozzleY);
    cairo_rotate(cr, 0.6);
    roundRectPath(cr, -16, -12, 36, 24, 10);
    softShape(cr, hex(0xf4c6dc), 2.5);
    cairo_restore(cr);
    ellipsePath(cr, w * 0.6, 22, 7, 7);
    softShape(cr, pal::kGreen, 1.5);
}

// Tweezers: two straight tapering arms joined at the right end, their slanted points at
// (tipX, tipY); gap is the distance between the two points (0: pinched shut, the arms still
// bowing apart in the middle so they read as two).
void tweezers(cairo_t* cr, double w, double h, double tipX, double tipY, double gap) {
    // The joint sits near the right edge at half height. Everything up to the restore is measured
    // along the line from here to the tips, so moving the tips turns and stretches the whole tool.
    const double hx = w - 14, hy = h / 2;
    const double len = std::hypot(tipX - hx, tipY - hy);
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, std::atan2(tipY - hy, tipX - hx));  // +x runs from the joint to the points
    const double bow = gap > 0 ? 0 : 3;                  // extra gap in the middle of closed arms
    for (int side : {-1, 1}) {
        // The tips lie half the gap to either side of the axis. A gap of 16 gives -8 and 8; a gap
        // of 0 puts both on the axis, and the bow then keeps the arms apart in between.
        const double tip = side * gap / 2;
        cairo_move_to(cr, 0, side * 1.0);
        cairo_curve_to(cr, len * 0.35, side * (1 + bow), len * 0.7, tip + side * bow * 0.6, len,
                       tip);                              // inner edge out to the point
        cairo_line_to(cr, len * 0.93, tip + side * 3.5);  // the slanted point
        cairo_curve_to(cr, len * 0.7, tip + side * (4.5 + bow * 0.6), len * 0.35,
                       side * (6.5 + bow), 0, side * 7.0);  // outer edge back to the joint
        cairo_close_path(cr);
        gradientShape(cr, hex(0xf3e6ff), hex(0xb08ad8), hex(0x6e4a93), 1.3);
        for (int r = 0; r < 4; ++r) {                       // grip ridges
            const double f = 0.38 + 0.06 * r, x = len * f;  // across the arm, inside its edges
            // Estimates the arm's inner edge at the fraction f of its length by a straight line
            // from joint to tip, so the ridges follow the arm as it opens. With a gap of 16 and f
            // = 0.38 on the positive side this is 1.8 + 7 * 0.38 = 4.46, and the ridge ends 3.5
            // further out.
            const double inner = side * (1.8 + bow) + (tip - side * 1.0) * f;
            cairo_move_to(cr, x, inner);
            cairo_line_to(cr, x, inner + side * 3.5);
        }
        setRgb(cr, hex(0x6e4a93), 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    roundRectPath(cr, -6, -7.5, 12, 15, 5);  // the joint
    gradientShape(cr, hex(0xe2ccf7), hex(0x9a74c4), hex(0x6e4a93), 1.3);
    cairo_restore(cr);
    twinkle(cr, hx + (tipX - hx) * 0.55, hy + (tipY - hy) * 0.55 + 7, 4, pal::kWhite);
}

// Brightening pen: a glowing ball tip at the left.
void lighterPen(cairo_t* cr, double w, double h, double tipX, double tipY) {
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, std::atan2(h / 2 - tipY, w - 20 - tipX));
    const double len = std::hypot(w - 20 - tipX, h / 2 - tipY);
    roundRectPath(cr, 12, -9, len - 8, 18, 9);
    softShape(cr, hex(0xffd3e8), 2.5);
    roundRectPath(cr, len * 0.55, -10, len * 0.4, 20, 10);
    softShape(cr, pal::kLilac, 2.5);
    roundRectPath(cr, 6, -6, 14, 12, 4);
    softShape(cr, hex(0xd8dfeb), 1.5);
    cairo_restore(cr);
    glow(cr, tipX, tipY, 16, hex(0xfff6c0), 0.9);
    ellipsePath(cr, tipX, tipY, 7, 7);
    softShape(cr, hex(0xfff4d8), 1.5);
}

void powderBox(cairo_t* cr, double w, double h) {
    shadow(cr, w / 2, 12, w * 0.45, 10);
    ellipsePath(cr, w / 2, 34, w / 2 - 8, 22);
    softShape(cr, hex(0xf7b9d6), 3);
    // This rectangle joins the lower and upper ellipses, at y = 34 and 48, into one round wall.
    // Its sides are at x = 8 and w - 8, exactly where the ellipses are widest. The upper ellipse
    // then covers its top edge.
    cairo_rectangle(cr, 8, 34, w - 16, 14);
    softShape(cr, hex(0xf7b9d6), 0);
    ellipsePath(cr, w / 2, 48, w / 2 - 8, 22);
    softShape(cr, hex(0xffd6e8), 3);
    ellipsePath(cr, w / 2, 50, w / 2 - 22, 14);
    radialFill(cr, w / 2, 52, w / 2, hex(0xffe8d8), 1, hex(0xf4c6a8), 1);
    // the open lid standing behind
    ellipsePath(cr, w / 2, h - 28, w / 2 - 14, 24);
    softShape(cr, hex(0xf7b9d6), 3);
    ellipsePath(cr, w / 2, h - 28, w / 2 - 26, 15);
    gradientShape(cr, hex(0xeef6ff), hex(0xbcd6f0), hex(0x8fb0d8), 1.5);
}

// A puff made of a soft body, a paler middle and a ribbon loop. The specks come last and lie in a
// rectangle inset from the edges, so some can fall on the ribbon.
void sponge(cairo_t* cr, double w, double h) {
    ellipsePath(cr, w / 2, h / 2, w / 2 - 6, h / 2 - 8);
    softShape(cr, hex(0xffc4dc), 3);
    ellipsePath(cr, w / 2, h / 2 + 6, w / 2 - 22, h / 2 - 22);
    setRgb(cr, pal::kWhite, 0.35);
    cairo_fill(cr);
    roundRectPath(cr, w / 2 - 20, h / 2 + 4, 40, 12, 6);  // ribbon loop
    softShape(cr, pal::kRose, 2);
    Rng rng("sponge");
    for (int i = 0; i < 14; ++i) {
        ellipsePath(cr, rng.range(18, w - 18), rng.range(14, h - 14), 2, 2);
        setRgb(cr, hex(0xe98ab0), 0.6);
        cairo_fill(cr);
    }
}

// The radius comes from the width alone, so the canvas should be square. At 112 the skin has
// radius 53, the flesh 46, and the seeds sit on a ring of about 24. The seed string makes the two
// slices differ slightly.
void cucumber(cairo_t* cr, double w, double h, const char* seed) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 3;
    ellipsePath(cr, cx, cy, r, r);
    softShape(cr, hex(0x3f9a4a), 3);
    ellipsePath(cr, cx, cy, r - 7, r - 7);
    radialFill(cr, cx, cy, r, hex(0xeaffd8), 1, hex(0xa8e08a), 1);
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        // The seeds are 40 degrees apart, and each may shift by 0.1 radians, under 6 degrees.
        // Neighbours thus stay at least about 28 degrees apart and do not touch.
        const double a = i * 2 * M_PI / 9 + rng.range(-0.1, 0.1);
        ellipsePath(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, 3.5, 5);
        setRgb(cr, hex(0xf6ffe8));
        cairo_fill(cr);
    }
    shine(cr, cx - r * 0.35, cy + r * 0.35, r * 0.3, r * 0.18, 0.6);
}

// The shaft is always 32 high, while the head's width and height follow the canvas. At 80 by 90
// the shaft runs from y = 29 to 61 and the head from 8 to 82, so a much lower canvas would lose
// the difference between them.
void nextArrow(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 6, h / 2 + 16);
    cairo_line_to(cr, w * 0.5, h / 2 + 16);
    cairo_line_to(cr, w * 0.5, h - 8);
    cairo_line_to(cr, w - 6, h / 2);
    cairo_line_to(cr, w * 0.5, 8);
    cairo_line_to(cr, w * 0.5, h / 2 - 16);
    cairo_line_to(cr, 6, h / 2 - 16);
    cairo_close_path(cr);
    gradientShape(cr, hex(0xffd0e8), hex(0xe0528f), hex(0x9a2f60), 3.5);
    shine(cr, w * 0.4, h * 0.6, w * 0.22, h * 0.08);
}

void hintArrow(cairo_t* cr, double w, double h) {
    // points left: the tip is at the left middle, where the anchor is
    cairo_move_to(cr, 4, h / 2);
    cairo_line_to(cr, w * 0.42, h - 6);
    cairo_line_to(cr, w * 0.42, h * 0.68);
    cairo_line_to(cr, w - 6, h * 0.68);
    cairo_line_to(cr, w - 6, h * 0.32);
    cairo_line_to(cr, w * 0.42, h * 0.32);
    cairo_line_to(cr, w * 0.42, 6);
    cairo_close_path(cr);
    gradientShape(cr, hex(0xfff0a0), pal::kGoldDeep, hex(0xa0600a), 3);
}

// The frame stops 12 below the top of the canvas, leaving space for the snow along its upper edge.
// Snow and sparkles use the same generator in turn, so a change to the snow's random draws also
// moves the sparkles.
void toolPanel(cairo_t* cr, double w, double h) {
    Rng rng("Makeup_tool_panel");
    roundRectPath(cr, 4, 4, w - 8, h - 16, 34);
    gradientShape(cr, hex(0xffe4f2), hex(0xf4a6cc), hex(0xb9558a), 3.5);
    roundRectPath(cr, 18, 16, w - 36, h - 44, 24);
    gradientShape(cr, hex(0xfff6fb), hex(0xffd8ea), hex(0xe6a2c4), 2);
    snowCap(cr, pal::kSnowShade, 30, w - 30, h - 14, 18, rng);
    sparkles(cr, rng, 6, 30, 20, w - 30, h - 40, 3, 6, pal::kWhite, 0.9);
}

}  // namespace

// Adds every spa picture to out. The painters for the face parts capture copies of the geometry
// and girl number, so they do not rely on locals of this function.
void addSpaPictures(PictureList& out) {
    placed(out, "Spa_BG.png", 768, 1024, 384, 512, spaBackground);
    const FaceGeom f = spaFace();
    // The girls are numbered from 1, as spaGirl requires. The closed lids are a picture of their
    // own for each girl, painted with that girl's look.
    for (int g = 1; g <= 3; ++g) {
        placed(out, "Girl_" + std::to_string(g) + "_Spa_char.png", 640, 820, 383, 517,
               [g](cairo_t* cr) { spaGirl(cr, g); });
        placed(out, "Character_" + std::to_string(g) + "_EyeBlink.png", 340, 100, 393, 562,
               [f, g](cairo_t* cr) { drawClosedLids(cr, f, girlLook(g)); });
    }
    placed(out, "Spa_Char_EyeWhite.png", 330, 90, 395, 555,
           [f](cairo_t* cr) { drawEyeWhites(cr, f); });
    placed(out, "Spa_Char_Ball.png", 300, 70, 397, 560,
           [f](cairo_t* cr) { drawIrises(cr, f, kIris); });
    placed(out, "Spa_Char_Brow.png", 330, 70, 399, 616,
           [f](cairo_t* cr) { drawBrows(cr, f, hex(0x8a5a34), 0); });
    placed(out, "Spa_Char_Lash.png", 360, 110, 397, 567,
           [f](cairo_t* cr) { drawLashes(cr, f, 0); });
    placed(out, "Spa_Char_Lips.png", 110, 60, 395, 414,
           [f](cairo_t* cr) { drawLips(cr, f, hex(0xf07a93), 0); });
    placed(out, "Char_Mask_Durt.png", 380, 440, 400, 536, dirtMask);
    // For the stains and dark circles the centre is written twice, once for the canvas and once
    // for the painter. The two must match, or the shape slides towards an edge of its small
    // picture and is cut.
    placed(out, "Char_DirtL.png", 120, 90, 298, 508,
           [](cairo_t* cr) { dirtSpot(cr, "dirtL", 298, 508, 44, 30); });
    placed(out, "Char_DirtR.png", 120, 90, 488, 508,
           [](cairo_t* cr) { dirtSpot(cr, "dirtR", 488, 508, 44, 30); });
    placed(out, "Char_DirtNose.png", 80, 76, 394, 487,  // room for the blotch's lumps
           [](cairo_t* cr) { dirtSpot(cr, "dirtN", 394, 487, 20, 18); });
    placed(out, "Char_Black_CircleL.png", 110, 40, 303, 532,
           [](cairo_t* cr) { darkCircle(cr, 303, 532); });
    placed(out, "Char_Black_CircleR.png", 110, 40, 494, 532,
           [](cairo_t* cr) { darkCircle(cr, 494, 532); });
    localJob(out, "Character_pimpal.png", 26, 26, pimple);
    // The tilt changes step by step along the brow, from 0.38 down to -0.22 radians on the left.
    // The right side uses the opposite sign, so the two sets mirror each other.
    for (int i = 1; i <= 6; ++i) {
        localJob(out, "EyeBro_Cut_L" + std::to_string(i) + ".png", 18, 26,
                 [i](cairo_t* cr, double w, double h) { strayHair(cr, w, h, 0.5 - 0.12 * i); });
        localJob(out, "EyeBro_Cut_R" + std::to_string(i) + ".png", 18, 26,
                 [i](cairo_t* cr, double w, double h) { strayHair(cr, w, h, -0.5 + 0.12 * i); });
    }
    placed(out, "Char_Mask_Sop.png", 380, 440, 396, 535,
           [](cairo_t* cr) { faceMask(cr, MaskKind::Soap); });
    placed(out, "Char_Mask_Pink.png", 380, 440, 396, 535,
           [](cairo_t* cr) { faceMask(cr, MaskKind::Pink); });
    placed(out, "Char_Mask_Blue.png", 380, 440, 396, 535,
           [](cairo_t* cr) { faceMask(cr, MaskKind::Blue); });

    localJob(out, "Makeup_tool_panel.png", 768, 200, toolPanel);
    localJob(out, "Makeup_next.png", 80, 90, nextArrow);
    localJob(out, "HInt_arrow.png", 140, 70, hintArrow);
    localJob(out, "Panal_Soap_Fill.png", 160, 110,
             [](cairo_t* cr, double w, double h) { soapDish(cr, w, h, true); });
    localJob(out, "Panal_Soap_Empty.png", 160, 110,
             [](cairo_t* cr, double w, double h) { soapDish(cr, w, h, false); });
    localJob(out, "Panal_Soap.png", 110, 80, [](cairo_t* cr, double w, double h) {
        soapBar(cr, w / 2, h / 2 - 4, w - 16, 48);
        Rng rng("held soap");
        // The highest centre is h - 11 = 69 and the largest radius 9, so bubbles reach 78 on the
        // 80-high canvas. The soap's top is at 60, so they overlap it and rise above it.
        bubbles(cr, rng, 5, 10, h - 28, w - 10, h - 11, 9);  // whole bubbles, none cut at the top
    });
    localJob(out, "Panal_towel.png", 150, 100,
             [](cairo_t* cr, double w, double h) { towel(cr, w, h, false); });
    localJob(out, "Use_towel.png", 150, 130,
             [](cairo_t* cr, double w, double h) { towel(cr, w, h, true); });
    localJob(out, "Panal_shower.png", 140, 180, shower);
    localJob(out, "Use_shower.png", 160, 200, shower);
    localJob(out, "Panal_Pink_Cream.png", 140, 110,
             [](cairo_t* cr, double w, double h) { creamJar(cr, w, h, hex(0xff9cc8)); });
    localJob(out, "Panal_Blue_Cream.png", 140, 110,
             [](cairo_t* cr, double w, double h) { creamJar(cr, w, h, hex(0x8fcff5)); });
    localJob(out, "Panal_Pink_Stick.png", 70, 160,
             [](cairo_t* cr, double w, double h) { creamStick(cr, w, h, hex(0xff9cc8)); });
    localJob(out, "Panal_Blue_Stick.png", 70, 160,
             [](cairo_t* cr, double w, double h) { creamStick(cr, w, h, hex(0x8fcff5)); });
    localJob(out, "Panal_plate.png", 200, 80, plate);
    localJob(out, "Panal_EyeMask_L.png", 84, 44,
             [](cairo_t* cr, double w, double h) { eyePatch(cr, w / 2, h / 2, w - 6, h - 6); });
    localJob(out, "Char_Use_MaskL.png", 130, 64,
             [](cairo_t* cr, double w, double h) { eyePatch(cr, w / 2, h / 2, w - 8, h - 8); });
    localJob(out, "Panal_PimpleRemover.png", 170, 50,
             [](cairo_t* cr, double w, double h) { pimpleRemover(cr, w, h, 16); });
    localJob(out, "Use_Pimple_Remover.png", 240, 60,
             [](cairo_t* cr, double w, double h) { pimpleRemover(cr, w, h, 15); });
    localJob(out, "Panal_steamer.png", 170, 200,
             [](cairo_t* cr, double w, double h) { steamer(cr, w, h, 56, 165); });
    localJob(out, "Use_steamer.png", 200, 220,
             [](cairo_t* cr, double w, double h) { steamer(cr, w, h, 71, 181); });
    localJob(out, "Panal_Eyebro_Cliper1.png", 150, 50,
             [](cairo_t* cr, double w, double h) { tweezers(cr, w, h, 10, h / 2, 6); });
    // The open and the closed tweezers use the same canvas size and tip position and differ only
    // in the gap. One can replace the other without the point jumping.
    localJob(out, "Use_EyeClipper_1.png", 180, 60,
             [](cairo_t* cr, double w, double h) { tweezers(cr, w, h, 20, 16, 16); });
    localJob(out, "Use_EyeClipper_2.png", 180, 60,
             [](cairo_t* cr, double w, double h) { tweezers(cr, w, h, 20, 16, 0); });
    localJob(out, "Panal_BlackCircle_Remover.png", 170, 50,
             [](cairo_t* cr, double w, double h) { lighterPen(cr, w, h, 14, h / 2); });
    localJob(out, "Use_EyeLighter_tool.png", 220, 60,
             [](cairo_t* cr, double w, double h) { lighterPen(cr, w, h, 20, 40); });
    localJob(out, "Panal_Powder.png", 150, 110, powderBox);
    localJob(out, "Panal_Powder_Spunch.png", 90, 70, sponge);
    localJob(out, "Panal_Kukamber_L.png", 112, 112,
             [](cairo_t* cr, double w, double h) { cucumber(cr, w, h, "cL"); });
    localJob(out, "Panal_Kukamber_R.png", 112, 112,
             [](cairo_t* cr, double w, double h) { cucumber(cr, w, h, "cR"); });
    localJob(out, "Water_Drop.png", 32, 42, [](cairo_t* cr, double w, double h) {
        dropPath(cr, w / 2, 14, 12, 26);
        radialFill(cr, w / 2 - 4, 18, 16, pal::kWhite, 0.95, hex(0x8fd0f5), 0.85);
        // The drop shape is built again for its outline, since the fill has used up the first
        // path.
        dropPath(cr, w / 2, 14, 12, 26);
        setRgb(cr, hex(0x3f8fd6), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        (void)h;
    });
    localJob(out, "CloseNormal.png", 40, 40, [](cairo_t* cr, double w, double h) {
        // The radius is 1 less than half the canvas, so the soft edge of the circle is not cut off
        // at the border.
        ellipsePath(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        radialFill(cr, w / 2, h / 2, w / 2, pal::kWhite, 1, hex(0xdbe8ff), 1);
    });
    localJob(out, "dummy_dot.png", 12, 12, [](cairo_t* cr, double w, double h) {
        ellipsePath(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        setRgb(cr, pal::kRose);
        cairo_fill(cr);
    });
}

}  // namespace gen
