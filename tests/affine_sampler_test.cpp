// The affine sampler (engine/render/AffineSampler.h) against pixman, which is the reference: its
// spans against pixman's own transformed fetch, and whole Canvas draws with the fast sampler on
// against the same draws with it off. Every comparison is exact (0 differing pixels) and runs once
// for each Highway target this processor offers, the scalar one included.
//
// The random cases come from one seed, printed with any failure; FROSTELLA_SEED=N replays (or
// explores) another.
#include <gtest/gtest.h>
#include <hwy/targets.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/AffineSampler.h"
#include "engine/render/Canvas.h"

using namespace eng;

namespace {

constexpr float kPi = 3.14159265f;

uint32_t seed() {
    const char* s = std::getenv("FROSTELLA_SEED");
    return s ? uint32_t(std::strtoul(s, nullptr, 10)) : 20250610u;
}

std::string seedNote() {
    return "seed " + std::to_string(seed()) +
           " (replay with FROSTELLA_SEED=" + std::to_string(seed()) + ")";
}

std::string hex(uint32_t p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", p);
    return buf;
}

// Runs body once per Highway target that this processor supports and the sampler was built for.
void forEachTarget(const std::function<void()>& body) {
    for (int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(std::string("Highway target ") + hwy::TargetName(target));
        EXPECT_STREQ(affine::targetName(), hwy::TargetName(target));
        body();
    }
    hwy::SetSupportedTargetsForTest(0);  // back to the best one
}

class Rng {
  public:
    explicit Rng(uint32_t seed) : gen_(seed) {}
    int below(int n) { return int(gen_() % uint32_t(n)); }
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(gen_() % 100000) / 1e5f; }
    uint8_t byte() { return uint8_t(gen_()); }
    // A premultiplied pixel: a third transparent, a third opaque, the rest in between.
    uint32_t pixel() {
        int kind = below(3);
        uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : byte();
        return premultiply(byte(), byte(), byte(), a);
    }

  private:
    std::mt19937 gen_;
};

Image randomImage(Rng& rng, int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, rng.pixel());
    return img;
}

// Opaque, made from straight pixels so that the Canvas knows it is opaque.
Image opaqueImage(Rng& rng, int w, int h) {
    Image img(w, h);
    auto* bytes = reinterpret_cast<uint8_t*>(img.mutableData());
    for (int i = 0; i < w * h * 4; ++i) bytes[i] = i % 4 == 3 ? 255 : rng.byte();
    img.convertFromStraightRgba();
    return img;
}

Affine rotation(float degrees) {
    const float r = degrees * kPi / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// The part (w x h) centred on (x, y), scaled, skewed (x += k y), then turned.
Affine place(float x, float y, float degrees, float sx, float sy, float skew, float w, float h) {
    return Affine::translation(x, y) * rotation(degrees) * Affine{1, 0, skew, 1, 0, 0} *
           Affine::scaling(sx, sy) * Affine::translation(-w / 2, -h / 2);
}

// Number of differing pixels; the first few into `where`.
int differences(const Image& got, const Image& want, std::string* where) {
    int n = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            if (got.pixel(x, y) == want.pixel(x, y)) continue;
            if (++n <= 4)
                *where += " (" + std::to_string(x) + ", " + std::to_string(y) +
                          "): " + hex(got.pixel(x, y)) + " instead of " + hex(want.pixel(x, y));
        }
    }
    return n;
}

// One draw through a Canvas with the fast sampler and one through a Canvas without it.
struct Draw {
    const Image* picture;
    Rect part;
    Affine m;
    uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::Normal;
    Color3B tint{};
    bool clipped = false;
    Rect clip;
};

struct CanvasPair {
    Image fast, plain;
    Canvas fastCanvas, plainCanvas;
    CanvasPair(const Image& background, bool shortcuts)
        : fast(background.clone()),
          plain(background.clone()),
          fastCanvas(fast),
          plainCanvas(plain) {
        plainCanvas.setFastSampler(false);
        fastCanvas.setShortcuts(shortcuts);
        plainCanvas.setShortcuts(shortcuts);
    }
    // The number of differing pixels after the draw, described in `where`.
    int draw(const Draw& d, std::string* where) {
        for (Canvas* c : {&fastCanvas, &plainCanvas}) {
            if (d.clipped) {
                c->setClip(d.clip);
            } else {
                c->clearClip();
            }
            c->drawImage(*d.picture, d.part, d.m, d.opacity, d.blend, d.tint);
        }
        return differences(fast, plain, where);
    }
};

