// The headless runner as people and scripts use it: the script commands and the dump in
// process, then the real binary with its options, outputs and journal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "support/TestEngine.h"

using eng::Vec2;

// A screen-like layer at global scope, as the game's are: the dump names it by class.
struct PlaceholderScreen : eng::Layer {
    static PlaceholderScreen* make() { return createWith<PlaceholderScreen>(); }
};

namespace {

// The status is the exit code of the command, or -1 when the command did not end by a normal exit.
// The two strings hold everything it wrote to standard output and standard error.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Reads the whole file through its stream buffer, line ends included. A file that cannot be opened
// gives an empty string and no error, so a caller that compares two results should also check that
// they are not empty.
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the binary in a shell and waits for it. The script, output and error files in dir are
// overwritten by each call, but dir/data stays, so a second call with the same dir starts from
// what the first one stored. The shell splits the command at spaces, which lets args carry several
// options but also means that dir must not contain any.
RunResult runFrostella(const std::string& dir, const std::string& args, const std::string& script) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the binary reads it.
    std::ofstream(dir + "/s.txt") << script;
    std::string cmd = std::string(FROSTELLA_BINARY) + " --headless --data-dir " + dir + "/data " +
                      args + " --script " + dir + "/s.txt >" + dir + "/out.txt 2>" + dir +
                      "/err.txt";
    // std::system gives a wait status, not an exit code. It has to be decoded before a test can
    // compare it with 0 or 2.
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out.txt"), slurp(dir + "/err.txt")};
}

// Records every touch a node's listener hears: "b(x,y)@frame", in design points, y up.
struct TouchLog {
    std::vector<std::string> events;
    // The callbacks keep a pointer to this log, so the log must stay in place for as long as the
    // node can still receive touches. The began callback passes on the true that note returns; the
    // other two drop it.
    void listen(eng::Node* node) {
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return note("b", t); };
        l->onTouchMoved = [this](eng::Touch* t, eng::Event*) { note("m", t); };
        l->onTouchEnded = [this](eng::Touch* t, eng::Event*) { note("e", t); };
        eng::EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, node);
    }
    // Coordinates are rounded to whole points, so small float errors from converting design points
    // to frame pixels and back do not upset the comparison. The number after @ is the frame count
    // at the moment the listener hears the touch, which is how the tests see in which frame a
    // command acted.
    bool note(const char* what, eng::Touch* t) {
        Vec2 p = t->getLocation();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s(%.0f,%.0f)@%llu", what, p.x, p.y,
                      static_cast<unsigned long long>(eng::Director::get().getTotalFrames()));
        events.push_back(buf);
        return true;
    }
};

}  // namespace

TEST(Script, CommandsAdvanceWholeFramesAndTouchLikeRealInput) {
    // A frame of another shape than the design: touches go design -> frame pixels -> design.
    test::TestEngine engine({640, 1136});
    auto* scene = eng::Scene::create();
    eng::Director::get().runWithScene(scene);
    // This frame makes the count 1 before the script starts, so "wait 0.5" ends at 1 + 30 = 31.
    engine.frames(1);
    TouchLog touches;
    touches.listen(scene);
    std::ostringstream out;
    eng::ScriptRunner runner;
    // Takes what echo and state print. The dump below names a file, so it must leave no trace in
    // this stream.
    runner.setOutput(&out);
    runner.setStateProvider([] { return nlohmann::json{{"which_character", 2}}; });
    std::string dumpFile = engine.dataDir() + "/dump.json";
    std::istringstream script(
        "wait 0.5\n"     // 30 frames: 31
        "frames 2\n"     // 33
        "tap 100 200\n"  // began, a frame, ended: 34
        "down 10 20\nmove 30 40\nup 50 60\n"
        "drag 0 0 60 30 0.05\n"  // 3 frames, a move after each: 37
        "  echo hello  # a comment\n"
        "state\n"
        "dump " +
        dumpFile + "\n");
    ASSERT_TRUE(runner.run(script, "s.txt"));
    // 1 frame before the script, then 30 for the wait, 2 for frames, 1 for the tap and 3 for the
    // drag. The down, move and up commands take no frame of their own.
    EXPECT_EQ(eng::Director::get().getTotalFrames(), 37u);
    // The drag covers (60, 30) in 3 frames, so each move adds (20, 10): (20, 10) at 35, (40, 20)
    // at 36, (60, 30) at 37. Its end follows the last move within the same frame. Down, move and
    // up all carry 34, the frame where the tap left off.
    std::vector<std::string> want = {"b(100,200)@33", "e(100,200)@34", "b(10,20)@34", "m(30,40)@34",
                                     "e(50,60)@34",   "b(0,0)@34",     "m(20,10)@35", "m(40,20)@36",
                                     "m(60,30)@37",   "e(60,30)@37"};
    EXPECT_EQ(touches.events, want);
    // The echo text has lost its indentation, the spaces after it and the trailing comment, and
    // the state is printed as compact JSON on a line of its own.
    EXPECT_EQ(out.str(), "hello\n{\"which_character\":2}\n");
    auto dump = nlohmann::json::parse(slurp(dumpFile));
    // An exact comparison of doubles: it holds if the time is the frame count divided by 60 and
    // survives being written as text. Adding up 1/60 per frame could differ in the last digits.
    EXPECT_EQ(dump["time"], 37 / 60.0);
}

