// The window's game clock: game time advances only in fixed 1/60 s steps (so a replay of the
// same input gives the same game), and as many steps run as wall time has passed. A late frame is
// followed by up to kMaxSteps steps before the next drawing; a lag beyond kMaxLag (a stall, the
// process stopped in a debugger) is forgotten rather than played at full speed. Pure arithmetic
// on the times it is given, so tests drive it with made-up times. The headless runner has no
// clock: it steps as fast as it can.
#pragma once

#include <cstdint>

namespace eng {

class FrameClock {
  public:
    static constexpr double kStep = 1.0 / 60.0;  // seconds of game time per step
    static constexpr int kMaxSteps = 4;          // per drawn frame
    static constexpr double kMaxLag = 0.25;      // seconds of wall time

    // Game time starts keeping up from `now` (seconds on any steady clock).
    void start(double now);
    // Frames are drawn at most every `seconds` (never more often than one step).
    void setInterval(double seconds);
    // The steps due at `now`, 0 to kMaxSteps, counted as run; 0 until a drawn frame is due.
    int advance(double now);
    // Seconds from `now` until advance() gives a step again (0 when it would now).
    double untilDue(double now) const;

    uint64_t steps() const { return steps_; }
    double droppedSeconds() const { return dropped_; }  // lag forgotten so far

  private:
    double last_ = 0;
    double lag_ = 0;  // wall time not yet played, seconds
    double interval_ = kStep;
    uint64_t steps_ = 0;
    double dropped_ = 0;
};

}  // namespace eng
