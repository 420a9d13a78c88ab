// The dress-up scene driven by real touches through the engine: the girl with the makeup and the
// wardrobe carried over, the tab and item columns, putting items on and taking them off with the
// counters, sounds, sparkle and praise, the tab switch, what is ignored, the touch-point log, and
// a visit through the hub that keeps what was worn. setItemValues and the counters are set by hand
// where the makeup activity or an earlier visit would have set them.
#include "activities/dressup/DressUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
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

namespace eng {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of Vec2. A failed comparison then prints points such as (75, 784) instead of raw bytes.
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng

namespace {

using eng::Sprite;
using eng::Vec2;

// Fills one number into a printf pattern: "dressup_use_cap_%d.png" with 5 gives
// "dressup_use_cap_5.png". The pattern may hold one int conversion at most, and text beyond 95
// characters is cut off.
std::string fmt(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// The dress-up running as the hub leaves it, the makeover reset as the title screen leaves it.
// `prepare` runs before the scene is made (to stand for the makeup activity and earlier visits).
struct DressUp : test::RunningActivity {
    // The scene made by the constructor, not owned here. It isn't looked up again after a scene
    // change, so a test that leaves the scene asks current() instead.
    dressup_view* view = nullptr;

    explicit DressUp(int girl = 1, const std::function<void()>& prepare = {})
        : RunningActivity({.level = 3,
                           .createScene = dressup_view::createScene,
                           .girl = girl,
                           .prepare = prepare}) {
        view = current();
    }

    static dressup_view* current() { return screenAs<dressup_view>(); }
    // Scrolls the button's column so that the button is inside its frame, then taps it.
    void tap(eng::Node* button) {
        for (eng::Node* n = button->getParent(); n; n = n->getParent())
            if (auto* list = dynamic_cast<eng::ui::ScrollView*>(n)) {
                list->setInnerContainerPosition({0, 350 - button->getPositionY()});
                break;
            }
        const Vec2 p = onScreen(button);
        engine.tap(p.x, p.y);
        engine.frames(1);
    }
    void tapTab(int c) { tap(view->categoryButtons[c]); }
    void tapItem(int c, int n) { tap(view->itemButtons[c][n]); }
};

// The number of the item worn in category c, 0 for none; it is not a count of items. The order is
// that of the tabs, and c must be 1 to 7: category 5, the shoes, is kept in sox_cnt.
int counterOf(int c) {
    const int* counters[] = {&hair_cnt, &cap_cnt,   &earing_cnt, &necklash_cnt,
                             &sox_cnt,  &dress_cnt, &skaf_cnt};
    return *counters[c - 1];
}

// What the girl shows for each wardrobe category: its picture (the necklace is rebuilt on every
// put-on, so it is looked up each time).
Sprite* wornSprite(dressup_view* v, int c) {
    // The array is filled from the view's members at each call, so a replaced necklace is found
    // under its new address. Its order must match that of counterOf.
    Sprite* s[] = {v->hair, v->cap, v->earrings, v->necklace, v->shoes, v->dress, v->scarf};
    return s[c - 1];
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

TEST(DressUpScene, SetUpBuildsTheGirlWithHerOwnDefaultsAndNothingWorn) {
    // Girl 2 rather than the default 1, so that a scene which ignored the choice and showed girl
    // 1's hair, lips or brows would fail.
    DressUp d(2);
    dressup_view* v = d.view;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(how_open, 0);
    ASSERT_NE(dressup_setting, nullptr);
    EXPECT_EQ(dressup_setting->getParent(), v);
    EXPECT_EQ(dressup_setting->getLocalZOrder(), 1000);
    EXPECT_TRUE(eng::EventDispatcher::get().isEnabled());
    bool banner = false;
    for (auto& e : d.engine.journal("ads"))
        if (e["op"] == "show" && e["placement"] == "home") banner = true;
    EXPECT_TRUE(banner);

    // The expected look of each part with nothing chosen. Unworn things such as the cap already
    // hold picture 1 and are merely hidden, so the file name alone doesn't tell whether something
    // is worn; the last column does.
    struct Part {
        Sprite* s;
        const char* picture;
        Vec2 at;
        int z;
        bool visible;
    } parts[] = {
        {v->body, "dressup_body_char_2.png", {359, 457}, 2, true},
        {v->eyeWhite, "dressup_char_1_eyewhite.png", {348, 819}, 0, true},
        {v->eyeBall, "dressup_char_2_eyeball.png", {348, 820}, 0, true},
        {v->eyeBrow, "dressup_char_2_eyebrow.png", {348, 836}, 3, true},
        {v->hair, "dressup_char_2_hair.png", {346.061f, 811.508f}, 6, true},
        {v->lips, "dressup_char_2_lips.png", {348, 778}, 2, true},
        {v->dress, "character_default_dress.png", {339.07f, 432.13f}, 2, true},
        {v->shoes, "dressup_use_shoes_1.png", {378, 180.54f}, 2, false},
        {v->cap, "dressup_use_cap_1.png", {357.04f, 872.41f}, 6, false},
        {v->scarf, "dressup_use_skaf_1.png", {366.02f, 630.8f}, 6, false},
        {v->necklace, "dressup_use_necklash_1.png", {346, 719}, 5, false},
        {v->earrings, "dressup_use_earring_1.png", {347, 782}, 7, false},
        {v->blush, "dressup_blush_use_1.png", {347.06f, 790.54f}, 5, true},
        {v->eyeShadow, "dressup_eyeshadow_use_1.png", {346.06f, 823.49f}, 3, false},
        {v->eyeLash, "dressup_eyelash_use_1.png", {347.06f, 824.49f}, 4, false},
    };
    // Guards the table itself: a part added to the girl without a row here fails the test instead
    // of going unchecked. It also stops before the loop if a part is lacking.
    ASSERT_EQ(v->characterLayer->getChildren().size(), std::size(parts));
    for (const Part& p : parts) {
        SCOPED_TRACE(p.picture);
        ASSERT_NE(p.s, nullptr);
        EXPECT_EQ(p.s->getParent(), v->characterLayer);
        EXPECT_EQ(p.s->getFile(), p.picture);
        EXPECT_EQ(p.s->getPosition(), p.at);
        EXPECT_EQ(p.s->getLocalZOrder(), p.z);
        EXPECT_EQ(p.s->isVisible(), p.visible);
        EXPECT_EQ(p.s->getScaleX(), 1.0f);
    }
    EXPECT_EQ(v->characterLayer->getPosition(), Vec2(0, 0));

    // The layer's own children, bottom to top.
    EXPECT_EQ(v->background->getFile(), "dressup-bg.png");
    EXPECT_EQ(v->background->getPosition(), Vec2(384, 512));
    EXPECT_EQ(v->categoryPanel->getPosition(), Vec2(85, 488));
    EXPECT_EQ(v->categoryPanel->getScaleX(), -1.0f);  // mirrored
    EXPECT_EQ(v->categoryPanel->getLocalZOrder(), 2);
    EXPECT_EQ(v->itemPanel->getPosition(), Vec2(676, 488));
    EXPECT_EQ(v->itemPanel->getLocalZOrder(), 2);
    // Two steps up: from the button to the column's inner container, then to the scrolling column
    // itself.
    auto* tabColumn = v->categoryButtons[1]->getParent()->getParent();
    EXPECT_EQ(tabColumn->getParent(), v);
    EXPECT_EQ(tabColumn->getPosition(), Vec2(0, 150));
    EXPECT_EQ(tabColumn->getLocalZOrder(), 2);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(v->itemLists[c]->getPosition(), Vec2(610, 150));
        EXPECT_EQ(v->itemLists[c]->getLocalZOrder(), 3);
        // All seven lists lie at the same place, so just one may be visible at a time; at the
        // start it is the hair list.
        EXPECT_EQ(v->itemLists[c]->isVisible(), c == 1);
        EXPECT_EQ(v->itemLists[c]->getContentSize(), eng::Size(184, 700));
    }
    EXPECT_EQ(v->spark->getPosition(), Vec2(58, 100));
    EXPECT_EQ(v->spark->getLocalZOrder(), 10);
    EXPECT_FALSE(v->spark->isActive());
    // No button carries the tag 0: tabs have 1 to 7 and items 11 to 80. So 0 means that nothing
    // has been tapped yet.
    EXPECT_EQ(v->lastTag, 0);
    // The number that the next logged point will carry, not how many were logged, hence 1 at the
    // start.
    EXPECT_EQ(v->panelPointCount, 1);
}

// Each case sets the globals before the scene is built and looks at one part. Where makeup and
// wardrobe both have a value, the makeup must win: hair 4 from the makeup and a counter of 7 show
// hair picture 4. Zero, negative and missing values all fall back to the part's default look.
TEST(DressUpScene, CarriesOverTheMakeupAndWhatWasWornBefore) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        // A pointer to member, since the view doesn't exist yet when the table is made; each case
        // applies it to the view of its own scene.
        Sprite* dressup_view::*part;
        const char* picture;
        bool visible;
    } cases[] = {
        {"makeup hair wins", [] { setItemValues["Hair"] = 4, hair_cnt = 7; }, &dressup_view::hair,
         "dressup_use_hair_4.png", true},
        {"worn hair", [] { hair_cnt = 7; }, &dressup_view::hair, "dressup_use_hair_7.png", true},
        {"worn necklace", [] { necklash_cnt = 2; }, &dressup_view::necklace,
         "dressup_use_necklash_2.png", true},
        {"makeup necklace wins", [] { setItemValues["NackLace"] = 9, necklash_cnt = 2; },
         &dressup_view::necklace, "dressup_use_necklash_9.png", true},
        {"makeup earrings win", [] { setItemValues["EarRing"] = 1, earing_cnt = 6; },
         &dressup_view::earrings, "dressup_use_earring_1.png", true},
        {"worn earrings", [] { earing_cnt = 6; }, &dressup_view::earrings,
         "dressup_use_earring_6.png", true},
        {"lips", [] { setItemValues["Lips"] = 3; }, &dressup_view::lips, "dressup_lips_use_3.png",
         true},
        {"brows", [] { setItemValues["EyeBrow"] = 10; }, &dressup_view::eyeBrow,
         "dressup_eyebrow_use_10.png", true},
        {"eyes", [] { setItemValues["EyeBall"] = 5; }, &dressup_view::eyeBall,
         "dressup_eyeball_use_5.png", true},
        {"blush", [] { setItemValues["Blush"] = 8; }, &dressup_view::blush,
         "dressup_blush_use_8.png", true},
        {"eye shadow", [] { setItemValues["EyeShadow"] = 2; }, &dressup_view::eyeShadow,
         "dressup_eyeshadow_use_2.png", true},
        {"lashes", [] { setItemValues["EyeLash"] = 6; }, &dressup_view::eyeLash,
         "dressup_eyelash_use_6.png", true},
        {"dress", [] { dress_cnt = 3; }, &dressup_view::dress, "dressup_use_dress_3.png", true},
        {"shoes", [] { sox_cnt = 10; }, &dressup_view::shoes, "dressup_use_shoes_10.png", true},
        {"cap", [] { cap_cnt = 1; }, &dressup_view::cap, "dressup_use_cap_1.png", true},
        {"scarf", [] { skaf_cnt = 5; }, &dressup_view::scarf, "dressup_use_skaf_5.png", true},
        {"negative is none", [] { setItemValues["EyeShadow"] = -3; }, &dressup_view::eyeShadow,
         "dressup_eyeshadow_use_1.png", false},
        {"missing key is none", [] { setItemValues.erase("Lips"); }, &dressup_view::lips,
         "dressup_char_1_lips.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so its resets run before `prepare` and a value set by one
        // case doesn't reach the next.
        DressUp d(1, c.prepare);
        ASSERT_NE(d.view, nullptr);
        Sprite* s = d.view->*c.part;
        EXPECT_EQ(s->getFile(), c.picture);
        EXPECT_EQ(s->isVisible(), c.visible);
        // Shown as worn, but not marked as chosen in this scene.
        for (auto& row : d.view->itemSelected)
            for (bool flag : row) EXPECT_FALSE(flag);
    }
    // The table checks only the picture for a missing key. This scene checks that the fallback to
    // 0 is also reported in the log.
    DressUp missing(1, [] { setItemValues.erase("Lips"); });
    EXPECT_TRUE(missing.logged("dressup: no makeup value under \"Lips\", taken as 0"));
}

TEST(DressUpScene, TabsAndTheHairItemsFallIntoTheirPanelsWithinOneSecond) {
    DressUp d;
    dressup_view* v = d.view;
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(v->categoryButtons[c]->getTag(), c);
        EXPECT_EQ(v->categoryButtons[c]->getNormalFile(), fmt("panel_image_%d.png", c));
        EXPECT_TRUE(d.logged(fmt("left_item[%d] tag ", c) + std::to_string(c)));
        // The tag packs category and item into one number: item 7 of category 4 has 47. Item 10 of
        // category 1 has 20, so the tens digit alone doesn't give the category.
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(v->itemButtons[c][n]->getTag(), 10 * c + n);
    }
    EXPECT_EQ(v->itemButtons[4][7]->getNormalFile(), "dressup_thumb_necklash_7.png");
    // One line from each category, each with another item, checks the label and the tag together:
    // item 10 of the caps is 10 * 2 + 10 = 30.
    for (const char* line :
         {"hairrr_item[1] tag 11", "cap_item[10] tag 30", "earing_item[2] tag 32",
          "necklash_item[3] tag 43", "sandle_item[4] tag 54", "dress_item[5] tag 65",
          "skaf_item[6] tag 76"})
        EXPECT_TRUE(d.logged(line)) << line;

