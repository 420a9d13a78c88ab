// Every activity with a banner that fills, on the design frame and on two device frames: each
// tool, arrow, tab, item and preview is tapped at the centre of where it is drawn and does what
// it is for, none of them is centred under the banner, and none of those taps reaches the ad. And
// the saved-look sign, drawn over the activities, keeps off the girls' faces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/dressup/DressUp.h"
#include "activities/gift/GiftBox.h"
#include "activities/makeup/Makeup.h"
#include "activities/spa/Spa.h"
#include "bridge/IMListener.h"
#include "bridge/desktop/SavedSign.h"
#include "engine/core/Director.h"
#include "engine/render/BitmapText.h"
#include "plugins/Ads.h"
#include "plugins/desktop/AdConfig.h"
#include "plugins/desktop/DesktopAds.h"
#include "state/GameState.h"
#include "support/RunningActivity.h"

namespace {

constexpr float kBanner = 90;  // design points
const eng::Size kFrames[] = {{768, 1024}, {640, 1136}, {1080, 1920}};

// The desktop network with a "home" banner that fills at once, shown by the game's own listener
// as the hub would have left it.
void fillingBanner(eng::Size frame) {
    std::string error;
    auto config = plugin::AdConfig::parse(
        R"({"placements": {"home": {"kind": "banner", "loadDelay": 0, "fills": true,
                                     "bannerHeight": 90}}})",
        error);
    ASSERT_TRUE(config) << error;
    plugin::Ads::use(std::make_unique<plugin::DesktopAdNetwork>(*config));
    plugin::Ads::init();
    plugin::Ads::setListener(std::make_unique<IMListener>());
    plugin::Ads::cache("home");
    heightY = frame.height;
}

struct Room : test::RunningActivity {
    Room(int level, eng::Scene* (*scene)(), eng::Size frame)
        : RunningActivity({.level = level,
                           .createScene = scene,
                           .prepare = [frame] { fillingBanner(frame); },
                           .frame = frame}) {
        engine.seconds(0.1);
        auto* ads = dynamic_cast<plugin::DesktopAdNetwork*>(&plugin::Ads::network());
        EXPECT_TRUE(ads && ads->isShowing("home"));
        engine.clearJournal();
    }
    ~Room() { heightY = 0; }

    // Taps a node at the centre of its drawn box, which must lie above the banner.
    void tapDrawn(const eng::Node* n, const std::string& what) {
        const eng::Vec2 c = centre(n);
        EXPECT_GT(c.y, kBanner + 1) << what << " is centred under the banner";
        engine.down(c.x, c.y);
        engine.frames(1);
        engine.up(c.x, c.y);
        engine.frames(1);
    }
    // Neither the ad nor the gate in front of it heard of any of the taps.
    void expectNoAdTouched() {
        EXPECT_EQ(engine.count("ads",
                               [](const nlohmann::json& e) {
                                   return e.value("event", "") == "adViewWillLeaveApplication";
                               }),
                  0);
        EXPECT_EQ(engine.count("gate"), 0);
    }
    // Whether a node's drawn centre lies inside a scroll view's frame (a tap there reaches it).
    static bool inView(const eng::Node* n, const eng::Node* view) {
        const eng::Vec2 c = centre(n);
        const eng::Rect frame = view->getBoundingBox();
        const eng::Vec2 lo = view->getParent()->convertToWorldSpace({frame.minX(), frame.minY()});
        const eng::Vec2 hi = view->getParent()->convertToWorldSpace({frame.maxX(), frame.maxY()});
        return c.x > lo.x && c.x < hi.x && c.y > lo.y && c.y < hi.y;
    }
};

std::string at(eng::Size frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" +
           std::to_string(static_cast<int>(frame.height));
}

}  // namespace

