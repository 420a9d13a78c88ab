// The headless runner as people and scripts use it: the script commands and the dump in
// process, then the real binary with its options, outputs and journal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "content/ContentManifest.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "support/SysCallsOverride.h"
#include "support/TestEngine.h"

using eng::Vec2;

// A screen-like layer at global scope, as the game's are: the dump names it by class.
struct PlaceholderScreen : eng::Layer {
    static PlaceholderScreen* make() { return createWith<PlaceholderScreen>(); }
};

namespace {

// A status of -1 means the shell that ran the command did not end by a normal exit. The two
// strings hold the complete text the run sent to standard output and standard error.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// env: assignments for the environment (FROSTELLA_VERBOSE is unset otherwise).
RunResult runFrostella(const std::string& dir, const std::string& args, const std::string& script,
                       const std::string& env = "") {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the binary starts. The file names are fixed: a second call with the same dir overwrites
    // s.txt, out.txt and err.txt, but dir/data stays, so that run sees the store the earlier one
    // left unless the test removes it.
    std::ofstream(dir + "/s.txt") << script;
    // The pieces are joined into one shell command without quoting. That lets args carry several
    // words, but a directory with a blank in its name would fall apart. env unsets variables
    // before it applies assignments, so FROSTELLA_VERBOSE=1 passed in env still takes effect.
    std::string cmd = "env -u FROSTELLA_VERBOSE " + env + " " + std::string(FROSTELLA_BINARY) +
                      " --headless --data-dir " + dir + "/data " + args + " --script " + dir +
                      "/s.txt >" + dir + "/out.txt 2>" + dir + "/err.txt";
    // std::system returns a wait status, not an exit code, so exit code 2 has to be unpacked with
    // WEXITSTATUS before a test can compare it.
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, test::readText(dir + "/out.txt"),
            test::readText(dir + "/err.txt")};
}

// Records every touch a node's listener hears: "b(x,y)@frame", in design points, y up.
struct TouchLog {
    std::vector<std::string> events;
    void listen(eng::Node* node) {
        // The three handlers capture this, so the TouchLog has to outlive the dispatching of
        // touches to the node. The began handler passes on the true from note, which accepts the
        // touch; the other two ignore the result.
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return note("b", t); };
        l->onTouchMoved = [this](eng::Touch* t, eng::Event*) { note("m", t); };
        l->onTouchEnded = [this](eng::Touch* t, eng::Event*) { note("e", t); };
        eng::EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, node);
    }
    bool note(const char* what, eng::Touch* t) {
        Vec2 p = t->getLocation();
        char buf[64];
        // Rounding to whole points hides the small float error of the trip from design points to
        // frame pixels and back. The cast matches %llu, since a variadic call does not convert the
        // frame count to the width the format expects.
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
    // One frame runs before the script, so its counts start at 1: "wait 0.5" adds 30 and ends on
    // frame 31, not 30.
    engine.frames(1);
    TouchLog touches;
    touches.listen(scene);
    std::ostringstream out;
    eng::ScriptRunner runner;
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
    // The frame numbers below follow from this script. A tap begins on frame 33, lets one frame
    // pass and ends on 34. down, move and up take no frames, so they share frame 34. The drag's
    // 0.05 s is 3 frames, so its moves go a third of the way each time: (20,10) on 35, (40,20) on
    // 36, (60,30) on 37, where the touch also ends.
    ASSERT_TRUE(runner.run(script, "s.txt"));
    // 1 before the script + 30 for wait + 2 for frames + 1 for tap + 3 for drag = 37.
    EXPECT_EQ(eng::Director::get().getTotalFrames(), 37u);
    std::vector<std::string> want = {"b(100,200)@33", "e(100,200)@34", "b(10,20)@34", "m(30,40)@34",
                                     "e(50,60)@34",   "b(0,0)@34",     "m(20,10)@35", "m(40,20)@36",
                                     "m(60,30)@37",   "e(60,30)@37"};
    EXPECT_EQ(touches.events, want);
    // The blanks around the echoed word and the trailing comment are gone, and the state is
    // compact JSON on one line. The dump adds nothing here because it was given a file name.
    EXPECT_EQ(out.str(), "hello\n{\"which_character\":2}\n");
    auto dump = nlohmann::json::parse(test::readText(dumpFile));
    // The comparison is exact, so the time has to equal the frame count divided by 60; a running
    // sum of rounded 1/60 steps could differ in its last bits.
    EXPECT_EQ(dump["time"], 37 / 60.0);
}

