// The ad, rating and social plug-ins: the desktop ad network's configuration, loading in game
// time, banner and full-screen overlays over the window (outside the scene), the pacing of
// full-screen ads, their close button, the banner's collapse when it does not fill, the journal
// of every call and event, listener replacement, and the --ads option of the real binary.
#include "plugins/Ads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/NativeEntry.h"
#include "bridge/BridgeClass.h"
#include "bridge/IMListener.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "plugins/Rating.h"
#include "plugins/Social.h"
#include "plugins/desktop/DesktopAds.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "plugins/desktop/DesktopRating.h"
#include "support/GameLaunch.h"
#include "support/GateKeys.h"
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

    // Game time to the end of the launch's quiet time, when a full-screen ad may first come up.
    // Nothing is drawn meanwhile: minutes of frames.
    void pastLaunchQuietTime() {
        auto& director = eng::Director::get();
        bool render = director.isRenderEnabled();
        director.setRenderEnabled(false);
        long quiet = std::lround(net->config().pacing.afterLaunch * 60);
        engine.frames(quiet - static_cast<long>(director.getTotalFrames()));
        director.setRenderEnabled(render);
    }
    void waitForCloseButton() { engine.seconds(net->config().pacing.closeAfter); }
    void tapClose() {
        eng::Rect close = DesktopAdNetwork::kCloseButton;
        engine.tap(close.midX(), close.midY());
    }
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
    // The banner's refreshes fill, then not (its collapse), then again.
    const plugin::AdPlacementConfig& home = *c->find("home");
    EXPECT_EQ(home.kind, plugin::AdPlacementConfig::Kind::Banner);
    EXPECT_GT(home.refresh, 0);
    EXPECT_EQ((std::vector<bool>{home.fillsLoad(0), home.fillsLoad(1), home.fillsLoad(2)}),
              (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(home.fillsLoad(7));  // the last outcome repeats
    EXPECT_GT(c->pacing.afterLaunch, 0);
    EXPECT_EQ(c->pacing.minInterval, 180);
    EXPECT_LE(c->pacing.closeAfter, plugin::AdPacing::kMaxCloseAfter);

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
        R"({"placements": {"home": {"kind": "banner", "fills": []}}})",
        R"({"placements": {"home": {"kind": "banner", "fills": [true, 1]}}})",
        R"({"placements": {"home": {"kind": "banner", "refresh": 0.5}}})",
        R"({"closeButtonAfter": 6, "placements": {}})",
        R"({"fullScreenInterval": -1, "placements": {}})",
        R"({"fullScreenAfterLaunch": "soon", "placements": {}})",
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

// /dev/zero used to end in std::bad_alloc and a FIFO to block for ever.
TEST(AdConfig, SpecialLargeOrDeepFilesFallBackToNoFillWithOneLine) {
    std::string dir = test::makeTempDir("frostella-ads");
    ASSERT_EQ(mkfifo((dir + "/fifo.json").c_str(), 0644), 0);
    std::ofstream(dir + "/large.json") << std::string((16 << 20) + 1, ' ');
    std::ofstream(dir + "/deep.json") << R"({"placements": {"home": )" + std::string(100000, '[') +
                                             std::string(100000, ']') + "}}";
    struct Case {
        std::string path, reason;
    } cases[] = {
        {"/dev/zero", "cannot read /dev/zero: not a regular file"},
        {dir + "/fifo.json", "cannot read " + dir + "/fifo.json: not a regular file"},
        {dir, "cannot read " + dir + ": not a regular file"},
        {dir + "/large.json", "cannot read " + dir + "/large.json: larger than 16 MiB"},
        {dir + "/deep.json", dir + "/deep.json: nested deeper than 64 levels"},
    };
    std::vector<std::string> logs;
    eng::setLogToStderr(false);
    eng::setLogSink([&](const std::string& line) { logs.push_back(line); });
    for (const Case& c : cases) {
        logs.clear();
        AdConfig config = AdConfig::loadOrDefault(c.path);
        ASSERT_EQ(config.placements.size(), 3u) << c.path;
        for (auto& p : config.placements) EXPECT_FALSE(p.fills);
        ASSERT_EQ(logs.size(), 1u) << c.path;
        EXPECT_EQ(logs[0], "ads: " + c.reason + "; no placement will fill");
    }
    eng::setLogSink(nullptr);
    eng::setLogToStderr(true);
    std::filesystem::remove_all(dir);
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

TEST(DesktopAds, BannerIsDrawnOverTheBottomOutsideTheSceneAndATapOnItAsksTheGateFirst) {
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

    // A tap on the banner leaves the game only through the grown-up gate: a wrong answer shows
    // its sign and closes it, the right one leaves.
    const plugin::GrownUpGate& gate = f.net->gate();
    f.engine.tap(400, 40);  // on the banner
    EXPECT_EQ(f.gameTouches, 0);
    ASSERT_TRUE(gate.isShowing());
    test::typeOnGate(f.engine, test::wrongAnswer(gate));
    EXPECT_TRUE(gate.showsSign());
    f.engine.seconds(plugin::GrownUpGate::kSignSeconds + 0.05);
    EXPECT_FALSE(gate.isShowing());
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "leave home"), 0);
    f.engine.tap(400, 40);
    ASSERT_TRUE(gate.isShowing());
    test::passGate(f.engine, gate);
    EXPECT_FALSE(gate.isShowing());
    EXPECT_EQ(f.events.back(), "leave home");
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), "leave home"), 1);
    std::vector<std::string> results;
    for (auto& e : f.engine.journal("gate"))
        results.push_back(e["op"] == "ask" ? "ask" : e["result"].get<std::string>());
    EXPECT_EQ(results, (std::vector<std::string>{"ask", "wrong", "ask", "right"}));
    f.engine.tap(400, 200);  // above it: the game's
    EXPECT_EQ(f.gameTouches, 1);
}

