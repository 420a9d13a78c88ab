// What a player's frame costs on the game's own screens: the game launched as the host launches
// it (headless 768 x 1024 frame, silent audio, the generated content, a temporary writable
// directory), each screen reached through real touches at design points, then whole director
// frames timed (tick, actions, schedules, drawing, after-frame work), as the main loop runs them.
//
// A frame budget is 1/60 s (16.7 ms): a frame that takes longer drops the game below 60 frames a
// second. Counters: "ms_per_frame" (wall time of one frame) and "of_budget" (that time as a share
// of the 1/60 s budget, 1 = the whole budget).
//
// The walk to a screen runs with drawing off (the game's clock and state advance the same; the
// tests walk that way too); drawing is on for a few frames before and for every timed frame.
// Google Benchmark calls each function several times, so the walk is repeated each time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "activities/spa/Spa.h"
#include "engine/core/Director.h"
#include "support/BenchGame.h"

namespace {

using bench::Game;
using eng::Vec2;

using bench::kRubFrom;
using bench::kRubTo;
using bench::kSpaSoap;

// The title after its entries (the girls stand still at 4 s) and its snow fallen in.
void toTitle() { Game::seconds(12); }
using bench::toHub;
void toActivity(int level) {
    toHub();
    bench::toActivity(level);
}

// Whole frames until the library has enough of them; the counters are averages per frame.
void timeFrames(benchmark::State& state, const std::function<void()>& beforeFrame = {}) {
    eng::Director& d = eng::Director::get();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (beforeFrame) beforeFrame();
        d.mainLoop();
        benchmark::DoNotOptimize(d.frame().data());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms_per_frame"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    state.counters["of_budget"] =
        benchmark::Counter(ms / (1000.0 / 60), benchmark::Counter::kAvgIterations);
}

void BM_TitleFrame(benchmark::State& state) {
    Game game;
    toTitle();
    if (bench::drawingOn(state, game, "main_screen")) timeFrames(state);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);

void BM_HubFrame(benchmark::State& state) {
    Game game;
    toHub();
    if (bench::drawingOn(state, game, "LevelScreen")) timeFrames(state);
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMillisecond);

void BM_SpaFrame(benchmark::State& state) {
    Game game;
    toActivity(1);
    if (bench::drawingOn(state, game, "Spa_View")) timeFrames(state);
}
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMillisecond);

// The soap in hand and the finger going to and fro across the face: each frame one move, whose
// eraser stroke cuts the full-window snapshot and whose rub test checks every rub point. The
// line stays the same, so the points it rubs are rubbed once and the work per move stays even.
void BM_SpaRubFrame(benchmark::State& state) {
    Game game;
    toActivity(1);
    if (!bench::drawingOn(state, game, "Spa_View")) return;
    Game::down(kSpaSoap);
    Game::frames(1);
    Game::move(kRubFrom);
    Game::frames(1);
    auto* spa = dynamic_cast<Spa_View*>(
        eng::Director::get().getRunningScene()->getChildren().front().get());
    if (!spa || !spa->toolHeld || spa->currentTool != 1) {
        state.SkipWithError("the soap was not picked up");
        return;
    }
    bool there = false;
    timeFrames(state, [&there] {
        there = !there;
        Game::move(there ? kRubTo : kRubFrom);
    });
    state.counters["rubbed_points"] = spa->rubbedPoints;
    Game::up(there ? kRubTo : kRubFrom);
}
BENCHMARK(BM_SpaRubFrame)->Unit(benchmark::kMillisecond);

void BM_MakeupFrame(benchmark::State& state) {
    Game game;
    toActivity(2);
    if (bench::drawingOn(state, game, "Makeup")) timeFrames(state);
}
BENCHMARK(BM_MakeupFrame)->Unit(benchmark::kMillisecond);

void BM_DressupFrame(benchmark::State& state) {
    Game game;
    toActivity(3);
    if (bench::drawingOn(state, game, "dressup_view")) timeFrames(state);
}
BENCHMARK(BM_DressupFrame)->Unit(benchmark::kMillisecond);

void BM_GiftFrame(benchmark::State& state) {
    Game game;
    toActivity(4);
    if (bench::drawingOn(state, game, "GiftView")) timeFrames(state);
}
BENCHMARK(BM_GiftFrame)->Unit(benchmark::kMillisecond);

}  // namespace
