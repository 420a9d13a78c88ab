// Timed actions driven by the director's fixed 1/60 s frames: values at given frames, exact ends,
// ordering inside composites, repeat counts, easings and the node lifecycle.
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/RunningNode.h"

namespace eng {
namespace {

// Fixture that adds a wait-until-idle loop to the running scene. The limit is compared with the
// absolute frame counter, not with the frames run by this call, and it ends the loop for an action
// that would keep the node busy without end.
class ActionsTest : public test::RunningNode {
  protected:
    // Runs frames until the node has no action left (at most `limit`); returns the last frame.
    int runUntilIdle(Node* n, int limit = 100000) {
        while (n->getNumberOfRunningActions() > 0 && frame() < limit) frames(1);
        return frame();
    }
};

// --- easing functions ----------------------------------------------------------------------------

struct EaseCase {
    // Printed through SCOPED_TRACE, so a failed check names its row.
    const char* name;
    std::function<double(double)> fn;
    double at25, at50, at75;  // from the equations, computed independently
};

TEST(Easing, EndpointsExactAndFormulaValues) {
    // The back-out values mirror the back-in ones, backOut(t) = 1 - backIn(1 - t): at 0.25 that is
    // 1 - 0.1825903125 = 0.8174096875. The elastic values are 2^(10(t - 1)) * cos(2 pi (1 - t) /
    // period): at 0.5 with period 0.3 the cosine is -0.5, which gives -0.03125 / 2 = -0.015625.
    const EaseCase cases[] = {
        {"backIn", ease::backIn, -0.0641365625, -0.0876975, 0.1825903125},
        {"backOut", ease::backOut, 0.8174096875, 1.0876975, 1.0641365625},
        {"elasticIn 0.3", [](double t) { return ease::elasticIn(t, 0.3); }, -0.005524271728019903,
         -0.015625, 0.08838834764831845},
        {"elasticIn 100", [](double t) { return ease::elasticIn(t, 100); }, 0.0055181390956577465,
         0.031234580011429113, 0.1767548867944379},
        {"elasticIn 200", [](double t) { return ease::elasticIn(t, 200); }, 0.005522738357120651,
         0.031246144765051893, 0.17677124308700765},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared exactly, not within a tolerance. With period 100 the elastic formula alone
        // would leave about 0.001 at t = 0, so the ends have to be answered apart from the curve.
        EXPECT_EQ(c.fn(0.0), 0.0);
        EXPECT_EQ(c.fn(1.0), 1.0);
        EXPECT_NEAR(c.fn(0.25), c.at25, 1e-12);
        EXPECT_NEAR(c.fn(0.5), c.at50, 1e-12);
        EXPECT_NEAR(c.fn(0.75), c.at75, 1e-12);
    }
}

TEST(Easing, ShapesLeaveTheUnitRangeOnlyWhereExpected) {
    // Back: dips to about -0.1 and overshoots to about 1.1. Elastic with the huge periods the game
    // uses: no oscillation at all, a monotonic exponential rise inside [0, 1].
    double minIn = 1, maxOut = 0, prev100 = 0, prev200 = 0;
    // Both ends are left out: the curves are exactly 0 and 1 there, and the strict comparisons
    // below start from a previous value of 0.
    for (int i = 1; i < 1000; ++i) {
        double t = i / 1000.0;
        minIn = std::min(minIn, ease::backIn(t));
        maxOut = std::max(maxOut, ease::backOut(t));
        double e100 = ease::elasticIn(t, 100), e200 = ease::elasticIn(t, 200);
        EXPECT_GT(e100, prev100) << t;
        EXPECT_GT(e200, prev200) << t;
        EXPECT_LT(e100, 1.0);
        prev100 = e100;
        prev200 = e200;
    }
    // The back-in minimum lies near t = 0.42 and the back-out maximum mirrors it near 0.58. Steps
    // of 1/1000 come close enough to both for this tolerance.
    EXPECT_NEAR(minIn, -0.1, 0.001);
    EXPECT_NEAR(maxOut, 1.1, 0.001);
}

// --- single actions: values at frames ------------------------------------------------------------

struct Checkpoint {
    // Counted from the moment the action is started, so 1 is the first frame that advances it. The
    // values stand in the order in which the case's reader returns them.
    int frame;
    std::vector<float> values;
};

// One table row. prepare sets the start state before the action runs, make creates a fresh action,
// and read returns the properties that are compared at each checkpoint.
struct ActionCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<std::vector<float>(Node*)> read;
    std::vector<Checkpoint> checks;  // in frame order; the last one is the frame the action ends
};

// The readers turn a property into a list of floats, so one comparison loop serves positions,
// scales, angles, opacities and visibility alike. Opacities up to 255 and the visibility flag
// convert without rounding, which the exact comparison at the end needs.
std::vector<float> pos(Node* n) { return {n->getPositionX(), n->getPositionY()}; }
std::vector<float> scale(Node* n) { return {n->getScaleX(), n->getScaleY()}; }
std::vector<float> rot(Node* n) { return {n->getRotation()}; }
std::vector<float> opacity(Node* n) { return {float(n->getOpacity())}; }
std::vector<float> visible(Node* n) { return {n->isVisible() ? 1.f : 0.f}; }

TEST_F(ActionsTest, SingleActionsFollowTheirFormulaAndEndOnTheirLastFrame) {
    // Opacity is whole and the fades truncate: 255 to 0 is 127.5 at half time and reads 127, a
    // fade-in at a quarter is 63.75 and reads 63, and 200 fading out is 133.3 after a third and
    // reads 133. ScaleBy multiplies the start scale, so 1.5 goes to 3 and passes 2.25 half way.
    const ActionCase cases[] = {
        {"MoveTo",
         [](Node* n) { n->setPosition(0, 0); },
         [] {
             return MoveTo::create(1, {60, 120});
         },
         pos,
         {{1, {1, 2}}, {30, {30, 60}}, {60, {60, 120}}}},
        {"MoveTo exact end",
         [](Node* n) { n->setPosition(0.1f, 1200); },
         [] {
             // 42 frames make 0.7 s. These coordinates have no exact binary form, so start +
             // (target - start) may round to a neighbour of the target, while the check after the
             // loop demands the target itself.
             return MoveTo::create(0.7f, {387.3f, 750.7f});
         },
         pos,
         {{42, {387.3f, 750.7f}}}},
        {"MoveBy",
         [](Node* n) { n->setPosition(5, 5); },
         [] {
             // The offset counts from the start at (5, 5): half of (10, -20) leads to (10, -5) at
             // frame 15.
             return MoveBy::create(0.5f, {10, -20});
         },
         pos,
         {{15, {10, -5}}, {30, {15, -15}}}},
        // Two hops of 40: top of the first hop at a quarter, on the line at the half.
        {"JumpTo",
         [](Node* n) { n->setPosition(0, 0); },
         [] {
             return JumpTo::create(1, {120, 0}, 40, 2);
         },
         pos,
         {{15, {30, 40}}, {30, {60, 0}}, {45, {90, 40}}, {60, {120, 0}}}},
        {"JumpBy",
         [](Node* n) { n->setPosition(10, 10); },
         [] {
             // At half time the straight part has climbed 30 from y = 10 and the single hop adds
             // its full height of 10, hence 50.
             return JumpBy::create(1, {0, 60}, 10, 1);
         },
         pos,
         {{30, {10, 50}}, {60, {10, 70}}}},
        {"ScaleTo uniform",
         [](Node* n) { n->setScale(1); },
         [] { return ScaleTo::create(1, 2); },
         scale,
         {{30, {1.5f, 1.5f}}, {60, {2, 2}}}},
        {"ScaleTo per axis",
         [](Node* n) { n->setScale(1); },
         [] { return ScaleTo::create(0.3f, 1.1f, 0.9f); },
         scale,
         {{9, {1.05f, 0.95f}}, {18, {1.1f, 0.9f}}}},
        {"ScaleBy",
         [](Node* n) { n->setScale(1.5f, 1); },
         [] { return ScaleBy::create(1, 2); },
         scale,
         {{30, {2.25f, 1.5f}}, {60, {3, 2}}}},
        {"RotateBy",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateBy::create(2, 180); },
         rot,
         {{60, {100}}, {120, {190}}}},
        {"FadeTo truncates",
         [](Node* n) { n->setOpacity(255); },
         [] { return FadeTo::create(1, 0); },
         opacity,
         {{30, {127}}, {60, {0}}}},
        {"FadeIn",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(1); },
         opacity,
         {{15, {63}}, {60, {255}}}},
        {"FadeOut",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeOut::create(0.5f); },
         opacity,
         {{10, {133}}, {30, {0}}}},
        // The title board's tap guard: stays below 255 until the 3 s are over.
        {"FadeTo 254 to 255",
         [](Node* n) { n->setOpacity(254); },
         [] { return FadeTo::create(3, 255); },
         opacity,
         {{179, {254}}, {180, {255}}}},
        {"FadeTo in 0 s",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeTo::create(0, 255); },
         opacity,
         {{1, {255}}}},
        {"Hide",
         [](Node* n) { n->setVisible(true); },
         [] { return Hide::create(); },
         visible,
         {{1, {0}}}},
        {"Show",
         [](Node* n) { n->setVisible(false); },
         [] { return Show::create(); },
         visible,
         {{1, {1}}}},
        {"DelayTime",
         [](Node* n) { n->setPosition(3, 4); },
         [] { return DelayTime::create(0.25f); },
         pos,
         {{15, {3, 4}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene_->addChild(n);
        c.prepare(n);
        n->runAction(c.make());
        // The frame counter runs on from case to case, so checkpoints are measured from here.
        int start = frame();
        for (size_t i = 0; i < c.checks.size(); ++i) {
            const Checkpoint& cp = c.checks[i];
            // Runs only the frames still needed to reach this checkpoint: after one at 15, the
            // next at 30 takes 15 more. The checkpoints must therefore be in ascending order.
            frames(cp.frame - (frame() - start));
            std::vector<float> got = c.read(n);
            // An ASSERT, because the loop below indexes both lists with the same counter.
            ASSERT_EQ(got.size(), cp.values.size());
            for (size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(got[k], cp.values[k], 1e-3) << "frame " << cp.frame << " value " << k;
            // An action has to leave the node in the very frame in which it reaches its end, so
            // the count is 1 at earlier checkpoints and 0 at the last.
            bool last = i + 1 == c.checks.size();
            EXPECT_EQ(n->getNumberOfRunningActions(), last ? 0 : 1) << "frame " << cp.frame;
        }
        // The end value is exact, not merely near.
        EXPECT_EQ(c.read(n), c.checks.back().values);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, DurationsOfWholeFramesEndOnTheirLastFrame) {
    // Summed in float, 60 frames of 1/60 s fall short of 1 s; summed in double, 241 frames fall
    // short of the float 241/60 s. Both must still end on their last frame, exactly on target.
    // Started late, so the director's own clock has run a long way.
    frames(5000);
    for (int n : {1, 18, 60, 241, 482}) {
        SCOPED_TRACE(n);
        // The previous pass left the node on the target, where the next move would have no
        // distance to cover.
        node_->setPosition(0, 0);
        node_->runAction(MoveTo::create(n / 60.0f, {100, 0}));
        frames(n - 1);
        // One frame before the end the move must still be running and short of its target. With n
        // = 1 no frame has run yet at this point, and the node is at its start.
        EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
        EXPECT_LT(node_->getPositionX(), 100);
        frames(1);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
        EXPECT_EQ(node_->getPositionX(), 100);
    }
}

// to is the angle asked for, end the angle the node holds afterwards. They may differ by whole
// turns, because the rotation is not brought back into one turn.
struct RotateCase {
    float from, to, mid, end;
};

TEST_F(ActionsTest, RotateToTakesTheShortWay) {
    // The difference is reduced to at most half a turn before it is added to the start. From 350
    // to 10 is +20 and ends at 370; from -90 to 300 is 390, which reduces to 30 and ends at -60.
    // Exactly half a turn goes the positive way, so 0 to -180 ends at 180, and 720 to 0 does not
    // move.
    const RotateCase cases[] = {
        {0, -5, -2.5f, -5},   {-5, 5, 0, 5},      {350, 10, 360, 370},   {10, 350, 0, -10},
        {0, 180, 90, 180},    {0, -180, 90, 180}, {170, -170, 180, 190}, {720, 0, 720, 720},
        {-90, 300, -75, -60}, {45, 45, 45, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node_->setRotation(c.from);
        node_->runAction(RotateTo::create(1, c.to));
        frames(30);
        EXPECT_NEAR(node_->getRotation(), c.mid, 1e-3);
        frames(30);
        EXPECT_EQ(node_->getRotation(), c.end);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionsTest, ByActionsOnOneNodeAddUp) {
    node_->setPosition(0, 0);
    // Three actions change the same position in each frame. Each has to add its own change to
    // where the node is now; storing its own start plus its share would wipe out what the others
    // did.
    node_->runAction(MoveBy::create(1, {100, 0}));
    node_->runAction(MoveBy::create(0.5f, {0, 50}));
    node_->runAction(JumpBy::create(1, {-40, 0}, 20, 1));
    frames(30);
    // 50 + 0 - 20 in x; 0 + 50 + the jump's top (20) in y.
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 70, 1e-3);
    frames(30);
    // The short move ended at frame 30 and its 50 in y stays. The jump is back on its line, which
    // leaves 100 - 40 in x and nothing more in y.
    EXPECT_NEAR(node_->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 50, 1e-3);
}

// --- easing actions ------------------------------------------------------------------------------

TEST_F(ActionsTest, EaseActionsDriveTheirInnerActionThroughTheCurve) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        float startX, endX;
        // x is compared at frame, and the action must end at lastFrame. frame has to be the
        // smaller one, or the step to one frame before the end would be negative.
        int frame, lastFrame;
        float x;  // expected position x at `frame`
    };
    const Case cases[] = {
        {"back-in",
         [] {
             // backIn(0.5) is -0.0876975, so at half time the node stands 8.77 behind its start.
             return EaseBackIn::create(MoveTo::create(1, {100, 0}));
         },
         0, 100, 30, 60, -8.76975f},
        {"back-out",
         [] {
             // The mirrored curve gives 1.0876975 at half time, 8.77 past the target, and the node
             // then comes back to it.
             return EaseBackOut::create(MoveTo::create(1, {100, 0}));
         },
         0, 100, 30, 60, 108.76975f},
        // The left girl's entry: an exponential rise from -218 to 118 over 2 s.
        {"elastic-in 100",
         [] {
             // The way is 336 long, and at half time only 336 * 0.0312 = 10.5 of it is covered, so
             // the node is still near -207.5.
             return EaseElasticIn::create(MoveTo::create(2, {118, 0}), 100);
         },
         -218, 118, 60, 120, -218 + 336 * 0.031234580011429113f},
        // Negative progress passes through a sequence that starts with an instant action.
        {"back-in of a sequence",
         [] {
             // Frame 15 is progress 0.25, where backIn gives -0.0641. The sequence has to hand
             // that negative progress on to the move, which extrapolates to -6.41; clamping it at
             // 0 would leave the node at its start.
             return EaseBackIn::create(
                 Sequence::create(CallFunc::create([] {}), MoveTo::create(1, {100, 0})));
         },
         0, 100, 15, 60, -6.41365625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node_->setPosition(c.startX, 0);
        node_->runAction(c.make());
        frames(c.frame);
        EXPECT_NEAR(node_->getPositionX(), c.x, 1e-3);
        frames(c.lastFrame - c.frame - 1);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
        frames(1);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
        EXPECT_EQ(node_->getPositionX(), c.endX);
    }
}

TEST_F(ActionsTest, EaseOfASequenceFiresItsCallbackOnce) {
    int calls = 0;
    // The back-out curve passes 1 and then falls back to it, so the inner sequence is driven
    // backwards for a while. It crosses the callback's place at 0.5 once, on the way up, and stays
    // above it afterwards.
    node_->runAction(EaseBackOut::create(Sequence::create(MoveTo::create(0.5f, {50, 0}),
                                                          CallFunc::create([&] { ++calls; }),
                                                          MoveTo::create(0.5f, {100, 0}))));
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->getPositionX(), 100);
}

// --- composites ----------------------------------------------------------------------------------

TEST_F(ActionsTest, SequenceRunsInOrderAndFiresEachCallbackOnceAtItsFrame) {
    std::vector<std::string> log;
    // Makes a callback that logs its name, the frame and the node's x cut to a whole number. The
    // log is captured by reference and must outlive the action; the name is a pointer to a
    // literal, so copying the pointer is enough.
    auto mark = [&](const char* what) {
        return CallFunc::create([&log, what, this] {
            log.push_back(std::string(what) + "@" + std::to_string(frame()) +
                          " x=" + std::to_string(static_cast<int>(node_->getPositionX())));
        });
    };
    node_->setPosition(0, 0);
    node_->runAction(Sequence::create(MoveTo::create(0.5f, {30, 0}), mark("a"),
                                      DelayTime::create(0.25f), mark("b"), mark("c"),
                                      MoveBy::create(0.25f, {0, 15}), mark("d")));
    int end = runUntilIdle(node_);
    EXPECT_EQ(end, 60);
    // 0.5 s, 0.25 s and 0.25 s end at frames 30, 45 and 60. Instants take no time, so b and c
    // share frame 45, and x=30 in the first entry shows that the move had reached its target
    // before its callback ran.
    EXPECT_EQ(log, (std::vector<std::string>{"a@30 x=30", "b@45 x=30", "c@45 x=30", "d@60 x=30"}));
    EXPECT_EQ(node_->getPosition(), Vec2(30, 15));
}

TEST_F(ActionsTest, NestedSequencesAndInstantBoundariesFireOnceInOrder) {
    std::vector<std::string> log;
    auto mark = [&](const char* what) {
        return CallFunc::create([&log, what, this] {
            log.push_back(std::string(what) + "@" + std::to_string(frame()));
        });
    };
    node_->runAction(Sequence::create(
        {Sequence::create(mark("a"), mark("b")),
         Sequence::create(DelayTime::create(0.5f), mark("c")),
         Sequence::create(mark("d"), DelayTime::create(0.5f), Sequence::create(mark("e"))),
         Spawn::create(mark("f"), Sequence::create(DelayTime::create(0.25f), mark("g"))),
         mark("h")}));
    // The lengths are 0.5 + 0.5 + 0.25 s, or 75 frames. Instants on both sides of an inner
    // boundary share a frame: c closes one sequence and d opens the next at frame 30, and e and f
    // do the same at frame 60. a and b need the first update to fire.
    EXPECT_EQ(runUntilIdle(node_), 75);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@30", "d@30", "e@60", "f@60", "g@75",
                                             "h@75"}));
}