TEST(DesktopAds, ATouchBelongsWhollyToWhereItBegan) {
    AdsFixture f(kTestConfig);
    f.pastLaunchQuietTime();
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
    f.pastLaunchQuietTime();
    Ads::setListener(std::make_unique<IMListener>());
    Ads::cache("gameover");
    f.engine.seconds(0.5);
    ASSERT_TRUE(Ads::isAvailable("gameover"));
    Ads::show("gameover");
    EXPECT_TRUE(f.net->isShowing("gameover"));
    EXPECT_FALSE(Ads::isAvailable("gameover"));
    Ads::show("gameover");  // already up: nothing more

    f.waitForCloseButton();
    // On the ad, not its close button: a click, behind the gate. Passed, it leaves (and the ad
    // stays up); a tap outside the gate's card closes the gate and reaches nothing else.
    f.engine.tap(384, 512);
    EXPECT_EQ(f.gameTouches, 0);
    EXPECT_TRUE(f.net->isShowing("gameover"));
    auto leaves = [&] {
        return f.engine.count("ads", [](const nlohmann::json& e) {
            return e.value("event", "") == "adViewWillLeaveApplication" &&
                   e.value("placement", "") == "gameover";
        });
    };
    ASSERT_TRUE(f.net->gate().isShowing());
    EXPECT_EQ(leaves(), 0);
    test::passGate(f.engine, f.net->gate());
    EXPECT_EQ(leaves(), 1);
    EXPECT_TRUE(f.net->isShowing("gameover"));
    f.engine.tap(384, 512);
    f.tapClose();  // outside the gate's card
    EXPECT_FALSE(f.net->gate().isShowing());
    EXPECT_TRUE(f.net->isShowing("gameover"));
    EXPECT_EQ(leaves(), 1);
    f.tapClose();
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
    // Loaded again, and available once the interval since the close has passed.
    f.engine.seconds(f.net->config().pacing.minInterval);
    EXPECT_TRUE(Ads::isAvailable("gameover"));
}

