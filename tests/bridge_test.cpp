// The host bridge: the banner-dependent view scale, the ad-event listener's actions and reward
// rule, and the desktop host's share method (bare names only, never overwriting, XDG folder).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "bridge/BridgeClass.h"
#include "bridge/HostCalls.h"
#include "bridge/IMListener.h"
#include "bridge/desktop/DesktopHost.h"
#include "bridge/desktop/Gallery.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"
#include "plugins/Ads.h"
#include "state/GameState.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// An ad network that only records what the game asks of it.
class FakeNetwork : public plugin::AdNetwork {
  public:
    // Refers to the fixture's vector, so a test can still read what was recorded after the network
    // itself has been handed to Ads.
    std::vector<std::string>& calls;
    bool available = false;
    int height = 0;
    explicit FakeNetwork(std::vector<std::string>& c) : calls(c) {}
    void init() override { calls.push_back("init"); }
    void cache(const std::string& p) override { calls.push_back("cache " + p); }
    void show(const std::string& p) override { calls.push_back("show " + p); }
    // Only "home" can become available; the flag has no effect on any other placement, which
    // always gets false.
    bool isAvailable(const std::string& p) override { return p == "home" && available; }
    int bannerHeight() override { return height; }
    int bannerHeightInPixels() override { return height; }
    std::string version() override { return "fake"; }
    void setListener(plugin::AdListener*) override {}
};

// Gives a test a running engine, freshly reset shared state and a fake network installed in Ads.
// The destructor undoes the last two, so coins, view scale or a sink from one test or table row
// don't reach the next.
struct BridgeFixture {
    test::TestEngine engine;
    std::vector<std::string> calls;
    FakeNetwork* net;
    BridgeFixture() {
        app::resetSharedState();
        auto n = std::make_unique<FakeNetwork>(calls);
        // Taken before the move below, because Ads owns the network from then on while the tests
        // keep changing its height and availability through this pointer.
        net = n.get();
        plugin::Ads::reset();
        plugin::Ads::use(std::move(n));
    }
    ~BridgeFixture() {
        plugin::Ads::reset();
        // The sinks set by the tests capture local variables by reference, so none may stay
        // installed once its test has ended.
        messageSink = nullptr;
        app::resetSharedState();
    }
};

}  // namespace

TEST(BridgeClass, ScaleMyViewLeavesRoomForAnAvailableBannerOnly) {
    BridgeFixture f;
    heightY = 2000;
    f.net->height = 100;
    // The height of 100 alone changes nothing: while no banner is available the view keeps its
    // full scale.
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    EXPECT_EQ(viewScaleDiff, 0);
    EXPECT_FALSE(BridgeClass::isAdShowing);

    f.net->available = true;
    // A banner of 100 in a frame of 2000 leaves 1900 / 2000 = 0.95. The 50 expected in
    // viewScaleDiff is half of the 100 given up.
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.95f);
    EXPECT_EQ(viewScaleDiff, 50);
    EXPECT_TRUE(BridgeClass::isAdShowing);

    f.net->available = false;  // the banner went away: full height again
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    EXPECT_EQ(viewScaleDiff, 0);

    // One entry for each of the three scaleMyView calls so far, so index 1 is the call made while
    // the banner was available. Read before the fourth call below, which is not part of this
    // count.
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
    // Each row gives one event, the placement it is for, and the complete list of requests the
    // network may receive in answer. An empty list means the listener must ask for nothing.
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
        // A new fixture for each row starts the record empty, so the comparison below sees the
        // requests of this one event only.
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
        // No sink is set in this block, so even the plain amount of 5 must leave the total at 0,
        // as must the negative, huge and not-a-number ones.
        for (double amount : {5.0, -3.0, 1e12, double(NAN)}) l.reward("rewarded", "coins", amount);
        EXPECT_EQ(totalCoins, 0);
    }
    // The new total is start plus amount, cut toward zero and held within the range of int. For
    // example 2147483646 + 10 stops at 2147483647 instead of wrapping, and 0 + 10.9 gives 10.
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
        // One line is sent for every reward, also when the amount is not a number and the total
        // stays put, and it reports the total after the update.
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
    // The reward line carries the amount as it came in, 2.5 with six decimals, but the total as it
    // is kept: 0 + 2.5 cut to 2.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "adViewDidReceiveAd name=gameover",
                         "adViewDidFailToReceiveAdWithError name=home, msg=no fill",
                         "adViewWillLeaveApplication name=home",
                         "reward name=rewarded currency=coins amount=2.500000 total=2"}));
}