TEST(Script, DumpGivesEveryFieldOfEveryNode) {
    test::TestEngine engine;
    std::string content = engine.dataDir() + "/content",
                oldContent = eng::FileUtils::get().contentDir();
    std::filesystem::create_directories(content);
    // The sides differ so that a mix-up of width and height would show in the box checked at the
    // end.
    ASSERT_TRUE(eng::savePng(eng::Image(4, 2), content + "/pic.png"));
    eng::FileUtils::get().setContentDir(content);
    // The cache is shared by the whole process, so it is emptied after the directory changes.
    // Otherwise a picture loaded by an earlier test could be used in place of this one.
    eng::PictureCache::get().clear();

    auto* scene = eng::Scene::create();
    auto* layer = PlaceholderScreen::make();
    // The offset makes the sprite's world position differ from its own position, so x, y and wx,
    // wy cannot be confused unnoticed.
    layer->setPosition(10, 20);
    scene->addChild(layer);
    eng::Sprite* s = eng::Sprite::create("pic.png");
    s->setPosition(100, 200);
    s->setScale(2, 3);
    s->setOpacity(128);
    s->setFlippedX(true);
    // An action that never finishes is still running after the two frames below, which gives the
    // dump's count of 1.
    s->runAction(eng::RepeatForever::create(eng::DelayTime::create(1)));
    layer->addChild(s, 4, 7);
    s->setName("pic");
    eng::Node* plain = eng::Node::create();
    plain->setVisible(false);
    plain->setRotation(30);
    layer->addChild(plain, -1);  // drawn first, so dumped first
    eng::Director::get().runWithScene(scene);
    engine.frames(2);
    eng::EventDispatcher::get().setEnabled(false);

    // The dump is taken first, then the shared directory and cache are put back, and only then do
    // the checks start. A failing ASSERT leaves the test at once, so a restore placed after the
    // checks could be skipped.
    nlohmann::json d = eng::ScriptRunner::dumpScene();
    eng::FileUtils::get().setContentDir(oldContent);
    eng::PictureCache::get().clear();
    // The scene is named after the class of the layer in it, while root describes the Scene node
    // itself.
    EXPECT_EQ(d["scene"], "PlaceholderScreen");
    EXPECT_EQ(d["time"], 2 / 60.0);
    EXPECT_EQ(d["dispatcher"], false);
    const auto& root = d["root"];
    EXPECT_EQ(root["type"], "Scene");
    EXPECT_EQ(root["box"], nlohmann::json::array({0, 0, 768, 1024}));
    const auto& l = root["children"][0];
    // For a class derived from an engine node, type gives the engine's kind of node and class
    // gives the derived name.
    EXPECT_EQ(l["type"], "Layer");
    EXPECT_EQ(l["class"], "PlaceholderScreen");
    ASSERT_EQ(l["children"].size(), 2u);
    const auto& n = l["children"][0];
    EXPECT_EQ(n["type"], "Node");
    // A node without a picture still has the field, with null in it.
    EXPECT_EQ(n["picture"], nullptr);
    EXPECT_EQ(n["visible"], false);
    EXPECT_EQ(n["z"], -1);
    EXPECT_EQ(n["rot"], 30);
    // A 4 x 2 picture scaled (2, 3), centred on (100, 200) in a layer at (10, 20).
    nlohmann::json want = {{"type", "Sprite"},
                           {"class", "Sprite"},
                           {"name", "pic"},
                           {"tag", 7},
                           {"picture", "pic.png"},
                           {"x", 100},
                           {"y", 200},
                           {"wx", 110},
                           {"wy", 220},
                           {"sx", 2},
                           {"sy", 3},
                           {"rot", 0},
                           {"opacity", 128},
                           {"visible", true},
                           {"z", 4},
                           {"flipX", true},
                           {"actions", 1},
                           {"box", {106, 217, 8, 6}},
                           {"children", nlohmann::json::array()}};
    // Comparing whole objects makes an extra field fail as well as a missing or wrong one. The box
    // is left, bottom, width, height in world points: the centre is (10 + 100, 20 + 200) = (110,
    // 220) and the size (4 * 2, 2 * 3) = (8, 6), so the corner is (110 - 4, 220 - 3) = (106, 217).
    EXPECT_EQ(l["children"][1], want);
}

