// The application shell: the start-up sequence (first-launch keys, device class, design units,
// the order of its platform calls in the real binary), background and foreground, the screen
// frame (factories, touch listener, input switch, praise clips) and the small Value type.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameApplication.h"
#include "app/NativeEntry.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "screens/ScreenFrame.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"
#include "state/Value.h"
#include "support/TestEngine.h"

namespace {

// A fresh engine and a fresh process-wide game state, as at the start of a process.
struct Fresh {
    // The engine is declared first and so is built before the constructor body runs, which needs
    // its data directory for the store. The destructor body runs before members are destroyed, so
    // the ads are reset while the engine still exists.
    test::TestEngine engine;
    // The default frame equals the 768 x 1024 design size and falls outside the special device
    // class, so a test that names no size gets a ScaleXY of 1.
    explicit Fresh(eng::Size frame = {768, 1024}) : engine(frame) {
        app::resetSharedState();
        plugin::Ads::reset();
        plugin::installDesktopPlugins("");
        eng::KeyValueStore::get().open(engine.dataDir() + "/store.json");
    }
    ~Fresh() { plugin::Ads::reset(); }
    // What the host does: the native entry, then the engine drives the application.
    void launch() {
        // The native entry has to come first, because the application instance is fetched straight
        // after it. The context attributes are then set before the launch call, the same order in
        // which the title test checks their effect.
        frostella_app_init(nullptr);
        eng::Application* a = eng::Application::getInstance();
        // A fatal assertion inside a helper leaves only the helper. If there is no instance,
        // launch() returns early and the calling test carries on with its own checks.
        ASSERT_NE(a, nullptr);
        a->initGLContextAttrs();
        EXPECT_TRUE(a->applicationDidFinishLaunching());
    }
};

// Flattens the store's journal into one string per operation so that a whole sequence can be
// compared at once. A set shows its key and its value as JSON text, for example "set adCounter=0".
// Other operations show only their name, such as "flush".
std::vector<std::string> storeWrites(const test::TestEngine& e) {
    std::vector<std::string> out;
    for (auto& j : e.journal("store"))
        out.push_back(j["op"] == "set"
                          ? "set " + j["key"].get<std::string>() + "=" + j["value"].dump()
                          : std::string(j["op"]));
    return out;
}

}  // namespace

TEST(StartUp, FirstLaunchWritesTheThreeKeysOnceAndLaterLaunchesNone) {
    Fresh f;
    f.launch();
    // Each key is followed by its own flush, and the comparison covers the complete list. An extra
    // write, a missing flush or a changed order fails the test.
    std::vector<std::string> first = {"set isAdAvailable=false", "flush",
                                      "set isFirstLaunch=true",  "flush",
                                      "set adCounter=0",         "flush"};
    EXPECT_EQ(storeWrites(f.engine), first);

    // The hub counts visits; a later launch (a new process on the same data) must keep them.
    auto& store = eng::KeyValueStore::get();
    // The flush puts the 5 on disk before open() loads the same file again, which stands in for a
    // process restart. Without it the reopened store could miss the new count.
    store.setInt("adCounter", 5);
    store.flush();
    store.open(f.engine.dataDir() + "/store.json");
    // Drops the entries of the first launch and of the test's own setInt and flush, so that what
    // is left afterwards comes from the second launch alone.
    f.engine.clearJournal();
    f.launch();
    EXPECT_TRUE(storeWrites(f.engine).empty());
    // The fallbacks are chosen to differ from the expected values: a lost counter would read as
    // -1, and a lost isAdAvailable as true, so a missing key cannot pass for a kept one.
    EXPECT_EQ(store.getInt("adCounter", -1), 5);
    EXPECT_TRUE(store.getBool("isFirstLaunch"));
    EXPECT_FALSE(store.getBool("isAdAvailable", true));
}