const char* blendName(BlendFunc b) {
    return b == BlendFunc::Normal ? "normal" : b == BlendFunc::Additive ? "additive" : "copy";
}

std::string describe(const Draw& d) {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "picture %dx%d, part (%g, %g, %g, %g), m {%g, %g, %g, %g, %g, %g}, opacity %d, "
                  "%s, tint (%d, %d, %d)%s",
                  d.picture->width(), d.picture->height(), d.part.minX(), d.part.minY(),
                  d.part.size.width, d.part.size.height, d.m.a, d.m.b, d.m.c, d.m.d, d.m.tx, d.m.ty,
                  d.opacity, blendName(d.blend), d.tint.r, d.tint.g, d.tint.b,
                  d.clipped ? ", clipped" : "");
    return buf;
}

}  // namespace

// --- spans -------------------------------------------------------------------------------------

TEST(AffineSampler, SpansAreExactlyPixmansFetch) {
    // Pictures of every shape as rectangles of a larger atlas (whose other pixels must not bleed
    // in), random affine matrices in 16.16 and spans of 1 to 80 pixels starting anywhere, some
    // of them wholly outside the picture. pixman's SRC of the transformed picture is the truth.
    SCOPED_TRACE(seedNote());
    Rng rng(seed());
    const Image atlas = randomImage(rng, 64, 48);
    struct Case {
        affine::Picture picture;
        int32_t m[6];
        int x, y, count;
    };
    std::vector<Case> cases;
    // Up to 64 pixels wide: the SIMD targets sample rows at a time from pictures 2 vectors wide.
    const int sizes[][2] = {{1, 1}, {1, 7}, {9, 1}, {2, 2}, {5, 3}, {17, 11}, {40, 30}, {64, 9}};
    while (cases.size() < 600) {
        const auto& size = sizes[rng.below(8)];
        const int px = rng.below(64 - size[0] + 1), py = rng.below(48 - size[1] + 1);
        Case c{{atlas.data() + py * 64 + px, 64, size[0], size[1]},
               {},
               rng.below(30),
               rng.below(30),
               1 + rng.below(80)};
        // Destination -> picture: turned (half of them within 3 degrees of an axis, as most of
        // the title's turned parts are), scaled 1/4 to 4 and mirrored, skewed, placed so that the
        // spans cross the picture.
        const double angle = rng.below(2) ? rng.uniform(0, 2 * kPi)
                                          : rng.below(4) * kPi / 2 + rng.uniform(-0.05f, 0.05f);
        const double sx = rng.uniform(0.25f, 4) * (rng.below(2) ? 1 : -1);
        const double sy = rng.uniform(0.25f, 4) * (rng.below(3) ? 1 : -1);
        const double k = rng.below(3) ? 0 : rng.uniform(-1, 1);
        const double m[6] = {sx * std::cos(angle),
                             sx * (k * std::cos(angle) - std::sin(angle)),
                             rng.uniform(-60, 60),
                             sy * std::sin(angle),
                             sy * (k * std::sin(angle) + std::cos(angle)),
                             rng.uniform(-60, 60)};
        for (int i = 0; i < 6; ++i) c.m[i] = int32_t(std::lround(m[i] * 65536));
        if (affine::handles(c.picture, c.m, c.x + c.count, c.y + 1)) cases.push_back(c);
    }

    std::vector<uint32_t> want(80), got(81);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        auto* bits = const_cast<uint32_t*>(c.picture.pixels);
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.picture.width,
                                                       c.picture.height, bits, 64 * 4);
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        for (int j = 0; j < 3; ++j) {
            t.matrix[0][j] = c.m[j];
            t.matrix[1][j] = c.m[3 + j];
        }
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
        pixman_image_t* dst =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, c.count, 1, want.data(), c.count * 4);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, c.x, c.y, 0, 0, 0, 0, c.count,
                                 1);
        pixman_image_unref(dst);
        pixman_image_unref(src);

        auto expectSpan = [&](const char* what) {
            int wrong = 0;
            for (int j = 0; j < c.count; ++j)
                if (got[j] != want[j] && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel " << j << " of " << c.count << " is "
                                  << hex(got[j]) << ", pixman " << hex(want[j]);
            EXPECT_EQ(got[c.count], 0x12345678u) << what << " wrote past the span";
        };
        got[c.count] = 0x12345678u;
        affine::fetchSpanReference(c.picture, c.m, c.x, c.y, c.count, got.data());
        expectSpan("reference");
        forEachTarget([&] {
            got.assign(got.size(), 0x12345678u);
            affine::fetchSpan(c.picture, c.m, c.x, c.y, c.count, got.data());
            expectSpan("fetchSpan");
        });
        if (HasFailure()) break;
    }
}

