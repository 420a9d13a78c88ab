#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"

namespace eng {

SdlWindow::SdlWindow(Size frameOverride) : override_(frameOverride) {}

SdlWindow::~SdlWindow() {
    if (window_) SDL_DelEventWatch(&SdlWindow::watchEvent, this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(std::string& error) {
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
    // A 3:4 window, at most 1024 pixels tall, within 90 % of the usable screen area both ways
    // (a portrait screen limits the width first).
    int h = 1024;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        h = std::min({h, usable.h * 9 / 10, usable.w * 9 / 10 * 4 / 3});
    int w = h * 3 / 4;
    window_ = SDL_CreateWindow("Frostella", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
    if (!texture_) {
        error = SDL_GetError();
        return false;
    }
    // Repaints the window needs whatever the game draws, seen as SDL queues them.
    SDL_AddEventWatch(&SdlWindow::watchEvent, this);
    // Touch screens: take finger events ourselves, not SDL's synthesised mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Making the renderer can hide and show the window again: those events tell of the set-up,
    // not of the player minimising the game, and must not reach the application as such.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

Size SdlWindow::frameSize() const {
    if (override_.width > 0 && override_.height > 0) return override_;
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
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
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                self->exposed_ = true;
                break;
            default:
                break;
        }
    }
    return 0;
}

void SdlWindow::upload(const Image& frame, const Canvas::Box& box) {
    const SDL_Rect r{box.x0, box.y0, box.width(), box.height()};
    const uint32_t* first = frame.data() + size_t(box.y0) * size_t(frame.width()) + size_t(box.x0);
    SDL_UpdateTexture(texture_, &r, first, frame.stride());
    ++stats_.uploads;
    stats_.uploadedPixels += uint64_t(box.width()) * uint64_t(box.height());
}

void SdlWindow::show() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    ++stats_.presents;
    exposed_ = false;
}

void SdlWindow::present(const Image& frame) {
    if (!renderer_ || frame.empty()) return;
    if (minimized_) {
        stale_ = true;
        return;
    }
    upload(frame, {0, 0, frame.width(), frame.height()});
    stale_ = false;
    show();
}

void SdlWindow::presentChanged(const Image& frame, const FrameDamage& damage) {
    if (!renderer_ || frame.empty()) return;
    if (stale_ || minimized_ || frame.width() != int(kDesignWidth) ||
        frame.height() != int(kDesignHeight))
        return present(frame);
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

Vec2 SdlWindow::windowToFrame(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Size f = frameSize();
    return {x * f.width / static_cast<float>(std::max(1, ww)),
            y * f.height / static_cast<float>(std::max(1, wh))};
}

void SdlWindow::handleEvents(bool& quit) {
    SDL_Event e;
    View* view = Director::get().getView();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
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
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                    view) {
                    mouseDown_ = true;
                    view->handleTouchBegan(0, windowToFrame(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID && view)
                    view->handleTouchMoved(0, windowToFrame(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && view) {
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
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown_) break;
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                    break;
                }
                Size f = frameSize();
                Vec2 p{e.tfinger.x * f.width, e.tfinger.y * f.height};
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
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t next = SDL_GetPerformanceCounter();
    while (true) {
        handleEvents(quit);
        if (quit) break;  // closing the window ends the game before another frame
        Director& d = Director::get();
        if (minimized_ || !d.isAnimating()) {
            SDL_Delay(50);
            next = SDL_GetPerformanceCounter();
            continue;
        }
        d.mainLoop();
        // Pace frames at the animation interval; after a long stall, do not try to catch up.
        next += static_cast<uint64_t>(d.getAnimationInterval() * static_cast<double>(freq));
        uint64_t now = SDL_GetPerformanceCounter();
        if (next > now)
            SDL_Delay(static_cast<uint32_t>((next - now) * 1000 / freq));
        else if (now - next > freq / 4)
            next = now;
    }
}

}  // namespace eng
