// Scene switches, allocations and memory over the game's own screens, as counters (every run is
// one walk; the library's own timing is not what is measured):
//
// - BM_Switch*: every frame from the tap that chooses the next screen to 1 s after it is up,
//   drawing on, each timed alone. "worst_ms" is the slowest of them (the stall a player sees),
//   "median_ms" the usual one; the target is no frame over 33 ms (two frames at 60 a second).
//   Every run starts cold (no picture decoded yet) and reaches the screen it leaves through real
//   touches with drawing off.
// - BM_Allocations: operator new calls per steady frame ("allocs_per_frame") and per touch move
//   on a place that hits nothing ("allocs_per_move") on every screen; the target is 0.
// - BM_TourMemory: peak resident memory of a whole tour (title, hub, each activity and back,
//   home) against the largest peak of a walk to one screen only, each walk in a process of its
//   own ("tour_rss_ratio", target at most 1.3).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "screens/SettingsOverlay.h"
#include "support/BenchGame.h"
#include "support/CountingNew.h"  // tests/support

extern char** environ;

namespace {

using bench::Game;
using eng::Vec2;

const char* const kActivityClass[5] = {"", "Spa_View", "Makeup", "dressup_view", "GiftView"};
const char* const kActivityName[5] = {"", "spa", "makeup", "dressup", "gift"};

setting_panel* overlayOf(int level) {
    setting_panel* const overlays[5] = {nullptr, spa_setting, Makeup_setting, dressup_setting,
                                        setting_gift};
    return overlays[level];
}

// Opens the activity's overlay and waits until its menu button is out (1.8 s).
void openOverlay(int level) {
    Game::tap(Game::onScreen(overlayOf(level)->settingButton));
    Game::seconds(1.8);
}

// Times frames one by one; the first frame may carry a touch.
class FrameTimer {
  public:
    // One frame, then a wait until 1/60 s after the last one began, as the window paces
    // frames: the workers get the wall time they have in play.
    void frame() {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        eng::Director::get().mainLoop();
        const auto t1 = Clock::now();
        ms_.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        next_ = std::max(next_ + std::chrono::microseconds(16667), t0);
        std::this_thread::sleep_until(next_);
    }
    void seconds(double s) {
        for (long i = 0, n = static_cast<long>(s * 60 + 0.5); i < n; ++i) frame();
    }
    void tap(Vec2 p) {
        Game::down(p);
        frame();
        Game::up(p);
    }
    FrameTimer() : before_(eng::PictureCache::get().stats()) {}
    void report(benchmark::State& state) {
        // Pictures the switch decoded on the main thread (not preloaded in time, or not listed
        // for the scene), and those it had to wait for.
        const eng::PictureCache::Stats now = eng::PictureCache::get().stats();
        state.counters["decoded_on_main"] =
            static_cast<double>(now.decodedHere - before_.decodedHere);
        state.counters["waited_for"] = static_cast<double>(now.waitedFor - before_.waitedFor);
        std::vector<double> v = ms_;
        std::sort(v.begin(), v.end());
        state.counters["worst_ms__max_33"] = v.empty() ? 0 : v.back();
        state.counters["median_ms"] = v.empty() ? 0 : v[v.size() / 2];
        state.counters["frames"] = static_cast<double>(v.size());
    }

