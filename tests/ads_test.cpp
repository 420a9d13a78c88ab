// The ad, rating and social plug-ins: the desktop ad network's configuration, loading in game
// time, banner and full-screen overlays over the window (outside the scene), the journal of
// every call and event, listener replacement, and the --ads option of the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/NativeEntry.h"
#include "bridge/IMListener.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/Social.h"
#include "plugins/desktop/DesktopAds.h"
#include "plugins/desktop/DesktopRating.h"
#include "support/TestEngine.h"

using plugin::AdConfig;
using plugin::Ads;
using plugin::DesktopAdNetwork;

namespace {

const std::string kTestConfig =
    std::string(FROSTELLA_TEST_SOURCE_DIR) + "/../plugins/ads-test.json";

// Every event as one text, in order.
class Recorder : public plugin::AdListener {
public:
    explicit Recorder(std::vector<std::string>& out) : out_(out) {}
    void adViewDidReceiveAd(const std::string& n) override { out_.push_back("received " + n); }
    void adViewDidFailToReceiveAdWithError(const std::string& n, const std::string& m) override {
        out_.push_back("failed " + n + ": " + m);
    }
    void adViewWillPresentScreen(const std::string& n) override { out_.push_back("present " + n); }
    void adViewDidDismissScreen(const std::string& n) override { out_.push_back("dismissed " + n); }
    void adViewWillDismissScreen(const std::string& n) override { out_.push_back("dismiss " + n); }
    void adViewWillLeaveApplication(const std::string& n) override { out_.push_back("leave " + n); }
    void reward(const std::string& n, const std::string& c, double a) override {
        std::ostringstream s;
        s << "reward " << n << " " << c << " " << a;
        out_.push_back(s.str());
    }

private:
    std::vector<std::string>& out_;
};

// A running scene with one full-window layer that counts the touches reaching the game and
// logs their phases ("b", "m", "e").
struct AdsFixture {
    test::TestEngine engine;
    DesktopAdNetwork* net = nullptr;
    std::vector<std::string> events;
    int gameTouches = 0;
    std::string gameLog;

    explicit AdsFixture(const std::string& configPath, bool render = false)
        : engine({768, 1024}, render) {
        auto n = std::make_unique<DesktopAdNetwork>(AdConfig::loadOrDefault(configPath));
        net = n.get();
        Ads::reset();
        Ads::use(std::move(n));
        Ads::setListener(std::make_unique<Recorder>(events));
        Ads::init();
        auto* scene = eng::Scene::create();
        auto* layer = eng::Layer::create();
        scene->addChild(layer);
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++gameTouches;
            gameLog += "b";
            return true;
        };
        l->onTouchMoved = [this](eng::Touch*, eng::Event*) { gameLog += "m"; };
        l->onTouchEnded = [this](eng::Touch*, eng::Event*) { gameLog += "e"; };
        eng::EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, layer);
        eng::Director::get().runWithScene(scene);
        engine.frames(1);
        engine.clearJournal();
    }
    ~AdsFixture() { Ads::reset(); }
};

}  // namespace

TEST(AdConfig, CommittedTestFileFillsEveryPlacementAndBadFilesAreRefused) {
    std::string error;
    auto text = eng::FileUtils::readFile(kTestConfig);
    ASSERT_TRUE(text);
    auto c = AdConfig::parse(std::string(text->begin(), text->end()), error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->childDirected);
    EXPECT_EQ(c->maxAdContentRating, "G");
    for (const char* name : {"home", "gameover", "rewarded"}) {
        ASSERT_NE(c->find(name), nullptr) << name;
        EXPECT_TRUE(c->find(name)->fills) << name;
        EXPECT_LE(c->find(name)->loadDelay, 1.0) << name;
    }
    EXPECT_EQ(c->find("home")->kind, plugin::AdPlacementConfig::Kind::Banner);

    const char* bad[] = {
        "not json",
        "[1, 2]",
        R"({"placements": 3})",
        R"({"childDirected": false, "placements": {}})",
        R"({"maxAdContentRating": "MA", "placements": {}})",
        R"({"placements": {"home": {"kind": "popup"}}})",
        R"({"placements": {"home": {"kind": "banner", "loadDelay": -1}}})",
        R"({"placements": {"home": {"kind": "banner", "bannerHeight": 0}}})",
        R"({"placements": {"home": {"kind": "banner", "fills": "yes"}}})",
        R"({"placements": {"home": {"kind": "banner", "unitId": 7}}})",
        R"({"placements": {"home": {"kind": 5}}})",
        R"({"placements": {"home": {"kind": "banner", "loadDelay": "1"}}})",
    };
    for (const char* t : bad) {
        error.clear();
        EXPECT_FALSE(AdConfig::parse(t, error)) << t;
        EXPECT_FALSE(error.empty()) << t;
    }
    // A file that cannot be read gives the no-fill default, not a crash.
    AdConfig missing = AdConfig::loadOrDefault("/nonexistent/ads.json");
    ASSERT_EQ(missing.placements.size(), 3u);
    for (auto& p : missing.placements) EXPECT_FALSE(p.fills);
}

