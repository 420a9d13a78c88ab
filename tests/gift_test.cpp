// The gift-box activity driven by real touches at design points: the scene before the first
// touch, choosing tools and the previews sliding in, every step's pick with its picture, sound,
// particle and praise, unlocking, re-picking a box, and the hand-over to the settings overlay's
// completion celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "activities/gift/GiftBox.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/PictureCache.h"
#include "plugins/Ads.h"
#include "screens/ScreenFrame.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "support/RunningActivity.h"

namespace eng {
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng

namespace {

const char* const kPraise[] = {"perfect.mp3",   "Vary_Good.mp3", "Well_Done.mp3", "amzing.mp3",
                               "Excellent.mp3", "GOOD_JOB.mp3",  "owsome.mp3"};

// A fresh game state with the gift box running, as the hub leaves it.
struct Gift : test::RunningActivity {
    GiftView* view = nullptr;

    Gift() : RunningActivity({.level = 4, .createScene = GiftView::createScene}) {
        view = screenAs<GiftView>();
    }

    // Opens tool t's strip and lets its previews land.
    void choose(int t) {
        tap(view->toolSprites[t]);
        engine.seconds(1.0);
    }
    void pick(int t, int j) {
        engine.clearJournal();
        logLines.clear();
        tap(view->previewButtons[t][j]);
    }
    using RunningActivity::effects;
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (auto& e : engine.journal("audio"))
            if (e["op"] == "effect") out.push_back(e["file"]);
        return out;
    }
    std::vector<uint8_t> opacities() const {
        std::vector<uint8_t> out;
        for (eng::Sprite* s : view->toolSprites) out.push_back(s->getOpacity());
        return out;
    }
    int visibleStrip() const {
        int shown = -1;
        for (int t = 0; t < GiftView::kTools; ++t)
            if (view->itemLists[t]->isVisible()) {
                EXPECT_EQ(shown, -1) << "two strips shown";
                shown = t;
            }
        return shown;
    }
    // Where preview j of any strip lands on screen: preview 0 at the strip's right end, the
    // others 126 points (1.2 preview widths) apart leftwards, the strip at x 70.
    static eng::Vec2 landing(int j) { return {70.0f + 577 - 126 * j, 65}; }
};

bool isPraise(const std::string& file) {
    return std::find(std::begin(kPraise), std::end(kPraise), file) != std::end(kPraise);
}

}  // namespace

TEST(Gift, SetUpBuildsTheSceneInItsDrawingOrderWithOnlyTheBoxToolUnlocked) {
    Gift g;
    GiftView* v = g.view;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(how_open, 1);
    ASSERT_NE(setting_gift, nullptr);
    EXPECT_EQ(setting_gift->getParent(), v);
    EXPECT_EQ(setting_gift->getLocalZOrder(), 1000);
    EXPECT_EQ(setting_gift->getPosition(), eng::Vec2(0, -135));
    int homeShows = 0;
    for (auto& e : g.engine.journal("ads"))
        if (e["op"] == "show" && e["placement"] == "home") ++homeShows;
    EXPECT_EQ(homeShows, 1);
    EXPECT_TRUE(eng::EventDispatcher::get().isEnabled());

    EXPECT_EQ(v->currentTool, 2);
    EXPECT_EQ(g.visibleStrip(), -1);
    EXPECT_EQ(g.opacities(), (std::vector<uint8_t>{255, 150, 150, 150, 150}));
    for (int t = 0; t < GiftView::kTools; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(v->toolSprites[t]->getPosition(), eng::Vec2(125.0f + 129 * t, 950));
        EXPECT_EQ(v->toolSprites[t]->getNumberOfRunningActions(), t == 0 ? 1 : 0);
        for (int j = 0; j < GiftView::kItems; ++j) {
            eng::ui::Button* b = v->previewButtons[t][j];
            EXPECT_EQ(b->getTag(), 10 * t + j);
            EXPECT_EQ(b->getParent()->getParent(), v->itemLists[t]);
            const std::string want = "Gift_Thumb_" + std::to_string(t + 1) + "_" +
                                     (t == 1 ? "2" : "0") + "_" + std::to_string(j + 1) + ".png";
            EXPECT_EQ(b->getNormalFile(), want);
        }
        EXPECT_EQ(v->itemLists[t]->getContentSize(), eng::Size(630, 130));
        EXPECT_EQ(v->itemLists[t]->getInnerContainerSize(), eng::Size(630, 130));
        EXPECT_FALSE(v->giftParts[t]->isVisible());
    }
    EXPECT_EQ(v->topPanel->getScaleY(), -1);
    EXPECT_EQ(v->flowers[0]->getPosition(), eng::Vec2(25, 950));
    EXPECT_EQ(v->flowers[1]->getPosition(), eng::Vec2(743, 950));

    struct Part {
        const char* file;
        eng::Vec2 at;
        int z;
    } parts[] = {{"Gift_use_1_1.png", {384, 370}, 0},
                 {"Gift_Box_1_Use_Ribbon_1.png", {384, 370}, 1},
                 {"Gift_use_3_1.png", {374, 430}, 2},
                 {"Gift_Box_1_Use_Texture_1.png", {384, 370}, 0},
                 {"Gift_Thumb_5_0_1.png", {422, 422}, 1}};
    for (int t = 0; t < GiftView::kTools; ++t) {
        EXPECT_EQ(v->giftParts[t]->getFile(), parts[t].file);
        EXPECT_EQ(v->giftParts[t]->getPosition(), parts[t].at);
        EXPECT_EQ(v->giftParts[t]->getLocalZOrder(), parts[t].z);
    }
    EXPECT_EQ(v->spark->getPosition(), eng::Vec2(512, 384));
    EXPECT_EQ(v->spark->getLocalZOrder(), 100);
    EXPECT_FALSE(v->spark->isActive());

    v->sortChildren();
    std::vector<eng::Node*> order;
    for (auto& c : v->getChildren()) order.push_back(c.get());
    const std::vector<eng::Node*> want = {
        v->background,     v->bottomPanel,    v->topPanel,     v->toy,
        v->flowers[0],     v->toolSprites[0], v->itemLists[0], v->giftParts[0],
        v->flowers[1],     v->toolSprites[1], v->itemLists[1], v->toolSprites[2],
        v->itemLists[2],   v->toolSprites[3], v->itemLists[3], v->giftParts[3],
        v->toolSprites[4], v->itemLists[4],   v->giftParts[1], v->giftParts[4],
        v->giftParts[2],   v->spark,          setting_gift};
    EXPECT_EQ(order, want);
}

