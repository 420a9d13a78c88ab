// The desktop window (SDL2): a resizable 3:4 window that fits the screen and shows the game's
// 768 x 1024 frame stretched over it. Mouse and touch screen both act as the single touch.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/View.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace eng {

class SdlWindow : public Platform {
  public:
    // Frame size override in pixels (0 x 0 = the window's own pixel size).
    explicit SdlWindow(Size frameOverride);
    ~SdlWindow() override;
    // False (with a reason) when there is no display or SDL cannot make a window.
    bool open(std::string& error);

    Size frameSize() const override;
    void setViewName(const std::string& name) override;
    void present(const Image& frame) override;
    // Uploads only the changed pixels and presents; nothing at all when nothing changed and the
    // window needs no repaint.
    void presentChanged(const Image& frame, const FrameDamage& damage) override;
    // What the window has done so far: frames presented, texture updates and the pixels they
    // carried (the benchmarks read them).
    struct Stats {
        uint64_t presents = 0, uploads = 0, uploadedPixels = 0;
    };
    const Stats& stats() const { return stats_; }

    // Runs until the window closes: events, one game frame per animation interval, drawing.
    // While minimised (or the director's animation is stopped) no frame runs.
    void runLoop();

    // Handles every queued event: mouse and finger as the single touch, minimise and restore as
    // the application's background and foreground, close as quit = true. One pass of runLoop.
    void handleEvents(bool& quit);
    bool isMinimized() const { return minimized_; }

  private:
    Vec2 windowToFrame(float x, float y) const;
    void upload(const Image& frame, const Canvas::Box& box);
    void show();
    static int watchEvent(void* window, SDL_Event* e);

    Size override_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;  // SDL_FingerID of the finger that is the touch while fingerDown_
    bool minimized_ = false;
    // The texture misses frames (it was not updated while minimised, or the renderer lost it).
    bool stale_ = true;
    // The window's pixels were lost (exposed, resized): present again even without a change.
    bool exposed_ = true;
    Stats stats_;
};

}  // namespace eng
