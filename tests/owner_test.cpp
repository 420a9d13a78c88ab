// Games as processes on one data folder: one owner at a time (a second game is told and saves
// nothing there, a killed owner blocks nobody), each game's shares save its own picture, a
// start-up removes what a killed game left, and a window ends cleanly on SIGHUP and SIGQUIT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// The game as a child process whose script comes down a pipe, so a test decides when each line
// runs (and the game holds the folder while it waits for the next one).
class Game {
  public:
    Game(const std::vector<std::string>& args, const std::string& err,
         const std::vector<std::string>& env = {}) {
        int in[2], out[2];
        // Close-on-exec: another game started later must not hold this one's ends open.
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(e, 2);
            close(in[1]);
            close(out[0]);
            for (const std::string& kv : env) putenv(const_cast<char*>(kv.c_str()));
            std::vector<char*> argv{const_cast<char*>(FROSTELLA_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(FROSTELLA_BINARY, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Game() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // Sends the lines and waits (at most 120 s) until the game has run them.
    bool run(const std::string& lines) {
        const std::string token = "done-" + std::to_string(++serial_);
        const std::string text = lines + "echo " + token + "\n";
        if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (heard_.find(token) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 1000) <= 0) continue;
            char buf[4096];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            heard_.append(buf, static_cast<size_t>(n));
        }
        return true;
    }
    // Ends the script; the exit status (-1 when killed by a signal).
    int finish() {
        close(in_);
        in_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    int serial_ = 0;
    bool waited_ = false;
    std::string heard_;
};

// From the title to the chosen activity's open settings overlay.
const char* kToSpa = "wait 4\ntap 386 300\nwait 3\ntap 207 710\nwait 3\ntap 51 968\nwait 2\n";
const char* kToMakeup = "wait 4\ntap 386 300\nwait 3\ntap 574 710\nwait 3\ntap 51 968\nwait 2\n";
// The open column's share button.
const char* kShare = "tap 51 686\n";

int adCounterIn(const std::string& storeFile) {
    const std::string text = test::readText(storeFile);
    const size_t at = text.find("\"adCounter\": ");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 13);
}

std::vector<std::string> looksIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir + "/Frostella", ec))
        out.push_back(e.path().string());
    return out;
}

pid_t deadPid() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

// A second game on an owned folder says so and saves nothing there; the owner loses nothing (two
// games of six hub visits each used to leave 106 instead of 112, or the other game's count).
// The owner killed, the next game owns the folder.
TEST(Owner, ASecondGameIsToldAndTheOwnersCountIsKept) {
    const std::string dir = test::makeTempDir("frostella-owner");
    const std::string data = dir + "/data", store = data + "/store.json";
    fs::create_directories(data);
    std::ofstream(store) << R"({"isFirstLaunch": true, "adCounter": 100})";
    const std::vector<std::string> args = {"--no-render", "--data-dir", data, "--script", "-"};
    const std::string visit = "tap 207 710\nwait 3\ntap 51 968\nwait 2\ntap 51 874\nwait 3\n";
    {
        Game owner(args, dir + "/owner.txt");
        ASSERT_TRUE(owner.run("wait 4\ntap 386 300\nwait 3\n"));
        Game second(args, dir + "/second.txt");
        ASSERT_TRUE(second.run("wait 4\ntap 386 300\nwait 3\n" + visit + visit));
        ASSERT_TRUE(owner.run(visit + visit));
        EXPECT_EQ(second.finish(), 0);
        EXPECT_EQ(owner.finish(), 0);
    }
    EXPECT_EQ(adCounterIn(store), 103);
    const std::string told = test::readText(dir + "/second.txt");
    EXPECT_NE(told.find("another game is playing with " + data + "; this one plays without saving"),
              std::string::npos)
        << told;
    EXPECT_EQ(test::readText(dir + "/owner.txt").find("another game"), std::string::npos);
    // Its screenshots went to a scratch folder of its own, gone with it.
    EXPECT_FALSE(fs::exists(data + "/ScreenShot.png"));

    {
        Game killed(args, dir + "/killed.txt");
        ASSERT_TRUE(killed.run("wait 4\ntap 386 300\nwait 3\n"));
        kill(killed.pid(), SIGKILL);
        EXPECT_EQ(killed.finish(), -1);
    }
    Game next(args, dir + "/next.txt");
    ASSERT_TRUE(next.run("wait 4\ntap 386 300\nwait 3\n"));
    EXPECT_EQ(next.finish(), 0);
    EXPECT_EQ(adCounterIn(store), 105);
    EXPECT_EQ(test::readText(dir + "/next.txt").find("another game"), std::string::npos);
    fs::remove_all(dir);
}