  private:
    eng::PictureCache::Stats before_;
    std::vector<double> ms_;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

bool arrivedAt(benchmark::State& state, const char* screen) {
    if (Game::screen() == screen) return true;
    state.SkipWithError(("did not arrive at " + std::string(screen)).c_str());
    return false;
}

void BM_SwitchTitleToHub(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        bench::toTitle();
        if (!bench::drawingOn(state, game, "main_screen")) return;
        FrameTimer timer;
        timer.tap(bench::kCentreGirl);
        timer.seconds(0.6 + 1);
        if (arrivedAt(state, "LevelScreen")) timer.report(state);
    }
}
BENCHMARK(BM_SwitchTitleToHub)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument: the activity number.
void BM_SwitchHubToActivity(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    state.SetLabel(kActivityName[level]);
    for (auto _ : state) {
        Game game;
        bench::toHub();
        if (!bench::drawingOn(state, game, "LevelScreen")) return;
        FrameTimer timer;
        timer.tap(bench::kTiles[level]);
        timer.seconds(0.4 + 1);
        if (arrivedAt(state, kActivityClass[level])) timer.report(state);
    }
}
BENCHMARK(BM_SwitchHubToActivity)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument: the activity left through its overlay's menu button.
void BM_SwitchActivityToHub(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    state.SetLabel(kActivityName[level]);
    for (auto _ : state) {
        Game game;
        bench::toHub();
        bench::toActivity(level);
        if (!bench::drawingOn(state, game, kActivityClass[level])) return;
        openOverlay(level);
        FrameTimer timer;
        timer.tap(Game::onScreen(overlayOf(level)->levelButton));
        timer.seconds(0.2 + 1);
        if (arrivedAt(state, "LevelScreen")) timer.report(state);
    }
}
BENCHMARK(BM_SwitchActivityToHub)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument: 0 title, 1 hub, 2 to 5 the activities 1 to 4. A place on each screen that hits no
// button, tool or column; the finger moves to and fro by 40 points from there.
const char* const kScreenName[6] = {"title", "hub", "spa", "makeup", "dressup", "gift"};
const char* const kScreenClass[6] = {"main_screen", "LevelScreen",  "Spa_View",
                                     "Makeup",      "dressup_view", "GiftView"};
const Vec2 kQuietPlace[6] = {{750, 760}, {384, 60}, {560, 620}, {384, 600}, {300, 560}, {384, 600}};

// Walks to screen s of the list above (drawing off).
void walkTo(int s) {
    if (s == 0) {
        bench::toTitle();
        return;
    }
    bench::toHub();
    if (s >= 2) bench::toActivity(s - 1);
}

void BM_Allocations(benchmark::State& state) {
    const int s = static_cast<int>(state.range(0));
    state.SetLabel(kScreenName[s]);
    for (auto _ : state) {
        Game game;
        walkTo(s);
        if (!bench::drawingOn(state, game, kScreenClass[s])) return;
        constexpr int kFrames = 120, kMoves = 60;
        Game::frames(60);  // anything a screen makes once in its first seconds is made
        long before = test::allocations();
        Game::frames(kFrames);
        const long perFrames = test::allocations() - before;

        const Vec2 p = kQuietPlace[s];
        Game::down(p);
        Game::frames(1);
        Game::move({p.x + 40, p.y});  // the first move may make what every later one reuses
        Game::frames(1);
        long moves = 0;
        for (int i = 0; i < kMoves; ++i) {
            before = test::allocations();
            Game::move({p.x + (i % 2 ? 40.0f : 0.0f), p.y + 20});
            moves += test::allocations() - before;
            Game::frames(1);
        }
        Game::up(p);
        state.counters["allocs_per_frame__max_0"] = static_cast<double>(perFrames) / kFrames;
        state.counters["allocs_per_move__max_0"] = static_cast<double>(moves) / kMoves;
    }
}
BENCHMARK(BM_Allocations)->DenseRange(0, 5)->Iterations(1);

// --- memory: walks in processes of their own ---------------------------------------------------

// Peak resident memory of this process so far, in MB (VmHWM).
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// One walk with drawing on: to one screen (0 to 5 as above, 3 s there), or the tour (-1).
void walkForMemory(int s) {
    Game game;
    eng::Director::get().setRenderEnabled(true);
    if (s >= 0) {
        walkTo(s);
        Game::seconds(3);
        return;
    }
    bench::toHub();
    for (int level = 1; level <= 4; ++level) {
        bench::toActivity(level);
        openOverlay(level);
        Game::tap(Game::onScreen(overlayOf(level)->levelButton));
        Game::seconds(0.2 + 2.1);
    }
    Game::tap({73, 960});  // the hub's home button, then the title for its entries
    Game::seconds(0.5 + 4);
}

// Runs this program again as `--walk N` and reads the peak it prints; 0 when that fails.
double walkInChild(int s) {
    int out[2];
    if (pipe(out) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string arg = std::to_string(s);
    char self[] = "/proc/self/exe", flag[] = "--walk";
    char* argv[] = {self, flag, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    close(out[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return std::atof(text.c_str());
}

void BM_TourMemory(benchmark::State& state) {
    for (auto _ : state) {
        double largest = 0;
        for (int s = 0; s < 6; ++s) {
            const double mb = walkInChild(s);
            state.counters[std::string(kScreenName[s]) + "_peak_mb"] = mb;
            largest = std::max(largest, mb);
        }
        const double tour = walkInChild(-1);
        if (tour <= 0 || largest <= 0) {
            state.SkipWithError("a walk failed (is the content built?)");
            return;
        }
        state.counters["tour_peak_mb"] = tour;
        state.counters["largest_screen_mb"] = largest;
        state.counters["tour_rss_ratio__max_1.3"] = tour / largest;
    }
}
BENCHMARK(BM_TourMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--walk") == 0) {
        walkForMemory(std::atoi(argv[2]));
        std::printf("%.1f\n", peakResidentMb());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
