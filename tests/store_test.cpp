// The persistent store: values across a re-open, type mismatches, damaged files kept aside, the
// journal of sets and flushes, and the store under faults: failing and interrupted system calls,
// special and symlinked targets, every cut and bit flip, SIGKILL mid-flush, two writers at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/SysCallsOverride.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class StoreTest : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/store_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = dir_ / "store.json";
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        eng::Journal::get().setCapture(true);
        eng::Journal::get().clearCaptured();
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::setLogToStderr(true);
        eng::Journal::get().setCapture(false);
        eng::Journal::get().clearCaptured();
        fs::remove_all(dir_);
    }
    KeyValueStore& store() { return KeyValueStore::get(); }
    std::vector<nlohmann::json> storeEntries() {
        std::vector<nlohmann::json> out;
        for (auto e : eng::Journal::get().captured()) {
            if (e["kind"] != "store") continue;
            e.erase("t");
            out.push_back(e);
        }
        return out;
    }

    fs::path dir_;
    fs::path path_;
    std::vector<std::string> logs_;
};

TEST_F(StoreTest, ValuesSurviveFlushAndReopen) {
    store().open(path_);
    EXPECT_FALSE(store().getBool("isFirstLaunch"));
    EXPECT_TRUE(store().getBool("isFirstLaunch", true));
    EXPECT_EQ(store().getInt("adCounter", 7), 7);

    store().setBool("isAdAvailable", false);
    store().setBool("isFirstLaunch", true);
    store().setInt("adCounter", 41);
    store().setInt("adCounter", 42);
    store().setInt("low", std::numeric_limits<int>::min());
    store().setInt("high", std::numeric_limits<int>::max());
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(fs::exists(dir_ / "store.json.tmp"));

    store().open(path_);
    EXPECT_FALSE(store().getBool("isAdAvailable", true));
    EXPECT_TRUE(store().getBool("isFirstLaunch"));
    EXPECT_EQ(store().getInt("adCounter"), 42);
    EXPECT_EQ(store().getInt("low"), std::numeric_limits<int>::min());
    EXPECT_EQ(store().getInt("high"), std::numeric_limits<int>::max());
    // The other type, and numbers an int cannot hold, read as the default.
    EXPECT_EQ(store().getInt("isFirstLaunch", -1), -1);
    EXPECT_TRUE(store().getBool("adCounter", true));
    EXPECT_TRUE(logs_.empty());
}

TEST_F(StoreTest, UnflushedChangesAreNotWritten) {
    store().open(path_);
    store().setInt("adCounter", 3);
    ASSERT_TRUE(store().flush());
    store().setInt("adCounter", 4);
    store().open(path_);
    EXPECT_EQ(store().getInt("adCounter"), 3);
}

// A hand edit's spellings of the same value are read; anything else costs only its own key.
TEST_F(StoreTest, KeysAreReadByTypeWithTheObviousSpellingsAccepted) {
    writeText(path_, R"({"big": 10000000000, "neg": -10000000000, "f": 1.5, "s": "yes",
                         "b1": 1, "b0": 0, "bs": "true", "bS": " TRUE ", "b2": 2, "i": true,
                         "ok": 12, "n": -5, "f41": 41.0, "s41": "41", "s41f": "41.0",
                         "sneg": "-3", "sbad": "41x", "sdeep": "[[1]]", "nul": null,
                         "obj": {"a": 1}})");
    store().open(path_);
    struct Int {
        const char* key;
        int want;
    } ints[] = {{"big", -1},  {"neg", -1},  {"f", -1},     {"s", -1},   {"i", -1},
                {"ok", 12},   {"n", -5},    {"f41", 41},   {"s41", 41}, {"s41f", 41},
                {"sneg", -3}, {"sbad", -1}, {"sdeep", -1}, {"nul", -1}, {"obj", -1}};
    for (const Int& c : ints) EXPECT_EQ(store().getInt(c.key, -1), c.want) << c.key;
    struct Flag {
        const char* key;
        int want;  // -1: unreadable (reads as the default)
    } flags[] = {{"b1", 1}, {"b0", 0}, {"bs", 1}, {"bS", 1},  {"b2", -1},
                 {"s", -1}, {"i", 1},  {"f", -1}, {"nul", -1}};
    for (const Flag& c : flags) {
        EXPECT_EQ(store().getBool(c.key, false), c.want == 1) << c.key;
        EXPECT_EQ(store().getBool(c.key, true), c.want != 0) << c.key;
    }
    EXPECT_TRUE(store().contains("nul"));
    EXPECT_FALSE(store().contains("missing"));
    EXPECT_TRUE(logs_.empty());
    EXPECT_TRUE(fs::exists(path_));
}