TEST(Gift, ToolZeroPulsesEveryPointFourSecondsUntilItIsChosen) {
    Gift g;
    eng::Sprite* tool = g.view->toolSprites[0];
    g.engine.seconds(0.2);
    EXPECT_FLOAT_EQ(tool->getScale(), 1.1f);
    g.engine.seconds(0.2);
    EXPECT_FLOAT_EQ(tool->getScale(), 1.0f);
    g.engine.seconds(0.2);
    EXPECT_FLOAT_EQ(tool->getScale(), 1.1f);
    g.engine.seconds(0.2);

    g.tap(tool);  // the fast pulse stops; a bounce and the slow pulse start
    EXPECT_EQ(tool->getNumberOfRunningActions(), 2);
    g.engine.seconds(0.4);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 1);
    g.engine.seconds(0.3);  // 0.7 s into the slow pulse, then 1.4 s
    EXPECT_NEAR(tool->getScale(), 1.07f, 0.005);
    g.engine.seconds(0.7);
    EXPECT_NEAR(tool->getScale(), 1.0f, 0.005);
}

TEST(Gift, ChoosingAToolSlidesItsPreviewsInFromTheLeftAndOtherTapsChangeNothing) {
    Gift g;
    GiftView* v = g.view;

    // Locked tools, the bar's gaps and the rest of the screen: nothing happens.
    for (eng::Vec2 p : {eng::Vec2(254, 950), eng::Vec2(641, 950), eng::Vec2(190, 950),
                        eng::Vec2(384, 500), eng::Vec2(300, 65)}) {
        g.engine.tap(p.x, p.y);
        EXPECT_EQ(v->currentTool, 2);
        EXPECT_EQ(g.visibleStrip(), -1);
    }
    EXPECT_TRUE(g.effects().empty());
    // The touch is claimed whatever it hits, and ended logs where it was, in the layer's space.
    ASSERT_FALSE(g.logLines.empty());
    EXPECT_EQ(g.logLines.back(), "Vec2(POSX*300,POSY*65)");
    EXPECT_EQ(v->touchPoint, eng::Vec2(300, 65));

    // Chosen within the first second, while the (hidden) set-up slide still runs: the slide
    // starts over cleanly instead of fighting the old one.
    g.tap(v->toolSprites[0]);
    EXPECT_EQ(v->currentTool, 0);
    EXPECT_EQ(g.visibleStrip(), 0);
    // One frame in: every preview has just set off 1500 points left of where it lands.
    for (int j = 0; j < GiftView::kItems; ++j) {
        const eng::Vec2 at = Gift::onScreen(v->previewButtons[0][j]);
        EXPECT_EQ(at.y, Gift::landing(j).y);
        EXPECT_GE(at.x, Gift::landing(j).x - 1500);
        EXPECT_LE(at.x, Gift::landing(j).x - 1450);
    }
    g.engine.frames(29);  // half way
    EXPECT_NEAR(Gift::onScreen(v->previewButtons[0][0]).x, Gift::landing(0).x - 750, 26);
    g.engine.frames(30);  // 1.0 s: all landed
    for (int j = 0; j < GiftView::kItems; ++j)
        EXPECT_EQ(Gift::onScreen(v->previewButtons[0][j]), Gift::landing(j));
    EXPECT_TRUE(g.effects().empty());  // choosing a tool is silent

    // The open tool again: its previews stay where they are, its pulse is not restarted.
    g.tap(v->toolSprites[0]);
    g.engine.frames(1);
    EXPECT_EQ(Gift::onScreen(v->previewButtons[0][0]), Gift::landing(0));
    EXPECT_EQ(v->toolSprites[0]->getNumberOfRunningActions(), 1);
}