TEST(Script, DumpGivesEveryFieldOfEveryNode) {
    test::TestEngine engine;
    // The old directory is read before it is replaced, because FileUtils is shared by the whole
    // process and later tests need their own content back.
    std::string content = engine.dataDir() + "/content",
                oldContent = eng::FileUtils::get().contentDir();
    std::filesystem::create_directories(content);
    ASSERT_TRUE(eng::savePng(eng::Image(4, 2), content + "/pic.png"));
    // From here to the restore after the dump, use no ASSERT: it would return early and leave the
    // shared content directory pointing at this test's folder. The cache is cleared as well, so
    // that pictures loaded from the previous directory are not mixed with this one's.
    eng::FileUtils::get().setContentDir(content);
    eng::PictureCache::get().clear();

    auto* scene = eng::Scene::create();
    auto* layer = PlaceholderScreen::make();
    layer->setPosition(10, 20);
    scene->addChild(layer);
    eng::Sprite* s = eng::Sprite::create("pic.png");
    s->setPosition(100, 200);
    s->setScale(2, 3);
    s->setOpacity(128);
    s->setFlippedX(true);
    // An action that repeats forever is still running after the two frames below, so the dump has
    // one action to count. A delay changes nothing on the node, which leaves the other expected
    // values as they were set.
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

    nlohmann::json d = eng::ScriptRunner::dumpScene();
    // The dump is already a value of its own, so the directory and the cache can be put back
    // before the checks, and a failing ASSERT further down cannot skip this.
    eng::FileUtils::get().setContentDir(oldContent);
    eng::PictureCache::get().clear();
    // The scene is named by the class of the layer it holds, although the root node itself is a
    // plain Scene.
    EXPECT_EQ(d["scene"], "PlaceholderScreen");
    EXPECT_EQ(d["time"], 2 / 60.0);
    EXPECT_EQ(d["dispatcher"], false);
    const auto& root = d["root"];
    EXPECT_EQ(root["type"], "Scene");
    EXPECT_EQ(root["box"], nlohmann::json::array({0, 0, 768, 1024}));
    const auto& l = root["children"][0];
    EXPECT_EQ(l["type"], "Layer");
    EXPECT_EQ(l["class"], "PlaceholderScreen");
    // This has to stop the test on failure: the array is const, and indexing a const JSON array
    // past its end is undefined behaviour.
    ASSERT_EQ(l["children"].size(), 2u);
    const auto& n = l["children"][0];
    EXPECT_EQ(n["type"], "Node");
    // A node without a picture still has the key, with null as its value, so readers of the dump
    // can rely on the same fields for both kinds of node.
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
    // Whole objects are compared, so an extra or missing field fails like a wrong value. The world
    // position is 10 + 100 = 110 and 20 + 200 = 220. The box is 4 * 2 = 8 wide and 2 * 3 = 6 high
    // around that centre, which puts its lower left corner at 110 - 4 = 106 and 220 - 3 = 217.
    EXPECT_EQ(l["children"][1], want);
}

