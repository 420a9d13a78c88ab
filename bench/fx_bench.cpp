// Render targets and particles: the spa eraser's stroke (200 transparent brushes drawn with the
// copying blend into a full-window target) and the title screen's snow (update and draw).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/particles/ParticleSnow.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "engine/target/RenderTexture.h"

using namespace eng;

namespace {

constexpr int kBrushes = 200;

// A content folder holding the 20 x 20 transparent brush, made once per process.
void useBrushContent() {
    static bool made = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "frostella-fx-bench").string();
        std::filesystem::create_directories(dir);
        FileUtils::get().setContentDir(dir);
        return savePng(Image(20, 20), dir + "/CloseNormal.png");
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

}  // namespace
