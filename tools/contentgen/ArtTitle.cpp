// The title screen, the activity hub and the settings overlay: night sky, moon, reindeer, the
// hanging title board, round buttons and the four activity tiles.
#include <cmath>

#include "tools/contentgen/Style.h"

namespace gen {

namespace {

// Paints from far to near: sky, aurora, stars, mountains, hill with pines, then two snow drifts.
// Each layer hides the lower part of the one before it, so the order of the blocks is the depth
// order. Coordinates run y up on a 768 x 1024 page.
void nightBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    c.placeAt(384, 512);
    // One generator feeds the stars, both sparkle passes and the pines in turn. Adding, removing
    // or reordering a draw shifts everything random that comes after it in this picture.
    Rng rng("main_screen_bg");
    // Offset 0 is the top of the page and offset 1 lies at y 250, so the middle stop at 0.55 falls
    // at 1024 - 0.55 * 774, about y 598. Below 250 cairo repeats the last colour, which is where
    // the ground goes.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 1024, 0, 250);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.035, 0.07, 0.22);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.16, 0.24, 0.52);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.42, 0.45, 0.75);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the source, so the local one can be dropped as soon
    // as the paint is done.
    cairo_pattern_destroy(sky);
    // aurora ribbons
    for (int i = 0; i < 3; ++i) {
        // The ribbons sit at y 860, 805 and 750 with widths 70, 58 and 46. Their ends at x -40 and
        // 820 lie outside the page, so the blunt line caps do not show.
        const double y = 860 - i * 55;
        cairo_move_to(cr, -40, y);
        cairo_curve_to(cr, 200, y + 90, 420, y - 110, 820, y + 40);
        setRgb(cr, i == 1 ? hex(0x7ff0d0) : hex(0x6fd8f0), 0.10);
        cairo_set_line_width(cr, 70 - i * 12);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 140; ++i) {
        // Each star takes four draws in a fixed order: x, y, radius and, further down, its
        // opacity.
        const double x = rng.range(0, 768), y = rng.range(430, 1024), r = rng.range(0.8, 2.2);
        ellipsePath(cr, x, y, r, r);
        setRgb(cr, pal::kWhite, rng.range(0.5, 1.0));
        cairo_fill(cr);
    }
    sparkles(cr, rng, 14, 20, 520, 748, 1000, 5, 10, pal::kWhite, 0.9);
    // far mountains
    cairo_move_to(cr, 0, 300);
    const double peaks[][2] = {{0, 430},   {90, 520},  {190, 440}, {300, 560},
                               {420, 450}, {520, 540}, {640, 440}, {768, 510}};
    // The ridge is closed along a flat base at y 300. The hill painted later covers that edge,
    // since its curve is bounded by control points at 340 and above.
    for (auto& p : peaks) cairo_line_to(cr, p[0], p[1]);
    cairo_line_to(cr, 768, 300);
    cairo_close_path(cr);
    gradientShape(cr, hex(0x5a6aaa), hex(0x34457f), hex(0x2c3a70), 0);
    // The odd entries are the high peaks. The bound is the length of the array, and i + 1 < 8
    // stops after 1, 3 and 5, so the half peak at the right page edge gets no cap.
    for (int i = 1; i + 1 < 8; i += 2) {  // snowy tops of the higher peaks
        const double x = peaks[i][0], y = peaks[i][1];
        // The cap's lower corners fall faster than the slopes, which keeps the snow inside the
        // mountain. On the first peak the left slope has dropped 38 at x - 38, while the cap's
        // corner there is 46 down.
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 38, y - 46);
        cairo_line_to(cr, x - 14, y - 36);
        cairo_line_to(cr, x + 4, y - 50);
        cairo_line_to(cr, x + 24, y - 36);
        cairo_line_to(cr, x + 42, y - 48);
        cairo_close_path(cr);
        setRgb(cr, hex(0xdfe8ff), 0.85);
        cairo_fill(cr);
    }
    // a band of snowy pines on the middle hill
    cairo_move_to(cr, 0, 380);
    // This hill and both drifts are closed down to y 0, so each fills everything beneath its crest
    // and no gap can open between the layers.
    cairo_curve_to(cr, 200, 430, 500, 340, 768, 410);
    cairo_line_to(cr, 768, 0);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    gradientShape(cr, hex(0xc6d8f5), hex(0x8fa8db), hex(0x7a90c8), 0);
    // Trees stand about 50 apart with up to 12 of jitter, and a sine wave varies their height on
    // the hill. The highest base is 370 + 25 + 8 = 403, which becomes 373 after the 30 taken off
    // below; that is still under the crest, so the trees are rooted in the snow.
    for (int i = 0; i < 16; ++i) {
        const double x = 10 + i * 50 + rng.range(-12, 12);
        const double base = 370 + 25 * std::sin(i * 0.8) + rng.range(-8, 8);
        pine(cr, x, base - 30, rng.range(110, 170), hex(0x24506a), hex(0xeaf3ff));
    }
    // foreground snow drifts where the girls stand
    cairo_move_to(cr, 0, 260);
    // Painted after the pines, so the near snow can overlap whatever of the hill and trees reaches
    // down this far.
    cairo_curve_to(cr, 160, 320, 330, 220, 480, 250);
    cairo_curve_to(cr, 600, 275, 700, 300, 768, 280);
    cairo_line_to(cr, 768, 0);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    gradientShape(cr, pal::kWhite, hex(0xcfe0f7), hex(0xa9c2e8), 0);
    cairo_move_to(cr, 0, 130);
    cairo_curve_to(cr, 250, 190, 520, 120, 768, 170);
    cairo_line_to(cr, 768, 0);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    gradientShape(cr, hex(0xf7fbff), hex(0xdce9fb), hex(0xa9c2e8), 0);
    sparkles(cr, rng, 22, 0, 10, 768, 280, 2, 5, pal::kWhite, 0.9);
}

