// Render targets and particles: the spa eraser's stroke (200 transparent brushes drawn with the
// copying blend into a full-window target) and the title screen's snow (update and draw). And a
// whole director frame of a 60-sprite scene, the scene graph's own cost on top of the canvas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/View.h"
#include "engine/particles/ParticleSnow.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "engine/target/RenderTexture.h"

using namespace eng;

namespace {

constexpr int kBrushes = 200;

// A soft-edged disc of side `size` in one colour, premultiplied.
Image disc(int size, uint32_t opaque) {
    Image img(size, size);
    float c = float(size - 1) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(float(x) - c, float(y) - c) / c;
            float a = d >= 1 ? 0 : d <= 0.75f ? 1 : (1 - d) / 0.25f;
            auto k = [a](uint32_t v) { return uint8_t(std::lround(float(v & 255) * a)); };
            img.setPixel(x, y, makePixel(k(255), k(opaque >> 16), k(opaque >> 8), k(opaque)));
        }
    return img;
}

// A content folder holding the 20 x 20 transparent brush and the sprite scene's pictures, made
// once per process.
void useBrushContent() {
    static bool made = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "frostella-fx-bench").string();
        std::filesystem::create_directories(dir);
        FileUtils::get().setContentDir(dir);
        Image bg(768, 1024);
        bg.fill(makePixel(255, 40, 60, 200));
        return savePng(Image(20, 20), dir + "/CloseNormal.png") && savePng(bg, dir + "/bg.png") &&
               savePng(disc(300, 0xf0dcf0), dir + "/large.png") &&
               savePng(disc(96, 0xffc850), dir + "/small.png");
    }();
    (void)made;
}

// Brush centres along a 200-point diagonal stroke over the face.
Vec2 strokePoint(int i) { return {280.0f + float(i) * 0.9f, 420.0f + float(i) * 0.6f}; }

Sprite* makeBrush(int i) {
    Sprite* b = Sprite::create("CloseNormal.png");
    b->setScale(1.3f);
    b->setBlendFunc(BlendFunc::Copy);
    b->setOpacity(0);
    b->setPosition(strokePoint(i));
    return b;
}

// Drawing only: the brushes exist already.
void BM_EraserStroke200(benchmark::State& state) {
    useBrushContent();
    RefPtr<RenderTexture> rt = RenderTexture::create(768, 1024);
    rt->beginWithClear(1, 1, 1, 1);
    rt->end();
    std::vector<RefPtr<Sprite>> brushes;
    for (int i = 0; i < kBrushes; ++i) brushes.emplace_back(makeBrush(i));
    AutoreleasePool::current().drain();
    for (auto _ : state) {
        rt->begin();
        for (auto& b : brushes) rt->visitInto(b.get());
        rt->end();
        benchmark::DoNotOptimize(rt->getImage().data());
    }
    state.SetItemsProcessed(state.iterations() * kBrushes);
}
BENCHMARK(BM_EraserStroke200)->Unit(benchmark::kMicrosecond);

// What one move event of the spa costs: the brushes are made, drawn and dropped.
void BM_EraserStroke200WithBrushes(benchmark::State& state) {
    useBrushContent();
    RefPtr<RenderTexture> rt = RenderTexture::create(768, 1024);
    for (auto _ : state) {
        rt->begin();
        for (int i = 0; i < kBrushes; ++i) rt->visitInto(makeBrush(i));
        rt->end();
        AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kBrushes);
}
BENCHMARK(BM_EraserStroke200WithBrushes)->Unit(benchmark::kMicrosecond);

// A snow emitter as the title screen has it, run until it is full.
RefPtr<ParticleSystem> warmSnow() {
    RefPtr<ParticleSystem> snow = ParticleSnow::create();
    snow->setTotalParticles(snow->getTotalParticles() - 50);
    for (int i = 0; i < 60 * 12; ++i) snow->update(Director::kFrameTime);
    AutoreleasePool::current().drain();
    return snow;
}

void BM_SnowUpdate(benchmark::State& state) {
    RefPtr<ParticleSystem> snow = warmSnow();
    for (auto _ : state) snow->update(Director::kFrameTime);
    state.counters["particles"] = snow->getParticleCount();
}
BENCHMARK(BM_SnowUpdate)->Unit(benchmark::kMicrosecond);

void BM_SnowDraw(benchmark::State& state) {
    RefPtr<ParticleSystem> snow = warmSnow();
    RefPtr<RenderTexture> rt = RenderTexture::create(768, 1024);
    rt->beginWithClear(0.1f, 0.1f, 0.3f, 1);
    rt->end();
    // Not cleared between draws: a full-window clear would cost as much as the snow.
    for (auto _ : state) {
        rt->begin();
        rt->visitInto(snow.get());
        rt->end();
        benchmark::DoNotOptimize(rt->getImage().data());
    }
    state.counters["particles"] = snow->getParticleCount();
}
BENCHMARK(BM_SnowDraw)->Unit(benchmark::kMicrosecond);

// The background, 8 large soft pictures (2 faded), 25 small ones at fractional positions, 13
// scaled and 13 turning ones: 60 sprites, drawn by the director as a game frame is.
void BM_SceneFrame60Sprites(benchmark::State& state) {
    useBrushContent();
    Director& d = Director::get();
    d.reset();
    // A view to draw on: without one the director has no frame and draws nothing.
    HeadlessPlatform platform({768, 1024});
    d.setPlatform(&platform);
    d.setView(View::create("bench"));
    d.getView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    d.setRenderEnabled(true);
    Scene* scene = Scene::create();
    std::mt19937 rng(5);
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * float(rng() % 10000) / 1e4f; };
    auto add = [&](const char* file, float x, float y) {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    };
    add("bg.png", 384, 512);
    for (int i = 0; i < 8; ++i)
        add("large.png", uniform(100, 668), uniform(100, 924))->setOpacity(i < 2 ? 160 : 255);
    for (int i = 0; i < 25; ++i) add("small.png", uniform(50, 718), uniform(50, 974));
    for (int i = 0; i < 13; ++i)
        add("small.png", uniform(50, 718), uniform(50, 974))->setScale(uniform(1.1f, 1.6f));
    std::vector<Sprite*> turning;
    for (int i = 0; i < 13; ++i)
        turning.push_back(add("small.png", uniform(50, 718), uniform(50, 974)));
    d.runWithScene(scene);
    d.mainLoop();
    if (d.frame().width() != 768 || d.frame().height() != 1024) {
        state.SkipWithError("the director drew no 768 x 1024 frame");
    } else {
        float degrees = 0;
        double changed = 0;
        for (auto _ : state) {
            degrees += 0.1f;
            for (Sprite* s : turning) s->setRotation(degrees);
            d.mainLoop();
            for (const auto& r : d.lastDamage().rects) changed += double(r.width()) * r.height();
        }
        state.counters["damaged_share"] =
            benchmark::Counter(changed / (768.0 * 1024), benchmark::Counter::kAvgIterations);
    }
    d.reset();
    d.setPlatform(nullptr);
}
BENCHMARK(BM_SceneFrame60Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