TEST_F(ActionsTest, SequenceOfInstantsAndZeroLengthIntervalsEndsInItsFirstFrame) {
    // The water drop's loop: fade to 255 in 0 s, move, fade to 0 in 0 s, move back in 0 s.
    node_->setPosition(100, 100);
    node_->setOpacity(0);
    // Only the move has a length, so the sequence lasts 60 frames. The first fade must take effect
    // in frame 1 together with the start of the move.
    node_->runAction(Sequence::create(FadeTo::create(0, 255), MoveBy::create(1, {0, -30}),
                                      FadeTo::create(0, 0), MoveTo::create(0, {100, 100})));
    frames(1);
    EXPECT_EQ(node_->getOpacity(), 255);
    frames(58);
    EXPECT_EQ(node_->getOpacity(), 255);
    // Frame 60 ends the move and runs both zero-length steps behind it, so the low point at y = 70
    // is already replaced by the start position when the frame is over.
    frames(1);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);

    // With instants alone the whole sequence has length 0. It still has to fire both callbacks, in
    // one frame, and then end.
    int calls = 0;
    node_->runAction(
        Sequence::create(CallFunc::create([&] { ++calls; }), CallFunc::create([&] { ++calls; })));
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, SpawnRunsSideBySideAndLastsAsTheLongest) {
    int calls = 0;
    node_->setPosition(0, 0);
    node_->setOpacity(255);
    // The three branches last 60, 30 and 15 frames and start together; the spawn itself ends with
    // the move.
    node_->runAction(Spawn::create(
        MoveTo::create(1, {60, 0}), FadeTo::create(0.5f, 0),
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    frames(15);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node_->getPositionX(), 15, 1e-3);
    frames(15);
    EXPECT_EQ(node_->getOpacity(), 0);
    // The finished fade no longer holds the opacity.
    node_->setOpacity(77);
    frames(29);
    EXPECT_EQ(node_->getOpacity(), 77);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node_->getPositionX(), 60);
    // The short branch finished at frame 15 and must not fire again while the spawn waits for its
    // longest branch.
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, RepeatCountsPassesAndEndsExactly) {
    int calls = 0;
    node_->setPosition(0, 0);
    // Each pass takes the node's current position as its start, so three moves of 10 add up to 30
    // instead of returning to 0.
    node_->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; })), 3));
    frames(30);
    EXPECT_EQ(calls, 1);
    // Exactly 10: a pass ends on its target in frame 30, and its callback fires in that frame
    // rather than in the next.
    EXPECT_EQ(node_->getPositionX(), 10);
    frames(30);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(runUntilIdle(node_), 90);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node_->getPositionX(), 30);
}