TEST(Runner, ScriptGivesDumpShotAndJournal) {
    std::string dir = test::makeTempDir("frostella-runner");
    // A dump without a file name goes to standard output, so the output holds the dump on one line
    // and then the echo, in script order.
    RunResult r = runFrostella(dir, "--journal " + dir + "/j.txt",
                               "# comment line\nwait 0.5\ntap 100 100\nframes 2\ndump\nshot " +
                                   dir + "/shot.png\necho done\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string dumpLine, echoLine;
    std::getline(lines, dumpLine);
    std::getline(lines, echoLine);
    EXPECT_EQ(echoLine, "done");
    auto dump = nlohmann::json::parse(dumpLine);
    for (const char* key : {"scene", "time", "dispatcher", "root"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_NEAR(dump["time"].get<double>(), 33 / 60.0, 1e-9);  // 30 + 1 (tap) + 2 frames
    auto& root = dump["root"];
    for (const char* key :
         {"type", "class", "name", "tag", "picture", "x", "y", "wx", "wy", "sx", "sy", "rot",
          "opacity", "visible", "z", "flipX", "actions", "box", "children"})
        EXPECT_TRUE(root.contains(key)) << key;
    EXPECT_EQ(root["type"], "Scene");

    eng::Image shot = eng::loadPng(dir + "/shot.png");
    EXPECT_EQ(shot.width(), 768);
    EXPECT_EQ(shot.height(), 1024);

    std::ifstream j(dir + "/j.txt");
    std::string line;
    int lineCount = 0;
    bool sawScene = false;
    while (std::getline(j, line)) {
        // Each line has to be a complete JSON value by itself; parse throws on a broken one, which
        // fails the test.
        auto e = nlohmann::json::parse(line);
        EXPECT_TRUE(e.contains("t") && e.contains("kind")) << line;
        if (e["kind"] == "scene") sawScene = true;
        ++lineCount;
    }
    // A missing or empty journal would skip the loop and its checks, so the count has to be tested
    // too.
    EXPECT_GT(lineCount, 0);
    EXPECT_TRUE(sawScene);
}

TEST(Runner, BadScriptLineExitsTwoNamingTheLine) {
    std::string dir = test::makeTempDir("frostella-runner");
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"wait 1\nfly 3 4\n", ":2:"}, {"tap 10\n", ":1:"},       {"wait 1\nwait x\n", ":2:"},
        {"frames -1\n", ":1:"},       {"# ok\n\nshot\n", ":3:"},
    };
    for (auto& c : cases) {
        RunResult r = runFrostella(dir, "--no-render", c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

TEST(Runner, BadCommandLineExitsTwo) {
    // None of these runs is given a script, so the status 2 cannot come from a bad script line as
    // in the test above.
    for (const char* args : {"--frame 12", "--seed -3", "--bogus", "--frame 0x100"}) {
        std::string cmd =
            std::string(FROSTELLA_BINARY) + " --headless " + args + " >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(rc), 2) << args;
    }
}

TEST(Runner, NoRenderShotShowsTheSameFrame) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::string script = "wait 2\nshot " + dir + "/shot.png\n";
    ASSERT_EQ(runFrostella(dir, "", script).status, 0);
    // Both runs write to the same path. Moving the first picture away keeps it from being
    // overwritten, and the second run cannot pass by leaving the old file in place.
    std::filesystem::rename(dir + "/shot.png", dir + "/drawn.png");
    ASSERT_EQ(runFrostella(dir, "--no-render", script).status, 0);
    eng::Image drawn = eng::loadPng(dir + "/drawn.png"), shot = eng::loadPng(dir + "/shot.png");
    // ASSERT stops here if the sizes are wrong, before the loop reads pixels by these dimensions.
    ASSERT_EQ(shot.width(), 768);
    ASSERT_EQ(shot.height(), 1024);
    ASSERT_EQ(drawn.width(), 768);
    int differing = 0, coloured = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            differing += shot.pixel(x, y) != drawn.pixel(x, y);
            // Counts the pixels that are not opaque black. Two black pictures would also be equal,
            // so more than half of the 786432 pixels must show something.
            coloured += shot.pixel(x, y) != eng::makePixel(255, 0, 0, 0);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(coloured, 768 * 1024 / 2);  // the title screen, not a black frame
}

TEST(Runner, SameSeedReplaysTheSameRunAndAnotherSeedDoesNot) {
    std::string dir = test::makeTempDir("frostella-runner");
    // Long enough for the title's random timings and its snow to show in the dump.
    std::string script = "wait 12\ndump\ntap 386 300\nwait 3\ndump\nstate\n";
    // Runs the script with the given seed, returns its standard output and copies the journal out
    // before the next run reuses that file.
    auto run = [&](const char* seed, std::string* journal) {
        // Anything stored by the previous run would be a second input besides the seed, so every
        // run starts without a data directory.
        std::filesystem::remove_all(dir + "/data");
        RunResult r = runFrostella(
            dir, std::string("--no-render --seed ") + seed + " --journal " + dir + "/j.txt",
            script);
        EXPECT_EQ(r.status, 0) << r.err;
        *journal = slurp(dir + "/j.txt");
        return r.out;
    };
    std::string j1, j2, j3;
    // The three runs happen in the order written, since each initializer is finished before the
    // next one begins.
    std::string first = run("7", &j1), again = run("7", &j2), other = run("8", &j3);
    // Two empty outputs would be equal as well, so the comparison below means something only if
    // there is output.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_EQ(j1, j2);
    EXPECT_NE(first, other);
}

TEST(Runner, ContentAndWritableDirectoriesFollowTheOptions) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::filesystem::create_directories(dir + "/empty");
    // Nothing to show or play: every missing file is logged, the run still ends cleanly.
    RunResult r = runFrostella(
        dir, "--no-render --content " + dir + "/empty --journal " + dir + "/j.txt", "wait 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string journal = slurp(dir + "/j.txt");
    EXPECT_NE(journal.find("\"kind\":\"log\""), std::string::npos);
    // The full path in the message shows that files were looked for under the directory given by
    // --content.
    EXPECT_NE(journal.find("cannot load " + dir + "/empty/"), std::string::npos) << journal;
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/store.json"));  // --data-dir

    // Without --data-dir: the XDG data directory (and the script from standard input).
    std::ofstream(dir + "/s.txt") << "wait 0.1\n";
    // The variable is set through env for this one command, so the environment of the test process
    // stays as it was. The script name "-" stands for standard input, which the shell takes from
    // the file.
    std::string cmd = "env XDG_DATA_HOME=" + dir + "/xdg " + FROSTELLA_BINARY +
                      " --headless --no-render --script - <" + dir + "/s.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/xdg/frostella/store.json"));
}

// What ./play shows without a display: every screen in turn, each activity left through its
// settings overlay's menu button, a 768 x 1024 picture of each.
TEST(Runner, DemoVisitsEveryScreenAndLeavesEachActivityThroughItsOverlay) {
    std::string dir = test::makeTempDir("frostella-runner");
    // The data directory is dir itself here, not a subdirectory, so the pictures are expected in
    // dir/demo.
    std::string cmd = std::string(FROSTELLA_BINARY) + " --demo --no-render --data-dir " + dir +
                      " --journal " + dir + "/j.txt >" + dir + "/out.txt 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(slurp(dir + "/out.txt").find(dir + "/demo"), std::string::npos);

    std::vector<std::string> scenes;
    std::istringstream journal(slurp(dir + "/j.txt"));
    for (std::string line; std::getline(journal, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        // Takes the first scene and every replacement alike, in the order they happened.
        if (j["kind"] == "scene") scenes.push_back(j["class"]);
    }
    const std::vector<std::string> want = {
        "main_screen", "LevelScreen", "Spa_View",    "LevelScreen", "Makeup",
        "LevelScreen", "dressup_view", "LevelScreen", "GiftView",    "LevelScreen"};
    // The hub's class comes back after each of the four activities, which shows that each was left
    // again: the title, the hub, then 4 * 2 changes make 10 entries.
    EXPECT_EQ(scenes, want);

    // Six pictures for ten scene entries: the hub is visited five times but has one picture.
    for (const char* shot : {"1-title", "2-hub", "3-spa", "4-makeup", "5-dressup", "6-gift"}) {
        eng::Image image = eng::loadPng(dir + "/demo/" + shot + ".png");
        EXPECT_EQ(image.width(), 768) << shot;
        EXPECT_EQ(image.height(), 1024) << shot;
    }
}

TEST(Runner, HelpListsEveryOptionAndExitsZero) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::string cmd = std::string(FROSTELLA_BINARY) + " --help >" + dir + "/out.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Only standard output is redirected, so the usage text must be printed there and not to
    // standard error.
    std::string usage = slurp(dir + "/out.txt");
    for (const char* option : {"--headless", "--no-render", "--script", "--seed", "--frame",
                               "--data-dir", "--content", "--journal", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Every engine journal line carries exactly its listed fields, besides "t" and "kind".
TEST(Runner, JournalLinesCarryExactlyTheirFields) {
    using Fields = std::set<std::string>;
    // The key is the line's kind, followed by "/" and its op if it has one; log lines have none
    // and are listed by kind alone. A new field in one of these journal lines must be added here
    // too.
    const std::map<std::string, Fields> fields = {
        {"audio/music", {"op", "file", "loop"}},
        {"audio/musicVolume", {"op", "value"}},
        {"audio/effect", {"op", "file", "loop", "id"}},
        {"audio/stop", {"op", "id"}},
        {"audio/effectsVolume", {"op", "value"}},
        {"store/set", {"op", "key", "value"}},
        {"store/flush", {"op"}},
        {"scene/run", {"op", "class"}},
        {"scene/replace", {"op", "class"}},
        {"input/dispatcher", {"op", "enabled"}},
        {"png/save", {"op", "file", "width", "height"}},
        {"log", {"text"}},
    };
    std::string dir = test::makeTempDir("frostella-runner");
    // The title, a girl chosen, the hub: music, effects, volumes, the store, both scene
    // changes, the input switch and log lines.
    RunResult r = runFrostella(dir, "--no-render --journal " + dir + "/j.txt",
                               "wait 4.5\ntap 386 300\nwait 3\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream j(dir + "/j.txt");
    std::string line;
    // Collects the listed keys that really occurred. Without it a kind that never appears would
    // pass unchecked.
    std::set<std::string> seen;
    while (std::getline(j, line)) {
        auto e = nlohmann::json::parse(line);
        ASSERT_TRUE(e["t"].is_number() && e["kind"].is_string()) << line;
        std::string key = e["kind"].get<std::string>();
        if (e.contains("op")) key += "/" + e["op"].get<std::string>();
        auto it = fields.find(key);
        if (it == fields.end()) continue;  // the plug-ins' and host's own kinds
        seen.insert(key);
        Fields got;
        for (auto& [k, v] : e.items())
            if (k != "t" && k != "kind") got.insert(k);
        // Equality of the sets catches a field too many as well as one too few.
        EXPECT_EQ(got, it->second) << line;
    }
    // These must turn up in this run. The other two listed keys, audio/stop and png/save, are
    // checked if they occur but are not required.
    for (const char* key :
         {"audio/music", "audio/musicVolume", "audio/effect", "audio/effectsVolume", "store/set",
          "store/flush", "scene/run", "scene/replace", "input/dispatcher", "log"})
        EXPECT_TRUE(seen.count(key)) << key;
}
