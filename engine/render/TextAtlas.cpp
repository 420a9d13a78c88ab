/*
 * Turns a metrics text file and its picture into a table of sizes and glyph boxes, then measures
 * and draws strings from that table. Loading keeps the sizes strictly ascending and refuses an
 * atlas without any, and the choice of a size relies on both. Measuring and drawing pick the size
 * and step the pen in the same way, so a measured width matches what is drawn. One shared atlas
 * follows the content directory and is replaced when that directory changes.
 */
#include "engine/render/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/Png.h"

namespace eng {

std::optional<TextAtlas> TextAtlas::load(const std::string& dir) {
    const std::string metricsPath = dir + "/glyphs.txt", picturePath = dir + "/glyphs.png";
    std::string why;
    const auto bytes = FileUtils::readFile(metricsPath, &why);
    if (!bytes) {
        log("text: cannot load %s: %s", metricsPath.c_str(), why.c_str());
        return std::nullopt;
    }
    TextAtlas atlas;
    atlas.picture_ = readPngFile(picturePath, &why);
    if (atlas.picture_.width() == 0) {
        log("text: cannot load %s: %s", picturePath.c_str(), why.c_str());
        return std::nullopt;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    int lineNo = 0;
    // Captures lineNo by reference, so each message names the line being read when it is called.
    // The nullopt it returns converts to load's result, which drops the half-filled atlas.
    auto bad = [&](const char* what) {
        log("text: %s:%d: %s", metricsPath.c_str(), lineNo, what);
        return std::nullopt;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        if (kind == "size") {
            Size s;
            int lineAdvance = 0;
            // The third number must be present for the line to pass, but it is not stored.
            if (!(w >> s.scale >> s.cap >> lineAdvance) || s.scale <= 0 || s.cap <= 0)
                return bad("a size wants SCALE CAP LINE");
            // Equal scales are refused as well as falling ones, because pick stops at the first
            // size that is large enough.
            if (!atlas.sizes_.empty() && s.scale <= atlas.sizes_.back().scale)
                return bad("sizes go up");
            atlas.sizes_.push_back(s);
        } else if (kind == "glyph") {
            int scale = 0, code = 0;
            Glyph g;
            if (!(w >> scale >> code >> g.x >> g.y >> g.w >> g.h >> g.ox >> g.oy >> g.advance))
                return bad("a glyph wants SCALE CODE X Y W H OX OY ADVANCE");
            // Glyph lines belong to the latest size line, so a size's glyphs must all come before
            // the next size.
            if (atlas.sizes_.empty() || scale != atlas.sizes_.back().scale)
                return bad("a glyph of a size not just given");
            if (code < 32 || code > 126) return bad("a glyph outside printable ASCII");
            if (g.w < 0 || g.h < 0 || g.x < 0 || g.y < 0 || g.x + g.w > atlas.picture_.width() ||
                g.y + g.h > atlas.picture_.height() || g.advance < 0)
                return bad("a glyph's box is outside the picture");
            // Codes 32 to 126 map to slots 0 to 94, so 'A' (65) lands in slot 33. A repeated code
            // replaces the earlier glyph, and a code without a line keeps an empty box and zero
            // advance.
            atlas.sizes_.back().glyphs[static_cast<size_t>(code - 32)] = g;
        } else {
            return bad("not a size or a glyph");
        }
    }
    if (atlas.sizes_.empty()) return bad("no sizes");
    return atlas;
}

const TextAtlas* TextAtlas::content() {
    // Loaded again when the content directory changed (a test pointing at other content); the
    // check allocates nothing, so a steady frame with words in it does not either.
    static std::string from;
    static std::optional<TextAtlas> atlas;
    static bool tried = false;
    const std::string& dir = FileUtils::get().contentDir();
    if (!tried || from != dir) {
        // Set before loading, so a failed load is not tried again on every call, only after the
        // directory changes. A reload replaces the atlas in place, so callers should not keep the
        // pointer across such a change.
        tried = true;
        from = dir;
        atlas = load(dir + "/text");
    }
    return atlas ? &*atlas : nullptr;
}

const TextAtlas::Size& TextAtlas::pick(float scale, float* k) const {
    // Starts from the largest size as the fallback, which needs sizes_ to be non-empty. With sizes
    // 2 and 4, scale 3 picks 4 at factor 0.75, and scale 6 picks 4 at factor 1.5.
    const Size* s = &sizes_.back();
    for (const Size& c : sizes_) {
        if (static_cast<float>(c.scale) >= scale) {
            s = &c;
            break;
        }
    }
    *k = scale / static_cast<float>(s->scale);
    return *s;
}

const TextAtlas::Glyph& TextAtlas::glyph(const Size& s, char c) {
    // A plain char may be signed, so bytes above 127 could be negative without this cast. Text is
    // taken byte by byte: a two-byte UTF-8 character gives two '?'.
    const auto u = static_cast<unsigned char>(c);
    return s.glyphs[u >= 32 && u <= 126 ? u - 32 : '?' - 32];
}

float TextAtlas::width(std::string_view s, float scale) const {
    float k = 1;
    const Size& size = pick(scale, &k);
    // The pen adds up whole atlas pixels and is scaled once at the end, so no rounding builds up
    // along the string.
    int pen = 0;
    for (char c : s) pen += glyph(size, c).advance;
    return static_cast<float>(pen) * k;
}

void TextAtlas::draw(Painter& canvas, std::string_view s, Vec2 topLeft, float scale,
                     Color4F colour) const {
    float k = 1;
    const Size& size = pick(scale, &k);
    // Glyphs are placed from the baseline, one scaled capital height below topLeft. With y 10, cap
    // 14 and factor 0.5 it is at 17.
    const float baseline = topLeft.y + static_cast<float>(size.cap) * k;
    const auto opacity = static_cast<uint8_t>(std::lround(std::clamp(colour.a, 0.0f, 1.0f) * 255));
    if (opacity == 0) return;
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    const Color3B tint{channel(colour.r), channel(colour.g), channel(colour.b)};
    int pen = 0;
    for (char c : s) {
        const Glyph& g = glyph(size, c);
        // A glyph without ink, such as a space, draws nothing but still moves the pen below.
        if (g.w > 0 && g.h > 0) {
            // ox and oy locate the pen inside the box, so subtracting them gives the box's
            // top-left corner. With pen 10, ox 2 and factor 0.5, the box starts 4 pixels right of
            // topLeft.x.
            const float x = topLeft.x + static_cast<float>(pen - g.ox) * k;
            const float y = baseline - static_cast<float>(g.oy) * k;
            const Affine place = Affine::translation(x, y) * Affine::scaling(k, k);
            canvas.drawImage(picture_,
                             Rect(static_cast<float>(g.x), static_cast<float>(g.y),
                                  static_cast<float>(g.w), static_cast<float>(g.h)),
                             place, opacity, BlendFunc::Normal, tint);
        }
        pen += g.advance;
    }
}

}  // namespace eng