// The file the game writes is JSON for any reader, here Python's.
TEST_F(StoreTest, TheFileIsJsonThatAnotherParserReads) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // Python's reading of the file, less the check, against the keys the store holds.
    auto pythonReads = [&](const nlohmann::json& keys) {
        writeText(dir_ / "want.json", keys.dump());
        const std::string cmd =
            "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
            "d.pop(\"#crc32\"); sys.exit(d != json.load(open(sys.argv[2])))' " +
            path_.string() + " " + (dir_ / "want.json").string();
        return std::system(cmd.c_str()) == 0;
    };
    writeText(path_, "{}");
    store().open(path_);
    store().setInt("x", 2);
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(pythonReads({{"x", 2}})) << test::readText(path_);

    store().setBool("isAdAvailable", false);
    store().setBool("isFirstLaunch", true);
    store().setInt("adCounter", 41);
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(pythonReads(
        {{"x", 2}, {"isAdAvailable", false}, {"isFirstLaunch", true}, {"adCounter", 41}}))
        << test::readText(path_);
    EXPECT_EQ(test::readText(path_).find("  "), std::string::npos) << "written compactly";

    // Keys a grown-up added are kept and written back as they were.
    const nlohmann::json edited = nlohmann::json::parse(
        R"({"adCounter": 41, "note": "für Mia \"☃\"\n", "list": [1, {"a": null}], "f": 0.5})");
    writeText(path_, edited.dump(4));
    store().open(path_);
    store().setInt("adCounter", 42);
    ASSERT_TRUE(store().flush());
    nlohmann::json want = edited;
    want["adCounter"] = 42;
    EXPECT_TRUE(pythonReads(want)) << test::readText(path_);
}

// What a grown-up's editor does to the file: every key that can be read is kept, with at most
// the one line that says the check no longer matches.
TEST_F(StoreTest, ParentEditsKeepEveryReadableKey) {
    store().open(path_);
    store().setBool("isAdAvailable", false);
    store().setBool("isFirstLaunch", true);
    store().setInt("adCounter", 7);
    ASSERT_TRUE(store().flush());
    const std::string good = test::readText(path_);
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
            s.replace(at, from.size(), to);
        return s;
    };
    const size_t sum = good.find("#crc32\": \"") + 10;
    std::string caps = good;
    for (size_t i = sum; i < sum + 8; ++i) caps[i] = static_cast<char>(std::toupper(caps[i]));
    // The earlier format: pretty JSON and a check line after it.
    const std::string oldBody =
        "{\n  \"adCounter\": 7,\n  \"isAdAvailable\": false,\n"
        "  \"isFirstLaunch\": true\n}\n";
    struct Case {
        const char* name;
        std::string text;
        int adCounter;
        bool noted;  // one log line: the check does not match
    } cases[] = {
        {"as written", good, 7, false},
        {"CRLF line ends", replaceAll(good, "\n", "\r\n"), 7, false},
        {"no final newline", good.substr(0, good.size() - 1), 7, false},
        {"an extra blank line", good + "\n", 7, false},
        {"trailing spaces", replaceAll(good, "\n", "  \n"), 7, false},
        {"a byte-order mark", "\xEF\xBB\xBF" + good, 7, false},
        {"the check in capitals", caps, 7, false},
        {"pretty-printed", replaceAll(good, "\n\"", "\n    \""), 7, false},
        {"a value changed by hand", replaceAll(good, "\"adCounter\": 7", "\"adCounter\": 9"), 9,
         true},
        {"the check removed", oldBody, 7, false},
        {"the earlier format", oldBody + "#crc32 0badf00d\n", 7, true},
        {"the earlier format, CRLF", replaceAll(oldBody + "#crc32 0badf00d\n", "\n", "\r\n"), 7,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs_.clear();
        writeText(path_, c.text);
        store().open(path_);
        EXPECT_EQ(store().getInt("adCounter", -1), c.adCounter);
        EXPECT_TRUE(store().getBool("isFirstLaunch"));
        EXPECT_FALSE(store().getBool("isAdAvailable", true));
        EXPECT_EQ(logs_.size(), c.noted ? 1u : 0u) << (logs_.empty() ? "" : logs_[0]);
        EXPECT_FALSE(fs::exists(path_.string() + ".corrupt"));
        // The next flush writes the game's own form again, which reads silently.
        ASSERT_TRUE(store().flush());
        logs_.clear();
        store().open(path_);
        EXPECT_EQ(store().getInt("adCounter", -1), c.adCounter);
        EXPECT_TRUE(logs_.empty());
    }
}

