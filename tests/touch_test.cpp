// Touch delivery: scene-graph priority, claiming, swallowing, switches and coordinates; and the
// desktop window that turns mouse, fingers and window events into the game's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Painter.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

// Turns touch delivery into a string that a test can compare whole: a listener's name, then b, m
// or e for began, moved or ended, then a space. The callbacks write through a pointer to this
// recorder, so it must stay alive and in place while touches are delivered.
struct Recorder {
    std::string log;
    // Copies name and take into the callbacks. With take false the listener refuses the touch at
    // its beginning, so its m and e entries stay out of the log. With swallow true, a claimed
    // touch is kept from the listeners below.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool take = true,
                                       bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [=, this](Touch*, Event*) {
            log += name + "b ";
            return take;
        };
        l->onTouchMoved = [=, this](Touch*, Event*) { log += name + "m "; };
        l->onTouchEnded = [=, this](Touch*, Event*) { log += name + "e "; };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
};

struct Fixture {
    // Declared first because members are initialised in this order: the engine has to be fresh
    // before the scene and nodes below are created.
    test::TestEngine engine;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* front = Node::create();
    Fixture() {
        // The front node is added before the back one, so the expected order has to come from z (5
        // over 1) and not from the order of adding.
        scene->addChild(front, 5);
        scene->addChild(back, 1);
        Director::get().runWithScene(scene);
        // The scene becomes the running one in this frame; scene-graph listeners are heard just
        // for nodes of the running scene.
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
    // F is asked first but refuses, so B is still offered the touch, claims it and alone gets the
    // move and the end.
    EXPECT_EQ(r.log, "Fb Bb Bm Be ");
}

TEST(Touch, SwallowingStopsLowerListeners) {
    Fixture f;
    Recorder r;
    r.listen(f.back, "B");
    r.listen(f.front, "F", true, /*swallow=*/true);
    f.engine.tap(10, 10);
    // No "Bb " here: swallowing keeps even the beginning of the touch from the lower listener, not
    // merely its moves and end.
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
    // The dispatcher is on again at this point, so it is the listener's own switch that keeps the
    // next tap out.
    l->setEnabled(false);
    f.engine.tap(10, 10);
    EXPECT_EQ(r.log, "");
    l->setEnabled(true);
    f.engine.tap(10, 10);
    // O is missing although both switches are on: a listener whose node is outside the running
    // scene is passed over.
    EXPECT_EQ(r.log, "Bb Be ");

    // The journal holds the dispatcher's two switches, off and then on. The listener's own
    // setEnabled calls add no entry.
    auto entries = f.engine.journal("input");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["enabled"], false);
    EXPECT_EQ(entries[1]["enabled"], true);
}

TEST(Touch, ListenerOfARemovedNodeIsDropped) {
    Fixture f;
    Recorder r;
    r.listen(f.front, "F");
    // After the next frame f.front points to a released node and must not be used again in this
    // test.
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
    // Exact fit scales the two axes separately: x is 320 * 768 / 640 = 384 and y is 284 * 1024 /
    // 1136 = 256.
    EXPECT_NEAR(view.x, 384, 1e-3);
    EXPECT_NEAR(view.y, 256, 1e-3);
    // View coordinates run downwards and GL ones upwards, so y becomes 1024 - 256 = 768. Taking
    // off the node's position (100, 200) then leaves (284, 568) in node space.
    EXPECT_NEAR(gl.y, 768, 1e-3);
    EXPECT_NEAR(local.x, 284, 1e-3);
    EXPECT_NEAR(local.y, 568, 1e-3);
    EXPECT_EQ(Director::get().getWinSize(), (Size{768, 1024}));
    EXPECT_EQ(Director::get().getView()->getFrameSize(), (Size{640, 1136}));
}

TEST(Touch, PriorityFollowsTheDrawingOrderThroughTheTree) {
    // Drawn: back, backTop (a child of back, however high its z), frontBelow (z < 0, under
    // its parent), front. Touches go the other way round.
    Fixture f;
    Node* backTop = Node::create();
    f.back->addChild(backTop, 100);
    Node* frontBelow = Node::create();
    f.front->addChild(frontBelow, -1);
    Recorder r;
    r.listen(f.back, "B");
    r.listen(f.front, "F");
    r.listen(backTop, "T");
    r.listen(frontBelow, "U");
    f.engine.down(10, 10);
    // The listeners were added as B, F, T, U. Neither that order nor its reverse gives F, U, T, B,
    // so the result can come from the tree alone. The z of 100 counts just among the children of
    // back and does not lift T over F.
    EXPECT_EQ(r.log, "Fb Ub Tb Bb ");
}