TEST(BannerRoom, SpaToolsAndArrowsAnswerWhereTheyAreDrawn) {
    using S = Spa_View;
    struct Tool {
        int id, page;
        eng::Sprite* S::*panel;
    } const tools[] = {
        {S::kSoap, 0, &S::panelSoap},
        {S::kTowelA, 0, &S::panelTowelA},
        {S::kShowerA, 0, &S::panelShowerA},
        {S::kPinkCream, 1, &S::panelPinkCream},
        {S::kShowerB, 1, &S::panelShowerB},
        {S::kTowelB, 1, &S::panelTowelB},
        {S::kBlueCream, 2, &S::panelBlueCream},
        {S::kShowerC, 2, &S::panelShowerC},
        {S::kTowelC, 2, &S::panelTowelC},
        {S::kEyeMaskLeft, 3, &S::panelEyeMaskLeft},
        {S::kEyeMaskRight, 3, &S::panelEyeMaskRight},
        {S::kPimpleRemover, 3, &S::panelPimpleRemover},
        {S::kSteamer, 4, &S::panelSteamer},
        {S::kClipper, 5, &S::panelClipper},
        {S::kCircleRemover, 5, &S::panelCircleRemover},
        {S::kSponge, 6, &S::panelSponge},
        {S::kCucumberLeft, 6, &S::panelCucumberLeft},
        {S::kCucumberRight, 6, &S::panelCucumberRight},
    };
    for (eng::Size frame : kFrames) {
        SCOPED_TRACE(at(frame));
        Room r(1, Spa_View::createScene, frame);
        Spa_View* spa = r.screenAs<Spa_View>();
        ASSERT_NE(spa, nullptr);
        ASSERT_LT(spa->getScaleY(), 1);
        for (const Tool& t : tools) {
            SCOPED_TRACE("tool " + std::to_string(t.id));
            while (spa->currentPage < t.page) {
                const int page = spa->currentPage;
                r.tapDrawn(spa->nextArrow, "the next arrow");
                r.engine.seconds(0.75);
                ASSERT_EQ(spa->currentPage, page + 1);
            }
            const bool towel = t.id == S::kTowelA || t.id == S::kTowelB || t.id == S::kTowelC;
            if (towel) (spa->*t.panel)->setOpacity(255);  // as a rinse leaves it
            const eng::Vec2 c = r.centre(spa->*t.panel);
            EXPECT_GT(c.y, kBanner + 1);
            r.engine.down(c.x, c.y);
            r.engine.frames(1);
            EXPECT_TRUE(spa->toolHeld);
            EXPECT_EQ(spa->currentTool, t.id);
            r.engine.up(c.x, c.y);
            r.engine.seconds(0.35);
        }
        r.tapDrawn(spa->prevArrow, "the previous arrow");
        r.engine.seconds(0.75);
        EXPECT_EQ(spa->currentPage, 5);
        r.expectNoAdTouched();
    }
}

TEST(BannerRoom, MakeupToolsArrowsAndItemsAnswerWhereTheyAreDrawn) {
    for (eng::Size frame : kFrames) {
        SCOPED_TRACE(at(frame));
        Room r(2, Makeup::createScene, frame);
        Makeup* m = r.screenAs<Makeup>();
        ASSERT_NE(m, nullptr);
        r.engine.seconds(1.1);  // the first column is in
        for (int t = 0; t < Makeup::kTools; ++t) {
            SCOPED_TRACE("tool " + std::to_string(t));
            while (m->currentPage < t / 2) {
                const int page = m->currentPage;
                r.tapDrawn(m->nextArrow, "the next arrow");
                r.engine.seconds(0.9);
                ASSERT_EQ(m->currentPage, page + 1);
            }
            if (t != 0) r.tapDrawn(m->toolSprites[t], "the tool");
            r.engine.seconds(1.1);
            ASSERT_EQ(m->currentTool, t);
            int reached = 0;
            for (int i = 0; i < 10; ++i) {
                if (!Room::inView(m->itemButtons[t][i], m->itemLists[t])) continue;
                r.tapDrawn(m->itemButtons[t][i], "item " + std::to_string(i));
                EXPECT_TRUE(m->itemSelected[t][i]) << "item " << i;
                ++reached;
            }
            EXPECT_GE(reached, 4);
        }
        r.tapDrawn(m->prevArrow, "the previous arrow");
        r.engine.seconds(0.9);
        EXPECT_EQ(m->currentPage, 3);
        r.expectNoAdTouched();
    }
}

TEST(BannerRoom, DressUpTabsAndItemsAnswerWhereTheyAreDrawn) {
    for (eng::Size frame : kFrames) {
        SCOPED_TRACE(at(frame));
        Room r(3, dressup_view::createScene, frame);
        auto* d = r.screenAs<dressup_view>();
        ASSERT_NE(d, nullptr);
        r.engine.seconds(2.5);  // the tabs are in and the column's hint is over
        eng::Node* column = d->categoryButtons[1]->getParent()->getParent();
        for (int c = 1; c <= dressup_view::kCategories; ++c) {
            SCOPED_TRACE("tab " + std::to_string(c));
            if (!Room::inView(d->categoryButtons[c], column)) continue;
            r.tapDrawn(d->categoryButtons[c], "the tab");
            EXPECT_EQ(d->lastTag, c);
            r.engine.seconds(1.1);
            for (int n = 1; n <= 10; ++n) {
                if (!Room::inView(d->itemButtons[c][n], d->itemLists[c])) continue;
                r.tapDrawn(d->itemButtons[c][n], "item " + std::to_string(n));
                EXPECT_EQ(d->lastTag, 10 * c + n);
            }
        }
        r.expectNoAdTouched();
    }
}

