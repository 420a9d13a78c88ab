// The title screen, driven through real touches on the launched game: input off until the first
// idle tick, the idle animations, the board's 3 s guard, the speaker, the rating star and the
// choice of a girl.
#include "screens/Title.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "activities/spa/Spa.h"
#include "app/NativeEntry.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopRating.h"
#include "screens/Hub.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "support/GameLaunch.h"
#include "support/GateKeys.h"
#include "support/OwnContent.h"
#include "support/TestEngine.h"

namespace {

// A fresh engine and game state, and the game launched as the host launches it.
struct Game {
    test::TestEngine engine;
    Game() {
        test::freshGameState(engine);
        EXPECT_TRUE(test::launchGame());
        engine.frames(1);  // the title scene enters
    }
    ~Game() { plugin::Ads::reset(); }

    static eng::Node* screen() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front().get() : nullptr;
    }
    static main_screen* title() { return dynamic_cast<main_screen*>(screen()); }
    static std::string screenClass() { return screen() ? screen()->className() : ""; }

    int effects(const std::string& file) const { return engine.effects(file); }
};

// The title's entries are over after 4 s: the board hangs still and the girls stand in place.
constexpr double kSettled = 4.0;

// World box of a child of the title board.
eng::Rect worldBox(eng::Node* child) {
    eng::Rect b = child->getBoundingBox();
    eng::Vec2 lo = child->getParent()->convertToWorldSpace(b.origin);
    return {lo.x, lo.y, b.size.width, b.size.height};
}
eng::Vec2 centre(const eng::Rect& r) { return {r.midX(), r.midY()}; }

}  // namespace

TEST(Title, NoTapIsTakenUntilTheFirstIdleTickAt2Or3Seconds) {
    Game g;
    EXPECT_FALSE(eng::EventDispatcher::get().isEnabled());
    long frame = 1;
    while (!eng::EventDispatcher::get().isEnabled() && frame < 240) {
        if (frame % 15 == 0)
            g.engine.tap(386, 300);  // the centre girl, once she is up
        else if (frame % 15 == 7)
            g.engine.tap(387, 900);  // the board, once it hangs there
        else
            g.engine.frames(1);
        ++frame;
    }
    // The tick runs on the scene's first frame + 2 s or + 3 s.
    EXPECT_TRUE(frame == 121 || frame == 181) << frame;
    EXPECT_EQ(which_character, 1);
    EXPECT_EQ(g.effects("tap button.mp3"), 0);
    EXPECT_EQ(g.effects("frostella.mp3"), 1);  // the set-up's own

    g.engine.tap(386, 300);
    EXPECT_EQ(which_character, 2);
    EXPECT_FALSE(eng::EventDispatcher::get().isEnabled());  // off again for the bounce
}

TEST(Title, EveryIdleTickPlaysOneRowOfTheTableOnTheThreeGirls) {
    Game g;
    const std::set<std::tuple<std::string, std::string, std::string>> table = {
        {"Full_Happy", "Idle", "Idle"}, {"Idle", "Full_Happy", "Idle"},
        {"Idle", "Idle", "Full_Happy"}, {"Idle", "Happy", "Idle"},
        {"Idle", "Idle", "Happy"},
    };
    main_screen* t = g.title();
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (int tick = 0; tick < 60; ++tick) {
        g.engine.seconds(3);  // at least one tick, 2 or 3 s apart
        auto row = std::make_tuple(t->girls[1]->getCurrentAnimation(0),
                                   t->girls[2]->getCurrentAnimation(0),
                                   t->girls[3]->getCurrentAnimation(0));
        EXPECT_TRUE(table.count(row)) << std::get<0>(row) << std::get<1>(row) << std::get<2>(row);
        seen.insert(row);
    }
    EXPECT_EQ(seen, table);
}

TEST(Title, BoardTappedTwiceWithin3SecondsSpeaksOnceAndAgainAfterThem) {
    Game g;
    g.engine.seconds(kSettled);
    const int atSetUp = g.effects("frostella.mp3");
    EXPECT_EQ(atSetUp, 1);
    g.engine.tap(387, 900);
    EXPECT_EQ(g.effects("frostella.mp3"), 2);
    g.engine.seconds(1);
    g.engine.tap(387, 900);
    g.engine.seconds(1.8);
    g.engine.tap(387, 900);  // 2.85 s after the first
    EXPECT_EQ(g.effects("frostella.mp3"), 2);
    g.engine.seconds(0.2);
    g.engine.tap(387, 900);
    EXPECT_EQ(g.effects("frostella.mp3"), 3);
    EXPECT_EQ(g.screenClass(), "main_screen");  // the board chooses no girl
}