// ---- the game's name ---------------------------------------------------------------------------

// Letters drawn as pen strokes (centre lines in em units, baseline at 0, x-height 1), so the name
// looks the same on every machine without a font.
struct Glyph {
    // Advance in em units without the space between letters; gameName adds that itself. In each
    // stroke the flag picks smoothClosedPath over smoothOpenPath.
    double width;
    std::vector<std::pair<std::vector<Pt>, bool>> strokes;  // points, closed
};

// Twelve points, 30 degrees apart, starting at the right. The first point is not repeated at the
// end, so the stroke has to be flagged as closed. With centre 0.46, 0.5 and radii 0.46, 0.5 the
// ring spans 0 to 0.92 across and 0 to 1 in height, exactly one glyph cell.
std::vector<Pt> ring(double cx, double cy, double rx, double ry) {
    std::vector<Pt> pts;
    for (int i = 0; i < 12; ++i)
        pts.push_back({cx + rx * std::cos(i * M_PI / 6), cy + ry * std::sin(i * M_PI / 6)});
    return pts;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// Entries are the letters of the name in reading order, not an alphabet, which is why the double
// letter appears twice.
const std::vector<Glyph>& frostella() {
    static const std::vector<Glyph> g = {
        {0.8,
         {{{{0, 0}, {0.01, 0.75}, {0, 1.45}}, false},
          {{{0, 1.45}, {0.4, 1.48}, {0.8, 1.56}}, false},
          {{{0, 0.8}, {0.58, 0.82}}, false}}},
        {0.62, {{{{0, 0}, {0, 1}}, false}, {{{0, 0.55}, {0.22, 0.92}, {0.6, 1.0}}, false}}},
        {0.92, {{ring(0.46, 0.5, 0.46, 0.5), true}}},
        {0.8,
         {{{{0.72, 0.86},
            {0.42, 1.0},
            {0.1, 0.84},
            {0.16, 0.58},
            {0.46, 0.5},
            {0.74, 0.38},
            {0.7, 0.1},
            {0.38, 0.0},
            {0.04, 0.16}},
           false}}},
        {0.66,
         {{{{0.25, 1.38}, {0.25, 0.6}, {0.27, 0.16}, {0.45, 0.0}, {0.66, 0.1}}, false},
          {{{0, 1.0}, {0.6, 1.0}}, false}}},
        {0.9,
         {{{{0.06, 0.5},
            {0.86, 0.52},
            {0.8, 0.86},
            {0.45, 1.0},
            {0.1, 0.82},
            {0.04, 0.45},
            {0.16, 0.12},
            {0.47, 0.0},
            {0.82, 0.14}},
           false}}},
        {0.5, {{{{0.12, 1.55}, {0.12, 0.7}, {0.14, 0.16}, {0.3, 0.0}, {0.48, 0.08}}, false}}},
        {0.5, {{{{0.12, 1.55}, {0.12, 0.7}, {0.14, 0.16}, {0.3, 0.0}, {0.48, 0.08}}, false}}},
        {1.0,
         {{ring(0.42, 0.5, 0.41, 0.5), true},
          {{{0.86, 1.0}, {0.86, 0.4}, {0.88, 0.08}, {1.0, 0.0}}, false}}},
    };
    return g;
}

// "Frostella" centred on x, its baseline at y (y up), em points tall to the x-height: icy letters
// with a white rim and a dark outline, each a little tilted and bobbing for a friendly bounce.
void gameName(cairo_t* cr, double x, double y, double em) {
    const auto& glyphs = frostella();
    const double gap = 0.2, pen = 0.27 * em;
    // Starting at minus one gap cancels the extra gap the loop adds after the last letter. The
    // nine widths sum to 6.7 and the eight inner gaps to 1.6, giving 8.3 em; at em 62 that is
    // about 515 units.
    double width = -gap;
    for (const Glyph& gl : glyphs) width += gl.width + gap;
    // Lays out the letters from left to right and calls paint once for each, with that letter's
    // outline as the current path. Every pass recomputes the same positions, so the layers line
    // up.
    auto eachLetter = [&](const std::function<void()>& paint) {
        double at = x - width * em / 2;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Glyph& gl = glyphs[i];
            cairo_save(cr);
            // Letters at even positions sit 4 up and those at odd positions 4 down, with opposite
            // tilts of 0.05 radians. Moving to the middle of the baseline before rotating and back
            // afterwards makes each letter turn about that point instead of its left corner.
            cairo_translate(cr, at + gl.width * em / 2, y + (i % 2 ? -4 : 4));
            cairo_rotate(cr, (i % 2 ? 1 : -1) * 0.05);
            cairo_translate(cr, -gl.width * em / 2, 0);
            // Drops anything left over from earlier drawing, so paint sees the strokes of this one
            // letter.
            cairo_new_path(cr);
            for (const auto& [pts, closed] : gl.strokes) {
                std::vector<Pt> p;
                for (const Pt& q : pts) p.push_back({q.x * em, q.y * em});
                if (closed)
                    smoothClosedPath(cr, p);
                else
                    smoothOpenPath(cr, p);
            }
            // Restoring removes the tilt but keeps the path, because cairo stores path points
            // already transformed. The paint callback therefore works in page coordinates, and a
            // gradient set there runs straight across all letters.
            cairo_restore(cr);
            paint();
            at += (gl.width + gap) * em;
        }
    };
    // Round caps and joins give the strokes their soft ends. The settings hold for all passes
    // below, since the save and restore pairs sit inside them.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    shadow(cr, x, y + 0.2 * em, width * em * 0.55, em * 0.9, 0.25);
    // each pass over every letter, so no letter's outline covers its neighbour's face
    eachLetter([&] {
        // The three main passes stroke the same centre lines with ever thinner pens. At em 62 the
        // pen is 16.74, so the widths are 27.74, 21.74 and 16.74, leaving 3 units of dark outline
        // and 2.5 of white rim on each side.
        setRgb(cr, pal::kOutline);
        cairo_set_line_width(cr, pen + 11);
        cairo_stroke(cr);
    });
    eachLetter([&] {
        setRgb(cr, pal::kWhite);
        cairo_set_line_width(cr, pen + 5);
        cairo_stroke(cr);
    });
    // Runs from just above the tallest letter, 1.56 em, to just below the baseline, so one
    // light-to-dark sweep is shared by the whole name.
    cairo_pattern_t* ice = cairo_pattern_create_linear(0, y + 1.6 * em, 0, y - 0.1 * em);
    cairo_pattern_add_color_stop_rgb(ice, 0, 0.80, 0.95, 1.0);
    cairo_pattern_add_color_stop_rgb(ice, 0.55, 0.45, 0.76, 0.98);
    cairo_pattern_add_color_stop_rgb(ice, 1, 0.25, 0.52, 0.88);
    eachLetter([&] {
        cairo_set_source(cr, ice);
        cairo_set_line_width(cr, pen);
        cairo_stroke(cr);
    });
    // The pattern must outlive the pass above, whose callback sets it anew for each letter. That
    // pass has finished by the time eachLetter returns.
    cairo_pattern_destroy(ice);
    eachLetter([&] {  // a soft gleam along the upper left of each stroke
        cairo_save(cr);
        cairo_translate(cr, -pen * 0.18, pen * 0.2);
        setRgb(cr, pal::kWhite, 0.45);
        cairo_set_line_width(cr, pen * 0.25);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
    // A separate generator keeps these sparkles independent of the caller's random sequence.
    Rng rng("game name");
    sparkles(cr, rng, 5, x - width * em / 2, y - 0.2 * em, x + width * em / 2, y + 1.5 * em, 4, 8,
             pal::kWhite, 0.95);
}

// The numbers belong to a 954 x 300 picture: 477 is its middle and also the middle of the board,
// which spans 150 to 804. Mirrored details are placed with a side factor of -1 or 1 around that
// axis.
void titleBoard(Canvas& c) {
    cairo_t* cr = c.cr();
    c.local();
    Rng rng("main_screen_title");
    // The board is narrower than its picture: the ropes hang at x 182 and 772 of the picture, and
    // the reindeer flies behind the board's top-left corner, so the corner is kept small.
    const double x0 = 150, x1 = 804, y0 = 62, y1 = 258;
    shadow(cr, 477, 150, 380, 120, 0.35);
    roundRectPath(cr, x0, y0, x1 - x0, y1 - y0, 46);
    gradientShape(cr, hex(0xd9f1ff), hex(0x69aee8), hex(0x2f5f9e), 5);
    // The panel is inset by 18 on all sides and given a smaller corner radius, 32 against 46, so
    // the frame keeps a fairly even width around the corners.
    roundRectPath(cr, x0 + 18, y0 + 18, x1 - x0 - 36, y1 - y0 - 36, 32);
    gradientShape(cr, hex(0xfbe3f6), hex(0xd7b8f3), hex(0x9b7ad0), 2.5);
    // a row of small snowflakes along the inner border
    for (int i = 0; i < 13; ++i) {
        // Thirteen flakes have twelve spaces between them, hence the division by 12. They run from
        // x 200 to 754, about 46 apart.
        const double x = x0 + 50 + i * (x1 - x0 - 100) / 12.0;
        snowflake(cr, x, y0 + 36, 7, 1.6, pal::kWhite, 0.8);
        snowflake(cr, x, y1 - 36, 7, 1.6, pal::kWhite, 0.8);
    }
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        starPath(cr, 477 + side * 290, 140, 20, 9, 5, side * 12);
        softShape(cr, pal::kGold, 2.5);
        cairo_restore(cr);
    }
    // With the baseline at 108 and 62 units to the em, the tallest letter reaches about 108 + 1.56
    // * 62 = 205. That puts the name between the flake rows at y 98 and 222.
    gameName(cr, 477, 108, 62);
    sparkles(cr, rng, 10, x0 + 40, y0 + 40, x1 - 40, y1 - 40, 4, 8, pal::kWhite, 0.9);
    // holly in the top corners
    for (double side : {-1.0, 1.0}) {
        const double hx = 477 + side * 305, hy = y1 - 6;
        for (double a : {-0.5, 0.5}) {
            cairo_save(cr);
            cairo_translate(cr, hx + side * 8, hy);
            // A leaf lies along the local x axis with its inner end at the origin. The half turn
            // on the left side makes the leaves point outward there too, and the 0.5 radian angles
            // spread each pair.
            cairo_rotate(cr, a * side + (side > 0 ? 0 : M_PI));
            ellipsePath(cr, 26, 0, 26, 11);
            softShape(cr, pal::kGreen, 2);
            cairo_restore(cr);
        }
        // The berries come after the leaves to cover the point where they meet; the middle one is
        // raised by 8.
        for (int k = 0; k < 3; ++k) {
            ellipsePath(cr, hx + (k - 1) * 9, hy + (k == 1 ? 8 : 0), 8, 8);
            softShape(cr, pal::kRed, 1.5);
        }
    }
    // Snow goes on after the panel and holly so that it lies over them along the board's upper
    // edge. It draws from the generator after the sparkles and before the icicles.
    snowCap(cr, pal::kSnowShade, x0 + 20, x1 - 20, y1, 30, rng);
    // Uneven spacing avoids a comb-like row. The roots start 4 units inside the board's lower
    // edge, so no gap appears between ice and frame.
    for (double x : {250.0, 320.0, 400.0, 560.0, 640.0, 700.0})
        icicle(cr, x, y0 + 4, 12, rng.range(22, 40));
}

void titleLight(Canvas& c) {
    cairo_t* cr = c.cr();
    c.local();
    const double cx = 160, cy = 160;
    glow(cr, cx, cy, 150, hex(0xfff3c8), 0.55);
    // Twelve wedges, 30 degrees apart and 0.1 radians wide, which is about 15 units at the outer
    // end. They do not overlap, so their translucent fills do not add up.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 155 * std::cos(a - 0.05), cy + 155 * std::sin(a - 0.05));
        cairo_line_to(cr, cx + 155 * std::cos(a + 0.05), cy + 155 * std::sin(a + 0.05));
        cairo_close_path(cr);
        // Fades to zero opacity at radius 155, the length of the ray. As half the picture is 160,
        // the light dies out before the picture's edge.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 155);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.97, 0.85, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    twinkle(cr, cx, cy, 40, pal::kWhite, 0.85);
    Rng rng("light");
    sparkles(cr, rng, 8, 40, 40, 280, 280, 4, 9, pal::kWhite, 0.8);
}

// The halo's radius of 112 is just below the 115 from centre to edge of the 230-unit picture,
// which leaves the glow uncut. The disc is shaded from a point up and to the left.
void moon(Canvas& c) {
    cairo_t* cr = c.cr();
    c.local();
    const double cx = 115, cy = 115, r = 78;
    glow(cr, cx, cy, 112, hex(0xfff6d0), 0.45);
    ellipsePath(cr, cx, cy, r, r);
    radialFill(cr, cx - 20, cy + 20, r * 1.3, hex(0xfffbe8), 1, hex(0xf0d98a), 1);
    ellipsePath(cr, cx, cy, r, r);
    setRgb(cr, hex(0xd8b95e));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double craters[][3] = {{-30, 22, 15}, {18, 34, 10}, {28, -18, 18},
                                 {-20, -34, 9}, {-44, -6, 7}, {46, 10, 6}};
    // Entries are the offset from the centre and a radius. The farthest reach is about 53, for the
    // crater at 46, 10 with radius 6, well inside the disc of 78, so no crater crosses the rim.
    for (auto& k : craters) {
        ellipsePath(cr, cx + k[0], cy + k[1], k[2], k[2] * 0.9);
        radialFill(cr, cx + k[0] + 3, cy + k[1] - 3, k[2], hex(0xe3c677), 0.9, hex(0xf2dc95), 0.6);
    }
    shine(cr, cx - 30, cy + 40, 30, 16, 0.5);
}

void deerShadow(Canvas& c) {
    cairo_t* cr = c.cr();
    c.local();
    // A reindeer leaping up and to the right: one dark translucent silhouette with a faint
    // moonlit rim, so it reads against the night sky. Drawn opaque into a group and painted once,
    // so overlapping parts leave no seams.
    const Rgb ink = hex(0x16204a), rim = hex(0xc8dcff);
    // Each row runs from the top of a leg to its hoof, in the animal's own coordinates with the
    // body centred on the origin.
    const double legs[][4] = {
        {36, -10, 74, -38}, {28, -12, 60, -46}, {-36, -8, -82, -30}, {-42, -6, -90, -16}};
    // Every part, widened by pad on all sides (pad 0: the silhouette itself).
    auto shapes = [&](double pad, Rgb colour, double alpha) {
        setRgb(cr, colour, alpha);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        ellipsePath(cr, 0, 0, 52, 20);  // body
        smoothClosedPath(cr, {{34, 8},
                              {52, 30},
                              {62, 46},
                              {74, 50},
                              {80, 44},
                              {66, 34},
                              {54, 14},
                              {44, -6}});  // neck and head
        ellipsePath(cr, 77, 44, 13, 8);    // muzzle
        ellipsePath(cr, -52, 10, 10, 6);   // tail
        cairo_set_line_width(cr, 2 * pad);
        // A stroke of width 2 * pad reaches pad beyond the outline, which is how the filled parts
        // grow. At pad 0 there is nothing to add.
        if (pad > 0) cairo_stroke_preserve(cr);
        // The stroked outlines were gathered in one path. It is cleared here because the fills
        // below need each part alone.
        cairo_new_path(cr);
        // each part filled on its own, so opposite windings cannot cut holes
        ellipsePath(cr, 0, 0, 52, 20);
        cairo_fill(cr);
        smoothClosedPath(
            cr, {{34, 8}, {52, 30}, {62, 46}, {74, 50}, {80, 44}, {66, 34}, {54, 14}, {44, -6}});
        cairo_fill(cr);
        ellipsePath(cr, 77, 44, 13, 8);
        cairo_fill(cr);
        ellipsePath(cr, -52, 10, 10, 6);
        cairo_fill(cr);
        // Legs and antlers are lines, so they widen through the pen: legs go from 8 to 15 and
        // antlers from 4 to 11 at pad 3.5, the same 3.5 on each side as the body.
        cairo_set_line_width(cr, 8 + 2 * pad);  // legs stretched fore and back
        for (auto& l : legs) {
            cairo_move_to(cr, l[0], l[1]);
            cairo_curve_to(cr, (l[0] + l[2]) / 2, l[1] - 8, (l[0] + l[2]) / 2, l[3] + 6, l[2],
                           l[3]);
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, 4 + 2 * pad);  // antlers, from inside the head
        // The second antler is a copy of the first moved 8 units back. Each has a curved main beam
        // and two straight tines.
        for (double s : {0.0, 8.0}) {
            cairo_move_to(cr, 68 - s, 42);
            cairo_curve_to(cr, 60 - s, 70, 48 - s, 78, 40 - s, 92);
            cairo_move_to(cr, 60 - s, 66);
            cairo_line_to(cr, 72 - s, 82);
            cairo_move_to(cr, 52 - s, 76);
            cairo_line_to(cr, 56 - s, 94);
        }
        cairo_stroke(cr);
    };
    // The group saves the graphics state as well, and popping it restores that state, so the
    // translate, scale and rotate below do not affect the final paint.
    cairo_push_group(cr);
    cairo_translate(cr, 110, 60);
    // Cairo applies these to a point in reverse order: it is rotated, then shrunk, then moved. The
    // 0.32 radian turn, about 18 degrees, lifts the head for the leap.
    cairo_scale(cr, 0.86, 0.86);  // antler tips, hooves and the rim stay inside the picture
    cairo_rotate(cr, 0.32);
    // The rim goes first in the widened form and the solid ink covers its middle, leaving a border
    // 3.5 units wide before scaling.
    shapes(3.5, rim, 0.45);
    shapes(0, ink, 1);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.88);
}

