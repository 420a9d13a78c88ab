// Canvas pixels checked one by one on small scenes. Expected colours come from the blend formula
// evaluated exactly and rounded once; pixman rounds to 8 bits after each multiplication, so each
// case allows one level per rounding that can move its result by a full level (stated per case).
#include "engine/render/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "support/CountingNew.h"  // replaces operator new for this program

using namespace eng;

namespace {

// The three colour channels differ, so swapped channels show up as a wrong pixel. Blue is 200
// where pattern() has 99, so no pattern pixel can equal the background and a count of pixels
// unlike it misses none.
const uint32_t kBackground = makePixel(255, 20, 40, 200);
const uint32_t kRed = makePixel(255, 255, 0, 0);
const uint32_t kGreen = makePixel(255, 0, 255, 0);

// Eight digits with alpha first, then red, green and blue: kBackground prints as ff1428c8.
std::string hex(uint32_t p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", p);
    return buf;
}

Image solid(int w, int h, uint32_t pixel) {
    Image img(w, h);
    img.fill(pixel);
    return img;
}

// Made from straight RGBA like a decoded picture, so the image knows when it is opaque.
Image fromStraight(int w, int h, const std::function<std::array<uint8_t, 4>(int, int)>& rgba) {
    Image img(w, h);
    // The bytes go in as R, G, B, A, row after row with no gap, so this relies on rows being
    // contiguous. Until the conversion below has run, the buffer does not hold pixels in the
    // engine's own layout.
    auto* bytes = reinterpret_cast<uint8_t*>(img.mutableData());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, bytes += 4) {
            auto c = rgba(x, y);
            std::copy(c.begin(), c.end(), bytes);
        }
    img.convertFromStraightRgba();
    return img;
}

// Opaque, every pixel different.
Image pattern(int w, int h) {
    return fromStraight(w, h, [](int x, int y) {
        // The casts wrap: at x = 9 red is 280, stored as 24. Columns still differ up to a width of
        // 128 and rows up to a height of 32, because 30 * x and 40 * y repeat modulo 256 only
        // after that many steps.
        return std::array<uint8_t, 4>{uint8_t(30 * x + 10), uint8_t(40 * y + 10), 99, 255};
    });
}

bool near(uint32_t got, uint32_t want, int tolerance) {
    // The tolerance holds for each channel separately, alpha included, so with tolerance 1 a pixel
    // may be off by one in all four channels at once and still pass.
    for (int shift = 0; shift < 32; shift += 8) {
        int g = int(got >> shift & 0xff), w = int(want >> shift & 0xff);
        if (std::abs(g - w) > tolerance) return false;
    }
    return true;
}

// Every pixel of img against expected(x, y); reports the first few differences.
void expectPixels(const Image& img, const std::function<uint32_t(int, int)>& expected,
                  int tolerance = 0) {
    int failures = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            uint32_t want = expected(x, y), got = img.pixel(x, y);
            // The counter moves only when a pixel is off, thanks to the short-circuit. Differences
            // after the fifth are silent, but by then the test has already failed.
            if (!near(got, want, tolerance) && ++failures <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << ") expected " << hex(want) << ", got "
                              << hex(got) << " (tolerance " << tolerance << ")";
        }
    }
}

void expectUnchanged(const Image& img, uint32_t background) {
    expectPixels(img, [&](int, int) { return background; });
}

// Separate from BlendFunc, so the expected arithmetic is picked by hand in each case and does not
// depend on how the canvas reads a pair of factors.
enum class Formula { Normal, Additive, Copy, EraseByAlpha, Keep };

