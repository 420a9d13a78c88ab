// The browser's platform: the game's frame on the page's canvas (Module.canvas), one canvas pixel
// per frame pixel, which the page scales to fit its viewport (bars around the 3:4 frame). Only
// the changed rectangles of a frame are copied to the canvas.
//
// The page's input (touch, mouse, wheel, keys) is queued here in frame pixels and handled at the
// start of the next frame, so a touch reaches the game between frames exactly as the headless
// runner's do. Frames run from the browser's frame callback with the window's fixed-step clock;
// while held (hold(true)) game time stops following the browser and advances only by step().
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/View.h"

namespace eng {

class WebCanvas : public Platform {
  public:
    // The frame's size in pixels (the game's design size: the page scales it).
    explicit WebCanvas(Size frame);

    Size frameSize() const override { return frame_; }
    void setViewName(const std::string& name) override;
    void present(const Image& frame) override;
    void presentChanged(const Image& frame, const FrameDamage& damage) override;

    // Queued input; positions in frame pixels (top-left origin). A touch id that began is the
    // touch until it ends or is cancelled.
    enum class InputKind { Began, Moved, Ended, Cancelled, Wheel, Escape };
    struct Input {
        InputKind kind;
        int id = 0;
        Vec2 at;
        Vec2 lines;  // Wheel: lines scrolled, y up (away from the player)
    };
    void queue(const Input& input);
    // Hands every queued input to the view and the director, in order.
    void handleInput();

    // Starts the browser's frame callback (returns at once; the page keeps running the game).
    void start();
    // One pass of the frame callback: input, then the steps due (none while hidden or stopped);
    // nothing at all while held.
    void frame(double nowSeconds);
    void hold(bool on);
    bool held() const { return held_; }
    // Queued input, then n frames, each drawn, as the headless runner's frames.
    void step(int n);
    // The page was hidden or shown: the application goes to the background or comes back.
    void setHidden(bool hidden);
    bool hidden() const { return hidden_; }

    // Called once, after the first frame reached the canvas.
    void onFirstPresent(std::function<void()> fn) { firstPresent_ = std::move(fn); }
    // Called after every frame callback and every step (the host's after-frame work).
    void onAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }

    struct Stats {
        uint64_t presents = 0, uploads = 0, uploadedPixels = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    void upload(const Image& frame, const std::vector<Canvas::Box>& boxes);

    Size frame_;
    std::vector<Input> queue_;
    std::vector<Input> handling_;
    std::vector<uint32_t> rgba_;  // the canvas's pixels, R G B A in memory
    std::vector<Canvas::Box> boxes_;
    FrameClock clock_;
    bool clockStarted_ = false;
    bool held_ = false;
    bool hidden_ = false;
    bool presented_ = false;
    std::function<void()> firstPresent_, afterFrame_;
    Stats stats_;
};

}  // namespace eng
