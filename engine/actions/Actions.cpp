/*
 * Turns a progress value into changes on a node: position, scale, rotation, opacity, visibility,
 * or a call to a function. The timed actions take their starting value from the node in
 * startWithTarget(), so that has to run before update(), and a restart begins from wherever the
 * node then stands. update() computes the new value from that start and the progress, not from the
 * previous frame's progress, so frames of uneven length add no drift. Once stop() has cleared
 * target_, update() leaves the node alone.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace eng {
namespace {

// Exactly b at the end, whatever the rounding of a + (b - a).
float lerp(float a, float b, double t) {
    if (t == 1.0) return b;
    // Progress is not clamped here, so an easing that overshoots carries on past the end: from 0
    // to 10 at t = 1.2 gives 12.
    return static_cast<float>(a + (double(b) - a) * t);
}

Vec2 lerp(Vec2 a, Vec2 b, double t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Height above the line of a hop: 0 at the start and end of every jump, `height` mid-jump.
float hopOffset(double t, float height, int jumps) {
    // The fraction of the current hop. With 2 jumps, t = 0.25 gives 0.5, the top of the first hop
    // (4 * 0.5 * 0.5 = 1 times the height), and t = 0.5 gives 0, back on the line.
    double frac = std::fmod(t * jumps, 1.0);
    return static_cast<float>(height * 4.0 * frac * (1.0 - frac));
}

}  // namespace

// --- move ----------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy::MoveBy(float duration, Vec2 delta) : delta_(delta) { initWithDuration(duration); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    if (!target_) return;
    // Whatever moved the node since this action's last frame is kept.
    start_ = start_ + (target_->getPosition() - previous_);
    // With a start x of 100 and a delta of 60, t = 0.5 puts the node at 130. If something else
    // then pushes it to 135, the next update shifts the start to 105 and the move ends at 165.
    Vec2 p = start_ + Vec2(static_cast<float>(delta_.x * t), static_cast<float>(delta_.y * t));
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, Vec2 position) : end_(position) { initWithDuration(duration); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(double t) {
    // Writes an absolute position, so unlike MoveBy it overwrites whatever else moved the node
    // meanwhile.
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

// --- jump ----------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : delta_(delta), height_(height), jumps_(jumps) {
    initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(double t) {
    if (!target_) return;
    // Carries over outside movement as MoveBy does.
    start_ = start_ + (target_->getPosition() - previous_);
    Vec2 offset(static_cast<float>(delta_.x * t),
                static_cast<float>(delta_.y * t) + hopOffset(t, height_, jumps_));
    Vec2 p = start_ + offset;
    target_->setPosition(p);
    // The stored position includes the hop; otherwise the next update would take the hop's height
    // for outside movement and add it to the start.
    previous_ = p;
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : end_(position), height_(height), jumps_(jumps) {
    initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpTo::update(double t) {
    if (!target_) return;
    Vec2 p = lerp(start_, end_, t);
    // The last frame skips the hop so that y is exactly the end value.
    if (t != 1.0) p.y += hopOffset(t, height_, jumps_);
    target_->setPosition(p);
}

// --- scale ---------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : endX_(scaleX), endY_(scaleY) {
    initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

// The end scale of 1 is a placeholder until startWithTarget() knows the node's scale.
ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, 1, 1), factorX_(factorX), factorY_(factorY) {}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, because it reads the start scale used below. Each start multiplies again: a
    // factor of 1.5 repeated on a scale of 2 gives 3, then 4.5.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- rotate --------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo::RotateTo(float duration, float degrees) : destination_(degrees) {
    initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // From 10 to 350 the difference is 340, which becomes -20 below. The turns then come to
    // round((10 - 20 - 350) / 360) = -1, and the end angle is -10.
    double diff = std::fmod(double(destination_) - start_, 360.0);  // (-360, 360)
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    // The equivalent of the destination nearest to start + diff: the destination itself unless
    // the short way crosses into another turn.
    double turns = std::round((start_ + diff - destination_) / 360.0);
    // Built from the destination rather than from start + diff, so with zero turns the end is the
    // requested angle without rounding error.
    end_ = static_cast<float>(destination_ + 360.0 * turns);
}

void RotateTo::update(double t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy::RotateBy(float duration, float degrees) : delta_(degrees) { initWithDuration(duration); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    // Based on the start angle alone, so other rotation changes made while this runs are
    // overwritten.
    if (target_) target_->setRotation(static_cast<float>(start_ + double(delta_) * t));
}

// --- fade ----------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo::FadeTo(float duration, uint8_t opacity) : to_(opacity) { initWithDuration(duration); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (!target_) return;
    if (t == 1.0) {
        target_->setOpacity(to_);
        return;
    }
    // An overshooting easing can leave 0..255, and converting such a value to uint8_t would be
    // undefined.
    double v = std::clamp(from_ + (double(to_) - from_) * t, 0.0, 255.0);
    target_->setOpacity(static_cast<uint8_t>(v));
}

// Starts from the node's current opacity, not from 0, so a node already at 255 shows no change.
FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

// Ends at opacity 0 but does not touch the visible flag, unlike Hide.
FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

// --- delay, show, hide, call ---------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

Show* Show::create() { return autoreleased(new Show); }

void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide); }

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

void CallFunc::execute() {
    // Calling an empty std::function would throw, hence the test. The call comes last because the
    // function may stop this action, so no member is used after it.
    if (fn_) fn_();
}

}  // namespace eng