void rope(Canvas& c) {
    cairo_t* cr = c.cr();
    c.local();
    // Size is read from the canvas, so a longer picture gets more twist marks, 9 units apart,
    // instead of stretched ones.
    const double w = c.width(), h = c.height();
    roundRectPath(cr, w / 2 - 5, 2, 10, h - 4, 5);
    gradientShape(cr, hex(0xe2b27a), hex(0xb47a44), hex(0x7a4a22), 1.5);
    setRgb(cr, hex(0x7a4a22), 0.7);
    cairo_set_line_width(cr, 1.6);
    for (double y = 6; y < h - 4; y += 9) {
        cairo_move_to(cr, w / 2 - 5, y);
        cairo_line_to(cr, w / 2 + 5, y + 6);
    }
    cairo_stroke(cr);
    ellipsePath(cr, w / 2, h - 10, 8, 7);  // knot at the board
    softShape(cr, hex(0xc68c52), 1.5);
}

// Round blue button with an icon drawn by the callback around the centre.
void button(Canvas& c, const std::function<void(cairo_t*, double, double, double)>& icon,
            Rgb top = hex(0x8fdcff), Rgb bottom = hex(0x2d86d6)) {
    cairo_t* cr = c.cr();
    c.local();
    // The 4-unit margin leaves space around the badge. Icons receive this radius and scale
    // themselves to it: a 92-unit picture gives 42, an 86-unit one 39 and a 104-unit one 48.
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 4;
    badge(cr, cx, cy, r, top, bottom);
    icon(cr, cx, cy, r);
}