TEST(Runner, ScriptGivesDumpShotAndJournal) {
    std::string dir = test::makeTempDir("frostella-runner");
    RunResult r = runFrostella(dir, "--journal " + dir + "/j.txt",
                               "# comment line\nwait 0.5\ntap 100 100\nframes 2\ndump\nshot " +
                                   dir + "/shot.png\necho done\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string dumpLine, echoLine;
    // A dump without a file name goes to standard output as a single line. If it were spread over
    // several lines, or if shot printed something there, the second line would not be the echo.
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
        auto e = nlohmann::json::parse(line);
        EXPECT_TRUE(e.contains("t") && e.contains("kind")) << line;
        if (e["kind"] == "scene") sawScene = true;
        ++lineCount;
    }
    // Without this an empty journal would pass, because the loop above would have checked nothing.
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

// Exit 2 with a message for a script that cannot be run at all, 1 naming the command for output
// that cannot be written; bytes from the script come back escaped.
TEST(Runner, ExitStatusSaysWhatFailed) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::filesystem::create_directories(dir + "/folder");
    // Opening a FIFO for reading blocks until some process opens it for writing, so the runner has
    // to look at the kind of file before it opens the script.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    // runFrostella passes its own s.txt, so these cases need a helper in which the script argument
    // can be a folder, a FIFO or the empty word '' as the shell would give it.
    auto runWith = [&](const std::string& script) {
        // The timeout ends a run that would wait on the FIFO.
        std::string cmd = "timeout 60 " + std::string(FROSTELLA_BINARY) +
                          " --headless --no-render --data-dir " + dir + "/data --script " + script +
                          " >/dev/null 2>" + dir + "/err.txt";
        // timeout exits with 124 when it has to end the run, so a hang shows up below as a status
        // other than 2 instead of stalling the test.
        int rc = std::system(cmd.c_str());
        return RunResult{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "",
                         test::readText(dir + "/err.txt")};
    };
    struct Unreadable {
        std::string script, message;
    } unreadable[] = {
        {"''", "--script needs a file name"},
        {dir + "/folder", "cannot read script " + dir + "/folder: not a regular file"},
        {dir + "/fifo", "cannot read script " + dir + "/fifo: not a regular file"},
        {dir + "/missing", "cannot read script " + dir + "/missing: no such file"},
    };
    for (const Unreadable& c : unreadable) {
        RunResult r = runWith(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }

    // Output that cannot be written: a FIFO or a directory in the way, a folder that is gone.
    struct Unwritable {
        std::string line;
    } unwritable[] = {
        {"shot " + dir + "/fifo"},        {"shot " + dir + "/folder"},
        {"dump " + dir + "/gone/d.json"}, {"state " + dir + "/gone/s.json"},
        {"dump " + dir + "/fifo"},
    };
    for (const Unwritable& c : unwritable) {
        RunResult r = runFrostella(dir, "--no-render", "wait 0.1\n" + c.line + "\necho after\n");
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_NE(r.err.find("s.txt:2: cannot write"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("(in: " + c.line + ")"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("after"), std::string::npos);
    }
    // A refused write must leave what was in the way as it was. Writing to a temporary file and
    // renaming it over the target, for example, would replace the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir + "/fifo"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/folder"));

    RunResult binary = runFrostella(dir, "--no-render", std::string("\xff\xfe\x01 1 2\n"));
    EXPECT_EQ(binary.status, 2);
    EXPECT_NE(binary.err.find("s.txt:1: unknown command: \\xff\\xfe\\x01"), std::string::npos)
        << binary.err;
    // The raw byte must not reach the terminal; the message may show it only in its escaped form,
    // as the four characters \\xff.
    EXPECT_EQ(binary.err.find('\xff'), std::string::npos);

    // "echo " and 5000 letters make 5005 bytes, over the 4096 allowed for one line, so a command
    // that is otherwise valid is refused with status 2.
    RunResult endless = runFrostella(dir, "--no-render", "echo " + std::string(5000, 'a') + "\n");
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.err.find("s.txt:1: line longer than 4096 bytes"), std::string::npos);
}

// The size limit is the largest script that runs, not the first that is refused.
TEST(Runner, AScriptOfTheLargestSizeRunsAndOneByteMoreIsRefused) {
    std::string dir = test::makeTempDir("frostella-runner");
    const size_t limit = eng::ScriptRunner::kMaxScriptBytes;
    std::string script;
    script.reserve(limit + 1);
    // Each filler line is 4002 bytes with its "#" and line end, below the 4096 allowed for a line,
    // so the script is tested against the total size alone.
    const std::string comment = "#" + std::string(4000, 'x') + "\n";
    const std::string last = "echo end\n";
    while (script.size() + comment.size() + last.size() <= limit) script += comment;
    // The padding line makes the size exact: its "#" and line end take 2 bytes and the echo takes
    // 9. With a limit of 16 MiB, 4192 filler lines take 16,776,384 of 16,777,216 bytes and leave
    // 832, so the padding is 821 letters. The subtraction is unsigned and needs at least 11 bytes
    // left over, so check it again when the limit or the filler length changes.
    script += "#" + std::string(limit - script.size() - last.size() - 2, 'y') + "\n" + last;
    ASSERT_EQ(script.size(), limit);
    RunResult whole = runFrostella(dir, "--no-render", script);
    EXPECT_EQ(whole.status, 0) << whole.err;
    // The echo is the script's last line, so its output proves that the script was read to the end
    // and not cut short.
    EXPECT_NE(whole.out.find("end"), std::string::npos);

    // The extra "#" goes in front of a comment line, which stays a comment. The two scripts differ
    // in size by one byte and in nothing that would run.
    RunResult over = runFrostella(dir, "--no-render", "#" + script);
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(over.err.find("larger than 16 MiB"), std::string::npos) << over.err;
}

// A full disk under the journal or a screenshot, injected: 1 and the command named.
TEST(Script, FailedJournalOrShotWritesStopTheScriptWithStatusOne) {
    test::TestEngine engine;
    eng::Director::get().runWithScene(eng::Scene::create());
    std::string journal = engine.dataDir() + "/j.txt";
    // The journal is opened while writes still work, so the failure comes from a line written
    // during the script and not from opening the file.
    ASSERT_TRUE(eng::Journal::get().open(journal));
    eng::ScriptRunner runner;
    std::ostringstream out;
    runner.setOutput(&out);
    // The game journals while `state` asks for its state.
    runner.setStateProvider([] {
        eng::Journal::get().write("test", {});
        return nlohmann::json::object();
    });
    test::SysCallsOverride full;
    // The comma expression sets errno first and then yields -1, which is how the real write
    // reports a full disk.
    full.calls().write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; };
    struct Case {
        std::string script, message;
    } cases[] = {
        {"wait 0.1\nstate\necho no\n",
         "s.txt:2: the journal: cannot write " + journal + ": No space left on device"},
        {"shot " + engine.dataDir() + "/shot.png\n",
         "s.txt:1: cannot write " + engine.dataDir() +
             "/shot.png: writing: No space left on device (in: shot " + engine.dataDir() +
             "/shot.png)"},
    };
    for (const Case& c : cases) {
        std::istringstream script(c.script);
        // Capturing has to end with GetCapturedStderr before the next case starts another capture.
        // The text is then compared in full, so a second message or a repeated one would fail.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(runner.run(script, "s.txt"));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(runner.failureStatus(), eng::ScriptRunner::kWriteFailed);
        EXPECT_EQ(err, c.message + "\n");
        EXPECT_EQ(out.str().find("no"), std::string::npos);
        // Closing the journal after the first case leaves the screenshot as the one thing that can
        // fail in the second. Otherwise the broken journal could be what the second message names.
        eng::Journal::get().close();
    }
    // A failed shot leaves nothing under the requested name, not even a partly written picture.
    EXPECT_FALSE(std::filesystem::exists(engine.dataDir() + "/shot.png"));
}

// A store.json 100,000 arrays deep used to overflow the stack at every hub entry, so every later
// launch crashed the same way.
TEST(Runner, DeepStoreIsSetAsideAndTheHubComesUp) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::filesystem::create_directories(dir + "/data");
    std::ofstream(dir + "/data/store.json")
        << "{\"adCounter\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The first launch meets the deep store and moves it to store.json.corrupt. The second has to
    // start from the sound store that took its place: a store.json.corrupt.1 would mean that a
    // store was set aside twice.
    for (int launch = 0; launch < 2; ++launch) {
        RunResult r = runFrostella(dir, "--no-render", "wait 4.5\ntap 386 300\nwait 3\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "LevelScreen");
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/store.json.corrupt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/data/store.json.corrupt.1"));
}

TEST(Runner, BadCommandLineExitsTwoWithOneShortLine) {
    // Long enough to show that messages shorten what they quote, yet short enough to run: Linux
    // limits a single argument to 128 KiB, and the whole command travels as one argument to the
    // shell.
    const std::string huge(100000, 'x');
    // args is shell text, so quotes in it group or empty a word. The number cases matter because
    // the C library's strtoull skips leading blanks, accepts a sign and wraps negative values.
    // 18446744073709551616 is 2^64, one more than a 64-bit unsigned integer can hold.
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--frame 12", "--frame takes WxH"},
        {"--seed -3", "--seed takes a whole number"},
        {"--seed ' -5'", "not  -5"},
        {"--seed +5", "--seed takes"},
        {"--seed ' 5'", "--seed takes"},
        {"--seed 18446744073709551616", "--seed takes"},
        {"--monkey ' 5'", "--monkey takes"},
        {"--monkey-frame-ms ' 10'", "--monkey-frame-ms takes"},
        {"--monkey-frame-ms 1e3", "--monkey-frame-ms takes"},
        {"--monkey-frame-ms 0x10", "--monkey-frame-ms takes"},
        {"--bogus", "unknown option --bogus"},
        {"--frame 0x100", "--frame takes"},
        {"--gallery", "--gallery shows a window"},
        {"--pictures-dir", "--pictures-dir needs a value"},
        {"--data-dir ''", "--data-dir needs a directory, not an empty name"},
        {"--content ''", "--content needs a directory"},
        {"--journal ''", "--journal needs a file name"},
        {"--ads ''", "--ads needs a file name"},
        {"--pictures-dir ''", "--pictures-dir needs a directory"},
        {"--frame " + huge, "(100000 bytes)"},
        {"--" + huge, "(100002 bytes)"},
        {"$'--seed' $'1\\x01'", "not 1\\x01"},
    };
    const std::string dir = test::makeTempDir("frostella-runner");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.substr(0, 40));
        // The command goes through bash because $'1\\x01' is its way to write a control byte and a
        // plain sh may not know it. Inside the double quotes the outer shell passes that text on
        // unchanged.
        std::string cmd = "bash -c \"" + std::string(FROSTELLA_BINARY) + " --headless " + c.args +
                          "\" >/dev/null 2>" + dir + "/err.txt";
        int rc = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(rc), 2);
        const std::string err = test::readText(dir + "/err.txt");
        const std::string first = err.substr(0, err.find('\n'));
        EXPECT_NE(first.find(c.message), std::string::npos) << first.substr(0, 200);
        // The limit holds for the 100,000 byte arguments too, so these have to be cut and
        // described by their size: "--" and the letters make 100002 bytes.
        EXPECT_LT(first.size(), 200u);
    }
    std::filesystem::remove_all(dir);
}

