/*
 * Moves one inner node behind a fixed frame in answer to drags, wheel steps and direct calls, and
 * clips drawing to that frame. Touches arrive from the view's own listener or from a widget inside
 * through interceptTouchEvent(), and both ways run beginDrag(), moveDrag() and endDrag(). New
 * offsets are applied by placeAlongAxis(), which also pins the other axis. frame_ remembers the
 * size the last layout was made for, so syncFrame() has to run before the range is used. A release
 * past an end hands over to update(), which runs until settleFrame_ is back at -1.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Painter.h"

namespace eng::ui {

ScrollView::ScrollView() { setAnchorPoint({0, 0}); }

ScrollView* ScrollView::create() { return createWith<ScrollView>(); }

bool ScrollView::init() {
    if (!Widget::init()) return false;
    inner_ = Node::create();
    if (!inner_) return false;
    // The base version is needed here: this class's own insertChild() puts children into inner_,
    // so it would add the container to itself.
    Node::insertChild(inner_.get(), 0);
    layout();
    return true;
}

// --- geometry ------------------------------------------------------------------------------

void ScrollView::insertChild(Node* child, int z) { inner_->addChild(child, z); }

Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}
void ScrollView::removeChild(Node* child) { inner_->removeChild(child); }
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }

void ScrollView::setDirection(Direction d) {
    direction_ = d;
    layout();
}

void ScrollView::setContentSize(Size frame) {
    Node::setContentSize(frame);
    layout();
}

void ScrollView::setInnerContainerSize(Size size) {
    innerAsked_ = size;
    layout();
}

Size ScrollView::getInnerContainerSize() const {
    // A const getter may still lay out: the const syncFrame() casts const away, so a frame set
    // through Node::setContentSize() already counts in the answer.
    syncFrame();
    return inner_->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    syncFrame();
    return inner_->getPosition();
}

ScrollView::Range ScrollView::range() const {
    Size inner = inner_->getContentSize();
    // With a 300-point frame and a 1000-point inner container the range is -700 to 0: at -700 the
    // tops line up, at 0 the bottoms do. layout() never makes the container smaller than the
    // frame, so min stays at or below max, as std::clamp requires.
    if (direction_ == Direction::VERTICAL) return {frame_.height - inner.height, 0};
    return {frame_.width - inner.width, 0};
}

void ScrollView::placeAlongAxis(float along) {
    if (direction_ == Direction::VERTICAL)
        inner_->setPosition(0, along);
    else
        inner_->setPosition(along, frame_.height - inner_->getContentSize().height);
}

void ScrollView::layout() {
    // An ease back in progress aims at a limit of the old range, so it has to end before the sizes
    // change.
    stopSettling();
    // How far the inner container's top stands above the frame's top, with the old sizes.
    Vec2 pos = inner_->getPosition();
    float topAbove = pos.y + inner_->getContentSize().height - frame_.height;
    // The new frame takes over here, so topAbove must be computed before. With frame 300, inner
    // height 1000 and y -500, topAbove is 200; if the container grows to 1200, y becomes 300 + 200
    // - 1200 = -700 and the same rows stay in view.
    frame_ = Node::getContentSize();
    // innerAsked_ itself is not raised, so a frame that grows past it and shrinks again brings the
    // asked size back.
    inner_->setContentSize(
        {std::max(innerAsked_.width, frame_.width), std::max(innerAsked_.height, frame_.height)});
    Range r = range();
    float along = direction_ == Direction::VERTICAL
                      ? frame_.height + topAbove - inner_->getContentSize().height
                      : pos.x;
    placeAlongAxis(std::clamp(along, r.min, r.max));
}

void ScrollView::syncFrame() {
    if (Node::getContentSize() != frame_) layout();
}

// Uses only the component along the scroll axis. During a drag the next move overrides the result,
// because moveDrag() counts from rawStart_.
void ScrollView::setInnerContainerPosition(Vec2 offset) {
    syncFrame();
    stopSettling();
    Range r = range();
    placeAlongAxis(std::clamp(axisOf(offset), r.min, r.max));
}

void ScrollView::jumpToTop() {
    // range() is evaluated before setInnerContainerPosition() gets to its own sync, so the frame
    // must be up to date already.
    syncFrame();
    if (direction_ == Direction::VERTICAL) setInnerContainerPosition({0, range().min});
}
void ScrollView::jumpToBottom() {
    syncFrame();
    if (direction_ == Direction::VERTICAL) setInnerContainerPosition({0, range().max});
}
void ScrollView::jumpToLeft() {
    syncFrame();
    // The left end is the maximum, where the top was the minimum: at x 0 the left edges line up.
    if (direction_ == Direction::HORIZONTAL) setInnerContainerPosition({range().max, 0});
}
void ScrollView::jumpToRight() {
    syncFrame();
    if (direction_ == Direction::HORIZONTAL) setInnerContainerPosition({range().min, 0});
}

// --- dragging ------------------------------------------------------------------------------

// Past an end the content moves at half the finger's speed at first, then ever slower, and
// never more than a quarter of the frame: shown = M * e / (e + 2M) for a raw excess e.
float ScrollView::elastic(float raw) const {
    Range r = range();
    float m = axisOf({frame_.width, frame_.height}) / 4;
    if (!bounce_ || m <= 0) return std::clamp(raw, r.min, r.max);
    if (raw > r.max) {
        float e = raw - r.max;
        // With a 400-point frame M is 100: a raw excess of 200 shows as 100 * 200 / 400 = 50.
        return r.max + m * e / (e + 2 * m);
    }
    if (raw < r.min) {
        float e = r.min - raw;
        return r.min - m * e / (e + 2 * m);
    }
    return raw;
}

// The inverse of elastic(), solved for the excess: e = 2M * f / (M - f). With M 100, a shown
// excess of 50 gives 2 * 100 * 50 / 50 = 200 again.
float ScrollView::inelastic(float shown) const {
    Range r = range();
    float m = axisOf({frame_.width, frame_.height}) / 4;
    if (!bounce_ || m <= 0) return shown;
    if (shown > r.max) {
        // The divisor M - f would be zero at f = M. The cap keeps it positive and limits the raw
        // excess to 198 M.
        float f = std::min(shown - r.max, 0.99f * m);
        return r.max + 2 * m * f / (m - f);
    }
    if (shown < r.min) {
        float f = std::min(r.min - shown, 0.99f * m);
        return r.min - 2 * m * f / (m - f);
    }
    return shown;
}

void ScrollView::beginDrag(Touch* touch) {
    syncFrame();
    stopSettling();  // a touch catches content that is easing back where it is
    tracking_ = true;
    dragging_ = false;
    // Measured in the view's own space, so the content keeps pace with the finger when an ancestor
    // is scaled.
    touchStart_ = convertToNodeSpace(touch->getLocation());
    // moveDrag() sends rawStart_ plus the movement through elastic(). Starting from the shown
    // offset would stretch an overshoot twice and make caught content jump.
    rawStart_ = inelastic(axisOf(inner_->getPosition()));
}

void ScrollView::moveDrag(Touch* touch, Widget* pressed) {
    if (!tracking_) return;
    float along = axisOf(convertToNodeSpace(touch->getLocation()) - touchStart_);
    // Stays set once the threshold is passed, so moving back toward the start scrolls back too.
    // The step that crosses it applies the whole movement: a finger 12 points along moves the
    // content by 12, not 2.
    if (!dragging_ && std::fabs(along) > kDragThreshold) dragging_ = true;
    if (!dragging_) return;
    // Null when the touch is the view's own; that press is not cancelled by the drag and can still
    // end as ENDED.
    if (pressed) pressed->cancelPress();
    placeAlongAxis(elastic(rawStart_ + along));
}

void ScrollView::endDrag() {
    if (!tracking_) return;
    tracking_ = false;
    dragging_ = false;
    Range r = range();
    float along = axisOf(inner_->getPosition());
    float limit = std::clamp(along, r.min, r.max);
    // An exact comparison is enough, since std::clamp returns a value inside the range unchanged.
    if (along == limit) return;
    settleFrom_ = along;
    settleTo_ = limit;
    settleFrame_ = 0;
    scheduleUpdate();
}

void ScrollView::update(float) {
    if (settleFrame_ < 0) return;
    // Counts calls and ignores the time step, so the ease takes the same number of frames at any
    // frame rate.
    ++settleFrame_;
    if (settleFrame_ >= kSettleFrames) {
        placeAlongAxis(settleTo_);
        stopSettling();
        return;
    }
    // Ease out: fast at first, arriving with zero speed.
    float rest = 1.0f - static_cast<float>(settleFrame_) / kSettleFrames;
    // The remaining overshoot shrinks with the square of rest: of 45 points, frame 5 leaves 45 *
    // (10/15)^2 = 20.
    placeAlongAxis(settleTo_ + (settleFrom_ - settleTo_) * rest * rest);
}

void ScrollView::stopSettling() {
    if (settleFrame_ < 0) return;
    settleFrame_ = -1;
    unscheduleUpdate();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Nested views do not pass the touch further up: the innermost one scrolls.
    if (!isEnabled() || !isTouchEnabled()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            beginDrag(touch);
            break;
        case TouchEventType::MOVED:
            moveDrag(touch, sender);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            endDrag();
            break;
    }
}

bool ScrollView::handleWheel(Vec2 world, Vec2 lines) {
    syncFrame();
    if (!isEnabled() || !isTouchEnabled() || !hitTest(world) || isClippedByAncestor(world))
        return false;
    if (tracking_) return true;  // a finger holds the content
    stopSettling();
    Vec2 offset = inner_->getPosition();
    // A lines.y of -1 adds 60 to y, which lifts the content and shows lower rows. A horizontal
    // view takes lines.x or, when that is zero, the negated lines.y, so the same turn takes 60 off
    // x.
    if (direction_ == Direction::VERTICAL)
        offset.y -= lines.y * kWheelStep;
    else
        offset.x -= (lines.x != 0 ? lines.x : -lines.y) * kWheelStep;
    // This call clamps, so the wheel stops at the ends even with bounce on.
    setInnerContainerPosition(offset);
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    syncFrame();
    tracking_ = dragging_ = false;  // a drag whose touch end never came
    if (!Widget::onTouchBegan(touch, event)) return false;
    beginDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    moveDrag(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    endDrag();
}

void ScrollView::onExit() {
    // Leaving the scene ends a drag and lands an overshoot at its limit at once.
    tracking_ = dragging_ = false;
    if (settleFrame_ >= 0) placeAlongAxis(settleTo_);
    stopSettling();
    Widget::onExit();
}

// --- drawing and inspection ----------------------------------------------------------------

namespace {
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet give a width or height of zero, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void ScrollView::visit(const DrawContext& parentCtx) {
    syncFrame();
    Painter* canvas = parentCtx.canvas;
    if (!isVisible() || !canvas) return Node::visit(parentCtx);
    DrawContext ctx = parentCtx;
    ctx.toTarget = parentCtx.toTarget * nodeToParentTransform();
    ctx.opacity = static_cast<uint8_t>(unsigned(parentCtx.opacity) * getOpacity() / 255);
    // The clip is the frame's bounding box in target pixels, inside any clip already set.
    bool hadClip = canvas->hasClip();
    Rect outer = canvas->clip();
    canvas->setClip(
        intersection(outer, ctx.toTarget.applyRect({0, 0, frame_.width, frame_.height})));
    Node::visit(parentCtx);
    // Drawn after the children to lie on top of them, and before the old clip returns so that it
    // stays inside the frame.
    drawScrollBar(ctx);
    if (hadClip)
        canvas->setClip(outer);
    else
        canvas->clearClip();
}

void ScrollView::drawScrollBar(const DrawContext& ctx) const {
    constexpr float kThickness = 4, kMargin = 2, kMinLength = 8;
    if (barOpacity_ == 0 || ctx.opacity == 0) return;
    bool vertical = direction_ == Direction::VERTICAL;
    float frameLen = vertical ? frame_.height : frame_.width;
    float innerLen = axisOf({inner_->getContentSize().width, inner_->getContentSize().height});
    if (innerLen <= frameLen || frameLen <= 0) return;
    // The bar takes the same share of the frame as the frame takes of the content: 300 over 1000
    // gives 90 points.
    float len = std::max(kMinLength, frameLen * frameLen / innerLen);
    // The container is longer than the frame here, so the division by r.max - r.min below is never
    // by zero. Halfway, at -350 of -700, start is (300 - 90) * 350 / 700 = 105.
    Range r = range();
    // At the offset's max (bottom or left end in view) the bar is at its start, at min at its end.
    float start = (frameLen - len) * (r.max - axisOf(inner_->getPosition())) / (r.max - r.min);
    // During a bounce the offset lies outside its range; the clamp holds the bar at the end of its
    // track.
    start = std::clamp(start, 0.0f, frameLen - len);
    Rect bar = vertical ? Rect(frame_.width - kMargin - kThickness, start, kThickness, len)
                        : Rect(start, kMargin, len, kThickness);
    float alpha = barOpacity_ / 255.0f * ctx.opacity / 255.0f;
    ctx.canvas->fillRect(ctx.toTarget.applyRect(bar), {0.3f, 0.3f, 0.3f, alpha});
}

void ScrollView::dumpState(nlohmann::json& out) const {
    Widget::dumpState(out);
    Vec2 offset = getInnerContainerPosition();
    Size inner = getInnerContainerSize();
    out["offset"] = {offset.x, offset.y};
    out["innerSize"] = {inner.width, inner.height};
    out["direction"] = direction_ == Direction::VERTICAL ? "vertical" : "horizontal";
}

}  // namespace eng::ui