TEST_F(ActionsTest, RepeatOfInstantOrNothing) {
    int calls = 0;
    node_->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
    // With a count of 0 the inner action must not run even once. Adding 100 makes a run of it
    // stand out from the five calls of the other repeat.
    node_->runAction(Repeat::create(CallFunc::create([&] { calls += 100; }), 0));
    frames(1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatWithTheLargestCountKeepsRunning) {
    // The moon: rotate by 180 degrees every 2 s, 4294967295 times. After an hour of frames the
    // rotation still advances on every frame.
    Node* moon = Node::create();
    scene_->addChild(moon);
    // Held in a RefPtr so that the pass count can be read later. At this count the repeat would
    // last about 8.6 billion seconds, beside which a frame is tiny, yet each frame has to move the
    // angle.
    RefPtr<Repeat> spin = Repeat::create(RotateBy::create(2, 180), 4294967295u);
    moon->runAction(spin.get());
    frames(60);
    EXPECT_NEAR(moon->getRotation(), 90, 1e-3);
    // Updates the action manager directly instead of running whole frames. With the 60 frames
    // already run, these 215940 updates make 216000, one hour, or 1800 passes of 2 s.
    for (int i = 0; i < 60 * 3600 - 60; ++i) ActionManager::get().update(Director::kFrameTime);
    EXPECT_EQ(spin->getPassesDone(), 1800u);
    // Float angles near 324000 step by 1/32 degree; the float frame time runs 0.2 ms an hour
    // ahead of 1/60 s.
    EXPECT_NEAR(moon->getRotation(), 1800 * 180, 0.1);
    ActionManager::get().update(Director::kFrameTime);
    // At 90 degrees a second one frame adds 1.5 degrees. The tolerance is far below that, so an
    // angle that stood still would fail here.
    EXPECT_NEAR(moon->getRotation(), 1800 * 180 + 1.5, 0.1);
    EXPECT_EQ(moon->getNumberOfRunningActions(), 1);
    EXPECT_FALSE(spin->isDone());

    // The light: fade in over 1 s, fade out over 1 s, the same count.
    Node* light = Node::create();
    scene_->addChild(light);
    light->setOpacity(0);
    light->runAction(
        Repeat::create(Sequence::create(FadeIn::create(1), FadeOut::create(1)), 4294967295u));
    frames(60);
    EXPECT_EQ(light->getOpacity(), 255);
    frames(60);
    EXPECT_EQ(light->getOpacity(), 0);
    frames(30);
    // Half a second into the second pass the fade-in has started again from 0: half of 255 is
    // 127.5, cut to 127.
    EXPECT_EQ(light->getOpacity(), 127);
}

TEST_F(ActionsTest, RepeatForeverLoopsUntilStopped) {
    int calls = 0;
    node_->setPosition(0, 0);
    node_->runAction(RepeatForever::create(MoveBy::create(0.5f, {10, 0})));
    // A pass of length 0 uses up no time, so running passes until the frame's time is spent would
    // not finish. One pass per update keeps the loop bounded.
    node_->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(120);
    // 120 frames are four passes of 0.5 s with 10 each, and the ends of the passes lose nothing to
    // rounding.
    EXPECT_EQ(node_->getPositionX(), 40);
    EXPECT_EQ(calls, 120);  // a zero-length pass: once per frame
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2);
    node_->stopAllActions();
    frames(10);
    EXPECT_EQ(calls, 120);
}