// A relative XDG_DATA_HOME is ignored (the XDG rules): the data goes to ~/.local/share.
TEST(Runner, ARelativeXdgDataHomeIsIgnored) {
    const std::string home = test::makeTempDir("frostella-home");
    std::ofstream(home + "/s.txt") << "wait 0.1\n";
    // The run starts inside the scratch home, so a relative data directory, if it were used, would
    // appear there as home/relative, where the next check looks.
    std::string cmd = "cd " + home + " && HOME=" + home + " XDG_DATA_HOME=relative " +
                      FROSTELLA_BINARY + " --no-render --script s.txt >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    EXPECT_FALSE(std::filesystem::exists(home + "/relative"));
    EXPECT_TRUE(std::filesystem::exists(home + "/.local/share/frostella/store.json"));
    std::filesystem::remove_all(home);
}

// A shot is the design's 768 x 1024 whether frames are drawn or not and whatever the frame's
// size: the same pixels without drawing; at a doubled frame, drawn from the doubled pictures,
// the same picture but for the rounding of the finer drawing.
TEST(Runner, ShotIsTheSameDesignFrameWithoutDrawingAndAtAnyFrameSize) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::string script = "wait 2\nshot " + dir + "/shot.png\n";
    ASSERT_EQ(runFrostella(dir, "", script).status, 0);
    // Each run writes to the same shot.png, so the reference picture is moved out of the way
    // first.
    std::filesystem::rename(dir + "/shot.png", dir + "/drawn.png");
    eng::Image drawn = eng::loadPng(dir + "/drawn.png");
    ASSERT_EQ(drawn.width(), 768);
    const struct {
        const char* args;
        bool same;
    } cases[] = {{"--no-render", true},
                 {"--frame 1536x2048", false},
                 {"--frame 1536x2048 --no-render", false}};
    for (const auto& c : cases) {
        // With the old file gone, a run that saves no shot fails when the picture is loaded
        // instead of being compared with the previous case's.
        std::filesystem::remove(dir + "/shot.png");
        ASSERT_EQ(runFrostella(dir, c.args, script).status, 0) << c.args;
        eng::Image shot = eng::loadPng(dir + "/shot.png");
        ASSERT_EQ(shot.width(), 768) << c.args;
        ASSERT_EQ(shot.height(), 1024) << c.args;
        // differing counts pixels that are not identical, far those with a colour channel more
        // than 32 levels off, and total adds up the largest channel difference of each pixel.
        // Channels 200, 50, 10 against 190, 90, 10 differ by at most 40, so that pixel adds 40 to
        // total and 1 to far.
        long differing = 0, far = 0, coloured = 0;
        double total = 0;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 768; ++x) {
                const uint32_t a = shot.pixel(x, y), b = drawn.pixel(x, y);
                int most = 0;
                // These shifts reach the three low bytes of the pixel; its top byte counts only
                // towards differing. The bytes become int before the subtraction, because an
                // unsigned difference would wrap instead of going negative.
                for (int shift : {0, 8, 16})
                    most = std::max(most, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
                differing += a != b;
                far += most > 32;
                total += most;
                coloured += a != eng::makePixel(255, 0, 0, 0);
            }
        if (c.same) {
            EXPECT_EQ(differing, 0) << c.args;
        } else {
            // The mean difference has to stay below 2 levels, and fewer than 786 of the 786,432
            // pixels may be far off. The first limit catches a slight shift of the whole picture,
            // the second a small part that is missing or misplaced.
            EXPECT_LT(total / (768.0 * 1024), 2.0) << c.args;
            EXPECT_LT(far, 768 * 1024 / 1000) << c.args;
        }
        EXPECT_GT(coloured, 768 * 1024 / 2) << c.args;  // the title screen, not a black frame
    }
}