TEST(AffineSampler, ScaledSpansAreExactlyPixmansPaddedFetch) {
    // Axis-aligned scales around the ones the frame uses (a 2x picture drawn at 1.333 or 0.667,
    // 1x ones at 1.3 and 2), per axis and mirrored, at fractional offsets, over pictures of every
    // shape in an atlas; spans start left of, inside and right of the picture, which pads its
    // edges outwards. pixman's SRC of the scaled picture with PIXMAN_REPEAT_PAD is the truth (its
    // SSE2 scaled path, or its affine fetcher for a mirror in x).
    SCOPED_TRACE(seedNote());
    Rng rng(seed());
    const Image atlas = randomImage(rng, 64, 48);
    // Destination -> picture steps: the inverse of the drawn scale.
    const double steps[] = {0.75, 1.5, 0.5, 1 / 1.3, 2, 0.45, 2.3, 1 / 9.0, 1.0};
    const int sizes[][2] = {{1, 1}, {1, 7}, {9, 1}, {2, 2}, {5, 3}, {17, 11}, {40, 30}, {64, 9}};
    std::vector<uint32_t> want(100), got(101);
    int tried = 0;
    for (int i = 0; i < 900; ++i) {
        const auto& size = sizes[rng.below(8)];
        const int px = rng.below(64 - size[0] + 1), py = rng.below(48 - size[1] + 1);
        const affine::Picture picture{atlas.data() + py * 64 + px, 64, size[0], size[1]};
        const double ux = steps[rng.below(9)] * (rng.below(4) ? 1 : -1);
        const double uy =
            (rng.below(2) ? std::fabs(ux) : steps[rng.below(9)]) * (rng.below(4) ? 1 : -1);
        // Placed so that the picture lies near the middle of the destination's first 60 pixels.
        const double m[6] = {ux, 0,  size[0] / 2.0 - ux * 30 + rng.uniform(-20, 20),
                             0,  uy, size[1] / 2.0 - uy * 15 + rng.uniform(-6, 6)};
        int32_t fixed[6];
        for (int j = 0; j < 6; ++j) fixed[j] = int32_t(std::lround(m[j] * 65536));
        const int x = rng.below(60), y = rng.below(30), count = 1 + rng.below(100);
        if (!affine::handlesScaled(picture, fixed, x + count, y + 1)) continue;
        ++tried;
        SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(size[0]) + "x" +
                     std::to_string(size[1]) + ", steps " + std::to_string(ux) + ", " +
                     std::to_string(uy) + ", span (" + std::to_string(x) + ", " +
                     std::to_string(y) + ") + " + std::to_string(count));
        pixman_image_t* src =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, picture.width, picture.height,
                                     const_cast<uint32_t*>(picture.pixels), 64 * 4);
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        for (int j = 0; j < 3; ++j) {
            t.matrix[0][j] = fixed[j];
            t.matrix[1][j] = fixed[3 + j];
        }
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        pixman_image_t* dst =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, count, 1, want.data(), count * 4);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, x, y, 0, 0, 0, 0, count, 1);
        pixman_image_unref(dst);
        pixman_image_unref(src);

        auto expectSpan = [&](const char* what) {
            int wrong = 0;
            for (int j = 0; j < count; ++j)
                if (got[j] != want[j] && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel " << j << " is " << hex(got[j]) << ", pixman "
                                  << hex(want[j]);
            EXPECT_EQ(got[count], 0x12345678u) << what << " wrote past the span";
        };
        got.assign(got.size(), 0x12345678u);
        affine::fetchScaledSpanReference(picture, fixed, x, y, count, got.data());
        expectSpan("reference");
        forEachTarget([&] {
            got.assign(got.size(), 0x12345678u);
            affine::ScaledRows rows;
            rows.start(picture, fixed, x, count);
            rows.fetch(y, got.data());
            expectSpan("ScaledRows");
        });
        if (HasFailure()) break;
    }
    EXPECT_GT(tried, 600);
}