TEST(Gift, PickingTheThirdBoxPutsItOnTheBoxWithSoundSparkAndPraiseAndOffersItsRibbons) {
    Gift g;
    GiftView* v = g.view;
    g.choose(0);
    g.pick(0, 2);

    EXPECT_EQ(v->boxChoice, 2);
    EXPECT_TRUE(v->giftParts[0]->isVisible());
    EXPECT_EQ(v->giftParts[0]->getFile(), "Gift_use_1_3.png");
    EXPECT_EQ(v->giftParts[0]->getPosition(), eng::Vec2(384, 370));
    EXPECT_EQ(g.opacities(), (std::vector<uint8_t>{255, 255, 150, 150, 150}));
    const auto played = g.effects();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "tool_particle.mp3");
    EXPECT_TRUE(isPraise(played[1])) << played[1];
    EXPECT_TRUE(v->spark->isActive());
    EXPECT_EQ(v->spark->getPosition(), eng::Vec2(384, 370));
    EXPECT_NE(std::find(g.logLines.begin(), g.logLines.end(), "ui::Button==2"), g.logLines.end());
    EXPECT_EQ(g.engine.journal("audio")[0]["loop"], false);

    // Unlocking gives tool 1 no pulse; choosing it offers the ribbons of box 3.
    EXPECT_EQ(v->toolSprites[1]->getNumberOfRunningActions(), 0);
    g.choose(1);
    EXPECT_EQ(g.visibleStrip(), 1);
    for (int j = 0; j < GiftView::kItems; ++j)
        EXPECT_EQ(v->previewButtons[1][j]->getNormalFile(),
                  "Gift_Thumb_2_3_" + std::to_string(j + 1) + ".png");
    // Tool 0 keeps its slow pulse while tool 1 is open.
    EXPECT_EQ(v->toolSprites[0]->getNumberOfRunningActions(), 1);
}

TEST(Gift, EveryStepPlacesItsPictureUnlocksTheNextAndTheFifthHandsOverToTheOverlay) {
    Gift g;
    GiftView* v = g.view;
    struct Step {
        int j;
        const char* picture;
        eng::Vec2 at;  // the part, and where the spark fires
        int GiftView::*choice;
    } steps[] = {{1, "Gift_use_1_2.png", {384, 370}, &GiftView::boxChoice},
                 {3, "Gift_Box_2_Use_Ribbon_4.png", {384, 370}, &GiftView::ribbonChoice},
                 {4, "Gift_use_3_5.png", {374, 430}, &GiftView::step3Choice},
                 {0, "Gift_Box_2_Use_Texture_1.png", {384, 370}, &GiftView::textureChoice},
                 {2, "Gift_Thumb_5_0_3.png", {422, 422}, &GiftView::step5Choice}};
    for (int t = 0; t < GiftView::kTools; ++t) {
        SCOPED_TRACE(t);
        const Step& st = steps[t];
        g.choose(t);
        EXPECT_FALSE(setting_gift->isOpen);
        g.pick(t, st.j);
        EXPECT_EQ(v->*st.choice, st.j);
        for (int k = 0; k <= t; ++k) EXPECT_TRUE(v->giftParts[k]->isVisible()) << k;
        EXPECT_EQ(v->giftParts[t]->getFile(), st.picture);
        EXPECT_EQ(v->spark->getPosition(), st.at);
        const auto played = g.effects();
        ASSERT_EQ(played.size(), 2u);  // every pick is praised
        EXPECT_EQ(played[0], "tool_particle.mp3");
        EXPECT_TRUE(isPraise(played[1]));
        if (t + 1 < GiftView::kTools) {
            EXPECT_EQ(v->toolSprites[t + 1]->getOpacity(), 255);
        }
    }

    // The fifth pick ran the celebration: the overlay opens and its share button pulses.
    EXPECT_TRUE(setting_gift->isOpen);
    EXPECT_EQ(setting_gift->shareButton->getNumberOfRunningActions(), 1);
    g.engine.seconds(1.8);
    // The scene stays and takes picks: another fifth pick places it and celebrates again.
    g.pick(4, 4);
    EXPECT_EQ(v->giftParts[4]->getFile(), "Gift_Thumb_5_0_5.png");
    EXPECT_EQ(setting_gift->shareButton->getNumberOfRunningActions(), 2);
    EXPECT_EQ(eng::Director::get().getRunningScene()->getChildren().front().get(), v);
}

