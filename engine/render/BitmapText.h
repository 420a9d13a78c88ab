// A built-in 5 x 7 pixel font for the platform's own words over the game (prompts, gates,
// notices), so they need no font file or library: capital letters, digits and a little
// punctuation (. , ! ? ' - + = : / ( ) > <). Lower case is drawn in capitals; any other character
// as a blank. A font pixel is a filled square of `scale` canvas pixels; glyphs are 5 font pixels
// wide and 6 apart.
#pragma once

#include <string_view>

#include "engine/base/Types.h"

namespace eng {

class Painter;

namespace text {

inline constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kAdvance = 6;

// Target pixels: from the left of the first glyph to the right of the last.
float width(std::string_view s, float scale);
inline float height(float scale) { return kGlyphHeight * scale; }

// topLeft and box in canvas pixels (y down).
void draw(Painter& canvas, std::string_view s, Vec2 topLeft, float scale, Color4F colour);
void drawCentred(Painter& canvas, std::string_view s, const Rect& box, float scale, Color4F colour);

}  // namespace text
}  // namespace eng
