// UI widgets driven by real touches through the view: menus with picture items, buttons and
// scroll views (taps, drags, clipping, bounce) and what they show in a dump.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "support/TestEngine.h"

using namespace eng;
using ui::Button;
using ui::ScrollView;
using ui::TouchEventType;

namespace {

// Scripts touches against menus, buttons and scroll views, then checks callback counts, report
// letters, scroll offsets, frame pixels and the scene's dump. A test builds a Fixture or
// ListFixture, which starts the engine, writes the pictures and runs the scene, then hangs widgets
// in the scene and sends touches straight to the engine or through play(). The table tests build a
// new fixture inside the loop, so a switch or offset changed by one case does not reach the next.
// Points are design points with y up. Rendering is off unless asked for, and pixel checks need a
// frame run after the change they look at.
constexpr uint32_t kRed = makePixel(255, 255, 0, 0);
constexpr uint32_t kGreen = makePixel(255, 0, 255, 0);
// What the pixel tests expect where no widget is drawn or where the clip removed it.
constexpr uint32_t kBlack = makePixel(255, 0, 0, 0);

// A running scene with solid 40 x 40 pictures "red.png" and "green.png" in a fresh content dir.
struct Fixture {
    // Declared first because members are initialised in this order: the scene and the content
    // directory are asked for once the engine exists, and the engine is destroyed after them.
    test::TestEngine engine;
    Scene* scene = Scene::create();
    // Read before the constructor body switches the directory, so the destructor can put the
    // former one back.
    std::string oldContent = FileUtils::get().contentDir();

    // The pictures are written before the content directory points at them, and the cache is
    // emptied so that a picture loaded earlier under the same name is not used instead. The frame
    // at the end runs with the scene in place, before a test sends touches.
    explicit Fixture(bool render = false) : engine({768, 1024}, render) {
        std::string dir = engine.dataDir() + "/content";
        FileUtils::makeDirs(dir);
        writePicture(dir + "/red.png", kRed);
        writePicture(dir + "/green.png", kGreen);
        FileUtils::get().setContentDir(dir);
        PictureCache::get().clear();
        Director::get().runWithScene(scene);
        engine.frames(1);
    }
    // Runs before the members are destroyed, so the engine still exists while the cache is emptied
    // and the directory restored.
    ~Fixture() {
        PictureCache::get().clear();
        FileUtils::get().setContentDir(oldContent);
    }
    // ASSERT_TRUE leaves by a plain return, which works in a void helper but not in a constructor.
    // A failed write is recorded as a failure and the constructor carries on.
    static void writePicture(const std::string& path, uint32_t pixel) {
        Image img(40, 40);
        img.fill(pixel);
        ASSERT_TRUE(savePng(img, path));
    }
    // The frame pixel under a design point (y up).
    static uint32_t pixelAt(float x, float y) {
        // Frame rows count downwards, so y is flipped: with a frame 1024 high, design y 968 is row
        // 56. Nothing is scaled, which needs one frame pixel per design point, and y must be above
        // 0 because 0 would give the row past the last.
        return Director::get().frame().pixel(
            static_cast<int>(x), static_cast<int>(Director::get().frame().height() - y));
    }
};

// Records a button's reports as letters: B(egan) M(oved) E(nded) C(anceled).
struct Reports {
    std::string log;
    // The listener holds this object and the button by pointer, so a Reports must stay where it is
    // while touches can still reach the button.
    void attach(Button* b) {
        b->addTouchEventListener([this, b](Ref* sender, TouchEventType type) {
            EXPECT_EQ(sender, b);
            // The type's number is the index into the letters, so this depends on the values 0 to
            // 3 standing in the order began, moved, ended, canceled.
            log += "BMEC"[static_cast<int>(type)];
        });
    }
};

// A touch script in design points: d(own), m(ove), u(p), t(ap).
struct Step {
    char kind;
    float x, y;
};
using Steps = std::vector<Step>;

// Plays the steps in order without running frames between them. A letter other than d, m or u
// counts as a tap, so a mistyped kind is not reported.
void play(test::TestEngine& e, const Steps& steps) {
    for (const Step& s : steps) {
        switch (s.kind) {
            case 'd':
                e.down(s.x, s.y);
                break;
            case 'm':
                e.move(s.x, s.y);
                break;
            case 'u':
                e.up(s.x, s.y);
                break;
            default:
                e.tap(s.x, s.y);
                break;
        }
    }
}

}  // namespace

