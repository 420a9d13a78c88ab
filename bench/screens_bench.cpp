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
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "activities/spa/Spa.h"
#include "app/NativeEntry.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "state/GameState.h"

namespace {

using eng::Vec2;

// The hub's tiles by activity number (1 spa, 2 makeup, 3 dress-up, 4 gift box), design points.
const Vec2 kTiles[5] = {{}, {207, 710}, {574, 710}, {207, 316}, {574, 316}};
const Vec2 kCentreGirl{386, 300};  // her coat on the title
const Vec2 kSpaSoap{160, 111};     // the soap on page 0 of the spa's tool bar
// The finger's two ends across the face: 200 points apart, so every move strokes 200 brushes.
const Vec2 kRubFrom{250, 550}, kRubTo{450, 550};

// One launched game; everything goes again when it ends.
class Game {
  public:
    Game() : platform_({768, 1024}) {
        auto& d = eng::Director::get();
        d.reset();
        d.setPlatform(&platform_);
        d.setView(eng::View::create("Frostella"));
        d.setRenderEnabled(false);
        eng::Audio::get().setBackend(eng::makeAudioBackend(false));
        eng::FileUtils::get().setContentDir(FROSTELLA_DEFAULT_CONTENT_DIR);
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "frostella-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dataDir_ = tmpl;
        eng::FileUtils::get().setWritableDir(dataDir_);
        eng::Random::get().seed(1);
        eng::setLogToStderr(false);
        // The process-wide game state as a fresh process has it.
        app::resetSharedState();
        plugin::Ads::reset();
        plugin::installDesktopPlugins("");
        eng::KeyValueStore::get().open(dataDir_ + "/store.json");

        frostella_app_init(nullptr);
        eng::Application* a = eng::Application::getInstance();
        if (!a) return;
        a->initGLContextAttrs();
        launched_ = a->applicationDidFinishLaunching();
        frames(1);
    }
    ~Game() {
        auto& d = eng::Director::get();
        d.reset();
        d.setPlatform(nullptr);
        plugin::Ads::reset();
        eng::setLogToStderr(true);
        std::error_code ec;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool launched() const { return launched_; }
    static void frames(long n) {
        for (long i = 0; i < n; ++i) eng::Director::get().mainLoop();
    }
    static void seconds(double s) { frames(static_cast<long>(s * 60 + 0.5)); }

    // Touches at design points (origin bottom left), through the view like real input.
    static void down(Vec2 p) { view()->handleTouchBegan(0, toFrame(p)); }
    static void move(Vec2 p) { view()->handleTouchMoved(0, toFrame(p)); }
    static void up(Vec2 p) { view()->handleTouchEnded(0, toFrame(p)); }
    static void tap(Vec2 p) {
        down(p);
        frames(1);
        up(p);
    }

    // The class of the running screen (the scene's first child), "" when there is none.
    static std::string screen() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
    }

  private:
    static eng::View* view() { return eng::Director::get().getView(); }
    static Vec2 toFrame(Vec2 p) {
        const eng::Size f = view()->getFrameSize(), d = view()->getDesignResolutionSize();
        return {p.x * f.width / d.width, (d.height - p.y) * f.height / d.height};
    }

    eng::HeadlessPlatform platform_;
    std::string dataDir_;
    bool launched_ = false;
};

// The title after its entries (the girls stand still at 4 s) and its snow fallen in.
void toTitle() { Game::seconds(12); }
// A girl chosen on the title; the hub comes in 0.6 s later and takes taps after its first 2 s.
void toHub() {
    Game::seconds(4);
    Game::tap(kCentreGirl);
    Game::seconds(0.6 + 2.1);
}
// A hub tile, its 0.4 s bounce, then the activity's entries.
void toActivity(int level) {
    toHub();
    Game::tap(kTiles[level]);
    Game::seconds(0.4 + 3);
}

// Drawing on, a few frames to warm the canvas, then true when `screen` is up; otherwise the
// benchmark is skipped with the reason.
bool arrived(benchmark::State& state, const Game& game, const char* screen) {
    if (!game.launched()) {
        state.SkipWithError("the game did not launch (is the content built?)");
        return false;
    }
    eng::Director::get().setRenderEnabled(true);
    Game::frames(5);
    if (Game::screen() != screen) {
        state.SkipWithError(
            ("expected " + std::string(screen) + ", got " + Game::screen()).c_str());
        return false;
    }
    return true;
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
    if (arrived(state, game, "main_screen")) timeFrames(state);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);

void BM_HubFrame(benchmark::State& state) {
    Game game;
    toHub();
    if (arrived(state, game, "LevelScreen")) timeFrames(state);
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMillisecond);

void BM_SpaFrame(benchmark::State& state) {
    Game game;
    toActivity(1);
    if (arrived(state, game, "Spa_View")) timeFrames(state);
}
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMillisecond);

// The soap in hand and the finger going to and fro across the face: each frame one move, whose
// eraser stroke cuts the full-window snapshot and whose rub test checks every rub point. The
// line stays the same, so the points it rubs are rubbed once and the work per move stays even.
void BM_SpaRubFrame(benchmark::State& state) {
    Game game;
    toActivity(1);
    if (!arrived(state, game, "Spa_View")) return;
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
    if (arrived(state, game, "Makeup")) timeFrames(state);
}
BENCHMARK(BM_MakeupFrame)->Unit(benchmark::kMillisecond);

void BM_DressupFrame(benchmark::State& state) {
    Game game;
    toActivity(3);
    if (arrived(state, game, "dressup_view")) timeFrames(state);
}
BENCHMARK(BM_DressupFrame)->Unit(benchmark::kMillisecond);

void BM_GiftFrame(benchmark::State& state) {
    Game game;
    toActivity(4);
    if (arrived(state, game, "GiftView")) timeFrames(state);
}
BENCHMARK(BM_GiftFrame)->Unit(benchmark::kMillisecond);

}  // namespace
