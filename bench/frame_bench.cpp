// The frame renderer on the game's own screens, each kept busy the way a player keeps it (the
// title with its snow and three girls, the hub while its tiles grow, the spa at rest and rubbed
// with the soap, makeup and dress-up with an item column dropping in, the gift box with a strip
// of previews sliding): whole director frames with the drawing on 1 and 2 threads, and the same
// frames' draw lists replayed by plain pixman (no shortcuts, no damage, no bands) and by SDL2's
// software renderer (SDL_RenderCopyEx per command). Then a frame in which nothing changed, and
// what showing a frame in a window costs (when there is a display: run under xvfb-run).
//
// Counters are medians over the run's frames, in ms; ratios come from the same run. A counter
// named NAME__max_V has the target "at most V", NAME__min_V "at least V" (bench/run prints the
// targets and whether they are met); other counters have none.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// --- the two renderers the frame is compared with ------------------------------------------

// pixman on its own: the list replayed into one canvas with the shortcuts and the fast sampler
// for rotated pictures off.
class RawPixman {
  public:
    RawPixman() {
        canvas_.setShortcuts(false);
        canvas_.setFastSampler(false);
    }
    void draw(const eng::DrawList& list) {
        canvas_.clearClip();
        canvas_.clear({0, 0, 0, 1});
        list.replay(canvas_);
    }

  private:
    eng::Image frame_{768, 1024};
    eng::Canvas canvas_{frame_};
};

// SDL2's software renderer drawing the list into a surface: one SDL_RenderCopyEx per picture
// (destination rectangle, rotation and mirror taken from the command's transform, opacity as
// alpha mod, tint as colour mod), SDL_RenderFillRect per fill, the clip as SDL's clip rectangle.
class SdlSoftware {
  public:
    SdlSoftware() {
        // Bilinear, as the window asks of its renderer and as the frame samples pictures.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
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

// Frames with the drawing on `threads` threads; with compare, as many frames again (the screen
// kept busy the same way) whose lists are replayed by plain pixman and by SDL2's software
// renderer, after the timed ones so that neither leaves the other's caches cold.
void frames(benchmark::State& state, const Screen& screen, int threads, bool compare) {
    Game game;
    screen.walk();
    auto& d = eng::Director::get();
    d.setRenderSettings({.reference = false, .threads = threads, .damageTracking = true});
    if (!drawingOn(state, game, screen.cls)) return;
    RawPixman raw;
    SdlSoftware sdl;
    if (compare && !sdl.ok()) {
        state.SkipWithError(("no SDL software renderer: " + std::string(SDL_GetError())).c_str());
        return;
    }
    std::vector<double> frame, pixman, sdl2;
    double damaged = 0;
    eng::Image oneSecondAgo;
    double changedInASecond = -1;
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
            for (size_t p = 0, n = size_t(768) * 1024; p < n; ++p) changed += a[p] != b[p];
            changedInASecond = double(changed) / (768.0 * 1024);
        }
        ++i;
    }
    for (long k = 0; compare && k < screen.frames; ++k, ++i) {
        if (screen.drive) screen.drive(i);
        d.mainLoop();
        const eng::DrawList& list = d.lastDrawList();
        auto t = Clock::now();
        raw.draw(list);
        pixman.push_back(msSince(t));
        sdl.prepare(list);
        t = Clock::now();
        sdl.draw(list);
        sdl2.push_back(msSince(t));
    }
    if (std::strcmp(screen.name, "spa_rubbing") == 0) Game::up(kRubFrom);
    const double med = median(frame);
    const auto avg = benchmark::Counter::kDefaults;
    if (threads == 2) {
        state.counters["frame_ms__max_3"] = benchmark::Counter(med, avg);
    } else {
        state.counters["frame_ms"] = benchmark::Counter(med, avg);
    }
    state.counters["worst_ms"] =
        benchmark::Counter(*std::max_element(frame.begin(), frame.end()), avg);
    state.counters["damaged_share"] =
        benchmark::Counter(damaged / double(frame.size()) / (768.0 * 1024), avg);
    if (changedInASecond >= 0)
        state.counters["changed_in_1s_share"] = benchmark::Counter(changedInASecond, avg);
    if (!compare) return;
    const double p = median(pixman), s = median(sdl2);
    state.counters["pixman_ms"] = benchmark::Counter(p, avg);
    state.counters["sdl2_ms"] = benchmark::Counter(s, avg);
    state.counters["vs_sdl2__min_8"] = benchmark::Counter(s / med, avg);
    if (std::strcmp(screen.name, "title") == 0)
        state.counters["vs_pixman__min_3.5"] = benchmark::Counter(p / med, avg);
    else
        state.counters["vs_pixman"] = benchmark::Counter(p / med, avg);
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

// Showing frames in a real window: the whole frame uploaded and presented (what every frame cost
// before), then the dress-up at rest through the director (no upload, no present).
void BM_WindowPresent(benchmark::State& state) {
    eng::SdlWindow window({768, 1024}, {768, 1024}, "Frostella");
    std::string error;
    if (!window.open(error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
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
    std::string error;
    if (!window.open(error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    const char* env = std::getenv("FROSTELLA_CLOCK_SECONDS");
    const double seconds = env ? std::max(1.0, std::atof(env)) : 60.0;
    Game game(&window);
    if (!drawingOn(state, game, "main_screen")) return;
    for (auto _ : state) {
        const uint64_t first = eng::Director::get().getTotalFrames();
        const auto start = Clock::now();
        auto* watch = eng::Node::create();
        eng::Director::get().getRunningScene()->addChild(watch);
        watch->schedule(
            [&](float) {
                if (msSince(start) >= seconds * 1000) window.close();
            },
            "wall");
        window.runLoop();
        const double wall = msSince(start) / 1000;
        const double played =
            double(eng::Director::get().getTotalFrames() - first) * eng::FrameClock::kStep;
        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["game_s"] = played;
        state.counters["game_off_wall_share__max_0.01"] = std::fabs(played - wall) / wall;
    }
}
BENCHMARK(BM_WindowClock)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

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

struct Register {
    Register() {
        for (const Screen& s : kScreens) {
            for (int threads : {1, 2}) {
                const bool compare = threads == 2;
                benchmark::RegisterBenchmark(
                    (std::string("BM_Frame/") + s.name + "/threads:" + std::to_string(threads))
                        .c_str(),
                    [&s, threads, compare](benchmark::State& st) {
                        frames(st, s, threads, compare);
                    })
                    ->UseManualTime()
                    ->Iterations(s.frames)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
} registerScreens;

}  // namespace
