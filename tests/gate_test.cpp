// The grown-up gate on its own: random presses (a child's) almost never pass, the numbers asked
// are spread evenly over the keys, the right answer always passes, a wrong one shows its sign
// before the gate closes, and the gate and the dialog behind it close when the scene changes.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <set>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopRating.h"
#include "plugins/desktop/GrownUpGate.h"
#include "support/GateKeys.h"
#include "support/TestEngine.h"

namespace {

using plugin::GrownUpGate;

struct GateRoom {
    test::TestEngine engine;
    GrownUpGate gate;
    int passes = 0;

    GateRoom() {
        eng::Director::get().runWithScene(eng::Scene::create());
        engine.frames(1);
        eng::Random::get().seed(7);
    }
    void ask() {
        gate.ask([this] { ++passes; });
    }
    // Presses at y-down design points until the gate closes or `presses` are used up.
    template <class Point>
    void pressUntilClosed(Point next, int presses = 40) {
        for (int i = 0; i < presses && gate.isShowing() && !gate.showsSign(); ++i) {
            const eng::Vec2 p = next();
            engine.tap(p.x, 1024 - p.y);
        }
        if (gate.showsSign()) engine.seconds(GrownUpGate::kSignSeconds + 0.05);
    }
};

}  // namespace

// 10,000 asks, each answered by seeded random presses: on the keys only (the most a random
// presser can do), and anywhere on the window (a child's palm). Each passes at most 1 in 100;
// with three different digits to type in order, about 1 in 720 and 1 in many thousands.
TEST(GrownUpGate, RandomPressesPassAtMostOneTimeInAHundred) {
    GateRoom r;
    std::mt19937 presses(2024);
    auto onKeys = [&] {
        const eng::Rect k = GrownUpGate::key(std::uniform_int_distribution<int>(0, 9)(presses));
        return eng::Vec2{k.midX(), k.midY()};
    };
    auto anywhere = [&] {
        return eng::Vec2{std::uniform_real_distribution<float>(0, 768)(presses),
                         std::uniform_real_distribution<float>(0, 1024)(presses)};
    };
    constexpr int kAsks = 10000;
    for (int i = 0; i < kAsks; ++i) {
        r.ask();
        r.pressUntilClosed(onKeys);
        ASSERT_FALSE(r.gate.isShowing());
    }
    const int keyPasses = r.passes;
    EXPECT_LE(keyPasses, kAsks / 100);
    EXPECT_LE(keyPasses, kAsks / 300);  // 1 in 720 expected
    r.passes = 0;
    for (int i = 0; i < kAsks; ++i) {
        r.ask();
        r.pressUntilClosed(anywhere);
        if (r.gate.isShowing()) r.engine.tap(10, 1014);  // still typing: gone outside
    }
    EXPECT_LE(r.passes, kAsks / 1000);
    std::printf("random presses passed %d of %d asks on the keys, %d of %d anywhere\n", keyPasses,
                kAsks, r.passes, kAsks);
}

// Every place takes every digit equally often (chi-square, 9 degrees of freedom, under the 0.1 %
// critical value 27.88), the three digits always differ, and a seed asks the same again.
TEST(GrownUpGate, TheNumbersAskedAreSpreadEvenlyAndReplayFromTheSeed) {
    GateRoom r;
    constexpr int kAsks = 10000;
    std::array<std::array<int, 10>, GrownUpGate::kDigits> counts{};
    std::string first;
    for (int i = 0; i < kAsks; ++i) {
        r.ask();
        const auto& d = r.gate.digits();
        if (i == 0) first = r.gate.digitText();
        EXPECT_EQ(std::set<int>(d.begin(), d.end()).size(), 3u) << r.gate.digitText();
        for (int place = 0; place < GrownUpGate::kDigits; ++place)
            ++counts[static_cast<size_t>(place)]
                    [static_cast<size_t>(d[static_cast<size_t>(place)])];
    }
    for (int place = 0; place < GrownUpGate::kDigits; ++place) {
        double chi = 0;
        for (int n : counts[static_cast<size_t>(place)])
            chi += (n - kAsks / 10.0) * (n - kAsks / 10.0) / (kAsks / 10.0);
        EXPECT_LT(chi, 27.88) << "place " << place;
    }
    eng::Random::get().seed(7);
    r.ask();
    EXPECT_EQ(r.gate.digitText(), first);
}

