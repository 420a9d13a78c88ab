// The glyph atlas the engine's words are drawn from: the content generator renders printable
// ASCII in a typeface at a few sizes into "text/glyphs.png" with its metrics in
// "text/glyphs.txt" (format in tools/contentgen/TextAtlas.cpp). A size is named by the scale of
// the built-in pixel font it stands in for: its capitals are 7 x scale pixels tall.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace eng {

class Painter;

class TextAtlas {
  public:
    // Empty (and one log line naming the file and what is wrong) when the files are missing or
    // malformed, or a glyph's box is outside the picture.
    static std::optional<TextAtlas> load(const std::string& dir);
    // The atlas of the content directory, loaded on first use; null when there is none.
    static const TextAtlas* content();

    // Target pixels at `scale`, from the first glyph's pen position to the last one's advance.
    float width(std::string_view s, float scale) const;
    // topLeft is the top of the capitals, in canvas pixels (y down). Characters outside
    // printable ASCII are drawn as '?'.
    void draw(Painter& canvas, std::string_view s, Vec2 topLeft, float scale, Color4F colour) const;

  private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // box in the picture (empty: no ink)
        int ox = 0, oy = 0;              // the pen's position in the box
        int advance = 0;
    };
    struct Size {
        int scale = 0, cap = 0;
        std::array<Glyph, 95> glyphs;  // ' ' .. '~'
    };
    // The size drawn for `scale` (the smallest at least as large, else the largest) and the
    // factor it is drawn at.
    const Size& pick(float scale, float* k) const;
    static const Glyph& glyph(const Size& s, char c);

    Image picture_;
    std::vector<Size> sizes_;  // by scale, ascending
};

}  // namespace eng