TEST(StartUp, DeviceClassByExactFrameSizeAndDesignUnitsAlwaysOne) {
    // Each special size appears in both orientations. 641 x 1136 differs from a listed size by a
    // single unit and must not match, which rules out a tolerance or a "no larger than"
    // comparison.
    struct Case {
        float w, h;
        bool deviceClass;
    } cases[] = {
        {640, 960, true},    {960, 640, true},    {640, 1136, true},  {1136, 640, true},
        {960, 1704, true},   {1704, 960, true},   {750, 1334, false}, {1334, 750, false},
        {1080, 1920, false}, {1920, 1080, false}, {768, 1024, false}, {641, 1136, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // A new fixture for each row resets the shared state, so flags set by one frame size
        // cannot leak into the next row.
        Fresh f({c.w, c.h});
        f.launch();
        // Both flags are expected to switch together for all the listed sizes, so neither tells
        // one special size from another. A 640 x 960 frame sets isIphon5 as well as isIphon4.
        EXPECT_EQ(isIphon4, c.deviceClass);
        EXPECT_EQ(isIphon5, c.deviceClass);
        EXPECT_EQ(ScaleXY, c.deviceClass ? 0.85f : 1.0f);
        // heightY takes the raw frame height, not the design height: a 960 x 640 frame gives 640.
        // The window size checked below stays 768 x 1024 whatever the frame is.
        EXPECT_EQ(heightY, c.h);
        EXPECT_EQ(app::posX(), 1.0f);
        EXPECT_EQ(app::posY(), 1.0f);
        EXPECT_EQ(eng::Director::get().getWinSize(), eng::Size(768, 1024));
    }
}

TEST(StartUp, RunsTheTitleSceneAndBackgroundStopsDrawingButNotMusic) {
    Fresh f;
    // As the host leaves things before the launch: no view yet, other attributes and loop.
    auto& director = eng::Director::get();
    director.setView(nullptr);
    // These attributes, the stats flag and the interval of 1 all differ from what is expected
    // after the launch, so the checks below pass only if the launch really sets them.
    eng::View::setContextAttributes({1, 2, 3, 4, 5, 6});
    director.setDisplayStats(true);
    director.setAnimationInterval(1);
    f.launch();
    eng::View* view = director.getView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "Frostella");
    EXPECT_EQ(view->getDesignResolutionSize(), eng::Size(768, 1024));
    EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);
    eng::ContextAttributes c = eng::View::getContextAttributes();
    EXPECT_EQ((std::vector<int>{c.red, c.green, c.blue, c.alpha, c.depth, c.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    f.engine.frames(1);
    auto* scene = eng::Director::get().getRunningScene();
    ASSERT_NE(scene, nullptr);
    // This is a fatal check because the next line reads front(), which is undefined on an empty
    // list.
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren().front()->className(), "main_screen");
    EXPECT_EQ(eng::Audio::get().currentMusic(), "Backround_snowquill.mp3");
    EXPECT_FLOAT_EQ(eng::Audio::get().musicVolume(), 0.2f);

    eng::Application* a = eng::Application::getInstance();
    // 60 frames are stepped from here on, 30 in the background and 30 after the return, but only
    // the second 30 may raise the total.
    auto before = eng::Director::get().getTotalFrames();
    // Clears the start-up's music and volume entries, so the empty audio journal checked at the
    // end speaks only for the switch to the background and back.
    f.engine.clearJournal();
    a->applicationDidEnterBackground();
    f.engine.frames(30);
    EXPECT_EQ(eng::Director::get().getTotalFrames(), before);
    a->applicationWillEnterForeground();
    f.engine.frames(30);
    EXPECT_EQ(eng::Director::get().getTotalFrames(), before + 30);
    EXPECT_TRUE(f.engine.journal("audio").empty());  // nothing paused, stopped or resumed
    EXPECT_EQ(eng::Audio::get().currentMusic(), "Backround_snowquill.mp3");
}

// --- the real binary ---------------------------------------------------------------------------

namespace {

// Reads one JSON object per line. A file that cannot be opened gives an empty list, which then
// shows up as a failed comparison, while a malformed or blank line makes the parser throw.
std::vector<nlohmann::json> readJournal(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

// "kind op [placement|key|file|text]" of an entry, for matching the start-up calls.
std::string describe(const nlohmann::json& e) {
    // The parts are joined in the fixed order of the key list, whatever their order in the entry,
    // and absent keys are skipped. Numeric fields such as a volume are left out, so a volume
    // change reads just "audio musicVolume". The listed fields must hold strings, since
    // get<std::string> throws otherwise.
    std::string s = e["kind"].get<std::string>();
    if (e.contains("op")) s += " " + e["op"].get<std::string>();
    for (const char* k : {"placement", "key", "file", "text", "class"})
        if (e.contains(k)) s += " " + e[k].get<std::string>();
    return s;
}

}  // namespace

TEST(StartUp, BinaryJournalsTheStartUpCallsInOrderAndStateShowsTheDeviceClass) {
    std::string dir = test::makeTempDir("frostella-app");
    // The temporary stream is destroyed at the end of this statement, which writes the script out
    // and closes it before the binary is started.
    std::ofstream(dir + "/s.txt") << "wait 0.1\nstate\n";
    // Standard output and standard error go to separate files: the first is parsed whole as JSON
    // further down, so a stray log line in it would break the parse, and the second is shown if
    // the run fails.
    std::string cmd = std::string(FROSTELLA_BINARY) + " --headless --no-render --frame 640x1136" +
                      " --data-dir " + dir + "/data --journal " + dir + "/j.txt --script " + dir +
                      "/s.txt >" + dir + "/out.txt 2>" + dir + "/err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << test::readText(dir + "/err.txt");

    // The height in the log line follows from the --frame 640x1136 argument, so the two must be
    // changed together.
    const std::vector<std::string> expected = {
        "social init",        "rating init",
        "ads init",           "audio music Backround_snowquill.mp3",
        "audio musicVolume",  "ads cache home",
        "ads cache gameover", "store set isAdAvailable",
        "store flush",        "store set isFirstLaunch",
        "store flush",        "store set adCounter",
        "store flush",        "log wintrel(tempScreenSize Height 1136.000000)",
        "log Potraint...",
    };
    // Start-up's own calls, in order, up to the first scene; the title's set-up (which runs
    // inside the scene factory, before the scene is run) may add its calls in between.
    std::vector<std::string> seen;
    std::string firstScene;
    for (auto& e : readJournal(dir + "/j.txt")) {
        std::string d = describe(e);
        if (e["kind"] == "scene") {
            firstScene = d;
            break;
        }
        // Once as many calls as expected have been gathered, later ones are passed over, but the
        // loop goes on until it meets the scene entry. An unexpected call that comes earlier still
        // takes a place in the list and makes the comparison fail.
        if (seen.size() == expected.size()) continue;
        if (e["kind"] == "log" && d.find("wintrel") == std::string::npos &&
            d.find("Potraint") == std::string::npos)
            continue;  // the plug-ins' and the entry's own lines
        seen.push_back(d);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(firstScene, "scene run main_screen");

    auto state = nlohmann::json::parse(test::readText(dir + "/out.txt"));
    EXPECT_EQ(state["isIphon5"], true);
    EXPECT_EQ(state["isIphon4"], true);
    // JSON numbers are compared as doubles here. The output has to read 0.85, because the float
    // 0.85f widened to double is about 0.850000024 and would not be equal.
    EXPECT_EQ(state["ScaleXY"], 0.85);
    EXPECT_EQ(state["heightY"], 1136.0);
    EXPECT_EQ(state["POSX"], 1.0);
    EXPECT_EQ(state["BridgeClass::isAdShowing"], true);
    // The title's set-up has stored the nine makeover keys, all 0.
    EXPECT_EQ(state["setItemValues"].size(), 9u);
    for (auto& [key, value] : state["setItemValues"].items()) EXPECT_EQ(value, 0) << key;
    // For these keys only their presence in the state output is checked, not their values.
    for (const char* key : {"which_character",
                            "whichCurrenLevel",
                            "music",
                            "how_open",
                            "hair_cnt",
                            "dress_cnt",
                            "sox_cnt",
                            "cap_cnt",
                            "skaf_cnt",
                            "necklash_cnt",
                            "earing_cnt",
                            "eyebrow_cnt",
                            "eyeball_cnt",
                            "eyelash_cnt",
                            "lips_cnt",
                            "sunglass_cnt",
                            "Iphon_POS",
                            "viewScaleDiff",
                            "AppActivityClassName",
                            "spa_setting",
                            "Makeup_setting",
                            "dressup_setting",
                            "setting_gift",
                            "totalCoins"})
        EXPECT_TRUE(state.contains(key)) << key;
}

// --- the screen frame ----------------------------------------------------------------------------

namespace {

// Counts the probe screens that currently exist, through the constructor and destructor below. The
// tests compare it with absolute numbers, so a screen that outlived an earlier test would upset
// them.
int g_alive = 0;

// A screen whose set-up succeeds or fails as asked, and which records its touches.
class ProbeScreen : public eng::Layer {
  public:
    // Static because the factories construct the screen without arguments, so the outcome has to
    // be chosen beforehand. It keeps its value from one test to the next, which is why each test
    // that uses the screen sets it first.
    static bool failSetUp;
    static ProbeScreen* create() { return frame::create<ProbeScreen>(); }
    static eng::Scene* createScene() { return frame::createScene<ProbeScreen>(); }

    ProbeScreen() { ++g_alive; }
    ~ProbeScreen() override { --g_alive; }

    virtual bool onTouchBegan(eng::Touch*, eng::Event*) {
        log += "b";
        return true;
    }
    virtual void onTouchMoved(eng::Touch*, eng::Event*) { log += "m"; }
    virtual void onTouchEnded(eng::Touch*, eng::Event*) { log += "e"; }

    std::string log;
    int zeroed = 0;  // value-initialised by the factory

  protected:
    bool init() override {
        // A failed set-up returns before the listener is added, so no listener is registered for a
        // screen that the factory is about to delete.
        if (!eng::Layer::init() || failSetUp) return false;
        frame::addTouchListener(this, &ProbeScreen::onTouchBegan, &ProbeScreen::onTouchMoved,
                                &ProbeScreen::onTouchEnded);
        return true;
    }
};
bool ProbeScreen::failSetUp = false;

}  // namespace

TEST(ScreenFrame, FactoriesReturnNullOrAnEmptySceneWhenSetUpFails) {
    test::TestEngine engine;
    ProbeScreen::failSetUp = true;
    EXPECT_EQ(ProbeScreen::create(), nullptr);
    EXPECT_EQ(g_alive, 0);  // deleted, not leaked
    // Unlike create(), the scene factory never answers this failure with null: the caller gets a
    // usable scene that simply has no child.
    eng::Scene* empty = ProbeScreen::createScene();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());

    ProbeScreen::failSetUp = false;
    eng::Scene* scene = ProbeScreen::createScene();
    ASSERT_EQ(scene->getChildren().size(), 1u);
    auto* screen = static_cast<ProbeScreen*>(scene->getChildren().front().get());
    EXPECT_EQ(screen->zeroed, 0);
    eng::Director::get().runWithScene(scene);
    engine.frames(1);
    EXPECT_EQ(g_alive, 1);  // the pool's reference went at the end of the frame; the scene holds it
}

TEST(ScreenFrame, ListenerGetsTouchesOnlyInTheRunningSceneAndOnlyWhileInputIsOn) {
    test::TestEngine engine;
    ProbeScreen::failSetUp = false;
    // Frames are stepped before and after this scene is run, and the pool drops its reference at
    // the end of a frame. The RefPtr keeps the scene, and with it both screens, alive.
    eng::RefPtr<eng::Scene> scene = ProbeScreen::createScene();  // lives across frames
    auto* screen = static_cast<ProbeScreen*>(scene->getChildren().front().get());
    // A second screen embedded in the first (as the settings overlay is): touches are not
    // swallowed, so both get them.
    ProbeScreen* inner = ProbeScreen::create();
    screen->addChild(inner, frame::kOverlayZ);

    engine.tap(100, 100);  // not running yet
    EXPECT_EQ(screen->log, "");
    eng::Director::get().runWithScene(scene.get());
    engine.frames(1);
    engine.down(100, 100);
    engine.move(120, 100);
    engine.up(120, 100);
    EXPECT_EQ(screen->log, "bme");
    EXPECT_EQ(inner->log, "bme");

    frame::setInput(false);
    engine.tap(100, 100);
    EXPECT_EQ(screen->log, "bme");
    EXPECT_EQ(inner->log, "bme");
    frame::setInput(true);
    // A tap is a press and a release with no move, so it adds "be" and not "bme". The tap made
    // while input was off is not delivered late either.
    engine.tap(100, 100);
    EXPECT_EQ(screen->log, "bmebe");

    auto input = engine.journal("input");
    // Each setInput call leaves one entry. The taps and drags leave none of this kind, or the
    // count would be above two.
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0]["enabled"], false);
    EXPECT_EQ(input[1]["enabled"], true);
}