// The store is written only when a key changed, and never larger than a read takes.
TEST_F(StoreTest, NothingChangedWritesNothingAndNothingUnreadableIsWritten) {
    int writes = 0;
    test::SysCallsOverride calls;
    calls.calls().rename = [&writes, real = calls.real()](const char* from, const char* to) {
        ++writes;
        return real.rename(from, to);
    };
    store().open(path_);
    store().setInt("adCounter", 3);
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(writes, 1);
    store().setInt("adCounter", 3);  // the same value
    EXPECT_TRUE(store().flush());
    store().open(path_);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(writes, 1);

    // Near the read limit: a key that fits is written and read back; one that would make the file
    // larger than a read takes is refused, and the file keeps what it had.
    const size_t room = eng::FileUtils::kMaxReadBytes - 200;
    writeText(path_, "{\"adCounter\": 3, \"big\": \"" + std::string(room, 'a') + "\"}");
    store().open(path_);
    store().setInt("adCounter", 4);
    ASSERT_TRUE(store().flush());
    EXPECT_LE(fs::file_size(path_), eng::FileUtils::kMaxReadBytes);
    logs_.clear();
    store().open(path_);
    EXPECT_EQ(store().getInt("adCounter"), 4);
    EXPECT_TRUE(logs_.empty()) << logs_[0];
    const std::string half(room / 2, 'a');
    writeText(path_, "{\"adCounter\": 3, \"big\": [\"" + half + "\", \"" + half + "\"]}");
    ASSERT_GT(fs::file_size(path_), room);
    logs_.clear();
    store().open(path_);
    store().setInt("adCounter", 5);
    store().setInt("more", 123456789);
    writes = 0;
    for (int i = 0; i < 30; ++i) store().setInt("k" + std::to_string(i), 1000000000 + i);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(writes, 0);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("more than a read takes"), std::string::npos) << logs_[0];
    store().open(path_);
    EXPECT_EQ(store().getInt("adCounter"), 3);
}

// A game that must not save (another owns the folder) reads and sets in memory only.
TEST_F(StoreTest, NotSavingWritesNothingAndSaysSoOnce) {
    writeText(path_, R"({"adCounter": 41, "isFirstLaunch": true})");
    store().open(path_);
    store().setSaving(false, "another game owns it");
    store().setInt("adCounter", 42);
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(store().getInt("adCounter"), 42);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("another game owns it"), std::string::npos) << logs_[0];
    store().open(path_);
    EXPECT_EQ(store().getInt("adCounter"), 41);
    EXPECT_TRUE(store().saving());
}

