// The activity-select hub, reached the way the player reaches it (launch, tap a girl): the visit
// count and the ad calls, input off for 2 s, the tiles with their star burst and the activity
// each opens, the home button; and the real binary walking from the title to an activity.
#include "screens/Hub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "activities/gift/GiftBox.h"
#include "activities/spa/Spa.h"
#include "app/GameApplication.h"
#include "app/NativeEntry.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "screens/Activities.h"
#include "state/GameState.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

namespace {

// A fresh engine and game state, the game launched and a girl chosen: the hub is running.
struct Hub {
    test::TestEngine engine;
    Hub() {
        test::freshGameState(engine);
        EXPECT_TRUE(test::launchGame());
        engine.frames(1);
        enterFromTitle();
    }
    ~Hub() { plugin::Ads::reset(); }

    // On the title, after its entries: choose the right girl and let the hub come in.
    void enterFromTitle() {
        engine.seconds(4);
        engine.tap(628, 300);
        engine.seconds(0.6);
        EXPECT_EQ(screenClass(), "LevelScreen");
    }

    static eng::Node* screen() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front().get() : nullptr;
    }
    static LevelScreen* hub() { return dynamic_cast<LevelScreen*>(screen()); }
    static std::string screenClass() { return screen() ? screen()->className() : ""; }

    int adsCalls(const std::string& op, const std::string& placement = "") const {
        int n = 0;
        for (auto& e : engine.journal("ads"))
            if (e["op"] == op && (placement.empty() || e["placement"] == placement)) ++n;
        return n;
    }
};

}  // namespace

TEST(Hub, EveryVisitCountsItselfRequestsTheFullScreenAdAndANewListener) {
    Hub h;
    auto& store = eng::KeyValueStore::get();
    EXPECT_EQ(store.getInt("adCounter", -1), 1);
    EXPECT_EQ(h.adsCalls("show", "gameover"), 1);
    EXPECT_EQ(h.adsCalls("listener"), 1);
    EXPECT_EQ(how_open, 0);

    // Home, and back through the title: a second visit.
    h.engine.seconds(2);
    h.engine.tap(73, 960);
    h.engine.seconds(0.45);
    EXPECT_EQ(h.screenClass(), "LevelScreen");
    h.engine.seconds(0.1);
    ASSERT_EQ(h.screenClass(), "main_screen");
    h.enterFromTitle();
    EXPECT_EQ(store.getInt("adCounter", -1), 2);
    EXPECT_EQ(h.adsCalls("show", "gameover"), 2);
    EXPECT_EQ(h.adsCalls("listener"), 2);

    // Flushed: a new process on the same data reads the count.
    store.open(h.engine.dataDir() + "/store.json");
    EXPECT_EQ(store.getInt("adCounter", -1), 2);
}

