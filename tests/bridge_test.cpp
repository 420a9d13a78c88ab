// The host bridge: the banner-dependent view scale, the ad-event listener's actions and reward
// rule, and the desktop host's share method (bare names only, never overwriting, XDG folder).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridge/BridgeClass.h"
#include "bridge/HostCalls.h"
#include "bridge/IMListener.h"
#include "bridge/desktop/DesktopHost.h"
#include "engine/base/FileUtils.h"
#include "plugins/Ads.h"
#include "state/GameState.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// An ad network that only records what the game asks of it.
class FakeNetwork : public plugin::AdNetwork {
  public:
    std::vector<std::string>& calls;
    bool available = false;
    int height = 0;
    explicit FakeNetwork(std::vector<std::string>& c) : calls(c) {}
    void init() override { calls.push_back("init"); }
    void cache(const std::string& p) override { calls.push_back("cache " + p); }
    void show(const std::string& p) override { calls.push_back("show " + p); }
    bool isAvailable(const std::string& p) override { return p == "home" && available; }
    int bannerHeight() override { return height; }
    int bannerHeightInPixels() override { return height; }
    std::string version() override { return "fake"; }
    void setListener(plugin::AdListener*) override {}
};

struct BridgeFixture {
    test::TestEngine engine;
    std::vector<std::string> calls;
    FakeNetwork* net;
    BridgeFixture() {
        app::resetSharedState();
        auto n = std::make_unique<FakeNetwork>(calls);
        net = n.get();
        plugin::Ads::reset();
        plugin::Ads::use(std::move(n));
    }
    ~BridgeFixture() {
        plugin::Ads::reset();
        messageSink = nullptr;
        app::resetSharedState();
    }
};

}  // namespace

TEST(BridgeClass, ScaleMyViewLeavesRoomForAnAvailableBannerOnly) {
    BridgeFixture f;
    heightY = 2000;
    f.net->height = 100;
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    EXPECT_EQ(viewScaleDiff, 0);
    EXPECT_FALSE(BridgeClass::isAdShowing);

    f.net->available = true;
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.95f);
    EXPECT_EQ(viewScaleDiff, 50);
    EXPECT_TRUE(BridgeClass::isAdShowing);

    f.net->available = false;  // the banner went away: full height again
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    EXPECT_EQ(viewScaleDiff, 0);

    auto avail = f.engine.journal("ads");
    ASSERT_EQ(avail.size(), 3u);
    EXPECT_EQ(avail[1]["op"], "available");
    EXPECT_EQ(avail[1]["placement"], "home");
    EXPECT_EQ(avail[1]["value"], true);

    heightY = 0;  // before start-up: no frame to divide by
    f.net->available = true;
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
}

TEST(IMListener, ActsOnlyOnTheNamedPlacements) {
    struct Case {
        const char* event;
        const char* name;
        std::vector<std::string> calls;
    } cases[] = {
        {"received", "home", {"show home"}},
        {"received", "gameover", {}},
        {"received", "rewarded", {}},
        {"willDismiss", "gameover", {"cache gameover"}},
        {"willDismiss", "rewarded", {"cache rewarded"}},
        {"willDismiss", "home", {}},
        {"didDismiss", "gameover", {}},
        {"present", "gameover", {}},
        {"leave", "home", {}},
        {"failed", "home", {}},
    };
    for (const Case& c : cases) {
        BridgeFixture f;
        IMListener l;
        std::string e = c.event;
        if (e == "received") l.adViewDidReceiveAd(c.name);
        if (e == "willDismiss") l.adViewWillDismissScreen(c.name);
        if (e == "didDismiss") l.adViewDidDismissScreen(c.name);
        if (e == "present") l.adViewWillPresentScreen(c.name);
        if (e == "leave") l.adViewWillLeaveApplication(c.name);
        if (e == "failed") l.adViewDidFailToReceiveAdWithError(c.name, "no fill");
        EXPECT_EQ(f.calls, c.calls) << c.event << " " << c.name;
    }
}