TEST_F(ActionsTest, DeerShadowLoop) {
    // Show, fly out in 2 s, hide, fly back in 2 s, wait 3 s; 7 s a pass.
    node_->setPosition(1, 900);
    node_->setVisible(false);
    node_->runAction(Repeat::create(
        Sequence::create(Show::create(), MoveTo::create(2, {197, 1052}), Hide::create(),
                         MoveTo::create(2, {1, 900}), DelayTime::create(3)),
        4294967295u));
    frames(1);
    EXPECT_TRUE(node_->isVisible());
    // Frame 120 ends the flight out and runs Hide as well, so the node is on its target and
    // already invisible.
    frames(119);
    EXPECT_EQ(node_->getPosition(), Vec2(197, 1052));
    EXPECT_FALSE(node_->isVisible());
    frames(120);
    EXPECT_EQ(node_->getPosition(), Vec2(1, 900));
    // Frame 419, one before the 3 s wait is over: the node is back at its start and still hidden.
    frames(179);
    EXPECT_FALSE(node_->isVisible());
    frames(1);  // frame 420: the second pass starts in the frame the first ends
    EXPECT_TRUE(node_->isVisible());
}

// --- lifecycle -----------------------------------------------------------------------------------

TEST_F(ActionsTest, ActionsWaitUntilTheNodeEntersAndStopWhenItLeaves) {
    // Held in a RefPtr because the node has no parent to keep it alive at the start and again
    // after its removal.
    RefPtr<Node> n = Node::create();
    n->setPosition(0, 0);
    n->runAction(MoveTo::create(1, {60, 0}));
    frames(30);
    EXPECT_EQ(n->getPositionX(), 0);
    // A waiting action counts as running although its time stands still.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);

    scene_->addChild(n.get());
    frames(30);
    float x = n->getPositionX();
    // Half of the way after 30 frames in the scene: the 30 frames spent outside do not count
    // towards the duration.
    EXPECT_NEAR(x, 30, 1e-4);

    n->removeFromParent();
    // Leaving the scene drops the actions instead of pausing them, and the node stays where the
    // move had brought it.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    frames(30);
    EXPECT_EQ(n->getPositionX(), x);

    // A child of a node that is not in the scene waits as well.
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(MoveBy::create(0.5f, {10, 0}));
    frames(30);
    EXPECT_EQ(child->getPositionX(), 0);
    // Adding the parent brings the child into the scene too, and only then does the child's move
    // begin; it needs its full 30 frames.
    scene_->addChild(parent.get());
    frames(30);
    EXPECT_EQ(child->getPositionX(), 10);
}

