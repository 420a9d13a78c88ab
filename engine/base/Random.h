// The game's one random source: a seedable PCG32 generator, so a run replays exactly from its
// seed. Everything random in the game (praise clips, drop timings) draws from Random::get().
#pragma once

#include <cstdint>

namespace eng {

class Random {
  public:
    static Random& get();

    // Restarts the sequence; the same seed always gives the same draws on every platform.
    void seed(uint64_t value);

    // Uniform over [lo, hi], both ends included, without modulo bias. Any int range works,
    // including [INT_MIN, INT_MAX]. lo <= hi is asserted (lo is returned when asserts are off).
    int intInRange(int lo, int hi);
    uint32_t u32();
    // Uniform in [0, 1): 24 random bits, so every value is an exact float.
    float unit();

  private:
    Random();
    uint64_t state_ = 0;
};

}  // namespace eng