TEST(Title, SpeakerSwitchesMusicItsPictureAndBothVolumesAndALaterOverlayStartsOff) {
    Game g;
    g.engine.seconds(kSettled);
    main_screen* t = g.title();
    const eng::Vec2 speaker = centre(worldBox(t->speakerButton));
    auto& audio = eng::Audio::get();

    for (const test::SpeakerStep& s : test::kSpeakerSteps) {
        g.engine.clearJournal();
        g.engine.tap(speaker.x, speaker.y);
        EXPECT_EQ(music, s.music);
        EXPECT_EQ(t->speakerButton->getFile(), s.picture);
        EXPECT_FLOAT_EQ(audio.effectsVolume(), s.effects);
        EXPECT_FLOAT_EQ(audio.musicVolume(), s.musicVolume);
        EXPECT_EQ(g.effects("tap button.mp3"), 1);
        g.engine.seconds(0.7);  // the bounce is over
    }
    EXPECT_EQ(g.screenClass(), "main_screen");

    // The next overlay reads the same switch: the spa's opens with its speaker off.
    g.engine.tap(118, 300);
    g.engine.seconds(0.7 + 2.1);
    g.engine.tap(207, 710);
    g.engine.seconds(0.5);
    ASSERT_EQ(g.screenClass(), "Spa_View");
    ASSERT_NE(spa_setting, nullptr);
    EXPECT_EQ(spa_setting->soundButton->pictureName(), "Speaker-Off.png");
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0);
}

TEST(Title, TappingAGirlChoosesHerAndOpensTheHubAfterTheBounce) {
    struct Case {
        float x;
        int girl;
    } cases[] = {{118, 1}, {386, 2}, {628, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.girl);
        Game g;
        g.engine.seconds(kSettled);
        g.engine.tap(c.x, 300);
        EXPECT_EQ(which_character, c.girl);
        EXPECT_FALSE(eng::EventDispatcher::get().isEnabled());
        EXPECT_EQ(g.effects("tap button.mp3"), 1);
        g.engine.seconds(0.5);
        EXPECT_EQ(g.screenClass(), "main_screen");
        g.engine.seconds(0.1);
        EXPECT_EQ(g.screenClass(), "LevelScreen");
    }
}

TEST(Title, AGirlChosenJustBeforeAnIdleTickLeavesTheHubWithoutInputForItsFirstSeconds) {
    // The hub replaces the title 36 frames after the tap; taps a few frames around the one that
    // puts that replacement on an idle tick's frame.
    for (long before = 34; before <= 38; ++before) {
        SCOPED_TRACE(before);
        Game g;
        long interval = 0;  // frames from one idle tick to the next
        while (!eng::EventDispatcher::get().isEnabled()) {
            g.engine.frames(1);
            ++interval;
        }
        g.engine.frames(interval - before);
        g.engine.tap(386, 300);
        g.engine.seconds(0.7);
        ASSERT_EQ(g.screenClass(), "LevelScreen");
        EXPECT_FALSE(eng::EventDispatcher::get().isEnabled());
    }
}

TEST(Title, StarOverAGirlAsksForTheRatingNowAndChoosesHer) {
    Game g;
    g.engine.seconds(kSettled);
    main_screen* t = g.title();
    const eng::Rect star = worldBox(t->rateButton);
    // The lower edge of the star hangs over the right girl's head.
    const eng::Vec2 p{star.midX(), star.minY() + 6};
    ASSERT_TRUE(t->girls[3]->getBoundingBox().containsPoint(p));
    ASSERT_FALSE(t->girls[2]->getBoundingBox().containsPoint(p));

    g.engine.clearJournal();
    g.engine.tap(p.x, p.y);
    auto rating = g.engine.journal("rating");
    ASSERT_EQ(rating.size(), 1u);
    EXPECT_EQ(rating[0]["op"], "show");
    EXPECT_EQ(rating[0]["force"], true);
    EXPECT_EQ(which_character, 3);
    EXPECT_EQ(g.effects("tap button.mp3"), 2);  // the star's and the girl's
    g.engine.seconds(0.6);
    EXPECT_EQ(g.screenClass(), "LevelScreen");
}