// --- menus -----------------------------------------------------------------------------------

TEST(Menu, ItemFiresOncePerTapThatBeginsAndEndsOnItWhileEverythingIsOn) {
    struct Case {
        const char* name;
        // Runs after the tree is built and before the first touch; null leaves everything switched
        // on.
        std::function<void(Menu*, MenuItem*)> setup;
        Steps steps;
        int fires;
    };
    // Adapts a function on the item alone to the setup's two parameters.
    auto item = [](auto fn) { return [fn](Menu*, MenuItem* i) { fn(i); }; };
    // The item is centred on (200, 300): it covers 180..220 x 280..320.
    // clang-format off
    const std::vector<Case> cases = {
        {"tap", nullptr, {{'t', 200, 300}}, 1},
        {"two taps", nullptr, {{'t', 200, 300}, {'t', 210, 290}}, 2},
        {"ends off the item", nullptr, {{'d', 200, 300}, {'m', 260, 300}, {'u', 260, 300}}, 0},
        {"moves off and back", nullptr,
         {{'d', 200, 300}, {'m', 260, 300}, {'m', 205, 305}, {'u', 205, 305}}, 1},
        {"begins off the item", nullptr, {{'d', 260, 300}, {'m', 200, 300}, {'u', 200, 300}}, 0},
        {"item disabled", item([](MenuItem* i) { i->setEnabled(false); }), {{'t', 200, 300}}, 0},
        {"menu disabled", [](Menu* m, MenuItem*) { m->setEnabled(false); }, {{'t', 200, 300}}, 0},
        {"menu's parent hidden", [](Menu* m, MenuItem*) { m->getParent()->setVisible(false); },
         {{'t', 200, 300}}, 0},
        {"dispatcher off", [](Menu*, MenuItem*) { EventDispatcher::get().setEnabled(false); },
         {{'t', 200, 300}}, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int fires = 0;
        // The callback counts by reference, so a case can expect 2 for two taps and not merely
        // that something fired.
        auto* it = MenuItemImage::create("red.png", "green.png", [&](Ref*) { ++fires; });
        auto* menu = Menu::create(it, nullptr);
        it->setPosition(200, 300);
        // A node between the scene and the menu, so that one case can hide the menu's parent while
        // the menu and the item themselves stay visible.
        Node* holder = Node::create();
        holder->addChild(menu);
        f.scene->addChild(holder);
        if (c.setup) c.setup(menu, it);
        play(f.engine, c.steps);
        EXPECT_EQ(fires, c.fires);
        // Checked for every case: however the touch ended, the item must not be left showing as
        // pressed.
        EXPECT_FALSE(it->isSelected());
    }
}

// A listener on the scene lies beneath the menu and counts the touches that get past it, which
// tells a swallowed touch from one the menu let through.
TEST(Menu, SwallowsTouchesOnItemsOnlyAndHandlesChangesWhileHeld) {
    Fixture f;
    int fires = 0, below = 0;
    auto* layerListener = EventListenerTouchOneByOne::create();
    layerListener->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        return true;
    };
    // Priority follows the scene graph, so the menu, a child of the scene, is asked before this
    // listener.
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(layerListener, f.scene);
    auto* item = MenuItemImage::create("red.png", "", [&](Ref*) { ++fires; });
    item->setPosition(200, 300);
    f.scene->addChild(Menu::create(item));

    f.engine.tap(200, 300);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(below, 0);
    // Far from the item, which covers 180..220 x 280..320, so the menu must leave this touch to
    // the listener below.
    f.engine.tap(500, 500);
    EXPECT_EQ(below, 1);

    // Disabled while held: no call.
    f.engine.down(200, 300);
    // The item is on when the touch begins and off when it ends, so the check at the end of the
    // touch decides. It is switched on again for the next part.
    item->setEnabled(false);
    f.engine.up(200, 300);
    item->setEnabled(true);
    EXPECT_EQ(fires, 1);

    // The end of a held press never arrives (input switched off meanwhile): the next tap works.
    f.engine.down(200, 300);
    // The dispatcher drops the up, so the menu still believes the item is held. A menu that
    // refused new touches in that state would fail the last tap, which must bring the count to 2.
    EventDispatcher::get().setEnabled(false);
    f.engine.up(200, 300);
    EventDispatcher::get().setEnabled(true);
    EXPECT_EQ(fires, 1);
    f.engine.tap(200, 300);
    EXPECT_EQ(fires, 2);
}

