// The headless runner as people and scripts use it: the real binary, a script, its outputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Png.h"
#include "support/TestEngine.h"

namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

RunResult runFrostella(const std::string& dir, const std::string& args, const std::string& script) {
    std::ofstream(dir + "/s.txt") << script;
    std::string cmd = std::string(FROSTELLA_BINARY) + " --headless --data-dir " + dir + "/data " + args +
                      " --script " + dir + "/s.txt >" + dir + "/out.txt 2>" + dir + "/err.txt";
    int rc = std::system(cmd.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out.txt"), slurp(dir + "/err.txt")};
}

}  // namespace

TEST(Runner, ScriptGivesDumpShotAndJournal) {
    std::string dir = test::makeTempDir("frostella-runner");
    RunResult r = runFrostella(dir, "--journal " + dir + "/j.txt",
                         "# comment line\nwait 0.5\ntap 100 100\nframes 2\ndump\nshot " + dir +
                             "/shot.png\necho done\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string dumpLine, echoLine;
    std::getline(lines, dumpLine);
    std::getline(lines, echoLine);
    EXPECT_EQ(echoLine, "done");
    auto dump = nlohmann::json::parse(dumpLine);
    for (const char* key : {"scene", "time", "dispatcher", "root"}) EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_NEAR(dump["time"].get<double>(), 33 / 60.0, 1e-9);  // 30 + 1 (tap) + 2 frames
    auto& root = dump["root"];
    for (const char* key : {"type", "class", "name", "tag", "picture", "x", "y", "wx", "wy", "sx", "sy",
                            "rot", "opacity", "visible", "z", "flipX", "actions", "box", "children"})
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
    EXPECT_GT(lineCount, 0);
    EXPECT_TRUE(sawScene);
}

TEST(Runner, BadScriptLineExitsTwoNamingTheLine) {
    std::string dir = test::makeTempDir("frostella-runner");
    struct Case { const char* script; const char* line; } cases[] = {
        {"wait 1\nfly 3 4\n", ":2:"},
        {"tap 10\n", ":1:"},
        {"wait 1\nwait x\n", ":2:"},
        {"frames -1\n", ":1:"},
        {"# ok\n\nshot\n", ":3:"},
    };
    for (auto& c : cases) {
        RunResult r = runFrostella(dir, "--no-render", c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

TEST(Runner, BadCommandLineExitsTwo) {
    for (const char* args : {"--frame 12", "--seed -3", "--bogus", "--frame 0x100"}) {
        std::string cmd = std::string(FROSTELLA_BINARY) + " --headless " + args + " >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(rc), 2) << args;
    }
}