TEST(DesktopAds, WithoutConfigurationNothingFillsButEveryCallIsJournaled) {
    test::TestEngine engine;
    Ads::reset();
    Ads::use(std::make_unique<DesktopAdNetwork>());
    std::vector<std::string> events;
    Ads::setListener(std::make_unique<Recorder>(events));
    Ads::init();
    Ads::cache("home");
    Ads::cache("gameover");
    engine.seconds(5);
    Ads::show("home");
    Ads::show("gameover");
    EXPECT_FALSE(Ads::isAvailable("home"));
    EXPECT_EQ(Ads::bannerHeight(), 0);
    EXPECT_EQ(events,
              (std::vector<std::string>{"failed home: no fill", "failed gameover: no fill"}));

    std::vector<std::string> ops;
    for (auto& e : engine.journal("ads")) ops.push_back(e["op"].get<std::string>());
    EXPECT_EQ(ops, (std::vector<std::string>{"listener", "init", "cache", "cache", "event", "event",
                                             "show", "show", "available"}));
    auto avail = engine.journal("ads").back();
    EXPECT_EQ(avail["placement"], "home");
    EXPECT_EQ(avail["value"], false);
    Ads::reset();
}

TEST(DesktopAds, PlacementBecomesAvailableExactlyAfterItsLoadDelay) {
    AdsFixture f(kTestConfig);
    Ads::cache("home");  // 0.25 s = 15 frames
    f.engine.frames(14);
    EXPECT_FALSE(Ads::isAvailable("home"));
    EXPECT_TRUE(f.events.empty());
    f.engine.frames(1);
    EXPECT_TRUE(Ads::isAvailable("home"));
    EXPECT_EQ(f.events, std::vector<std::string>{"received home"});
    Ads::cache("home");  // already loaded: no second load, no second event
    f.engine.seconds(1);
    EXPECT_EQ(f.events.size(), 1u);

    auto ev = f.engine.journal("ads");
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev[2]["op"], "event");
    EXPECT_EQ(ev[2]["placement"], "home");
    EXPECT_EQ(ev[2]["event"], "adViewDidReceiveAd");

    Ads::cache("nosuch");
    f.engine.frames(1);
    EXPECT_EQ(f.events.back(), "failed nosuch: unknown placement");
}

TEST(DesktopAds, BannerIsDrawnOverTheBottomOutsideTheSceneAndTapsOnItLeaveTheGame) {
    AdsFixture f(kTestConfig, true);
    Ads::show("home");  // not loaded yet: does not show
    EXPECT_FALSE(f.net->isShowing("home"));
    Ads::cache("home");
    f.engine.seconds(0.5);
    Ads::show("home");
    EXPECT_TRUE(f.net->isShowing("home"));
    EXPECT_EQ(Ads::bannerHeight(), 90);  // 90 points on a 1024-pixel-high frame
    f.engine.frames(1);
    const eng::Image& frame = eng::Director::get().frame();
    // The scene is black; the banner covers the bottom 90 points (rows 934..1023) only.
    EXPECT_NE(frame.pixel(600, 1000), frame.pixel(600, 900));
    EXPECT_EQ(eng::pixelRed(frame.pixel(600, 900)), 0);
    EXPECT_GT(eng::pixelRed(frame.pixel(600, 1000)), 200);

    f.engine.tap(400, 40);  // on the banner
    EXPECT_EQ(f.gameTouches, 0);
    EXPECT_EQ(f.events.back(), "leave home");
    f.engine.tap(400, 200);  // above it: the game's
    EXPECT_EQ(f.gameTouches, 1);
}