// The hub asks for "gameover" at every visit: the network answers no fill at launch and within
// the interval since the previous one closed, and keeps the loaded ad for later.
TEST(DesktopAds, NoFullScreenAdAtLaunchOrWithinTheIntervalOfThePreviousOne) {
    AdsFixture f(kTestConfig);
    const plugin::AdPacing::Rules& rules = f.net->config().pacing;
    Ads::cache("gameover");
    f.engine.seconds(0.5);
    ASSERT_EQ(f.events, std::vector<std::string>{"received gameover"});
    EXPECT_FALSE(Ads::isAvailable("gameover"));
    Ads::show("gameover");
    EXPECT_FALSE(f.net->isShowing("gameover"));
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[1].rfind("failed gameover: paced", 0), 0u) << f.events[1];

    // One frame before the quiet time ends it is still refused; on its last frame it shows.
    f.engine.frames(std::lround(rules.afterLaunch * 60) - 1 -
                    static_cast<long>(eng::Director::get().getTotalFrames()));
    EXPECT_FALSE(Ads::isAvailable("gameover"));
    f.engine.frames(1);
    EXPECT_TRUE(Ads::isAvailable("gameover"));
    Ads::show("gameover");
    EXPECT_TRUE(f.net->isShowing("gameover"));
    f.waitForCloseButton();
    f.tapClose();
    ASSERT_FALSE(f.net->isShowing("gameover"));

    // Loaded again, but neither it nor the rewarded placement comes up within the interval.
    Ads::cache("gameover");
    Ads::cache("rewarded");
    f.engine.seconds(1);
    f.events.clear();
    Ads::show("gameover");
    Ads::show("rewarded");
    EXPECT_FALSE(f.net->isShowing("gameover"));
    EXPECT_FALSE(f.net->isShowing("rewarded"));
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[0].rfind("failed gameover: paced", 0), 0u) << f.events[0];
    f.engine.seconds(rules.minInterval - 1.5);
    Ads::show("gameover");
    EXPECT_FALSE(f.net->isShowing("gameover"));
    f.engine.seconds(0.5);
    EXPECT_TRUE(Ads::isAvailable("gameover"));
    Ads::show("gameover");
    EXPECT_TRUE(f.net->isShowing("gameover"));

    int presented = 0;
    for (auto& e : f.engine.journal("ads"))
        presented += e.value("event", "") == "adViewWillPresentScreen";
    EXPECT_EQ(presented, 2);
}

// The game as it is: the hub asks for "gameover" at every visit. The first visit, seconds after
// launch, gets no ad; one after the quiet time does.
TEST(DesktopAds, TheHubsFullScreenAdWaitsForTheEndOfTheLaunchQuietTime) {
    test::TestEngine engine;
    test::freshGameState(engine);
    plugin::installDesktopPlugins(kTestConfig);
    auto* net = dynamic_cast<DesktopAdNetwork*>(&Ads::network());
    ASSERT_NE(net, nullptr);
    ASSERT_TRUE(test::launchGame());
    auto visitHub = [&] {
        engine.seconds(4);
        engine.tap(628, 300);  // the right girl
        engine.seconds(0.6);
    };
    auto failures = [&] {
        std::vector<std::string> out;
        for (auto& e : engine.journal("ads"))
            if (e.value("event", "") == "adViewDidFailToReceiveAdWithError" &&
                e["placement"] == "gameover")
                out.push_back(e["message"].get<std::string>().substr(0, 6));
        return out;
    };
    visitHub();
    EXPECT_FALSE(net->isShowing("gameover"));
    EXPECT_EQ(failures(), std::vector<std::string>{"paced:"});

    eng::Director::get().setRenderEnabled(false);
    engine.seconds(net->config().pacing.afterLaunch);
    engine.tap(73, 960);  // home, to the title, and back to the hub
    engine.seconds(0.6);
    visitHub();
    EXPECT_TRUE(net->isShowing("gameover"));
    EXPECT_EQ(failures().size(), 1u);
    Ads::reset();
}