    d.engine.seconds(0.5);
    // The screen is 1024 points high, so the first item is still above its top edge after half the
    // time.
    EXPECT_GT(DressUp::onScreen(v->itemButtons[1][1]).y, 1024);  // still falling
    d.engine.seconds(0.5);
    // Tab 1 and hair item 1 at the top of their columns, inside their panels.
    EXPECT_EQ(DressUp::onScreen(v->categoryButtons[1]), Vec2(75, 784));
    EXPECT_EQ(DressUp::onScreen(v->itemButtons[1][1]), Vec2(682, 740));
    const eng::Rect left = v->categoryPanel->getBoundingBox();
    const eng::Rect right = v->itemPanel->getBoundingBox();
    for (int c = 1; c <= 7; ++c) {
        const Vec2 p = DressUp::onScreen(v->categoryButtons[c]);
        EXPECT_GT(p.x, left.origin.x);
        EXPECT_LT(p.x, left.origin.x + left.size.width);
        // No running action means that the fall has ended and also that no tab pulses before one
        // has been tapped.
        EXPECT_EQ(v->categoryButtons[c]->getNumberOfRunningActions(), 0);
    }
    for (int n = 1; n <= 10; ++n) {
        const Vec2 p = DressUp::onScreen(v->itemButtons[1][n]);
        EXPECT_GT(p.x, right.origin.x);
        EXPECT_LT(p.x, right.origin.x + right.size.width);
    }
    // Each category's items stack without a gap, item 1 at the top of its scrolled list.
    for (int c = 1; c <= 7; ++c) {
        SCOPED_TRACE(c);
        auto* list = v->itemLists[c];
        const float h = v->itemButtons[c][1]->getContentSize().height;
        EXPECT_EQ(list->getInnerContainerSize(), eng::Size(184, 10 * h));
        // Stops at 9 because each item is compared with the one below it. Higher numbers lie
        // lower, so the difference is positive and must equal the card's height.
        for (int n = 1; n < 10; ++n)
            EXPECT_EQ(
                v->itemButtons[c][n]->getPositionY() - v->itemButtons[c][n + 1]->getPositionY(),
                v->itemButtons[c][n]->getContentSize().height);
        // Within the list's ends; the cards' clear 4-point margin may stick out.
        const float top = v->itemButtons[c][1]->getPositionY() + h / 2;
        const float bottom = v->itemButtons[c][10]->getPositionY() - h / 2;
        // With cards 100 high the list is 1000 high: the top of item 1 must lie above 950 and at
        // most at 1004, and the bottom of item 10 no lower than -4.
        EXPECT_LE(top, 10 * h + 4);
        EXPECT_GT(top, 10 * h - h / 2);
        EXPECT_GE(bottom, -4);
    }
}

// The tab column shows that it goes on: the sixth tab is partly in sight at its foot, and once
// the tabs are in, the column scrolls a little way up and back by itself (5 whole tabs and nothing
// else showed, so a child never found the dresses and scarves). A touch stops the hint.
TEST(DressUpScene, TheTabColumnShowsThatItScrolls) {
    auto visible = [](const eng::Node* tab) {
        const eng::Rect box = tab->getBoundingBox();  // in the column's inner container
        const eng::Node* inner = tab->getParent();
        const float lo = inner->convertToWorldSpace({0, box.minY()}).y;
        const float hi = inner->convertToWorldSpace({0, box.maxY()}).y;
        return (std::min(hi, 850.0f) - std::max(lo, 150.0f)) / (hi - lo);  // the frame: 150..850
    };
    {
        DressUp d;
        d.engine.seconds(1.1);
        const dressup_view* v = d.view;
        for (int c = 1; c <= 5; ++c) EXPECT_FLOAT_EQ(visible(v->categoryButtons[c]), 1) << c;
        EXPECT_GT(visible(v->categoryButtons[6]), 0.25f);
        EXPECT_LT(visible(v->categoryButtons[6]), 0.75f);
        EXPECT_LE(visible(v->categoryButtons[7]), 0);
        // The column's inner container reaches just past the last tab.
        auto* inner = v->categoryButtons[7]->getParent();
        EXPECT_GE(v->categoryButtons[7]->getBoundingBox().minY(), 0);
        EXPECT_LT(v->categoryButtons[7]->getBoundingBox().minY(), 30);

        const float rest = inner->getPositionY();
        d.engine.seconds(0.5);
        EXPECT_GT(inner->getPositionY(), rest + 50);  // the hint, up
        EXPECT_GT(visible(v->categoryButtons[6]), 0.9f);
        d.engine.seconds(0.5);
        EXPECT_FLOAT_EQ(inner->getPositionY(), rest);  // and back, once
        d.engine.seconds(3);
        EXPECT_FLOAT_EQ(inner->getPositionY(), rest);
    }
    DressUp d;
    d.engine.seconds(1.3);
    auto* inner = d.view->categoryButtons[1]->getParent();
    const float at = inner->getPositionY();
    d.engine.down(380, 500);  // anywhere: the girl
    d.engine.frames(1);
    d.engine.up(380, 500);
    d.engine.seconds(1);
    EXPECT_FLOAT_EQ(inner->getPositionY(), at);
}

// A tab tapped while the others are still falling in stops only the pulse: every tab lands where
// it belongs (they stayed above the column's reach for the whole visit).
TEST(DressUpScene, ATabTappedWhileTheTabsFallInLetsTheOthersLand) {
    DressUp d;
    dressup_view* v = d.view;
    // Eight entries so that the tab numbers 1 to 7 serve as indexes; entry 0 is unused.
    std::vector<Vec2> landing(8);
    // The tabs start 1100 points above their places. This holds only while the fall hasn't moved
    // them yet, so the positions are taken before any more time passes.
    for (int c = 1; c <= 7; ++c) landing[c] = v->categoryButtons[c]->getPosition() - Vec2(0, 1100);
    d.engine.seconds(0.95);  // tab 1's lower part inside the column (its top is at 850)
    const Vec2 p = DressUp::onScreen(v->categoryButtons[1]);
    // Makes sure that the tap really comes during the fall. If the tabs had landed by now, the
    // rest of the test would prove nothing.
    for (int c = 1; c <= 7; ++c) ASSERT_GT(v->categoryButtons[c]->getPositionY(), landing[c].y);
    // Tapped 25 points below the column's top edge, where the part of tab 1 that has come in lies.
    // The fixture's own tap isn't used here, as it would scroll the column first.
    d.engine.tap(p.x, 825);
    d.engine.frames(1);
    ASSERT_EQ(v->lastTag, 1);
    d.engine.seconds(1);
    for (int c = 1; c <= 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(v->categoryButtons[c]->getPosition(), landing[c]);
        // Tab 1 keeps one action, its pulse; the others have finished falling and have none.
        EXPECT_EQ(v->categoryButtons[c]->getNumberOfRunningActions(), c == 1 ? 1 : 0);
    }
}

// ---- choices ------------------------------------------------------------------------------------

TEST(DressUpChoice, EachCategoryPutsItemsOnOneAtATimeAndTakesThemOff) {
    // For five categories the sparkle fires at the position of the worn picture. The necklace and
    // the dress have points of their own, which is why the table lists them all.
    struct Case {
        int c;
        Vec2 spark;          // where the sparkle fires
        const char* worn;    // picture of item n
        const char* offPic;  // picture after taking it off; empty: hidden
    } cases[] = {
        {1, {346.061f, 811.508f}, "dressup_use_hair_%d.png", "dressup_char_3_hair.png"},
        {2, {357.04f, 872.41f}, "dressup_use_cap_%d.png", ""},
        {3, {347, 782}, "dressup_use_earring_%d.png", ""},
        {4, {356.05f, 710.67f}, "dressup_use_necklash_%d.png", ""},
        {5, {378, 180.54f}, "dressup_use_shoes_%d.png", ""},
        {6, {356.05f, 621.82f}, "dressup_use_dress_%d.png", "character_default_dress.png"},
        {7, {366.02f, 630.8f}, "dressup_use_skaf_%d.png", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.c);
        // Girl 3, so that taking the hair off must bring back her own hair and not that of girl 1.
        DressUp d(3);
        dressup_view* v = d.view;
        const auto valuesBefore = setItemValues;
        d.engine.seconds(1);
        // The hair tab is already open at the start. After another tab is tapped its items drop
        // in, and they need a second to land before they can be tapped.
        if (k.c != 1) {
            d.tapTab(k.c);
            d.engine.seconds(1);
        }
        // Tapping a tab plays the same button sound as taking an item off, so the journal is
        // emptied before the sounds are counted.
        d.engine.clearJournal();
        std::vector<std::string> others;
        for (int o = 1; o <= 7; ++o) others.push_back(wornSprite(v, o)->getFile());

        // Two different items in a row: the second must replace the first, so the counter ends at
        // 5 and only item 5 stays marked, while the put-on sound is heard twice.
        d.tapItem(k.c, 2);
        d.tapItem(k.c, 5);
        EXPECT_EQ(counterOf(k.c), 5);
        EXPECT_EQ(v->lastTag, 10 * k.c + 5);
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(v->isSelected(k.c, n), n == 5) << n;
        Sprite* worn = wornSprite(v, k.c);
        EXPECT_EQ(worn->getFile(), fmt(k.worn, 5));
        EXPECT_TRUE(worn->isVisible());
        EXPECT_EQ(d.effects("tool_particle.mp3"), 2);
        EXPECT_EQ(d.effects(frame::kTapButton), 0);
        EXPECT_TRUE(v->spark->isActive());
        EXPECT_EQ(v->spark->getPosition(), k.spark);

        d.engine.seconds(2);  // the burst is over
        d.tapItem(k.c, 5);
        EXPECT_EQ(counterOf(k.c), 0);
        EXPECT_FALSE(v->isSelected(k.c, 5));
        // Looked up again rather than reused, since a necklace's sprite may have been replaced by
        // the tap.
        worn = wornSprite(v, k.c);
        if (*k.offPic) {
            EXPECT_TRUE(worn->isVisible());
            EXPECT_EQ(worn->getFile(), k.offPic);
        } else {
            EXPECT_FALSE(worn->isVisible());
        }
        EXPECT_EQ(d.effects(frame::kTapButton), 1);
        EXPECT_EQ(d.effects("tool_particle.mp3"), 2);
        EXPECT_FALSE(v->spark->isActive());

        // Item 10 carries the tag 10 * c + 10, the next category's multiple of ten.
        d.tapItem(k.c, 10);
        // For the hair this is tag 20. Read by plain division it would be item 0 of the caps; the
        // counter and the mark show that it was taken as item 10 of the hair.
        EXPECT_EQ(counterOf(k.c), 10);
        EXPECT_TRUE(v->isSelected(k.c, 10));
        EXPECT_EQ(wornSprite(v, k.c)->getFile(), fmt(k.worn, 10));

        // Nothing of another category changed, and the makeup choices are left alone.
        for (int o = 1; o <= 7; ++o) {
            if (o == k.c) continue;
            EXPECT_EQ(wornSprite(v, o)->getFile(), others[o - 1]) << o;
            EXPECT_EQ(counterOf(o), 0) << o;
            for (int n = 1; n <= 10; ++n) EXPECT_FALSE(v->isSelected(o, n));
        }
        EXPECT_EQ(setItemValues, valuesBefore);
    }
}

TEST(DressUpChoice, ANecklaceIsANewPictureAboveTheBlushEachTime) {
    DressUp d;
    dressup_view* v = d.view;
    d.engine.seconds(1);
    d.tapTab(4);
    d.engine.seconds(1);
    const size_t parts = v->characterLayer->getChildren().size();
    // Without this reference the old sprite could be freed and its address given to the new one,
    // so the comparison below might fail by chance, and asking the old one for its parent would
    // read freed memory.
    const eng::RefPtr<Sprite> before(v->necklace);  // kept alive to compare with

    d.tapItem(4, 3);
    EXPECT_TRUE(d.logged("char_necklash tag...... 3"));
    EXPECT_NE(v->necklace, before.get());
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(v->characterLayer->getChildren().size(), parts);  // replaced, not added
    EXPECT_EQ(v->necklace->getParent(), v->characterLayer);
    EXPECT_EQ(v->necklace->getFile(), "dressup_use_necklash_3.png");
    EXPECT_EQ(v->necklace->getPosition(), Vec2(346, 719));
    EXPECT_EQ(v->necklace->getLocalZOrder(), 5);
    EXPECT_TRUE(v->necklace->isVisible());
    // Puts the children in drawing order, so that their index tells which is on top. Necklace and
    // blush share the order 5, so the index is needed to tell them apart.
    v->characterLayer->sortChildren();
    auto index = [&](eng::Node* n) {
        const auto& ch = v->characterLayer->getChildren();
        for (size_t i = 0; i < ch.size(); ++i)
            if (ch[i].get() == n) return i;
        return ch.size();
    };
    EXPECT_GT(index(v->necklace), index(v->blush));

    d.tapItem(4, 8);
    EXPECT_EQ(v->necklace->getFile(), "dressup_use_necklash_8.png");
    EXPECT_EQ(v->characterLayer->getChildren().size(), parts);
    d.tapItem(4, 8);
    EXPECT_FALSE(v->necklace->isVisible());
    EXPECT_EQ(necklash_cnt, 0);
}

TEST(DressUpChoice, ATabShowsItsColumnDropsItsItemsAgainAndForgetsWhatWasChosen) {
    DressUp d;
    dressup_view* v = d.view;
    d.engine.seconds(1);
    d.tapItem(1, 4);
    EXPECT_EQ(hair_cnt, 4);

    d.engine.clearJournal();
    d.tapTab(2);
    EXPECT_EQ(d.effects(frame::kTapButton), 1);
    EXPECT_EQ(v->lastTag, 2);
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(v->itemLists[c]->isVisible(), c == 2) << c;
    EXPECT_GT(v->itemButtons[2][1]->getPositionY(), 1100);             // dropping in again
    EXPECT_EQ(v->categoryButtons[2]->getNumberOfRunningActions(), 1);  // the pulse
    EXPECT_EQ(v->hair->getFile(), "dressup_use_hair_4.png");           // nothing worn changes
    EXPECT_EQ(hair_cnt, 4);
    EXPECT_FALSE(v->isSelected(1, 4));
    d.engine.seconds(0.7);  // up to 1.07 over 0.7 s, down again over 0.7 s
    EXPECT_NEAR(v->categoryButtons[2]->getScaleX(), 1.07f, 0.005f);
    d.engine.seconds(0.7);
    EXPECT_NEAR(v->categoryButtons[2]->getScaleX(), 1.0f, 0.005f);
    EXPECT_EQ(v->categoryButtons[2]->getNumberOfRunningActions(), 1);  // forever

    d.engine.seconds(0.35);  // tab 2 half way up its pulse
    d.tapTab(1);
    EXPECT_EQ(v->categoryButtons[2]->getNumberOfRunningActions(), 0);
    EXPECT_GT(v->categoryButtons[2]->getScaleX(), 1.0f);  // stays where it stopped
    EXPECT_EQ(v->categoryButtons[1]->getNumberOfRunningActions(), 1);
    d.engine.seconds(1);

    // The worn hair counts as not chosen: the first tap puts it on again, the second takes it off.
    d.engine.clearJournal();
    d.tapItem(1, 4);
    EXPECT_EQ(d.effects("tool_particle.mp3"), 1);
    EXPECT_EQ(hair_cnt, 4);
    EXPECT_TRUE(v->spark->isActive());
    d.tapItem(1, 4);
    EXPECT_EQ(d.effects(frame::kTapButton), 1);
    EXPECT_EQ(hair_cnt, 0);
    EXPECT_EQ(v->hair->getFile(), "dressup_char_1_hair.png");

    // The first and the last tab's columns go as well when another tab is tapped.
    for (int tab : {7, 1, 7}) {
        d.tapTab(tab);
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(v->itemLists[c]->isVisible(), c == tab) << c;
    }
}

TEST(DressUpChoice, AboutOnePutOnInThreeIsPraisedAndNoTakeOff) {
    DressUp d;
    d.engine.seconds(1);
    d.engine.clearJournal();
    constexpr int kPutOns = 300;
    // Alternates between items 1 and 2, so no tap hits the item already chosen and each of the 300
    // is a put-on.
    for (int i = 0; i < kPutOns; ++i) d.tapItem(1, 1 + i % 2);
    const int praised = d.praises();
    // About 100 are expected, and 71 to 129 pass. With independent draws the standard deviation is
    // about 8, so chance alone hardly ever leaves this range.
    EXPECT_GT(praised, kPutOns / 3 - 30);
    EXPECT_LT(praised, kPutOns / 3 + 30);

    for (int i = 0; i < 100; ++i) {
        d.tapItem(1, 3);  // on
        // Taken between the two taps, so praise for putting the item on isn't blamed on taking it
        // off.
        const int before = d.praises();
        d.tapItem(1, 3);  // off
        ASSERT_EQ(d.praises(), before);
    }
}

TEST(DressUpChoice, DragsOtherTouchPhasesAndAMovedColumnChooseNothing) {
    DressUp d;
    dressup_view* v = d.view;
    d.engine.seconds(1);
    d.engine.clearJournal();

    // A drag that starts on an item scrolls the column instead.
    const Vec2 p = DressUp::onScreen(v->itemButtons[1][2]);
    // Ten steps of 8 points move the finger 80 points in all before it lifts, far enough to count
    // as a scroll and not as a tap.
    d.engine.down(p.x, p.y);
    d.engine.frames(1);
    for (int i = 1; i <= 10; ++i) {
        d.engine.move(p.x, p.y + 8 * i);
        d.engine.frames(1);
    }
    d.engine.up(p.x, p.y + 80);
    d.engine.frames(1);
    EXPECT_EQ(hair_cnt, 0);

    // The handler is called directly, since a plain tap would also bring the ending phase, the one
    // that chooses.
    for (auto type : {eng::ui::TouchEventType::BEGAN, eng::ui::TouchEventType::MOVED,
                      eng::ui::TouchEventType::CANCELED})
        v->onButtonClick(v->itemButtons[1][2], type);
    v->onButtonClick(v->categoryButtons[3], eng::ui::TouchEventType::CANCELED);
    EXPECT_EQ(v->lastTag, 0);
    EXPECT_TRUE(v->itemLists[1]->isVisible());

    // The column now stands 10 points left of its usual 610. The tap works out the button's place
    // afresh and so still lands on it; it's the scene that must ignore it.
    v->itemLists[1]->setPositionX(600);
    d.tapItem(1, 2);
    EXPECT_EQ(hair_cnt, 0);
    EXPECT_EQ(v->hair->getFile(), "dressup_char_1_hair.png");
    EXPECT_EQ(d.effects("tool_particle.mp3"), 0);
}

TEST(DressUpScene, EveryTouchEndingOnTheSceneLogsItsPoint) {
    DressUp d;
    d.engine.seconds(1);
    // Drops the lines of the set-up, so that only the taps below can match.
    d.logLines.clear();
    d.engine.tap(400, 300);
    d.engine.tap(250.5f, 120.25f);
    EXPECT_TRUE(d.logged("panel_point[1]=Vec2(POSX*400.00,POSY*300.00);"));
    EXPECT_TRUE(d.logged("panel_point[2]=Vec2(POSX*250.50,POSY*120.25);"));
    // Points 1 and 2 have been logged, so the next number is 3.
    EXPECT_EQ(d.view->panelPointCount, 3);
    // While touches are off the number must stand still; once they're on again it goes from 3 to
    // 4, which shows that the ignored tap isn't made up for later.
    d.view->touch_off(0);
    d.engine.tap(400, 300);
    EXPECT_EQ(d.view->panelPointCount, 3);
    d.view->touch_on(0);
    d.engine.tap(400, 300);
    EXPECT_EQ(d.view->panelPointCount, 4);
}

// ---- through the hub ----------------------------------------------------------------------------

TEST(DressUpVisit, WhatWasWornIsThereAgainAfterTheHubButNotAfterTheTitle) {
    DressUp d(2);
    d.engine.seconds(1);
    d.tapTab(7);
    d.engine.seconds(1);
    d.tapItem(7, 6);
    ASSERT_EQ(skaf_cnt, 6);

    // The overlay's menu back to the hub, and the dress-up tile again.
    auto tapAt = [&](eng::Node* n) {
        const Vec2 p = DressUp::onScreen(n);
        d.engine.tap(p.x, p.y);
    };
    tapAt(dressup_setting->settingButton);
    // The overlay needs this time to open; the place of its menu button is read only afterwards.
    d.engine.seconds(1.8);
    tapAt(dressup_setting->levelButton);
    d.engine.seconds(0.3);
    ASSERT_EQ(DressUp::current(), nullptr);  // the hub
    d.engine.seconds(2);
    // The middle of the hub's dress-up tile.
    d.engine.tap(207, 316);
    d.engine.seconds(0.5);
    // A new view, so the scarf can come only from the counter that outlived the first scene. The
    // fixture's own pointer still means that first one.
    dressup_view* again = DressUp::current();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->scarf->isVisible());
    EXPECT_EQ(again->scarf->getFile(), "dressup_use_skaf_6.png");
    EXPECT_EQ(again->hair->getFile(), "dressup_char_2_hair.png");
    EXPECT_FALSE(again->isSelected(7, 6));

    // Must come before the new scene is created, because the scene reads the counters while it is
    // built.
    app::resetMakeover();  // what the title screen does
    eng::Director::get().replaceScene(dressup_view::createScene());
    d.engine.frames(1);
    ASSERT_NE(DressUp::current(), nullptr);
    EXPECT_FALSE(DressUp::current()->scarf->isVisible());
}
