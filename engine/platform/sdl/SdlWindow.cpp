#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/FrameBlit.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"

namespace eng {

SdlWindow::SdlWindow(Size frameOverride, Size design, std::string title)
    : override_(frameOverride), design_(design), title_(std::move(title)) {}

SdlWindow::~SdlWindow() {
    if (window_) SDL_DelEventWatch(&SdlWindow::watchEvent, this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (shadow_) SDL_FreeSurface(shadow_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::setIdentity(std::string windowClass, std::string iconFile) {
    windowClass_ = std::move(windowClass);
    iconFile_ = std::move(iconFile);
}

namespace {

// SDL wants straight alpha; our pictures keep it premultiplied.
void setWindowIcon(SDL_Window* window, const std::string& file) {
    Image icon = loadPng(file);
    if (icon.empty()) return;  // the loader has logged why
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.width(), icon.height(), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    for (int y = 0; y < icon.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < icon.width(); ++x) {
            uint8_t c[4];
            unpremultiply(icon.pixel(x, y), c);
            row[x] = makePixel(c[3], c[0], c[1], c[2]);
        }
    }
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}  // namespace

namespace {

// SDL turns SIGINT and SIGTERM into a quit event; a closed terminal (SIGHUP) and SIGQUIT end the
// game the same way, through the loop, instead of killing it mid-write.
volatile std::sig_atomic_t hangUp = 0;

void onHangUp(int) { hangUp = 1; }

void catchHangUp() {
    struct sigaction sa {};
    sa.sa_handler = onHangUp;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGHUP, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace

bool SdlWindow::open(std::string& error) {
    // Read when the window is made; SDL takes the class from the environment only.
    if (!windowClass_.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass_.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass_.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; unless asked for by name
    // (SDL_VIDEODRIVER), that is no window for a player.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "SDL found only its '" + name + "' video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (!(design_.width > 0 && design_.height > 0)) {
        error = "no design size to shape the window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The design's shape, at most its height in pixels, within 90 % of the usable screen area
    // both ways (a portrait screen limits the width first).
    const float aspect = design_.width / design_.height;
    int h = static_cast<int>(design_.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        h = std::min({h, usable.h * 9 / 10, static_cast<int>(usable.w * 9 / 10 / aspect)});
    int w = static_cast<int>(static_cast<float>(h) * aspect);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (!iconFile_.empty()) setWindowIcon(window_, iconFile_);
    if (!choosePresentPath(error)) return false;
    // After the renderer: on X11 making it can make the window anew, which loses a minimum set
    // before (the window then shrank to 100 x 100).
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    // Repaints the window needs whatever the game draws, seen as SDL queues them.
    SDL_AddEventWatch(&SdlWindow::watchEvent, this);
    // Touch screens: take finger events ourselves, not SDL's synthesised mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Making the renderer can hide and show the window again: those events tell of the set-up,
    // not of the player minimising the game, and must not reach the application as such.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    catchHangUp();
    return true;
}

namespace {

// A render node of a GPU (Mesa's drivers) or NVIDIA's device: without either, OpenGL can only be
// a software rasteriser.
bool hasGpuDevice() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
}

// The current OpenGL context's renderer string; true when it names a software rasteriser.
bool softwareGl(std::string& name) {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* r = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    if (!r) return false;
    name = reinterpret_cast<const char*>(r);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

bool SdlWindow::choosePresentPath(std::string& error) {
    const char* env = SDL_getenv("FROSTELLA_PRESENT");
    std::string want = env ? env : "";
    if (!want.empty() && want != "texture" && want != "surface") {
        log("window: FROSTELLA_PRESENT=%s is neither texture nor surface; ignored", want.c_str());
        want.clear();
    }
    std::string why = want.empty() ? "" : "FROSTELLA_PRESENT=" + want;
    bool surface = want == "surface";
    if (want.empty() && !hasGpuDevice()) {
        surface = true;
        why = "no GPU device";
    } else if (!surface) {
        // Read when a texture is made: the frame is scaled smoothly, not in blocks.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = SDL_GetError();
            if (want == "texture") return false;
            surface = true;
            why = "no renderer: " + error;
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer_, &info);
            const std::string name = info.name ? info.name : "unknown";
            std::string gl;
            const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                                  (name.rfind("opengl", 0) == 0 && softwareGl(gl));
            why +=
                (why.empty() ? "" : ", ") + ("renderer " + name) + (gl.empty() ? "" : " on " + gl);
            if (want.empty() && software) {
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
                surface = true;
            }
        }
    }
    if (surface) {
        // Our own pixels in the window's memory, not a texture SDL would make for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_)) {
            error = std::string("no window surface: ") + SDL_GetError();
            return false;
        }
    }
    toSurface_ = surface;
    log("window: frames go %s (%s)", surface ? "into the window surface" : "through a texture",
        why.c_str());
    return true;
}

void SdlWindow::outputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    else if (window_)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
}

void SdlWindow::outputArea(int& x, int& y, int& w, int& h) const {
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    x = y = 0;
    w = ow;
    h = oh;
    if (ow <= 0 || oh <= 0 || !(design_.width > 0 && design_.height > 0)) return;
    // The design's shape, as large as fits: full height in a wider window, full width in a
    // taller one; the rest split evenly between the two bars.
    const double aspect = static_cast<double>(design_.width) / design_.height;
    if (static_cast<double>(ow) / oh > aspect)
        w = std::max(1, static_cast<int>(oh * aspect + 0.5));
    else
        h = std::max(1, static_cast<int>(ow / aspect + 0.5));
    x = (ow - w) / 2;
    y = (oh - h) / 2;
}

SdlWindow::Area SdlWindow::frameArea() const {
    int x, y, w, h, ow = 0, oh = 0, ww = 0, wh = 0;
    outputArea(x, y, w, h);
    outputSize(ow, oh);
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // Renderer pixels per window point (2 on a doubled high-density screen).
    const float sx = ow > 0 && ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    const float sy = oh > 0 && wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
    return {static_cast<float>(x) / sx, static_cast<float>(y) / sy, static_cast<float>(w) / sx,
            static_cast<float>(h) / sy};
}

Size SdlWindow::frameSize() const {
    if (override_.width > 0 && override_.height > 0) return override_;
    int x, y, w, h;
    outputArea(x, y, w, h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    if (!window_ || on == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log("window: cannot %s full screen: %s", on ? "enter" : "leave", SDL_GetError());
}

void SdlWindow::setViewName(const std::string& name) {
    if (window_) SDL_SetWindowTitle(window_, name.c_str());
}

int SdlWindow::watchEvent(void* window, SDL_Event* e) {
    auto* self = static_cast<SdlWindow*>(window);
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET)
        self->stale_ = true;
    if (e->type == SDL_WINDOWEVENT) {  // the game's only window
        switch (e->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                self->exposed_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                self->exposed_ = true;
                // The window surface is made anew, its pixels unknown: shown whole, bars and all.
                if (self->toSurface_) self->stale_ = true;
                break;
            default:
                break;
        }
    }
    return 0;
}

bool SdlWindow::ensureTexture(const Image& frame) {
    // Made at the first frame and again when the frame's size changes (a failure is logged once
    // per size).
    if (frame.width() != textureW_ || frame.height() != textureH_) {
        if (texture_) SDL_DestroyTexture(texture_);
        textureW_ = frame.width();
        textureH_ = frame.height();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, textureW_, textureH_);
        if (!texture_)
            log("window: cannot make a %d x %d texture: %s", textureW_, textureH_, SDL_GetError());
        stale_ = true;
    }
    return texture_ != nullptr;
}

void SdlWindow::upload(const Image& frame, const Canvas::Box& box) {
    const SDL_Rect r{box.x0, box.y0, box.width(), box.height()};
    const uint32_t* first = frame.data() + size_t(box.y0) * size_t(frame.width()) + size_t(box.x0);
    SDL_UpdateTexture(texture_, &r, first, frame.stride());
    ++stats_.uploads;
    stats_.uploadedPixels += uint64_t(box.width()) * uint64_t(box.height());
}

void SdlWindow::show() {
    SDL_Rect area;
    outputArea(area.x, area.y, area.w, area.h);
    SDL_SetRenderDrawColor(renderer_, kBackground[0], kBackground[1], kBackground[2], 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    SDL_RenderPresent(renderer_);
    ++stats_.presents;
    exposed_ = false;
}

bool SdlWindow::ensureSurface(bool& made) {
    made = false;
    SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!s) {
        if (surface_) log("window: lost the window surface: %s", SDL_GetError());
        surface_ = nullptr;
        return false;
    }
    if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_) {
        made = true;
        surface_ = s;
        surfaceW_ = s->w;
        surfaceH_ = s->h;
        if (shadow_) SDL_FreeSurface(shadow_);
        shadow_ = nullptr;
        // Our pixels' layout is the usual one of a 24- or 32-bit window; any other is converted
        // by SDL from a copy in ours.
        const uint32_t f = s->format->format;
        if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) {
            shadow_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!shadow_) {
                log("window: cannot convert frames for the window surface: %s", SDL_GetError());
                surface_ = nullptr;
                return false;
            }
        }
    }
    return true;
}

namespace {
WindowPixels pixelsOf(SDL_Surface* s) {
    return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch};
}
}  // namespace

void SdlWindow::presentToSurface(const Image& frame) {
    bool made;
    if (!ensureSurface(made)) return;
    SDL_Surface* target = shadow_ ? shadow_ : surface_;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    WindowPixels px = pixelsOf(target);
    FrameArea a;
    outputArea(a.x, a.y, a.w, a.h);
    fillOutside(a, makePixel(255, kBackground[0], kBackground[1], kBackground[2]), px);
    blitFrame(frame, {0, 0, frame.width(), frame.height()}, a, px);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (shadow_) SDL_BlitSurface(shadow_, nullptr, surface_, nullptr);
    SDL_UpdateWindowSurface(window_);
    ++stats_.presents;
    ++stats_.uploads;
    stats_.uploadedPixels += uint64_t(frame.width()) * uint64_t(frame.height());
    shownW_ = frame.width();
    shownH_ = frame.height();
    stale_ = exposed_ = false;
}

void SdlWindow::presentChangedToSurface(const Image& frame, const FrameDamage& damage) {
    bool made;
    if (!ensureSurface(made)) return;
    if (made || stale_ || frame.width() != shownW_ || frame.height() != shownH_)
        return presentToSurface(frame);
    if (damage.empty()) {
        if (exposed_) showSurface();
        return;
    }
    SDL_Surface* target = shadow_ ? shadow_ : surface_;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    WindowPixels px = pixelsOf(target);
    FrameArea a;
    outputArea(a.x, a.y, a.w, a.h);
    // A few rectangles one by one; many (snow all over) as their bounding box.
    constexpr size_t kMaxRects = 16;
    SDL_Rect shown[kMaxRects];
    int count = 0;
    auto put = [&](const Canvas::Box& r) {
        const Canvas::Box w = blitFrame(frame, r, a, px);
        ++stats_.uploads;
        stats_.uploadedPixels += uint64_t(r.width()) * uint64_t(r.height());
        if (!w.empty()) shown[count++] = {w.x0, w.y0, w.width(), w.height()};
    };
    if (damage.rects.size() <= kMaxRects) {
        for (const Canvas::Box& r : damage.rects) put(r);
    } else {
        put(damage.bounds);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (shadow_)
        for (int i = 0; i < count; ++i) {
            SDL_Rect r = shown[i];
            SDL_BlitSurface(shadow_, &shown[i], surface_, &r);
        }
    if (count > 0) SDL_UpdateWindowSurfaceRects(window_, shown, count);
    ++stats_.presents;
    exposed_ = false;
}

void SdlWindow::showSurface() {
    SDL_UpdateWindowSurface(window_);
    ++stats_.presents;
    exposed_ = false;
}

void SdlWindow::repaint() {
    const Image& frame = Director::get().frame();
    if (toSurface_) {
        bool made;
        if (stale_ || !ensureSurface(made) || made || frame.width() != shownW_ ||
            frame.height() != shownH_)
            present(frame);
        else
            showSurface();
    } else if (stale_ || !texture_) {
        present(frame);
    } else if (renderer_) {
        show();
    }
}

void SdlWindow::present(const Image& frame) {
    if ((!renderer_ && !toSurface_) || frame.empty()) return;
    if (minimized_) {
        stale_ = true;
        return;
    }
    if (toSurface_) return presentToSurface(frame);
    if (!ensureTexture(frame)) return;
    upload(frame, {0, 0, frame.width(), frame.height()});
    stale_ = false;
    show();
}

void SdlWindow::presentChanged(const Image& frame, const FrameDamage& damage) {
    if ((!renderer_ && !toSurface_) || frame.empty()) return;
    if (minimized_) return present(frame);
    if (toSurface_) return presentChangedToSurface(frame, damage);
    if (stale_ || frame.width() != textureW_ || frame.height() != textureH_) return present(frame);
    if (damage.empty()) {
        if (exposed_) show();
        return;
    }
    // A few rectangles one by one; many (snow all over) as their bounding box in one update.
    constexpr size_t kMaxUploads = 16;
    if (damage.rects.size() <= kMaxUploads) {
        for (const Canvas::Box& r : damage.rects) upload(frame, r);
    } else {
        upload(frame, damage.bounds);
    }
    show();
}

bool SdlWindow::inFrame(float x, float y) const {
    const Area a = frameArea();
    return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
}

Vec2 SdlWindow::windowToFrame(float x, float y) const {
    const Area a = frameArea();
    const Size f = frameSize();
    if (a.w <= 0 || a.h <= 0) return {};
    return {std::clamp((x - a.x) / a.w, 0.0f, 1.0f) * f.width,
            std::clamp((y - a.y) / a.h, 0.0f, 1.0f) * f.height};
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& key, bool& quit) {
    const SDL_Keycode k = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    if (k == SDLK_q && (mod & KMOD_CTRL)) {
        quit = true;
    } else if (key.repeat) {
        return;  // a key held down switches once
    } else if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        setFullscreen(!isFullscreen());
    } else if (k == SDLK_ESCAPE) {
        if (isFullscreen())
            setFullscreen(false);
        else
            Director::get().handleKey(KeyCode::Escape);
    }
}

void SdlWindow::handleEvents(bool& quit) {
    SDL_Event e;
    View* view = Director::get().getView();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
                handleKey(e.key, quit);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID && view &&
                    inFrame(float(e.wheel.mouseX), float(e.wheel.mouseY))) {
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    view->handleWheel(windowToFrame(float(e.wheel.mouseX), float(e.wheel.mouseY)),
                                      {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    if (!minimized_ && Application::getInstance())
                        Application::getInstance()->applicationDidEnterBackground();
                    minimized_ = true;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    if (minimized_ && Application::getInstance())
                        Application::getInstance()->applicationWillEnterForeground();
                    minimized_ = false;
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // The frame moved within the window, or the window was uncovered: shown
                    // again at once, bars and all, even while the game draws no new frame (the
                    // texture still holds the last frame unless it went stale).
                    repaint();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press on a bar is outside the game.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    view && inFrame(float(e.button.x), float(e.button.y))) {
                    mouseDown_ = true;
                    view->handleTouchBegan(0, windowToFrame(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID && view)
                    view->handleTouchMoved(0, windowToFrame(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    mouseDown_ && view) {
                    mouseDown_ = false;
                    view->handleTouchEnded(0, windowToFrame(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The game takes one touch: the first finger down is it until it lifts; other
                // fingers meanwhile are ignored.
                if (!view) break;
                int ww = 0, wh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                const float x = e.tfinger.x * static_cast<float>(ww),
                            y = e.tfinger.y * static_cast<float>(wh);
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown_ || !inFrame(x, y)) break;
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                    break;
                }
                const Vec2 p = windowToFrame(x, y);
                if (e.type == SDL_FINGERDOWN) {
                    view->handleTouchBegan(1, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    view->handleTouchMoved(1, p);
                } else {
                    fingerDown_ = false;
                    view->handleTouchEnded(1, p);
                }
                break;
            }
            default:
                break;
        }
    }
}

void SdlWindow::runLoop() {
    bool quit = false;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    FrameClock clock;
    clock.start(now());
    const double started = now();
    const uint64_t firstFrame = Director::get().getTotalFrames();
    double paused = 0;  // wall time with no game running (minimised or stopped)
    while (true) {
        handleEvents(quit);
        // Closing the window ends the game before another frame.
        if (quit || closeRequested_ || hangUp) break;
        Director& d = Director::get();
        if (minimized_ || !d.isAnimating()) {
            const double t = now();
            SDL_Delay(50);
            paused += now() - t;
            clock.start(now());  // no catching up with the time away
            continue;
        }
        clock.setInterval(d.getAnimationInterval());
        const int steps = clock.advance(now());
        if (steps > 0) {
            d.mainLoop(steps);
            continue;
        }
        // Whole milliseconds, rounded up: waking early would only spin.
        SDL_Delay(static_cast<uint32_t>(clock.untilDue(now()) * 1000.0) + 1);
    }
    const double wall = now() - started - paused;
    const double game =
        static_cast<double>(Director::get().getTotalFrames() - firstFrame) * FrameClock::kStep;
    log("window: %.2f s of game time in %.2f s, %.2f s of lag dropped", game, wall,
        clock.droppedSeconds());
}

}  // namespace eng
