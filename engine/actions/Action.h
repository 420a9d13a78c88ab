// Timed actions: the base classes. An action changes its target node over time; the action
// manager steps every running action once per frame with the fixed frame time.
//
// Finite actions are driven through update(t) with t the progress 0..1, so composites
// (sequence, spawn, repeat, easings) can drive their inner actions by progress alone.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    // Called when the action starts running on target (and again each time a repeat restarts it).
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called once when the action ends or is removed; the target is forgotten.
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // non-owning; valid while the action runs
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Applies the state at progress t (0..1; easings may overshoot that range).
    virtual void update(float t) = 0;

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    // Durations are stored at least a tiny epsilon so progress never divides by zero.
    void initWithDuration(float d);
    float elapsed_ = 0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace eng
