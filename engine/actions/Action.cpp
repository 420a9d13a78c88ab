/*
 * Turns frame time into progress: an interval's step() sums elapsed time and passes progress() to
 * update(), while an instant action goes straight to update(1) and runs execute() once per start.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void ActionInterval::initWithDuration(float d) { duration_ = std::max(0.0, double(d)); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::progress() const {
    // Testing for the end first also keeps a zero duration from reaching the division.
    if (elapsed_ + kActionTimeEpsilon >= duration_) return 1;
    return std::max(0.0, elapsed_ / duration_);
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progress());
}

bool ActionInterval::isDone() const { return elapsed_ + kActionTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { update(1); }

void ActionInstant::update(double) {
    if (done_) return;
    done_ = true;  // before the work: it may stop or restart this very action
    execute();
}

}  // namespace eng