TEST(DesktopAds, FullScreenAdOffersItsCloseButtonWithinFiveSeconds) {
    AdsFixture f(kTestConfig, true);
    f.pastLaunchQuietTime();
    Ads::cache("gameover");
    f.engine.seconds(0.5);
    Ads::show("gameover");
    ASSERT_TRUE(f.net->isShowing("gameover"));
    eng::Rect close = DesktopAdNetwork::kCloseButton;
    auto closeMark = [&] {
        const eng::Image& frame = eng::Director::get().frame();
        return frame.pixel(
            static_cast<int>(close.midX()),
            static_cast<int>(eng::Director::get().getWinSize().height - close.midY()));
    };
    f.engine.frames(1);
    const uint32_t without = closeMark();
    EXPECT_FALSE(f.net->offersClose("gameover"));
    f.tapClose();  // not there yet: the tap is the ad's and closes nothing
    EXPECT_TRUE(f.net->isShowing("gameover"));

    const double after = f.net->config().pacing.closeAfter;
    ASSERT_LE(after, 5.0);
    f.engine.seconds(after);
    EXPECT_TRUE(f.net->offersClose("gameover"));
    f.engine.frames(1);
    EXPECT_NE(closeMark(), without);  // drawn
    f.tapClose();
    EXPECT_FALSE(f.net->isShowing("gameover"));
    EXPECT_EQ(f.gameTouches, 0);
}

// The banner's refresh does not fill: it leaves the window and the game's banner scale is 1 again;
// when a later refresh fills, the game's listener shows it again.
TEST(DesktopAds, BannerThatDoesNotFillCollapsesAndTheGameGetsItsHeightBack) {
    AdsFixture f(kTestConfig, true);
    Ads::setListener(std::make_unique<IMListener>());
    heightY = 1024;
    // From one load's outcome to the next one's.
    const plugin::AdPlacementConfig& home = *f.net->config().find("home");
    const double refresh = home.refresh + home.loadDelay;
    auto bottomRed = [] { return eng::pixelRed(eng::Director::get().frame().pixel(600, 1000)); };
    Ads::cache("home");
    f.engine.seconds(home.loadDelay);
    ASSERT_TRUE(f.net->isShowing("home"));  // the listener showed it on receipt
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 1 - 90.0f / 1024);
    EXPECT_GT(bottomRed(), 200);

    f.engine.seconds(refresh);  // the second load does not fill
    EXPECT_FALSE(f.net->isShowing("home"));
    EXPECT_FALSE(Ads::isAvailable("home"));
    EXPECT_EQ(Ads::bannerHeight(), 0);
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    EXPECT_EQ(viewScaleDiff, 0);
    EXPECT_EQ(bottomRed(), 0);  // the scene's black, no empty banner box
    f.engine.tap(400, 40);      // where the banner was: the game's
    EXPECT_EQ(f.gameTouches, 1);

    f.engine.seconds(refresh);  // the third fills again
    EXPECT_TRUE(f.net->isShowing("home"));
    EXPECT_EQ(Ads::bannerHeight(), 90);
    EXPECT_LT(BridgeClass::scaleMyView(), 1.0f);
}