TEST(AffineSampler, ScaledRowsKeepNoStaleRow) {
    // Whole boxes a row at a time, top down, bottom up and skipping rows, where each source row
    // serves several destination rows (and, scaled down, rows are skipped): every row is the
    // reference's. One ScaledRows serves every box, as a canvas's does.
    SCOPED_TRACE(seedNote());
    Rng rng(seed());
    const Image atlas = randomImage(rng, 64, 48);
    const double steps[] = {0.75, 1.5, 0.5, 1 / 1.3, 2, 1 / 9.0};
    std::vector<uint32_t> want(70), got(70);
    forEachTarget([&] {
        affine::ScaledRows rows;
        for (int i = 0; i < 60; ++i) {
            const int w = 1 + rng.below(64), h = 1 + rng.below(48);
            const affine::Picture picture{atlas.data() + (48 - h) * 64 + (64 - w), 64, w, h};
            const double ux = steps[rng.below(6)], uy = steps[rng.below(6)] * (i % 5 ? 1 : -1);
            const double m[6] = {ux, 0, rng.uniform(-3, 3), 0, uy, h / 2.0 + rng.uniform(-8, 8)};
            int32_t fixed[6];
            for (int j = 0; j < 6; ++j) fixed[j] = int32_t(std::lround(m[j] * 65536));
            const int x = rng.below(10), count = 1 + rng.below(60), height = 1 + rng.below(40);
            if (!affine::handlesScaled(picture, fixed, x + count, height)) continue;
            rows.start(picture, fixed, x, count);
            const int order = i % 3;  // top down, bottom up, every third row
            for (int r = 0; r < height; r += order == 2 ? 3 : 1) {
                const int y = order == 1 ? height - 1 - r : r;
                affine::fetchScaledSpanReference(picture, fixed, x, y, count, want.data());
                rows.fetch(y, got.data());
                for (int j = 0; j < count; ++j)
                    ASSERT_EQ(got[j], want[j]) << "box " << i << ", row " << y << ", pixel " << j;
            }
        }
    });
}

