// Scene graph: transforms, bounding boxes, conversions, z-order, opacity and ownership; the
// director's scene changes and its stoppable fixed-step clock.
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

// The tolerance applies to each axis on its own; it absorbs the float error that sine and cosine
// leave after a rotation.
void expectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// The anchor is a fraction of the content size, so the default puts the middle of the box at its
// position.
Node* box(float w, float h, Vec2 anchor = {0.5f, 0.5f}) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    n->setAnchorPoint(anchor);
    return n;
}

}  // namespace

// One node carries scale, rotation and position together, so a wrong order of applying them moves
// the off-centre points checked below.
TEST(NodeTransform, AnchorScaleRotationAndPosition) {
    Node* n = box(100, 50);
    n->setPosition(200, 300);
    // Centre anchored: the centre sits at the position whatever the scale and rotation.
    n->setScale(2, 3);
    n->setRotation(90);
    expectNear(n->convertToWorldSpace({50, 25}), {200, 300});
    // Clockwise rotation by 90 degrees in a y-up space: local +x points down.
    Vec2 right = n->convertToWorldSpace({100, 25});
    // The point is 50 right of the centre; the x scale of 2 makes that 100, and the turn sends it
    // down, giving y = 200.
    expectNear(right, {200, 300 - 100});
    // The point is 25 above the centre; the y scale of 3 makes that 75, and the clockwise turn
    // sends up to the right, giving x = 275.
    Vec2 top = n->convertToWorldSpace({50, 50});
    expectNear(top, {200 + 75, 300});
    // Round trip.
    expectNear(n->convertToNodeSpace(right), {100, 25});
}

TEST(NodeTransform, BoundingBoxInParentSpace) {
    // The wanted rectangle is origin then size. With the 90 degree turn the sides swap to 50 by
    // 100 around the centre (200, 300), so the origin is (200 - 25, 300 - 50) = (175, 250).
    struct Case {
        Vec2 anchor;
        Vec2 scale;
        float rot;
        Rect want;
    } cases[] = {
        {{0.5f, 0.5f}, {1, 1}, 0, {150, 275, 100, 50}},
        {{0, 0}, {1, 1}, 0, {200, 300, 100, 50}},
        {{0.5f, 0.5f}, {2, 1}, 0, {100, 275, 200, 50}},
        {{0.5f, 0.5f}, {1, 1}, 90, {175, 250, 50, 100}},
        {{0.5f, 0.5f}, {-1, 1}, 0, {150, 275, 100, 50}},  // mirrored: same footprint
    };
    for (auto& c : cases) {
        Node* n = box(100, 50, c.anchor);
        n->setPosition(200, 300);
        n->setScale(c.scale.x, c.scale.y);
        n->setRotation(c.rot);
        Rect b = n->getBoundingBox();
        EXPECT_NEAR(b.origin.x, c.want.origin.x, 1e-3) << c.rot;
        EXPECT_NEAR(b.origin.y, c.want.origin.y, 1e-3);
        EXPECT_NEAR(b.size.width, c.want.size.width, 1e-3);
        EXPECT_NEAR(b.size.height, c.want.size.height, 1e-3);
    }
    // The boxes were never given a parent, so draining the pool is what lets them go.
    eng::AutoreleasePool::current().drain();
}

TEST(NodeTransform, ChildPositionIsInParentPictureSpace) {
    test::TestEngine engine;
    Node* parent = box(200, 100);  // centred at (384, 512): its bottom-left is (284, 462)
    parent->setPosition(384, 512);
    Node* child = box(10, 10);
    child->setPosition(20, 30);
    parent->addChild(child);
    // The child's own centre (5, 5) lies at its position, counted from the parent's bottom-left
    // corner and not from its anchor: 284 + 20 and 462 + 30.
    expectNear(child->convertToWorldSpace({5, 5}), {304, 492});
    parent->setScale(2);
    // Doubling about the centre moves the parent's corner to (184, 412) and doubles the child's
    // offset to (40, 60), so the child lands on (224, 472).
    expectNear(child->convertToWorldSpace({5, 5}), {384 - 200 + 40, 512 - 100 + 60});
}

TEST(NodeTree, ZOrderIsStableByOrderOfAddition) {
    test::TestEngine engine;
    Node* root = Node::create();
    Node* a = Node::create();
    a->setName("a");
    Node* b = Node::create();
    b->setName("b");
    Node* c = Node::create();
    c->setName("c");
    Node* d = Node::create();
    d->setName("d");
    root->addChild(a, 2);
    root->addChild(b, 1);
    root->addChild(c, 2);
    root->addChild(d, -1);
    // The children are sorted before the list is read, so the check does not depend on when the
    // graph would sort by itself.
    root->sortChildren();
    std::string order;
    for (auto& n : root->getChildren()) order += n->getName();
    EXPECT_EQ(order, "dbac");
    // Raising b from 1 to 3 takes it past a and c, which share z 2 and must keep their order of
    // addition through the second sort.
    b->setLocalZOrder(3);
    root->sortChildren();
    order.clear();
    for (auto& n : root->getChildren()) order += n->getName();
    EXPECT_EQ(order, "dacb");
    EXPECT_EQ(root->getChildByName("c"), c);
    c->setTag(7);
    EXPECT_EQ(root->getChildByTag(7), c);
}

TEST(NodeTree, OpacityCascadesToChildren) {
    test::TestEngine engine;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, shown as 64. The
    // child's own value stays as it was set.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
}

// Counts its own destruction, to see when the graph lets a node go.
struct Tracked : Node {
    // The count is shared by the tests in this file, which compare it with absolute numbers, so
    // each test has to bring it back to 0.
    static int alive;
    static Tracked* make() { return createWith<Tracked>(); }
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};
int Tracked::alive = 0;

