// The frame renderer on the game's own screens, each kept busy the way a player keeps it (the
// title with its snow and three girls, and tapped by a child; the hub while its tiles grow, the
// spa at rest and rubbed with the soap, makeup and dress-up with an item column dropping in, the
// gift box with a strip of previews sliding). For each screen and thread count: the director's
// frame (damage tracked: what the player gets), the time it spent recording, and its whole list
// drawn by our renderer, by plain pixman and by SDL2's software renderer (SDL_RenderCopyEx per
// command) on one thread each, in the same loop (equal work: see frames()). Then a frame in which
// nothing changed, and what a window costs (when there is a display: run under xvfb-run).
//
// Counters are medians over the run's frames, in ms; ratios come from the same run. A counter
// named NAME__max_V has the target "at most V", NAME__min_V "at least V" (bench/run prints the
// targets and whether they are met); other counters have none.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "activities/dressup/DressUp.h"
#include "activities/gift/GiftBox.h"
#include "activities/makeup/Makeup.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Node.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Image.h"
#include "support/BenchGame.h"

namespace {

using namespace bench;

// The title after its entries and with its snow fallen in; an activity reached from the launch.
void titleWithSnow() { Game::seconds(12); }
void activity(int level) {
    toHub();
    toActivity(level);
}
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// --- the renderers the frame is compared with ------------------------------------------------

// Our own renderer drawing a whole list into a frame of its own: no damage tracking, so every
// pixel is drawn every time (the same work as the two below), on `threads` threads.
class WholeFrame {
  public:
    WholeFrame(int w, int h, int threads) : frame_(w, h), renderer_(frame_) {
        renderer_.setThreads(threads);
        renderer_.setDamageTracking(false);
    }
    void draw(const eng::DrawList& list) { renderer_.render(list, {0, 0, 0, 1}); }

  private:
    eng::Image frame_;
    eng::FrameRenderer renderer_;
};

// pixman on its own: the list replayed into one canvas with the shortcuts and the fast sampler
// for rotated pictures off.
class RawPixman {
  public:
    RawPixman(int w, int h) : frame_(w, h), canvas_(frame_) {
        canvas_.setShortcuts(false);
        canvas_.setFastSampler(false);
    }
    void draw(const eng::DrawList& list) {
        canvas_.clearClip();
        canvas_.clear({0, 0, 0, 1});
        list.replay(canvas_);
    }

  private:
    eng::Image frame_;
    eng::Canvas canvas_;
};

// SDL2's software renderer drawing the list into a surface: one SDL_RenderCopyEx per picture
// (destination rectangle, rotation and mirror taken from the command's transform, opacity as
// alpha mod, tint as colour mod), SDL_RenderFillRect per fill, the clip as SDL's clip rectangle.
class SdlSoftware {
  public:
    SdlSoftware(int w, int h) {
        // Bilinear, as the window asks of its renderer and as the frame samples pictures.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~SdlSoftware() {
        for (auto& [image, t] : textures_) SDL_DestroyTexture(t.texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return renderer_ != nullptr; }

    // Textures for the list's pictures, made or updated outside the timed part.
    void prepare(const eng::DrawList& list) {
        for (const eng::DrawCommand& c : list.commands()) {
            if (c.kind != eng::DrawCommand::Kind::Picture) continue;
            Texture& t = textures_[c.image];
            if (t.texture && t.stamp == c.image->stamp()) continue;
            if (!t.texture) {
                t.texture =
                    SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      c.image->width(), c.image->height());
            }
            if (t.texture)
                SDL_UpdateTexture(t.texture, nullptr, c.image->data(), c.image->stride());
            t.stamp = c.image->stamp();
        }
    }