TEST(DesktopAds, RewardedAdRewardsOnCloseBeforeDismissing) {
    AdsFixture f(kTestConfig);
    f.pastLaunchQuietTime();
    Ads::cache("rewarded");
    f.engine.seconds(0.5);
    Ads::show("rewarded");
    f.waitForCloseButton();
    f.tapClose();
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

namespace {
// A rect in the overlay's design points (y down) tapped through the view.
void tapIn(test::TestEngine& engine, const eng::Rect& r) { engine.tap(r.midX(), 1024 - r.midY()); }
}  // namespace

TEST(Rating, ForcedPromptWaitsBehindTheGateAndItsButtonsClose) {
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
    const plugin::GrownUpGate& gate = p->gate();
    auto passGate = [&] { test::passGate(engine, gate); };

    plugin::Rating::init();
    plugin::Rating::show(false);  // the desktop never meets an unforced prompt's conditions
    EXPECT_FALSE(gate.isShowing());
    plugin::Rating::show(true);
    EXPECT_TRUE(gate.isShowing());
    EXPECT_FALSE(p->isShowing());
    // The card around the keys holds the gate.
    tapIn(engine, {100, 300, 10, 10});
    EXPECT_TRUE(gate.isShowing());
    EXPECT_EQ(gate.typed(), 0);
    passGate();
    EXPECT_FALSE(gate.isShowing());
    ASSERT_TRUE(p->isShowing());
    tapIn(engine, {300, 300, 10, 10});  // the card, off both buttons: stays up
    EXPECT_TRUE(p->isShowing());
    tapIn(engine, plugin::DesktopRatingPrompt::rateButton());
    EXPECT_FALSE(p->isShowing());
    EXPECT_EQ(gameTouches, 0);
    engine.tap(100, 100);
    EXPECT_EQ(gameTouches, 1);

    // Asked for while a touch is down (the title's star acts on touch began): lifting that
    // finger is the game's and leaves the gate up; "not now" and a tap outside close the dialog.
    for (const eng::Rect& close :
         {plugin::DesktopRatingPrompt::notNowButton(), eng::Rect{10, 10, 10, 10}}) {
        engine.down(100, 100);
        plugin::Rating::show(true);
        engine.up(100, 100);
        EXPECT_TRUE(gate.isShowing());
        passGate();
        EXPECT_TRUE(p->isShowing());
        tapIn(engine, close);
        EXPECT_FALSE(p->isShowing());
    }
    EXPECT_EQ(gameTouches, 3);
    // The gate holds the wheel too; Escape closes it, as a tap outside does.
    plugin::Rating::show(true);
    EXPECT_TRUE(eng::Director::get().handleWheel({384, 512}, {0, -1}));
    EXPECT_TRUE(eng::Director::get().handleKey(eng::KeyCode::Escape));
    EXPECT_FALSE(gate.isShowing());
    EXPECT_FALSE(p->isShowing());

    plugin::Social::init();
    std::vector<std::string> ops;
    for (auto& e : engine.journal("rating")) ops.push_back(e["op"]);
    EXPECT_EQ(ops, (std::vector<std::string>{"init", "show", "show", "rate", "show", "notNow",
                                             "show", "notNow", "show"}));
    EXPECT_EQ(engine.journal("rating")[2]["force"], true);
    EXPECT_EQ(engine.journal("social").size(), 1u);
    plugin::Rating::use(nullptr);
}

TEST(DesktopAds, BinaryReadsItsConfigurationFromTheAdsOption) {
    std::string dir = test::makeTempDir("frostella-ads");
    std::ofstream(dir + "/s.txt") << "wait 1\n";
    auto run = [&](const std::string& extra) {
        std::string cmd = "timeout 60 " + std::string(FROSTELLA_BINARY) +
                          " --headless --no-render --data-dir " + dir + "/data --journal " + dir +
                          "/j.txt --script " + dir + "/s.txt " + extra + " >/dev/null 2>&1";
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
    // So do a device and a FIFO, at once (the timeout ends a run that would wait).
    EXPECT_EQ(run("--ads /dev/zero").size(), 2u);
    ASSERT_EQ(mkfifo((dir + "/fifo.json").c_str(), 0644), 0);
    EXPECT_EQ(run("--ads " + dir + "/fifo.json").size(), 2u);
}
