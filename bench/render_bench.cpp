// Cost of the pixel layer on the busiest kinds of frame, at the design size of 768 x 1024:
// a sprite scene, additive particles, the spa's eraser brushes, an overlay, and PNG coding of a
// screenshot. Pictures are synthesised here (no content files). Items are target pixels.
#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/AffineSampler.h"
#include "engine/render/Canvas.h"
#include "engine/render/Png.h"

using namespace eng;

namespace {

constexpr int kW = 768, kH = 1024;
constexpr float kPi = 3.14159265f;

template <class F>
Image straight(int w, int h, F rgba) {
    Image img(w, h);
    auto* bytes = reinterpret_cast<uint8_t*>(img.mutableData());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, bytes += 4) rgba(x, y, bytes);
    img.convertFromStraightRgba();  // premultiplied once, content known, as when loaded
    return img;
}

Image background() {
    return straight(kW, kH, [](int x, int y, uint8_t* p) {
        p[0] = uint8_t(40 + y * 150 / kH);
        p[1] = uint8_t(60 + ((x / 48 + y / 48) % 2) * 30);
        p[2] = uint8_t(200 - x * 100 / kW);
        p[3] = 255;
    });
}

// A disc whose alpha falls off over its outer quarter, on a transparent square.
Image softDisc(int size, uint8_t r, uint8_t g, uint8_t b) {
    return straight(size, size, [=](int x, int y, uint8_t* p) {
        float c = (size - 1) / 2.0f, d = std::hypot(x - c, y - c) / c;
        float a = d >= 1 ? 0 : d <= 0.75f ? 1 : (1 - d) / 0.25f;
        p[0] = r, p[1] = g, p[2] = b, p[3] = uint8_t(std::lround(a * 255));
    });
}

Affine place(float x, float y, float degrees, float sx, float sy, int w, int h) {
    float a = degrees * kPi / 180;
    return Affine::translation(x, y) *
           Affine{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0} *
           Affine::scaling(sx, sy) * Affine::translation(-w / 2.0f, -h / 2.0f);
}

struct Sprite {
    const Image* picture;
    float x, y, degrees, sx, sy;
    uint8_t opacity;
};

// The background, 8 large soft pictures (2 with opacity), 25 small axis-aligned ones at
// fractional positions, 13 scaled and 13 rotated ones: 60 sprites.
struct Scene {
    Image bg = background();
    Image large = softDisc(300, 250, 220, 240);
    Image small = softDisc(96, 255, 200, 80);
    std::vector<Sprite> sprites;

    Scene() {
        std::mt19937 rng(5);
        auto uniform = [&](float lo, float hi) {
            return lo + (hi - lo) * float(rng() % 10000) / 10000.0f;
        };
        sprites.push_back({&bg, kW / 2.0f, kH / 2.0f, 0, 1, 1, 255});
        for (int i = 0; i < 8; ++i)
            sprites.push_back({&large, uniform(100, 668), uniform(100, 924), 0, 1, 1,
                               uint8_t(i < 2 ? 160 : 255)});
        for (int i = 0; i < 25; ++i)
            sprites.push_back({&small, uniform(50, 718), uniform(50, 974), 0, 1, 1,
                               uint8_t(i % 8 == 0 ? 200 : 255)});
        for (int i = 0; i < 13; ++i) {
            float s = uniform(1.1f, 1.6f);
            sprites.push_back({&small, uniform(50, 718), uniform(50, 974), 0, s, s, 255});
        }
        for (int i = 0; i < 13; ++i)
            sprites.push_back({&small, uniform(50, 718), uniform(50, 974), uniform(10, 80), 1, 1,
                               uint8_t(i % 5 == 0 ? 180 : 255)});
    }
};

