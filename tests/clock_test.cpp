// The window's clock, driven by made-up wall times (nothing waits), and the director's catch-up
// frames.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "support/TestEngine.h"

using eng::FrameClock;

namespace {

// Runs the clock over wall times from `from` on, each frame taking `frameCost(i)` seconds (the
// loop asks again at once after a drawn frame, and sleeps until due otherwise, waking on the next
// whole millisecond as SDL_Delay does); returns the game time played by `until`.
template <class Cost>
double play(FrameClock& clock, double from, double until, Cost frameCost, int* maxSteps) {
    double now = from;
    for (int i = 0; now < until; ++i) {
        const int n = clock.advance(now);
        *maxSteps = std::max(*maxSteps, n);
        if (n > 0)
            now += frameCost(i);
        else
            now += std::floor(clock.untilDue(now) * 1000.0 + 1) / 1000.0;
    }
    return static_cast<double>(clock.steps()) * FrameClock::kStep;
}

}  // namespace

// A minute of wall time: a fast machine, one whose frames take 20 ms (50 a second, the case of
// the slow-motion game), and one with a 50 ms hitch every second.
TEST(FrameClock, GameTimeKeepsWithWallTimeInFixedSteps) {
    struct Case {
        const char* name;
        double (*cost)(int);
        int maxSteps;
    };
    const Case cases[] = {
        {"fast", [](int) { return 0.002; }, 1},
        {"50 a second", [](int) { return 0.020; }, 2},
        {"hitches", [](int i) { return i % 60 == 59 ? 0.050 : 0.004; }, 4},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        clock.start(100);
        int most = 0;
        const double game = play(clock, 100, 160, c.cost, &most);
        EXPECT_NEAR(game, 60, 2 * FrameClock::kStep) << c.name;
        EXPECT_LE(most, c.maxSteps) << c.name;
        EXPECT_EQ(clock.droppedSeconds(), 0) << c.name;
    }
}

TEST(FrameClock, ALateFrameCatchesUpInAFewStepsAndAStallIsForgotten) {
    FrameClock clock;
    clock.start(0);
    EXPECT_EQ(clock.advance(0.010), 0);  // not due yet
    EXPECT_NEAR(clock.untilDue(0.010), FrameClock::kStep - 0.010, 1e-9);
    EXPECT_EQ(clock.advance(0.100), FrameClock::kMaxSteps);  // 6 steps late: 4 now
    EXPECT_EQ(clock.advance(0.100), 2);                      // and the rest at once
    EXPECT_EQ(clock.advance(0.100), 0);
    EXPECT_EQ(clock.steps(), 6u);

    // Three seconds stopped: a quarter of a second is caught up, the rest is dropped.
    EXPECT_EQ(clock.advance(3.100), FrameClock::kMaxSteps);
    EXPECT_NEAR(clock.droppedSeconds(), 3 - FrameClock::kMaxLag, 1e-9);
    int caughtUp = 0;
    while (int n = clock.advance(3.100)) caughtUp += n;
    EXPECT_EQ(caughtUp + FrameClock::kMaxSteps, 15);  // 0.25 s
}

TEST(FrameClock, AnIntervalLongerThanAStepDrawsLessOftenAndStepsTheSame) {
    FrameClock clock;
    clock.setInterval(1.0 / 30);
    clock.start(0);
    EXPECT_EQ(clock.advance(1.0 / 60), 0);
    EXPECT_EQ(clock.advance(2.0 / 60), 2);
    clock.setInterval(0.001);  // never more often than a step
    EXPECT_EQ(clock.advance(2.5 / 60), 0);
    EXPECT_EQ(clock.advance(3.0 / 60), 1);
}

namespace {
struct CountingPlatform : eng::HeadlessPlatform {
    CountingPlatform() : HeadlessPlatform({768, 1024}) {}
    // Every frame drawn comes here, changed or not.
    void presentChanged(const eng::Image&, const eng::FrameDamage&) override { ++presents; }
    int presents = 0;
};
}  // namespace

// Catching up runs the game exactly as single frames do, and draws once.
TEST(FrameClock, CatchUpFramesTickEveryStepAndDrawOnce) {
    test::TestEngine engine({768, 1024}, /*render=*/true);
    CountingPlatform platform;
    eng::Director& d = eng::Director::get();
    d.setPlatform(&platform);
    auto* scene = eng::Scene::create();
    std::vector<uint64_t> ticks;
    scene->schedule([&](float) { ticks.push_back(d.getTotalFrames()); }, "tick");
    d.runWithScene(scene);
    d.mainLoop();
    const uint64_t first = d.getTotalFrames();
    platform.presents = 0;
    ticks.clear();
    d.mainLoop(3);
    EXPECT_EQ(d.getTotalFrames(), first + 3);
    EXPECT_EQ(ticks, (std::vector<uint64_t>{first + 1, first + 2, first + 3}));
    EXPECT_EQ(platform.presents, 1);
    d.setPlatform(nullptr);
}