    void draw(const eng::DrawList& list) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const eng::DrawCommand& c : list.commands()) {
            const SDL_Rect clip{c.clip.x0, c.clip.y0, c.clip.width(), c.clip.height()};
            SDL_RenderSetClipRect(renderer_, &clip);
            if (c.kind == eng::DrawCommand::Kind::Fill) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, Uint8(c.colour.r * 255), Uint8(c.colour.g * 255),
                                       Uint8(c.colour.b * 255), Uint8(c.colour.a * 255));
                const SDL_FRect r{c.rect.minX(), c.rect.minY(), c.rect.size.width,
                                  c.rect.size.height};
                SDL_RenderFillRectF(renderer_, &r);
                continue;
            }
            SDL_Texture* texture = textures_[c.image].texture;
            if (!texture) continue;
            copy(c, texture);
        }
        SDL_RenderFlush(renderer_);
    }

  private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        uint64_t stamp = 0;
    };

    void copy(const eng::DrawCommand& c, SDL_Texture* texture) {
        const eng::Affine& m = c.srcToTarget;
        const float w = c.rect.size.width, h = c.rect.size.height;
        // The picture's x axis is (a, b) and its y axis (c, d) in target pixels; a mirror shows
        // as a negative determinant and is taken out as SDL's horizontal flip.
        const bool mirrored = m.a * m.d - m.b * m.c < 0;
        const float ax = mirrored ? -m.a : m.a, ay = mirrored ? -m.b : m.b;
        const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        const eng::Vec2 centre = m.apply({w / 2, h / 2});
        const SDL_FRect dst{centre.x - sx * w / 2, centre.y - sy * h / 2, sx * w, sy * h};
        const SDL_Rect src{int(c.rect.minX()), int(c.rect.minY()), int(w), int(h)};
        const double angle = std::atan2(ay, ax) * 180 / 3.14159265358979;
        SDL_SetTextureAlphaMod(texture, c.opacity);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureBlendMode(texture, c.blend == eng::BlendFunc::Copy ? SDL_BLENDMODE_NONE
                                         : c.blend.dst == eng::BlendFunc::One
                                             ? SDL_BLENDMODE_ADD
                                             : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<const eng::Image*, Texture> textures_;
};

// --- the screens, kept busy ------------------------------------------------------------------

Vec2 onScreen(eng::Node* n) {
    const eng::Rect b = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({b.midX(), b.midY()});
}
template <class T>
T* screenAs() {
    eng::Scene* s = eng::Director::get().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().front().get())
                                          : nullptr;
}

// A tap spread over two frames: down before frame i, up before the next.
void tapAt(long frame, long i, Vec2 p) {
    if (i == frame) Game::down(p);
    if (i == frame + 1) Game::up(p);
}

struct Screen {
    const char* name;
    const char* cls;
    std::function<void()> walk;
    // Called before every timed frame i (touches that keep the screen busy).
    std::function<void(long i)> drive;
    long frames;
};

const Screen kScreens[] = {
    {"title", "main_screen", titleWithSnow, {}, 240},
    // A child at the title: the board tapped (it swings) every 3.2 s while the girls wave and
    // jump on their idle ticks and the snow falls.
    {"title_busy", "main_screen", titleWithSnow,
     [](long i) {
         tapAt(i - i % 192, i, {387, 869});
     },
     240},
    // The tiles grow over their first 1.6 s: the hub from its arrival on.
    {"hub",
     "LevelScreen",
     [] {
         Game::seconds(4);
         Game::tap(kCentreGirl);
         Game::seconds(0.6);
     },
     {},
     90},
    {"spa", "Spa_View", [] { activity(1); }, {}, 240},
    {"spa_rubbing", "Spa_View", [] { activity(1); },
     [](long i) {
         if (i == 0) {
             Game::down(kSpaSoap);
             Game::frames(1);
         }
         Game::move(i % 2 ? kRubTo : kRubFrom);
     },
     240},
    // A column drops in over about 1 s; the two tools of the first page take turns.
    {"makeup", "Makeup", [] { activity(2); },
     [](long i) {
         if (auto* m = screenAs<Makeup>())
             tapAt(i - i % 70, i, onScreen(m->toolSprites[i / 70 % 2]));
     },
     240},
    {"dressup", "dressup_view", [] { activity(3); },
     [](long i) {
         if (auto* d = screenAs<dressup_view>())
             tapAt(i - i % 70, i, onScreen(d->categoryButtons[1 + i / 70 % 2]));
     },
     240},
    // The first tool's previews slide in over 1 s, again and again.
    {"gift", "GiftView", [] { activity(4); },
     [](long i) {
         if (auto* g = screenAs<GiftView>()) tapAt(i - i % 66, i, onScreen(g->toolSprites[0]));
     },
     240},
};