TEST_F(StoreTest, DamagedFileReadsEmptyAndIsKeptAside) {
    const std::string cases[] = {"",   "{",    R"({"adCounter": 4, "isFirstLaunch": tr)", "[1, 2]",
                                 "42", "null", std::string("\x00\xff\xfe garbage", 12)};
    for (const std::string& bad : cases) {
        SCOPED_TRACE(testing::Message()
                     << "content: "
                     << nlohmann::json(bad).dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace));
        fs::remove(path_.string() + ".corrupt");
        logs_.clear();
        writeText(path_, bad);
        store().open(path_);
        EXPECT_EQ(store().getInt("adCounter", -1), -1);
        EXPECT_FALSE(store().getBool("isFirstLaunch"));
        EXPECT_EQ(logs_.size(), 1u);
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_EQ(test::readText(path_.string() + ".corrupt"), bad);
        // The store is usable again at once.
        store().setInt("adCounter", 1);
        EXPECT_TRUE(store().flush());
        EXPECT_EQ(test::readText(path_.string() + ".corrupt"), bad);
    }
}

TEST_F(StoreTest, EarlierDamagedCopiesAreNotOverwritten) {
    for (const char* bad : {"first{", "second{", "third{"}) {
        writeText(path_, bad);
        store().open(path_);
    }
    EXPECT_EQ(test::readText(path_.string() + ".corrupt"), "first{");
    EXPECT_EQ(test::readText(path_.string() + ".corrupt.1"), "second{");
    EXPECT_EQ(test::readText(path_.string() + ".corrupt.2"), "third{");
}

// Temporary files beside the store (whatever their name), for checks that none is left.
std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

