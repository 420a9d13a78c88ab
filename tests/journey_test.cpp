// The game played the way a child plays it, from the launch and through real touches only:
// title -> a girl -> hub -> each activity -> back to the hub through the settings overlay's menu
// button. What these journeys check is what crosses screens: the makeup chosen shows on the
// dress-up girl, what she wears there shows on the makeup girl, the spa and the title start a
// fresh makeover, input is on in every activity and off for the hub's first 2 s with nothing of
// the left scene switching it, and the gift's last step opens the overlay's menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/gift/GiftBox.h"
#include "activities/makeup/Makeup.h"
#include "activities/spa/Spa.h"
#include "activities/dressup/DressUp.h"
#include "state/GameState.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "plugins/Ads.h"
#include "screens/Hub.h"
#include "screens/Title.h"
#include "screens/SettingsOverlay.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

namespace {

using eng::Vec2;

bool input() { return eng::EventDispatcher::get().isEnabled(); }

eng::Node* screen() {
    eng::Scene* s = eng::Director::get().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front().get() : nullptr;
}
std::string screenClass() { return screen() ? screen()->className() : ""; }
template <class T>
T* as() {
    return dynamic_cast<T*>(screen());
}

int value(const char* key) { return setItemValues.at(key).asInt(); }

// The makeover as the title and the spa leave it: nine keys at 0 and every counter at 0.
void expectFreshMakeover() {
    for (const char* key : app::kMakeupKeys) EXPECT_EQ(value(key), 0) << key;
    const int counters[] = {hair_cnt, cap_cnt,   earing_cnt, necklash_cnt,
                            sox_cnt,  dress_cnt, skaf_cnt};
    for (int c : counters) EXPECT_EQ(c, 0);
}

// The hub's tiles, by activity number.
const Vec2 kTiles[5] = {{}, {207, 710}, {574, 710}, {207, 316}, {574, 316}};

struct Journey {
    test::TestEngine engine;

    Journey() {
        test::freshGameState(engine);
        EXPECT_TRUE(test::launchGame());
        engine.frames(1);
    }
    ~Journey() { plugin::Ads::reset(); }

    // Where a node is on screen: the middle of its box.
    static Vec2 onScreen(eng::Node* n) {
        const eng::Rect b = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({b.midX(), b.midY()});
    }
    void tap(Vec2 p) { engine.tap(p.x, p.y); }
    // A button in a scrolling column: drag the column (as a finger does) until the button's
    // middle is inside the column's frame, then tap it.
    void tapButton(eng::ui::Widget* b) {
        eng::ui::ScrollView* list = nullptr;
        for (eng::Node* n = b->getParent(); n && !list; n = n->getParent())
            list = dynamic_cast<eng::ui::ScrollView*>(n);
        ASSERT_NE(list, nullptr);
        const eng::Size frame = list->getContentSize();
        const Vec2 mid = list->convertToWorldSpace({frame.width / 2, frame.height / 2});
        for (int tries = 0; tries < 6 && b->isClippedByAncestor(onScreen(b)); ++tries) {
            const Vec2 p = onScreen(b);
            const float dy = std::clamp(mid.y - p.y, -250.0f, 250.0f);
            engine.down(mid.x, mid.y);
            for (int i = 1; i <= 10; ++i) {
                engine.frames(1);
                engine.move(mid.x, mid.y + dy * i / 10);
            }
            engine.up(mid.x, mid.y + dy);
            engine.seconds(0.3);
        }
        ASSERT_FALSE(b->isClippedByAncestor(onScreen(b)));
        tap(onScreen(b));
        engine.frames(1);
    }

    // Since the last check, the running scene was replaced exactly once, by `cls`.
    void changedOnceTo(const std::string& cls) {
        std::vector<std::string> changes;
        for (auto& e : engine.journal("scene")) changes.push_back(e["class"]);
        EXPECT_EQ(changes, std::vector<std::string>{cls});
        engine.clearJournal();
    }
    // Frame by frame for `s` seconds: the dispatcher stays as it is, and nothing plays or
    // changes the scene (nothing of the left scene fires late).
    void holdsInput(double s, bool on, const char* where) {
        const long n = static_cast<long>(s * 60 + 0.5);
        for (long i = 0; i < n; ++i) {
            ASSERT_EQ(input(), on) << where << ", frame " << i;
            engine.frames(1);
        }
        for (auto& e : engine.journal())
            EXPECT_FALSE(e["kind"] == "scene" || e["op"] == "effect") << where << ": " << e.dump();
    }

