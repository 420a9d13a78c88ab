// Easings: pure functions from progress 0..1 to eased progress (Robert Penner's equations), and
// actions that drive an inner action through one of them. Every function maps 0 to 0 and 1 to 1
// exactly; in between the back and elastic curves leave the 0..1 range.
#pragma once

#include "engine/actions/Action.h"

namespace eng {
namespace ease {

inline constexpr double kBackOvershoot = 1.70158;  // about 10 % overshoot
inline constexpr double kElasticPeriod = 0.3;

// Pulls back below 0 first, then accelerates to 1.
double backIn(double t);
// Overshoots past 1, then settles back.
double backOut(double t);
// -2^(10 (t - 1)) * sin((t - 1 - period / 4) * 2 pi / period). Small periods oscillate; periods
// far above 1 (100, 200) leave only the exponential rise: about 2^(10 (t - 1)). A period <= 0 has
// no curve: t is returned unchanged.
double elasticIn(double t, double period = kElasticPeriod);

}  // namespace ease

// Runs an interval action (its duration is the inner action's) with eased progress.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

  protected:
    explicit ActionEase(ActionInterval* inner);
    virtual double ease(double t) const = 0;

  private:
    RefPtr<ActionInterval> inner_;
};

class EaseBackIn : public ActionEase {
  public:
    static EaseBackIn* create(ActionInterval* inner);

  protected:
    double ease(double t) const override { return ease::backIn(t); }

  private:
    using ActionEase::ActionEase;
};

class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* inner);

  protected:
    double ease(double t) const override { return ease::backOut(t); }

  private:
    using ActionEase::ActionEase;
};

class EaseElasticIn : public ActionEase {
  public:
    static EaseElasticIn* create(ActionInterval* inner, float period = ease::kElasticPeriod);
    double getPeriod() const { return period_; }

  protected:
    double ease(double t) const override { return ease::elasticIn(t, period_); }

  private:
    EaseElasticIn(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    double period_;
};

}  // namespace eng