// --- the desktop host
// ------------------------------------------------------------------------------

namespace {

// A fixed clock for the host, so that file names can be predicted: it yields
// Frostella-20241224-183005 in whatever time zone the test runs. Months count from 0 in std::tm,
// hence 11 for December, and -1 leaves it to mktime to work out daylight saving.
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

namespace {

// Every name in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    // With the error code a folder that can't be opened gives an empty list instead of an
    // exception. Names starting with a dot are listed too, so a hidden temporary file left behind
    // would show up in the comparisons.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename());
    // Directory order is unspecified, so callers compare against a sorted list. '-' sorts before
    // '.', which puts "...-2.png" ahead of the plain "....png".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DesktopHost, ShareSavesTheScreenshotUnderNewNamesNeverOverwritesAndShowsASign) {
    test::TestEngine engine({768, 1024}, true);
    fs::path pictures = fs::path(engine.dataDir()) / "Pictures" / "deep";  // made when missing
    fs::path looks = pictures / "Frostella";
    // Four bytes that are no real picture are enough here: the share copies the file as it is, and
    // the tests recognise each copy by its content.
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary) << "PNG1";
    auto made = std::make_unique<bridge::DesktopHost>(pictures.string(), fixedTime);
    // Kept before ownership moves to the bridge, to look at the sign and the last shared path
    // later on.
    bridge::DesktopHost* host = made.get();
    bridge::setHostCalls(std::move(made));
    engine.frames(1);
    // The pixel at a spot the sign will cover, read before the share, to tell later that the sign
    // was drawn and that it went away again.
    const uint32_t before = eng::Director::get().frame().pixel(384, 60);

    EXPECT_EQ(bridge::shareScreenShot(), bridge::HostCallResult::Called);
    EXPECT_EQ(test::readText(looks / "Frostella-20241224-183005.png"), "PNG1");
    EXPECT_EQ(host->lastShared(), (looks / "Frostella-20241224-183005.png").string());

    // The sign is drawn over the game for 2 s of game time, then gone.
    engine.frames(1);
    EXPECT_TRUE(host->sign().isShowing());
    EXPECT_EQ(host->sign().text(), "PICTURE SAVED");
    EXPECT_NE(eng::Director::get().frame().pixel(384, 60), before);
    engine.frames(bridge::SavedSign::kFrames);
    EXPECT_FALSE(host->sign().isShowing());
    // The sign has already ended, but the frame must be drawn once more without it before its
    // pixel can match the earlier one.
    engine.frames(1);
    EXPECT_EQ(eng::Director::get().frame().pixel(384, 60), before);

    // Same second again, and a file of the user's already holding the next name.
    std::ofstream(looks / "Frostella-20241224-183005-2.png") << "mine";
    // The source now has other content, so the checks below can tell a new copy from the first.
    // The plain name and "-2" are both taken, so this share has to move on to "-3".
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary) << "PNG2";
    EXPECT_EQ(bridge::shareScreenShot(), bridge::HostCallResult::Called);
    EXPECT_EQ(test::readText(looks / "Frostella-20241224-183005.png"), "PNG1");
    EXPECT_EQ(test::readText(looks / "Frostella-20241224-183005-2.png"), "mine");
    EXPECT_EQ(test::readText(looks / "Frostella-20241224-183005-3.png"), "PNG2");
    // Nothing else: no temporary file stays behind.
    EXPECT_EQ(namesIn(looks), (std::vector<std::string>{"Frostella-20241224-183005-2.png",
                                                        "Frostella-20241224-183005-3.png",
                                                        "Frostella-20241224-183005.png"}));
    // The finished picture must be readable by other users too. The mask keeps that single
    // permission bit, so the rest of the mode doesn't matter here.
    EXPECT_EQ(fs::status(looks / "Frostella-20241224-183005-3.png").permissions() &
                  fs::perms::others_read,
              fs::perms::others_read);

    auto calls = engine.journal("host");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["op"], "call");
    EXPECT_EQ(calls[0]["class"], bridge::kHostActivityClass);
    EXPECT_EQ(calls[0]["method"], "ShareImageAndroidJNI");
    // JNI notation for a method that takes one String and returns void.
    EXPECT_EQ(calls[0]["signature"], "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[0]["arg"], "ScreenShot.png");
    EXPECT_EQ(calls[0]["result"], "called");
    // Uninstalls this test's host, so that no later test shares through it.
    bridge::setHostCalls(nullptr);
}