void speakerIcon(cairo_t* cr, double cx, double cy, double r, bool on) {
    // Icon shapes are laid out for a badge of radius 40 and multiplied by k, so one drawing serves
    // all button sizes. At r 42, k is 1.05. The other icons that define k work the same way.
    const double k = r / 40;
    cairo_move_to(cr, cx - 22 * k, cy - 9 * k);
    cairo_line_to(cr, cx - 10 * k, cy - 9 * k);
    cairo_line_to(cr, cx + 4 * k, cy - 22 * k);
    cairo_line_to(cr, cx + 4 * k, cy + 22 * k);
    cairo_line_to(cr, cx - 10 * k, cy + 9 * k);
    cairo_line_to(cr, cx - 22 * k, cy + 9 * k);
    cairo_close_path(cr);
    iconFill(cr, pal::kOutline);
    if (on) {
        for (double rr : {12.0, 21.0}) {
            // Without a new sub-path cairo would join the arc to any existing current point with a
            // straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + 6 * k, cy, rr * k, -0.8, 0.8);
            setRgb(cr, pal::kOutline, 0.6);
            cairo_set_line_width(cr, 7 * k);
            // Keeping the path lets the white line run down the middle of the dark one. Widths of
            // 7 and 4 leave 1.5 units of edge on each side.
            cairo_stroke_preserve(cr);
            setRgb(cr, pal::kWhite);
            cairo_set_line_width(cr, 4 * k);
            cairo_stroke(cr);
        }
    } else {
        // Both bars are drawn dark first and then both in colour. Finishing one bar before the
        // other would put a dark edge across the crossing.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, cx + 12 * k, cy - 10 * k);
            cairo_line_to(cr, cx + 30 * k, cy + 10 * k);
            cairo_move_to(cr, cx + 12 * k, cy + 10 * k);
            cairo_line_to(cr, cx + 30 * k, cy - 10 * k);
            setRgb(cr, pass == 0 ? pal::kOutline : pal::kRose, pass == 0 ? 0.7 : 1);
            cairo_set_line_width(cr, (pass == 0 ? 9 : 5) * k);
            cairo_stroke(cr);
        }
    }
}

