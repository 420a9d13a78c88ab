// UI widgets: the base of buttons and scroll views, in namespace eng::ui.
//
// A widget with touch enabled takes touches through its own single-touch listener at scene-graph
// priority (topmost first) and swallows the touches it takes. It takes a touch that begins inside
// its content rectangle while it is enabled, it and all its ancestors are visible, and the point
// lies inside every clipping ancestor (a scroll view's frame). Every touch it took is reported to
// its callback as BEGAN, any number of MOVED, then exactly one ENDED (the touch ended inside, the
// press was not turned into a scroll, and the widget is still enabled) or CANCELED.
//
// A widget also hands each touch it took to the nearest widget among its ancestors
// (interceptTouchEvent): that is how a scroll view sees drags that start on a button inside it,
// and how it cancels the button's press once the drag becomes a scroll.
//
// Widgets anchor at their centre (scroll views at their bottom left).
#pragma once

#include <functional>

#include "engine/core/Node.h"
#include "engine/input/EventListenerTouch.h"

namespace eng::ui {

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // Replaces the callback; an empty one stops the reports.
    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }

    // A disabled widget takes no new touch, and a press held while it is disabled ends CANCELED.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Switches the widget's own listener.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // True while a press is held on the widget with the touch inside it.
    bool isHighlighted() const { return highlighted_; }

    // Whether a point (world design points) lies in the content rectangle.
    bool hitTest(Vec2 world) const;
    // Whether a point lies outside the frame of a clipping ancestor.
    bool isClippedByAncestor(Vec2 world) const;
    // Whether the widget cuts its children to its content rectangle, on screen and for touches.
    virtual bool clipsChildren() const { return false; }

    // A descendant's touch, passed up. The default passes it on to the next widget above.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Turns the held press into a cancel: no highlight from now on, CANCELED at the end.
    void cancelPress();

    void dumpState(nlohmann::json& out) const override;
    void onExit() override;

    Widget();

  protected:
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The highlight changed (a button shows it; nothing by default).
    virtual void onHighlightChanged() {}

    bool isPressed() const { return pressed_; }

  private:
    void setHighlighted(bool on);
    void report(TouchEventType type);
    // Hands sender's touch to the nearest widget among the ancestors.
    void passUp(TouchEventType type, Widget* sender, Touch* touch);

    TouchCallback callback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool pressed_ = false;  // this widget took the current touch
    bool highlighted_ = false;
    bool cancelled_ = false;  // the current press became a scroll
};

using TouchEventType = Widget::TouchEventType;

// True when the node and every ancestor are visible.
bool isVisibleInTree(const Node* node);

}  // namespace eng::ui