TEST(Runner, SameSeedReplaysTheSameRunAndAnotherSeedDoesNot) {
    std::string dir = test::makeTempDir("frostella-runner");
    // Long enough for the title's random timings and its snow to show in the dump.
    std::string script = "wait 12\ndump\ntap 386 300\nwait 3\ndump\nstate\n";
    auto run = [&](const char* seed, std::string* journal) {
        // The data directory goes first, because a store left by the previous run would give the
        // next one a different start and the seed would no longer be the only difference.
        std::filesystem::remove_all(dir + "/data");
        RunResult r = runFrostella(
            dir, std::string("--no-render --seed ") + seed + " --journal " + dir + "/j.txt",
            script);
        EXPECT_EQ(r.status, 0) << r.err;
        *journal = test::readText(dir + "/j.txt");
        return r.out;
    };
    std::string j1, j2, j3;
    std::string first = run("7", &j1), again = run("7", &j2), other = run("8", &j3);
    // Two runs that printed nothing would also compare equal, so the output has to be there before
    // the equality means anything.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    // The journals have to match byte for byte, including the "t" of every line, so a time taken
    // from the wall clock there would break the replay.
    EXPECT_EQ(j1, j2);
    EXPECT_NE(first, other);
}

TEST(Runner, ContentAndWritableDirectoriesFollowTheOptions) {
    std::string dir = test::makeTempDir("frostella-runner");
    // Every file the manifest names is there, but none is a real picture, skeleton or sound:
    // each is logged as it fails to load, and the run still ends cleanly.
    std::filesystem::create_directories(dir + "/blank");
    // Opening a stream for writing creates an empty file. That is enough for the check at startup,
    // which asks whether the files exist, and leaves the failure to the moment each one is loaded.
    for (const std::string& name : content::all()) std::ofstream(dir + "/blank/" + name);
    RunResult r = runFrostella(
        dir, "--no-render --content " + dir + "/blank --journal " + dir + "/j.txt", "wait 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string journal = test::readText(dir + "/j.txt");
    // The quote at the end is the close of the JSON string, so the logged path has to end at this
    // directory and not merely begin with it.
    EXPECT_NE(journal.find("content from " + dir + "/blank\""), std::string::npos) << journal;
    EXPECT_NE(journal.find("cannot load " + dir + "/blank/"), std::string::npos) << journal;
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/store.json"));  // --data-dir

    // Without --data-dir: the XDG data directory (and the script from standard input).
    std::ofstream(dir + "/s.txt") << "wait 0.1\n";
    std::string cmd = "env XDG_DATA_HOME=" + dir + "/xdg " + FROSTELLA_BINARY +
                      " --headless --no-render --script - <" + dir + "/s.txt >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/xdg/frostella/store.json"));
}