// The blend on premultiplied channels, exactly: src' = src * tint * opacity (alpha untinted).
uint32_t blendFormula(Formula f, uint32_t src, uint32_t dst, uint8_t opacity, Color3B tint) {
    const double op = opacity / 255.0;
    const double sa = pixelAlpha(src) * op;
    // Index 0 is alpha, matching the shift of 24 in the loop's first round. Its factor of 1 keeps
    // a tint from making the picture more transparent.
    const double tints[4] = {1, tint.r / 255.0, tint.g / 255.0, tint.b / 255.0};
    uint8_t out[4];
    for (int i = 0; i < 4; ++i) {
        int shift = 24 - 8 * i;
        // r starts as the target's value, which is already the answer for Keep.
        double s = (src >> shift & 0xff) * tints[i] * op, d = dst >> shift & 0xff, r = d;
        switch (f) {
            case Formula::Normal:
                // Straight red at alpha 128 over (255, 60, 120, 180): red is 128 + 60 * 127 / 255
                // = 157.88, green 59.76, blue 89.65 and alpha 128 + 127, which gives (255, 158,
                // 60, 90) after rounding.
                r = s + d * (1 - sa / 255);
                break;
            case Formula::Additive:
                // Without the limit the cast below would wrap: 200 + 60 must give 255, not 4. The
                // other formulas stay within 255 by themselves as long as src is properly
                // premultiplied, with no channel above its alpha.
                r = std::min(255.0, s + d);
                break;
            case Formula::Copy:
                r = s;
                break;
            case Formula::EraseByAlpha:
                r = d * (1 - sa / 255);
                break;
            case Formula::Keep:
                break;
        }
        out[i] = static_cast<uint8_t>(std::lround(r));
    }
    return makePixel(out[0], out[1], out[2], out[3]);
}

}  // namespace

// --- placement -----------------------------------------------------------------------------

TEST(CanvasPlacement, OpaquePictureCopiesToWholePixelOffsets) {
    // clang-format off
    struct Case {
        float tx, ty;
        int x, y;  // where the picture's top-left pixel must land
    } cases[] = {
        {2, 1, 2, 1},        // integer offset
        {2.4f, 1.4f, 2, 1},  // snapped down
        {2.6f, 0.6f, 3, 1},  // snapped up
        {-1, -1, -1, -1},    // partly off the top left
        {6, 5, 6, 5},        // partly off the bottom right
    };
    // clang-format on
    Image src = pattern(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.tx << ", " << c.ty);
        // Both settings are held to the same expected pixels, so a fault shows whether it sits in
        // a shortcut or in the general path.
        for (bool shortcuts : {true, false}) {
            Image target = solid(8, 6, kBackground);
            Canvas canvas(target);
            canvas.setShortcuts(shortcuts);
            canvas.drawImage(src, Affine::translation(c.tx, c.ty));
            expectPixels(target, [&](int x, int y) {
                // Works backwards from the target pixel to the picture's pixel, and the range
                // check comes before src.pixel is read. With offset (-1, -1), target (0, 0) shows
                // picture pixel (1, 1), and just two pixels of the picture remain visible.
                int u = x - c.x, v = y - c.y;
                return u >= 0 && u < 3 && v >= 0 && v < 2 ? src.pixel(u, v) : kBackground;
            });
        }
    }
}

TEST(CanvasPlacement, MirrorsAndQuarterTurnsLandOnTheExpectedPixels) {
    // As a float, pi / 2 is slightly off, and its cosine comes out near -4e-8 instead of 0. The
    // trigonometry case therefore passes a matrix that is only almost a quarter turn, and it still
    // has to land on exact pixels.
    const float pi = 3.14159265f;
    // clang-format off
    struct Case {
        const char* name;
        // The six numbers are a, b, c, d, tx, ty, with x' = a * x + c * y + tx and y' = b * x + d
        // * y + ty. A pixel u covers u to u + 1, so mirroring with tx = 5 puts it on 4 - u to 5 -
        // u, which is pixel 4 - u and not 5 - u.
        Affine m;
        std::function<std::pair<int, int>(int, int)> to;  // source pixel -> target pixel
    } cases[] = {
        {"mirrored x", {-1, 0, 0, 1, 5, 1}, [](int u, int v) { return std::pair{4 - u, 1 + v}; }},
        {"mirrored x, fractional offset", {-1, 0, 0, 1, 5.3f, 1.2f},
         [](int u, int v) { return std::pair{4 - u, 1 + v}; }},
        {"mirrored y", {1, 0, 0, -1, 1, 4}, [](int u, int v) { return std::pair{1 + u, 3 - v}; }},
        {"half turn", {-1, 0, 0, -1, 5, 4}, [](int u, int v) { return std::pair{4 - u, 3 - v}; }},
        {"quarter turn clockwise", {0, 1, -1, 0, 4, 1},
         [](int u, int v) { return std::pair{3 - v, 1 + u}; }},
        {"quarter turn clockwise, fractional offset", {0, 1, -1, 0, 4.3f, 1.2f},
         [](int u, int v) { return std::pair{3 - v, 1 + u}; }},
        {"quarter turn anticlockwise", {0, -1, 1, 0, 1, 4},
         [](int u, int v) { return std::pair{1 + v, 3 - u}; }},
        {"quarter turn from float trigonometry",
         {std::cos(pi / 2), std::sin(pi / 2), -std::sin(pi / 2), std::cos(pi / 2), 4, 1},
         [](int u, int v) { return std::pair{3 - v, 1 + u}; }},
    };
    // clang-format on
    Image src = pattern(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image target = solid(8, 6, kBackground);
        // The expected picture is built by moving source pixels forward through `to`. Comparing it
        // as a whole also catches pixels drawn outside the footprint. Each mapping stays inside 8
        // x 6, so setPixel needs no range check.
        Image expected = solid(8, 6, kBackground);
        for (int v = 0; v < 2; ++v) {
            for (int u = 0; u < 3; ++u) {
                auto [x, y] = c.to(u, v);
                expected.setPixel(x, y, src.pixel(u, v));
            }
        }
        Canvas canvas(target);
        canvas.drawImage(src, c.m);
        expectPixels(target, [&](int x, int y) { return expected.pixel(x, y); });
    }
}

