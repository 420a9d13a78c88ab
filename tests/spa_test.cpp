// The spa scene driven by real touches through the engine: the set-up, the tool bar's pages, the
// blink, picking each tool up from its page and returning it, the eraser that lets a mask show
// through, the rub-sound gate, the shower's loop and the diagnostic log line of every touch end.
#include "activities/spa/Spa.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "plugins/Ads.h"
#include "screens/Hub.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "support/BannerNetwork.h"
#include "support/CountingNew.h"  // replaces operator new for this program
#include "support/GameLaunch.h"
#include "support/SpaRoom.h"

namespace eng {
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng

namespace {

using Spa = test::SpaRoom;

eng::Vec2 V(float x, float y) { return {x, y}; }

}  // namespace

TEST(SpaScene, SetUpResetsTheMakeoverAndBuildsTheFaceWhereItsPartsBelong) {
    test::TestEngine engine;
    test::freshGameState(engine);
    app::resetMakeover();
    setItemValues["Lips"] = app::Value(3);
    hair_cnt = 4, skaf_cnt = 2, how_open = 0;
    which_character = 2;
    eng::Director::get().runWithScene(Spa_View::createScene());
    engine.frames(1);
    auto* spa = dynamic_cast<Spa_View*>(
        eng::Director::get().getRunningScene()->getChildren().front().get());
    ASSERT_NE(spa, nullptr);

    EXPECT_EQ(setItemValues["Lips"].asInt(), 0);
    EXPECT_EQ(hair_cnt + skaf_cnt, 0);
    EXPECT_EQ(how_open, 1);
    ASSERT_NE(spa_setting, nullptr);
    EXPECT_EQ(spa_setting->getParent(), spa);
    EXPECT_EQ(spa_setting->getLocalZOrder(), 1000);
    EXPECT_TRUE(eng::EventDispatcher::get().isEnabled());

    struct Case {
        eng::Sprite* sprite;
        const char* picture;
        eng::Vec2 at;  // on screen
        eng::Node* parent;
        int z;
    } cases[] = {
        {spa->background, "Spa_BG.png", {384, 512}, spa, 0},
        {spa->eyeWhite, "Spa_Char_EyeWhite.png", {395, 555}, spa->characterLayer, 0},
        {spa->girl, "Girl_2_Spa_char.png", {383, 517}, spa->characterLayer, 0},
        {spa->darkCircleLeft, "Char_Black_CircleL.png", {303, 532}, spa->characterLayer, 0},
        {spa->lips, "Spa_Char_Lips.png", {395, 414}, spa->characterLayer, 0},
        {spa->pimples[5], "Character_pimpal.png", {474, 689}, spa->characterLayer, 0},
        {spa->browHairsLeft[0], "EyeBro_Cut_L1.png", {325, 621}, spa->characterLayer, 2},
        {spa->browHairsRight[5], "EyeBro_Cut_R6.png", {493, 616}, spa->characterLayer, 0},
        {spa->faceMask, "Char_Mask_Sop.png", {396, 535}, spa, 0},
        {spa->closedEyes, "Character_2_EyeBlink.png", {393, 562}, spa, 1},
        {spa->hiddenPoints[0], "CloseNormal.png", {274, 656}, spa, -2},
        {spa->hiddenPoints[125], "CloseNormal.png", {320, 412}, spa, -2},
        {spa->waterDrops[9], "Water_Drop.png", {421, 507}, spa, 2},
        {spa->panelShowerA, "Panal_shower.png", {610, 161}, spa->pageLayers[0], 0},
        {spa->panelCucumberRight, "Panal_Kukamber_L.png", {528 + 768, 111}, spa->pageLayers[6], 0},
        {spa->heldEyeMaskRight, "Char_Use_MaskL.png", {1e8f, 1e8f}, spa, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->getFile(), c.picture);
        EXPECT_EQ(Spa::onScreen(c.sprite), c.at);
        EXPECT_EQ(c.sprite->getParent(), c.parent);
        EXPECT_EQ(c.sprite->getLocalZOrder(), c.z);
    }
    EXPECT_TRUE(spa->darkCircleLeft->isFlippedX());
    EXPECT_TRUE(spa->heldEyeMaskRight->isFlippedX());
    EXPECT_FALSE(spa->faceMask->isVisible());
    EXPECT_EQ(spa->faceMask->getOpacity(), 0);
    EXPECT_FALSE(spa->waterDrops[0]->isVisible());
    EXPECT_EQ(spa->panelCucumberLeft->getScaleX(), 0.8f);
    EXPECT_EQ(spa->hitDot->getScaleX(), 1.8f);
    EXPECT_EQ(spa->panelTowelA->getOpacity(), 150);
    EXPECT_EQ(spa->prevArrow->getOpacity(), 150);
    EXPECT_EQ(spa->nextArrow->getOpacity(), 255);
    for (int p = 1; p < Spa_View::kPages; ++p) EXPECT_EQ(spa->pageLayers[p]->getPositionX(), 768);
    EXPECT_EQ(spa->cucumberSlots[1], V(485, 553));
    // The snapshot is window-sized and transparent until a mask starts.
    EXPECT_EQ(spa->snapshot->pixelWidth(), 768);
    EXPECT_EQ(spa->snapshot->pixelHeight(), 1024);
    EXPECT_EQ(eng::pixelAlpha(spa->snapshot->getImage().pixel(384, 500)), 0);
    // All five particle systems wait for their first use.
    for (auto* p : {spa->toolDoneParticle, spa->showerParticle, spa->pimpleParticle,
                    spa->steamParticle, spa->spongeGlow})
        EXPECT_FALSE(p->isActive()) << p->pictureName();
}

// On the device class the face is 0.85 as tall. Every feature kept outside the face layer must be
// drawn where the face layer draws its design point (the closed eyes showed on the forehead, the
// foam covered the towel and the rub points missed the chin), and the tools must act where the
// features are drawn (the remover popped a pimple on bare skin at its design point).
TEST(SpaScene, OnTheDeviceClassFeaturesToolsAndRubPointsLineUpWithTheDrawnFace) {
    struct Designed {
        eng::Vec2 closedEyes, faceMask, slots[2], drops[Spa_View::kDrops];
        eng::Vec2 rub[Spa_View::kRubPoints];
    } design;
    {
        Spa s;  // 768 x 1024: layer space is design points
        Spa_View* spa = s.spa;
        design.closedEyes = spa->closedEyes->getPosition();
        design.faceMask = spa->faceMask->getPosition();
        for (int i = 0; i < 2; ++i) design.slots[i] = spa->cucumberSlots[i];
        for (int i = 0; i < Spa_View::kDrops; ++i) design.drops[i] = spa->waterDropPoints[i];
        for (int i = 0; i < Spa_View::kRubPoints; ++i)
            design.rub[i] = spa->Hidden_Point_Location[i];
    }
    for (eng::Size frame :
         {eng::Size{640, 1136}, eng::Size{1136, 640}, eng::Size{640, 960}, eng::Size{960, 1704}}) {
        SCOPED_TRACE(::testing::Message() << frame.width << " x " << frame.height);
        Spa s(1, frame);
        Spa_View* spa = s.spa;
        ASSERT_TRUE(isIphon5);
        ASSERT_EQ(spa->characterLayer->getScaleY(), 0.85f);
        EXPECT_EQ(spa->girl->getScaleY(), 1.0f);  // plain scale inside the shrunk layer
        EXPECT_FLOAT_EQ(spa->faceMask->getScaleY(), 0.85f);
        const eng::Affine faceToLayer = spa->characterLayer->nodeToParentTransform();
        auto near = [](eng::Vec2 a, eng::Vec2 b) { return a.distance(b) < 0.01f; };
        EXPECT_TRUE(near(spa->closedEyes->getPosition(), faceToLayer.apply(design.closedEyes)));
        EXPECT_TRUE(near(spa->faceMask->getPosition(), faceToLayer.apply(design.faceMask)));
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(near(spa->cucumberSlots[i], faceToLayer.apply(design.slots[i]))) << i;
        for (int i = 0; i < Spa_View::kDrops; ++i)
            EXPECT_TRUE(near(spa->waterDropPoints[i], faceToLayer.apply(design.drops[i]))) << i;
        for (int i = 0; i < Spa_View::kRubPoints; ++i)
            EXPECT_TRUE(near(spa->hiddenPoints[i]->getPosition(), faceToLayer.apply(design.rub[i])))
                << i;
        // The face stays where the design puts it: shrunk about the girl's centre.
        EXPECT_NEAR(Spa::onScreen(spa->girl).y, 517, 0.01);
        // The closed eyes over the open ones, and within a few points.
        EXPECT_NEAR(spa->closedEyes->getPositionY(), Spa::onScreen(spa->eyeWhite).y, 7);

        // The remover's tip on a pimple where it is drawn pops it; on its design point, bare skin
        // now, it pops nothing. The tip is 225 points left of and 35 above the touch.
        s.turnTo(3);
        const eng::Vec2 tipFromTouch{-225, 35};
        eng::Sprite* pimple = spa->pimples[1];  // (375, 372): drawn 22 points above it
        s.down(Spa::onScreen(spa->panelPimpleRemover));
        s.move(V(375, 372) - tipFromTouch);
        EXPECT_EQ(spa->pimplesRemoved, 0);
        EXPECT_EQ(pimple->getOpacity(), 255);
        s.move(Spa::onScreen(pimple) - tipFromTouch);
        EXPECT_EQ(spa->pimplesRemoved, 1);
        EXPECT_EQ(pimple->getOpacity(), 0);
        s.up(V(700, 900));
        isIphon4 = isIphon5 = false;
        ScaleXY = 1;
    }
}

TEST(SpaScene, ArrowsTurnThePagesWithinZeroToSixAndResetTheCleaningCycle) {
    Spa s;
    Spa_View* spa = s.spa;
    auto taps = [&] { return s.effects("tap button.mp3"); };

    s.engine.tap(60, 80);  // previous arrow at 150: nothing
    EXPECT_EQ(spa->currentPage, 0);
    EXPECT_EQ(taps(), 0);

    // A mask half applied on page 0 goes with the page.
    s.down(Spa::onScreen(spa->panelSoap));
    s.up(V(300, 500));
    s.engine.seconds(0.3);
    ASSERT_EQ(spa->faceMask->getOpacity(), 255);

    s.engine.tap(700, 80);
    EXPECT_EQ(spa->currentPage, 1);
    EXPECT_FALSE(spa->faceMask->isVisible());
    EXPECT_EQ(spa->faceMask->getOpacity(), 0);
    EXPECT_EQ(taps(), 1 + 2);  // the soap's pick-up, then the arrow twice
    EXPECT_FALSE(Spa::input());
    s.engine.seconds(0.5);
    s.engine.tap(700, 80);  // still off, and the arrow still bounces
    EXPECT_EQ(spa->currentPage, 1);
    s.engine.seconds(0.2);
    EXPECT_TRUE(Spa::input());
    EXPECT_EQ(spa->pageLayers[0]->getPosition(), V(-768, 0));
    EXPECT_EQ(spa->pageLayers[1]->getPosition(), V(0, 0));
    EXPECT_EQ(spa->prevArrow->getOpacity(), 255);

    s.turnTo(6);
    EXPECT_EQ(spa->currentPage, 6);
    EXPECT_EQ(spa->nextArrow->getOpacity(), 150);
    s.engine.tap(700, 80);
    s.engine.seconds(0.75);
    EXPECT_EQ(spa->currentPage, 6);
    EXPECT_EQ(spa->pageLayers[6]->getPosition(), V(0, 0));

    s.engine.tap(60, 80);
    s.engine.seconds(0.75);
    EXPECT_EQ(spa->currentPage, 5);
    EXPECT_EQ(spa->pageLayers[6]->getPosition(), V(768, 0));
    EXPECT_EQ(spa->pageLayers[5]->getPosition(), V(0, 0));
    EXPECT_EQ(spa->nextArrow->getOpacity(), 255);
}

TEST(SpaScene, AnArrowTapOnTheEdgeOfAToolTurnsThePageOnly) {
    // Each arrow reaches over the edge of a tool of the next page in: the showers lie under the
    // next arrow's left end, the soap under the previous arrow's right end.
    struct Case {
        const char* name;
        int from, to;
        eng::Vec2 tap;
    } cases[] = {{"next over a shower", 0, 1, {675, 100}},
                 {"previous over the soap", 1, 0, {90, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spa s;
        s.turnTo(c.from);
        s.engine.tap(c.tap.x, c.tap.y);
        EXPECT_EQ(s.spa->currentPage, c.to);
        // Input is off for the turn, so a tool taken here would miss its touch end and stay in
        // the hand (the shower with its loop playing) until the next touch.
        EXPECT_FALSE(s.spa->toolHeld);
        EXPECT_EQ(s.effects("Shower.mp3", true), 0);
        EXPECT_FALSE(s.spa->faceMask->isVisible());
        s.engine.seconds(0.75);
        EXPECT_TRUE(Spa::input());
        EXPECT_FALSE(s.spa->toolHeld);
    }
}

TEST(SpaScene, EyesBlinkHalfASecondInEveryTwoAndAHalf) {
    Spa s;
    // Set-up started the blink one frame ago.
    struct Sample {
        double at;
        bool shut;
    } samples[] = {{0.25, true}, {0.6, false}, {2.4, false}, {2.6, true}, {3.1, false}};
    double now = 1.0 / 60;
    for (const Sample& c : samples) {
        s.engine.seconds(c.at - now);
        now = c.at;
        EXPECT_EQ(s.spa->closedEyes->isVisible(), c.shut) << c.at;
    }
}

TEST(SpaScene, WithABannerTheSpaShrinksTowardsItsTopEdge) {
    Spa s;
    Spa_View* spa = s.spa;
    heightY = 1024;
    plugin::Ads::use(std::make_unique<test::BannerNetwork>());
    s.engine.frames(1);
    const float scale = 1 - 100.0f / 1024;
    EXPECT_FLOAT_EQ(spa->getScaleY(), scale);
    EXPECT_EQ(viewScaleDiff, 50);
    EXPECT_EQ(spa->convertToWorldSpace({384, 1024}), V(384, 1024));
    EXPECT_FLOAT_EQ(spa->convertToWorldSpace({0, 0}).y, 100);
    EXPECT_EQ(spa->convertToWorldSpace({0, 0}).x, 0);

    // The snapshot of a mask start is drawn unscaled, but no frame is: the face never jumps to
    // full height (it did for a frame at every soap or cream pick-up).
    const eng::Vec2 soap = Spa::centre(spa->panelSoap);
    s.engine.down(soap.x, soap.y);
    ASSERT_TRUE(spa->toolHeld);
    ASSERT_TRUE(spa->faceMask->isVisible());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FLOAT_EQ(spa->getScaleY(), scale) << "frame " << frame;
        s.engine.frames(1);
    }
    heightY = 0;
}

// With a banner a tool answers where it is drawn: the touch is already in the shrunk layer's
// space (a touch-began that added 50 more for the banner took the remover 50 points below its
// picture and missed it at its centre).
TEST(SpaScene, WithABannerAToolIsTakenWhereItIsDrawnAndNotBelow) {
    Spa s;
    heightY = 1024;
    plugin::Ads::use(std::make_unique<test::BannerNetwork>());
    s.engine.frames(1);
    while (s.spa->currentPage < 3) {
        s.tapCentre(s.spa->nextArrow);
        s.engine.seconds(0.75);
    }
    const eng::Vec2 drawn = Spa::centre(s.spa->panelPimpleRemover);
    s.down(drawn - V(0, 50));
    EXPECT_FALSE(s.spa->toolHeld);
    s.lift(drawn - V(0, 50));
    s.down(drawn);
    EXPECT_TRUE(s.spa->toolHeld);
    EXPECT_EQ(s.spa->currentTool, Spa_View::kPimpleRemover);
    heightY = 0;
}

TEST(SpaScene, ABlinkRestartedWhileBlinkingReplacesTheRunningOne) {
    Spa s;
    Spa_View* spa = s.spa;
    s.turnTo(6);
    auto drop = [&](eng::Vec2 tool, eng::Vec2 eye) {
        s.down(tool);
        s.move(eye - V(0, 20));
        s.up(eye);
        s.engine.seconds(0.35);
    };
    drop(V(461, 119), V(300, 553));
    drop(V(528, 111), V(485, 553));  // both on: Kakumber_Done in 3 s
    ASSERT_EQ(spa->cucumbersPlaced, 2);
    // The sponge's release restarts the blink while the slices still lie on the eyes.
    s.down(V(277, 99));
    s.up(V(277, 99));
    ASSERT_EQ(spa->closedEyes->getNumberOfRunningActions(), 1);
    s.engine.seconds(2.9);
    ASSERT_EQ(spa->cucumbersPlaced, 0);  // done, and the blink started once more
    // One blink, not two out of step that keep the eyes shut a second in every 2.5.
    EXPECT_EQ(spa->closedEyes->getNumberOfRunningActions(), 1);
    s.engine.seconds(0.6);
    EXPECT_FALSE(spa->closedEyes->isVisible());
}

TEST(SpaScene, LeavingDuringTheInputPauseLeavesTheNextScreensInputAlone) {
    Spa s;
    s.down(Spa::onScreen(s.spa->panelShowerA));
    s.up(V(300, 500));  // input off, back on in 0.2 s unless the scene goes
    ASSERT_FALSE(Spa::input());
    eng::Director::get().replaceScene(LevelScreen::createScene());
    s.engine.seconds(1);
    // The hub switches input on after its own 2 s only.
    EXPECT_FALSE(Spa::input());
    s.engine.seconds(1.1);
    EXPECT_TRUE(Spa::input());
}

namespace {

struct Pick {
    int id;
    int page;
    eng::Vec2 tap;         // on screen, on the panel picture
    eng::Vec2 offset;      // of the held copy from the finger at pick-up
    eng::Vec2 moveOffset;  // and while moving
    bool shutsEyes;
};
const Pick kPicks[] = {
    {1, 0, {160, 111}, {0, 0}, {0, 50}, true},
    {2, 0, {416, 112}, {0, 80}, {0, 80}, true},
    {3, 0, {610, 161}, {0, 80}, {0, 80}, true},
    {4, 1, {181, 131}, {0, 80}, {0, 80}, true},
    {5, 1, {610, 161}, {0, 80}, {0, 80}, true},
    {6, 1, {416, 112}, {0, 80}, {0, 80}, true},
    {7, 2, {181, 131}, {0, 80}, {0, 80}, true},
    {8, 2, {610, 161}, {0, 80}, {0, 80}, true},
    {9, 2, {416, 112}, {0, 80}, {0, 80}, true},
    {10, 3, {229, 118}, {0, 0}, {0, 50}, false},
    {11, 3, {290, 80}, {0, 0}, {0, 50}, false},  // clear of the left mask lying on it
    {12, 3, {497, 123}, {-120, 30}, {-120, 30}, false},
    {13, 4, {372, 180}, {0, 30}, {0, 30}, true},
    {14, 5, {262, 107}, {-50, 10}, {-50, 10}, true},
    {15, 5, {502, 113}, {-50, 10}, {-50, 10}, false},
    {16, 6, {277, 99}, {0, 20}, {0, 20}, true},
    {17, 6, {461, 119}, {0, 20}, {0, 20}, true},
    {18, 6, {528, 111}, {0, 20}, {0, 20}, true},
};

}  // namespace

TEST(SpaTools, EachToolIsTakenFromItsPageAndFliesBackOnRelease) {
    for (const Pick& c : kPicks) {
        SCOPED_TRACE("tool " + std::to_string(c.id));
        Spa s;
        Spa_View* spa = s.spa;
        s.turnTo(c.page);
        // The towels wait for a rinse: this page's towel as a rinse leaves it.
        if (c.id == 2) spa->panelTowelA->setOpacity(255);
        if (c.id == 6) spa->panelTowelB->setOpacity(255);
        if (c.id == 9) spa->panelTowelC->setOpacity(255);

        s.down(c.tap);
        ASSERT_TRUE(spa->toolHeld);
        EXPECT_EQ(spa->currentTool, c.id);
        EXPECT_EQ(s.effects("tap button.mp3"), 2 * c.page + 1);
        // Shut eyes: the blink stops with the eyes shut; else it goes on.
        EXPECT_EQ(spa->closedEyes->getNumberOfRunningActions() == 0, c.shutsEyes);
        if (c.shutsEyes) {
            EXPECT_TRUE(spa->closedEyes->isVisible());
        }

        const eng::Vec2 off = c.offset;
        eng::Sprite* held = nullptr;
        for (eng::Sprite* h :
             {spa->heldSoap, spa->heldTowel, spa->heldShower, spa->heldPinkStick,
              spa->heldBlueStick, spa->heldEyeMaskLeft, spa->heldEyeMaskRight,
              spa->heldPimpleRemover, spa->heldSteamer, spa->heldClipper, spa->heldCircleRemover,
              spa->heldSponge, spa->heldCucumberLeft, spa->heldCucumberRight})
            if (h->getPosition() == c.tap + off) held = h;
        ASSERT_NE(held, nullptr) << "no held copy at the finger";
        EXPECT_EQ(held->getOpacity(), 255);

        s.move(c.tap + V(0, 3));
        EXPECT_EQ(held->getPosition(), c.tap + V(0, 3) + c.moveOffset);
        s.up(c.tap + V(0, 3));
        EXPECT_FALSE(spa->toolHeld);
        EXPECT_FALSE(Spa::input());
        s.engine.seconds(0.35);
        EXPECT_TRUE(Spa::input());
        if (c.id != 1) {
            EXPECT_EQ(held->getOpacity(), 0);
        }
        EXPECT_EQ(spa->hitDot->getPosition(), V(1e8f, 1e8f));
        // Ready again: a second pick-up takes the same tool.
        s.down(c.tap);
        EXPECT_TRUE(spa->toolHeld);
        EXPECT_EQ(spa->currentTool, c.id);
    }
}

// The dimmed previous arrow of page 0 reaches over the soap's left edge: a tap there is the
// arrow's, and starts no mask.
TEST(SpaTools, ATapOnTheDimmedArrowPicksUpNoTool) {
    Spa s;
    const eng::Rect arrow = s.spa->prevArrow->getBoundingBox();
    const eng::Rect soap = s.spa->panelSoap->getBoundingBox();
    ASSERT_TRUE(arrow.intersectsRect(soap));
    const eng::Vec2 p{(soap.minX() + arrow.maxX()) / 2, soap.midY()};
    ASSERT_TRUE(arrow.containsPoint(p) && soap.containsPoint(p));
    s.down(p);
    EXPECT_FALSE(s.spa->toolHeld);
    EXPECT_FALSE(s.spa->faceMask->isVisible());
    EXPECT_EQ(s.spa->currentPage, 0);
    s.lift(p);
    s.down(Spa::centre(s.spa->panelSoap));  // the rest of the soap is the soap's
    EXPECT_TRUE(s.spa->toolHeld);
}

// A cream mask half rubbed on stays at 255 while the shower is taken from anywhere on its
// picture: the spray starts with the first move (from the bar it reached the mask's edge and
// rinsed it to 253 at once, after which rubbing could no longer finish it).
TEST(SpaTools, TakingTheShowerLeavesAMaskBeingAppliedAsItIs) {
    Spa s;
    Spa_View* spa = s.spa;
    s.turnTo(1);
    s.down(Spa::centre(spa->panelPinkCream));
    s.move(V(300, 500));
    s.lift(V(300, 500));
    ASSERT_EQ(spa->faceMask->getOpacity(), 255);
    const eng::Rect shower = spa->panelShowerB->getBoundingBox();
    for (eng::Vec2 p : {V(shower.midX(), shower.midY()), V(shower.minX() + 4, shower.maxY() - 4),
                        V(shower.maxX() - 4, shower.maxY() - 4)}) {
        s.down(p);
        ASSERT_EQ(spa->currentTool, Spa_View::kShowerB);
        s.engine.frames(2);
        EXPECT_EQ(spa->faceMask->getOpacity(), 255) << p.x << ", " << p.y;
        s.lift(p);
    }
    // Moved onto the face, it rinses as before.
    s.down(Spa::centre(spa->panelShowerB));
    s.move(V(460, 420));
    s.engine.frames(2);
    EXPECT_LT(spa->faceMask->getOpacity(), 255);
}

TEST(SpaTools, ATowelBeforeARinseOrAnotherPagesToolIsNotTaken) {
    Spa s;
    s.down(V(416, 112));  // towel at 150
    EXPECT_FALSE(s.spa->toolHeld);
    s.up(V(416, 112));
    s.turnTo(3);
    s.down(V(610, 161));  // where page 0 keeps its shower
    EXPECT_FALSE(s.spa->toolHeld);
}

TEST(SpaTools, SoapStrokeCutsTheSnapshotAlongTheFingerAndGatesItsRubSound) {
    Spa s;
    Spa_View* spa = s.spa;
    auto alphaAt = [&](float x, float y) {
        return eng::pixelAlpha(spa->snapshot->getImage().pixel(int(x), int(1024 - y)));
    };
    s.down(Spa::onScreen(spa->panelSoap));
    EXPECT_EQ(spa->faceMask->getOpacity(), 255);
    EXPECT_TRUE(spa->faceMask->isVisible());
    EXPECT_EQ(spa->panelSoap->getFile(), "Panal_Soap_Empty.png");
    // The snapshot holds the face as it looks: covering the mask, nothing changes yet.
    EXPECT_EQ(alphaAt(300, 600), 255);

    s.move(V(250, 550));
    s.move(V(350, 550));  // brushes from (350, 600) back to (250, 600)
    for (float x : {252.0f, 300.0f, 348.0f}) EXPECT_EQ(alphaAt(x, 600), 0) << x;
    EXPECT_EQ(alphaAt(300, 640), 255);  // beyond the 52-point brush
    EXPECT_EQ(alphaAt(450, 600), 255);
    EXPECT_EQ(spa->trailDot->getPosition(), V(251, 600));
    EXPECT_GT(spa->rubbedPoints, 0);

    // One rub sound for the first 1.06 s of moves.
    s.engine.seconds(1.0);
    s.move(V(360, 560));
    EXPECT_EQ(s.effects("Cream_mask.mp3"), 1);
    s.engine.seconds(0.1);
    s.move(V(370, 560));
    EXPECT_EQ(s.effects("Cream_mask.mp3"), 2);
    const int id = s.engine.journal("audio").back()["id"];
    s.up(V(370, 560));
    EXPECT_TRUE(s.stopped(id));
    EXPECT_FALSE(spa->rubSoundPlaying);
    s.engine.seconds(0.3);
    EXPECT_EQ(spa->panelSoap->getFile(), "Panal_Soap_Fill.png");
    EXPECT_EQ(spa->heldSoap->getPosition(), V(1e8f, 1e8f));
}

TEST(SpaTools, AStillFingerCutsNothingButStillRubsAtTheTip) {
    Spa s;
    Spa_View* spa = s.spa;
    s.down(V(160, 111));
    s.move(V(400, 485));  // the tip on the nose, (400, 535)
    // The rub points fresh again and the face whole on the snapshot, the soap still in hand.
    spa->ResetAll();
    spa->snapshot->begin();
    spa->snapshot->visitInto(spa->characterLayer);
    spa->snapshot->end();
    s.move(V(400.5f, 485));
    EXPECT_EQ(eng::pixelAlpha(spa->snapshot->getImage().pixel(400, 1024 - 535)), 255);
    EXPECT_GT(spa->rubbedPoints, 0);
    EXPECT_EQ(spa->hiddenPoints[46]->getOpacity(), 150);  // (400, 535)
}

TEST(SpaTools, StrokesAndRinseFramesAllocateNothing) {
    Spa s;
    Spa_View* spa = s.spa;
    s.down(V(160, 111));
    s.move(V(250, 500));  // starts the rub sound and closes its gate
    // The move callback itself: the engine's dispatch around it is not the spa's.
    eng::Touch touch(0, eng::Touch::toView({250, 500}));
    eng::Event moved(eng::Event::Type::Moved);
    long before = test::allocations();
    for (int i = 0; i < 20; ++i) {
        touch.moveTo(eng::Touch::toView({250 + 10.0f * i, 500 + 7.0f * (i % 3)}));
        spa->onTouchMoved(&touch, &moved);
    }
    EXPECT_EQ(test::allocations() - before, 0);
    EXPECT_GT(spa->rubbedPoints, 10);
    s.up(V(440, 500));
    s.engine.seconds(0.3);

    // Whole frames while the shower fades the mask (journal capture off: it records every
    // frame's banner question).
    s.down(V(610, 161));
    s.move(V(480, 450));
    eng::Journal::get().setCapture(false);
    before = test::allocations();
    s.engine.frames(20);
    const long rinse = test::allocations() - before;
    eng::Journal::get().setCapture(true);
    EXPECT_EQ(rinse, 0);
    EXPECT_LT(spa->faceMask->getOpacity(), 255 - 2 * 19);
}

TEST(SpaTools, ShowerLoopPlaysUntilTheFingerLiftsOrTheSceneGoes) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "scene left" : "finger lifted");
        Spa s;
        s.down(V(610, 161));
        ASSERT_EQ(s.effects("Shower.mp3", true), 1);
        const int id = static_cast<int>(s.spa->rubSoundId);
        EXPECT_EQ(eng::Audio::get().loopingEffects().size(), 1u);
        EXPECT_TRUE(s.spa->showerParticle->isActive());
        s.move(V(400, 500));
        s.engine.seconds(3);  // nothing to rinse: the loop goes on
        EXPECT_FALSE(s.stopped(id));
        if (leave)
            eng::Director::get().replaceScene(LevelScreen::createScene());
        else
            s.up(V(400, 500));
        s.engine.frames(1);
        EXPECT_TRUE(s.stopped(id));
        EXPECT_TRUE(eng::Audio::get().loopingEffects().empty());
    }
}

