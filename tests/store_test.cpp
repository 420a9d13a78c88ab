// The persistent store: values across a re-open, type mismatches, atomic flush when the write
// or the rename fails, damaged files kept aside, and the journal of sets and flushes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using eng::KeyValueStore;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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

TEST_F(StoreTest, ForeignValuesReadAsDefault) {
    writeText(path_, R"({"big": 10000000000, "neg": -10000000000, "f": 1.5, "s": "yes",
                         "b": 1, "i": true, "ok": 12})");
    store().open(path_);
    EXPECT_EQ(store().getInt("big", -1), -1);
    EXPECT_EQ(store().getInt("neg", -1), -1);
    EXPECT_EQ(store().getInt("f", -1), -1);
    EXPECT_EQ(store().getInt("s", -1), -1);
    EXPECT_FALSE(store().getBool("b"));
    EXPECT_EQ(store().getInt("i", -1), -1);
    EXPECT_EQ(store().getInt("ok"), 12);
    EXPECT_TRUE(logs_.empty());
    EXPECT_TRUE(fs::exists(path_));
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
        EXPECT_EQ(readText(path_.string() + ".corrupt"), bad);
        // The store is usable again at once.
        store().setInt("adCounter", 1);
        EXPECT_TRUE(store().flush());
        EXPECT_EQ(readText(path_.string() + ".corrupt"), bad);
    }
}

TEST_F(StoreTest, EarlierDamagedCopiesAreNotOverwritten) {
    for (const char* bad : {"first{", "second{", "third{"}) {
        writeText(path_, bad);
        store().open(path_);
    }
    EXPECT_EQ(readText(path_.string() + ".corrupt"), "first{");
    EXPECT_EQ(readText(path_.string() + ".corrupt.1"), "second{");
    EXPECT_EQ(readText(path_.string() + ".corrupt.2"), "third{");
}

TEST_F(StoreTest, FailedWriteKeepsOldFileAndMemory) {
    store().open(path_);
    store().setInt("adCounter", 1);
    ASSERT_TRUE(store().flush());
    const std::string before = readText(path_);

    // A directory where the temporary file goes: the write fails before anything is renamed.
    fs::create_directory(dir_ / "store.json.tmp");
    store().setInt("adCounter", 2);
    store().setBool("isFirstLaunch", true);
    logs_.clear();
    EXPECT_FALSE(store().flush());
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_EQ(readText(path_), before);
    EXPECT_EQ(store().getInt("adCounter"), 2);

    // Once the way is clear the next flush writes everything set meanwhile.
    fs::remove(dir_ / "store.json.tmp");
    ASSERT_TRUE(store().flush());
    store().open(path_);
    EXPECT_EQ(store().getInt("adCounter"), 2);
    EXPECT_TRUE(store().getBool("isFirstLaunch"));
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
                      readText(data / "store.json").find("9") != std::string::npos;
            fs::remove_all(dir_);  // the child's own directory: its TearDown never runs
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