void gearIcon(cairo_t* cr, double cx, double cy, double r) {
    const double k = r / 40;
    cairo_new_sub_path(cr);
    // Even steps are teeth at radius 24 and odd steps are gaps at 17, eight of each. Cairo links
    // one arc to the next with a straight line, and since each arc spans 0.4 radians at a spacing
    // of about 0.39, those links form almost radial tooth sides.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, rr = (i % 2 == 0) ? 24 * k : 17 * k;
        cairo_arc(cr, cx, cy, rr, a0 - 0.2, a0 + 0.2);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 8 * k, 2 * M_PI, 0);
    cairo_close_path(cr);
    // The even-odd rule counts the inner circle as outside, which opens the hole in the hub.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    iconFill(cr, pal::kOutline);
    // The fill rule is context state, so it is put back to cairo's default for whatever is drawn
    // next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void menuIcon(cairo_t* cr, double cx, double cy, double r) {
    const double k = r / 40, s = 14 * k;
    for (int i = 0; i < 4; ++i) {
        // Squares of side 14 start at -16 or 2 from the centre on both axes, leaving a 4-unit gap
        // that is centred on the badge.
        const double x = cx + (i % 2 == 0 ? -s - 2 * k : 2 * k),
                     y = cy + (i < 2 ? 2 * k : -s - 2 * k);
        roundRectPath(cr, x, y, s, s, 4 * k);
    }
    iconFill(cr, pal::kOutline);
}

