// A scroll view: a frame (the content size, anchored at the bottom left) that shows part of an
// inner container (what scrolls) and cuts everything else off, on screen and for touches.
//
// Geometry, in the scroll view's own space (design points at scale 1):
// - the inner container is at least as large as the frame on each axis (a smaller size asked
//   for is raised to the frame's);
// - its position (the "offset") is its bottom-left corner; it starts with its TOP-LEFT corner at
//   the frame's top-left corner, so a vertical list shows its top first and a horizontal one
//   its left end. When the frame or the inner size changes, the distance between the inner
//   container's top and the frame's top and the horizontal offset are kept (then clamped);
// - a vertical view scrolls y within [frameHeight - innerHeight, 0] with x at 0, a horizontal
//   one x within [frameWidth - innerWidth, 0] with y at frameHeight - innerHeight.
//
// addChild on the scroll view (through a Node pointer too) puts the child into the inner
// container; getChildByTag, getChildByName, removeChild and removeAllChildren called on a
// ScrollView pointer address the inner container as well. getChildren() is the real tree.
//
// Touch: a touch that begins in the frame, on the view itself or on a widget inside it, drags
// the content once it has moved more than kDragThreshold points along the scroll axis; from
// then on the content follows the finger by the whole movement since the touch began, and a
// press on a button inside is cancelled (the button reports CANCELED, never ENDED). Shorter
// movements leave taps to the buttons. There is no fling: the content stops when the touch ends.
// Without bounce the offset is clamped to its range; with bounce the content can be pulled past
// its end with growing resistance (never more than a quarter of the frame) and, when released,
// eases back to the limit in exactly kSettleFrames game frames.
#pragma once

#include "engine/ui/Widget.h"

namespace eng::ui {

class ScrollView : public Widget {
  public:
    enum class Direction { VERTICAL, HORIZONTAL };
    static constexpr float kDragThreshold = 10;  // points along the scroll axis
    static constexpr int kSettleFrames = 15;     // 0.25 s at 60 frames a second
    static constexpr float kWheelStep = 60;      // points a wheel line moves the content

    // Vertical, no bounce, touch on, scroll-bar opacity 100, an empty 0 x 0 frame.
    static ScrollView* create();

    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    // The frame. (Node::setContentSize works too; the view notices the change before it is next
    // drawn or touched.)
    void setContentSize(Size frame);
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_.get(); }
    // Clamped to the scroll range.
    void setInnerContainerPosition(Vec2 offset);
    Vec2 getInnerContainerPosition() const;
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    // A thin bar along the right (vertical) or bottom (horizontal) edge, shown while the inner
    // container is longer than the frame; 0 hides it.
    void setScrollBarOpacity(uint8_t opacity) { barOpacity_ = opacity; }
    uint8_t getScrollBarOpacity() const { return barOpacity_; }
    // True while a touch drags the content.
    bool isDragging() const { return dragging_; }
    // True while a released overshoot eases back.
    bool isSettling() const { return settleFrame_ >= 0; }

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void removeChild(Node* child);
    void removeAllChildren();

    bool clipsChildren() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void visit(const DrawContext& parentCtx) override;
    void update(float dt) override;
    // Over the frame (where a touch would scroll it), a wheel line moves the content
    // kWheelStep points: a vertical view down the list for a wheel turned toward the user, a
    // horizontal one right for that or for a scroll to the right; clamped to the range.
    bool handleWheel(Vec2 world, Vec2 lines) override;
    void onExit() override;
    const char* typeName() const override { return "ScrollView"; }
    void dumpState(nlohmann::json& out) const override;

    ScrollView();

  protected:
    bool init() override;
    void insertChild(Node* child, int z) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  private:
    struct Range {
        float min, max;
    };
    // The scroll axis' range of the offset.
    Range range() const;
    float axisOf(Vec2 v) const { return direction_ == Direction::VERTICAL ? v.y : v.x; }
    // Re-places the inner container after a change of the frame, the inner size or the direction.
    void layout();
    // Lays out again when the frame changed behind the view's back (Node::setContentSize).
    void syncFrame();
    void syncFrame() const { const_cast<ScrollView*>(this)->syncFrame(); }
    void placeAlongAxis(float along);
    void stopSettling();
    // Raw finger offset <-> shown offset past the range's ends (the rubber band).
    float elastic(float raw) const;
    float inelastic(float shown) const;
    void beginDrag(Touch* touch);
    void moveDrag(Touch* touch, Widget* pressed);
    void endDrag();
    void drawScrollBar(const DrawContext& ctx) const;

    RefPtr<Node> inner_;
    Direction direction_ = Direction::VERTICAL;
    Size innerAsked_;
    Size frame_;  // the frame the inner container was last placed for
    bool bounce_ = false;
    uint8_t barOpacity_ = 100;

    bool tracking_ = false;  // a touch that may drag is down
    bool dragging_ = false;  // it moved past the threshold
    Vec2 touchStart_;        // in this view's space
    float rawStart_ = 0;     // unstretched offset along the axis when the touch began
    int settleFrame_ = -1;   // frames into the ease back, -1 when not settling
    float settleFrom_ = 0, settleTo_ = 0;
};

}  // namespace eng::ui