TEST(GrownUpGate, TheRightNumbersAlwaysPassAndAWrongOneShowsItsSignFirst) {
    GateRoom r;
    for (int i = 0; i < 1000; ++i) {
        r.ask();
        test::passGate(r.engine, r.gate);
        ASSERT_FALSE(r.gate.isShowing());
        ASSERT_EQ(r.passes, i + 1);
    }
    r.engine.clearJournal();

    // A wrong last digit: "NOT QUITE" for kSignSeconds, taps meanwhile change nothing (not even
    // one outside the card), then the gate is gone and nothing passed.
    r.ask();
    test::typeOnGate(r.engine, test::wrongAnswer(r.gate));
    EXPECT_TRUE(r.gate.isShowing());
    EXPECT_TRUE(r.gate.showsSign());
    r.engine.tap(10, 10);
    test::passGate(r.engine, r.gate);
    r.engine.seconds(GrownUpGate::kSignSeconds - 0.1);
    EXPECT_TRUE(r.gate.isShowing());
    r.engine.seconds(0.15);
    EXPECT_FALSE(r.gate.isShowing());
    EXPECT_FALSE(r.gate.showsSign());
    EXPECT_EQ(r.passes, 1000);
    const auto journal = r.engine.journal("gate");
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0]["op"], "ask");
    EXPECT_EQ(journal[0]["digits"], r.gate.digitText());
    EXPECT_EQ(journal[1]["result"], "wrong");

    // A sign's end does not close a gate asked again in the meantime.
    r.ask();
    test::typeOnGate(r.engine, test::wrongAnswer(r.gate));
    r.ask();
    r.engine.seconds(GrownUpGate::kSignSeconds + 0.1);
    EXPECT_TRUE(r.gate.isShowing());
    EXPECT_FALSE(r.gate.showsSign());
}

// What a prompt asked about belongs to the scene: the gate, and the rating dialog behind it,
// close when another scene replaces the running one, and the new scene's first tap is its own.
TEST(GrownUpGate, TheGateAndTheDialogCloseWhenTheSceneChanges) {
    test::TestEngine engine;
    auto owned = std::make_unique<plugin::DesktopRatingPrompt>();
    plugin::DesktopRatingPrompt* prompt = owned.get();
    plugin::Rating::use(std::move(owned));
    eng::Director::get().runWithScene(eng::Scene::create());
    engine.frames(1);

    plugin::Rating::show(true);
    ASSERT_TRUE(prompt->gate().isShowing());
    eng::Director::get().replaceScene(eng::Scene::create());
    engine.frames(1);
    EXPECT_FALSE(prompt->gate().isShowing());

    plugin::Rating::show(true);
    test::passGate(engine, prompt->gate());
    ASSERT_TRUE(prompt->isShowing());
    eng::Director::get().replaceScene(eng::Scene::create());
    engine.frames(1);
    EXPECT_FALSE(prompt->isShowing());
    plugin::Rating::use(nullptr);
}

// An overlay added while the gate is up (a banner that loads again) goes under it: the gate
// keeps the touches until it closes.
TEST(GrownUpGate, StaysAboveAnOverlayThatComesUpAfterIt) {
    struct Grabber : eng::Overlay {
        int touches = 0;
        void draw(eng::Painter&) override {}
        bool handleTouch(eng::Event::Type, eng::Vec2) override { return ++touches, true; }
    } ad;
    GateRoom r;
    r.ask();
    eng::Director::get().addOverlay(&ad);
    test::passGate(r.engine, r.gate);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(ad.touches, 0);
    r.engine.tap(384, 512);
    EXPECT_GT(ad.touches, 0);
    eng::Director::get().removeOverlay(&ad);
}
