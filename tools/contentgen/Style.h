// The shared winter look: palette and the pieces many pictures reuse (round badge buttons, snow
// caps, framed tiles). All take y-up coordinates (a placed canvas).
#pragma once

#include "tools/contentgen/Draw.h"
#include "tools/contentgen/Generator.h"

namespace gen {

namespace pal {
constexpr Rgb kWhite = hex(0xffffff);
constexpr Rgb kSnow = hex(0xf4f9ff);
constexpr Rgb kSnowShade = hex(0xb9d3f0);
constexpr Rgb kIce = hex(0x8fd0f5);
constexpr Rgb kIceDeep = hex(0x3f8fd6);
constexpr Rgb kNight = hex(0x0b1640);
constexpr Rgb kNavy = hex(0x1d2f6b);
constexpr Rgb kPink = hex(0xff8fc4);
constexpr Rgb kRose = hex(0xe9558f);
constexpr Rgb kLilac = hex(0xb99af0);
constexpr Rgb kGold = hex(0xffcf4a);
constexpr Rgb kGoldDeep = hex(0xe49a1c);
constexpr Rgb kRed = hex(0xe23b4e);
constexpr Rgb kGreen = hex(0x3aa66b);
constexpr Rgb kPine = hex(0x1f4d4a);
constexpr Rgb kWood = hex(0xa8683a);
constexpr Rgb kOutline = hex(0x2a3f78);
}  // namespace pal

// Round button: gradient disc with a white rim and a shine; the icon goes on top.
void badge(cairo_t* cr, double cx, double cy, double r, Rgb top, Rgb bottom);
// White icon stroke/fill style used on badges: fills the current path white with a soft outline.
void iconFill(cairo_t* cr, Rgb outline, double width = 3);
// A lumpy snow cap along the top edge y from x0 to x1, hanging down by depth.
void snowCap(cairo_t* cr, Rgb shade, double x0, double x1, double y, double depth, Rng& rng);
// Icicle hanging from (x, y), length l.
void icicle(cairo_t* cr, double x, double y, double w, double l);
// A rounded frame tile with a coloured gradient inside and a snow cap (hub tiles, tabs).
void tileFrame(cairo_t* cr, double x, double y, double w, double h, double r, Rgb inner, Rng& rng,
               bool cap = true);
// Scattered twinkles inside a box.
void sparkles(cairo_t* cr, Rng& rng, int n, double x0, double y0, double x1, double y1, double rMin,
              double rMax, Rgb c, double alpha);
// A pine tree with snow on its branches; (x, y) is the foot of the trunk.
void pine(cairo_t* cr, double x, double y, double h, Rgb body, Rgb snow);

inline void addJob(PictureList& out, std::string name, int w, int h,
                   std::function<void(Canvas&)> draw) {
    out.push_back({std::move(name), w, h, std::move(draw)});
}

}  // namespace gen