// Frames of one screen at one frame size, the drawing on `threads` threads, kept busy the same
// way throughout. Every frame, in the same loop and in this order, so that all of them meet the
// same caches:
//   frame_ms    the director's frame: tick, record, damage, draw only what changed (what the
//               player gets);
//   record_ms   of that frame, recording its draw list (scene visit, commands, hashes);
//   whole_ms    that recording plus our renderer drawing the whole list on `threads` threads
//               (every pixel, no damage tracking);
// and on one thread only (equal work: the whole list, one thread each):
//   draw_ms     our renderer drawing the whole list;
//   pixman_ms   plain pixman replaying it;  sdl2_ms  SDL2's software renderer replaying it.
// draw_vs_* is drawing speed on equal work; frame_vs_* compares what the player gets (the
// damage-tracked frame, on its threads) with the baselines' whole frames.
void frames(benchmark::State& state, const Screen& screen, eng::Size size, int threads) {
    Game game(nullptr, size);
    screen.walk();
    auto& d = eng::Director::get();
    d.setRenderSettings({.reference = false, .threads = threads, .damageTracking = true});
    if (!drawingOn(state, game, screen.cls)) return;
    const int w = d.frame().width(), h = d.frame().height();
    const bool compare = threads == 1;
    WholeFrame whole(w, h, threads), whole1(w, h, 1);
    RawPixman raw(w, h);
    SdlSoftware sdl(w, h);
    if (compare && !sdl.ok()) {
        state.SkipWithError(("no SDL software renderer: " + std::string(SDL_GetError())).c_str());
        return;
    }
    std::vector<double> frame, tick, record, wholeMs, draw, pixman, sdl2;
    double damaged = 0;
    eng::Image oneSecondAgo;
    double changedInASecond = -1;
    const double pixels = double(w) * h;
    long i = 0;
    for (auto _ : state) {
        if (screen.drive) screen.drive(i);
        auto t = Clock::now();
        d.mainLoop();
        const double ms = msSince(t);
        frame.push_back(ms);
        state.SetIterationTime(ms / 1000);
        for (const auto& r : d.lastDamage().rects) damaged += double(r.width()) * r.height();
        if (i == 0) oneSecondAgo = d.frame().clone();
        if (i == 60) {
            long changed = 0;
            const uint32_t *a = oneSecondAgo.data(), *b = d.frame().data();
            for (size_t p = 0, n = size_t(w) * size_t(h); p < n; ++p) changed += a[p] != b[p];
            changedInASecond = double(changed) / pixels;
        }
        const eng::DrawList& list = d.lastDrawList();
        const double recorded = d.lastFrameTimes().record;
        record.push_back(recorded);
        tick.push_back(d.lastFrameTimes().tick);
        t = Clock::now();
        whole.draw(list);
        wholeMs.push_back(recorded + msSince(t));
        if (compare) {
            t = Clock::now();
            whole1.draw(list);
            draw.push_back(msSince(t));
            t = Clock::now();
            raw.draw(list);
            pixman.push_back(msSince(t));
            sdl.prepare(list);
            t = Clock::now();
            sdl.draw(list);
            sdl2.push_back(msSince(t));
        }
        ++i;
    }
    if (std::strcmp(screen.name, "spa_rubbing") == 0) Game::up(kRubFrom);
    const bool title = std::strncmp(screen.name, "title", 5) == 0;
    const auto avg = benchmark::Counter::kDefaults;
    auto put = [&](const std::string& name, double v) {
        state.counters[name] = benchmark::Counter(v, avg);
    };
    const double med = median(frame), rec = median(record), wh = median(wholeMs);
    put(threads == 2 && w == 768 ? "frame_ms__max_3" : "frame_ms", med);
    put("worst_ms", *std::max_element(frame.begin(), frame.end()));
    put("tick_ms", median(tick));
    put("record_ms", rec);
    // The whole frame's targets: 1 ms at the design size, 8 ms (title) or 4 ms at 2048 x 2732,
    // on two threads.
    std::string wholeName = "whole_ms";
    if (threads == 2 && w == 768) wholeName += "__max_1";
    if (threads == 2 && w == 2048) wholeName += title ? "__max_8" : "__max_4";
    put(wholeName, wh);
    put("damaged_share", damaged / double(frame.size()) / pixels);
    if (changedInASecond >= 0) put("changed_in_1s_share", changedInASecond);
    if (!compare) return;
    const double dr = median(draw), p = median(pixman), sd = median(sdl2);
    put("draw_ms", dr);
    put("pixman_ms", p);
    put("sdl2_ms", sd);
    put("record_over_draw__max_1", rec / dr);
    put(title ? "draw_vs_pixman__min_2.5" : "draw_vs_pixman__min_1.2", p / dr);
    put(title ? "draw_vs_sdl2__min_6" : "draw_vs_sdl2__min_3", sd / dr);
    put("frame_vs_pixman", p / med);
    put("frame_vs_sdl2", sd / med);
}

