// The engine's own words over the game (prompts, gates, notices), drawn from the content's glyph
// atlas (TextAtlas.h: a real typeface, anti-aliased, the same pixels on every platform) so they
// need no font library at run time. Without the atlas, a built-in 5 x 7 pixel font stands in:
// capital letters, digits and a little punctuation (. , ! ? ' - + = : / ( ) > <), lower case in
// capitals, any other character as a blank; a font pixel is a filled square of `scale` canvas
// pixels, glyphs 5 font pixels wide and 6 apart.
//
// Either way `scale` sets the size: capitals are 7 x scale pixels tall, and height() is theirs.
#pragma once

#include <string_view>

#include "engine/base/Types.h"

namespace eng {

class Painter;

namespace text {

inline constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kAdvance = 6;

// Target pixels: from the left of the first glyph to the right of the last (the atlas: to the
// last one's advance).
float width(std::string_view s, float scale);
inline float height(float scale) { return kGlyphHeight * scale; }

// topLeft (the top of the capitals) and box in canvas pixels (y down).
void draw(Painter& canvas, std::string_view s, Vec2 topLeft, float scale, Color4F colour);
void drawCentred(Painter& canvas, std::string_view s, const Rect& box, float scale, Color4F colour);

}  // namespace text
}  // namespace eng