// A tap picks the first girl whose box holds it, so at no moment may two boxes meet: every row of
// the idle tick's table is played through the real skeletons where the title puts them, and the
// boxes are compared on every frame of its longest animation (Idle's 2 s).
TEST(Title, TheGirlsBoxesNeverMeetOnAnyFrameOfAnyIdleTickRow) {
    Game g;
    g.engine.seconds(kSettled);
    main_screen* t = g.title();
    const char* rows[][3] = {{"Full_Happy", "Idle", "Idle"},
                             {"Idle", "Full_Happy", "Idle"},
                             {"Idle", "Idle", "Full_Happy"},
                             {"Idle", "Happy", "Idle"},
                             {"Idle", "Idle", "Happy"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row[0]) + " " + row[1] + " " + row[2]);
        for (int i = 1; i <= 3; ++i) {
            t->girls[i]->clearTracks();
            t->girls[i]->setAnimation(0, row[i - 1], false);
        }
        for (int frame = 0; frame <= 120; ++frame) {
            eng::Rect box[4];
            for (int i = 1; i <= 3; ++i) box[i] = t->girls[i]->getBoundingBox();
            ASSERT_LT(box[1].maxX(), box[2].minX()) << "frame " << frame;
            ASSERT_LT(box[2].maxX(), box[3].minX()) << "frame " << frame;
            for (int i = 1; i <= 3; ++i) t->girls[i]->update(1 / 60.0f);
        }
    }
}

// The star asks for the rating, but the grown-up gate comes first: a wrong answer (after its
// sign) or a tap outside its card closes it with no prompt, and the game goes on; the right
// answer brings the prompt. The same seed asks the same numbers.
TEST(Title, TheStarsGateBlocksTheRatingPromptUnlessAnsweredRight) {
    enum Answer { Wrong, Outside, Right };
    std::vector<std::string> asked;
    for (Answer answer : {Wrong, Outside, Right, Right}) {
        SCOPED_TRACE(answer);
        Game g;
        g.engine.seconds(kSettled);
        auto& prompt = dynamic_cast<plugin::DesktopRatingPrompt&>(plugin::Rating::prompt());
        const plugin::GrownUpGate& gate = prompt.gate();
        main_screen* t = g.title();
        const eng::Vec2 star = centre(worldBox(t->rateButton));
        const int chosen = which_character;
        g.engine.tap(star.x, star.y);
        ASSERT_TRUE(gate.isShowing());
        asked.push_back(gate.digitText());
        if (answer == Outside)
            g.engine.tap(40, 100);
        else
            test::typeOnGate(g.engine,
                             answer == Right ? gate.digitText() : test::wrongAnswer(gate));
        if (answer == Wrong) {
            EXPECT_TRUE(gate.showsSign());
            g.engine.seconds(plugin::GrownUpGate::kSignSeconds + 0.05);
        }
        EXPECT_FALSE(gate.isShowing());
        EXPECT_EQ(prompt.isShowing(), answer == Right);
        EXPECT_EQ(g.screenClass(), "main_screen");  // the gate's taps chose no girl
        EXPECT_EQ(which_character, chosen);
        if (answer != Right) {
            g.engine.tap(386, 300);  // the game goes on: the centre girl
            g.engine.seconds(0.7);
            EXPECT_EQ(g.screenClass(), "LevelScreen");
        }
        plugin::Rating::use(nullptr);
    }
    EXPECT_EQ(asked[0], asked[3]);
}

// A star tap that also chooses the girl under it opens the gate over the title; the hub that
// replaces the title closes it, so the hub's first tap is the hub's.
TEST(Title, AGateAskedAsAGirlIsChosenClosesWithTheTitle) {
    Game g;
    g.engine.seconds(kSettled);
    auto& prompt = dynamic_cast<plugin::DesktopRatingPrompt&>(plugin::Rating::prompt());
    g.engine.down(386, 300);     // the centre girl is chosen on the touch's begin
    plugin::Rating::show(true);  // and the star under the same finger asks for the rating
    g.engine.frames(1);
    g.engine.up(386, 300);
    ASSERT_TRUE(prompt.gate().isShowing());
    g.engine.seconds(0.7);
    ASSERT_EQ(g.screenClass(), "LevelScreen");
    EXPECT_FALSE(prompt.gate().isShowing());
    plugin::Rating::use(nullptr);
}
