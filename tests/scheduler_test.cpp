// Node schedules driven by the director's fixed 1/60 s frames: every frame, every n seconds,
// a number of repeats, once after a delay, unscheduling (also from inside the callback),
// replacement by key, and the node lifecycle.
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/RunningNode.h"

namespace eng {
namespace {

class Ticker : public Node {
  public:
    static Ticker* create() { return createWith<Ticker>(); }
    void update(float dt) override {
        ++ticks;
        lastDt = dt;
    }
    int ticks = 0;
    float lastDt = 0;
};

class SchedulerTest : public test::RunningNode {
  protected:
    // A callback that records the frame of every call.
    std::function<void(float)> recorder(std::vector<int>& calls) {
        return [this, &calls](float) { calls.push_back(frame()); };
    }
};

struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int runFrames;
    std::vector<int> expected;
};

TEST_F(SchedulerTest, CallsFallOnTheirFrames) {
    const TimingCase cases[] = {
        {"every frame", 0, Node::kRepeatForever, 0, 3, {1, 2, 3}},
        {"every 2 s", 2, Node::kRepeatForever, 0, 500, {120, 240, 360, 480}},
        {"every 0.5 s, 2 repeats", 0.5f, 2, 0, 300, {30, 60, 90}},
        {"every 1 s after 0.5 s", 1, Node::kRepeatForever, 0.5f, 160, {30, 90, 150}},
        {"once after 1.5 s", 0, 0, 1.5f, 300, {90}},
        {"every 3 s for an hour", 3, Node::kRepeatForever, 0, 216000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene_->addChild(n);
        std::vector<int> calls;
        int start = frame();
        n->schedule([&](float) { calls.push_back(frame() - start); }, "t", c.interval, c.repeat,
                    c.delay);
        frames(c.runFrames);
        if (c.expected.empty()) {
            // No drift: call k falls on frame 180 k, the last one on the last frame.
            ASSERT_EQ(calls.size(), 1200u);
            EXPECT_EQ(calls[599], 180 * 600);
            EXPECT_EQ(calls.back(), 216000);
        } else {
            EXPECT_EQ(calls, c.expected);
        }
        bool finite = c.repeat != Node::kRepeatForever;
        EXPECT_EQ(n->isScheduled("t"), !finite);
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, CallbackGetsTheIntervalOrTheFrameTime) {
    std::vector<float> args;
    node_->schedule([&](float dt) { args.push_back(dt); }, "frame");
    node_->schedule([&](float dt) { args.push_back(dt); }, "two", 2);
    frames(120);
    ASSERT_EQ(args.size(), 121u);
    EXPECT_FLOAT_EQ(args.front(), Director::kFrameTime);
    EXPECT_FLOAT_EQ(args.back(), 2.0f);
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceAndIsGone) {
    std::vector<int> calls;
    node_->scheduleOnce(recorder(calls), 2, "enable");
    EXPECT_TRUE(node_->isScheduled("enable"));
    frames(119);
    EXPECT_TRUE(calls.empty());
    frames(200);
    EXPECT_EQ(calls, std::vector<int>{120});
    EXPECT_FALSE(node_->isScheduled("enable"));
}

TEST_F(SchedulerTest, UnscheduleFromOutsideAndFromInsideTheCallback) {
    int own = 0, other = 0;
    node_->schedule(
        [&](float) {
            if (++own == 3) node_->unschedule("self");
        },
        "self");
    node_->schedule([&](float) { ++other; }, "other");
    frames(10);
    EXPECT_EQ(own, 3);
    EXPECT_FALSE(node_->isScheduled("self"));
    node_->unschedule("other");
    frames(5);
    EXPECT_EQ(other, 10);

    // A callback that unschedules a schedule that comes after it in the same frame.
    int late = 0;
    node_->schedule([&](float) { node_->unschedule("late"); }, "killer");
    node_->schedule([&](float) { ++late; }, "late");
    frames(3);
    EXPECT_EQ(late, 0);

    node_->unscheduleAllCallbacks();
    EXPECT_FALSE(node_->isScheduled("killer"));
}

TEST_F(SchedulerTest, ScheduleWithTheSameKeyReplacesIt) {
    std::vector<std::string> calls;
    node_->schedule([&](float) { calls.push_back("a"); }, "k", 1);
    node_->schedule([&](float) { calls.push_back("b"); }, "k", 1);
    node_->schedule([&](float) { calls.push_back("other"); }, "x", 1);
    frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "other"}));

    // Replaced from inside its own callback: the new one counts from that frame.
    std::vector<int> frameCalls;
    node_->unscheduleAllCallbacks();
    node_->schedule(
        [&](float) {
            frameCalls.push_back(frame());
            node_->schedule([&](float) { frameCalls.push_back(-frame()); }, "k", 0.5f);
        },
        "k", 1);
    int start = frame();
    frames(120);
    EXPECT_EQ(frameCalls, (std::vector<int>{start + 60, -(start + 90), -(start + 120)}));
}

TEST_F(SchedulerTest, SchedulesWaitUntilTheNodeEntersAndEndWhenItLeaves) {
    RefPtr<Ticker> t = Ticker::create();
    std::vector<int> calls;
    t->schedule(recorder(calls), "tick", 0.5f);
    t->scheduleUpdate();
    frames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(t->ticks, 0);

    scene_->addChild(t.get());
    int start = frame();
    frames(60);
    EXPECT_EQ(calls, (std::vector<int>{start + 30, start + 60}));
    EXPECT_EQ(t->ticks, 60);
    EXPECT_FLOAT_EQ(t->lastDt, Director::kFrameTime);

    t->removeFromParent();
    EXPECT_FALSE(t->isScheduled("tick"));
    frames(60);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(t->ticks, 60);

    // Scheduled again while off the scene, it waits for the next entry.
    t->scheduleUpdate();
    frames(5);
    EXPECT_EQ(t->ticks, 60);
    scene_->addChild(t.get());
    frames(5);
    EXPECT_EQ(t->ticks, 65);
    t->unscheduleUpdate();
    frames(5);
    EXPECT_EQ(t->ticks, 65);
}

TEST_F(SchedulerTest, ActionsStepBeforeSchedulesInAFrame) {
    // A schedule sees the state the actions reached in the same frame.
    node_->setPosition(0, 0);
    node_->runAction(MoveTo::create(1, {60, 0}));
    std::vector<float> seen;
    node_->schedule([&](float) { seen.push_back(node_->getPositionX()); }, "watch");
    frames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 1, 1e-4);
    EXPECT_NEAR(seen[1], 2, 1e-4);
}

TEST_F(SchedulerTest, CallbackMayRemoveItsNode) {
    // The callback frees the node it is scheduled on; nothing of it may run afterwards.
    Node* doomed = Node::create();
    scene_->addChild(doomed);
    int calls = 0;
    doomed->schedule(
        [&calls, doomed](float) {
            ++calls;
            doomed->removeFromParent();
        },
        "bye");
    doomed->schedule([&calls](float) { ++calls; }, "after");
    frames(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace eng