    // On the title after its entries: tap a girl, the hub comes in 0.6 s later with input off
    // for exactly its first 2 s.
    void chooseGirl(float x) {
        engine.seconds(4);
        ASSERT_EQ(screenClass(), "main_screen");
        engine.clearJournal();
        tap({x, 300});
        engine.seconds(0.6);
        arriveAtHub();
    }
    void arriveAtHub() {
        ASSERT_EQ(screenClass(), "LevelScreen");
        changedOnceTo("LevelScreen");
        holdsInput(1.95, false, "hub's first 2 s");
        engine.seconds(0.1);
        ASSERT_TRUE(input());
    }
    // From the hub: the tile, its 0.4 s bounce, then the activity with input on (and nothing of
    // the hub switching it off for the next seconds).
    void open(int level, const char* activity) {
        ASSERT_EQ(screenClass(), "LevelScreen");
        tap(kTiles[level]);
        engine.seconds(0.4);
        ASSERT_EQ(screenClass(), activity);
        ASSERT_EQ(whichCurrenLevel, level);
        changedOnceTo(activity);
        holdsInput(2.5, true, activity);
    }
    // The activity's overlay: the settings button, the menu once it is out, and the hub.
    void backToHub(setting_panel* overlay, bool open = false) {
        ASSERT_NE(overlay, nullptr);
        ASSERT_EQ(overlay->getParent(), screen());
        if (!open) {
            tap(onScreen(overlay->settingButton));
            engine.seconds(1.8);
        }
        ASSERT_TRUE(overlay->isOpen);
        tap(onScreen(overlay->levelButton));
        engine.seconds(0.2);
        arriveAtHub();
    }
};

// --- makeup ------------------------------------------------------------------------------------

// Through the arrows to tool t's page, then tool t, its items fallen in.
void chooseMakeupTool(Journey& j, int t) {
    Makeup* m = as<Makeup>();
    ASSERT_NE(m, nullptr);
    while (m->currentPage != t / 2) {
        j.tap(Journey::onScreen(m->nextArrow));
        j.engine.seconds(0.9);
    }
    if (m->currentTool != t) j.tap(Journey::onScreen(m->toolSprites[t]));
    j.engine.seconds(1.05);
    ASSERT_EQ(m->currentTool, t);
}
void pickMakeup(Journey& j, int t, int i) {
    chooseMakeupTool(j, t);
    j.tapButton(as<Makeup>()->itemButtons[t][i]);
}

// --- dress-up ----------------------------------------------------------------------------------

void wear(Journey& j, int c, int n) {
    dressup_view* d = as<dressup_view>();
    ASSERT_NE(d, nullptr);
    if (!d->itemLists[c]->isVisible()) {
        j.tapButton(d->categoryButtons[c]);
        j.engine.seconds(1.05);
    }
    j.tapButton(d->itemButtons[c][n]);
}

}  // namespace

TEST(Journey, MakeupAndWardrobeCarryBetweenTheActivitiesUntilTheSpaStartsAfresh) {
    Journey j;
    expectFreshMakeover();  // the title's own reset
    ASSERT_NO_FATAL_FAILURE(j.chooseGirl(386));
    ASSERT_EQ(which_character, 2);

    // Makeup: blush 4 from the first column, lips 3 from the fourth page.
    ASSERT_NO_FATAL_FAILURE(j.open(2, "Makeup"));
    ASSERT_NO_FATAL_FAILURE(pickMakeup(j, 0, 3));
    ASSERT_NO_FATAL_FAILURE(pickMakeup(j, 7, 2));
    EXPECT_EQ(value("Blush"), 4);
    EXPECT_EQ(value("Lips"), 3);
    ASSERT_NO_FATAL_FAILURE(j.backToHub(Makeup_setting));

    // Dress-up: the girl wears that makeup; put on hair 4, earrings 2, necklace 3 and scarf 1.
    ASSERT_NO_FATAL_FAILURE(j.open(3, "dressup_view"));
    {
        dressup_view* d = as<dressup_view>();
        EXPECT_EQ(d->lips->getFile(), "dressup_lips_use_3.png");
        EXPECT_TRUE(d->blush->isVisible());
        EXPECT_EQ(d->blush->getFile(), "dressup_blush_use_4.png");
        EXPECT_FALSE(d->eyeShadow->isVisible());
        EXPECT_EQ(d->hair->getFile(), "dressup_char_2_hair.png");
    }
    ASSERT_NO_FATAL_FAILURE(wear(j, 1, 4));
    ASSERT_NO_FATAL_FAILURE(wear(j, 3, 2));
    ASSERT_NO_FATAL_FAILURE(wear(j, 4, 3));
    ASSERT_NO_FATAL_FAILURE(wear(j, 7, 1));
    EXPECT_EQ(hair_cnt, 4);
    EXPECT_EQ(earing_cnt, 2);
    EXPECT_EQ(necklash_cnt, 3);
    EXPECT_EQ(skaf_cnt, 1);
    ASSERT_NO_FATAL_FAILURE(j.backToHub(dressup_setting));

    // Makeup again: hair, earrings and necklace from the wardrobe; its own lips start afresh
    // while the map keeps them.
    ASSERT_NO_FATAL_FAILURE(j.open(2, "Makeup"));
    {
        Makeup* m = as<Makeup>();
        EXPECT_EQ(m->overlays[6]->getFile(), "Makeup_use_item_7_4.png");
        EXPECT_TRUE(m->overlays[5]->isVisible());
        EXPECT_EQ(m->overlays[5]->getFile(), "Makeup_use_item_6_2.png");
        EXPECT_TRUE(m->overlays[8]->isVisible());
        EXPECT_EQ(m->overlays[8]->getFile(), "Makeup_use_item_9_3.png");
        EXPECT_EQ(m->overlays[7]->getFile(), "Girl_2_Makeup_lips.png");
        EXPECT_EQ(value("Lips"), 3);
    }
    ASSERT_NO_FATAL_FAILURE(j.backToHub(Makeup_setting));

    // Dress-up again: the scarf is still on, with the makeup.
    ASSERT_NO_FATAL_FAILURE(j.open(3, "dressup_view"));
    {
        dressup_view* d = as<dressup_view>();
        EXPECT_TRUE(d->scarf->isVisible());
        EXPECT_EQ(d->scarf->getFile(), "dressup_use_skaf_1.png");
        EXPECT_EQ(d->hair->getFile(), "dressup_use_hair_4.png");
        EXPECT_EQ(d->lips->getFile(), "dressup_lips_use_3.png");
    }
    ASSERT_NO_FATAL_FAILURE(j.backToHub(dressup_setting));

    // The spa resets everything; the dress-up girl is back to her own look.
    ASSERT_NO_FATAL_FAILURE(j.open(1, "Spa_View"));
    expectFreshMakeover();
    ASSERT_NO_FATAL_FAILURE(j.backToHub(spa_setting));
    ASSERT_NO_FATAL_FAILURE(j.open(3, "dressup_view"));
    {
        dressup_view* d = as<dressup_view>();
        EXPECT_EQ(d->lips->getFile(), "dressup_char_2_lips.png");
        EXPECT_EQ(d->blush->getFile(), "dressup_blush_use_1.png");
        EXPECT_EQ(d->hair->getFile(), "dressup_char_2_hair.png");
        EXPECT_FALSE(d->scarf->isVisible());
        EXPECT_FALSE(d->earrings->isVisible());
        EXPECT_FALSE(d->necklace->isVisible());
    }
    ASSERT_NO_FATAL_FAILURE(j.backToHub(dressup_setting));
}

