// The basic timed actions: move, jump, scale, rotate, fade, show, hide, delay and call.
//
// Durations are in seconds, positions in the parent's space (design points), angles in degrees
// (clockwise positive, like Node::setRotation), opacities 0..255. Every create() returns an
// autoreleased action (running out of memory ends the process).
//
// "To" actions read the node's value when they start and end exactly on their target value.
// MoveBy and JumpBy compose additively: several of them (or other changes made to the position
// meanwhile) running on one node add up, because each applies only its own change since its
// previous frame.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace eng {

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  protected:
    MoveBy(float duration, Vec2 delta);
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;  // where this action last put the node
};

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    MoveTo(float duration, Vec2 position);
    Vec2 end_;
    Vec2 start_;
};

// Hops along a straight line: jumps parabolic arcs of the given height (design points) on top of
// the line from the start to the end; the node touches the line between hops.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    JumpBy(float duration, Vec2 delta, float height, int jumps);
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public ActionInterval {
  public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    JumpTo(float duration, Vec2 position, float height, int jumps);
    Vec2 end_;
    float height_;
    int jumps_;
    Vec2 start_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  protected:
    ScaleTo(float duration, float scaleX, float scaleY);
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

  private:
    ScaleBy(float duration, float factorX, float factorY);
    float factorX_, factorY_;
};

// Turns the short way: the difference to the target angle is normalised into (-180, 180]
// (exactly opposite turns clockwise, i.e. by +180). The node ends on the target angle itself when
// that short way reaches it directly, otherwise on the equivalent angle (target + k * 360) it
// reaches, e.g. 350 -> 10 ends on 370.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    RotateTo(float duration, float degrees);
    float destination_;
    float start_ = 0, end_ = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  private:
    RotateBy(float duration, float degrees);
    float delta_;
    float start_ = 0;
};

// Opacity moves linearly and is truncated to an integer, so FadeTo from 254 to 255 keeps 254
// until the very last frame.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;

  protected:
    FadeTo(float duration, uint8_t opacity);
    uint8_t to_;
    uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(double) override {}

  private:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

class Show : public ActionInstant {
  public:
    static Show* create();

  protected:
    void execute() override;

  private:
    Show() = default;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();

  protected:
    void execute() override;

  private:
    Hide() = default;
};

// Calls fn once each time it runs (an empty function does nothing). The function may stop or
// start actions, including the one that called it, and may remove the node.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);

  protected:
    void execute() override;

  private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

}  // namespace eng