TEST(Menu, OneItemMenuAtAPointShowsItsItemCentredThereAndPressedWhileHeld) {
    Fixture f(/*render=*/true);
    // No callback is set, so the release further down also covers an item with nothing to call.
    auto* item = MenuItemImage::create("red.png", "green.png", nullptr);
    auto* menu = Menu::create(item);
    menu->setPosition(51, 968);
    f.scene->addChild(menu);
    f.engine.frames(1);
    // The item spans 31..71 x 948..988. The point (32, 987) is one inside its top left corner, and
    // the next one, (72, 968), is one past its right edge; together they pin the item's place.
    EXPECT_EQ(Fixture::pixelAt(51 - 19, 968 + 19), kRed);
    EXPECT_EQ(Fixture::pixelAt(51 + 21, 968), kBlack);  // 40 wide: 31..71

    // The press changes the picture, but the pixels change with the next drawn frame, hence a
    // frame after each touch step.
    f.engine.down(51, 968);
    f.engine.frames(1);
    EXPECT_EQ(Fixture::pixelAt(51, 968), kGreen);
    f.engine.move(200, 700);  // off the item: normal again
    f.engine.frames(1);
    EXPECT_EQ(Fixture::pixelAt(51, 968), kRed);
    // The same touch returns to the item, so the pressed picture must come back without a new
    // down.
    f.engine.move(52, 969);
    f.engine.frames(1);
    EXPECT_EQ(Fixture::pixelAt(51, 968), kGreen);
    f.engine.up(52, 969);
    f.engine.frames(1);
    EXPECT_EQ(Fixture::pixelAt(51, 968), kRed);
}

// --- buttons ---------------------------------------------------------------------------------