TEST(DesktopAds, ATouchBelongsWhollyToWhereItBegan) {
    AdsFixture f(kTestConfig);
    Ads::cache("home");
    Ads::cache("gameover");
    f.engine.seconds(0.5);
    Ads::show("home");

    // Begun above the banner, dragged onto it and lifted there: the game's whole touch.
    f.engine.down(400, 200);
    f.engine.move(400, 40);
    f.engine.up(400, 40);
    EXPECT_EQ(f.gameLog, "bme");
    // Begun on the banner and lifted above it: none of it reaches the game, and it is no click.
    f.engine.down(400, 40);
    f.engine.move(400, 200);
    f.engine.up(400, 200);
    EXPECT_EQ(f.gameLog, "bme");
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "leave home"), 0);

    // A full-screen ad that comes up during a touch leaves the rest of it to the game.
    f.engine.down(384, 512);
    Ads::show("gameover");
    f.engine.move(300, 500);
    f.engine.up(300, 500);
    EXPECT_EQ(f.gameLog, "bmebme");
    f.engine.tap(384, 512);  // the next touch is the ad's
    EXPECT_EQ(f.gameLog, "bmebme");
    EXPECT_TRUE(f.net->isShowing("gameover"));
}

TEST(DesktopAds, FullScreenAdTakesTouchesUntilClosedAndIsUsedUpByShowing) {
    AdsFixture f(kTestConfig);
    Ads::setListener(std::make_unique<IMListener>());
    Ads::cache("gameover");
    f.engine.seconds(0.5);
    ASSERT_TRUE(Ads::isAvailable("gameover"));
    Ads::show("gameover");
    EXPECT_TRUE(f.net->isShowing("gameover"));
    EXPECT_FALSE(Ads::isAvailable("gameover"));
    Ads::show("gameover");  // already up: nothing more

    f.engine.tap(384, 512);  // on the ad, not its close button
    EXPECT_EQ(f.gameTouches, 0);
    EXPECT_TRUE(f.net->isShowing("gameover"));
    eng::Rect close = DesktopAdNetwork::kCloseButton;
    f.engine.tap(close.midX(), close.midY());
    EXPECT_FALSE(f.net->isShowing("gameover"));
    EXPECT_EQ(f.gameTouches, 0);
    f.engine.tap(384, 512);
    EXPECT_EQ(f.gameTouches, 1);

    // The game's listener cached it again on dismissal: ready for the next hub visit.
    std::vector<std::string> seq;
    for (auto& e : f.engine.journal("ads"))
        seq.push_back(e["op"].get<std::string>() +
                      (e.contains("event") ? " " + e["event"].get<std::string>() : ""));
    auto present = std::find(seq.begin(), seq.end(), "event adViewWillPresentScreen");
    auto dismiss = std::find(present, seq.end(), "event adViewWillDismissScreen");
    auto recache = std::find(dismiss, seq.end(), "cache");
    auto dismissed = std::find(recache, seq.end(), "event adViewDidDismissScreen");
    EXPECT_NE(dismissed, seq.end());  // present, will-dismiss, cache again, did-dismiss in order
    f.engine.seconds(0.5);
    EXPECT_TRUE(Ads::isAvailable("gameover"));
}

TEST(DesktopAds, RewardedAdRewardsOnCloseBeforeDismissing) {
    AdsFixture f(kTestConfig);
    Ads::cache("rewarded");
    f.engine.seconds(0.5);
    Ads::show("rewarded");
    eng::Rect close = DesktopAdNetwork::kCloseButton;
    f.engine.tap(close.midX(), close.midY());
    EXPECT_EQ(f.events, (std::vector<std::string>{"received rewarded", "present rewarded",
                                                  "reward rewarded coins 10", "dismiss rewarded",
                                                  "dismissed rewarded"}));
    auto reward = f.engine.journal("ads");
    auto it = std::find_if(reward.begin(), reward.end(),
                           [](auto& e) { return e.value("event", "") == "reward"; });
    ASSERT_NE(it, reward.end());
    EXPECT_EQ((*it)["currency"], "coins");
    EXPECT_EQ((*it)["amount"], 10.0);
}