TEST(Journey, TheGiftsLastStepOpensTheMenuBackToTheHubAndTheTitleStartsAfresh) {
    Journey j;
    ASSERT_NO_FATAL_FAILURE(j.chooseGirl(118));
    ASSERT_EQ(which_character, 1);

    // Something to reset: lips 5 and hair 2 worn.
    ASSERT_NO_FATAL_FAILURE(j.open(2, "Makeup"));
    ASSERT_NO_FATAL_FAILURE(pickMakeup(j, 7, 4));
    ASSERT_NO_FATAL_FAILURE(j.backToHub(Makeup_setting));
    ASSERT_NO_FATAL_FAILURE(j.open(3, "dressup_view"));
    ASSERT_NO_FATAL_FAILURE(wear(j, 1, 2));
    ASSERT_NO_FATAL_FAILURE(j.backToHub(dressup_setting));
    EXPECT_EQ(value("Lips"), 5);
    EXPECT_EQ(hair_cnt, 2);

    // The gift, step by step; the fifth pick opens the overlay by itself.
    ASSERT_NO_FATAL_FAILURE(j.open(4, "GiftView"));
    GiftView* g = as<GiftView>();
    for (int t = 0; t < GiftView::kTools; ++t) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(setting_gift->isOpen);
        j.tap(Journey::onScreen(g->toolSprites[t]));
        j.engine.seconds(1.05);
        ASSERT_NO_FATAL_FAILURE(j.tapButton(g->previewButtons[t][t]));
        EXPECT_TRUE(g->giftParts[t]->isVisible());
    }
    EXPECT_TRUE(setting_gift->isOpen);
    j.engine.seconds(1.8);
    ASSERT_NO_FATAL_FAILURE(j.backToHub(setting_gift, true));
    // The gift keeps nothing, and leaves the makeover alone.
    EXPECT_EQ(value("Lips"), 5);
    EXPECT_EQ(hair_cnt, 2);

    // Home: the title resets the makeover; the next girl starts afresh.
    LevelScreen* hub = as<LevelScreen>();
    ASSERT_NE(hub, nullptr);
    j.tap(Journey::onScreen(hub->homeButton));
    j.engine.seconds(0.5);
    ASSERT_EQ(screenClass(), "main_screen");
    j.changedOnceTo("main_screen");
    EXPECT_FALSE(input());  // until the title's first idle tick
    expectFreshMakeover();
    ASSERT_NO_FATAL_FAILURE(j.chooseGirl(628));
    ASSERT_EQ(which_character, 3);
    ASSERT_NO_FATAL_FAILURE(j.open(3, "dressup_view"));
    dressup_view* d = as<dressup_view>();
    EXPECT_EQ(d->lips->getFile(), "dressup_char_3_lips.png");
    EXPECT_EQ(d->hair->getFile(), "dressup_char_3_hair.png");
}