// The count saturates at the largest int (adding one there was undefined behaviour).
TEST(Hub, TheVisitCountStopsAtTheLargestInt) {
    for (const int before :
         {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(before);
        test::TestEngine engine;
        test::freshGameState(engine);
        ASSERT_TRUE(test::launchGame());
        eng::KeyValueStore::get().setInt("adCounter", before);
        engine.frames(1);
        engine.seconds(4);
        engine.tap(628, 300);
        engine.seconds(0.6);
        ASSERT_EQ(Hub::screenClass(), "LevelScreen");
        EXPECT_EQ(eng::KeyValueStore::get().getInt("adCounter", -1),
                  std::numeric_limits<int>::max());
        plugin::Ads::reset();
    }
}

// A store edited by hand: the spellings of a flag or a count are read as such, a negative count
// starts again at 0, and a key that cannot be read costs only itself (every one of these used to
// count as a first launch or restart the count at 0).
TEST(Hub, HandEditedStoresKeepTheirCount) {
    struct Case {
        const char* file;
        int after;  // adCounter after one hub visit
    } cases[] = {
        {R"({"isFirstLaunch": "true", "adCounter": 41})", 42},
        {R"({"isFirstLaunch": 1, "adCounter": 41})", 42},
        {R"({"isFirstLaunch": "yes please", "adCounter": 41})", 42},
        {R"({"isFirstLaunch": true, "adCounter": 41.0})", 42},
        {R"({"isFirstLaunch": true, "adCounter": "41"})", 42},
        {R"({"isFirstLaunch": true, "adCounter": -5})", 1},
        {R"({"isFirstLaunch": true, "adCounter": "many"})", 1},
        {R"({"isFirstLaunch": false, "adCounter": 41})", 1},  // a reset, as a grown-up asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TestEngine engine;
        test::freshGameState(engine);
        const std::string path = engine.dataDir() + "/store.json";
        std::ofstream(path) << c.file;
        eng::KeyValueStore::get().open(path);
        ASSERT_TRUE(test::launchGame());
        engine.frames(1);
        engine.seconds(4);
        engine.tap(628, 300);
        engine.seconds(0.6);
        ASSERT_EQ(Hub::screenClass(), "LevelScreen");
        eng::KeyValueStore::get().open(path);
        EXPECT_EQ(eng::KeyValueStore::get().getInt("adCounter", -1), c.after);
        EXPECT_TRUE(eng::KeyValueStore::get().getBool("isFirstLaunch"));
        plugin::Ads::reset();
    }
}

TEST(Hub, TapsInTheFirstTwoSecondsAreIgnored) {
    Hub h;
    EXPECT_FALSE(eng::EventDispatcher::get().isEnabled());
    for (int i = 0; i < 7; ++i) {
        h.engine.seconds(0.25);
        h.engine.tap(574, 710);
        h.engine.tap(73, 960);
    }
    EXPECT_EQ(whichCurrenLevel, 1);
    h.engine.seconds(0.3);  // 2 s after the hub came in
    ASSERT_TRUE(eng::EventDispatcher::get().isEnabled());
    EXPECT_EQ(h.screenClass(), "LevelScreen");
    h.engine.tap(574, 710);
    EXPECT_EQ(whichCurrenLevel, 2);
}

TEST(Hub, EachTileStoresItsNumberBurstsTheStarAndOpensItsActivityAfterTheBounce) {
    struct Case {
        int level;
        eng::Vec2 at;
        const char* activity;
    } cases[] = {{1, {207, 710}, "Spa_View"},
                 {2, {574, 710}, "Makeup"},
                 {3, {207, 316}, "dressup_view"},
                 {4, {574, 316}, "GiftView"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        Hub h;
        h.engine.seconds(2);
        h.engine.clearJournal();
        h.engine.tap(c.at.x, c.at.y);
        EXPECT_EQ(whichCurrenLevel, c.level);
        EXPECT_FALSE(eng::EventDispatcher::get().isEnabled());
        LevelScreen* hub = h.hub();
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(hub->starParticle->isVisible());
        EXPECT_EQ(hub->starParticle->getPosition(), c.at);
        EXPECT_TRUE(hub->starParticle->isActive());
        int sounds = 0;
        for (auto& e : h.engine.journal("audio"))
            if (e["op"] == "effect" && e["file"] == "tool_particle.mp3") ++sounds;
        EXPECT_EQ(sounds, 1);

        h.engine.seconds(0.35);
        EXPECT_EQ(h.screenClass(), "LevelScreen");
        h.engine.seconds(0.05);
        EXPECT_EQ(h.screenClass(), c.activity);
        EXPECT_TRUE(eng::EventDispatcher::get().isEnabled());  // the activity's own
    }
}

TEST(Hub, ALevelOutsideOneToFourOpensNothing) {
    Hub h;
    whichCurrenLevel = 5;
    h.hub()->selectScreen();
    h.engine.frames(2);
    EXPECT_EQ(h.screenClass(), "LevelScreen");
}

// The tiles are the activities of the list the application fills; a tile opens its own entry.
TEST(Hub, TheTilesAreTheListedActivitiesEachOpeningItsOwn) {
    Hub h;
    const frame::ActivityEntry two[] = {
        {"spa", "Spa_View", {207, 710}, Spa_View::createScene, &spa_setting},
        {"gift", "GiftView", {574, 316}, GiftView::createScene, &setting_gift},
    };
    frame::setActivities(two);
    eng::Director::get().replaceScene(LevelScreen::createScene());
    h.engine.seconds(2.1);
    LevelScreen* hub = h.hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(hub->tiles[1], nullptr);
    EXPECT_NE(hub->tiles[2], nullptr);
    EXPECT_EQ(hub->tiles[3], nullptr);
    EXPECT_EQ(hub->tiles[4], nullptr);
    h.engine.tap(574, 316);
    h.engine.seconds(0.5);
    EXPECT_EQ(whichCurrenLevel, 2);
    EXPECT_EQ(h.screenClass(), "GiftView");
    EXPECT_NE(setting_gift, nullptr);
    app::registerActivities();
}

// --- the real binary ---------------------------------------------------------------------------

TEST(Hub, ScriptFromTheTitleThroughAGirlAndATileReachesTheActivity) {
    std::string dir = test::makeTempDir("frostella-hub");
    std::ofstream(dir + "/s.txt") << "wait 4\ntap 118 300\nwait 3\ntap 574 316\nwait 1\n"
                                  << "dump " << dir << "/dump.json\nstate " << dir
                                  << "/state.json\n";
    std::string cmd = std::string(FROSTELLA_BINARY) + " --headless --no-render --data-dir " + dir +
                      "/data --script " + dir + "/s.txt >" + dir + "/out.txt 2>" + dir + "/err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << test::readText(dir + "/err.txt");
    auto dump = nlohmann::json::parse(test::readText(dir + "/dump.json"));
    EXPECT_EQ(dump["scene"], "GiftView");
    auto state = nlohmann::json::parse(test::readText(dir + "/state.json"));
    EXPECT_EQ(state["which_character"], 1);
    EXPECT_EQ(state["whichCurrenLevel"], 4);
    EXPECT_EQ(state["setting_gift"], true);
}