TEST(AffineSampler, LeavesToPixmanWhatItDrawsAnotherWay) {
    const Image picture(8, 8);
    const affine::Picture p{picture.data(), 8, 8, 8};
    constexpr int32_t kOne = 1 << 16;
    // clang-format off
    struct Case {
        const char* name;
        int32_t m[6];
        int w, h;
        bool handled;
    } cases[] = {
        {"rotated 30 degrees", {56756, -32768, 3 * kOne, 32768, 56756, kOne}, 20, 20, true},
        {"skewed along x only", {kOne, 20000, 0, 0, kOne, 0}, 20, 20, true},
        {"a plain scale (pixman's SIMD scaled paths)", {kOne / 3, 0, 0, 0, kOne / 2, 0}, 20, 20,
         false},
        {"whole-number entries (pixman samples nearest)", {0, kOne, 0, -kOne, 0, 8 * kOne}, 8, 8,
         false},
        {"samples beyond the 16.16 range", {56756, -32768, 20000 * kOne, 32768, 56756, 0}, 20, 20,
         false},
        {"a box whose far corner maps beyond it", {30000 * 2, 30000, 0, 30000, 60000, 0}, 30000, 4,
         false},
        {"an empty box", {56756, -32768, 0, 32768, 56756, 0}, 0, 5, false},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(affine::handles(p, c.m, c.w, c.h), c.handled) << c.name;
    // clang-format off
    const Case scaled[] = {
        {"a plain scale", {kOne * 3 / 4, 0, kOne / 5, 0, kOne * 3 / 2, 0}, 20, 20, true},
        {"mirrored in both axes", {-kOne * 3 / 4, 0, 8 * kOne, 0, -kOne / 2, 8 * kOne}, 20, 20,
         true},
        {"rotated 30 degrees", {56756, -32768, 3 * kOne, 32768, 56756, kOne}, 20, 20, false},
        {"whole-number entries (pixman samples nearest)", {2 * kOne, 0, 0, 0, kOne, 0}, 8, 8,
         false},
        {"samples beyond the 16.16 range", {kOne / 2, 0, 20000 * kOne, 0, kOne / 2, 0}, 20, 20,
         false},
        {"an empty box", {kOne / 2, 0, 0, 0, kOne / 3, 0}, 5, 0, false},
    };
    // clang-format on
    for (const Case& c : scaled)
        EXPECT_EQ(affine::handlesScaled(p, c.m, c.w, c.h), c.handled) << "scaled: " << c.name;
    EXPECT_FALSE(affine::handles({picture.data(), 8, 0x7fff, 8}, cases[0].m, 20, 20))
        << "a picture as wide as pixman's limit";
}

// --- whole draws ---------------------------------------------------------------------------------

TEST(AffineSamplerCanvas, RandomDrawsGiveThePixelsOfPixman) {
    // A few hundred draws: turns, scales and mirrors, skews, fractional offsets, opacities, tints,
    // the three blends, clips, pictures partly off the target, atlas rectangles; each compared
    // with the plain pixman draw over the same target.
    SCOPED_TRACE(seedNote());
    Rng rng(seed());
    const Image background = randomImage(rng, 96, 72);
    const Image mixed = randomImage(rng, 23, 17), opaque = opaqueImage(rng, 30, 20);
    const Image tall = randomImage(rng, 1, 12), clearPicture(6, 6);
    const Image wide = randomImage(rng, 70, 24), wideOpaque = opaqueImage(rng, 50, 40);
    const Image* pictures[] = {&mixed, &opaque, &tall, &clearPicture, &wide, &wideOpaque};
    const BlendFunc blends[] = {BlendFunc::Normal, BlendFunc::Additive, BlendFunc::Copy};
    const uint8_t opacities[] = {255, 255, 200, 128, 77, 1, 0};

    std::vector<Draw> draws;
    for (int i = 0; i < 300; ++i) {
        Draw d;
        d.picture = pictures[rng.below(6)];
        const int w = d.picture->width(), h = d.picture->height();
        // Half of them a rectangle of the picture (an atlas part).
        const int x0 = rng.below(2) ? 0 : rng.below(w), y0 = rng.below(2) ? 0 : rng.below(h);
        d.part = Rect(float(x0), float(y0), float(w - x0), float(h - y0));
        const float scale = rng.below(4) ? rng.uniform(0.3f, 2.5f) : rng.uniform(2.5f, 9);
        const float sx = scale * (rng.below(4) ? 1 : -1);
        const float sy = (rng.below(3) ? scale : rng.uniform(0.3f, 2.5f)) * (rng.below(4) ? 1 : -1);
        // Half of them within 4 degrees of an axis.
        const float degrees =
            rng.below(2) ? rng.uniform(-180, 180) : float(rng.below(4) * 90) + rng.uniform(-4, 4);
        d.m = place(rng.uniform(-20, 116), rng.uniform(-20, 92), degrees, sx, sy,
                    rng.below(4) ? 0 : rng.uniform(-0.8f, 0.8f), d.part.size.width,
                    d.part.size.height);
        d.opacity = rng.below(3) ? opacities[rng.below(7)] : rng.byte();
        d.blend = blends[rng.below(3)];
        if (rng.below(3) == 0) d.tint = {rng.byte(), rng.byte(), rng.byte()};
        d.clipped = rng.below(4) == 0;
        d.clip =
            Rect(rng.uniform(-5, 60), rng.uniform(-5, 50), rng.uniform(0, 60), rng.uniform(0, 50));
        draws.push_back(d);
    }
    forEachTarget([&] {
        for (bool shortcuts : {true, false}) {
            SCOPED_TRACE(shortcuts ? "shortcuts on" : "shortcuts off");
            CanvasPair pair(background, shortcuts);
            for (size_t i = 0; i < draws.size(); ++i) {
                std::string where;
                const int n = pair.draw(draws[i], &where);
                ASSERT_EQ(n, 0) << "draw " << i << ": " << describe(draws[i]) << ":" << where;
            }
        }
    });
}

TEST(AffineSamplerCanvas, PictureEdgesAndCopyGiveThePixelsOfPixman) {
    SCOPED_TRACE(seedNote());
    Rng rng(seed());
    const Image background = randomImage(rng, 64, 48);
    const Image opaque = opaqueImage(rng, 12, 9), mixed = randomImage(rng, 12, 9);
    const Image dot = randomImage(rng, 1, 1), column = randomImage(rng, 1, 9);
    const Image row = randomImage(rng, 9, 1), clearPicture(5, 5);
    const Image atlas = opaqueImage(rng, 24, 9);  // the draws take its middle third
    const Image wide = randomImage(rng, 80, 20);
    const Rect whole(0, 0, 1e6f, 1e6f), middle(8, 0, 8, 9);
    const Color3B none{}, orange{255, 128, 0};
    // clang-format off
    const struct Case {
        const char* name;
        const Image& picture;
        Rect part;
        Affine m;
        uint8_t opacity;
        BlendFunc blend;
        Color3B tint;
    } cases[] = {
        {"half off the left edge", opaque, whole, place(0, 24, 30, 2, 2, 0, 12, 9), 255,
         BlendFunc::Normal, none},
        {"off the top and the right", mixed, whole, place(63, 1, -50, 3, 2, 0, 12, 9), 255,
         BlendFunc::Normal, none},
        {"past the bottom right corner", mixed, whole, place(66, 50, 10, 2, 2, 0, 12, 9), 160,
         BlendFunc::Additive, none},
        {"a 1 x 1 picture turned and scaled 7", dot, whole, place(30, 20, 33, 7, 7, 0, 1, 1), 255,
         BlendFunc::Normal, none},
        {"a 1 x 9 picture skewed", column, whole, place(30, 20, 0, 3, 2, 0.6f, 1, 9), 200,
         BlendFunc::Normal, none},
        {"a 9 x 1 picture mirrored and turned", row, whole, place(30, 20, 70, -4, 3, 0, 9, 1),
         255, BlendFunc::Additive, none},
        {"a 2 x 2 part scaled 300, over the whole target", opaque, {3, 3, 2, 2},
         place(32, 24, 17, 300, 300, 0, 2, 2), 255, BlendFunc::Normal, none},
        {"scaled 1/2000: beyond the sampler's range", opaque, whole,
         place(30, 20, 45, 0.0005f, 40, 0, 12, 9), 255, BlendFunc::Normal, none},
        {"an atlas part: no bleeding from its neighbours", atlas, middle,
         place(32, 24, 25, 3, 3, 0, 8, 9), 255, BlendFunc::Normal, none},
        {"an atlas part mirrored, copied", atlas, middle, place(32, 24, -40, -3, 3, 0, 8, 9), 255,
         BlendFunc::Copy, none},
        {"a wide picture turned 1 degree (sampled rows at a time), across its edges", wide, whole,
         place(32, 24, 1, 1, 1.5f, 0, 80, 20), 255, BlendFunc::Normal, none},
        {"a wide picture turned -2 degrees, mirrored, scaled 0.6", wide, whole,
         place(32, 24, -2, -0.6f, 0.6f, 0, 80, 20), 200, BlendFunc::Additive, none},
        {"a wide picture turned 91 degrees", wide, whole, place(32, 24, 91, 1, 1, 0, 80, 20), 255,
         BlendFunc::Copy, none},
        {"copy turned", mixed, whole, place(32, 24, 30, 2.5f, 2.5f, 0, 12, 9), 255,
         BlendFunc::Copy, none},
        {"copy at opacity 100", mixed, whole, place(32, 24, -65, 2, 3, 0, 12, 9), 100,
         BlendFunc::Copy, none},
        {"copy tinted", opaque, whole, place(32, 24, 12, 2, 2, 0, 12, 9), 180, BlendFunc::Copy,
         orange},
        {"copy partly off the target", opaque, whole, place(2, 46, 40, 3, 3, 0, 12, 9), 255,
         BlendFunc::Copy, none},
        {"copy of a transparent picture", clearPicture, whole, place(32, 24, 20, 3, 3, 0, 5, 5),
         255, BlendFunc::Copy, none},
        {"normal tinted at opacity 200", mixed, whole, place(32, 24, 75, 2, 2, 0, 12, 9), 200,
         BlendFunc::Normal, orange},
        {"additive tinted", mixed, whole, place(32, 24, -20, 2, 2, 0.3f, 12, 9), 255,
         BlendFunc::Additive, orange},
    };
    // clang-format on
    const Rect clips[] = {{0, 0, 64, 48}, {10.5f, 7.25f, 33, 20}, {0, 30, 64, 1}};
    forEachTarget([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (const Rect& clip : clips) {
                CanvasPair pair(background, true);
                std::string where;
                Draw d{&c.picture, c.part, c.m, c.opacity, c.blend, c.tint, true, clip};
                EXPECT_EQ(pair.draw(d, &where), 0)
                    << "clip (" << clip.minX() << ", " << clip.minY() << ", " << clip.size.width
                    << ", " << clip.size.height << "):" << where;
            }
        }
    });
}

