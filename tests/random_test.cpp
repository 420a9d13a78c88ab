// The random source: reference output, replay from a seed, closed and evenly covered ranges,
// and the extreme int ranges that overflow a naive hi - lo + 1.
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using eng::Random;

namespace {

std::vector<uint32_t> draws(uint64_t seed, int n) {
    Random::get().seed(seed);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::get().u32());
    return out;
}

}  // namespace

TEST(RandomTest, MatchesPublishedPcg32Output) {
    // First outputs of PCG32 with initial state 42 on stream 54, as published with the generator.
    std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                      0x83d2f293, 0xbfa4784b, 0xcbed606e};
    EXPECT_EQ(draws(42, 6), expected);
}

TEST(RandomTest, SameSeedReplaysEveryKindOfDraw) {
    auto record = [](uint64_t seed) {
        Random::get().seed(seed);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::get().intInRange(1, 7));
            out.push_back(Random::get().unit());
            out.push_back(Random::get().u32());
        }
        return out;
    };
    EXPECT_EQ(record(7), record(7));
    EXPECT_NE(record(7), record(8));
    EXPECT_NE(draws(0, 8), draws(1, 8));
}

TEST(RandomTest, SmallRangesAreClosedAndEven) {
    struct Case {
        int lo, hi;
    };
    for (Case c : {Case{1, 7}, Case{1, 3}, Case{-2, 2}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        Random::get().seed(1234);
        int n = c.hi - c.lo + 1;
        std::vector<int> counts(n, 0);
        const int perValue = 20000;
        for (int i = 0; i < perValue * n; ++i) {
            int v = Random::get().intInRange(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            ++counts[v - c.lo];
        }
        // Binomial standard deviation is about sqrt(20000) = 141; 5 % is more than 7 of them.
        for (int k = 0; k < n; ++k) {
            EXPECT_NEAR(counts[k], perValue, perValue * 0.05) << "value " << c.lo + k;
        }
    }
}

TEST(RandomTest, ExtremeRangesStayInsideAndReachBothEnds) {
    Random& r = Random::get();
    r.seed(99);
    EXPECT_EQ(r.intInRange(5, 5), 5);
    EXPECT_EQ(r.intInRange(INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(r.intInRange(INT_MAX, INT_MAX), INT_MAX);

    struct Case {
        int lo, hi;
    };
    for (Case c : {Case{INT_MAX - 1, INT_MAX}, Case{INT_MIN, INT_MIN + 1}, Case{-1, 0}}) {
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 200; ++i) {
            int v = r.intInRange(c.lo, c.hi);
            ASSERT_TRUE(v == c.lo || v == c.hi) << v;
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << c.lo << ".." << c.hi;
    }

    // The whole int range and a span just above 2^31 (the worst case for rejection).
    int negatives = 0;
    for (int i = 0; i < 4000; ++i) {
        if (r.intInRange(INT_MIN, INT_MAX) < 0) ++negatives;
        int v = r.intInRange(-1, INT_MAX);
        ASSERT_GE(v, -1);
    }
    EXPECT_NEAR(negatives, 2000, 200);
}

TEST(RandomTest, UnitIsInHalfOpenRangeWithMeanOneHalf) {
    Random::get().seed(5);
    double sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        float u = Random::get().unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        sum += u;
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
}