TEST(IMListener, RewardCountsOnlyWithASinkAndNeverOverflows) {
    {
        BridgeFixture f;
        IMListener l;
        for (double amount : {5.0, -3.0, 1e12, double(NAN)}) l.reward("rewarded", "coins", amount);
        EXPECT_EQ(totalCoins, 0);
    }
    struct Case {
        int start;
        double amount;
        int total;
    } cases[] = {
        {0, 10.9, 10},
        {5, -7.5, -2},  // -2.5 truncates toward zero
        {INT_MAX - 1, 10, INT_MAX},
        {INT_MIN + 1, -10, INT_MIN},
        {0, -1e300, INT_MIN},
        {0, INFINITY, INT_MAX},
        {7, NAN, 7},  // not a number: the total stays
    };
    for (const Case& c : cases) {
        BridgeFixture f;
        std::vector<std::string> lines;
        messageSink = [&](const std::string& s) { lines.push_back(s); };
        totalCoins = c.start;
        IMListener().reward("rewarded", "coins", c.amount);
        EXPECT_EQ(totalCoins, c.total) << c.start << " + " << c.amount;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("total=" + std::to_string(c.total)), std::string::npos) << lines[0];
    }
}

TEST(IMListener, SinkLinesNameTheEventFirst) {
    BridgeFixture f;
    std::vector<std::string> lines;
    messageSink = [&](const std::string& s) { lines.push_back(s); };
    IMListener l;
    l.adViewDidReceiveAd("gameover");
    l.adViewDidFailToReceiveAdWithError("home", "no fill");
    l.adViewWillLeaveApplication("home");
    l.reward("rewarded", "coins", 2.5);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "adViewDidReceiveAd name=gameover",
                         "adViewDidFailToReceiveAdWithError name=home, msg=no fill",
                         "adViewWillLeaveApplication name=home",
                         "reward name=rewarded currency=coins amount=2.500000 total=2"}));
}

// --- the desktop host
// ------------------------------------------------------------------------------

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::time_t fixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 24;
    t.tm_hour = 18;
    t.tm_min = 30;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    return std::mktime(&t);  // local time, as the name is
}

}  // namespace

TEST(DesktopHost, ShareCopiesTheScreenshotUnderNewNamesAndNeverOverwrites) {
    test::TestEngine engine;
    fs::path pictures = fs::path(engine.dataDir()) / "Pictures" / "deep";  // made when missing
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary) << "PNG1";
    bridge::setHostCalls(std::make_unique<bridge::DesktopHost>(pictures.string(), fixedTime));

    EXPECT_EQ(bridge::shareScreenShot(), bridge::HostCallResult::Called);
    EXPECT_EQ(slurp(pictures / "Frostella-20241224-183005.png"), "PNG1");

    // Same second again, and a file of the user's already holding the next name.
    std::ofstream(pictures / "Frostella-20241224-183005-2.png") << "mine";
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary) << "PNG2";
    EXPECT_EQ(bridge::shareScreenShot(), bridge::HostCallResult::Called);
    EXPECT_EQ(slurp(pictures / "Frostella-20241224-183005.png"), "PNG1");
    EXPECT_EQ(slurp(pictures / "Frostella-20241224-183005-2.png"), "mine");
    EXPECT_EQ(slurp(pictures / "Frostella-20241224-183005-3.png"), "PNG2");

    auto host = engine.journal("host");
    ASSERT_EQ(host.size(), 2u);
    EXPECT_EQ(host[0]["op"], "call");
    EXPECT_EQ(host[0]["class"], bridge::kHostActivityClass);
    EXPECT_EQ(host[0]["method"], "ShareImageAndroidJNI");
    EXPECT_EQ(host[0]["signature"], "(Ljava/lang/String;)V");
    EXPECT_EQ(host[0]["arg"], "ScreenShot.png");
    EXPECT_EQ(host[0]["result"], "called");
    bridge::setHostCalls(nullptr);
}