TEST(ScreenFrame, PraisePlaysOneOfTheSevenClipsAboutEquallyOften) {
    test::TestEngine engine;
    const int kDraws = 7000;
    std::map<std::string, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        // Clearing before each draw leaves exactly one audio entry per call, which is what the
        // size check and the [0] below depend on.
        engine.clearJournal();
        frame::praise();
        auto audio = engine.journal("audio");
        ASSERT_EQ(audio.size(), 1u);
        EXPECT_EQ(audio[0]["loop"], false);
        ++counts[audio[0]["file"].get<std::string>()];
    }
    ASSERT_EQ(counts.size(), 7u);
    // Clip numbers run from 1 to 7, and the neighbours 0 and 8 give null. The loop must stay
    // within that range, because a null pointer cannot be turned into the map's string key.
    for (int d = 1; d <= 7; ++d) {
        // Binomial(7000, 1/7): mean 1000, sd about 29; 150 is over five sd.
        EXPECT_NEAR(counts[frame::praiseClip(d)], kDraws / 7, 150) << frame::praiseClip(d);
    }
    EXPECT_EQ(frame::praiseClip(0), nullptr);
    EXPECT_EQ(frame::praiseClip(8), nullptr);
}

// --- Value
// -----------------------------------------------------------------------------------------

