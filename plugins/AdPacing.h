// How often a children's game lets a full-screen ad interrupt play. Any network backend asks it
// before presenting a full-screen or rewarded placement and tells it when one closes; the game's
// own calls stay as they are (the hub asks for "gameover" at every visit), and a request the
// rules refuse is answered as a placement that did not fill.
//
// Times are game seconds on the engine's fixed-step clock (eng::Director::getTotalTime()), so a
// run replays exactly and tests advance frames instead of waiting.
#pragma once

#include <algorithm>

namespace plugin {

struct AdPacingRules {
    double afterLaunch = 120;  // no full-screen ad in the first seconds of a launch
    double minInterval = 180;  // from the end of one full-screen ad to the next
    double closeAfter = 3;     // until the close control appears, 0 to AdPacing::kMaxCloseAfter
};

class AdPacing {
  public:
    using Rules = AdPacingRules;

    // A close control must be on screen this soon after a full-screen ad comes up.
    static constexpr double kMaxCloseAfter = 5;
    // Clock readings are frame counts over 60: a time reached on the frame it falls on may read
    // a rounding error short of it.
    static constexpr double kSlack = 1e-6;

    explicit AdPacing(Rules rules = {}) : rules_(rules) {}

    const Rules& rules() const { return rules_; }
    // The launch begins (the network's init()).
    void launched(double now) { nextAllowed_ = now + rules_.afterLaunch; }
    // One came up, or one ended: the next waits the whole interval from the later of the two.
    void presented(double now) { nextAllowed_ = std::max(nextAllowed_, now + rules_.minInterval); }
    void closed(double now) { presented(now); }
    // Seconds until a full-screen ad may come up; 0 when it may now.
    double wait(double now) const {
        double left = nextAllowed_ - now;
        return left > kSlack ? left : 0;
    }
    // Whether the close control of one that came up at presentedAt is offered now.
    bool offersClose(double presentedAt, double now) const {
        return now - presentedAt + kSlack >= rules_.closeAfter;
    }
    bool allows(double now) const { return wait(now) <= 0; }

  private:
    Rules rules_;
    double nextAllowed_ = 0;
};

}  // namespace plugin
