// Touch delivery: scene-graph priority, claiming, swallowing, switches and coordinates.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

struct Recorder {
    std::string log;
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool take = true,
                                       bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [=, this](Touch*, Event*) { log += name + "b "; return take; };
        l->onTouchMoved = [=, this](Touch*, Event*) { log += name + "m "; };
        l->onTouchEnded = [=, this](Touch*, Event*) { log += name + "e "; };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
};

struct Fixture {
    test::TestEngine engine;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* front = Node::create();
    Fixture() {
        scene->addChild(front, 5);
        scene->addChild(back, 1);
        Director::get().runWithScene(scene);
        engine.frames(1);
    }
};

}  // namespace

TEST(Touch, TopmostListenerFirstAndOnlyClaimantsSeeTheRest) {
    Fixture f;
    Recorder r;
    r.listen(f.back, "B");
    r.listen(f.front, "F", /*take=*/false);
    f.engine.down(10, 10);
    f.engine.move(20, 20);
    f.engine.up(20, 20);
    EXPECT_EQ(r.log, "Fb Bb Bm Be ");
}

TEST(Touch, SwallowingStopsLowerListeners) {
    Fixture f;
    Recorder r;
    r.listen(f.back, "B");
    r.listen(f.front, "F", true, /*swallow=*/true);
    f.engine.tap(10, 10);
    EXPECT_EQ(r.log, "Fb Fe ");
}

TEST(Touch, SwitchesAndSceneMembership) {
    Fixture f;
    Recorder r;
    auto* l = r.listen(f.back, "B");
    Node* outside = Node::create();  // not in the running scene
    r.listen(outside, "O");

    EventDispatcher::get().setEnabled(false);
    f.engine.tap(10, 10);
    EXPECT_EQ(r.log, "");
    EventDispatcher::get().setEnabled(true);
    l->setEnabled(false);
    f.engine.tap(10, 10);
    EXPECT_EQ(r.log, "");
    l->setEnabled(true);
    f.engine.tap(10, 10);
    EXPECT_EQ(r.log, "Bb Be ");

    auto entries = f.engine.journal("input");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["enabled"], false);
    EXPECT_EQ(entries[1]["enabled"], true);
}

TEST(Touch, ListenerOfARemovedNodeIsDropped) {
    Fixture f;
    Recorder r;
    r.listen(f.front, "F");
    f.front->removeFromParent();
    f.engine.frames(1);  // the node is released with the pool
    f.engine.tap(10, 10);
    EXPECT_EQ(r.log, "");
}

TEST(Touch, LocationsInViewGlAndNodeSpace) {
    // Exact fit on a frame of another shape: a touch at frame pixels maps back to design points.
    test::TestEngine engine({640, 1136});
    Scene* scene = Scene::create();
    Node* n = Node::create();
    n->setPosition(100, 200);
    scene->addChild(n);
    Director::get().runWithScene(scene);
    engine.frames(1);
    Vec2 view, gl, local;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        view = t->getLocationInView();
        gl = Director::get().convertToGL(view);
        local = n->convertToNodeSpace(t->getLocation());
        return true;
    };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, n);
    // Frame pixel (320, 284) is a quarter down the frame: design (384, 256) in view coordinates.
    Director::get().getView()->handleTouchBegan(0, {320, 284});
    EXPECT_NEAR(view.x, 384, 1e-3);
    EXPECT_NEAR(view.y, 256, 1e-3);
    EXPECT_NEAR(gl.y, 768, 1e-3);
    EXPECT_NEAR(local.x, 284, 1e-3);
    EXPECT_NEAR(local.y, 568, 1e-3);
    EXPECT_EQ(Director::get().getWinSize(), (Size{768, 1024}));
    EXPECT_EQ(Director::get().getView()->getFrameSize(), (Size{640, 1136}));
}
