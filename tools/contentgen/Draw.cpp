/*
 * Builds cairo paths and paints them with flat, gradient or fading sources. The path helpers
 * append to the current path and leave painting to the caller; the painting helpers fill or
 * stroke, which empties it. Shapes with a distinct top ask upSign which way y runs, while
 * symmetric ones skip it. State passes between calls through the cairo context: its path, source
 * and line width, so a helper that does not save and restore leaves its source behind.
 */
#include "tools/contentgen/Draw.h"

#include <algorithm>
#include <cmath>

namespace gen {

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate past them. For
// example, a channel of 0.2 lightened by 0.5 becomes 0.2 + 0.8 * 0.5 = 0.6.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

double upSign(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Device y runs down, so a negative yy means the matrix flips the axis and user y points up.
    return m.yy < 0 ? 1.0 : -1.0;
}

void setRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the context into an error state that stops later drawing, so an
    // empty ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path is not part of the saved state, so it survives the restore. Dropping the scale here
    // keeps a later stroke evenly wide instead of stretched with the ellipse.
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side so the corner arcs cannot overlap: w 40, h 10,
    // r 8 gives r 5 and semicircular ends. cairo joins the arcs with the straight sides.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotationDeg) {
    const double s = upSign(cr);
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between outer and inner radius, 180 / points degrees apart; five
        // points make ten vertices at 36 degree steps. The added 90 puts the first tip straight up
        // when rotationDeg is 0.
        const double a = (rotationDeg + 90 + i * 180.0 / points) * M_PI / 180;
        const double r = (i % 2 == 0) ? rOuter : rInner;
        const double x = cx + r * std::cos(a), y = cy + s * r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    // s carries the direction of up while w stays positive. With size 20 the tip lies 8.5 below
    // the centre, the notch 5 above it, and the sides reach 10 out.
    const double s = upSign(cr) * size / 2, w = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 0.85 * s);
    cairo_curve_to(cr, cx - 0.3 * w, cy - 0.55 * s, cx - w, cy - 0.1 * s, cx - w, cy + 0.35 * s);
    cairo_curve_to(cr, cx - w, cy + 0.8 * s, cx - 0.25 * w, cy + 0.95 * s, cx, cy + 0.5 * s);
    cairo_curve_to(cr, cx + 0.25 * w, cy + 0.95 * s, cx + w, cy + 0.8 * s, cx + w, cy + 0.35 * s);
    cairo_curve_to(cr, cx + w, cy - 0.1 * s, cx + 0.3 * w, cy - 0.55 * s, cx, cy - 0.85 * s);
    cairo_close_path(cr);
}

namespace {
// Adds the segment from p1 to p2; the current point must already be p1. The neighbours p0 and p3
// set the tangents, so adjoining segments meet without a corner. t = 1 gives the usual Catmull-Rom
// curve, t = 0 straight lines.
void catmull(cairo_t* cr, const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t) {
    const double k = t / 6.0;
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                   p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
}
}  // namespace

void smoothClosedPath(cairo_t* cr, const std::vector<Pt>& pts, double tension) {
    const size_t n = pts.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // Indices wrap around the ring; adding n before subtracting 1 keeps the unsigned value from
    // underflowing at i = 0.
    for (size_t i = 0; i < n; ++i)
        catmull(cr, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n], tension);
    cairo_close_path(cr);
}

void smoothOpenPath(cairo_t* cr, const std::vector<Pt>& pts, double tension) {
    const size_t n = pts.size();
    if (n < 2) return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // The end points stand in for their missing neighbours, so two points give a straight line.
    for (size_t i = 0; i + 1 < n; ++i)
        catmull(cr, pts[i == 0 ? 0 : i - 1], pts[i], pts[i + 1], pts[std::min(i + 2, n - 1)],
                tension);
}

void dropPath(cairo_t* cr, double cx, double cy, double r, double h) {
    const double s = upSign(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * h);
    cairo_curve_to(cr, cx + r * 0.35, cy + s * h * 0.6, cx + r, cy + s * r * 0.6, cx + r, cy);
    cairo_curve_to(cr, cx + r, cy - s * r * 0.55, cx + r * 0.55, cy - s * r, cx, cy - s * r);
    cairo_curve_to(cr, cx - r * 0.55, cy - s * r, cx - r, cy - s * r * 0.55, cx - r, cy);
    cairo_curve_to(cr, cx - r, cy + s * r * 0.6, cx - r * 0.35, cy + s * h * 0.6, cx, cy + s * h);
    cairo_close_path(cr);
}

void gradientShape(cairo_t* cr, Rgb top, Rgb bottom, Rgb outline, double outlineWidth) {
    double x0, y0, x1, y1;
    // The extents come back in user space, so the larger y is the top when y points up. They must
    // be read while the path still exists.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    const bool up = upSign(cr) > 0;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, up ? y1 : y0, 0, up ? y0 : y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(p);
    if (outlineWidth > 0) {
        setRgb(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke(cr);
    } else {
        // Without an outline nothing else would consume the path kept by the fill, and it would
        // leak into the next shape.
        cairo_new_path(cr);
    }
}

void softShape(cairo_t* cr, Rgb base, double outlineWidth, double shade) {
    // The bottom darkens by 0.6 of the top's lightening: shade 0.28 gives 0.168. The outline stays
    // at 0.45 whatever the shade.
    gradientShape(cr, lighter(base, shade), darker(base, shade * 0.6), darker(base, 0.45),
                  outlineWidth);
}

void radialFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, double innerAlpha,
                Rgb outer, double outerAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, innerAlpha);
    // Gradients pad by default, so parts of the path beyond r take the outer colour and alpha.
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outerAlpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // A straight fade would still have 0.6 of alpha here; 0.45 makes the light drop quickly near
    // the centre and trail off softly.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    ellipsePath(cr, cx, cy, r, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The unit circle and its gradient are stretched together, so the fade follows the ellipse.
    // The radii must be non-zero, and the path empty, or the arc would be joined to it by a line.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void snowflake(cairo_t* cr, double cx, double cy, double r, double width, Rgb c, double alpha) {
    setRgb(cr, c, alpha);
    cairo_set_line_width(cr, width);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 + M_PI / 2;
        const double ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        for (double f : {0.55, 0.8}) {
            const double bx = cx + r * f * std::cos(a), by = cy + r * f * std::sin(a);
            // The inner pair of side branches is longer than the outer pair; both lean about 34
            // degrees off the arm.
            const double l = r * (f < 0.6 ? 0.32 : 0.2);
            for (double d : {-0.6, 0.6}) {
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + l * std::cos(a + d), by + l * std::sin(a + d));
            }
        }
    }
    // One stroke for the whole flake keeps a translucent colour from building up where the arms
    // cross.
    cairo_stroke(cr);
}

void twinkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    // Control points this close to the centre pull the sides inwards, leaving four thin tips.
    const double k = r * 0.22;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + k * 0.3, cy - k, cx + k, cy - k * 0.3, cx + r, cy);
    cairo_curve_to(cr, cx + k, cy + k * 0.3, cx + k * 0.3, cy + k, cx, cy + r);
    cairo_curve_to(cr, cx - k * 0.3, cy + k, cx - k, cy + k * 0.3, cx - r, cy);
    cairo_curve_to(cr, cx - k, cy - k * 0.3, cx - k * 0.3, cy - k, cx, cy - r);
    cairo_close_path(cr);
    setRgb(cr, c, alpha);
    cairo_fill(cr);
}

void shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Built like the ellipse in shine, with a dark tint; the restore also brings back the caller's
    // source.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.12, 0.25, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.12, 0.25, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace gen