// A disk that fills while the copy is written: the write is cut off by a file-size limit on this
// process (its signal ignored, so write() fails with EFBIG as on a full disk).
TEST(DesktopHost, ShareIntoAFullFolderLeavesNoPartialPicture) {
    test::TestEngine engine;
    fs::path pictures = fs::path(engine.dataDir()) / "Pictures";
    fs::create_directories(pictures);
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary)
        << std::string(64 * 1024, 'p');
    bridge::DesktopHost host(pictures.string(), fixedTime);
    auto share = [&] {
        return host.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                               bridge::kShareSignature, "ScreenShot.png");
    };

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = share();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(result, bridge::HostCallResult::Failed);
    EXPECT_TRUE(fs::is_empty(pictures)) << "a partial picture or the temporary file was left";
    EXPECT_TRUE(host.lastShared().empty());
    // With room again the next share goes through whole.
    EXPECT_EQ(share(), bridge::HostCallResult::Called);
    EXPECT_EQ(fs::file_size(host.lastShared()), 64u * 1024);
    EXPECT_EQ(std::distance(fs::directory_iterator(pictures), fs::directory_iterator()), 1);
}

TEST(DesktopHost, RefusesAnythingButABareNameAndUnknownMethods) {
    test::TestEngine engine;
    fs::path pictures = fs::path(engine.dataDir()) / "out";
    bridge::DesktopHost host(pictures.string(), fixedTime);
    std::ofstream(fs::path(engine.dataDir()) / "secret.png") << "x";
    fs::create_directories(fs::path(engine.dataDir()) / "sub");
    std::ofstream(fs::path(engine.dataDir()) / "sub" / "a.png") << "x";
    using R = bridge::HostCallResult;
    auto share = [&](const std::string& arg) {
        return host.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                               bridge::kShareSignature, arg);
    };
    for (std::string bad : std::initializer_list<std::string>{
             "", ".", "..", "../secret.png", "sub/a.png", "/etc/passwd", "sub\\a.png",
             std::string("a\0b.png", 7)})
        EXPECT_EQ(share(bad), R::Failed) << bad;
    EXPECT_EQ(share("missing.png"), R::Failed);
    EXPECT_FALSE(fs::exists(pictures) && !fs::is_empty(pictures));
    EXPECT_EQ(share("secret.png"), R::Called);  // a bare name in the writable directory is fine

    EXPECT_EQ(host.callStatic("org/other/Activity", bridge::kShareMethod, bridge::kShareSignature,
                              "secret.png"),
              R::NotFound);
    EXPECT_EQ(host.callStatic(bridge::kHostActivityClass, "Share", bridge::kShareSignature, "x"),
              R::NotFound);
    EXPECT_EQ(host.callStatic(bridge::kHostActivityClass, bridge::kShareMethod, "(I)V", "x"),
              R::NotFound);
}

TEST(DesktopHost, PicturesFolderFollowsXdg) {
    std::string home = test::makeTempDir("frostella-home");
    auto keep = [](const char* n) {
        const char* v = getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto oldHome = keep("HOME"), oldPics = keep("XDG_PICTURES_DIR"),
         oldConf = keep("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    bridge::DesktopHost host;

    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(host.picturesDir(), home + "/Pictures");
    fs::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(host.picturesDir(), home + "/Bilder");
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    EXPECT_EQ(host.picturesDir(), "/srv/pics");
    setenv("XDG_PICTURES_DIR", "relative/pics", 1);  // not a usable path: ignored
    EXPECT_EQ(host.picturesDir(), home + "/Bilder");

    auto restore = [](const char* n, const std::optional<std::string>& v) {
        if (v)
            setenv(n, v->c_str(), 1);
        else
            unsetenv(n);
    };
    restore("HOME", oldHome);
    restore("XDG_PICTURES_DIR", oldPics);
    restore("XDG_CONFIG_HOME", oldConf);
    fs::remove_all(home);
}