TEST(Gift, PickingAnotherBoxEmptiesItAndTheNextRibbonAndTextureAreTheNewBoxs) {
    Gift g;
    GiftView* v = g.view;
    for (int t = 0; t < 4; ++t) {
        g.choose(t);
        g.pick(t, 0);
    }
    g.choose(0);
    g.pick(0, 4);
    EXPECT_EQ(v->boxChoice, 4);
    EXPECT_TRUE(v->giftParts[0]->isVisible());
    EXPECT_EQ(v->giftParts[0]->getFile(), "Gift_use_1_5.png");
    for (int t = 1; t < GiftView::kTools; ++t) EXPECT_FALSE(v->giftParts[t]->isVisible()) << t;
    EXPECT_EQ(g.opacities(), (std::vector<uint8_t>{255, 255, 255, 255, 255}));

    // Any unlocked tool reopens in any order: the texture before the ribbon.
    g.choose(3);
    g.pick(3, 1);
    EXPECT_EQ(v->giftParts[3]->getFile(), "Gift_Box_5_Use_Texture_2.png");
    g.choose(1);
    EXPECT_EQ(v->previewButtons[1][0]->getNormalFile(), "Gift_Thumb_2_5_1.png");
    g.pick(1, 2);
    EXPECT_EQ(v->giftParts[1]->getFile(), "Gift_Box_5_Use_Ribbon_3.png");
    EXPECT_TRUE(v->giftParts[1]->isVisible());
    EXPECT_FALSE(v->giftParts[2]->isVisible());
}

TEST(Gift, OnlyAFinishedTapOnAPreviewPicks) {
    Gift g;
    GiftView* v = g.view;
    g.choose(0);
    const eng::Vec2 p = Gift::landing(1);
    g.engine.clearJournal();

    // A drag along the strip scrolls and cancels the press; a press lifted elsewhere is no tap.
    g.engine.down(p.x, p.y);
    g.engine.frames(1);
    g.engine.move(p.x + 30, p.y);
    g.engine.frames(1);
    g.engine.up(p.x + 30, p.y);
    g.engine.seconds(0.5);
    g.engine.down(p.x, p.y);
    g.engine.frames(1);
    g.engine.up(p.x, p.y + 300);
    EXPECT_FALSE(v->giftParts[0]->isVisible());
    EXPECT_TRUE(g.effects().empty());
    for (auto type : {eng::ui::TouchEventType::BEGAN, eng::ui::TouchEventType::MOVED,
                      eng::ui::TouchEventType::CANCELED})
        v->touchEvent(v->previewButtons[0][1], type);
    EXPECT_FALSE(v->giftParts[0]->isVisible());
    EXPECT_TRUE(g.effects().empty());

    // While input is off, nothing is picked.
    frame::setInput(false);
    g.tap(v->previewButtons[0][1]);
    EXPECT_FALSE(v->giftParts[0]->isVisible());
}

TEST(Gift, WithoutItsPicturesTheSceneStillBuildsAndTakesTaps) {
    auto& files = eng::FileUtils::get();
    const std::string content = files.contentDir();
    const std::string empty = test::makeTempDir("frostella-gift-nocontent");
    files.setContentDir(empty);
    eng::PictureCache::get().clear();
    {
        Gift g;
        ASSERT_NE(g.view, nullptr);
        for (int t = 0; t < GiftView::kTools; ++t) g.engine.tap(125.0f + 129 * t, 950);
        g.engine.tap(647, 65);
        g.engine.seconds(1.0);
        // Each missing preview stands in as a 64-point placeholder square.
        EXPECT_EQ(g.view->itemLists[0]->getInnerContainerSize(), eng::Size(630, 64));
        g.view->touchEvent(g.view->previewButtons[0][0], eng::ui::TouchEventType::ENDED);
        EXPECT_TRUE(g.view->giftParts[g.view->currentTool]->isVisible());
    }
    files.setContentDir(content);
    eng::PictureCache::get().clear();
    std::filesystem::remove_all(empty);
}