namespace {
// Replaces itself from inside an event, as a careless listener might.
class SelfReplacing : public plugin::AdListener {
public:
    explicit SelfReplacing(int& deleted) : deleted_(deleted) {}
    ~SelfReplacing() override { ++deleted_; }
    void adViewDidReceiveAd(const std::string&) override {
        Ads::setListener(std::make_unique<SelfReplacing>(deleted_));
        touched_ = true;  // still alive here: the facade holds it for the call
    }
    void adViewDidFailToReceiveAdWithError(const std::string&, const std::string&) override {}
    void adViewWillPresentScreen(const std::string&) override {}
    void adViewDidDismissScreen(const std::string&) override {}
    void adViewWillDismissScreen(const std::string&) override {}
    void adViewWillLeaveApplication(const std::string&) override {}
    void reward(const std::string&, const std::string&, double) override {}

private:
    int& deleted_;
    bool touched_ = false;
};
}  // namespace

TEST(DesktopAds, ReplacingTheListenerDeletesTheOldOneEvenFromInsideAnEvent) {
    AdsFixture f(kTestConfig);
    int deleted = 0;
    Ads::setListener(std::make_unique<SelfReplacing>(deleted));
    EXPECT_EQ(deleted, 0);  // the recorder is not counted
    Ads::cache("home");
    f.engine.seconds(0.5);
    EXPECT_EQ(deleted, 1);
    Ads::setListener(nullptr);
    EXPECT_EQ(deleted, 2);
}

TEST(Rating, ForcedPromptShowsOverTheGameAndATapClosesIt) {
    test::TestEngine engine;
    auto prompt = std::make_unique<plugin::DesktopRatingPrompt>();
    auto* p = prompt.get();
    plugin::Rating::use(std::move(prompt));
    auto* scene = eng::Scene::create();
    auto* layer = eng::Layer::create();
    scene->addChild(layer);
    int gameTouches = 0;
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++gameTouches, true; };
    eng::EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, layer);
    eng::Director::get().runWithScene(scene);
    engine.frames(1);

    plugin::Rating::init();
    plugin::Rating::show(false);  // the desktop never meets an unforced prompt's conditions
    EXPECT_FALSE(p->isShowing());
    plugin::Rating::show(true);
    EXPECT_TRUE(p->isShowing());
    engine.tap(100, 100);
    EXPECT_FALSE(p->isShowing());
    EXPECT_EQ(gameTouches, 0);
    engine.tap(100, 100);
    EXPECT_EQ(gameTouches, 1);

    // Asked for while a touch is down (the title's star acts on touch began): lifting that
    // finger is the game's and leaves the prompt up; the next tap closes it.
    engine.down(100, 100);
    plugin::Rating::show(true);
    engine.up(100, 100);
    EXPECT_TRUE(p->isShowing());
    engine.tap(100, 100);
    EXPECT_FALSE(p->isShowing());
    EXPECT_EQ(gameTouches, 2);

    plugin::Social::init();
    auto r = engine.journal("rating");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0]["op"], "init");
    EXPECT_EQ(r[2]["op"], "show");
    EXPECT_EQ(r[2]["force"], true);
    EXPECT_EQ(engine.journal("social").size(), 1u);
    plugin::Rating::use(nullptr);
}

TEST(DesktopAds, BinaryReadsItsConfigurationFromTheAdsOption) {
    std::string dir = test::makeTempDir("frostella-ads");
    std::ofstream(dir + "/s.txt") << "wait 1\n";
    auto run = [&](const std::string& extra) {
        std::string cmd = std::string(FROSTELLA_BINARY) + " --headless --no-render --data-dir " +
                          dir + "/data --journal " + dir + "/j.txt --script " + dir + "/s.txt " +
                          extra + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << extra;
        std::vector<std::string> events;
        std::ifstream in(dir + "/j.txt");
        std::string line;
        while (std::getline(in, line)) {
            auto e = nlohmann::json::parse(line);
            if (e["kind"] == "ads" && e["op"] == "event")
                events.push_back(e["event"].get<std::string>() + " " +
                                 e["placement"].get<std::string>());
        }
        return events;
    };
    EXPECT_EQ(run("--ads " + kTestConfig),
              (std::vector<std::string>{"adViewDidReceiveAd home", "adViewDidReceiveAd gameover"}));
    EXPECT_EQ(run(""), (std::vector<std::string>{"adViewDidFailToReceiveAdWithError home",
                                                 "adViewDidFailToReceiveAdWithError gameover"}));
    // A broken file falls back to the no-fill default and the game still runs.
    std::ofstream(dir + "/bad.json") << "{ nope";
    EXPECT_EQ(run("--ads " + dir + "/bad.json").size(), 2u);
}