TEST(Value, DoubleToIntTruncatesTowardZeroAndSaturates) {
    // The second argument is returned only for NaN. Cases near the limits separate truncation from
    // saturation: 2147483646.5 becomes 2147483646, and -2147483648.9 truncates to -2147483648,
    // which still fits, while 1e10 is cut to INT_MAX.
    struct Case {
        double in;
        int out;
    } cases[] = {
        {3.99, 3},
        {-3.99, -3},
        {2147483646.5, INT_MAX - 1},
        {2147483647.0, INT_MAX},
        {1e10, INT_MAX},
        {-2147483648.9, INT_MIN},
        {-1e300, INT_MIN},
        {INFINITY, INT_MAX},
        {-INFINITY, INT_MIN},
        {NAN, -7},
    };
    for (const Case& c : cases) EXPECT_EQ(app::truncateToInt(c.in, -7), c.out) << c.in;
}

TEST(Value, ConvertsBetweenItsTypes) {
    // The map is shared by the whole process, so it is emptied before use and again at the end to
    // leave nothing for other tests.
    setItemValues.clear();
    for (const char* key : app::kMakeupKeys) setItemValues[key] = 0;
    setItemValues["Lips"] = 3;
    EXPECT_EQ(setItemValues.at("Lips").asInt(), 3);
    EXPECT_EQ(setItemValues.at("Lips").asString(), "3");
    // Still nine after the assignment, so "Lips" is one of the makeover keys and was overwritten,
    // not added.
    EXPECT_EQ(setItemValues.size(), 9u);
    EXPECT_EQ(app::Value(2.75f).asInt(), 2);
    // Text is read up to the first character that is not part of the number, and digits beyond the
    // range of int saturate as the doubles do.
    EXPECT_EQ(app::Value("12 apples").asInt(), 12);
    EXPECT_EQ(app::Value("99999999999").asInt(), INT_MAX);
    EXPECT_EQ(app::Value().asInt(), 0);
    EXPECT_TRUE(app::Value().isNull());
    EXPECT_EQ(app::Value(1e30f).asInt(), INT_MAX);
    setItemValues.clear();
}