// A looks folder that cannot be made, or that takes no file, keeps nothing and says so.
TEST(DesktopHost, AShareThatCannotBeSavedLeavesNothingAndSaysSo) {
    test::TestEngine engine;
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary) << "PNG";
    fs::path blocked = fs::path(engine.dataDir()) / "blocked";
    fs::create_directories(blocked);
    // A plain file already has the name of the looks folder, so the folder can't be created.
    std::ofstream(blocked / "Frostella") << "a file where the folder would be";
    // Used directly and not installed in the bridge, so the calls below go straight to this
    // object.
    bridge::DesktopHost host(blocked.string(), fixedTime);
    auto share = [&] {
        return host.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                               bridge::kShareSignature, "ScreenShot.png");
    };
    EXPECT_EQ(share(), bridge::HostCallResult::Failed);
    EXPECT_TRUE(host.sign().isShowing());
    EXPECT_EQ(host.sign().text(), "NOT SAVED");
    // The blocking file is still the only entry: the failed share put nothing beside it.
    EXPECT_EQ(namesIn(blocked), std::vector<std::string>{"Frostella"});

    if (geteuid() == 0) return;  // root writes into a read-only folder
    fs::path readOnly = fs::path(engine.dataDir()) / "ro";
    fs::create_directories(readOnly / "Frostella");
    // Without write permission no file can be created inside, while read and execute still let
    // namesIn list the folder for the check below.
    fs::permissions(readOnly / "Frostella", fs::perms::owner_read | fs::perms::owner_exec);
    bridge::DesktopHost roHost(readOnly.string(), fixedTime);
    EXPECT_EQ(roHost.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                                bridge::kShareSignature, "ScreenShot.png"),
              bridge::HostCallResult::Failed);
    EXPECT_TRUE(namesIn(readOnly / "Frostella").empty());
    // Write permission is given back so that the folder can be removed along with the engine's
    // data.
    fs::permissions(readOnly / "Frostella", fs::perms::owner_all);
}

// A disk that fills while the copy is written: the write is cut off by a file-size limit on this
// process (its signal ignored, so write() fails with EFBIG as on a full disk).
TEST(DesktopHost, ShareIntoAFullFolderLeavesNoPartialPicture) {
    test::TestEngine engine;
    fs::path pictures = fs::path(engine.dataDir()) / "Pictures";
    fs::create_directories(pictures);
    // 64 KiB, well above the 4096-byte limit set below, so the copy is cut off partway. It has to
    // be written before the limit applies, since the limit holds for every file this process
    // writes.
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary)
        << std::string(64 * 1024, 'p');
    bridge::DesktopHost host(pictures.string(), fixedTime);
    auto share = [&] {
        return host.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                               bridge::kShareSignature, "ScreenShot.png");
    };

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process; ignored, the oversized write returns an error that
    // the host can handle.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
    // back without special rights.
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = share();
    // Limit and signal are restored before any expectation is checked, so that a failing check
    // can't leave the rest of the run with 4096-byte files.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(result, bridge::HostCallResult::Failed);
    // is_empty throws for a missing path, so this also relies on the looks folder having been made
    // before the write failed.
    EXPECT_TRUE(fs::is_empty(pictures / "Frostella"))
        << "a partial picture or the temporary file was left";
    // A failed share must not be reported as the last shared picture.
    EXPECT_TRUE(host.lastShared().empty());
    // With room again the next share goes through whole.
    EXPECT_EQ(share(), bridge::HostCallResult::Called);
    EXPECT_EQ(fs::file_size(host.lastShared()), 64u * 1024);
    // Exactly one entry: the whole picture, with no temporary file next to it.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(pictures / "Frostella"), fs::directory_iterator()), 1);
}

