// The makeup activity driven by real touches at design points: the scene as set up (face parts,
// wardrobe carry-over, tool pages, item columns), the page arrows, choosing a tool, applying and
// removing every tool's items with what they record in setItemValues, the praise, scrolling a
// column, hideAll/showAll, and a second visit.
#include "activities/makeup/Makeup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "plugins/Ads.h"
#include "screens/ScreenFrame.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "support/RunningActivity.h"

namespace {

// Both indices count from 0 while the picture names count from 1, so use(5, 1), the second item of
// tool 5, gives "Makeup_use_item_6_2.png".
std::string use(int t, int i) {
    return "Makeup_use_item_" + std::to_string(t + 1) + "_" + std::to_string(i + 1) + ".png";
}

// What the girl wears from the dress-up activity; 0 means nothing worn. The braces in the tests
// fill the fields in this order, so {3, 2, 0} is hair 3, earrings 2 and no necklace.
struct Counters {
    int hair = 0, earrings = 0, necklace = 0;
};

// A fresh game (as the title leaves it: nine keys at 0) with the makeup scene running.
struct Room : test::RunningActivity {
    explicit Room(int girl = 1, Counters c = {})
        : RunningActivity(
              {.level = 2, .createScene = Makeup::createScene, .girl = girl, .prepare = [c] {
                   hair_cnt = c.hair;
                   earing_cnt = c.earrings;
                   necklash_cnt = c.necklace;
               }}) {}

    static Makeup* m() { return screenAs<Makeup>(); }
    void tap(eng::Node* n) { tapCentre(n); }
    void tapItem(int i) { tap(m()->itemButtons[m()->currentTool][i]); }
    // Through the arrows to the tool's page, then the tool, and its items settled in.
    void chooseTool(int t) {
        while (m()->currentPage != t / 2) {
            tap(m()->currentPage < t / 2 ? m()->nextArrow : m()->prevArrow);
            engine.seconds(0.45);
        }
        engine.seconds(0.5);
        tap(m()->toolSprites[t]);
        engine.seconds(1.05);
        ASSERT_EQ(m()->currentTool, t);
    }
    static int value(const char* key) { return setItemValues.at(key).asInt(); }
};
// The face part each tool puts on (tool order), and its look with nothing applied for girl 2 and
// no wardrobe: the picture and whether it shows.
struct Part {
    // Serves both as the overlay's node name and as its key in setItemValues, so the spelling has
    // to match the game's exactly, "NackLace" included.
    const char* name;
    eng::Vec2 at;
    const char* picture;
    // Also decides what removing an item does: a part that shows by default gets its picture back,
    // while one that does not is hidden and keeps the last item's picture.
    bool visible;
};
// The rows stand in tool order, because the tests index them by tool. The pictures hold for girl 2
// only, so tests that compare them build Room r(2); the eyes are the exception, with girl 1's
// picture on girl 2 as well.
const Part kParts[Makeup::kTools] = {
    {"Blush", {399, 454}, "Makeup_use_item_1_7.png", false},
    {"EyeShadow", {396, 556}, "Makeup_use_item_2_2.png", false},
    {"EyeLash", {399, 559}, "Makeup_use_item_3_1.png", true},
    {"EyeBrow", {396, 604}, "Girl_2_Makeup_eye_brow.png", true},
    {"EyeBall", {397, 548}, "Girl_1_Makeup_eye_ball.png", true},
    {"EarRing", {396, 406}, "Makeup_use_item_6_2.png", false},
    {"Hair", {386, 512}, "Girl_2_Makeup_hair.png", true},
    {"Lips", {398, 402}, "Girl_2_Makeup_lips.png", true},
    {"NackLace", {388, 195}, "Makeup_use_item_9_1.png", false},
};

}  // namespace