void shareIcon(cairo_t* cr, double cx, double cy, double r) {
    const double k = r / 40;
    const Pt a{cx + 14 * k, cy + 16 * k}, b{cx - 16 * k, cy}, d{cx + 14 * k, cy - 16 * k};
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, d.x, d.y);
        setRgb(cr, pass == 0 ? pal::kOutline : pal::kWhite, pass == 0 ? 0.7 : 1);
        cairo_set_line_width(cr, (pass == 0 ? 8 : 4.5) * k);
        cairo_stroke(cr);
    }
    // The dots come after the links so that they hide the line ends and the corner at the left.
    for (const Pt& p : {a, b, d}) {
        ellipsePath(cr, p.x, p.y, 8 * k, 8 * k);
        iconFill(cr, pal::kOutline);
    }
}

void homeIcon(cairo_t* cr, double cx, double cy, double r) {
    const double k = r / 40;
    // One continuous outline from the roof's tip, y up. The door is a notch open at the bottom, so
    // it needs no separate hole or fill rule.
    cairo_move_to(cr, cx, cy + 24 * k);
    cairo_line_to(cr, cx + 26 * k, cy + 2 * k);
    cairo_line_to(cr, cx + 18 * k, cy + 2 * k);
    cairo_line_to(cr, cx + 18 * k, cy - 20 * k);
    cairo_line_to(cr, cx + 5 * k, cy - 20 * k);
    cairo_line_to(cr, cx + 5 * k, cy - 6 * k);
    cairo_line_to(cr, cx - 5 * k, cy - 6 * k);
    cairo_line_to(cr, cx - 5 * k, cy - 20 * k);
    cairo_line_to(cr, cx - 18 * k, cy - 20 * k);
    cairo_line_to(cr, cx - 18 * k, cy + 2 * k);
    cairo_line_to(cr, cx - 26 * k, cy + 2 * k);
    cairo_close_path(cr);
    iconFill(cr, pal::kOutline);
}

void starIcon(cairo_t* cr, double cx, double cy, double r) {
    // Proportions are taken straight from r here instead of the 40-unit layout.
    starPath(cr, cx, cy - r * 0.03, r * 0.62, r * 0.27, 5);
    softShape(cr, pal::kGold, 3);
    shine(cr, cx - r * 0.12, cy + r * 0.18, r * 0.18, r * 0.1, 0.8);
}

// ---- hub tiles ---------------------------------------------------------------------------------

void tileSpa(cairo_t* cr, Rng& rng) {
    // a bath basin of foam with a soap bar, a rolled towel and a cream jar
    ellipsePath(cr, 160, 110, 110, 34);
    softShape(cr, hex(0xf7fbff), 3);
    cairo_move_to(cr, 50, 110);
    cairo_curve_to(cr, 60, 40, 260, 40, 270, 110);
    cairo_close_path(cr);
    softShape(cr, hex(0x9fd8f5), 3);
    // Foam is painted after the basin and starts at y 112, just above the rim at 110, so the puffs
    // rise over the edge. Later puffs overlap earlier ones.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.range(70, 250), y = rng.range(112, 150), r = rng.range(12, 24);
        ellipsePath(cr, x, y, r, r * 0.9);
        gradientShape(cr, pal::kWhite, hex(0xdcecfb), hex(0xa8c8ea), 1.5);
    }
    for (int i = 0; i < 9; ++i) {
        const double x = rng.range(60, 270), y = rng.range(170, 280), r = rng.range(6, 16);
        ellipsePath(cr, x, y, r, r);
        setRgb(cr, pal::kWhite, 0.35);
        // The circle is kept after the faint fill so that the same path can be stroked as the
        // bubble's brighter skin.
        cairo_fill_preserve(cr);
        setRgb(cr, pal::kWhite, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        shine(cr, x - r * 0.35, y + r * 0.35, r * 0.3, r * 0.2, 0.9);
    }
    // The soap and jar follow the random foam and bubbles, so they stay fully visible wherever
    // those land.
    roundRectPath(cr, 190, 150, 80, 46, 18);
    softShape(cr, pal::kPink, 3);
    shine(cr, 215, 182, 18, 7);
    ellipsePath(cr, 90, 190, 36, 28);
    softShape(cr, hex(0xfff1a8), 3);
    ellipsePath(cr, 90, 200, 30, 10);
    softShape(cr, hex(0xfffbe6), 2);
}

