/*
 * Draws reusable picture pieces into a cairo context by layering simple shapes from back to front.
 * Each layer builds a path and then fills or strokes it, so the order of calls decides what covers
 * what. The irregular pieces take their variation from the caller's Rng and advance it, so adding
 * or moving one random draw changes the shapes that come after it.
 */
#include "tools/contentgen/Style.h"

#include <cmath>

namespace gen {

// The rim is the part of the large disc that the smaller one leaves uncovered: with r = 50 the
// inner disc has radius 43, so 7 units show.
void badge(cairo_t* cr, double cx, double cy, double r, Rgb top, Rgb bottom) {
    shadow(cr, cx, cy - r * 0.12, r * 1.02, r * 1.02, 0.35);
    ellipsePath(cr, cx, cy, r, r);
    gradientShape(cr, lighter(top, 0.6), pal::kSnowShade, darker(bottom, 0.35), 2.5);
    ellipsePath(cr, cx, cy, r * 0.86, r * 0.86);
    gradientShape(cr, top, bottom, darker(bottom, 0.25), 1.5);
    shine(cr, cx - r * 0.25, cy + r * 0.45, r * 0.45, r * 0.22, 0.75);
}

// Strokes before filling, so the white covers the inner half of the line and a width of 3 shows
// about 1.5 outside the shape. The final fill clears the path.
void iconFill(cairo_t* cr, Rgb outline, double width) {
    setRgb(cr, outline, 0.8);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    setRgb(cr, pal::kWhite);
    cairo_fill(cr);
}

void snowCap(cairo_t* cr, Rgb shade, double x0, double x1, double y, double depth, Rng& rng) {
    std::vector<Pt> pts;
    pts.push_back({x0 - 4, y + depth * 0.2});
    // One step per 26 units, but at least 3: a width of 260 gives 10, a width of 60 would give 2
    // and is raised to 3.
    const int n = std::max(3, static_cast<int>((x1 - x0) / 26));
    for (int i = 0; i <= n; ++i) {
        const double x = x0 + (x1 - x0) * i / n;
        pts.push_back({x, y + depth * rng.range(0.35, 0.6)});
    }
    pts.push_back({x1 + 4, y + depth * 0.2});
    // Runs right to left so the points close into one loop. About three in ten become long drips
    // of up to 1.3 times depth, so a depth of 24 can hang down 31.2.
    for (int i = n; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * (i + 0.5) / (n + 1);
        const double drip = rng.uniform() < 0.3 ? rng.range(0.9, 1.3) : rng.range(0.35, 0.7);
        pts.push_back({x, y - depth * drip});
    }
    smoothClosedPath(cr, pts, 1.0);
    gradientShape(cr, pal::kWhite, lighter(shade, 0.35), darker(shade, 0.2), 2);
}

void icicle(cairo_t* cr, double x, double y, double w, double l) {
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w / 3, y - l * 0.5, x - w / 8, y - l * 0.85, x, y - l);
    cairo_curve_to(cr, x + w / 8, y - l * 0.85, x + w / 3, y - l * 0.5, x + w / 2, y);
    cairo_close_path(cr);
    gradientShape(cr, pal::kWhite, pal::kIce, darker(pal::kIce, 0.3), 1.2);
}

void tileFrame(cairo_t* cr, double x, double y, double w, double h, double r, Rgb inner, Rng& rng,
               bool cap) {
    shadow(cr, x + w / 2, y + h / 2 - 8, w * 0.55, h * 0.55, 0.3);
    roundRectPath(cr, x, y, w, h, r);
    gradientShape(cr, pal::kWhite, pal::kSnowShade, darker(inner, 0.5), 3);
    roundRectPath(cr, x + 12, y + 12, w - 24, h - 24, r * 0.7);
    gradientShape(cr, lighter(inner, 0.45), inner, darker(inner, 0.3), 2);
    if (cap) snowCap(cr, pal::kSnowShade, x + r * 0.4, x + w - r * 0.4, y + h, 24, rng);
}

void sparkles(cairo_t* cr, Rng& rng, int n, double x0, double y0, double x1, double y1, double rMin,
              double rMax, Rgb c, double alpha) {
    for (int i = 0; i < n; ++i) {
        // Separate declarations fix the order of the three draws; as call arguments their order
        // would be unspecified.
        const double x = rng.range(x0, x1), y = rng.range(y0, y1), r = rng.range(rMin, rMax);
        glow(cr, x, y, r * 1.6, c, alpha * 0.5);
        twinkle(cr, x, y, r, c, alpha);
    }
}

void pine(cairo_t* cr, double x, double y, double h, Rgb body, Rgb snow) {
    cairo_rectangle(cr, x - h * 0.04, y, h * 0.08, h * 0.14);
    setRgb(cr, darker(pal::kWood, 0.4));
    cairo_fill(cr);
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        // Each tier starts below the tip of the one before, so they overlap. The first spans 0.1h
        // to 0.52h and the last 0.7h to exactly h.
        const double base = y + h * (0.1 + 0.2 * t), top = base + h * (0.42 - 0.04 * t);
        const double half = h * (0.34 - 0.065 * t);
        cairo_move_to(cr, x - half, base);
        cairo_curve_to(cr, x - half * 0.5, base + h * 0.03, x + half * 0.5, base + h * 0.03,
                       x + half, base);
        cairo_line_to(cr, x, top);
        cairo_close_path(cr);
        gradientShape(cr, lighter(body, 0.12), darker(body, 0.15), darker(body, 0.4), 1.5);
        // snow resting on the tier's edge
        cairo_move_to(cr, x - half * 0.95, base + h * 0.015);
        cairo_curve_to(cr, x - half * 0.4, base + h * 0.06, x + half * 0.4, base + h * 0.06,
                       x + half * 0.95, base + h * 0.015);
        cairo_curve_to(cr, x + half * 0.5, base + h * 0.1, x - half * 0.5, base + h * 0.1,
                       x - half * 0.95, base + h * 0.015);
        setRgb(cr, snow, 0.95);
        cairo_fill(cr);
    }
}

}  // namespace gen
