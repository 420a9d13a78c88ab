#include "engine/actions/Composite.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/actions/Actions.h"

namespace eng {
namespace {

void stopIfRunning(FiniteTimeAction* a) {
    if (a->getTarget()) a->stop();
}

// Progress `time` seconds into a part of length d that starts at 0. Times within the epsilon of
// the start count as the start: the float frame time overshoots boundaries by a few 1e-8 s, which
// must not leave, say, a fade that begins there a hair below its start value. Negative times
// (from an easing) stay negative.
double partProgress(double time, double d) {
    if (std::fabs(time) < kActionTimeEpsilon) return 0;
    return time / d;
}

}  // namespace

// --- sequence ------------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a : actions)
        if (a) list.push_back(a);
    // A lone action (or none) is paired with a zero-length delay.
    while (list.size() < 2) list.push_back(DelayTime::create(0));
    Sequence* seq = createWithTwoActions(list[0], list[1]);
    for (size_t i = 2; i < list.size() && seq; ++i) seq = createWithTwoActions(seq, list[i]);
    return seq;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    assert(first && second);
    if (!first || !second) return nullptr;
    return autoreleased(new Sequence(first, second));
}

Sequence::Sequence(FiniteTimeAction* first, FiniteTimeAction* second) : actions_{first, second} {
    duration_ = first->getDuration() + second->getDuration();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    last_ = -1;
}

void Sequence::stop() {
    stopIfRunning(actions_[0].get());
    stopIfRunning(actions_[1].get());
    ActionInterval::stop();
}

void Sequence::update(double t) {
    Node* target = target_;
    if (!target) return;
    double d1 = actions_[0]->getDuration(), d2 = actions_[1]->getDuration();
    double time = t * duration_;
    int found;
    double sub;
    if (d1 > 0 && time + kActionTimeEpsilon < d1) {
        found = 0;
        sub = time / d1;
    } else {
        found = 1;
        sub = d2 > 0 ? partProgress(time - d1, d2) : 1.0;
    }
    // Every inner update may run a callback that stops this sequence: then stop at once.
    if (found == 1) {
        if (last_ == -1) {
            actions_[0]->startWithTarget(target);
            last_ = 0;
        }
        if (last_ == 0) {
            actions_[0]->update(1);
            if (!target_) return;
            actions_[0]->stop();
        }
    } else if (last_ == 1) {
        // An easing can move the progress back into the first half.
        actions_[1]->update(0);
        if (!target_) return;
        actions_[1]->stop();
    }
    FiniteTimeAction* a = actions_[found].get();
    if (found == last_ && a->isDone()) return;
    if (found != last_) a->startWithTarget(target);
    last_ = found;
    a->update(sub);
}

// --- spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> list;
    for (FiniteTimeAction* a : actions)
        if (a) list.emplace_back(a);
    return autoreleased(new Spawn(std::move(list)));
}

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : actions_(std::move(actions)), finished_(actions_.size(), 0) {
    for (auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& a : actions_) stopIfRunning(a.get());
    ActionInterval::stop();
}

void Spawn::update(double t) {
    double time = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target_) return;
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        double d = a->getDuration();
        if (d + kActionTimeEpsilon >= duration_) {
            // The longest follow the spawn's own progress, overshoot of an easing included.
            a->update(t);
        } else if (time + kActionTimeEpsilon >= d) {
            finished_[i] = 1;
            a->update(1);
            if (target_) a->stop();
        } else {
            a->update(time / d);
        }
    }
}

// --- repeat --------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    assert(action);
    if (!action) return nullptr;
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    duration_ = action->getDuration() * static_cast<double>(times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passes_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    stopIfRunning(inner_.get());
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    // Seconds rather than a progress fraction: see the class comment.
    elapsed_ += dt;
    advanceTo(elapsed_);
}

bool Repeat::isDone() const { return passes_ >= times_; }

void Repeat::update(double t) { advanceTo(t * duration_); }

void Repeat::advanceTo(double time) {
    Node* target = target_;
    if (!target || passes_ >= times_) return;
    double d = inner_->getDuration();
    uint64_t reached;  // passes that have ended by `time`
    if (d <= 0 || time + kActionTimeEpsilon >= duration_)
        reached = times_;
    else if (time <= 0)
        reached = 0;
    else
        reached = std::min(times_, static_cast<uint64_t>((time + kActionTimeEpsilon) / d));
    while (passes_ < reached) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        ++passes_;
        if (passes_ < times_) inner_->startWithTarget(target);
    }
    if (passes_ < times_)
        inner_->update(std::max(0.0, partProgress(time - double(passes_) * d, d)));
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    assert(action);
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    stopIfRunning(inner_.get());
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    elapsed_ += dt;
    double d = inner_->getDuration();
    // A zero-length pass ends every frame; longer passes may end several times in one frame.
    bool passEnded = d <= 0 || elapsed_ + kActionTimeEpsilon >= d;
    while (passEnded) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target);
        if (d <= 0) return;
        elapsed_ -= d;
        passEnded = elapsed_ + kActionTimeEpsilon >= d;
    }
    inner_->update(std::max(0.0, partProgress(elapsed_, d)));
}

}  // namespace eng