void tileMakeup(cairo_t* cr) {
    // a lipstick, a round blush compact with a brush, and a little mirror
    ellipsePath(cr, 185, 95, 78, 40);
    softShape(cr, hex(0xf4c1dc), 3);
    ellipsePath(cr, 185, 100, 58, 26);
    radialFill(cr, 185, 100, 60, hex(0xffa3c4), 1, hex(0xe9558f), 1);
    shine(cr, 165, 110, 18, 7);
    roundRectPath(cr, 70, 60, 46, 90, 8);
    softShape(cr, pal::kGold, 3);
    roundRectPath(cr, 76, 150, 34, 50, 6);
    softShape(cr, hex(0xf0e6f6), 2.5);
    cairo_move_to(cr, 79, 200);
    cairo_line_to(cr, 79, 240);
    cairo_curve_to(cr, 85, 262, 105, 262, 107, 250);
    cairo_line_to(cr, 107, 200);
    cairo_close_path(cr);
    softShape(cr, pal::kRed, 3);
    shine(cr, 88, 235, 5, 14);
    cairo_save(cr);
    // The brush is drawn upright around its own origin and leaned over by the rotation. Its head
    // covers local y 18 to 78 and the handle ends at 30, so the two overlap without a gap.
    cairo_translate(cr, 210, 200);
    cairo_rotate(cr, -0.6);
    roundRectPath(cr, -8, -70, 16, 100, 7);
    softShape(cr, pal::kWood, 2.5);
    ellipsePath(cr, 0, 48, 22, 30);
    softShape(cr, hex(0xf7b9d6), 2.5);
    cairo_restore(cr);
}

void tileDress(cairo_t* cr) {
    // a ball dress on a hanger with a pair of shoes
    cairo_set_line_width(cr, 6);
    setRgb(cr, hex(0x8a8fa8));
    cairo_move_to(cr, 160, 262);
    cairo_curve_to(cr, 160, 285, 185, 285, 185, 270);
    cairo_stroke(cr);
    cairo_move_to(cr, 160, 262);
    cairo_line_to(cr, 80, 225);
    cairo_line_to(cr, 240, 225);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The dress is closed as one outline and filled over the hanger, hiding the part of the bar
    // that runs behind the shoulders.
    cairo_move_to(cr, 125, 228);
    cairo_curve_to(cr, 130, 190, 128, 175, 132, 160);
    cairo_curve_to(cr, 90, 110, 70, 70, 60, 40);
    cairo_curve_to(cr, 120, 28, 200, 28, 260, 40);
    cairo_curve_to(cr, 250, 70, 230, 110, 188, 160);
    cairo_curve_to(cr, 192, 175, 190, 190, 195, 228);
    cairo_curve_to(cr, 175, 215, 145, 215, 125, 228);
    cairo_close_path(cr);
    softShape(cr, hex(0x7fc8ff), 3);
    cairo_move_to(cr, 128, 164);
    cairo_curve_to(cr, 150, 172, 170, 172, 192, 164);
    setRgb(cr, pal::kWhite, 0.9);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Seven flakes run from x 80 to 242, alternating between y 58 and 88 in a zigzag along the
    // skirt.
    for (int i = 0; i < 7; ++i) snowflake(cr, 80 + i * 27, 58 + (i % 2) * 30, 7, 1.8, pal::kWhite);
    for (double x : {226.0, 256.0}) {
        cairo_move_to(cr, x - 16, 40);
        cairo_curve_to(cr, x - 18, 70, x + 4, 70, x + 16, 56);
        cairo_line_to(cr, x + 20, 40);
        cairo_close_path(cr);
        softShape(cr, pal::kRose, 2.5);
    }
}

void tileGift(cairo_t* cr) {
    roundRectPath(cr, 70, 40, 180, 150, 10);
    softShape(cr, hex(0x58c48a), 3);
    // The lid is 12 wider than the box on each side and starts at y 180, 10 below the box's top,
    // so it overlaps the body.
    roundRectPath(cr, 58, 180, 204, 44, 10);
    softShape(cr, hex(0x6fd89e), 3);
    cairo_rectangle(cr, 145, 40, 30, 184);
    softShape(cr, pal::kRed, 2.5);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 160, 226);
        cairo_curve_to(cr, 160 + side * 20, 290, 160 + side * 80, 280, 160 + side * 60, 236);
        cairo_close_path(cr);
        softShape(cr, pal::kRed, 2.5);
    }
    // The knot is drawn last of the bow to cover the point where both loops start.
    ellipsePath(cr, 160, 230, 14, 12);
    softShape(cr, pal::kRed, 2.5);
    for (int i = 0; i < 6; ++i)
        snowflake(cr, 95 + (i % 3) * 140 / 2.0 * 1.2, 80 + (i / 3) * 60, 9, 2, pal::kWhite, 0.9);
}

