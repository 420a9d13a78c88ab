#include "engine/actions/Ease.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace eng {
namespace ease {

// The endpoints are returned as given: the formulas reach them only up to rounding
// ((s + 1) - s need not be exactly 1), and actions rely on progress 1 being exact.

double backIn(double t) {
    if (t == 0 || t == 1) return t;
    constexpr double s = kBackOvershoot;
    // Negative while t < s / (s + 1), about 0.63: t = 0.5 gives about -0.088.
    return t * t * ((s + 1) * t - s);
}

double backOut(double t) {
    if (t == 0 || t == 1) return t;
    constexpr double s = kBackOvershoot;
    // With t shifted to -1..0 the result equals 1 - backIn(1 - t), so 0.5 gives about 1.088.
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

double elasticIn(double t, double period) {
    if (t == 0 || t == 1 || period <= 0) return t;
    double s = period / 4;
    t -= 1;
    return -std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * std::numbers::pi / period);
}

}  // namespace ease

ActionEase::ActionEase(ActionInterval* inner) : inner_(inner) { duration_ = inner->getDuration(); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) {
    if (target_) inner_->update(ease(t));
}

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    assert(inner);
    return inner ? autoreleased(new EaseBackIn(inner)) : nullptr;
}

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    assert(inner);
    return inner ? autoreleased(new EaseBackOut(inner)) : nullptr;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    assert(inner);
    return inner ? autoreleased(new EaseElasticIn(inner, period)) : nullptr;
}

}  // namespace eng