TEST(NodeTree, NodeIsReleasedWithItsLastReference) {
    test::TestEngine engine;
    auto* scene = Scene::create();
    Director::get().runWithScene(scene);
    Tracked* t = Tracked::make();
    scene->addChild(t);
    Tracked* loose = Tracked::make();  // never added: gone when the pool drains
    (void)loose;
    // The frame starts the scene and drains the pool: the loose node dies, while t lives on
    // through the scene's reference.
    engine.frames(1);
    EXPECT_EQ(Tracked::alive, 1);
    // The scene held the last reference, so t is destroyed inside this call, without waiting for a
    // frame, and the pointer must not be used afterwards.
    t->removeFromParent();
    EXPECT_EQ(Tracked::alive, 0);

    // A replaced scene takes its nodes with it.
    scene->addChild(Tracked::make());
    // This frame drops the pool's reference; without it the new node could outlive the scene that
    // is replaced below.
    engine.frames(1);
    EXPECT_EQ(Tracked::alive, 1);
    Director::get().replaceScene(Scene::create());
    engine.frames(1);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(NodeTree, RunningStateFollowsTheScene) {
    test::TestEngine engine;
    auto* scene = Scene::create();
    Node* n = Node::create();
    scene->addChild(n);
    EXPECT_FALSE(n->isRunning());
    Director::get().runWithScene(scene);
    engine.frames(1);
    EXPECT_TRUE(n->isRunning());
    Node* late = Node::create();
    n->addChild(late);
    // Joining a parent that already runs starts the node at once, with no frame in between.
    EXPECT_TRUE(late->isRunning());
    int calls = 0;
    // No interval is given, so the callback runs once a frame: two frames, two calls.
    late->schedule([&](float) { ++calls; }, "tick");
    engine.frames(2);
    EXPECT_EQ(calls, 2);
    late->removeFromParent();  // leaving the scene stops its schedules
    engine.frames(2);
    EXPECT_EQ(calls, 2);
}

// --- director ------------------------------------------------------------------------------------

// Screen-like layers at global scope, as the game's are: the journal names them by class.
struct TitleLayer : Layer {
    static TitleLayer* make() { return createWith<TitleLayer>(); }
};
struct HubLayer : Layer {
    static HubLayer* make() { return createWith<HubLayer>(); }
};

namespace {
// The layer is the scene's child, and its class, not the scene's, is the one the journal entries
// carry.
Scene* sceneWith(Layer* layer) {
    Scene* s = Scene::create();
    s->addChild(layer);
    return s;
}
}  // namespace

TEST(Director, SceneChangesTakeEffectAfterTheTickAndJournalTheScreenClass) {
    test::TestEngine engine;
    // Three empty frames move the clock off zero, so the journal times below can tell the two
    // scene changes apart.
    engine.frames(3);
    TitleLayer* title = TitleLayer::make();
    Director::get().runWithScene(sceneWith(title));
    EXPECT_EQ(Director::get().getRunningScene(), nullptr);
    engine.frames(1);
    ASSERT_NE(Director::get().getRunningScene(), nullptr);
    EXPECT_TRUE(title->isRunning());

    Tracked* old = Tracked::make();
    title->addChild(old);
    int ticks = 0;
    old->schedule([&](float) { ++ticks; }, "tick");
    HubLayer* hub = HubLayer::make();
    Director::get().replaceScene(sceneWith(hub));
    EXPECT_TRUE(title->isRunning());  // until the end of the next tick
    engine.frames(1);
    EXPECT_EQ(ticks, 1);  // the old scene's last tick
    EXPECT_TRUE(hub->isRunning());
    EXPECT_EQ(Tracked::alive, 0);  // the old scene went with its nodes

    auto entries = engine.journal("scene");
    ASSERT_EQ(entries.size(), 2u);
    // The whole object is compared, so an extra field would fail too. The times are the frames
    // completed when each change was requested, 3 and then 4, over 60.
    EXPECT_EQ(entries[0],
              (nlohmann::json{
                  {"t", 3 / 60.0}, {"kind", "scene"}, {"op", "run"}, {"class", "TitleLayer"}}));
    EXPECT_EQ(entries[1],
              (nlohmann::json{
                  {"t", 4 / 60.0}, {"kind", "scene"}, {"op", "replace"}, {"class", "HubLayer"}}));
}

TEST(Director, StoppedAnimationFreezesTheClockActionsAndSchedules) {
    test::TestEngine engine;
    Scene* scene = Scene::create();
    Node* n = Node::create();
    scene->addChild(n);
    Director::get().runWithScene(scene);
    engine.frames(1);
    // At 60 frames a second this moves one unit a frame, so the x position counts the frames the
    // action has had.
    n->runAction(MoveBy::create(1, {60, 0}));
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    engine.frames(30);

    Director::get().stopAnimation();
    engine.frames(100);
    // One frame started the scene and 30 moved the node; the 100 stopped frames add nothing to the
    // clock, the ticks or the position.
    EXPECT_EQ(Director::get().getTotalFrames(), 31u);
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);

    Director::get().startAnimation();
    // These bring the clock to 60 frames but the action to 59, since it was added after the first
    // frame; it is therefore still running.
    engine.frames(29);
    EXPECT_EQ(Director::get().getTotalTime(), 1.0);  // whole frames: exact
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    engine.frames(1);
    EXPECT_EQ(n->getPositionX(), 60);  // on its 60th frame, exactly
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_EQ(ticks, 60);
}
