// Timed actions: the base classes. An action changes its target node over time; the action
// manager steps every running action once per frame with the fixed frame time.
//
// Finite actions are driven through update(t) with t the progress 0..1, so composites
// (sequence, spawn, repeat, easings) can drive their inner actions by progress alone.
//
// Time: frames advance by a float dt (1/60 s, which rounds a hair above 1/60). Elapsed time is
// summed in double, and an action counts as finished once its elapsed time is within
// kActionTimeEpsilon of its duration, so a 1 s action ends on exactly the 60th frame (never the
// 61st) whichever way the float values round, and it ends with progress exactly 1.
//
// Lifetime: actions are Refs created autoreleased by their create() factories; the action
// manager retains running actions, composites retain their inner actions. An action instance
// runs on one node at a time.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Seconds. Far below a frame (16.7 ms), far above the rounding of float durations and sums.
inline constexpr double kActionTimeEpsilon = 1e-6;

class Action : public Ref {
  public:
    // Called when the action starts running on target (and again each time a repeat restarts it).
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called once when the action ends or is removed; the target is forgotten. A composite that
    // finds its target gone after running inner work knows it was stopped meanwhile.
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    // Null unless the action is running (started and not stopped).
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Action() = default;
    // For create(): hands a new action to the autorelease pool.
    template <class T>
    static T* autoreleased(T* action) {
        if (action) action->autorelease();
        return action;
    }

    Node* target_ = nullptr;  // non-owning; valid while the action runs
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
  public:
    // Seconds, >= 0. Zero for instant actions and zero-length intervals.
    double getDuration() const { return duration_; }
    // Applies the state at progress t (0..1; easings may go beyond that range).
    virtual void update(double t) = 0;

  protected:
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

  protected:
    // Negative durations count as zero; a zero-length action applies its end state on its
    // first frame.
    void initWithDuration(float d);
    // Progress from the elapsed time: 1 once within the epsilon of the end.
    double progress() const;
    double elapsed_ = 0;
};

// Does its work once per start (a second update before the next start does nothing), so
// composites that revisit a boundary never fire it twice.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void update(double t) final;

  protected:
    virtual void execute() = 0;

  private:
    bool done_ = false;
};

}  // namespace eng