TEST(CanvasPlacement, ScaledAndRotatedPartsStayInTheirFootprint) {
    // A 4 x 2 atlas: red on the left half, green on the right; the red part is drawn 3 times as
    // large. No green may bleed in. A uniform colour survives bilinear filtering exactly; pixels
    // near a rotated edge mix with the outside (within 1.5 pixels of it at this scale).
    const Image atlas = fromStraight(4, 2, [](int x, int) {
        return x < 2 ? std::array<uint8_t, 4>{255, 0, 0, 255}
                     : std::array<uint8_t, 4>{0, 255, 0, 255};
    });
    // Checked first because the atlas cases are about a picture known to be opaque. If it were
    // classed otherwise, the colours below could still match while a different drawing route was
    // being tested.
    ASSERT_EQ(atlas.content(), Image::Content::Opaque);
    const Rect red(0, 0, 2, 2);
    // Left unfilled: the transparent case relies on a new image starting with all pixels zero.
    const Image clearPicture(2, 2);
    const float angle = 30 * 3.14159265f / 180;
    // Read from right to left: the centre of the part, (1, 1), moves to the origin, is scaled by
    // 3, turned by 30 degrees and placed at (10, 10). The resulting 6 x 6 square reaches at most
    // 4.25 pixels from there, well inside the 20 x 20 target.
    const Affine rotated =
        Affine::translation(10, 10) *
        Affine{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0} *
        Affine::scaling(3, 3) * Affine::translation(-1, -1);
    // clang-format off
    struct Case {
        const char* name;
        // A reference, so the pictures must outlive the table; both are declared above it.
        const Image& picture;
        Affine m;
        BlendFunc blend;
        uint32_t inside;
        float margin;  // pixels closer than this to the outline are not checked
    } cases[] = {
        // Axis-aligned: the edge pixels repeat the part's edge, so every pixel is exact.
        {"scaled", atlas, Affine::translation(2, 3) * Affine::scaling(3, 3), BlendFunc::Normal,
         kRed, 0},
        {"scaled copy", atlas, Affine::translation(2, 3) * Affine::scaling(3, 3), BlendFunc::Copy,
         kRed, 0},
        {"rotated", atlas, rotated, BlendFunc::Normal, kRed, 1.5f},
        {"rotated copy", atlas, rotated, BlendFunc::Copy, kRed, 1.5f},
        {"rotated copy of a transparent picture", clearPicture, rotated, BlendFunc::Copy, 0, 1.5f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool shortcuts : {true, false}) {
            Image target = solid(20, 20, kBackground);
            Canvas canvas(target);
            canvas.setShortcuts(shortcuts);
            canvas.drawImage(c.picture, red, c.m, 255, c.blend);
            // Maps target pixels back into picture coordinates, where the part is the plain square
            // from 0 to 2 whatever the rotation. This needs an invertible matrix, which all cases
            // here have.
            const Affine back = c.m.inverse();
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    // Sampled at the pixel's centre. In the scaled case, column 2 maps to 0.5 / 3
                    // = 0.167, half a target pixel inside, and column 1 to -0.167, half a pixel
                    // outside. Past a corner the value below counts the larger overshoot of one
                    // side, so it never overstates how far away the pixel is.
                    Vec2 s = back.apply({x + 0.5f, y + 0.5f});
                    // Distance to the part's outline in target pixels, negative outside.
                    float inside = 3 * std::min(std::min(s.x, 2 - s.x), std::min(s.y, 2 - s.y));
                    uint32_t got = target.pixel(x, y);
                    // Blending red or clearing only lowers green; the green half would raise it.
                    EXPECT_LE(pixelGreen(got), pixelGreen(kBackground)) << x << ", " << y;
                    // With margin 0 the two branches leave no gap, so each pixel is compared
                    // exactly. With 1.5, pixels between -1.5 and 1.5 get only the green check
                    // above.
                    if (inside > 0 && inside >= c.margin) {
                        EXPECT_EQ(hex(got), hex(c.inside)) << "inside at " << x << ", " << y;
                    } else if (inside <= -c.margin) {
                        EXPECT_EQ(hex(got), hex(kBackground)) << "outside at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(CanvasPlacement, DegenerateTransformsAndPartsDrawNothing) {
    const float nan = std::nanf(""), inf = INFINITY;
    // clang-format off
    struct Case {
        const char* name;
        // The collapsed rotation has determinant 0.5 * 1 - 0.5 * 1 = 0 although no entry is zero,
        // so looking for zero scales would not find it. The tiny picture spans 2.6 to 3.0 and
        // misses the centres at 2.5 and 3.5. An offset of 1e8 is far beyond pixman's 16.16
        // fixed-point range and must not wrap back into view.
        Affine m;
        Rect part;
    } cases[] = {
        {"zero scale", Affine::scaling(0, 0), {0, 0, 4, 4}},
        {"zero x scale", Affine::translation(3, 3) * Affine::scaling(0, 2), {0, 0, 4, 4}},
        {"zero y scale", Affine::translation(3, 3) * Affine::scaling(2, 0), {0, 0, 4, 4}},
        {"collapsed rotation", {0.5f, 0.5f, 1, 1, 2, 2}, {0, 0, 4, 4}},
        {"not a number", {nan, 0, 0, 1, 2, 2}, {0, 0, 4, 4}},
        {"infinite offset", Affine::translation(inf, 0), {0, 0, 4, 4}},
        {"parked far away", Affine::translation(1e8f, 1e8f), {0, 0, 4, 4}},
        {"too small to cover a pixel centre", {0.1f, 0, 0, 0.1f, 2.6f, 2.6f}, {0, 0, 4, 4}},
        {"empty part", Affine::identity(), {1, 1, 0, 3}},
        {"part outside the picture", Affine::identity(), {10, 0, 4, 4}},
    };
    // clang-format on
    Image src = pattern(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copy is the stricter of the two: reading outside the picture gives transparent pixels,
        // which Normal would leave unseen but Copy would write as a hole.
        for (BlendFunc blend : {BlendFunc::Normal, BlendFunc::Copy}) {
            Image target = solid(8, 8, kBackground);
            Canvas canvas(target);
            canvas.drawImage(src, c.part, c.m, 255, blend);
            expectUnchanged(target, kBackground);
        }
    }
}

// --- blending --------------------------------------------------------------------------------

TEST(CanvasBlend, ResultsFollowTheBlendFormula) {
    // An empty Color3B is white, which multiplies each channel by 1 and so means no tint.
    const Color3B white{}, orange{255, 128, 0};
    const uint32_t opaque = makePixel(255, 200, 150, 100);
    const uint32_t half = premultiply(255, 0, 0, 128);  // straight red at alpha 128
    // Small enough that the colours do not saturate when added to target, for example 60 + 30 =
    // 90, so a wrong sum stays visible. Only alpha reaches the limit there.
    const uint32_t faint = makePixel(40, 30, 20, 10);
    const uint32_t target = makePixel(255, 60, 120, 180);
    // Over an opaque target the alpha of a Normal blend stays 255. This one shows whether alpha is
    // blended too: 128 + 100 * 127 / 255 gives 178. Its colours stay at or below its alpha of 100,
    // as premultiplied pixels must.
    const uint32_t glassTarget = makePixel(100, 50, 20, 90);
    // clang-format off
    struct Case {
        const char* name;
        BlendFunc blend;
        Formula formula;
        uint8_t opacity;
        Color3B tint;
        uint32_t src, dst;
        // Example from the tinted additive fade, green channel: exactly, 150 * (128 / 255) * (90 /
        // 255) + 20 = 46.57, so 47 is expected. In 8 bits the mask is 45, the product 26 and the
        // sum 46, one level lower.
        int tolerance;
    } cases[] = {
        // over: one rounding of dst * (1 - a); with a mask also source * mask and its alpha.
        {"opaque over", BlendFunc::Normal, Formula::Normal, 255, white, opaque, target, 0},
        {"half-transparent over", BlendFunc::Normal, Formula::Normal, 255, white, half, target, 1},
        {"over a transparent target", BlendFunc::Normal, Formula::Normal, 255, white, half,
         glassTarget, 1},
        {"opacity 128", BlendFunc::Normal, Formula::Normal, 128, white, opaque, target, 2},
        {"opacity 128, half-transparent", BlendFunc::Normal, Formula::Normal, 128, white, half,
         target, 2},
        {"straight-alpha pair counts as over", {BlendFunc::SrcAlpha, BlendFunc::OneMinusSrcAlpha},
         Formula::Normal, 255, white, half, target, 1},
        // add saturates and needs no rounding, except source * opacity.
        {"additive", BlendFunc::Additive, Formula::Additive, 255, white, faint, target, 0},
        {"additive saturates", BlendFunc::Additive, Formula::Additive, 255, white, opaque,
         target, 0},
        {"additive (One, One)", {BlendFunc::One, BlendFunc::One}, Formula::Additive, 255, white,
         faint, target, 0},
        {"additive opacity 128", BlendFunc::Additive, Formula::Additive, 128, white, faint,
         target, 1},
        {"copy", BlendFunc::Copy, Formula::Copy, 255, white, half, target, 0},
        {"copy opacity 100", BlendFunc::Copy, Formula::Copy, 100, white, half, target, 1},
        // tint: tint * opacity is rounded into the mask, then source * mask.
        {"tinted additive", BlendFunc::Additive, Formula::Additive, 255, orange, faint, target, 1},
        {"tinted additive fading", BlendFunc::Additive, Formula::Additive, 90, orange, opaque,
         glassTarget, 1},
        {"tinted over", BlendFunc::Normal, Formula::Normal, 255, orange, opaque, target, 1},
        {"tinted over, half-transparent, opacity 200", BlendFunc::Normal, Formula::Normal, 200,
         orange, half, target, 2},
        {"tinted copy", BlendFunc::Copy, Formula::Copy, 160, orange, opaque, target, 1},
        {"erase by alpha (Zero, OneMinusSrcAlpha)", {BlendFunc::Zero, BlendFunc::OneMinusSrcAlpha},
         Formula::EraseByAlpha, 255, white, half, target, 1},
        {"(Zero, One) keeps the target", {BlendFunc::Zero, BlendFunc::One}, Formula::Keep, 255,
         white, opaque, target, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t want = blendFormula(c.formula, c.src, c.dst, c.opacity, c.tint);
        for (bool shortcuts : {true, false}) {
            // A 2 x 1 picture at (1, 0) of a 4 x 1 target: pixels 0 and 3 must not change.
            Image target = solid(4, 1, c.dst);
            Canvas canvas(target);
            canvas.setShortcuts(shortcuts);
            canvas.drawImage(solid(2, 1, c.src), Affine::translation(1, 0), c.opacity, c.blend,
                             c.tint);
            expectPixels(
                target, [&](int x, int) { return x == 1 || x == 2 ? want : c.dst; }, c.tolerance);
            // The comparison above grants the case's tolerance to the neighbours as well, so the
            // two outer pixels are checked again for exact equality.
            EXPECT_EQ(target.pixel(0, 0), c.dst);
            EXPECT_EQ(target.pixel(3, 0), c.dst);
        }
    }
}

TEST(CanvasBlend, CopyOfATransparentPictureClearsExactlyItsFootprint) {
    // The spa's eraser: brushes drawn with (One, Zero) cut transparent holes the brush's size.
    const Image clearPicture(5, 4);
    // Shows that the hole comes from the opacity or the blend factors alone: this picture has no
    // transparent pixel of its own.
    const Image opaque = pattern(5, 4);
    // clang-format off
    struct Case {
        const char* name;
        const Image& picture;
        uint8_t opacity;
        BlendFunc blend;
        // The mirrored matrix runs from 10.25 - 7.5 = 2.75 to 10.25, the same span as the scaled
        // case, so both must cut the same hole.
        Affine m;
        Canvas::Box hole;  // pixels whose centres the brush covers
    } cases[] = {
        {"transparent picture", clearPicture, 255, BlendFunc::Copy, Affine::translation(3, 2),
         {3, 2, 8, 6}},
        {"opacity 0", opaque, 0, BlendFunc::Copy, Affine::translation(3, 2), {3, 2, 8, 6}},
        {"(Zero, Zero)", opaque, 255, {BlendFunc::Zero, BlendFunc::Zero},
         Affine::translation(3, 2), {3, 2, 8, 6}},
        // 7.5 x 6 from (2.75, 1.25): centres 3.5 .. 9.5 and 1.5 .. 6.5.
        {"scaled 1.5", clearPicture, 255, BlendFunc::Copy,
         Affine::translation(2.75f, 1.25f) * Affine::scaling(1.5f, 1.5f), {3, 1, 10, 7}},
        {"scaled 1.5, opacity 0", opaque, 0, BlendFunc::Copy,
         Affine::translation(2.75f, 1.25f) * Affine::scaling(1.5f, 1.5f), {3, 1, 10, 7}},
        {"mirrored and scaled", clearPicture, 255, BlendFunc::Copy,
         Affine{-1.5f, 0, 0, 1.5f, 10.25f, 1.25f}, {3, 1, 10, 7}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool shortcuts : {true, false}) {
            Image target = solid(12, 9, kBackground);
            Canvas canvas(target);
            canvas.setShortcuts(shortcuts);
            canvas.drawImage(c.picture, c.m, c.opacity, c.blend);
            expectPixels(target, [&](int x, int y) {
                // The box is half open: x0 and y0 belong to it, x1 and y1 do not. A 5 x 4 picture
                // at (3, 2) therefore has the box 3, 2, 8, 6.
                bool inHole = x >= c.hole.x0 && x < c.hole.x1 && y >= c.hole.y0 && y < c.hole.y1;
                return inHole ? 0u : kBackground;
            });
        }
    }
}

TEST(CanvasBlend, ShortcutsGiveTheSamePixelsAsThePlainPath) {
    // The fixed seed makes a failing sequence repeat on the next run of the same build.
    std::mt19937 rng(1234);
    // At least about a third of its pixels are fully transparent and the others have any alpha, so
    // it is neither opaque nor clear, unlike the other two pictures.
    Image mixed(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            mixed.setPixel(x, y,
                           premultiply(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()),
                                       uint8_t(rng() % 3 == 0 ? 0 : rng())));
    const Image opaque = pattern(8, 6), clearPicture(7, 5);
    const Image* pictures[] = {&mixed, &opaque, &clearPicture};
    // clang-format off
    const BlendFunc blends[] = {BlendFunc::Normal, BlendFunc::Additive, BlendFunc::Copy,
                                {BlendFunc::Zero, BlendFunc::OneMinusSrcAlpha},
                                {BlendFunc::Zero, BlendFunc::Zero}};
    // clang-format on
    const uint8_t opacities[] = {0, 77, 128, 255, 255};
    // Plain arithmetic on the generator's output, since the standard library's distribution
    // classes may give different numbers on different platforms.
    auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * float(rng() % 10000) / 10000.0f;
    };

    Image fast = solid(64, 48, kBackground), plain = solid(64, 48, kBackground);
    Canvas fastCanvas(fast), plainCanvas(plain);
    // The reference canvas has both the shortcuts and the fast sampler off; the other one keeps
    // its defaults. Each draw's random values are computed once and handed to both, so only the
    // route can differ.
    plainCanvas.setShortcuts(false);
    plainCanvas.setFastSampler(false);
    for (int i = 0; i < 300; ++i) {
        // The first 150 draws run without a clip and the rest with one. The targets are not reset
        // in between, so differences from the first half stay visible wherever later draws do not
        // cover them.
        if (i == 150) {
            fastCanvas.setClip({10.5f, 5.2f, 30, 25});
            plainCanvas.setClip({10.5f, 5.2f, 30, 25});
        }
        const Image& pic = *pictures[rng() % 3];
        float angle = rng() % 2 ? 0.0f : uniform(0, 6.3f);
        // Half the draws get a scale of exactly 1 and half an angle of exactly 0, values a random
        // range would hardly ever hit, so plain offsets come up often. A third of the draws are
        // mirrored in y.
        float sx = rng() % 2 ? 1.0f : uniform(0.3f, 3), sy = rng() % 3 ? sx : -sx;
        Affine m =
            Affine::translation(uniform(-8, 70), uniform(-8, 55)) *
            Affine{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0} *
            Affine::scaling(sx, sy);
        // The part starts at most at (2, 1), so it ends at most at (7, 5), which just fits the
        // smallest picture. Enlarging it would take it past that picture's edge.
        Rect part(float(rng() % 3), float(rng() % 2), 5, 4);
        // 255 is in the list twice, so about two draws in five are at full opacity.
        uint8_t opacity = opacities[rng() % 5];
        BlendFunc blend = blends[rng() % 5];
        Color3B tint =
            rng() % 2 ? Color3B{} : Color3B{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        fastCanvas.drawImage(pic, part, m, opacity, blend, tint);
        plainCanvas.drawImage(pic, part, m, opacity, blend, tint);
    }
    // No tolerance is given: after 300 draws on top of each other both targets must be identical,
    // because one level of difference could grow or vanish in later blends.
    expectPixels(fast, [&](int x, int y) { return plain.pixel(x, y); });
}

TEST(CanvasBlend, SamplingStateOfASharedPictureDoesNotLeakIntoLaterDraws) {
    // One picture drawn rotated, shifted, scaled and mirrored in turn must give what a fresh
    // copy gives each time (pixman keeps the transform inside the picture's image).
    const Image shared = pattern(6, 5);
    // The order matters: whole-pixel offsets follow a rotation and a mirroring, so a transform or
    // filter left over from the draw before would spoil them.
    const Affine draws[] = {
        Affine::translation(12, 8) * Affine{0.8f, 0.6f, -0.6f, 0.8f, 0, 0},
        Affine::translation(3, 4),
        Affine::translation(2, 2) * Affine::scaling(2.5f, 1.5f),
        Affine{-1, 0, 0, 1, 20, 3},
        Affine::translation(5, 6),
    };
    Image target = solid(24, 16, kBackground);
    Canvas canvas(target);
    for (const Affine& m : draws) {
        // Resets to transparent black, the same start as `expected`, so that each round shows its
        // own draw only. The canvas itself is kept, and with it whatever it holds from earlier
        // draws.
        canvas.clear({0, 0, 0, 0});
        canvas.drawImage(shared, m);
        // The clone is made anew in each round and has not been drawn before, while `shared`
        // carries its history along.
        Image fresh = shared.clone(), expected = solid(24, 16, 0);
        Canvas reference(expected);
        reference.drawImage(fresh, m);
        expectPixels(target, [&](int x, int y) { return expected.pixel(x, y); });
    }
}

// --- rectangles, clears and the clip ---------------------------------------------------------

TEST(CanvasFill, FillAndClearTakeStraightColours) {
    Image target = solid(6, 4, kBackground);
    Canvas canvas(target);
    // Straight (1, 0.5, 0) at alpha 0.5 is premultiplied (128, 128, 64, 0): one rounding each.
    const uint32_t overlay = makePixel(128, 128, 64, 0);
    canvas.fillRect({0.6f, 0.4f, 3, 2}, {1, 0.5f, 0, 0.5f});  // centres 1.5 .. 3.5, 0.5 .. 1.5
    // Over the background this comes to (255, 138, 84, 100): red, for instance, is 128 + 20 * 127
    // / 255 = 137.96.
    const uint32_t want = blendFormula(Formula::Normal, overlay, kBackground, 255, {});
    expectPixels(
        target, [&](int x, int y) { return x >= 1 && x < 4 && y < 2 ? want : kBackground; }, 1);

    // A clear replaces the pixels and does not blend, so the half-transparent colour itself must
    // be stored, exactly.
    canvas.clear({1, 0.5f, 0, 0.5f});
    expectPixels(target, [&](int, int) { return overlay; });
    // An opaque fill must hide the half-transparent pixels completely, bringing alpha back to 255.
    canvas.fillRect({0, 0, 6, 4}, {0, 0, 1, 1});
    expectPixels(target, [&](int, int) { return makePixel(255, 0, 0, 255); });
}

TEST(CanvasFill, ClipLimitsEveryOperation) {
    const Image big = pattern(8, 8);
    // clang-format off
    const std::function<void(Canvas&)> operations[] = {
        [&](Canvas& c) { c.drawImage(big, Affine::identity()); },
        [&](Canvas& c) { c.drawImage(big, Affine::scaling(1.3f, 1.1f)); },
        [&](Canvas& c) { c.drawImage(big, Affine{0.8f, 0.6f, -0.6f, 0.8f, 4, -2}, 255,
                                     BlendFunc::Copy); },
        [&](Canvas& c) { c.fillRect({0, 0, 8, 8}, {0, 1, 0, 0.5f}); },
        [&](Canvas& c) { c.clear({0, 0, 0, 0}); },
    };
    // clang-format on
    int index = 0;
    for (const auto& draw : operations) {
        SCOPED_TRACE(index++);
        Image target = solid(8, 8, kBackground);
        Canvas canvas(target);
        canvas.setClip({2.4f, 1.6f, 3.2f, 4});  // centres 2.5 .. 5.5 and 2.5 .. 5.5
        // The clip reads back as whole pixels, not as the rectangle given. Vertically 1.6 to 5.6
        // misses the centre at 1.5, so the first row is 2.
        EXPECT_EQ(canvas.clip(), Rect(2, 2, 4, 4));
        draw(canvas);
        int changed = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool inClip = x >= 2 && x < 6 && y >= 2 && y < 6;
                if (!inClip) {
                    EXPECT_EQ(hex(target.pixel(x, y)), hex(kBackground)) << x << ", " << y;
                }
                changed += target.pixel(x, y) != kBackground;
            }
        }
        // Without this, an operation that drew nothing at all would pass the check on the outside
        // pixels.
        EXPECT_GT(changed, 0);

        // The same operation again without a clip must reach pixels outside the old one. This
        // proves that the clip held it back above, and that clearClip really lifts it.
        canvas.clearClip();
        // Refills the image directly while the canvas still draws into it, so the second round
        // starts from the same background.
        target.fill(kBackground);
        draw(canvas);
        int changedOutside = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                changedOutside +=
                    (x < 2 || x >= 6 || y < 2 || y >= 6) && target.pixel(x, y) != kBackground;
        EXPECT_GT(changedOutside, 0);
    }
}

// --- cost ------------------------------------------------------------------------------------

TEST(CanvasCost, DrawingAllocatesNothingOnceWarm) {
    Image target = solid(64, 64, kBackground);
    const Image opaque = pattern(10, 10), clearPicture(10, 10);
    Image atlas = pattern(20, 10);
    Canvas canvas(target);
    // One frame mixes offsets, an atlas part, scaling, rotation, mirroring, tints, fades and
    // blends. The values vary with i, so a warm canvas has to cope with changing arguments and not
    // just one repeated draw.
    auto frame = [&](int i) {
        float f = float(i % 7);
        canvas.clear({0, 0, 0, 1});
        canvas.setClip({2, 2, 60, 60});
        canvas.drawImage(opaque, Affine::translation(3 + f, 4));
        canvas.drawImage(atlas, {10, 0, 10, 10}, Affine::translation(20, 20 + f), uint8_t(100 + i));
        canvas.drawImage(opaque, Affine::translation(5, 5) * Affine::scaling(1.5f + f / 10, 2));
        canvas.drawImage(opaque, Affine{0.8f, 0.6f, -0.6f, 0.8f, 30 + f, 5}, 200,
                         BlendFunc::Additive, {255, uint8_t(10 * i), 0});
        canvas.drawImage(opaque, Affine{0.8f, 0.6f, -0.6f, 0.8f, 40, 30 + f}, 255, BlendFunc::Copy);
        canvas.drawImage(clearPicture, Affine::translation(f, 40), 255, BlendFunc::Copy);
        // The opacity is 0 in frame 0 and wraps in frame 9, where 270 becomes 14, so this draw
        // covers invisible, faint and strong fades.
        canvas.drawImage(opaque, Affine{-1, 0, 0, 1, 50, 40 + f}, uint8_t(i * 30),
                         BlendFunc::Normal, {uint8_t(i), 200, 100});
        canvas.fillRect({0, 50, 64, 10}, {1, 1, 1, 0.25f});
        // The next frame's clear respects the clip, so leaving it set would keep the border from
        // being cleared.
        canvas.clearClip();
    };
    for (int i = 0; i < 10; ++i) frame(i);  // warm: masks and views are made here
    // Read after the warm-up, so first-time allocations are not counted. The second loop repeats
    // the same ten values of i, which means it asks for nothing that has not been drawn before.
    long before = test::allocations();
    for (int i = 0; i < 10; ++i) frame(i);
    EXPECT_EQ(test::allocations() - before, 0);
}