// The drawing order is kept from touch to touch: each change of the tree between two touches
// must still reorder the listeners (a z-order, a node moved under another parent, a new scene).
TEST(Touch, PriorityFollowsTreeChangesBetweenTouches) {
    Fixture f;
    Recorder r;
    r.listen(f.back, "B");
    r.listen(f.front, "F");
    Node* moved = Node::create();
    f.back->addChild(moved);
    r.listen(moved, "M");
    f.engine.tap(10, 10);
    EXPECT_EQ(r.log, "Fb Mb Bb Fe Me Be ");

    r.log.clear();
    // Raising back from 1 to 9 puts it over front (5) together with its child, so M and B both
    // move ahead of F.
    f.back->setLocalZOrder(9);
    f.engine.down(10, 10);
    EXPECT_EQ(r.log, "Mb Bb Fb ");
    f.engine.up(10, 10);

    // Also discards the end entries that the up above has just logged.
    r.log.clear();
    // Keeps the node alive between its two parents. The tap's frame has already emptied the pool,
    // so without this reference removeFromParent could destroy the node before addChild gets it.
    RefPtr<Node> hold(moved);
    moved->removeFromParent();
    f.front->addChild(moved);
    f.engine.down(10, 10);
    // M now belongs to front: it comes before F, its new parent, but after B, whose z of 9 still
    // beats front's 5.
    EXPECT_EQ(r.log, "Bb Mb Fb ");
    f.engine.up(10, 10);

    r.log.clear();
    Scene* next = Scene::create();
    Node* only = Node::create();
    next->addChild(only);
    r.listen(only, "N");
    Director::get().replaceScene(next);
    // The replacement takes effect in this frame. Afterwards the listeners of the old scene stay
    // silent, although nobody removed them.
    f.engine.frames(1);
    f.engine.down(10, 10);
    EXPECT_EQ(r.log, "Nb ");
}

// --- the desktop window, on SDL's dummy video driver -------------------------------------------

namespace {

// Counts the changes between background and foreground. The test that uses it hands the object to
// nothing: constructing it is enough for the window's events to reach it.
struct CountingApp : Application {
    int background = 0, foreground = 0;
    Size designSize() const override { return {768, 1024}; }
    std::string windowTitle() const override { return "Frostella"; }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// Runs the real window class as the Director's platform in place of the headless engine. Tests
// push SDL events into the queue, pump() lets the window handle them, and the listener on node_
// records the touches that come out.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when its video starts, so it has to be set before the window
        // opens. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        // GTEST_SKIP leaves SetUp and passes over the test body, but TearDown still runs, so
        // TearDown has to work without an open window too.
        if (!window_.open(error)) GTEST_SKIP() << "no SDL dummy video: " << error;
        Director::get().reset();
        Director::get().setPlatform(&window_);
        Director::get().setView(View::create("Frostella"));
        Director::get().getView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
        Director::get().setRenderEnabled(false);
        scene_ = Scene::create();
        node_ = Node::create();
        scene_->addChild(node_);
        Director::get().runWithScene(scene_);
        // One turn of the loop makes scene_ the running scene, so that the listener added next can
        // be reached.
        Director::get().mainLoop();
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event*) { return note("b", t); };
        l->onTouchMoved = [this](Touch* t, Event*) { note("m", t); };
        l->onTouchEnded = [this](Touch* t, Event*) { note("e", t); };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, node_);
    }
    void TearDown() override {
        Director::get().reset();
        // The Director outlives the fixture, and window_ is destroyed right after this method, so
        // the pointer to it must be withdrawn here.
        Director::get().setPlatform(nullptr);
        unsetenv("SDL_VIDEODRIVER");
    }
    // Keeps just the latest position, in design points with y up. The result true is what makes
    // onTouchBegan claim the touch, without which no m or e would follow.
    bool note(const char* what, Touch* t) {
        log_ += what;
        last_ = t->getLocation();
        return true;
    }
    // SDL copies the event into its queue, and the window acts on it at the next pump(). A failed
    // assertion returns from this helper alone; the calling test carries on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Positions are window pixels with y down. The button state in motion events stays 0 even
    // during a drag, so the press pushed before them is what marks the button as held.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y down, unlike the
    // pixels of mouse events.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    bool pump() {
        bool quit = false;
        window_.handleEvents(quit);
        return quit;
    }

    SdlWindow window_{Size{}, Size{768, 1024}, "Frostella"};
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
    std::string log_;
    Vec2 last_;
};

}  // namespace

TEST_F(WindowTest, ThreeByFourWithinTheScreen) {
    Size f = window_.frameSize();
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_GT(f.height, 0);
    EXPECT_LE(f.height, 1024);
    EXPECT_LE(f.width, usable.w);
    EXPECT_LE(f.height, usable.h);
    // The tolerance allows for whole pixels: a window of 575 x 767, for example, has a ratio of
    // 0.7497.
    EXPECT_NEAR(f.width / f.height, 0.75, 0.01);
    EXPECT_EQ(Director::get().getView()->getFrameSize(), f);
}