TEST_F(ActionsTest, ActionStartedRightAfterTheNodeLeftInItsOwnCallbackWaits) {
    // The node leaves the scene from inside one of its own actions and gets a new action in the
    // same callback: that one must wait for the node to enter again.
    RefPtr<Node> n = Node::create();
    scene_->addChild(n.get());
    n->setPosition(0, 0);
    // Removal takes away the parent's hold on the node, so the outer RefPtr keeps it alive for the
    // second statement. The callback captures that RefPtr by reference, not the node itself.
    n->runAction(CallFunc::create([&n] {
        n->removeFromParent();
        n->runAction(MoveBy::create(0.5f, {10, 0}));
    }));
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    // Entering again starts the waiting move from its beginning, so it ends after a full 30
    // frames.
    scene_->addChild(n.get());
    frames(30);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionsTest, StopAllActionsAndTheRunningCount) {
    int calls = 0;
    node_->runAction(MoveBy::create(0.5f, {10, 0}));
    node_->runAction(RotateBy::create(1, 90));
    // The plain pointer is kept only to name the action to stopAction(). It is used at frame 30,
    // while the 2 s sequence is still running.
    Action* seq = node_->runAction(
        Sequence::create(DelayTime::create(2), CallFunc::create([&] { ++calls; })));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3);
    frames(30);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2);
    node_->stopAction(seq);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
    node_->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++calls; })));
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0);
    // 2.5 s, longer than either stopped sequence would have needed to reach its callback.
    frames(150);
    EXPECT_EQ(calls, 0);
    // The rotation was stopped half way through its 90 degrees and keeps that angle; stopping
    // neither finishes an action nor undoes it.
    EXPECT_NEAR(node_->getRotation(), 45, 1e-3);
}

