// PCG32 (XSH RR variant, O'Neill 2014) with a fixed stream, plus rejection sampling for ranges.
// Written out here so no draw depends on the standard library's engines or distributions.
#include "engine/base/Random.h"

#include <cassert>

namespace eng {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 ((54 << 1) | 1): the stream of the generator's published reference output, so the
// tests can check this implementation against it.
constexpr uint64_t kIncrement = (54ULL << 1) | 1;
// Runs replay from this seed unless the runner sets another.
constexpr uint64_t kDefaultSeed = 42;

}  // namespace

Random& Random::get() {
    static Random random;
    return random;
}

Random::Random() { seed(kDefaultSeed); }

void Random::seed(uint64_t value) {
    state_ = 0;
    u32();
    state_ += value;
    u32();
}

uint32_t Random::u32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    auto rot = static_cast<uint32_t>(old >> 59);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::intInRange(int lo, int hi) {
    assert(lo <= hi);
    if (lo >= hi) return lo;
    // Span minus one fits in 32 bits for every int pair; the full range needs no reduction.
    auto spanMinusOne = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    if (spanMinusOne == UINT32_MAX) return static_cast<int>(static_cast<int64_t>(lo) + u32());
    uint32_t span = spanMinusOne + 1;
    // Draws below 2^32 mod span would make the low results more likely; drop them.
    uint32_t threshold = (0u - span) % span;
    uint32_t r;
    do {
        r = u32();
    } while (r < threshold);
    return static_cast<int>(static_cast<int64_t>(lo) + r % span);
}

float Random::unit() { return static_cast<float>(u32() >> 8) * (1.0f / 16777216.0f); }

}  // namespace eng
