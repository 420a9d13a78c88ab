// The rendering view: the frame (window or headless surface) in pixels and the design
// resolution shown on it. The only policy is exact fit: the whole design area is stretched onto
// the frame, each axis by its own factor. Touches arrive here in frame pixels (top-left origin)
// and leave as design points.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/input/Touch.h"
#include "engine/render/FrameDamage.h"

namespace eng {

class Image;

enum class ResolutionPolicy { ExactFit };

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// What a platform backend (SDL window, headless runner) gives the view.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual Size frameSize() const = 0;
    virtual void setViewName(const std::string& name) {}
    // Shows a finished frame of the design size, one pixel per point (the window stretches it).
    virtual void present(const Image& frame) {}
    // Shows the frame of which only the damaged pixels changed since the last call; nothing
    // changed when the damage is empty. By default the whole frame is presented when it changed.
    virtual void presentChanged(const Image& frame, const FrameDamage& damage) {
        if (!damage.empty()) present(frame);
    }
};

class View : public Ref {
  public:
    // Null when no platform is installed.
    static View* create(const std::string& name);
    static void setContextAttributes(const ContextAttributes& a);
    static ContextAttributes getContextAttributes();

    const std::string& getName() const { return name_; }
    Size getFrameSize() const;
    // The application's design resolution, in points. Until it is set, the frame size (one
    // point per pixel).
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Frame pixels per design point, the larger of the two axes (1 without a frame).
    float frameScale() const;

    // Frame pixels (top-left origin) -> design points in view coordinates (top-left origin).
    Vec2 frameToView(Vec2 px) const;
    void handleTouchBegan(int id, Vec2 px);
    void handleTouchMoved(int id, Vec2 px);
    void handleTouchEnded(int id, Vec2 px);
    void handleTouchCancelled(int id, Vec2 px);
    // A wheel or touchpad scroll at frame pixel px (see Node::handleWheel for lines).
    bool handleWheel(Vec2 px, Vec2 lines);

    View(std::string name, Platform* platform) : name_(std::move(name)), platform_(platform) {}

  private:
    void handle(Event::Type type, int id, Vec2 px);
    std::string name_;
    Platform* platform_;
    Size design_;  // 0 x 0 until set
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    RefPtr<Touch> touch_;  // the one active touch
};

}  // namespace eng