TEST(Button, ReportsEndedOnlyForATouchEndingInsideAndCancelledOtherwise) {
    struct Case {
        const char* name;
        bool enabled;
        Steps steps;
        // The full sequence is compared, so an extra, missing or misplaced report fails. For
        // "leaves and comes back" the down gives B, the two moves M and M, and the up at (410,
        // 510), inside the button, gives E.
        const char* log;
    };
    // The button is centred on (400, 500): it covers 380..420 x 480..520.
    // clang-format off
    const std::vector<Case> cases = {
        {"tap", true, {{'t', 400, 500}}, "BE"},
        {"ends outside", true, {{'d', 400, 500}, {'m', 450, 500}, {'u', 450, 500}}, "BMC"},
        {"leaves and comes back", true,
         {{'d', 400, 500}, {'m', 450, 500}, {'m', 410, 510}, {'u', 410, 510}}, "BMME"},
        {"begins outside", true, {{'d', 450, 500}, {'m', 400, 500}, {'u', 400, 500}}, ""},
        {"disabled", false, {{'t', 400, 500}}, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Reports r;
        auto* b = Button::create("red.png");
        b->setPosition(400, 500);
        b->setTag(7);
        // Set before the touches, so the disabled case expects an empty log and not a cancel.
        b->setEnabled(c.enabled);
        r.attach(b);
        f.scene->addChild(b);
        play(f.engine, c.steps);
        EXPECT_EQ(r.log, c.log);
        // Holds after an end outside as well as after a tap.
        EXPECT_FALSE(b->isHighlighted());
    }
}

// --- scroll views ----------------------------------------------------------------------------

namespace {

// A vertical list: frame 200 x 300 at (100, 100), so the frame covers 100..300 x 100..400 on
// screen; inner container 200 x 900, starting at offset y = 300 - 900 = -600 (its top in view).
// Button "top" sits at inner (100, 850), on screen (200, 350); button "low" at inner (100, 580),
// on screen (200, 80), below the frame.
struct ListFixture : Fixture {
    ScrollView* view = ScrollView::create();
    Button* top = Button::create("red.png");
    Button* low = Button::create("red.png");
    Reports topReports, lowReports;

    // Children are placed in the inner container's space. A child's screen y is the view's y plus
    // the offset plus its own: 100 - 600 + 850 = 350 for "top" and 100 - 600 + 580 = 80 for "low".
    // Changing a size or position here moves the points that the tests touch.
    explicit ListFixture(bool render = false) : Fixture(render) {
        view->setPosition(100, 100);
        view->setContentSize({200, 300});
        view->setInnerContainerSize({200, 900});
        top->setPosition(100, 850);
        low->setPosition(100, 580);
        view->addChild(top);
        // Reaches the inner container only if addChild is virtual; a function merely hidden by
        // ScrollView would attach the button to the view itself.
        static_cast<Node*>(view)->addChild(low);  // through a Node pointer as well
        topReports.attach(top);
        lowReports.attach(low);
        scene->addChild(view);
    }
    // Runs from -600 with the list's top in view to 0 with its bottom in view.
    float offsetY() const { return view->getInnerContainerPosition().y; }
};

}  // namespace

TEST(ScrollView, PlacesTheInnerContainerTopLeftFirstAndJumpsToItsEnds) {
    struct Case {
        const char* name;
        ScrollView::Direction dir;
        Size frame, inner;
        // Chooses which size is set first; both orders must give the same start offset.
        bool innerFirst;
        Vec2 start;   // offset at the start
        // Differs from the size asked for when that is smaller than the frame: 100 x 100 in a 200
        // x 300 frame becomes 200 x 300, which leaves nothing to scroll.
        Size inner2;  // inner container size as used
        std::function<void(ScrollView*)> jump;
        Vec2 jumped;
    };
    using D = ScrollView::Direction;
    auto bottom = [](ScrollView* v) { v->jumpToBottom(); };
    // clang-format off
    const std::vector<Case> cases = {
        {"vertical", D::VERTICAL, {200, 300}, {200, 900}, false, {0, -600}, {200, 900}, bottom,
         {0, 0}},
        {"vertical, inner size first", D::VERTICAL, {200, 300}, {200, 900}, true, {0, -600},
         {200, 900}, bottom, {0, 0}},
        {"inner smaller than the frame", D::VERTICAL, {200, 300}, {100, 100}, false, {0, 0},
         {200, 300}, [](ScrollView* v) { v->jumpToTop(); }, {0, 0}},
        {"horizontal", D::HORIZONTAL, {300, 100}, {900, 100}, false, {0, 0}, {900, 100},
         [](ScrollView* v) { v->jumpToRight(); }, {-600, 0}},
        {"position clamped", D::HORIZONTAL, {300, 100}, {900, 100}, false, {0, 0}, {900, 100},
         [](ScrollView* v) { v->setInnerContainerPosition({-5000, 40}); }, {-600, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto* v = ScrollView::create();
        // The limits come from frame minus inner size: 300 - 900 = -600 in both directions. A
        // vertical list starts at -600, showing its top, and a horizontal one at 0, showing its
        // left end. The clamped case asks for (-5000, 40) and gets (-600, 0).
        v->setDirection(c.dir);
        if (c.innerFirst) v->setInnerContainerSize(c.inner);
        v->setContentSize(c.frame);
        if (!c.innerFirst) v->setInnerContainerSize(c.inner);
        f.scene->addChild(v);
        EXPECT_EQ(v->getInnerContainerPosition(), c.start);
        EXPECT_EQ(v->getInnerContainerSize(), c.inner2);
        c.jump(v);
        EXPECT_EQ(v->getInnerContainerPosition(), c.jumped);
    }
}

TEST(ScrollView, ChildrenGoIntoTheInnerContainerAndTheFrameCanChangeLater) {
    ListFixture f;
    EXPECT_EQ(f.top->getParent(), f.view->getInnerContainer());
    EXPECT_EQ(f.low->getParent(), f.view->getInnerContainer());
    // Neither button was given a tag, so -1 matches both and the first one added is returned. The
    // lookup on the view has to search the inner container.
    EXPECT_EQ(f.view->getChildByTag(-1), f.top);
    // A taller frame keeps the inner container's top at the frame's top.
    static_cast<Node*>(f.view)->setContentSize({200, 500});
    // 500 - 900 = -400. Keeping the old -600 would leave the list's top 200 below the frame's top.
    EXPECT_EQ(f.view->getInnerContainerPosition(), Vec2(0, -400));
}

TEST(ScrollView, TapsReachButtonsInsideTheFrameOnly) {
    struct Case {
        const char* name;
        std::function<void(ListFixture&)> setup;
        Steps steps;
        const char* top;
        const char* low;
    };
    // Moves the content up by 100: "low" goes to screen y 100 - 500 + 580 = 180, inside the frame,
    // and "top" to 450, above the frame's upper edge at 400.
    auto scrolledUp = [](ListFixture& f) { f.view->setInnerContainerPosition({0, -500}); };
    // clang-format off
    const std::vector<Case> cases = {
        {"tap", nullptr, {{'t', 200, 350}}, "BE", ""},
        {"a wobble under the threshold", nullptr,
         {{'d', 200, 350}, {'m', 203, 358}, {'u', 203, 358}}, "BME", ""},
        {"a button outside the frame", nullptr, {{'t', 200, 80}}, "", ""},
        {"scrolled into the frame", scrolledUp, {{'t', 200, 180}}, "", "BE"},
        {"scrolled out of the frame", scrolledUp, {{'t', 200, 350}, {'t', 200, 450}}, "", ""},
        {"hidden list", [](ListFixture& f) { f.view->setVisible(false); }, {{'t', 200, 350}}, "",
         ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        // Runs before any touch; the fixture's own start offset of -600 applies where it is null.
        if (c.setup) c.setup(f);
        // The wobble moves 3 across and 8 up, about 8.5 points, which must stay a press: it
        // reports a move and then an end, with no cancel.
        play(f.engine, c.steps);
        EXPECT_EQ(f.topReports.log, c.top);
        EXPECT_EQ(f.lowReports.log, c.low);
    }
}

TEST(ScrollView, DragScrollsByTheWholeDragClampedAndCancelsThePress) {
    struct Case {
        const char* name;
        ScrollView::Direction dir;
        Vec2 from, to;
        // The offset counts the drag from where the finger went down, threshold included: 350 to
        // 450 gives -600 + 100 = -500. In the "back onto it" case the finger passes 380 and
        // returns to 351, giving -599, and the button still reports a cancel because the drag has
        // taken the touch.
        Vec2 offset;
        const char* top;
    };
    using D = ScrollView::Direction;
    // clang-format off
    const std::vector<Case> cases = {
        {"up from a button", D::VERTICAL, {200, 350}, {200, 450}, {0, -500}, "BMMC"},
        {"up from a button and back onto it", D::VERTICAL, {200, 350}, {200, 351}, {0, -599},
         "BMMC"},
        {"up from the frame, past the end", D::VERTICAL, {200, 200}, {200, 1000}, {0, 0}, ""},
        {"down past the start", D::VERTICAL, {200, 350}, {200, 20}, {0, -600}, "BMMC"},
        {"horizontal, left", D::HORIZONTAL, {250, 350}, {150, 360}, {-100, -600}, ""},
        {"horizontal, vertical moves scroll nothing", D::HORIZONTAL, {200, 350}, {200, 100},
         {0, -600}, "BMMC"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        if (c.dir == D::HORIZONTAL) {
            f.view->setDirection(D::HORIZONTAL);
            // Makes room to scroll sideways: x can run from 0 to 200 - 900 = -700, so a drag of
            // -100 is not clamped.
            f.view->setInnerContainerSize({900, 900});  // y stays at 300 - 900 = -600
        }
        // Down, 30 points towards the end point (past the threshold), the end point, up.
        auto step = [](float from, float to) { return to > from ? 30.f : to < from ? -30.f : 0.f; };
        // For the drag from (200, 350) to (200, 450) the touch visits y 350, 380 and 450. The step
        // is 0 on an axis that does not change, which keeps straight drags straight.
        f.engine.down(c.from.x, c.from.y);
        f.engine.move(c.from.x + step(c.from.x, c.to.x), c.from.y + step(c.from.y, c.to.y));
        f.engine.move(c.to.x, c.to.y);
        f.engine.up(c.to.x, c.to.y);
        EXPECT_EQ(f.view->getInnerContainerPosition(), c.offset);
        EXPECT_EQ(f.topReports.log, c.top);
        // The drag state must be gone once the finger lifts, or the next touch would start in the
        // middle of a drag.
        EXPECT_FALSE(f.view->isDragging());
    }
}

TEST(ScrollView, BounceOvershootsWithResistanceAndSettlesBackInFixedFrames) {
    ListFixture f;
    f.view->setBounceEnabled(true);
    f.engine.down(200, 200);
    f.engine.move(200, 0);  // 200 past the start; the rubber band gives at most 300 / 4
    float pulled = f.offsetY();
    // The two bounds place the offset between -675 and -640: well past the limit, yet far less
    // than the 200 the finger moved.
    EXPECT_LT(pulled, -600 - 40);
    EXPECT_GT(pulled, -600 - 75);
    f.engine.up(200, 0);
    EXPECT_TRUE(f.view->isSettling());
    // Settling is counted in frames, so the test can stop one short of the end: the list has moved
    // back from where it was pulled but is not yet at the limit.
    f.engine.frames(ScrollView::kSettleFrames - 1);
    EXPECT_LT(f.offsetY(), -600);
    EXPECT_GT(f.offsetY(), pulled);
    f.engine.frames(1);
    // Compared exactly, so the last frame has to land on the limit and not just come near it.
    EXPECT_EQ(f.offsetY(), -600);
    EXPECT_FALSE(f.view->isSettling());

    // Without bounce the same pull stops at the limit.
    f.view->setBounceEnabled(false);
    f.engine.down(200, 200);
    f.engine.move(200, 0);
    EXPECT_EQ(f.offsetY(), -600);
    f.engine.up(200, 0);
    EXPECT_FALSE(f.view->isSettling());
}

TEST(ScrollView, ClipsWhatLiesOutsideTheFrameAndDrawsTheBarOnlyWhenAsked) {
    ListFixture f(/*render=*/true);
    // Straddles the frame's bottom edge (y 100): covers 80..120 on screen.
    auto* edge = Button::create("red.png");
    // Inner y 600 is screen y 100 - 600 + 600 = 100, so the frame's edge runs through the button's
    // middle.
    edge->setPosition(100, 600);
    f.view->addChild(edge);
    f.view->setScrollBarOpacity(255);
    f.engine.frames(1);
    // The same button is red 10 above the edge and cut off 10 below it, at the next check.
    EXPECT_EQ(Fixture::pixelAt(200, 110), kRed);
    EXPECT_EQ(Fixture::pixelAt(200, 90), kBlack);
    EXPECT_EQ(Fixture::pixelAt(200, 70), kBlack);  // "low" is outside as well
    EXPECT_EQ(Fixture::pixelAt(200, 350), kRed);
    // The bar: 4 wide at x 294..298, a third of the frame long, at the top of the frame.
    uint32_t bar = Fixture::pixelAt(296, 350);
    EXPECT_NE(bar, kBlack);
    // Equal red and green rule out the red button as the source of this pixel.
    EXPECT_EQ(pixelRed(bar), pixelGreen(bar));
    // The bar is 300 * 300 / 900 = 100 long and ends at y 300, so 250 lies beneath it.
    EXPECT_EQ(Fixture::pixelAt(296, 250), kBlack);

    f.view->setScrollBarOpacity(0);
    f.engine.frames(1);
    EXPECT_EQ(Fixture::pixelAt(296, 350), kBlack);
    // The clip ends with the view: a sibling drawn later is whole.
    auto* after = Button::create("green.png");
    // Covers 80..120 like the clipped button did, so y 90, black before, must now be green. A clip
    // left on after the view would cut it.
    after->setPosition(200, 100);
    f.scene->addChild(after);
    f.engine.frames(1);
    EXPECT_EQ(Fixture::pixelAt(200, 90), kGreen);
}

// --- inspection ------------------------------------------------------------------------------

TEST(UiDump, TypesPicturesAndState) {
    ListFixture f;
    auto* item = MenuItemImage::create("red.png", "green.png", nullptr);
    auto* menu = Menu::create(item);
    f.scene->addChild(menu);
    item->setEnabled(false);
    // Gives the item a 20 x 30 part of another picture; the item's size must follow the part and
    // not the whole 40 x 40 picture.
    item->setNormalSpriteFrame("green.png", Rect(0, 0, 20, 30));
    EXPECT_EQ(item->getContentSize(), Size(20, 30));

    nlohmann::json j = f.scene->dump();
    // Child 0 because the fixture added the view before the menu was added.
    const auto& view = j["children"][0];
    EXPECT_EQ(view["type"], "ScrollView");
    // The JSON library compares integers and floating point numbers by value, so whole numbers
    // match here however the offset is stored.
    EXPECT_EQ(view["offset"], nlohmann::json::array({0, -600}));
    // One level deeper than the code that added it suggests: the view's child 0 is the inner
    // container, and the button is that container's first child.
    const auto& topButton = view["children"][0]["children"][0];
    EXPECT_EQ(topButton["type"], "Button");
    EXPECT_EQ(topButton["picture"], "red.png");
    EXPECT_EQ(topButton["enabled"], true);
    const auto& m = j["children"][1];
    EXPECT_EQ(m["type"], "Menu");
    EXPECT_EQ(m["children"][0]["type"], "MenuItem");
    // The name set last, not the "red.png" the item was created with.
    EXPECT_EQ(m["children"][0]["picture"], "green.png");
    EXPECT_EQ(m["children"][0]["enabled"], false);
}