TEST(Makeup, SetUpShowsTheGirlsDefaultFaceToolsZeroAndOneAndColumnZero) {
    Room r(2);
    Makeup* m = r.m();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(how_open, 1);
    ASSERT_NE(Makeup_setting, nullptr);
    EXPECT_EQ(Makeup_setting->getParent(), m);
    EXPECT_EQ(Makeup_setting->getLocalZOrder(), 1000);
    EXPECT_TRUE(eng::EventDispatcher::get().isEnabled());

    EXPECT_EQ(m->girl->getFile(), "Girl_2_Makeup_char.png");
    EXPECT_EQ(m->girl->getPosition(), eng::Vec2(384, 545));
    EXPECT_EQ(m->eyeWhite->getParent(), m->girl);
    EXPECT_EQ(m->eyeWhite->getLocalZOrder(), -1);
    for (int t = 0; t < Makeup::kTools; ++t) {
        SCOPED_TRACE(kParts[t].name);
        eng::Sprite* o = m->overlays[t];
        EXPECT_EQ(o->getParent(), m->girl);
        EXPECT_EQ(o->getName(), kParts[t].name);
        EXPECT_EQ(o->getFile(), kParts[t].picture);
        EXPECT_EQ(o->isVisible(), kParts[t].visible);
        EXPECT_EQ(o->getPosition(), kParts[t].at);
    }
    // Set-up order on the girl: eye white, eyes, lips, blush, brows, necklace, shadow, lashes,
    // hair, earrings.
    std::vector<eng::Node*> parts{m->eyeWhite};
    // The numbers are tools in the order their overlays are added. The whole child list is
    // compared, so an extra child on the girl or two swapped parts fail the test.
    for (int t : {4, 7, 0, 3, 8, 1, 2, 6, 5}) parts.push_back(m->overlays[t]);
    std::vector<eng::Node*> onGirl;
    for (auto& c : m->girl->getChildren()) onGirl.push_back(c.get());
    EXPECT_EQ(onGirl, parts);

    // The layer's drawing order at z 0.
    std::vector<eng::Node*> want{m->background, m->girl, m->toolPanel, m->itemPanel};
    // Page layers and item columns alternate while there are pages: page 0, column 0, page 1,
    // column 1, up to page 4, column 4, and then columns 5 to 8 alone.
    for (int t = 0; t < Makeup::kTools; ++t) {
        if (t < Makeup::kPages) want.push_back(m->pageLayers[t]);
        want.push_back(m->itemLists[t]);
    }
    want.push_back(m->nextArrow);
    want.push_back(m->prevArrow);
    std::vector<eng::Node*> atZero;
    // The filter leaves out what sits higher, such as the settings overlay at 1000 and the sparks
    // at 100.
    for (auto& c : m->getChildren())
        if (c->getLocalZOrder() == 0) atZero.push_back(c.get());
    EXPECT_EQ(atZero, want);

    // Two tools a page, tool 8 alone on the last; only page 0 in view.
    const int perPage[Makeup::kPages] = {2, 2, 2, 2, 1};
    for (int p = 0; p < Makeup::kPages; ++p) {
        EXPECT_EQ(m->pageLayers[p]->getChildren().size(), size_t(perPage[p]));
        // Pages not yet visited wait at x 1536, two page widths of 768 to the right. Once turned
        // past, a page rests one width away instead, at -768 or 768.
        EXPECT_EQ(m->pageLayers[p]->getPosition(), p == 0 ? eng::Vec2(0, 0) : eng::Vec2(1536, 0));
    }
    for (int t = 0; t < Makeup::kTools; ++t)
        EXPECT_EQ(m->toolSprites[t]->getParent(), m->pageLayers[t / 2]) << t;
    EXPECT_EQ(m->toolAccents[0]->getParent(), m->toolSprites[0]);
    EXPECT_EQ(m->toolAccents[1]->getParent(), m->toolSprites[1]);
    EXPECT_EQ(m->nextArrow->getOpacity(), 255);
    EXPECT_EQ(m->prevArrow->getOpacity(), 150);
    EXPECT_TRUE(m->prevArrow->isFlippedX());

    // Item tags 0..89; only column 0 shows.
    for (int t = 0; t < Makeup::kTools; ++t) {
        EXPECT_EQ(m->itemLists[t]->isVisible(), t == 0);
        for (int i = 0; i < Makeup::kItems; ++i) {
            // The tag packs tool and item into one number: 47 is item 7 of tool 4. This stays
            // unique only while a tool has at most ten items.
            EXPECT_EQ(m->itemButtons[t][i]->getTag(), 10 * t + i);
            EXPECT_EQ(m->itemButtons[t][i]->getParent(), m->itemLists[t]->getInnerContainer());
        }
    }
    // The one running action is the pulse that marks the current tool.
    EXPECT_EQ(m->toolSprites[0]->getNumberOfRunningActions(), 1);
    EXPECT_EQ(m->toolSprites[1]->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(m->sparkA->isActive());
    EXPECT_FALSE(m->sparkB->isActive());
    EXPECT_EQ(m->sparkA->getLocalZOrder(), 100);

    // The pulse: up to 1.1 in 0.3 s, back in the next 0.3 s.
    r.engine.seconds(0.3);
    // The constructor has already run a frame, so the pulse is slightly past its peak here; the
    // tolerance of 0.01 takes that in.
    EXPECT_NEAR(m->toolSprites[0]->getScale(), 1.1f, 0.01f);
    r.engine.seconds(0.3);
    EXPECT_NEAR(m->toolSprites[0]->getScale(), 1.0f, 0.01f);
}

TEST(Makeup, ColumnItemsFallIntoPlaceWithinOneSecondAtTheirToolsPitch) {
    Room r;
    Makeup* m = r.m();
    // Items are 104 x 100: column 0 is 1.5 items a step (inner 1500 high), column 1 one (1000).
    auto expectColumn = [&](int t, float top, float pitch, float above) {
        // Item 0 is at the top and each next one a pitch lower: in column 0 item 9 rests at 1450 -
        // 150 * 9 = 100, in column 1 at 950 - 100 * 9 = 50.
        for (int i = 0; i < Makeup::kItems; ++i)
            EXPECT_EQ(m->itemButtons[t][i]->getPosition(), eng::Vec2(52, top - pitch * i + above))
                << "tool " << t << " item " << i;
    };
    // Item 9 comes to rest at 100, so above 1100 means it still has more than 1000 to fall.
    EXPECT_GT(m->itemButtons[0][9]->getPositionY(), 1100);  // still falling
    r.engine.seconds(1.0);
    expectColumn(0, 1450, 150, 0);
    EXPECT_EQ(m->itemLists[0]->getInnerContainerSize(), eng::Size(104, 1500));
    EXPECT_EQ(m->itemLists[0]->getContentSize(), eng::Size(104, 650));

    r.tap(m->toolSprites[1]);
    // The bound is each item's resting height plus 1000, and it must be checked before any more
    // time is run, while the fall has barely begun.
    for (int i = 0; i < Makeup::kItems; ++i)  // dropped in again from above the window
        EXPECT_GT(m->itemButtons[1][i]->getPositionY(), 950 - 100 * i + 1000) << i;
    r.engine.seconds(1.0);
    expectColumn(1, 950, 100, 0);
}

// A counter of n shows item picture n, and 0 leaves the default. Earrings 0 and earrings 2 end
// with the same file, "Makeup_use_item_6_2.png", so only visibility tells them apart.
TEST(Makeup, WardrobeCountersDressTheGirlAtSetUp) {
    struct Case {
        Counters c;
        const char *earrings, *hair, *necklace;
        bool earringsShown, necklaceShown;
    } cases[] = {
        {{0, 0, 0},
         "Makeup_use_item_6_2.png",
         "Girl_1_Makeup_hair.png",
         "Makeup_use_item_9_1.png",
         false,
         false},
        {{3, 2, 0},
         "Makeup_use_item_6_2.png",
         "Makeup_use_item_7_3.png",
         "Makeup_use_item_9_1.png",
         true,
         false},
        {{10, 7, 4},
         "Makeup_use_item_6_7.png",
         "Makeup_use_item_7_10.png",
         "Makeup_use_item_9_4.png",
         true,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hair);
        // Each case gets its own Room, since the counters are read at set-up; the Room goes at the
        // end of the turn, before the next one starts.
        Room r(1, k.c);
        Makeup* m = r.m();
        EXPECT_EQ(m->overlays[5]->getFile(), k.earrings);
        EXPECT_EQ(m->overlays[5]->isVisible(), k.earringsShown);
        EXPECT_EQ(m->overlays[6]->getFile(), k.hair);
        EXPECT_TRUE(m->overlays[6]->isVisible());
        EXPECT_EQ(m->overlays[8]->getFile(), k.necklace);
        EXPECT_EQ(m->overlays[8]->isVisible(), k.necklaceShown);
        EXPECT_EQ(hair_cnt, k.c.hair);  // read, never written
    }
}

TEST(Makeup, EveryToolsItemGoesOnItsFacePartAndComesOffAgain) {
    // Where the spark burst appears for each tool, in tool order. Row 5 is one ear only; the
    // second spark's place is checked separately below.
    const eng::Vec2 sparkAt[Makeup::kTools] = {{402, 390}, {392, 574}, {392, 574},
                                               {395, 638}, {396, 569}, {245, 487},
                                               {371, 846}, {395, 430}, {381, 251}};
    Room r(2);
    Makeup* m = r.m();
    for (int t = 0; t < Makeup::kTools; ++t) {
        SCOPED_TRACE(kParts[t].name);
        r.chooseTool(t);
        // Gives items 0 to 3. At a pitch of 150, item 3 rests at 1000, above the window's lower
        // edge at 1500 - 650 = 850, while item 4 would be centred right on that edge.
        const int i = t % 4;  // an item in view without scrolling
        const std::string key = kParts[t].name;
        eng::Sprite* o = m->overlays[t];

        r.engine.clearJournal();
        r.tapItem(i);
        EXPECT_EQ(r.effects("tool_particle.mp3"), 1);
        EXPECT_EQ(o->getFile(), use(t, i));
        EXPECT_TRUE(o->isVisible());
        // The map holds the item counted from 1, which leaves 0 free to mean nothing applied.
        EXPECT_EQ(Room::value(kParts[t].name), i + 1);
        EXPECT_TRUE(r.logged("map[" + key + "] = " + std::to_string(i + 1)));
        EXPECT_TRUE(m->itemSelected[t][i]);
        EXPECT_TRUE(m->sparkA->isActive());
        EXPECT_EQ(m->sparkA->getPosition(), sparkAt[t]);
        EXPECT_EQ(m->sparkB->isActive(), t == 5);  // both ears
        if (t == 5) {
            EXPECT_EQ(m->sparkB->getPosition(), eng::Vec2(551, 486));
        }

        r.engine.seconds(0.5);
        // Both sparks are stopped by hand so that sparkA being active after the next tap proves
        // the removal started it again.
        m->sparkA->stopSystem();
        m->sparkB->stopSystem();
        r.engine.clearJournal();
        r.logLines.clear();
        r.tapItem(i);
        EXPECT_EQ(r.effects("tool_particle.mp3"), 1);
        EXPECT_TRUE(m->sparkA->isActive());
        // Brows go back to "Girl_2_Makeup_eye_brow.png" and show; blush keeps the removed item's
        // picture but is hidden.
        EXPECT_EQ(o->getFile(), kParts[t].visible ? kParts[t].picture : use(t, i));
        EXPECT_EQ(o->isVisible(), kParts[t].visible);
        EXPECT_EQ(Room::value(kParts[t].name), 0);
        EXPECT_TRUE(r.logged("map[" + key + "] = 0"));
        EXPECT_FALSE(m->itemSelected[t][i]);
    }
}

TEST(Makeup, ASecondItemOfAToolReplacesTheFirstAndOtherKeysStayUntouched) {
    Room r;
    Makeup* m = r.m();
    setItemValues["Lips"] = 4;  // from an earlier visit
    r.chooseTool(1);
    r.tapItem(1);
    r.tapItem(4);
    EXPECT_EQ(Room::value("EyeShadow"), 5);
    EXPECT_EQ(m->overlays[1]->getFile(), use(1, 4));
    // At most one item of a tool is marked, so applying item 4 must also clear the mark on item 1.
    // Without that, the next tap on item 1 would count as a removal.
    for (int i = 0; i < Makeup::kItems; ++i) EXPECT_EQ(m->itemSelected[1][i], i == 4) << i;
    r.tapItem(1);  // not applied any more: applies again rather than removing
    EXPECT_EQ(Room::value("EyeShadow"), 2);
    EXPECT_TRUE(m->overlays[1]->isVisible());
    EXPECT_EQ(Room::value("Lips"), 4);
    EXPECT_EQ(Room::value("Blush"), 0);
}

TEST(Makeup, PraiseFollowsAboutOneApplicationInThreeAndNeverARemoval) {
    Room r;
    r.engine.seconds(1.0);
    // Counts the applications that were praised, not all 90 of them.
    int applied = 0;
    for (int n = 0; n < 90; ++n) {
        r.engine.clearJournal();
        // The first tap of each turn applies item 0 and the second takes it off, so every turn
        // starts with nothing applied.
        r.tapItem(0);
        EXPECT_LE(r.praises(), 1);
        applied += r.praises();
        r.engine.clearJournal();
        r.tapItem(0);
        EXPECT_EQ(r.praises(), 0);
        EXPECT_EQ(r.effects("tool_particle.mp3"), 1);
    }
    // The limits lie 15 either side of the mean, over three standard deviations, so chance alone
    // rarely breaks them.
    EXPECT_GE(applied, 15);  // binomial(90, 1/3): mean 30, sd 4.5
    EXPECT_LE(applied, 45);
}

TEST(Makeup, ArrowsTurnThePagesBounceAndDimAtTheEnds) {
    Room r;
    Makeup* m = r.m();
    r.tap(m->prevArrow);  // dimmed at page 0
    EXPECT_EQ(m->currentPage, 0);
    EXPECT_EQ(m->prevArrow->getNumberOfRunningActions(), 0);

    r.tap(m->nextArrow);
    EXPECT_EQ(m->currentPage, 1);
    EXPECT_EQ(m->prevArrow->getOpacity(), 255);
    // The single action is page 0 sliding out.
    EXPECT_EQ(m->pageLayers[0]->getNumberOfRunningActions(), 1);
    r.engine.seconds(0.2);
    r.tap(m->nextArrow);  // still bouncing
    EXPECT_EQ(m->currentPage, 1);
    // This makes 0.45 s since the tap that turned to page 1: the bounce is over, but the slide is
    // not.
    r.engine.seconds(0.25);
    r.tap(m->nextArrow);  // pages still sliding: the arrow does not wait for them
    EXPECT_EQ(m->currentPage, 2);
    r.engine.seconds(0.8);
    EXPECT_EQ(m->pageLayers[1]->getPosition(), eng::Vec2(-768, 0));
    EXPECT_EQ(m->pageLayers[2]->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(m->nextArrow->getScaleX(), 1.0f);

    for (int p = 3; p <= 4; ++p) {
        r.tap(m->nextArrow);
        r.engine.seconds(0.45);
        EXPECT_EQ(m->currentPage, p);
    }
    EXPECT_EQ(m->nextArrow->getOpacity(), 150);
    r.tap(m->nextArrow);
    EXPECT_EQ(m->currentPage, 4);
    EXPECT_EQ(m->nextArrow->getNumberOfRunningActions(), 0);

    r.tap(m->prevArrow);
    EXPECT_EQ(m->currentPage, 3);
    EXPECT_EQ(m->nextArrow->getOpacity(), 255);
    r.engine.seconds(0.8);
    // A page left by going back rests at 768, not at the 1536 where it first waited.
    EXPECT_EQ(m->pageLayers[4]->getPosition(), eng::Vec2(768, 0));
    EXPECT_EQ(m->pageLayers[3]->getPosition(), eng::Vec2(0, 0));
    for (int p = 2; p >= 0; --p) {
        r.engine.seconds(0.45);
        r.tap(m->prevArrow);
        EXPECT_EQ(m->currentPage, p);
    }
    EXPECT_EQ(m->prevArrow->getOpacity(), 150);
}

TEST(Makeup, AToolIsChosenOnlyWhenItsPageRestsInViewAndTheCurrentToolIsLeftAlone) {
    Room r;
    Makeup* m = r.m();
    // The first drop has to be over, or the count of 0 running actions on the item below would not
    // show that no new drop began.
    r.engine.seconds(1.0);
    r.tap(m->toolSprites[0]);  // the current tool: no new pulse, no new drop
    EXPECT_EQ(m->toolSprites[0]->getNumberOfRunningActions(), 1);
    EXPECT_EQ(m->itemButtons[0][0]->getNumberOfRunningActions(), 0);

    // About 1.15 s into a 0.6 s cycle the pulse is on its way down and just above 1, which the
    // check that s exceeds 1 relies on; a slightly longer wait would bring it back to 1.
    r.engine.seconds(0.15);  // mid-pulse: the old tool keeps the scale it reached
    const float s = m->toolSprites[0]->getScale();
    r.tap(m->toolSprites[1]);
    EXPECT_EQ(m->currentTool, 1);
    EXPECT_EQ(m->toolSprites[0]->getNumberOfRunningActions(), 0);
    EXPECT_EQ(m->toolSprites[0]->getScale(), s);
    EXPECT_GT(s, 1.0f);
    EXPECT_EQ(m->toolSprites[1]->getNumberOfRunningActions(), 1);
    EXPECT_FALSE(m->itemLists[0]->isVisible());
    EXPECT_TRUE(m->itemLists[1]->isVisible());

    // Page 1 on its way in: its tools cannot be chosen until it rests at x 0.
    r.tap(m->nextArrow);
    r.engine.seconds(0.5);
    // A fixed point is used because the sprite is still moving, and centre() would follow it
    // instead of touching its resting place.
    r.engine.tap(237, 140);  // where tool 2 comes to rest
    EXPECT_EQ(m->currentTool, 1);
    r.engine.seconds(0.35);
    r.engine.tap(237, 140);
    EXPECT_EQ(m->currentTool, 2);

    // A tap on nothing changes nothing; the end of every touch is logged.
    r.logLines.clear();
    r.engine.tap(100, 600);
    EXPECT_EQ(m->currentTool, 2);
    EXPECT_EQ(m->currentPage, 1);
    EXPECT_TRUE(r.logged("Vec2(POSX*100,POSY*600)"));
}

TEST(Makeup, ScrollingAColumnReachesItsLastItemAndADragAppliesNothing) {
    Room r;
    Makeup* m = r.m();
    r.engine.seconds(1.0);
    r.engine.clearJournal();
    for (int drag = 0; drag < 2; ++drag) {  // 2 x 600 up; the column is 850 longer than its frame
        r.engine.down(677, 300);
        for (int k = 1; k <= 30; ++k) {
            r.engine.move(677, 300 + 20 * k);
            r.engine.frames(1);
        }
        r.engine.up(677, 900);
        r.engine.seconds(0.5);  // settle back from the overshoot
    }
    EXPECT_EQ(r.effects("tool_particle.mp3"), 0);
    EXPECT_EQ(m->itemLists[0]->getInnerContainerPosition(), eng::Vec2(0, 0));  // bottom in view
    r.tapItem(9);
    EXPECT_EQ(Room::value("Blush"), 10);
    EXPECT_EQ(m->overlays[0]->getFile(), "Makeup_use_item_1_10.png");
    // Another item replaces the last one, whose flag goes down with the others: tapped again, the
    // last item is applied again rather than removed.
    r.tapItem(8);
    for (int i = 0; i < Makeup::kItems; ++i) EXPECT_EQ(m->itemSelected[0][i], i == 8) << i;
    r.tapItem(9);
    EXPECT_EQ(Room::value("Blush"), 10);
}

TEST(Makeup, HideAllAndShowAllActOnTheColumnOfTheToolCurrentAtTheCall) {
    Room r;
    Makeup* m = r.m();
    m->hideAll();
    EXPECT_FALSE(m->itemLists[0]->isVisible());
    m->showAll();
    EXPECT_TRUE(m->itemLists[0]->isVisible());

    // Column 0 was the last one hidden and shown, so this catches a showAll that brings back an
    // earlier column along with the current one.
    r.tap(m->toolSprites[1]);
    m->hideAll();
    EXPECT_FALSE(m->itemLists[1]->isVisible());
    EXPECT_FALSE(m->itemLists[0]->isVisible());
    m->showAll();
    EXPECT_TRUE(m->itemLists[1]->isVisible());
    EXPECT_FALSE(m->itemLists[0]->isVisible());
}

TEST(Makeup, ANewVisitStartsFreshWhileTheMapKeepsTheChoices) {
    Room r;
    r.engine.seconds(1.0);
    r.tapItem(1);
    ASSERT_EQ(Room::value("Blush"), 2);

    // Out through the overlay's menu button to the hub, and back in by its makeup tile.
    r.tap(Makeup_setting->settingButton);
    // Time for the overlay's menu to come out, so that its button is in place to be tapped.
    r.engine.seconds(1.8);
    r.tap(Makeup_setting->levelButton);
    r.engine.seconds(0.3);
    ASSERT_EQ(Room::screen()->className(), "LevelScreen");
    // The hub takes no input for its first 2 s, and an earlier tap on the tile would be lost.
    r.engine.seconds(2.0);
    r.engine.tap(574, 710);
    r.engine.seconds(0.5);
    // The first scene's Makeup has been replaced, so the pointer is fetched anew.
    Makeup* m = Room::m();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Room::value("Blush"), 2);
    EXPECT_FALSE(m->overlays[0]->isVisible());
    EXPECT_FALSE(m->itemSelected[0][1]);
    EXPECT_EQ(m->currentTool, 0);
    EXPECT_EQ(m->currentPage, 0);
    r.engine.seconds(1.0);
    r.tapItem(1);  // not applied in this visit: applies rather than removes
    // A removal would have written 0 here, so the unchanged 2 shows that the tap applied the item.
    EXPECT_EQ(Room::value("Blush"), 2);
    EXPECT_TRUE(m->overlays[0]->isVisible());
}