TEST_F(WindowTest, MouseAndFirstFingerAreTheSingleTouch) {
    Size f = window_.frameSize();
    int w = int(f.width), h = int(f.height);
    // The window's centre is the design area's centre; a quarter down is y = 768 (y up).
    push(mouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2));
    push(mouse(SDL_MOUSEMOTION, w / 2, h / 4));
    pump();
    EXPECT_EQ(log_, "bm");
    // The integer divisions lose part of a pixel, hence the tolerance of 2 points. With a height
    // of 766, h / 4 is 191 and y comes out at about 768.7.
    EXPECT_NEAR(last_.x, 384, 2);
    EXPECT_NEAR(last_.y, 768, 2);
    push(mouse(SDL_MOUSEBUTTONUP, w / 2, h / 4));
    push(mouse(SDL_MOUSEMOTION, 0, 0));  // no button held: no touch
    pump();
    EXPECT_EQ(log_, "bme");

    log_.clear();
    push(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    push(finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));  // a second finger is no touch of the game
    push(finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f));
    push(finger(SDL_FINGERUP, 8, 0.8f, 0.1f));
    pump();
    EXPECT_EQ(log_, "b");
    // Still the place of finger 7: x is 0.25 * 768 = 192 and y is 1024 - 0.75 * 1024 = 256. Finger
    // 8 changed neither the log nor the position.
    EXPECT_NEAR(last_.x, 192, 2);
    EXPECT_NEAR(last_.y, 256, 2);
    // Finger 7 still owns the touch after finger 8 has lifted, so an up ends the touch just when
    // it comes from the finger that began it.
    push(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    pump();
    EXPECT_EQ(log_, "bme");
    EXPECT_NEAR(last_.y, 512, 2);
}

TEST_F(WindowTest, MinimiseAndRestoreReachTheApplicationOnceEach) {
    CountingApp app;
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_FALSE(pump());
    EXPECT_TRUE(window_.isMinimized());
    // Minimising and hiding arrive as two events but count as one change to the background;
    // restoring and showing below are paired in the same way.
    EXPECT_EQ(app.background, 1);
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_SHOWN));
    pump();
    EXPECT_FALSE(window_.isMinimized());
    EXPECT_EQ(app.foreground, 1);
}

TEST_F(WindowTest, ClosingEndsTheLoopWithoutAnotherFrame) {
    uint64_t frames = Director::get().getTotalFrames();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // The quit event is already queued, so the loop has to look at events before it runs a frame;
    // the other way round the total would rise by one.
    window_.runLoop();
    EXPECT_EQ(Director::get().getTotalFrames(), frames);
}

namespace {
// A filled square at a position in frame pixels.
struct Square : Node {
    // draw() uses this directly and ignores the node's own position, so a test moves the square by
    // assigning here.
    Vec2 at;
    void draw(const DrawContext& ctx) override {
        ctx.canvas->fillRect({at.x, at.y, 20, 20}, {1, 0.5f, 0, 1});
    }
};
}  // namespace

TEST_F(WindowTest, UploadsOnlyTheChangedPixelsAndNothingForAnUnchangedFrame) {
    auto* square = new Square;
    // Passes the reference from new to the pool; the scene takes its own in addChild and keeps the
    // square alive.
    square->autorelease();
    scene_->addChild(square);
    Director& d = Director::get();
    d.render();
    // The counters run on from frame to frame, so the checks below compare them with copies taken
    // at a known point.
    const SdlWindow::Stats first = window_.stats();
    EXPECT_GE(first.presents, 1u);

    d.render();  // nothing changed: no upload, no present
    EXPECT_EQ(window_.stats().presents, first.presents);
    EXPECT_EQ(window_.stats().uploads, first.uploads);

    square->at = {100, 300};
    d.render();  // the square left one place and appeared in another
    EXPECT_EQ(window_.stats().presents, first.presents + 1);
    const uint64_t pixels = window_.stats().uploadedPixels - first.uploadedPixels;
    EXPECT_GT(pixels, 0u);
    // The two places cover 2 * 20 * 20 = 800 pixels. The limit of 4096 leaves room for uploading
    // somewhat more than that, but a whole frame of, say, 576 x 768 = 442368 pixels would fail.
    EXPECT_LE(pixels, 4u * 32 * 32);

    // Unchanged, but the window lost its pixels: shown again at once (bars and all) without an
    // upload, and not once more at the next frame.
    const SdlWindow::Stats before = window_.stats();
    push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    pump();
    d.render();
    EXPECT_EQ(window_.stats().presents, before.presents + 1);
    EXPECT_EQ(window_.stats().uploads, before.uploads);
}