TEST(SpaTools, CreamOverAMaskShowsNoStickAndKeepsTheMask) {
    Spa s;
    Spa_View* spa = s.spa;
    s.turnTo(1);
    s.down(V(181, 131));
    s.up(V(181, 131));  // a pink mask started, its stick flew back invisible
    s.engine.seconds(0.4);
    ASSERT_EQ(spa->faceMask->getOpacity(), 255);
    const int taps = s.effects("tap button.mp3");

    s.down(V(181, 131));
    EXPECT_TRUE(spa->toolHeld);
    EXPECT_EQ(s.effects("tap button.mp3"), taps + 1);
    EXPECT_TRUE(spa->closedEyes->isVisible());
    EXPECT_EQ(spa->panelPinkStick->getOpacity(), 255);
    EXPECT_EQ(spa->heldPinkStick->getOpacity(), 0);
    EXPECT_EQ(spa->faceMask->getFile(), "Char_Mask_Pink.png");
    s.up(V(181, 131));
    s.engine.seconds(0.4);
    EXPECT_EQ(spa->panelPinkStick->getOpacity(), 255);
    EXPECT_EQ(spa->faceMask->getOpacity(), 255);
}

TEST(SpaTools, EveryTouchEndLogsItsPointAndCountsOn) {
    Spa s;
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& t) {
        if (t.rfind("Hidden_Point_Location", 0) == 0) lines.push_back(t);
    });
    s.engine.tap(100, 900);
    s.engine.tap(500.4f, 300.6f);
    eng::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Hidden_Point_Location[0]=Point(POSX*100,POSY*900);");
    EXPECT_EQ(lines[1], "Hidden_Point_Location[1]=Point(POSX*500,POSY*301);");
    EXPECT_EQ(s.spa->pointLogIndex, 2);
}
