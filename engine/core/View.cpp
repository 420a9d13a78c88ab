/*
 * Turns platform touches and scrolls from frame pixels into design points and hands them to the
 * Director, and tells the picture cache how large a design point is on the frame. The four touch
 * entry points share handle(), which keeps a single active touch between events. Sizes are read
 * from the platform on each call, so conversions follow a resized frame.
 */
#include "engine/core/View.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/render/PictureCache.h"

namespace eng {
namespace {
ContextAttributes g_attributes;
}

View* View::create(const std::string& name) {
    Platform* platform = Director::get().getPlatform();
    if (!platform) return nullptr;
    auto* v = makeAutoreleased<View>(name, platform);
    if (v) platform->setViewName(name);
    return v;
}

void View::setContextAttributes(const ContextAttributes& a) { g_attributes = a; }
ContextAttributes View::getContextAttributes() { return g_attributes; }

Size View::getFrameSize() const { return platform_ ? platform_->frameSize() : Size{}; }

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    // A non-positive size keeps the earlier one, yet the policy and picture scale are still
    // refreshed.
    if (w > 0 && h > 0) design_ = {w, h};
    policy_ = policy;
    // The pictures the scenes load from now on are made for the frame's scale.
    PictureCache::get().setFrameScale(frameScale());
}

float View::frameScale() const {
    const Size f = getFrameSize(), d = getDesignResolutionSize();
    // Negated so that a NaN size also gives 1.
    if (!(f.width > 0 && f.height > 0 && d.width > 0 && d.height > 0)) return 1;
    // A 1920x1080 frame over a 1024x768 design gives max(1.875, 1.406) = 1.875.
    return std::max(f.width / d.width, f.height / d.height);
}

Size View::getDesignResolutionSize() const {
    return design_.width > 0 && design_.height > 0 ? design_ : getFrameSize();
}

Vec2 View::frameToView(Vec2 px) const {
    Size f = getFrameSize();
    if (f.width <= 0 || f.height <= 0) return px;
    const Size d = getDesignResolutionSize();
    return {px.x * d.width / f.width, px.y * d.height / f.height};
}

void View::handle(Event::Type type, int id, Vec2 px) {
    Vec2 p = frameToView(px);
    if (type == Event::Type::Began) {
        // A new touch replaces one that never ended (single touch).
        touch_ = makeAutoreleased<Touch>(id, p);
    } else {
        // Once a second id has begun, later moves and the end of the first are dropped here.
        if (!touch_ || touch_->getId() != id) return;
        touch_->moveTo(p);
    }
    // The local reference keeps the touch alive through delivery, after touch_ is cleared.
    RefPtr<Touch> t = touch_;
    if (type == Event::Type::Ended || type == Event::Type::Cancelled) touch_ = nullptr;
    Director::get().handleTouch(type, t.get());
}

bool View::handleWheel(Vec2 px, Vec2 lines) {
    return Director::get().handleWheel(Touch::toGL(frameToView(px)), lines);
}

void View::handleTouchBegan(int id, Vec2 px) { handle(Event::Type::Began, id, px); }
void View::handleTouchMoved(int id, Vec2 px) { handle(Event::Type::Moved, id, px); }
void View::handleTouchEnded(int id, Vec2 px) { handle(Event::Type::Ended, id, px); }
void View::handleTouchCancelled(int id, Vec2 px) { handle(Event::Type::Cancelled, id, px); }

}  // namespace eng
