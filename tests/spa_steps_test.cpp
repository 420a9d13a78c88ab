// The spa treatments through real touches: when each is finished and what finishing changes on
// the face (the mask over all rub points, the rinse page by page, the towel, the eye masks, the
// cucumber slices, the pimples, the stray hairs, the dark circles, the steamer and the sponge).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "activities/spa/Spa.h"
#include "state/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "plugins/Ads.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

namespace eng {
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng

namespace {

eng::Vec2 V(float x, float y) { return {x, y}; }
const eng::Vec2 kOff{1e8f, 1e8f};

// The hint arrow hops in place, up to 5 points above its point.
::testing::AssertionResult hintAt(const eng::Sprite* hint, eng::Vec2 p) {
    const eng::Vec2 h = hint->getPosition();
    if (h.x == p.x && h.y >= p.y && h.y <= p.y + 5) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "hint at (" << h.x << ", " << h.y << ")";
}
bool parked(const eng::Sprite* hint) { return hint->getPositionX() > 1e7f; }

// A fresh engine and game state with the spa running, as the hub leaves it.
struct Spa {
    test::TestEngine engine;
    Spa_View* spa = nullptr;

    Spa() {
        test::freshGameState(engine);
        app::resetMakeover();
        which_character = 3;
        whichCurrenLevel = 1;
        eng::Director::get().runWithScene(Spa_View::createScene());
        engine.frames(1);
        spa = dynamic_cast<Spa_View*>(
            eng::Director::get().getRunningScene()->getChildren().front().get());
    }
    ~Spa() { plugin::Ads::reset(); }

    void turnTo(int page) {
        while (spa->currentPage < page) {
            engine.tap(700, 80);
            engine.seconds(0.75);
        }
    }
    void down(eng::Vec2 p) {
        engine.down(p.x, p.y);
        engine.frames(1);
    }
    void move(eng::Vec2 p) {
        engine.move(p.x, p.y);
        engine.frames(1);
    }
    // Lifts the finger and waits out the 0.2 s input pause and the 0.3 s return.
    void up(eng::Vec2 p) {
        engine.up(p.x, p.y);
        engine.seconds(0.35);
    }
    int effects(const std::string& file) const {
        int n = 0;
        for (auto& e : engine.journal("audio"))
            if (e["op"] == "effect" && e["file"] == file) ++n;
        return n;
    }
    int praises() const { return effects("tool_particle.mp3"); }