// A malformed or missing file name gives Failed, while a wrong class, method or signature gives
// NotFound. Callers can tell the two apart, so the distinction has to be kept.
TEST(DesktopHost, RefusesAnythingButABareNameAndUnknownMethods) {
    test::TestEngine engine;
    fs::path pictures = fs::path(engine.dataDir()) / "out";
    bridge::DesktopHost host(pictures.string(), fixedTime);
    std::ofstream(fs::path(engine.dataDir()) / "secret.png") << "x";
    fs::create_directories(fs::path(engine.dataDir()) / "sub");
    // This file really exists, so refusing "sub/a.png" below is due to the separator in the name
    // and not to a missing file.
    std::ofstream(fs::path(engine.dataDir()) / "sub" / "a.png") << "x";
    using R = bridge::HostCallResult;
    auto share = [&](const std::string& arg) {
        return host.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                               bridge::kShareSignature, arg);
    };
    // The last entry needs its explicit length of 7 to keep the zero byte inside; built from the
    // literal alone, the string would end after "a".
    for (std::string bad : std::initializer_list<std::string>{
             "", ".", "..", "../secret.png", "sub/a.png", "/etc/passwd", "sub\\a.png",
             std::string("a\0b.png", 7)})
        EXPECT_EQ(share(bad), R::Failed) << bad;
    // A well-formed bare name with no file behind it fails as well.
    EXPECT_EQ(share("missing.png"), R::Failed);
    // The folder may or may not exist by now, but it must hold nothing. This has to come before
    // the next share, which succeeds and fills it.
    EXPECT_FALSE(fs::exists(pictures) && !fs::is_empty(pictures));
    EXPECT_EQ(share("secret.png"), R::Called);  // a bare name in the writable directory is fine

    // Each of these three calls gets one part wrong, first the class, then the method, then the
    // signature, so each part is shown to be compared.
    EXPECT_EQ(host.callStatic("org/other/Activity", bridge::kShareMethod, bridge::kShareSignature,
                              "secret.png"),
              R::NotFound);
    EXPECT_EQ(host.callStatic(bridge::kHostActivityClass, "Share", bridge::kShareSignature, "x"),
              R::NotFound);
    EXPECT_EQ(host.callStatic(bridge::kHostActivityClass, bridge::kShareMethod, "(I)V", "x"),
              R::NotFound);
}

