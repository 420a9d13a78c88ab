/*
 * Turns the touches of one listener into a press that a callback can follow and that widgets above
 * can watch and cancel. onTouchBegan() decides whether to take the touch and sets pressed_; the
 * later handlers do nothing without it. Each handler informs the ancestors through passUp() before
 * the widget's own callback, and a cancelPress() made during a move is remembered in cancelled_
 * until the end, where it turns ENDED into CANCELED.
 */
#include "engine/ui/Widget.h"

#include <nlohmann/json.hpp>

#include "engine/input/EventDispatcher.h"

namespace eng::ui {

bool isVisibleInTree(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

bool Widget::init() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The lambdas call virtual methods on a bare this, so the overrides of a derived class such as
    // ScrollView receive the touches.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // The dispatcher drops the listener when this node is destroyed.
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    // pressed_ stays set, so the end of a held touch still gets through and is reported as
    // CANCELED.
    if (!on) setHighlighted(false);
}

void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (listener_) listener_->setEnabled(on);
    // A switched-off listener hears nothing more of the touch it holds: forget the press.
    if (!on) {
        pressed_ = false;
        setHighlighted(false);
    }
}

bool Widget::hitTest(Vec2 world) const {
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

bool Widget::isClippedByAncestor(Vec2 world) const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<const Widget*>(p);
        // Every clipping ancestor is tested, so with nested frames a point must lie inside all of
        // them.
        if (w && w->clipsChildren() && !w->hitTest(world)) return true;
    }
    return false;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    passUp(type, sender, touch);
}

void Widget::cancelPress() {
    if (!pressed_) return;
    // pressed_ is left alone: the moves must keep going up to the ancestor that is now scrolling
    // with this touch.
    cancelled_ = true;
    setHighlighted(false);
}

void Widget::setHighlighted(bool on) {
    // onTouchMoved() calls this for every move; the check limits onHighlightChanged() to real
    // changes.
    if (highlighted_ == on) return;
    highlighted_ = on;
    onHighlightChanged();
}

void Widget::report(TouchEventType type) {
    if (callback_) callback_(this, type);
}

void Widget::passUp(TouchEventType type, Widget* sender, Touch* touch) {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            w->interceptTouchEvent(type, sender, touch);
            // Stops at the nearest widget. Whether the touch climbs further is up to its
            // interceptTouchEvent(), and the default calls passUp() from there with the same
            // sender.
            return;
        }
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // A press still held belongs to a touch whose end never came (the dispatcher was switched
    // off meanwhile): a new touch replaces it.
    pressed_ = false;
    setHighlighted(false);
    Vec2 p = touch->getLocation();
    if (!enabled_ || !touchEnabled_ || !isVisibleInTree(this) || !hitTest(p) ||
        isClippedByAncestor(p))
        return false;
    RefPtr<Widget> hold(this);  // a callback may remove this widget from the tree
    pressed_ = true;
    cancelled_ = false;
    setHighlighted(true);
    passUp(TouchEventType::BEGAN, this, touch);
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> hold(this);
    Vec2 p = touch->getLocation();
    setHighlighted(!cancelled_ && enabled_ && hitTest(p) && !isClippedByAncestor(p));
    passUp(TouchEventType::MOVED, this, touch);  // may cancel the press
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> hold(this);
    // Cleared before anyone is told, so a cancelPress() made in answer to ENDED has no effect;
    // only an earlier one counts.
    pressed_ = false;
    passUp(TouchEventType::ENDED, this, touch);
    Vec2 p = touch->getLocation();
    // Tested after passUp(), so an ancestor that disables or moves the widget there still affects
    // the outcome.
    bool inside = !cancelled_ && enabled_ && hitTest(p) && !isClippedByAncestor(p);
    setHighlighted(false);
    report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!pressed_) return;
    RefPtr<Widget> hold(this);
    pressed_ = false;
    passUp(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    report(TouchEventType::CANCELED);
}

void Widget::onExit() {
    // Leaving the running scene, the widget hears no more of a touch it holds.
    pressed_ = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::dumpState(nlohmann::json& out) const { out["enabled"] = enabled_; }

}  // namespace eng::ui