TEST_F(StoreTest, FailedWriteFsyncOrRenameKeepsOldFileAndMemory) {
    // A full disk or a failing device, injected: no disk is filled for real.
    using Inject = std::function<void(eng::SysCalls&, const eng::SysCalls& real)>;
    struct Case {
        const char* step;
        int error;
        Inject inject;
    } cases[] = {
        {"open", ENOSPC,
         [](eng::SysCalls& s, const eng::SysCalls&) {
             s.open = [](const char*, int, mode_t) { return errno = ENOSPC, -1; };
         }},
        {"write", ENOSPC,
         [](eng::SysCalls& s, const eng::SysCalls& real) {
             // Half of it goes, then the disk is full.
             s.write = [&real, first = true](int fd, const void* d, size_t n) mutable -> ssize_t {
                 if (!first) return errno = ENOSPC, -1;
                 first = false;
                 return real.write(fd, d, n / 2);
             };
         }},
        {"fsync", EIO,
         [](eng::SysCalls& s, const eng::SysCalls&) {
             s.fsync = [](int) { return errno = EIO, -1; };
         }},
        {"close", EDQUOT,
         [](eng::SysCalls& s, const eng::SysCalls& real) {
             s.close = [&real](int fd) { return real.close(fd), errno = EDQUOT, -1; };
         }},
        {"rename", EIO,
         [](eng::SysCalls& s, const eng::SysCalls&) {
             s.rename = [](const char*, const char*) { return errno = EIO, -1; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        store().open(path_);
        store().setInt("adCounter", 1);
        ASSERT_TRUE(store().flush());
        const std::string before = test::readText(path_);
        {
            test::SysCallsOverride fault;
            c.inject(fault.calls(), fault.real());
            store().setInt("adCounter", 2);
            store().setBool("isFirstLaunch", true);
            logs_.clear();
            EXPECT_FALSE(store().flush());
        }
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find(std::strerror(c.error)), std::string::npos) << logs_[0];
        EXPECT_EQ(test::readText(path_), before);
        EXPECT_TRUE(temporaries(dir_).empty());
        EXPECT_EQ(store().getInt("adCounter"), 2);

        // Once the disk works again the next flush writes everything set meanwhile.
        ASSERT_TRUE(store().flush());
        store().open(path_);
        EXPECT_EQ(store().getInt("adCounter"), 2);
        EXPECT_TRUE(store().getBool("isFirstLaunch"));
        fs::remove(path_);
    }
}

TEST_F(StoreTest, InterruptedCallsAreRetriedAndTheDirectoryIsSyncedAfterTheRename) {
    test::SysCallsOverride seam;
    eng::SysCalls& sys = seam.calls();
    std::vector<std::string> calls;
    bool interrupt = true;  // every call is interrupted once before it goes through
    auto once = [&](const std::string& what) {
        calls.push_back(what);
        if (!interrupt) return false;
        interrupt = false;
        errno = EINTR;
        return true;
    };
    const eng::SysCalls& real = seam.real();
    sys.open = [&](const char* p, int flags, mode_t mode) {
        if (once(flags & O_DIRECTORY ? "open dir" : "open file")) return -1;
        interrupt = true;
        return real.open(p, flags, mode);
    };
    sys.write = [&](int fd, const void* d, size_t n) -> ssize_t {
        if (once("write")) return -1;
        interrupt = true;
        return real.write(fd, d, std::min<size_t>(n, 7));  // short writes too
    };
    sys.fsync = [&](int fd) {
        struct stat st;
        fstat(fd, &st);
        if (once(S_ISDIR(st.st_mode) ? "fsync dir" : "fsync file")) return -1;
        interrupt = true;
        return real.fsync(fd);
    };
    sys.rename = [&](const char* a, const char* b) {
        calls.push_back("rename");
        return real.rename(a, b);
    };
    store().open(path_);
    store().setInt("adCounter", 12345);
    ASSERT_TRUE(store().flush());
    // Collapse the repeated calls to see the order of the steps.
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    std::vector<std::string> want = {"open file", "write",    "fsync file",
                                     "rename",    "open dir", "fsync dir"};
    EXPECT_EQ(calls, want);
    sys = real;
    store().open(path_);
    EXPECT_EQ(store().getInt("adCounter"), 12345);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(StoreTest, TargetsThatAreNotRegularFilesAreRefusedAndSymlinksWrittenThrough) {
    // A FIFO and a directory where the store should be: refused, left as they are.
    ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);
    store().open(path_);
    store().setInt("adCounter", 1);
    logs_.clear();
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(path_));
    fs::remove(path_);
    // A device node (where this may make one: a null device inside the temporary directory).
    if (mknod(path_.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0) {
        store().open(path_);
        store().setInt("adCounter", 1);
        EXPECT_FALSE(store().flush());
        EXPECT_TRUE(fs::is_character_file(path_));
        fs::remove(path_);
    }
    EXPECT_TRUE(temporaries(dir_).empty());

    // A symlink (relative, through a second one) stays a symlink; the file it names is replaced.
    fs::create_directory(dir_ / "real");
    fs::create_symlink("real/store-a.json", dir_ / "link");
    fs::create_symlink("link", path_);
    store().open(path_);
    store().setInt("adCounter", 7);
    ASSERT_TRUE(store().flush());  // the file the links name does not exist yet
    store().setInt("adCounter", 8);
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "real/store-a.json")));
    store().open(path_);
    EXPECT_EQ(store().getInt("adCounter"), 8);
    EXPECT_TRUE(temporaries(dir_).empty());
    EXPECT_TRUE(temporaries(dir_ / "real").empty());
    // Damaged behind the link: what it names is set aside, the link stays for the next flush.
    writeText(dir_ / "real/store-a.json", "{");
    store().open(path_);
    EXPECT_EQ(test::readText(dir_ / "real/store-a.json.corrupt"), "{");
    EXPECT_TRUE(store().flush());
    EXPECT_TRUE(fs::is_symlink(path_));
}

TEST_F(StoreTest, TemporaryFilesOfDeadProcessesAreRemovedOnOpen) {
    // A child that dies between writing its temporary file and renaming it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::sysCalls().rename = [](const char*, const char*) -> int { _exit(0); };
        store().open(path_);
        store().setInt("adCounter", 3);
        store().flush();
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(temporaries(dir_).size(), 1u);
    writeText(dir_ / "store.json.tmp", "{}");  // the fixed name earlier versions used
    // Ours (this process is alive) and another file's are not leftovers.
    const std::string mine = "store.json.tmp-" + std::to_string(getpid()) + "-99";
    writeText(dir_ / mine, "{}");
    writeText(dir_ / "other.json.tmp-1-1", "{}");
    store().open(path_);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("removed 2 temporary files"), std::string::npos) << logs_[0];
    std::vector<std::string> left = temporaries(dir_);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.json.tmp-1-1", mine}));
}