// The order of choice is an absolute XDG_PICTURES_DIR, then the entry in user-dirs.dirs, then
// Pictures under HOME. The test changes the process environment, so it saves the three variables
// first and restores them at the end.
TEST(DesktopHost, PicturesFolderFollowsXdg) {
    std::string home = test::makeTempDir("frostella-home");
    auto keep = [](const char* n) {
        const char* v = getenv(n);
        // Copies the value, since the pointer from getenv may not survive the setenv calls below,
        // and keeps "unset" apart from "set but empty" so that restore can bring back either.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto oldHome = keep("HOME"), oldPics = keep("XDG_PICTURES_DIR"),
         oldConf = keep("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    // One host serves all the checks below, which works only because picturesDir looks at the
    // environment and the file anew on each call.
    bridge::DesktopHost host;

    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(host.picturesDir(), home + "/Pictures");
    fs::create_directories(home + "/.config");
    // The entry is quoted and begins with $HOME, so the host has to strip the quotes and expand
    // the variable to arrive at Bilder under the temporary home.
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(host.picturesDir(), home + "/Bilder");
    setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
    EXPECT_EQ(host.picturesDir(), "/srv/pics");
    setenv("XDG_PICTURES_DIR", "relative/pics", 1);  // not a usable path: ignored
    EXPECT_EQ(host.picturesDir(), home + "/Bilder");

    // A share lands in the folder the environment names, under a fresh name each time.
    {
        test::TestEngine engine;
        std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png")) << "PNG";
        setenv("XDG_PICTURES_DIR", (home + "/Pics").c_str(), 1);
        // An empty folder argument makes the host take its folder from the environment. The clock
        // stands still, so the second share must fall back on the "-2" name.
        bridge::DesktopHost shared({}, fixedTime);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(shared.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                                        bridge::kShareSignature, "ScreenShot.png"),
                      bridge::HostCallResult::Called);
        EXPECT_EQ(shared.looksDir(), home + "/Pics/Frostella");
        EXPECT_EQ(namesIn(home + "/Pics/Frostella"),
                  (std::vector<std::string>{"Frostella-20241224-183005-2.png",
                                            "Frostella-20241224-183005.png"}));
    }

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

// The saved looks as the gallery shows them: newest first, unreadable pictures and temporary
// files left out; a click opens one large, a click or Escape goes back, Escape on the grid
// closes; a drag scrolls a long grid.
// Many looks: the grid is listed before any picture is read, thumbnails come for the rows on
// screen and a few around them, and those left far behind by a scroll are dropped (every look
// used to be decoded, on the main thread, before the first frame, and all kept).
TEST(Gallery, ListsAtOnceAndKeepsOnlyTheThumbnailsNearTheScreen) {
    test::TestEngine engine({768, 1024}, true);
    fs::path dir = fs::path(engine.dataDir()) / "looks";
    fs::create_directories(dir);
    eng::Image look(30, 40);
    look.fill(eng::makePixel(255, 40, 200, 90));
    ASSERT_TRUE(eng::savePng(look, (dir / "one.png").string()));
    const size_t n = 300;
    // Hard links give 300 more names to one encoded picture, which fills the folder quickly. With
    // "one.png" itself that makes the 301 looks expected below.
    for (size_t i = 0; i < n; ++i)
        fs::create_hard_link(dir / "one.png", dir / ("Frostella-" + std::to_string(i) + ".png"));
    bridge::Gallery gallery(dir.string());
    EXPECT_EQ(gallery.size(), n + 1);
    // Construction only lists the names; no thumbnail may exist before the first frame.
    EXPECT_EQ(gallery.thumbnails(), 0u);
    eng::Director::get().addOverlay(&gallery);
    // Runs frames until the gallery reports that it has settled, sleeping between them so that
    // loading gets time to finish, for at most 600 x 5 ms = 3 s of sleep. The extra frames and the
    // longer pause afterwards check that it stays settled.
    auto settle = [&] {
        for (int i = 0; i < 600 && !gallery.settled(); ++i) {
            engine.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        engine.frames(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        engine.frames(1);
        EXPECT_TRUE(gallery.settled());
    };
    settle();
    // Whole-number division gives 914 / 300 = 3 rows, plus 2 for rows partly in view, so 5. With
    // kKeepRows more above and below, and three looks to a row, this is the most thumbnails that
    // may be held at once.
    const size_t rows = (1024 - 110) / 300 + 2, near = (rows + 2 * bridge::Gallery::kKeepRows) * 3;
    EXPECT_GE(gallery.thumbnails(), 9u);
    EXPECT_LE(gallery.thumbnails(), near);
    // All the looks share one colour, so this pixel shows that a thumbnail was drawn without
    // depending on the order of the files.
    EXPECT_EQ(eng::Director::get().frame().pixel(136, 283), eng::makePixel(255, 40, 200, 90));
    // 400,000 points in all, far beyond the roughly 101 rows of 300 points, so the scroll has to
    // stop at the end of the grid.
    for (int i = 0; i < 400; ++i) gallery.scrollBy(1000);
    settle();
    // The same bound as at the top: thumbnails from the rows scrolled away must have been dropped,
    // not added to.
    EXPECT_LE(gallery.thumbnails(), near);
    EXPECT_GE(gallery.thumbnails(), 3u);
    // The director holds a pointer to this local gallery, so it must be taken off before the
    // gallery is destroyed.
    eng::Director::get().removeOverlay(&gallery);
}

TEST(Gallery, ShowsTheLooksNewestFirstOpensOneAndGoesBack) {
    test::TestEngine engine({768, 1024}, true);
    fs::path dir = fs::path(engine.dataDir()) / "looks";
    fs::create_directories(dir);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 7; ++i) {
        eng::Image look(30, 40);
        // The red value tells the looks apart when one is opened: look i has 30 * i, so 0 for the
        // oldest up to 180 for the newest.
        look.fill(eng::makePixel(255, static_cast<uint8_t>(30 * i), 0, 0));
        fs::path p = dir / ("Frostella-2024122" + std::to_string(i) + ".png");
        ASSERT_TRUE(eng::savePng(look, p.string()));
        // Times are set by hand because files written in quick succession could share one. Look 0
        // becomes 10 hours old and look 6 only 4, which makes look 6 the first in the grid.
        fs::last_write_time(p, now - std::chrono::hours(10 - i));
    }
    std::ofstream(dir / "broken.png") << "not a picture";
    // A valid picture, so it can only be left out because of its name.
    ASSERT_TRUE(eng::savePng(eng::Image(4, 4), (dir / ".Frostella-tmp.png").string()));

    bridge::Gallery gallery(dir.string());
    // The seven looks and the broken file; the hidden temporary one is never counted. Once loading
    // has settled the count drops to 7.
    EXPECT_EQ(gallery.size(), 8u);  // listed at once; the broken one goes with its thumbnail
    bool closed = false;
    gallery.onClose = [&] { closed = true; };
    eng::Director::get().addOverlay(&gallery);
    for (int i = 0; i < 600 && !gallery.settled(); ++i) {
        engine.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(gallery.size(), 7u);
    EXPECT_EQ(fs::path(gallery.file(0)).filename(), "Frostella-20241226.png");
    EXPECT_EQ(fs::path(gallery.file(6)).filename(), "Frostella-20241220.png");

    auto tapCell = [&](size_t i) {
        // cell() measures y downward from the top while taps measure it upward from the bottom, so
        // the centre is flipped within the height of 1024.
        eng::Rect r = gallery.cell(i);
        engine.tap(r.midX(), 1024 - r.midY());
    };
    tapCell(1);
    EXPECT_EQ(gallery.opened(), 1);
    engine.frames(1);
    // Cell 1 is the second newest, look 5, whose red is 30 * 5 = 150.
    EXPECT_EQ(eng::Director::get().frame().pixel(384, 512), eng::makePixel(255, 150, 0, 0));
    engine.tap(384, 512);  // a click on the large one goes back
    EXPECT_EQ(gallery.opened(), -1);
    tapCell(0);
    // With a look open, Escape is used up by going back to the grid, so onClose must not have run
    // yet.
    EXPECT_TRUE(eng::Director::get().handleKey(eng::KeyCode::Escape));
    EXPECT_EQ(gallery.opened(), -1);
    EXPECT_FALSE(closed);

    // Three rows of three: the last row reaches below the window; a drag up brings it in and
    // opens nothing.
    engine.down(384, 300);
    engine.move(384, 600);
    engine.up(384, 600);
    EXPECT_EQ(gallery.opened(), -1);
    EXPECT_GT(gallery.scroll(), 0);
    // Cell 6 is the first of the third row; its lower edge now lies within the window.
    EXPECT_LE(gallery.cell(6).maxY(), 1024);
    engine.tap(384, 1000);  // the header: nothing
    EXPECT_EQ(gallery.opened(), -1);
    // The drag of 300 points is longer than the grid can scroll, so this is the end position, used
    // below to check the wheel.
    const float scrolled = gallery.scroll();
    // The wheel, within the grid's length (78 points here, less than a wheel line): away from the
    // user back to the top, toward the user down to the end again.
    ASSERT_LT(scrolled, bridge::Gallery::kWheelStep);
    // One wheel step is longer than the whole scroll range, so both turns overshoot and must be
    // held, this one at 0 and the next at the end.
    eng::Director::get().handleWheel({384, 512}, {0, 1});
    EXPECT_EQ(gallery.scroll(), 0);
    eng::Director::get().handleWheel({384, 512}, {0, -1});
    EXPECT_FLOAT_EQ(gallery.scroll(), scrolled);

    // No look is open now, so this Escape goes to the grid itself and runs onClose.
    eng::Director::get().handleKey(eng::KeyCode::Escape);
    EXPECT_TRUE(closed);
    eng::Director::get().removeOverlay(&gallery);
}