TEST(AffineSamplerCanvas, ScaledDrawsGiveThePixelsOfPixman) {
    // Axis-aligned scales through the Canvas, each with every blend, at full and partial
    // opacity, tinted, against pixman's own scaled composite (its SSE2 paths with their solid
    // masks, its general path with the padded and the SSSE3 fetchers); the target cut by clips
    // and by band scissors as the frame renderer sets them.
    SCOPED_TRACE(seedNote());
    Rng rng(seed());
    const Image background = randomImage(rng, 96, 72);
    const Image mixed = randomImage(rng, 23, 17), opaque = opaqueImage(rng, 30, 20);
    const Image wide = randomImage(rng, 70, 24), dot = randomImage(rng, 1, 1);
    const Image column = randomImage(rng, 1, 12), atlas = opaqueImage(rng, 36, 12);
    const Rect whole(0, 0, 1e6f, 1e6f);
    const struct Picture {
        const Image& image;
        Rect part;
    } pictures[] = {{mixed, whole}, {opaque, whole}, {wide, whole},
                    {dot, whole},   {column, whole}, {atlas, {12, 2, 12, 8}}};
    const float scales[][2] = {{4 / 3.f, 4 / 3.f},
                               {2 / 3.f, 2 / 3.f},
                               {2, 2},
                               {1.3f, 1.3f},
                               {4 / 3.f, 2 / 3.f},
                               {1.3f, 2},
                               {-4 / 3.f, 4 / 3.f},
                               {4 / 3.f, -1.3f},
                               {0.45f, 0.45f},
                               {9, 9}};
    const BlendFunc blends[] = {BlendFunc::Normal, BlendFunc::Additive, BlendFunc::Copy};
    const struct Look {
        uint8_t opacity;
        Color3B tint;
    } looks[] = {{255, {}}, {140, {}}, {255, {255, 128, 0}}, {90, {40, 200, 255}}};
    // With the shortcuts off, pixman blends the scaled picture itself (no resampling first).
    const struct Setup {
        Canvas::Box scissor;
        bool shortcuts;
    } setups[] = {{{0, 0, 96, 72}, true},
                  {{0, 0, 96, 72}, false},
                  {{0, 20, 96, 43}, true},
                  {{13, 0, 60, 72}, false}};
    forEachTarget([&] {
        for (const Picture& picture : pictures) {
            for (const auto& scale : scales) {
                for (const Setup& setup : setups) {
                    const Canvas::Box& scissor = setup.scissor;
                    CanvasPair pair(background, setup.shortcuts);
                    pair.fastCanvas.setScissor(scissor);
                    pair.plainCanvas.setScissor(scissor);
                    for (BlendFunc blend : blends) {
                        for (const Look& look : looks) {
                            Draw d{&picture.image, picture.part, {},    look.opacity,
                                   blend,          look.tint,    false, {}};
                            const float w =
                                std::min(picture.part.size.width, float(picture.image.width()));
                            const float h =
                                std::min(picture.part.size.height, float(picture.image.height()));
                            // Fractional offsets; some draws cross the target's edges.
                            d.m = Affine::translation(rng.uniform(-15, 100), rng.uniform(-15, 80)) *
                                  Affine::scaling(scale[0], scale[1]) *
                                  Affine::translation(-w / 2, -h / 2);
                            d.clipped = rng.below(4) == 0;
                            d.clip = Rect(rng.uniform(0, 40), rng.uniform(0, 30),
                                          rng.uniform(10, 60), rng.uniform(10, 40));
                            std::string where;
                            ASSERT_EQ(pair.draw(d, &where), 0)
                                << describe(d) << ", scissor (" << scissor.x0 << ", " << scissor.y0
                                << ", " << scissor.x1 << ", " << scissor.y1 << "):" << where;
                        }
                    }
                }
            }
        }
    });
}