    // A mask started on the page in view with its tool (finger lifted, nothing rubbed).
    void startMask(eng::Vec2 tool) {
        down(tool);
        up(tool);
    }
    // Holds the page's shower with its spray over the face until the mask is rinsed.
    void rinse() {
        down(V(610, 161));
        move(V(476, 475));  // the spray's hit dot at the face centre
        engine.seconds(2.5);
        up(V(476, 475));
    }
};

}  // namespace

TEST(SpaSteps, AMaskIsFinishedWhenItsToolHasRubbedAll126Points) {
    struct Case {
        const char* name;
        int page;
        eng::Vec2 tool;  // on the bar
        eng::Vec2 tipFromFinger;
        const char* mask;
    } cases[] = {
        {"soap", 0, {160, 111}, {0, 50}, "Char_Mask_Sop.png"},
        {"pink cream", 1, {181, 131}, {-20, 130}, "Char_Mask_Pink.png"},
        {"blue cream", 2, {181, 131}, {-20, 130}, "Char_Mask_Blue.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spa s;
        Spa_View* spa = s.spa;
        s.turnTo(c.page);
        std::vector<std::string> lines;
        eng::setLogSink([&](const std::string& t) {
            if (t.rfind("Hidden CNT", 0) == 0) lines.push_back(t);
        });
        auto rubAll = [&] {
            for (int i = 0; i < Spa_View::kRubPoints; ++i)
                s.move(spa->Hidden_Point_Location[i] - c.tipFromFinger);
        };

        s.down(c.tool);
        rubAll();
        EXPECT_FALSE(spa->toolHeld);  // the hold ended with the mask
        EXPECT_EQ(spa->faceMask->getOpacity(), 254);
        EXPECT_EQ(spa->faceMask->getFile(), c.mask);
        EXPECT_EQ(spa->rubbedPoints, 126);
        EXPECT_EQ(lines, std::vector<std::string>{"Hidden CNT=126"});
        EXPECT_EQ(s.praises(), 1);
        EXPECT_EQ(spa->toolDoneParticle->getPosition(), V(396, 535));
        EXPECT_GT(spa->toolDoneParticle->getParticleCount(), 0);
        EXPECT_EQ(spa->hitDot->getPosition(), kOff);
        EXPECT_EQ(spa->closedEyes->getNumberOfRunningActions(), 1);  // blinking again
        // The whole mask shows: nothing of the snapshot is left.
        const eng::Image& shot = spa->snapshot->getImage();
        int opaque = 0;
        for (int y = 0; y < shot.height(); y += 8)
            for (int x = 0; x < shot.width(); x += 8)
                opaque += eng::pixelAlpha(shot.pixel(x, y)) > 0;
        EXPECT_EQ(opaque, 0);
        s.up(spa->Hidden_Point_Location[125]);
        if (c.page == 0) {
            EXPECT_EQ(spa->heldSoap->getPosition(), kOff);
            EXPECT_EQ(spa->panelSoap->getFile(), "Panal_Soap_Fill.png");
        } else {
            eng::Sprite* stick = c.page == 1 ? spa->panelPinkStick : spa->panelBlueStick;
            EXPECT_EQ(stick->getOpacity(), 255);
        }

        // The same tool again over the finished mask: it stays as it is and finishes no more.
        s.down(c.tool);
        EXPECT_TRUE(spa->toolHeld);
        EXPECT_EQ(spa->faceMask->getOpacity(), 254);
        rubAll();
        s.up(spa->Hidden_Point_Location[125]);
        EXPECT_EQ(spa->faceMask->getOpacity(), 254);
        EXPECT_EQ(s.praises(), 1);
        EXPECT_EQ(lines.size(), 1u);
        eng::setLogSink(nullptr);
    }
}

TEST(SpaSteps, ARinseClearsTheDirtySkinAndFadesThenClearsTheCheekDirtOnTheCreamPages) {
    struct Case {
        std::vector<int> pages;  // rinsed in this order
        int dirtOpacity;         // 0: hidden
    } cases[] = {{{0}, 255}, {{1}, 150}, {{1, 2}, 0}, {{2, 1}, 0}, {{0, 2}, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.pages));
        Spa s;
        Spa_View* spa = s.spa;
        for (int page : c.pages) {
            while (spa->currentPage > page) {
                s.engine.tap(60, 80);
                s.engine.seconds(0.75);
            }
            s.turnTo(page);
            s.startMask(page == 0 ? V(160, 111) : V(181, 131));
            ASSERT_EQ(spa->faceMask->getOpacity(), 255);
            s.rinse();
            EXPECT_FALSE(spa->faceMask->isVisible());
            EXPECT_EQ(spa->faceMask->getOpacity(), 0);
            for (int i = 0; i < Spa_View::kDrops; ++i) EXPECT_TRUE(spa->waterDrops[i]->isVisible());
            eng::Sprite* towels[3] = {spa->panelTowelA, spa->panelTowelB, spa->panelTowelC};
            EXPECT_EQ(towels[page]->getOpacity(), 255);
            EXPECT_FALSE(spa->isScheduled("Shawer_Check"));
        }
        EXPECT_FALSE(spa->dirtMask->isVisible());
        EXPECT_EQ(s.praises(), static_cast<int>(c.pages.size()));
        for (eng::Sprite* dirt : {spa->dirtLeft, spa->dirtRight, spa->dirtNose}) {
            if (c.dirtOpacity == 0) {
                EXPECT_FALSE(dirt->isVisible());
            } else {
                EXPECT_TRUE(dirt->isVisible());
                EXPECT_EQ(dirt->getOpacity(), c.dirtOpacity);
            }
        }
    }
}

TEST(SpaSteps, TheShowerAwayFromTheFaceRinsesNothing) {
    Spa s;
    s.startMask(V(160, 111));
    s.engine.down(610, 161);
    s.engine.move(700, 900);  // before its first frame: the spray never nears the face
    s.engine.seconds(3);
    EXPECT_EQ(s.spa->faceMask->getOpacity(), 255);
    EXPECT_TRUE(s.spa->dirtMask->isVisible());
}

TEST(SpaSteps, TheTowelWipesTheTenDropsAndWaitsForTheNextRinse) {
    Spa s;
    Spa_View* spa = s.spa;
    s.startMask(V(160, 111));
    s.rinse();
    ASSERT_EQ(spa->panelTowelA->getOpacity(), 255);

    s.down(V(416, 112));
    ASSERT_TRUE(spa->toolHeld);
    for (int i = 0; i < Spa_View::kDrops && spa->toolHeld; ++i)
        s.move(spa->waterDrops[i]->getPosition() - V(0, 80));  // the towel's hit dot on it
    EXPECT_EQ(spa->wipedDrops, 10);
    EXPECT_FALSE(spa->toolHeld);
    EXPECT_EQ(s.praises(), 2);  // the rinse and the towel
    for (int i = 0; i < Spa_View::kDrops; ++i) EXPECT_FALSE(spa->waterDrops[i]->isVisible());
    s.up(V(300, 500));
    EXPECT_EQ(spa->panelTowelA->getOpacity(), 150);
    EXPECT_EQ(spa->heldTowel->getOpacity(), 0);
    s.down(V(416, 112));
    EXPECT_FALSE(spa->toolHeld);
}

TEST(SpaSteps, BothEyeMasksOnTheEyesLeaveTheDarkCirclesAt180) {
    struct Case {
        bool leftFirst;
        double wait;  // after the second mask
    } cases[] = {{true, 3}, {false, 2}};
    const eng::Vec2 leftEye{298, 523}, rightEye{490, 521};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftFirst ? "left first" : "right first");
        Spa s;
        Spa_View* spa = s.spa;
        s.turnTo(3);
        // The remover had faded the left circle further, the right one is gone already.
        spa->darkCircleLeft->setOpacity(40);
        spa->darkCircleRight->setVisible(false);
        auto place = [&](bool left) {
            s.down(left ? V(229, 118) : V(290, 80));
            s.move((left ? leftEye : rightEye) - V(0, 40));
            EXPECT_FALSE(spa->toolHeld);
            EXPECT_EQ((left ? spa->heldEyeMaskLeft : spa->heldEyeMaskRight)->getPosition(),
                      left ? leftEye : rightEye);
            s.up(V(300, 300));
        };
        place(c.leftFirst);
        place(!c.leftFirst);
        EXPECT_EQ(spa->eyeMasksPlaced, 2);
        EXPECT_EQ(s.praises(), 2);
        s.engine.seconds(c.wait - 0.35 - 0.1);
        EXPECT_EQ(spa->eyeMasksPlaced, 2);
        s.engine.seconds(0.2);
        EXPECT_EQ(spa->eyeMasksPlaced, 0);
        EXPECT_EQ(s.praises(), 3);
        EXPECT_EQ(spa->toolDoneParticle->getPosition(), V(391, 531));
        EXPECT_EQ(spa->darkCircleLeft->getOpacity(), 180);
        EXPECT_FALSE(spa->darkCircleRight->isVisible());
        s.engine.seconds(0.35);
        EXPECT_EQ(spa->panelEyeMaskLeft->getOpacity(), 255);
        EXPECT_EQ(spa->heldEyeMaskRight->getOpacity(), 0);
    }
}

