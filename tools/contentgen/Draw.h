// Drawing helpers shared by every picture: colours, paths and the soft shaded look (a gradient
// from a lighter top to a darker bottom, a darker outline, a white shine).
//
// Paths work both in pixel space (y down) and in a placed canvas (y up, Canvas::placeAt):
// "up" below always means up on the picture, whichever way the user space points.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace gen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);

struct Pt {
    double x = 0, y = 0;
};

// +1 when user space has y up (a placed canvas), -1 in plain pixel space.
double upSign(cairo_t* cr);

void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they add to the current path; callers fill or stroke).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotationDeg = 0);
// Heart with its point down; size is the full width.
void heartPath(cairo_t* cr, double cx, double cy, double size);
// Smooth closed / open curves through the points (Catmull-Rom turned into Beziers).
void smoothClosedPath(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
void smoothOpenPath(cairo_t* cr, const std::vector<Pt>& pts, double tension = 1.0);
// Rounded teardrop: round bottom of radius r, point at height h above the centre of the round.
void dropPath(cairo_t* cr, double cx, double cy, double r, double h);

// Fills the current path with base shaded top-to-bottom, then outlines it; the path is consumed.
void softShape(cairo_t* cr, Rgb base, double outlineWidth = 2.5, double shade = 0.28);
// Same with explicit colours.
void gradientShape(cairo_t* cr, Rgb top, Rgb bottom, Rgb outline, double outlineWidth);
// Fills the current path with a radial gradient inner -> outer (path consumed).
void radialFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, double innerAlpha,
                Rgb outer, double outerAlpha);
// A soft round light: colour fading to transparent over radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// White highlight ellipse fading out.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.7);
void snowflake(cairo_t* cr, double cx, double cy, double r, double width, Rgb c, double alpha = 1);
// Four-pointed twinkle.
void twinkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1);
// Soft dark ellipse under an object.
void shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);

}  // namespace gen