TEST(BannerRoom, GiftToolsAndPreviewsAnswerWhereTheyAreDrawn) {
    for (eng::Size frame : kFrames) {
        SCOPED_TRACE(at(frame));
        Room r(4, GiftView::createScene, frame);
        auto* g = r.screenAs<GiftView>();
        ASSERT_NE(g, nullptr);
        int GiftView::*const choice[] = {&GiftView::boxChoice, &GiftView::ribbonChoice,
                                         &GiftView::step3Choice, &GiftView::textureChoice,
                                         &GiftView::step5Choice};
        for (int t = 0; t < GiftView::kTools; ++t) {
            SCOPED_TRACE("tool " + std::to_string(t));
            r.tapDrawn(g->toolSprites[t], "the tool");
            ASSERT_EQ(g->currentTool, t);
            r.engine.seconds(1.1);
            // Right to left, so that the last pick is the first preview and a new box (which
            // empties the box of the later steps) is never the last thing tapped.
            for (int j = 4; j >= 0; --j) {
                ASSERT_TRUE(Room::inView(g->previewButtons[t][j], g->itemLists[t])) << j;
                r.tapDrawn(g->previewButtons[t][j], "preview " + std::to_string(j));
                EXPECT_EQ(g->*choice[t], j);
            }
        }
        r.expectNoAdTouched();
    }
}

// The saved-look sign keeps off every girl's face (it covered the dress-up girl's for 2 s) and
// its lines fit its band, a long one drawn smaller (the second line ran edge to edge).
TEST(SavedSignPlace, KeepsOffEveryGirlsFaceAndFitsItsLines) {
    struct Face {
        int level;
        eng::Scene* (*scene)();
    } const faces[] = {
        {1, Spa_View::createScene}, {2, Makeup::createScene}, {3, dressup_view::createScene}};
    for (const Face& f : faces) {
        SCOPED_TRACE(f.level);
        test::RunningActivity r({.level = f.level, .createScene = f.scene});
        std::vector<const eng::Node*> parts;
        if (auto* spa = r.screenAs<Spa_View>())
            parts = {spa->eyeBrow, spa->eyeWhite, spa->lips};
        else if (auto* m = r.screenAs<Makeup>())
            parts = {m->overlays[3], m->eyeWhite, m->overlays[7]};
        else if (auto* d = r.screenAs<dressup_view>())
            parts = {d->eyeBrow, d->eyeWhite, d->lips};
        ASSERT_EQ(parts.size(), 3u);
        const eng::Rect band = bridge::SavedSign::band();  // y down
        const eng::Rect up{band.minX(), 1024 - band.maxY(), band.size.width, band.size.height};
        for (const eng::Node* part : parts) {
            const eng::Rect box = part->getBoundingBox();
            const eng::Vec2 lo = part->getParent()->convertToWorldSpace({box.minX(), box.minY()});
            const eng::Vec2 hi = part->getParent()->convertToWorldSpace({box.maxX(), box.maxY()});
            EXPECT_FALSE(up.intersectsRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}))
                << "the sign covers the face at y " << lo.y << ".." << hi.y;
        }
    }
    test::TestEngine engine;
    const float room = bridge::SavedSign::band().size.width - 2 * 16;
    for (const char* line : {"PICTURE SAVED", "IN PICTURES / FROSTELLA", "NOT SAVED",
                             "COULD NOT SAVE THE PICTURE", "THE PICTURES FOLDER IS READ-ONLY"}) {
        for (float wanted : {4.0f, 7.0f}) {
            const float scale = bridge::SavedSign::fitScale(line, wanted);
            EXPECT_LE(scale, wanted);
            EXPECT_LE(eng::text::width(line, scale), room + 0.01f) << line;
        }
    }
    EXPECT_EQ(bridge::SavedSign::fitScale("PICTURE SAVED", 7), 7);
}