TEST(SpaSteps, APageTurnTakesTheEyeMasksOffBeforeTheyAreDone) {
    Spa s;
    Spa_View* spa = s.spa;
    s.turnTo(3);
    s.down(V(229, 118));
    s.move(V(298, 483));
    s.up(V(300, 300));
    s.down(V(290, 80));
    s.move(V(490, 481));
    s.up(V(300, 300));
    ASSERT_EQ(spa->eyeMasksPlaced, 2);
    s.turnTo(4);
    EXPECT_EQ(spa->eyeMasksPlaced, 0);
    EXPECT_EQ(spa->heldEyeMaskLeft->getPosition(), kOff);
    EXPECT_EQ(spa->panelEyeMaskRight->getOpacity(), 255);
    s.engine.seconds(4);
    EXPECT_EQ(s.praises(), 2);
    EXPECT_EQ(spa->darkCircleLeft->getOpacity(), 255);
}

TEST(SpaSteps, CucumberSlicesTakeTheFreeEyeSlotsAndComeBackTogether) {
    Spa s;
    Spa_View* spa = s.spa;
    s.turnTo(6);
    const eng::Vec2 left{300, 553}, right{485, 553};

    // The right slice dropped on the left eye takes slot 0 while slot 1 is not under it.
    s.down(V(528, 111));
    s.move(left - V(0, 20));
    EXPECT_FALSE(spa->toolHeld);
    EXPECT_EQ(spa->heldCucumberRight->getPosition(), left);
    EXPECT_EQ(spa->heldCucumberRight->getLocalZOrder(), 10);
    EXPECT_EQ(spa->cucumberSlots[0], kOff);
    EXPECT_EQ(s.effects("Cucumber put.mp3"), 1);
    s.up(V(300, 300));
    EXPECT_TRUE(spa->closedEyes->isVisible());  // shut while a slice lies on an eye
    EXPECT_EQ(spa->closedEyes->getNumberOfRunningActions(), 0);

    // The left slice cannot have the taken slot; the free one is not under it: it goes back.
    s.down(V(461, 119));
    s.move(left - V(0, 20));
    EXPECT_TRUE(spa->toolHeld);
    s.up(left);
    EXPECT_EQ(spa->panelCucumberLeft->getOpacity(), 255);
    s.down(V(461, 119));
    s.move(right - V(0, 20));
    EXPECT_EQ(spa->cucumberSlots[1], kOff);
    EXPECT_EQ(spa->cucumbersPlaced, 2);
    s.up(V(300, 300));

    // Tapping a placed slice takes it off and frees exactly its slot.
    s.engine.tap(left.x, left.y);
    EXPECT_EQ(spa->cucumbersPlaced, 1);
    EXPECT_EQ(spa->cucumberSlots[0], left);
    EXPECT_EQ(spa->cucumberSlots[1], kOff);
    s.engine.seconds(3.5);  // Kakumber_Done was called off with it
    EXPECT_EQ(spa->cucumbersPlaced, 1);

    s.down(V(528, 111));
    s.move(left - V(0, 20));
    s.up(V(300, 300));
    s.engine.seconds(2.5);
    EXPECT_EQ(spa->cucumbersPlaced, 2);
    s.engine.seconds(0.2);  // 3 s after the second slice
    EXPECT_EQ(spa->cucumbersPlaced, 0);
    EXPECT_EQ(spa->cucumberSlots[0], left);
    EXPECT_EQ(spa->cucumberSlots[1], right);
    EXPECT_EQ(spa->closedEyes->getNumberOfRunningActions(), 1);
    // During the slices' flight home a tap on the bar finds no slice on an eye to take off.
    s.engine.seconds(0.15);
    const int taps = s.effects("tap button.mp3");
    s.engine.tap(461, 119);
    EXPECT_EQ(spa->cucumbersPlaced, 0);
    EXPECT_EQ(s.effects("tap button.mp3"), taps);
    s.engine.seconds(0.5);
    // And both go on again as the first time.
    s.down(V(461, 119));
    s.move(left - V(0, 20));
    s.up(V(300, 300));
    EXPECT_EQ(spa->cucumbersPlaced, 1);
}

