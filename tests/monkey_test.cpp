// The monkey itself: it reports the first broken invariant with its event, replays from its
// seed, and the runner's --monkey and --demo exit with what happened.
#include "engine/platform/headless/Monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/EventDispatcher.h"
#include "support/TestEngine.h"

struct MonkeyScreen : eng::Layer {
    static MonkeyScreen* make() { return createWith<MonkeyScreen>(); }
};

namespace {

// A running scene of one MonkeyScreen with a button-sized sprite to aim at.
struct Stage {
    test::TestEngine engine;
    Stage() {
        eng::Scene* scene = eng::Scene::create();
        MonkeyScreen* screen = MonkeyScreen::make();
        eng::Sprite* button = eng::Sprite::create("missing.png");
        button->setPosition(300, 400);
        screen->addChild(button);
        scene->addChild(screen);
        eng::Director::get().runWithScene(scene);
    }
};

std::string lastLine(const std::string& text) {
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

struct RunResult {
    int status;
    std::string out;
};

RunResult frostella(const std::string& args) {
    const std::string dir = test::makeTempDir("frostella-monkey-test");
    const std::string cmd = std::string(FROSTELLA_BINARY) + " --headless --data-dir " + dir +
                            "/data " + args + " >" + dir + "/out 2>&1";
    const int rc = std::system(cmd.c_str());
    std::string out = test::readText(dir + "/out");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out};
}

}  // namespace

TEST(Monkey, ReportsTheFirstBrokenInvariantWithItsEvent) {
    struct Case {
        const char* screens;  // the allowed screen class
        int breakAt;          // the host's check breaks from this event on (0: never)
        bool inputOff;
        const char* expected;
    } cases[] = {
        {"MonkeyScreen", 0, false, ", screens MonkeyScreen=1, broken 0"},
        {"OtherScreen", 0, false, "broken at event 0 (start): the running scene is a MonkeyScreen"},
        {"MonkeyScreen", 7, false, "broken at event 7 ("},
        {"MonkeyScreen", 0, true, "input has been off for "},
    };
    for (const Case& c : cases) {
        Stage stage;
        if (c.inputOff) eng::EventDispatcher::get().setEnabled(false);
        eng::Monkey monkey(300, 3);
        monkey.setScreens({c.screens});
        int calls = 0;
        monkey.setCheck([&]() -> std::string {
            return c.breakAt && calls++ >= c.breakAt ? "the host's invariant" : "";
        });
        std::ostringstream out;
        EXPECT_EQ(monkey.run(out), std::string(c.expected).find("broken 0") != std::string::npos);
        EXPECT_NE(lastLine(out.str()).find(c.expected), std::string::npos) << out.str();
        EXPECT_EQ(lastLine(out.str()).rfind("monkey: 300 events, seed 3", 0), 0u);
        eng::EventDispatcher::get().setEnabled(true);
    }
}

// A screen that replaces itself every 2 s with a new one; from its fourth visit on each visit
// leaves a node behind (kept alive by nobody's scene), which the live counts show.
struct LeakyScreen : eng::Layer {
    static inline int visits = 0;
    static inline std::vector<eng::RefPtr<eng::Node>> leaked;
    static eng::Scene* scene() {
        eng::Scene* s = eng::Scene::create();
        s->addChild(createWith<LeakyScreen>());
        return s;
    }
    bool init() override {
        if (++visits >= 4) leaked.emplace_back(eng::Node::create());
        scheduleOnce([](float) { eng::Director::get().replaceScene(scene()); }, 2, "next");
        return true;
    }
};

TEST(Monkey, LiveCountsOnEveryReturnMatchTheFirstReturn) {
    test::TestEngine engine;
    LeakyScreen::visits = 0;
    eng::Director::get().runWithScene(LeakyScreen::scene());
    eng::Monkey monkey(2000, 5);
    monkey.setScreens({"LeakyScreen"});
    monkey.setBaselineScreen("LeakyScreen");
    std::ostringstream out;
    EXPECT_FALSE(monkey.run(out));
    EXPECT_NE(lastLine(out.str()).find("live counts at LeakyScreen visit 4: nodes 3,"),
              std::string::npos)
        << out.str();
    EXPECT_NE(lastLine(out.str()).find("; at its first return: nodes 2,"), std::string::npos);
    LeakyScreen::leaked.clear();
}

TEST(Monkey, TheGameReplaysFromItsSeedAndItsOptionsAreChecked) {
    const std::string ads = std::string(FROSTELLA_TEST_SOURCE_DIR) + "/../plugins/ads-test.json";
    const std::string args = "--no-render --monkey 1500 --monkey-frame-ms " +
                             std::to_string(FROSTELLA_MONKEY_FRAME_MS) + " --ads " + ads +
                             " --seed ";
    RunResult a = frostella(args + "8"), b = frostella(args + "8"), c = frostella(args + "9");
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_NE(lastLine(a.out).find(", broken 0"), std::string::npos) << a.out;
    EXPECT_NE(lastLine(a.out).find("LevelScreen="), std::string::npos);
    EXPECT_EQ(lastLine(a.out), lastLine(b.out));
    EXPECT_NE(lastLine(a.out), lastLine(c.out));

    for (const char* bad : {"--monkey 0", "--monkey -5", "--monkey x", "--monkey",
                            "--monkey 10 --demo", "--monkey-frame-ms 0 --monkey 10"})
        EXPECT_EQ(frostella(bad).status, 2) << bad;
}

// With an ad network that fills, the hub's full-screen ad covers its tiles: the demo cannot
// reach the spa and says so.
TEST(Demo, ExitsOneWhenAScreenItShouldShowDoesNotComeUp) {
    RunResult ok = frostella("--demo");
    EXPECT_EQ(ok.status, 0) << ok.out;
    // Ads with no quiet time after launch: the hub's full-screen ad comes up over the tiles and
    // the demo cannot reach the spa.
    const std::string dir = test::makeTempDir("frostella-demo-ads");
    const std::string ads = dir + "/ads.json";
    std::ofstream(ads) << R"({"childDirected": true, "maxAdContentRating": "G",
        "fullScreenAfterLaunch": 0, "fullScreenInterval": 0, "closeButtonAfter": 2,
        "placements": {"gameover": {"kind": "fullscreen", "unitId": "test/fullscreen",
                                    "loadDelay": 0.5, "fills": true}}})";
    RunResult covered = frostella("--demo --ads " + ads);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(covered.status, 1);
    EXPECT_NE(covered.out.find("demo: Spa_View did not come up"), std::string::npos) << covered.out;
}