// Two games on one folder share half a second apart: each saves its own picture (both used to
// save the second game's, which had replaced ScreenShot.png before the first one's copy).
TEST(Owner, SharesOfTwoGamesEachSaveTheirOwnPicture) {
    const std::string dir = test::makeTempDir("frostella-owner");
    const std::string data = dir + "/data", pictures = dir + "/pictures";
    const std::vector<std::string> args = {"--no-render", "--data-dir", data, "--pictures-dir",
                                           pictures,      "--script",   "-"};
    Game spa(args, dir + "/spa.txt"), makeup(args, dir + "/makeup.txt");
    ASSERT_TRUE(spa.run(kToSpa));
    ASSERT_TRUE(makeup.run(kToMakeup));
    ASSERT_TRUE(spa.run(std::string(kShare) + "wait 0.5\n"));
    ASSERT_TRUE(makeup.run(std::string(kShare) + "wait 0.5\n"));
    ASSERT_TRUE(spa.run("wait 1\n"));
    ASSERT_TRUE(makeup.run("wait 1\n"));
    EXPECT_EQ(spa.finish(), 0);
    EXPECT_EQ(makeup.finish(), 0);
    auto looks = looksIn(pictures);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_NE(test::readText(looks[0]), test::readText(looks[1]));
    fs::remove_all(dir);
}

// What a game killed in the middle of a share leaves is gone after the next start; a running
// game's own temporary files are left alone.
TEST(Owner, TemporaryFilesOfAKilledGameAreRemovedAtTheNextStart) {
    const std::string dir = test::makeTempDir("frostella-owner");
    const std::string data = dir + "/data", looks = dir + "/pictures/Frostella";
    fs::create_directories(data);
    fs::create_directories(looks);
    const std::string dead = std::to_string(deadPid()), alive = std::to_string(getpid());
    const std::vector<std::string> left = {data + "/ScreenShot.png.tmp-" + dead + "-0",
                                           data + "/store.json.tmp-" + dead + "-3",
                                           looks + "/.Frostella-" + dead + "-a1B2c3"};
    const std::vector<std::string> kept = {data + "/ScreenShot.png.tmp-" + alive + "-0",
                                           looks + "/.Frostella-" + alive + "-a1B2c3",
                                           looks + "/Frostella-20241224-183005.png"};
    for (const std::string& f : left) std::ofstream(f) << "partial";
    for (const std::string& f : kept) std::ofstream(f) << "whole";
    // Earlier versions' names carry no owner: one two hours old is a dead write, a fresh one may
    // be a running game's.
    const std::string stale = looks + "/.Frostella-Ab12Cd", fresh = looks + "/.Frostella-Ef34Gh";
    std::ofstream(stale) << "partial";
    std::ofstream(fresh) << "partial";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    std::ofstream(dir + "/s.txt") << "wait 0.1\n";
    Game game({"--no-render", "--data-dir", data, "--pictures-dir", dir + "/pictures", "--script",
               dir + "/s.txt"},
              dir + "/err.txt");
    EXPECT_EQ(game.finish(), 0);
    for (const std::string& f : left) EXPECT_FALSE(fs::exists(f)) << f;
    for (const std::string& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    fs::remove_all(dir);
}

// In a window a closed terminal (SIGHUP) and SIGQUIT end the game as SIGTERM does: through its
// loop, exit status 0 and the journal closed (they used to kill it).
TEST(Owner, AWindowEndsCleanlyOnHangUpQuitAndTerminate) {
    const std::string dir = test::makeTempDir("frostella-owner");
    for (int sig : {SIGHUP, SIGQUIT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string journal = dir + "/journal-" + std::to_string(sig);
        Game game({"--data-dir", dir + "/data", "--journal", journal}, dir + "/err.txt",
                  {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        // Up once the title runs (its first scene is journalled).
        for (int i = 0; i < 600 && test::readText(journal).find("\"scene\"") == std::string::npos;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_NE(test::readText(journal).find("\"scene\""), std::string::npos)
            << test::readText(dir + "/err.txt");
        kill(game.pid(), sig);
        EXPECT_EQ(game.finish(), 0) << test::readText(dir + "/err.txt");
    }
    fs::remove_all(dir);
}