// Damage costs only the keys it touches: after any cut or any flipped bit, every key whose line
// is intact reads as it was, and anything that changed what the file holds is logged once.
TEST_F(StoreTest, EveryCutAndEverySingleBitFlipCostsOnlyTheKeysItTouches) {
    store().open(path_);
    store().setBool("isFirstLaunch", true);
    store().setBool("isAdAvailable", false);
    store().setInt("adCounter", 41);
    ASSERT_TRUE(store().flush());
    const std::string good = test::readText(path_);
    auto lineEnd = [&](const char* key) {
        return good.find('\n', good.find(std::string("\"") + key + "\"")) + 1;
    };
    auto reads = [&](const std::string& key) {
        if (key == "adCounter") return store().getInt(key, -1) == 41;
        if (key == "isFirstLaunch") return store().getBool(key, false);
        return !store().getBool(key, true);
    };
    const std::vector<std::string> keys = {"adCounter", "isAdAvailable", "isFirstLaunch"};
    auto check = [&](const std::string& damaged, size_t from, size_t to, const std::string& what) {
        SCOPED_TRACE(what);
        logs_.clear();
        writeText(path_, damaged);
        store().open(path_);
        int kept = 0;
        for (const std::string& k : keys) {
            // The line break before a key's line is the end of the line before as well.
            const size_t begin = good.rfind('\n', good.find("\"" + k + "\""));
            const size_t end = lineEnd(k.c_str());
            const bool touched = from < end && to > begin;
            EXPECT_TRUE(touched || reads(k)) << k;
            kept += reads(k);
        }
        EXPECT_LE(logs_.size(), 1u);
        EXPECT_TRUE(kept == 3 || logs_.size() == 1u) << kept;
        fs::remove(path_.string() + ".corrupt");
    };
    for (size_t n = 0; n < good.size(); ++n)
        check(good.substr(0, n), n, good.size(), "cut at " + std::to_string(n));
    for (size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string d = good;
            d[i] = static_cast<char>(d[i] ^ (1 << bit));
            check(d, i, i + 1, "bit " + std::to_string(bit) + " of byte " + std::to_string(i));
        }
}