// The game does not start on content it cannot show: one line naming the directory, status 1,
// before any window, frame or journal line.
TEST(Runner, MissingOrIncompleteContentExitsOneWithOneLineNamingIt) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::filesystem::create_directories(dir + "/empty");
    std::filesystem::create_directories(dir + "/short");
    const std::vector<std::string> names = content::all();
    // The loop starts at 1, so exactly the first file of the manifest is missing, and the message
    // has to count 1 and name names[0].
    for (size_t i = 1; i < names.size(); ++i) std::ofstream(dir + "/short/" + names[i]);
    std::ofstream(dir + "/file");
    struct Case {
        std::string content, says;
    } cases[] = {
        {dir + "/nowhere", " does not exist"},
        {dir + "/file", " is not a directory"},
        {dir + "/empty", " is incomplete (" + std::to_string(names.size()) + " of "},
        {dir + "/short", " is incomplete (1 of " + std::to_string(names.size()) +
                             " files missing, " + names[0] + " first)"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir + "/j.txt");
        RunResult r = runFrostella(dir, "--content " + c.content + " --journal " + dir + "/j.txt",
                                   "wait 1\n");
        EXPECT_EQ(r.status, 1) << c.content;
        const std::string line = "frostella: the game content directory " + c.content + c.says;
        // The expected text is compared as the beginning of the error output, so nothing may be
        // printed before it. The newline count then makes it the only line, whatever the message
        // says after this part.
        EXPECT_EQ(r.err.compare(0, line.size(), line), 0) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/j.txt")) << c.content;
    }
}