TEST(SpaSteps, ThePimpleRemoverPopsEachPimpleWithoutAFinalPraise) {
    Spa s;
    Spa_View* spa = s.spa;
    s.turnTo(3);
    s.down(V(497, 123));
    EXPECT_TRUE(hintAt(spa->hintArrow, V(300, 478)));
    // The tip sits at the finger + (-225, 35).
    for (int i = 0; i < Spa_View::kPimples; ++i) {
        s.move(spa->pimplePoints[i] + V(225, -35));
        EXPECT_EQ(spa->pimples[i]->getOpacity(), 0) << i;
        EXPECT_EQ(spa->pimpleParticle->getPosition(), spa->pimplePoints[i]);
    }
    EXPECT_TRUE(parked(spa->hintArrow));
    EXPECT_EQ(spa->pimplesRemoved, 6);
    EXPECT_EQ(s.effects("pimple remove.mp3"), 6);
    EXPECT_EQ(s.praises(), 0);
    s.up(V(300, 300));
    s.down(V(497, 123));
    EXPECT_TRUE(parked(spa->hintArrow));  // no hint once a pimple is gone
}

TEST(SpaSteps, TwelvePluckedHairsEndThePluckingWithTheClipperShut) {
    Spa s;
    Spa_View* spa = s.spa;
    s.turnTo(5);
    s.down(V(262, 107));
    // The tip sits at the finger + (-120, -5); the clipper opens again 0.1 s after a pluck.
    for (int i = 0; i < Spa_View::kHairsPerSide; ++i) {
        for (eng::Sprite* hair : {spa->browHairsLeft[i], spa->browHairsRight[i]}) {
            if (hair->getOpacity() != 255) continue;
            s.move(hair->getPosition() + V(120, 5));
            EXPECT_EQ(hair->getOpacity(), 250);
            if (spa->hairsPlucked < 12) {
                EXPECT_EQ(spa->heldClipper->getFile(), "Use_EyeClipper_2.png");
                s.engine.seconds(0.15);
                EXPECT_EQ(spa->heldClipper->getFile(), "Use_EyeClipper_1.png");
            }
        }
    }
    EXPECT_EQ(spa->hairsPlucked, 12);
    EXPECT_EQ(s.effects("eyebrow hair pick.mp3"), 12);
    EXPECT_EQ(s.praises(), 1);
    EXPECT_EQ(spa->toolDoneParticle->getPosition(), V(389, 607));
    s.engine.seconds(1.6);
    EXPECT_TRUE(spa->clipperBusy);
    EXPECT_EQ(spa->heldClipper->getFile(), "Use_EyeClipper_2.png");
    EXPECT_EQ(spa->browHairsLeft[0]->getPosition(), V(325, -200));  // fell off the screen
    s.move(V(400, 600));
    EXPECT_EQ(s.praises(), 1);
    s.up(V(400, 600));
    EXPECT_EQ(spa->heldClipper->getFile(), "Use_EyeClipper_1.png");
}