// A child flushes a rising counter and reports each acknowledged flush down a pipe; it is killed
// at a random moment. Whatever the moment, the store holds the last acknowledged value or the
// one it was writing, and nothing is ever damaged or lost.
TEST_F(StoreTest, KilledMidFlushKeepsTheLastAcknowledgedFlushOrTheNext) {
    store().open(path_);
    store().setInt("adCounter", 0);
    ASSERT_TRUE(store().flush());
    std::mt19937 rng(20261225);
    int leftovers = 0;
    const int kKills = 1000;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // A killed process loses nothing the kernel already has, so fsync (which guards
            // against power loss, and costs milliseconds a call) is left out to keep this quick.
            eng::sysCalls().fsync = [](int) { return 0; };
            store().open(path_);
            for (int n = store().getInt("adCounter") + 1;; ++n) {
                store().setInt("adCounter", n);
                if (!store().flush() || write(fds[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        close(fds[1]);
        int acked = -1;
        // Wait for the first acknowledgement, then kill after a random pause (0 to 2 ms).
        ASSERT_EQ(read(fds[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked));
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << round;
        for (int n; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) acked = n;
        close(fds[0]);
        leftovers += !temporaries(dir_).empty();
        logs_.clear();
        store().open(path_);
        int got = store().getInt("adCounter", -1);
        ASSERT_TRUE(got == acked || got == acked + 1)
            << "round " << round << ": acknowledged " << acked << ", found " << got;
        for (const std::string& line : logs_)
            ASSERT_EQ(line.find("corrupt"), std::string::npos) << line;
        ASSERT_TRUE(temporaries(dir_).empty());
    }
    RecordProperty("kills", kKills);
    RecordProperty("leftoverTemporaries", leftovers);
}

// Two games on one data directory: every flush of both succeeds (they never share a temporary
// file), and the file always holds one of them whole.
TEST_F(StoreTest, TwoProcessesFlushingTogetherNeverFail) {
    auto play = [&](const char* key) {
        store().open(path_);
        for (int n = 1; n <= 200; ++n) {
            store().setInt(key, n);
            if (!store().flush()) _exit(1);
        }
        _exit(0);
    };
    pid_t a = fork();
    if (a == 0) play("a");
    pid_t b = fork();
    if (b == 0) play("b");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    int sa = 0, sb = 0;
    waitpid(a, &sa, 0);
    waitpid(b, &sb, 0);
    EXPECT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
    EXPECT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);
    store().open(path_);
    EXPECT_TRUE(logs_.empty());
    EXPECT_TRUE(store().getInt("a") == 200 || store().getInt("b") == 200);
    EXPECT_TRUE(temporaries(dir_).empty());
}

TEST_F(StoreTest, DeepOrHugeFilesAreSetAsideAndTheStoreStaysUsable) {
    // 100,000 nested arrays used to overflow the stack at the first flush (every hub visit).
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"deep array",
         "{\"adCounter\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 levels"},
        {"65 levels", std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
        {"17 MiB", "{\"x\": \"" + std::string(17 << 20, 'a') + "\"}", "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs_.clear();
        writeText(path_, c.text);
        store().open(path_);
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_NE(logs_[0].find(c.reason), std::string::npos) << logs_[0];
        store().setInt("adCounter", 1);
        EXPECT_TRUE(store().flush());
        fs::remove(path_.string() + ".corrupt");
    }
    // 64 levels are fine.
    writeText(path_, "{\"deep\": " + std::string(63, '[') + std::string(63, ']') + "}");
    logs_.clear();
    store().open(path_);
    EXPECT_TRUE(logs_.empty());
    EXPECT_TRUE(store().flush());
}

TEST_F(StoreTest, FailedRenameLeavesNoTemporaryFile) {
    // The store path is a directory, so the rename over it fails. Opening it logs once and
    // leaves it where it is.
    fs::create_directory(path_);
    store().open(path_);
    EXPECT_EQ(logs_.size(), 1u);
    logs_.clear();
    store().setInt("adCounter", 5);
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_FALSE(fs::exists(dir_ / "store.json.tmp"));
    EXPECT_EQ(store().getInt("adCounter"), 5);
}

TEST_F(StoreTest, JournalsSetsAndFlushesInOrder) {
    store().open(path_);
    store().setBool("isAdAvailable", false);
    store().flush();
    store().setBool("isFirstLaunch", true);
    store().flush();
    store().setInt("adCounter", 0);
    store().flush();
    std::vector<nlohmann::json> expected = {
        {{"kind", "store"}, {"op", "set"}, {"key", "isAdAvailable"}, {"value", false}},
        {{"kind", "store"}, {"op", "flush"}},
        {{"kind", "store"}, {"op", "set"}, {"key", "isFirstLaunch"}, {"value", true}},
        {{"kind", "store"}, {"op", "flush"}},
        {{"kind", "store"}, {"op", "set"}, {"key", "adCounter"}, {"value", 0}},
        {{"kind", "store"}, {"op", "flush"}},
    };
    EXPECT_EQ(storeEntries(), expected);
}

TEST_F(StoreTest, WithoutOpenUsesStoreJsonInWritableDirectory) {
    // The store is a process-wide singleton that other tests have opened: the "threadsafe"
    // death-test style runs the check in a freshly started copy of this test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path data = dir_ / "data";
    EXPECT_EXIT(
        {
            eng::FileUtils::get().setWritableDir(data.string());
            KeyValueStore::get().setInt("adCounter", 9);
            bool ok = KeyValueStore::get().flush() &&
                      test::readText(data / "store.json").find("9") != std::string::npos;
            fs::remove_all(dir_);  // the child's own directory: its TearDown never runs
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