// Expects n from 1 to 4, because it indexes the four frame colours with n - 1. The switch sends 4
// to its default branch, so a further tile needs both a colour and a case.
void levelTile(Canvas& c, int n) {
    cairo_t* cr = c.cr();
    c.local();
    Rng rng("Level_" + std::to_string(n));
    const Rgb colours[] = {hex(0xff9ccc), hex(0xc9a2ff), hex(0x8fd3ff), hex(0x8fe0b0)};
    // the frame's top at 312 leaves room for its snow cap below the picture's top edge (330)
    tileFrame(cr, 8, 6, 304, 306, 40, colours[n - 1], rng);
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    // The clip keeps the glow and the drawing inside the frame's opening. It lasts until the
    // restore below.
    roundRectPath(cr, 20, 20, 280, 282, 30);
    cairo_clip(cr);
    glow(cr, 160, 180, 150, pal::kWhite, 0.35);
    // Maps the drawing's centre 160, 160 to 160, 152 and enlarges around it. With the earlier
    // shift of 1, the gift's base at y 40 lands at 153 - 1.06 * 120, about 25.8, just above the
    // opening's lower edge at 21.
    cairo_translate(cr, 160, 152);  // the drawings are made for a 320 x 320 tile; fill it more
    cairo_scale(cr, 1.06, 1.06);
    cairo_translate(cr, -160, -160);
    switch (n) {
        case 1:
            tileSpa(cr, rng);
            break;
        case 2:
            tileMakeup(cr);
            break;
        case 3:
            tileDress(cr);
            break;
        default:
            tileGift(cr);
            break;
    }
    cairo_restore(cr);
    // Outside the clip and at normal scale again, so these sparkles may lie across the frame's
    // inner edge.
    sparkles(cr, rng, 5, 30, 40, 290, 290, 5, 9, pal::kWhite, 0.95);
}

}  // namespace

// Pairs each file name and size with its painter. Most painters use fixed coordinates, so changing
// a size here means changing the numbers in the painter as well; rope and button measure the
// canvas instead.
void addTitlePictures(PictureList& out) {
    addJob(out, "main_screen_bg.png", 768, 1024, nightBackground);
    addJob(out, "main_screen_title.png", 954, 300, titleBoard);
    addJob(out, "main_screen_light.png", 320, 320, titleLight);
    addJob(out, "Moon.png", 230, 230, moon);
    addJob(out, "deer-shadow.png", 220, 170, deerShadow);
    addJob(out, "Rope.png", 20, 120, rope);
    addJob(out, "Star.png", 92, 92, [](Canvas& c) { button(c, starIcon); });
    // The callback type has no place for the on flag, so a small lambda fixes it for each of the
    // two speaker pictures.
    addJob(out, "Speaker-On.png", 92, 92, [](Canvas& c) {
        button(c,
               [](cairo_t* cr, double x, double y, double r) { speakerIcon(cr, x, y, r, true); });
    });
    addJob(out, "Speaker-Off.png", 92, 92, [](Canvas& c) {
        button(
            c, [](cairo_t* cr, double x, double y, double r) { speakerIcon(cr, x, y, r, false); },
            hex(0xc8d4e8), hex(0x7d8cb0));
    });
    addJob(out, "setting.png", 86, 86,
           [](Canvas& c) { button(c, gearIcon, hex(0xffb3dc), hex(0xe0528f)); });
    addJob(out, "menu.png", 86, 86, [](Canvas& c) { button(c, menuIcon); });
    addJob(out, "share.png", 86, 86,
           [](Canvas& c) { button(c, shareIcon, hex(0xa5f0c4), hex(0x2fa86a)); });
    addJob(out, "LC_Home.png", 104, 104,
           [](Canvas& c) { button(c, homeIcon, hex(0xffb3dc), hex(0xe0528f)); });
    // The painter captures n by value, so each job keeps its own tile number and does not depend
    // on the loop variable still existing when it runs.
    for (int n = 1; n <= 4; ++n)
        addJob(out, "Level_" + std::to_string(n) + ".png", 320, 330,
               [n](Canvas& c) { levelTile(c, n); });
}

// Small pictures on a transparent ground, each drawn around its own middle without random parts.
void addParticleTextures(PictureList& out) {
    addJob(out, "Particle_Sparkle.png", 64, 64, [](Canvas& c) {
        c.local();
        glow(c.cr(), 32, 32, 24, pal::kWhite, 0.6);
        twinkle(c.cr(), 32, 32, 30, pal::kWhite);
    });
    addJob(out, "Particle_Star.png", 64, 64, [](Canvas& c) {
        c.local();
        glow(c.cr(), 32, 32, 30, pal::kWhite, 0.4);
        starPath(c.cr(), 32, 31, 27, 12, 5);
        radialFill(c.cr(), 32, 34, 28, pal::kWhite, 1, hex(0xfff2c0), 1);
    });
    addJob(out, "Particle_Drop.png", 32, 48, [](Canvas& c) {
        c.local();
        dropPath(c.cr(), 16, 15, 12, 30);
        radialFill(c.cr(), 12, 18, 18, pal::kWhite, 1, hex(0xcfeaff), 0.85);
    });
    addJob(out, "Particle_Soft.png", 64, 64, [](Canvas& c) {
        c.local();
        ellipsePath(c.cr(), 32, 32, 32, 32);
        // Opacity falls evenly from 1 at the centre through 0.5 halfway to 0 at radius 32, where
        // the circle touches the picture's sides, so no square edge shows.
        cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(c.cr(), p);
        cairo_fill(c.cr());
        cairo_pattern_destroy(p);
    });
}

}  // namespace gen
