// The director: runs the scene, advances the game clock in fixed 1/60 s frames, ticks actions
// and schedules, renders the frame and drains the autorelease pool. One per process.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/input/Touch.h"

namespace eng {

class Canvas;
class DrawList;
class FrameRenderer;
struct FrameDamage;
class Image;
class Painter;
class Platform;
class Scene;
class View;

// Something the platform draws over the game's scene (ads, prompts): never part of the scene
// graph and never in a render target. It may take touches before the game sees them.
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual void draw(Painter& canvas) = 0;  // canvas pixels are design points, y down
    // True when the overlay takes the touch (the game does not see it).
    virtual bool handleTouch(Event::Type type, Vec2 glPoint) { return false; }
    // True when the overlay takes the key.
    virtual bool handleKey(KeyCode key) { return false; }
    // A wheel or touchpad scroll (see Node::handleWheel); true when the overlay takes it.
    virtual bool handleWheel(Vec2 glPoint, Vec2 lines) { return false; }
    // Another scene has just replaced the running one (a prompt about the old one closes).
    virtual void sceneChanged() {}
    // Stays above the overlays that are not (a prompt over an ad that comes up after it).
    virtual bool staysOnTop() const { return false; }
};

class Director {
  public:
    static Director& get();
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // --- scenes ------------------------------------------------------------------------------
    // Both take effect at the end of the current (or next) frame's tick, before drawing.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }

    // --- view and sizes -------------------------------------------------------------------------
    void setPlatform(Platform* platform) { platform_ = platform; }
    Platform* getPlatform() const { return platform_; }
    void setView(View* view);
    View* getView() const { return view_.get(); }
    Size getWinSize() const;  // design points
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    Vec2 convertToGL(Vec2 view) const { return Touch::toGL(view); }
    Vec2 convertToUI(Vec2 gl) const { return Touch::toView(gl); }

    // --- loop ------------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setRenderEnabled(bool on) { render_ = on; }
    bool isRenderEnabled() const { return render_; }

    // One frame: tick, switch scenes, draw (when enabled), after-frame work, drain the pool.
    // Does nothing while the animation is stopped.
    void mainLoop() { mainLoop(1); }
    // `steps` such frames of 1/60 s with one drawing, after the last (a window catching up with
    // wall time); the game itself runs exactly as in as many single frames.
    void mainLoop(int steps);
    uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return static_cast<double>(frames_) / 60.0; }

    // Runs once after the current frame is drawn (render-target saves).
    void runAfterFrame(std::function<void()> fn) { afterFrame_.push_back(std::move(fn)); }

    // Drawn over those added before it, and asked for touches, keys and wheels first; an overlay
    // that does not stay on top goes below those that do.
    void addOverlay(Overlay* overlay);
    void removeOverlay(Overlay* overlay);
    // Called by the view for every touch: overlays first, then the event dispatcher.
    void handleTouch(Event::Type type, Touch* touch);
    // Called by the platform for a key the game may act on: the overlays, topmost first. False
    // when none took it.
    bool handleKey(KeyCode key);
    // Called by the view for a wheel or touchpad scroll at a point: the overlays, topmost first,
    // then, while the event dispatcher is on, the running scene's visible nodes, the last drawn
    // first. False when none took it.
    bool handleWheel(Vec2 glPoint, Vec2 lines);

    // The last drawn frame, premultiplied (empty before the first), at the view's frame size in
    // pixels (the window's or device's own; the design size when there is none): the design is
    // stretched onto it, each axis by its own factor, as touches are mapped.
    const Image& frame() const;
    // The view's frame size in whole pixels: what render() draws at.
    Size frameSizeInPixels() const;
    // Draws the running scene and the overlays into the frame now.
    void render();
    // The running scene and the overlays drawn now, whole, at the design size (one pixel per
    // point, as the runner's shots are), whatever the frame's size; touches nothing of the frame.
    Image drawDesignFrame();

    // How frames are drawn. The reference draws the scene straight into the frame, whole, on
    // this thread; otherwise the scene is recorded into a draw list that is drawn in bands on
    // `threads` threads (0: as many as the cores, at most 4) and, with damage tracking, only
    // where it changed (and the window is told what changed). All give the same pixels.
    struct RenderSettings {
        bool reference = false;
        int threads = 0;
        bool damageTracking = true;
    };
    void setRenderSettings(const RenderSettings& s);
    const RenderSettings& getRenderSettings() const { return settings_; }
    // The reference frame: the running scene and the overlays drawn straight into the canvas's
    // target, whole, over the background, the design stretched onto the target's size (touches
    // nothing of the director's own frame).
    void drawReference(Canvas& canvas);
    // The draw list of the last frame drawn without the reference (the benchmarks replay it).
    const DrawList& lastDrawList() const;
    // Where the last frame's wall time went, in ms (the benchmarks read it): the tick (actions,
    // schedules, scene switch), recording the draw list (the scene visit, its commands and
    // hashes; in the reference, drawing the whole frame) and drawing it, presenting included.
    struct FrameTimes {
        double tick = 0, record = 0, draw = 0;
    };
    const FrameTimes& lastFrameTimes() const { return times_; }
    // The pixels the last render changed (empty: nothing changed); valid until the next render.
    const FrameDamage& lastDamage() const;

    // Ends the running scene and forgets every scene, action, schedule, listener and overlay, and
    // draws with the default render settings again (tests start from here).
    void reset();

  private:
    Director();
    void applyPendingScene();
    void step(bool draw);
    // The design stretched onto a target of w x h pixels.
    void drawScene(Painter& painter, int w, int h);
    void applyRenderSettings();

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    RefPtr<View> view_;
    Platform* platform_ = nullptr;
    std::unique_ptr<Image> frame_;
    // Draws into frame_ (made at the first frame drawn, and again when the frame size changes):
    // the canvas keeps its masks and scratch memory, so a frame allocates nothing once they
    // exist.
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<DrawList> list_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<FrameDamage> damage_;
    RenderSettings settings_;
    FrameTimes times_;
    std::vector<Overlay*> overlays_;
    std::vector<std::function<void()>> afterFrame_;
    double interval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool render_ = true;
    bool stats_ = false;
};

}  // namespace eng