void BM_SpriteFrame(benchmark::State& state) {
    static Scene scene;
    Image target(kW, kH);
    Canvas canvas(target);
    canvas.setShortcuts(state.range(0) != 0);
    double pixels = 0;
    int frame = 0;
    for (auto _ : state) {
        float turn = float(frame++ % 100) * 0.1f;  // rotated sprites keep turning
        for (const Sprite& s : scene.sprites) {
            const Image& p = *s.picture;
            float degrees = s.degrees == 0 ? 0 : s.degrees + turn;
            canvas.drawImage(p, place(s.x, s.y, degrees, s.sx, s.sy, p.width(), p.height()),
                             s.opacity);
            pixels += p.width() * p.height() * s.sx * s.sy;
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(int64_t(pixels));
}
BENCHMARK(BM_SpriteFrame)->ArgName("shortcuts")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 100 additive particles of 32 x 32, scaled 0.5 to 2, half of them fading. range(0) tints them
// (each its own colour), range(1) turns each by its own angle (pixman has no fast bilinear path
// for rotations: that is where the time goes).
void BM_AdditiveParticles(benchmark::State& state) {
    static const Image dot = softDisc(32, 255, 255, 255);
    Image target = background();
    Canvas canvas(target);
    const bool tinted = state.range(0) != 0, rotated = state.range(1) != 0;
    struct Particle {
        float x, y, scale, degrees;
        uint8_t opacity;
        Color3B colour;
    };
    std::vector<Particle> particles;
    std::mt19937 rng(9);
    for (int i = 0; i < 100; ++i) {
        Color3B colour{uint8_t(128 + rng() % 128), uint8_t(rng() % 256), uint8_t(64 + rng() % 64)};
        particles.push_back({float(rng() % kW), float(rng() % kH), 0.5f + float(rng() % 150) / 100,
                             rotated ? float(rng() % 360) : 0,
                             uint8_t(i % 2 ? 255 : 40 + rng() % 200), tinted ? colour : Color3B{}});
    }
    double pixels = 0;
    int frame = 0;
    for (auto _ : state) {
        float drift = float(frame++ % 50);
        for (const Particle& p : particles) {
            canvas.drawImage(dot, place(p.x, p.y - drift, p.degrees, p.scale, p.scale, 32, 32),
                             p.opacity, BlendFunc::Additive, p.colour);
            pixels += 32 * 32 * p.scale * p.scale;
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(int64_t(pixels));
}
BENCHMARK(BM_AdditiveParticles)
    ->ArgNames({"tinted", "rotated"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// 20 sprites of 96 x 96 (soft discs and opaque squares), each turned by its own angle and scaled
// 0.8 to 1.6. Angles "steep": 5 to 85 degrees; "near axis": within 3 degrees of 0, like the
// title's swaying skeleton parts (the sampler reads those rows at a time instead of gathering).
// Blends: 0 over, 1 over at opacity 180, 2 additive tinted, 3 copy. Items are the sprites' pixels.
struct RotatedSprites {
    Image disc = softDisc(96, 255, 200, 80);
    Image square = straight(96, 96, [](int x, int y, uint8_t* p) {
        p[0] = uint8_t(x * 2), p[1] = uint8_t(y * 2), p[2] = uint8_t(x + y), p[3] = 255;
    });
    struct Sprite {
        const Image* picture;
        float x, y, degrees, scale;
    };
    std::vector<Sprite> sprites;
    double pixels = 0;  // drawn per frame
    explicit RotatedSprites(bool nearAxis) {
        std::mt19937 rng(11);
        for (int i = 0; i < 20; ++i) {
            float scale = 0.8f + float(rng() % 80) / 100;
            float degrees = nearAxis ? float(rng() % 600) / 100 - 3 : float(5 + rng() % 80);
            sprites.push_back({i % 2 ? &square : &disc, float(80 + rng() % 600),
                               float(80 + rng() % 860), degrees, scale});
            pixels += 96 * 96 * scale * scale;
        }
    }
    static const RotatedSprites& get(bool nearAxis) {
        static const RotatedSprites steep(false), near(true);
        return nearAxis ? near : steep;
    }
    // Each frame turns every sprite a little further (by up to 0.3 degrees).
    void draw(Canvas& canvas, int blend, int frame) const {
        static const BlendFunc blends[] = {BlendFunc::Normal, BlendFunc::Normal,
                                           BlendFunc::Additive, BlendFunc::Copy};
        const uint8_t opacity = blend == 1 ? 180 : 255;
        const Color3B tint = blend == 2 ? Color3B{255, 160, 90} : Color3B{};
        const float turn = float(frame % 10) * 0.03f;
        for (const Sprite& s : sprites)
            canvas.drawImage(*s.picture,
                             place(s.x, s.y, s.degrees + turn, s.scale, s.scale, 96, 96), opacity,
                             blends[blend], tint);
    }
};

using Clock = std::chrono::steady_clock;
double nanoseconds(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// range(0): 0 pixman's own transformed composite, 1 the fast sampler; range(1): near axis;
// range(2): the blend. "ns_per_pixel": the time for each sprite pixel.
void BM_RotatedSprites(benchmark::State& state) {
    const RotatedSprites& scene = RotatedSprites::get(state.range(1) != 0);
    Image target = background();
    Canvas canvas(target);
    canvas.setFastSampler(state.range(0) != 0);
    int frame = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        scene.draw(canvas, int(state.range(2)), frame++);
        benchmark::DoNotOptimize(target.data());
    }
    const double items = double(state.iterations()) * scene.pixels;
    state.SetItemsProcessed(int64_t(items));
    state.counters["ns_per_pixel"] = nanoseconds(Clock::now() - start) / items;
    state.SetLabel(state.range(0) ? affine::targetName() : "pixman");
}
BENCHMARK(BM_RotatedSprites)
    ->ArgNames({"sampler", "near_axis", "blend"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// The same frames drawn both ways in turn, so that one run gives the ratio even on a busy
// machine: "pixman_ns" and "sampler_ns" per sprite pixel, "speedup" the first over the second.
// range(0): near axis; range(1): the blend.
void BM_RotatedSpritesSpeedup(benchmark::State& state) {
    const RotatedSprites& scene = RotatedSprites::get(state.range(0) != 0);
    Image target = background();
    Canvas pixmanCanvas(target), samplerCanvas(target);
    pixmanCanvas.setFastSampler(false);
    Clock::duration pixman{}, sampler{};
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.draw(pixmanCanvas, int(state.range(1)), frame);
        const auto t1 = Clock::now();
        scene.draw(samplerCanvas, int(state.range(1)), frame++);
        sampler += Clock::now() - t1;
        pixman += t1 - t0;
        benchmark::DoNotOptimize(target.data());
    }
    const double items = double(state.iterations()) * scene.pixels;
    state.counters["pixman_ns"] = nanoseconds(pixman) / items;
    state.counters["sampler_ns"] = nanoseconds(sampler) / items;
    state.counters["speedup"] = nanoseconds(pixman) / nanoseconds(sampler);
    state.SetLabel(affine::targetName());
}
BENCHMARK(BM_RotatedSpritesSpeedup)
    ->ArgNames({"near_axis", "blend"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The sampler alone on each Highway target this processor offers, best first (range(0) indexes
// them; the scalar one is last): a 96 x 96 picture turned by range(1) degrees into its bounding
// box, span by span. Items are box pixels; "ns_per_pixel" the time for each.
void BM_AffineFetch(benchmark::State& state) {
    hwy::SetSupportedTargetsForTest(0);
    const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
    if (size_t(state.range(0)) >= targets.size()) {
        state.SkipWithError("no such target here");
        return;
    }
    static const Image picture = softDisc(96, 250, 220, 240);
    const affine::Picture p{picture.data(), 96, 96, 96};
    const double a = double(state.range(1)) * kPi / 180, c = std::cos(a), s = std::sin(a);
    const int w = int(96 * (c + s)) + 2, h = w;
    // Box pixel -> picture: turned about the centres.
    const double m[6] = {c, s, 48 - (c * w + s * h) / 2, -s, c, 48 - (c * h - s * w) / 2};
    int32_t fixed[6];
    for (int i = 0; i < 6; ++i) fixed[i] = int32_t(std::lround(m[i] * 65536));
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    hwy::SetSupportedTargetsForTest(targets[size_t(state.range(0))]);
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) affine::fetchSpan(p, fixed, 0, y, w, out.data() + y * w);
        benchmark::DoNotOptimize(out.data());
    }
    const double items = double(state.iterations()) * w * h;
    state.counters["ns_per_pixel"] = nanoseconds(Clock::now() - start) / items;
    state.SetItemsProcessed(int64_t(items));
    state.SetLabel(affine::targetName());
    hwy::SetSupportedTargetsForTest(0);
}
BENCHMARK(BM_AffineFetch)
    ->ArgNames({"target", "degrees"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 30}})
    ->Unit(benchmark::kMicrosecond);

// 200 eraser brushes of 40 x 40 drawn with Copy along a stroke into a full-window target.
// range(0): 0 a transparent brush, 1 an opaque brush at opacity 0 (the spa's way), 2 the latter
// scaled 1.3 (the soap); range(1): shortcuts on or off (off: pixman SRC with a mask).
void BM_EraserBrushes(benchmark::State& state) {
    static const Image clearBrush(40, 40);
    static const Image solidBrush = softDisc(40, 255, 255, 255);
    const int kind = int(state.range(0));
    const Image& brush = kind == 0 ? clearBrush : solidBrush;
    const uint8_t opacity = kind == 0 ? 255 : 0;
    const float scale = kind == 2 ? 1.3f : 1.0f;
    Image target = background();
    Canvas canvas(target);
    canvas.setShortcuts(state.range(1) != 0);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            float t = float(i) / 200;
            canvas.drawImage(
                brush, place(100 + 500 * t, 300 + 200 * std::sin(t * 6), 0, scale, scale, 40, 40),
                opacity, BlendFunc::Copy);
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 200 * int64_t(40 * 40 * scale * scale));
}
BENCHMARK(BM_EraserBrushes)
    ->ArgNames({"brush", "shortcuts"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMicrosecond);

// A half-transparent full-window overlay (the banner dimming).
void BM_Overlay(benchmark::State& state) {
    Image target = background();
    Canvas canvas(target);
    for (auto _ : state) {
        canvas.fillRect({0, 0, float(kW), float(kH)}, {0, 0, 0, 0.4f});
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}
BENCHMARK(BM_Overlay)->Unit(benchmark::kMicrosecond);

// A screenshot-like frame: the sprite scene drawn once.
const Image& screenshot() {
    static const Image shot = [] {
        Scene scene;
        Image target(kW, kH);
        Canvas canvas(target);
        for (const Sprite& s : scene.sprites)
            canvas.drawImage(
                *s.picture,
                place(s.x, s.y, s.degrees, s.sx, s.sy, s.picture->width(), s.picture->height()),
                s.opacity);
        return target;
    }();
    return shot;
}

void BM_EncodePng(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        if (!encodePng(screenshot(), int(state.range(0)), &bytes, nullptr))
            state.SkipWithError("encode");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_EncodePng)->ArgName("level")->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_DecodePng(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    encodePng(screenshot(), 1, &bytes, nullptr);
    for (auto _ : state) {
        Image img = decodePng(bytes.data(), bytes.size(), nullptr);
        benchmark::DoNotOptimize(img.data());
    }
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);

}  // namespace
