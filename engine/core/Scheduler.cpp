#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {
namespace {
// Float frame times summed over many frames land a hair below whole intervals.
constexpr double kEpsilon = 1e-6;
}  // namespace

Scheduler& Scheduler::get() {
    static Scheduler* s = new Scheduler;  // never destroyed, see ActionManager::get
    return *s;
}

bool Scheduler::isPaused(Node* t) const {
    auto it = paused_.find(t);
    return it != paused_.end() && it->second;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                         float interval, unsigned repeat, float delay, bool paused) {
    unschedule(target, key);
    if (paused_.find(target) == paused_.end()) paused_[target] = paused;
    timers_.push_back(Timer{target, key, std::move(fn), std::max(0.0f, interval),
                            std::max(0.0f, delay), 0, repeat, delay <= 0});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (!t.removed && t.target == target && t.key == key) t.removed = true;
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_)
        if (t.target == target) t.removed = true;
    for (auto& u : updates_)
        if (u.target == target) u.removed = true;
    paused_.erase(target);
}

bool Scheduler::isScheduled(Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.removed && t.target == target && t.key == key;
    });
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    for (auto& u : updates_)
        if (!u.removed && u.target == target) return;
    if (paused_.find(target) == paused_.end()) paused_[target] = paused;
    updates_.push_back(Update{target});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u.target == target) u.removed = true;
}

void Scheduler::pauseTarget(Node* target) { paused_[target] = true; }
void Scheduler::resumeTarget(Node* target) { paused_[target] = false; }

void Scheduler::removeAll() {
    timers_.clear();
    updates_.clear();
    paused_.clear();
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries added during this update (by a callback) wait for the next frame.
    size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        if (updates_[i].removed || isPaused(updates_[i].target)) continue;
        updates_[i].target->update(dt);
    }
    n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        if (timers_[i].removed || isPaused(timers_[i].target)) continue;
        Timer& t = timers_[i];
        t.elapsed += dt;
        if (!t.delayDone) {
            if (t.elapsed + kEpsilon < t.delay) continue;
            t.elapsed -= t.delay;
            t.delayDone = true;
        } else if (t.elapsed + kEpsilon < t.interval) {
            continue;
        } else {
            t.elapsed -= t.interval;
        }
        if (t.elapsed < 0) t.elapsed = 0;
        bool last = t.repeat == 0;
        if (!last && t.repeat != kForever) --t.repeat;
        // The callback may schedule (growing the vector, so t may dangle) or replace its own
        // key: it runs from a local, moved rather than copied so a big callback costs no
        // allocation, and goes back into its slot unless that timer was removed meanwhile.
        std::function<void(float)> fn = std::move(t.fn);
        float arg = t.interval > 0 ? static_cast<float>(t.interval) : dt;
        if (last) t.removed = true;
        fn(arg);
        if (!timers_[i].removed) timers_[i].fn = std::move(fn);
    }
    updating_ = false;
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
        timers_.end());
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.removed; }),
        updates_.end());
}

std::size_t Scheduler::runningCount() const {
    std::size_t n = 0;
    for (const Timer& t : timers_) n += !t.removed && t.target->isRunning() ? 1 : 0;
    for (const Update& u : updates_) n += !u.removed && u.target->isRunning() ? 1 : 0;
    return n;
}

}  // namespace eng