// --- a frame in which nothing changed ----------------------------------------------------------

// Counts the frames the director hands over with something changed.
class CountingPlatform : public eng::HeadlessPlatform {
  public:
    CountingPlatform() : HeadlessPlatform({768, 1024}) {}
    void presentChanged(const eng::Image&, const eng::FrameDamage& damage) override {
        if (!damage.empty()) ++changed;
    }
    long changed = 0;
};

// The dress-up at rest (its columns in, nothing moving): whole frames.
void BM_UnchangedFrame(benchmark::State& state) {
    CountingPlatform platform;
    Game game(&platform);
    activity(3);
    Game::seconds(2);
    if (!drawingOn(state, game, "dressup_view")) return;
    Game::frames(2);
    platform.changed = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t = Clock::now();
        eng::Director::get().mainLoop();
        ms.push_back(msSince(t));
        state.SetIterationTime(ms.back() / 1000);
    }
    state.counters["frame_ms__max_0.1"] = median(ms);
    state.counters["changed_frames__max_0"] = double(platform.changed);
}
BENCHMARK(BM_UnchangedFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// --- the window (SDL's own video driver; needs a display) ----------------------------------------

// False (the benchmark skipped) without a display.
bool opened(benchmark::State& state, eng::SdlWindow& window) {
    std::string error;
    if (window.open(error)) return true;
    state.SkipWithError(("no window: " + error).c_str());
    return false;
}
// Seconds from the environment variable, at least 1; `otherwise` when it is not set.
double secondsFrom(const char* variable, double otherwise) {
    const char* env = std::getenv(variable);
    return env ? std::max(1.0, std::atof(env)) : otherwise;
}
// The window's own loop on the running scene for `seconds` of wall time; returns them as run.
double runWindowFor(eng::SdlWindow& window, double seconds) {
    const auto start = Clock::now();
    auto* watch = eng::Node::create();
    eng::Director::get().getRunningScene()->addChild(watch);
    watch->schedule(
        [&](float) {
            if (msSince(start) >= seconds * 1000) window.close();
        },
        "wall");
    window.runLoop();
    return msSince(start) / 1000;
}

// Showing frames in a real window: the whole frame uploaded and presented (what every frame cost
// before), then the dress-up at rest through the director (no upload, no present).
void BM_WindowPresent(benchmark::State& state) {
    eng::SdlWindow window({768, 1024}, {768, 1024}, "Frostella");
    if (!opened(state, window)) return;
    Game game(&window);
    activity(3);
    Game::seconds(2);
    if (!drawingOn(state, game, "dressup_view")) return;
    Game::frames(2);
    std::vector<double> full, unchanged;
    const eng::SdlWindow::Stats before = window.stats();
    for (auto _ : state) {
        auto t = Clock::now();
        eng::Director::get().mainLoop();
        unchanged.push_back(msSince(t));
        state.SetIterationTime(unchanged.back() / 1000);
    }
    const eng::SdlWindow::Stats after = window.stats();
    for (int k = 0; k < 30; ++k) {
        auto t = Clock::now();
        window.present(eng::Director::get().frame());
        full.push_back(msSince(t));
    }
    state.counters["full_present_ms"] = median(full);
    state.counters["unchanged_frame_ms__max_0.1"] = median(unchanged);
    state.counters["unchanged_uploads__max_0"] = double(after.uploads - before.uploads);
    state.counters["unchanged_presents__max_0"] = double(after.presents - before.presents);
}
BENCHMARK(BM_WindowPresent)->UseManualTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

// The window's clock over a stretch of the title (FROSTELLA_CLOCK_SECONDS, default 60): game time
// kept with wall time, catching up late frames in whole fixed steps.
void BM_WindowClock(benchmark::State& state) {
    eng::SdlWindow window({768, 1024}, {768, 1024}, "Frostella");
    if (!opened(state, window)) return;
    const double seconds = secondsFrom("FROSTELLA_CLOCK_SECONDS", 60);
    Game game(&window);
    if (!drawingOn(state, game, "main_screen")) return;
    for (auto _ : state) {
        const uint64_t first = eng::Director::get().getTotalFrames();
        const double wall = runWindowFor(window, seconds);
        const double played =
            double(eng::Director::get().getTotalFrames() - first) * eng::FrameClock::kStep;
        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["game_s"] = played;
        state.counters["game_off_wall_share__max_0.01"] = std::fabs(played - wall) / wall;
    }
}
BENCHMARK(BM_WindowClock)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// What a screen costs in a window over a stretch of wall time (FROSTELLA_WINDOW_SECONDS, default
// 30): the process's CPU time (every thread of it: the game, the bands, the picture workers and
// whatever SDL's renderer runs) as a share of one core, and its resident memory at the end. The
// window has its own size (the frame is shown at the window's pixels, bars and all).
struct AtRest {
    const char* name;
    const char* cls;
    std::function<void()> walk;
    const char* target;  // the counter's name, target included
};
const AtRest kAtRest[] = {
    {"title", "main_screen", titleWithSnow, "cpu_share__max_0.2"},
    {"hub", "LevelScreen", [] { toHub(); }, "cpu_share__max_0.2"},
    {"spa", "Spa_View", [] { activity(1); }, "cpu_share__max_0.05"},
    {"makeup", "Makeup", [] { activity(2); }, "cpu_share__max_0.05"},
    {"dressup", "dressup_view", [] { activity(3); }, "cpu_share__max_0.01"},
    {"gift", "GiftView", [] { activity(4); }, "cpu_share__max_0.05"},
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double residentMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024;
}

void windowCpu(benchmark::State& state, const AtRest& screen) {
    eng::SdlWindow window({}, {768, 1024}, "Frostella");
    if (!opened(state, window)) return;
    const double seconds = secondsFrom("FROSTELLA_WINDOW_SECONDS", 30);
    Game game(&window);
    screen.walk();
    if (!drawingOn(state, game, screen.cls)) return;
    for (auto _ : state) {
        const eng::SdlWindow::Stats before = window.stats();
        const double cpu0 = cpuSeconds();
        const double wall = runWindowFor(window, seconds), cpu = cpuSeconds() - cpu0;
        const eng::SdlWindow::Stats after = window.stats();
        state.SetIterationTime(wall);
        state.counters[screen.target] = cpu / wall;
        state.counters["presents_per_s"] = double(after.presents - before.presents) / wall;
        state.counters["uploaded_px_per_s"] =
            double(after.uploadedPixels - before.uploadedPixels) / wall;
        state.counters["rss_mb__max_80"] = residentMb();
        const eng::Size f = window.frameSize();
        state.counters["frame_w"] = f.width;
        state.counters["frame_h"] = f.height;
    }
}

struct RegisterWindow {
    RegisterWindow() {
        for (const AtRest& s : kAtRest)
            benchmark::RegisterBenchmark((std::string("BM_WindowCpu/") + s.name).c_str(),
                                         [&s](benchmark::State& st) { windowCpu(st, s); })
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    }
} registerWindow;

// The clear the frame no longer needs: one opaque fill of the whole frame.
void BM_FullFrameClear(benchmark::State& state) {
    eng::Image frame(768, 1024);
    eng::Canvas canvas(frame);
    for (auto _ : state) {
        canvas.clear({0, 0, 0, 1});
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_FullFrameClear)->Unit(benchmark::kMicrosecond);

// The design size, a doubled tablet's frame, and a large tablet's.
constexpr eng::Size kSizes[] = {{768, 1024}, {1536, 2048}, {2048, 2732}};

struct Register {
    Register() {
        for (const Screen& s : kScreens) {
            for (eng::Size size : kSizes) {
                for (int threads : {1, 2}) {
                    const std::string name = std::string("BM_Frame/") + s.name + "/" +
                                             std::to_string(int(size.width)) + "x" +
                                             std::to_string(int(size.height)) +
                                             "/threads:" + std::to_string(threads);
                    // Fewer frames where each costs more (the comparisons above all).
                    const long n = size.width > 768 ? s.frames / 2 : s.frames;
                    benchmark::RegisterBenchmark(
                        name.c_str(),
                        [&s, size, threads](benchmark::State& st) { frames(st, s, size, threads); })
                        ->UseManualTime()
                        ->Iterations(n)
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
} registerScreens;

}  // namespace