TEST(SpaSteps, TheRemoverRubsADarkCircleAwayIn51MovesFromFullOr36From180) {
    struct Case {
        int start, moves;
    } cases[] = {{255, 51}, {180, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Spa s;
        Spa_View* spa = s.spa;
        s.turnTo(5);
        spa->darkCircleLeft->setOpacity(static_cast<uint8_t>(c.start));
        s.down(V(502, 113));
        EXPECT_TRUE(hintAt(spa->hintArrow, V(330, 523)));
        EXPECT_EQ(spa->heldEyeMaskLeft->getPosition(), V(298, 523));
        // The tip sits at the finger + (-140, 20): on the left eye zone.
        for (int i = 0; i < c.moves - 1; ++i) s.move(V(438 + float(i % 2), 503));
        EXPECT_TRUE(parked(spa->hintArrow));
        EXPECT_TRUE(spa->darkCircleLeft->isVisible());
        EXPECT_EQ(spa->darkCircleLeft->getOpacity(), 5);
        EXPECT_EQ(s.praises(), 0);
        s.move(V(438, 504));
        EXPECT_FALSE(spa->darkCircleLeft->isVisible());
        EXPECT_EQ(s.praises(), 1);
        EXPECT_EQ(spa->darkCircleRight->getOpacity(), 255);
        s.up(V(438, 504));
        EXPECT_EQ(spa->heldEyeMaskLeft->getPosition(), kOff);
        s.down(V(502, 113));
        EXPECT_TRUE(hintAt(spa->hintArrow, V(530, 521)));  // the right circle is left
    }
}

TEST(SpaSteps, SteamerAndSpongePraiseOnlyWhenHeldForTheirWholeTime) {
    struct Case {
        int page;
        eng::Vec2 tool;
        double hold;
    } cases[] = {{4, {372, 180}, 5}, {6, {277, 99}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Spa s;
        s.turnTo(c.page);
        s.down(c.tool);
        s.engine.seconds(c.hold - 0.5);
        s.up(c.tool);
        s.down(c.tool);  // the wait starts again from zero
        s.engine.seconds(c.hold - 0.2);
        EXPECT_EQ(s.praises(), 0);
        s.engine.seconds(0.3);
        EXPECT_EQ(s.praises(), 1);
        EXPECT_TRUE(s.spa->toolHeld);  // the tool stays in the hand
        s.engine.seconds(c.hold + 1);
        EXPECT_EQ(s.praises(), 1);
    }
}
