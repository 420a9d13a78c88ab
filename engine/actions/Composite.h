// Actions made of actions: sequence, spawn, repeat n times, repeat forever.
//
// Composites retain their inner actions. Null entries in a list are skipped. Inner actions are
// started when their turn comes (so "To" actions read the node's value at that moment) and
// stopped when it ends; an instant action inside a composite does its work exactly once per pass,
// in order, even when several boundaries fall into one frame.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

// One action after another. Built as a chain of pairs: each pair splits its progress at the
// first action's share of the time.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    requires(sizeof...(A) > 0 && (std::convertible_to<A, FiniteTimeAction*> &&
                                  ...)) static Sequence* create(A... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

  private:
    Sequence(FiniteTimeAction* first, FiniteTimeAction* second);
    RefPtr<FiniteTimeAction> actions_[2];
    int last_ = -1;  // the half that ran last in this pass, -1 before the first update
};

// Actions side by side, all starting together; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    requires(sizeof...(A) > 0 && (std::convertible_to<A, FiniteTimeAction*> &&
                                  ...)) static Spawn* create(A... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

  private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<uint8_t> finished_;  // per action: a shorter one has had its end state
};

// Runs an action `times` times in a row (0 = not at all). Time is kept in double seconds and
// passes are counted in 64 bits, so 4294967295 passes of a 2 s action keep running (the
// progress of a float fraction of 8.6e9 s would not move). An action of zero duration runs all
// its passes in the first frame.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(double t) override;
    uint64_t getPassesDone() const { return passes_; }

  private:
    Repeat(FiniteTimeAction* action, unsigned times);
    void advanceTo(double time);
    RefPtr<FiniteTimeAction> inner_;
    uint64_t times_;
    uint64_t passes_ = 0;
};

// Runs an action again and again until stopped; never done. It has no duration, so it cannot be
// part of a sequence or an easing. An action of zero duration runs once per frame.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

  private:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;  // within the current pass
};

}  // namespace eng
