#include "engine/core/FrameClock.h"

#include <algorithm>

namespace eng {

void FrameClock::start(double now) {
    last_ = now;
    lag_ = 0;
}

void FrameClock::setInterval(double seconds) { interval_ = std::max(seconds, kStep); }

int FrameClock::advance(double now) {
    lag_ += std::max(0.0, now - last_);
    last_ = now;
    if (lag_ > kMaxLag) {
        dropped_ += lag_ - kMaxLag;
        lag_ = kMaxLag;
    }
    // A hair under a whole interval counts as one: the loop wakes on whole milliseconds.
    constexpr double kSlack = 1e-4;
    if (lag_ + kSlack < interval_) return 0;
    const int n = std::min(kMaxSteps, static_cast<int>((lag_ + kSlack) / kStep));
    lag_ -= n * kStep;  // may end a hair below 0: the next step is due that much later
    steps_ += static_cast<uint64_t>(n);
    return n;
}

double FrameClock::untilDue(double now) const {
    return std::max(0.0, interval_ - (lag_ + std::max(0.0, now - last_)));
}

}  // namespace eng