TEST_F(ActionsTest, CallbackMayStopOrRemoveItsOwnNode) {
    bool after = false;
    // Both callbacks would fire in the first frame. Once the first has stopped the actions, the
    // sequence must not go on to the second, although it is in the middle of its update.
    node_->runAction(Sequence::create(CallFunc::create([this] { node_->stopAllActions(); }),
                                      CallFunc::create([&] { after = true; })));
    frames(2);
    EXPECT_FALSE(after);

    // Removing the node frees it (only its parent held it) in the middle of a composite.
    Node* doomed = Node::create();
    scene_->addChild(doomed);
    // The callback holds a plain pointer, so nothing keeps the node alive once its parent lets go.
    // The sequence must skip its last callback and not touch the node again.
    doomed->runAction(Sequence::create(MoveBy::create(0.25f, {5, 0}),
                                       CallFunc::create([doomed] { doomed->removeFromParent(); }),
                                       CallFunc::create([&] { after = true; })));
    Node* doomed2 = Node::create();
    scene_->addChild(doomed2);
    // Here the removal is the first branch of a spawn inside a repeat. The move and the callback
    // beside it have to be dropped, and so does the second pass.
    doomed2->runAction(Repeat::create(
        Spawn::create(CallFunc::create([doomed2] { doomed2->removeFromParent(); }),
                      MoveBy::create(1, {1, 0}), CallFunc::create([&] { after = true; })),
        2));
    frames(30);
    EXPECT_FALSE(after);
    // Only node_ is left; both removed nodes are gone from the scene.
    EXPECT_EQ(scene_->getChildren().size(), 1u);

    // A callback that starts a new action on its own node.
    node_->setPosition(0, 0);
    // The callback is the sequence's last step, so the new move is added while the sequence is
    // about to be taken off the node. Clearing the finished one must leave the new one in place.
    node_->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                          node_->runAction(MoveBy::create(0.5f, {20, 0}));
                                      })));
    frames(30);
    // The one action left is the new move, since the sequence ended in this frame.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1);
    runUntilIdle(node_);
    EXPECT_EQ(node_->getPositionX(), 20);
}

}  // namespace
}  // namespace eng