// What ./play shows without a display: every screen in turn, each activity left through its
// settings overlay's menu button, a 768 x 1024 picture of each.
TEST(Runner, DemoVisitsEveryScreenAndLeavesEachActivityThroughItsOverlay) {
    std::string dir = test::makeTempDir("frostella-runner");
    std::string cmd = std::string(FROSTELLA_BINARY) + " --demo --no-render --data-dir " + dir +
                      " --journal " + dir + "/j.txt >" + dir + "/out.txt 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The run tells the user on standard output where it put the pictures.
    EXPECT_NE(test::readText(dir + "/out.txt").find(dir + "/demo"), std::string::npos);

    std::vector<std::string> scenes;
    std::istringstream journal(test::readText(dir + "/j.txt"));
    for (std::string line; std::getline(journal, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        // Both the first scene and the later replacements have this kind, so the list holds the
        // whole path in order, with the hub coming back after each activity.
        if (j["kind"] == "scene") scenes.push_back(j["class"]);
    }
    const std::vector<std::string> want = {
        "main_screen", "LevelScreen",  "Spa_View",    "LevelScreen", "Makeup",
        "LevelScreen", "dressup_view", "LevelScreen", "GiftView",    "LevelScreen"};
    EXPECT_EQ(scenes, want);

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
    // Standard output is what gets read here, so the usage has to go there and not to standard
    // error, where the complaints about bad options go.
    std::string usage = test::readText(dir + "/out.txt");
    for (const char* option :
         {"--headless", "--no-render", "--script", "--seed", "--frame", "--data-dir", "--content",
          "--journal", "--pictures-dir", "--gallery", "--verbose", "--version", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Play prints nothing but errors and warnings; --verbose or FROSTELLA_VERBOSE=1 adds the debug
// lines (sizes, touches, choices), which the journal has either way.
TEST(Runner, TheLogIsQuietUnlessVerboseAndErrorsAlwaysShow) {
    const std::string dir = test::makeTempDir("frostella-runner");
    const std::string script = "wait 5\ntap 386 300\nwait 3\n";
    struct Case {
        const char* args;
        const char* env;
        bool debug;
    };
    for (const Case& c :
         {Case{"", "", false}, Case{"--verbose", "", true}, Case{"", "FROSTELLA_VERBOSE=1", true},
          Case{"", "FROSTELLA_VERBOSE=0", false}}) {
        SCOPED_TRACE(std::string(c.args) + c.env);
        const RunResult r =
            runFrostella(dir, std::string(c.args) + " --journal " + dir + "/j", script, c.env);
        EXPECT_EQ(r.status, 0);
        // One known debug line stands for the rest. The two sides are compared as booleans, so the
        // line has to appear when debug is set and be absent when it is not. FROSTELLA_VERBOSE=0
        // is among the quiet cases: the value counts, not just whether the variable is set.
        EXPECT_EQ(r.err.find("wintrel(getWinSize Height)") != std::string::npos, c.debug) << r.err;
        if (!c.debug) {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_NE(test::readText(dir + "/j").find("wintrel(getWinSize Height)"), std::string::npos);
    }
    // An ads file that does not exist produces an error in a quiet run. The error has to be shown,
    // and showing it must not bring the debug lines with it.
    const RunResult bad = runFrostella(dir, "--ads " + dir + "/none.json", script);
    EXPECT_NE(bad.err.find("ads: cannot read"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.err.find("wintrel"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Every engine journal line carries exactly its listed fields, besides "t" and "kind".
TEST(Runner, JournalLinesCarryExactlyTheirFields) {
    using Fields = std::set<std::string>;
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
    std::set<std::string> seen;
    while (std::getline(j, line)) {
        auto e = nlohmann::json::parse(line);
        // Indexing a missing key of this non-const object gives null, so a line without "t" or
        // "kind" fails here with its text and goes no further.
        ASSERT_TRUE(e["t"].is_number() && e["kind"].is_string()) << line;
        std::string key = e["kind"].get<std::string>();
        // A line of kind "store" with op "set" gets the key "store/set" and has to carry exactly
        // op, key and value. A log line has no op, so its key is just "log".
        if (e.contains("op")) key += "/" + e["op"].get<std::string>();
        auto it = fields.find(key);
        if (it == fields.end()) continue;  // the plug-ins' and host's own kinds
        seen.insert(key);
        Fields got;
        for (auto& [k, v] : e.items())
            if (k != "t" && k != "kind") got.insert(k);
        EXPECT_EQ(got, it->second) << line;
    }
    // The loop checks the lines that came up; this makes sure that they did come up. audio/stop
    // and png/save have listed fields but are not demanded, so their lines are checked if this run
    // writes them.
    for (const char* key :
         {"audio/music", "audio/musicVolume", "audio/effect", "audio/effectsVolume", "store/set",
          "store/flush", "scene/run", "scene/replace", "input/dispatcher", "log"})
        EXPECT_TRUE(seen.count(key)) << key;
}

// A scripted share (the spa's settings overlay, its share button) saves the look in the data
// directory's pictures folder, or in --pictures-dir: never in the user's pictures folder, even
// with one named in the environment. HOME is a scratch directory here, so anything the run
// writes outside its data directory would show under it.
TEST(Runner, HeadlessShareNeverTouchesTheUsersPicturesFolder) {
    namespace fs = std::filesystem;
    std::string home = test::makeTempDir("frostella-home");
    std::ofstream(home + "/s.txt") << "wait 4\ntap 386 300\nwait 3\ntap 207 710\nwait 3\n"
                                      "tap 51 968\nwait 2\ntap 51 686\nwait 1.5\n";
    auto run = [&](const std::string& extra) {
        // Without the XDG variables the data directory falls back to a place below HOME, so the
        // test knows where to look. XDG_PICTURES_DIR is set on purpose, as the folder that has to
        // stay untouched.
        std::string cmd = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + home +
                          " XDG_PICTURES_DIR=" + home + "/Pictures " + FROSTELLA_BINARY +
                          " --no-render " + extra + " --script " + home + "/s.txt >/dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    auto looks = [](const std::string& dir) {
        std::vector<std::string> names;
        // The error_code form gives an empty range when the folder does not exist, where the plain
        // form would throw. A missing folder therefore counts as no looks saved.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir + "/Frostella", ec))
            names.push_back(e.path().filename());
        return names;
    };
    ASSERT_EQ(run(""), 0);
    const std::string data = home + "/.local/share/frostella";
    // This stops the test on failure because the next check reads element 0.
    ASSERT_EQ(looks(data + "/Pictures").size(), 1u);
    EXPECT_EQ(looks(data + "/Pictures")[0].rfind("Frostella-", 0), 0u);
    std::vector<std::string> outside;
    // Whatever lies below home has to be the script, a parent folder of the data directory, or
    // something whose path starts with the data directory's. Anything else was written outside it
    // and is collected for the message.
    for (const auto& e : fs::recursive_directory_iterator(home)) {
        const std::string p = e.path().string();
        if (p != home + "/s.txt" && p != home + "/.local" && p != home + "/.local/share" &&
            p.rfind(data, 0) != 0)
            outside.push_back(p);
    }
    // front() on an empty vector would be undefined, but the text after an EXPECT is evaluated
    // only when the check fails, and then there is at least one entry.
    EXPECT_TRUE(outside.empty()) << outside.front();

    ASSERT_EQ(run("--pictures-dir " + home + "/chosen"), 0);
    EXPECT_EQ(looks(home + "/chosen").size(), 1u);
    // Still the one look from the first run: with --pictures-dir the new one goes to the chosen
    // folder alone, not to both.
    EXPECT_EQ(looks(data + "/Pictures").size(), 1u);
    EXPECT_FALSE(fs::exists(home + "/Pictures"));
    fs::remove_all(home);
}

// The gallery is a window: without a display it says so in one line and exits 1.
TEST(Runner, GalleryWithoutADisplayExitsOne) {
    std::string dir = test::makeTempDir("frostella-runner");
    // SDL_VIDEODRIVER is removed along with the two display variables, because a driver named
    // there, such as SDL's dummy one, would let the gallery open without a display.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                      std::string(FROSTELLA_BINARY) + " --gallery --pictures-dir " + dir + " >" +
                      dir + "/out.txt 2>" + dir + "/err.txt";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    // Our one line (libraries below SDL may add their own).
    std::istringstream err(test::readText(dir + "/err.txt"));
    std::vector<std::string> ours;
    for (std::string line; std::getline(err, line);)
        if (line.rfind("frostella:", 0) == 0) ours.push_back(line);
    // Exactly one line may carry the program's prefix. This check stops the test on failure
    // because the next one reads that line.
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(ours[0].rfind("frostella: the gallery needs a display", 0), 0u) << ours[0];
    std::filesystem::remove_all(dir);
}
