// Worker threads taken from a budget (a browser page's fixed pool, none without threads): every
// user of workers does its work on the main thread when no slot is left, and gives its slots
// back. And the portable float text the journal uses where to_chars has no floats.
#include "engine/base/Threads.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <random>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Portability.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "support/TestEngine.h"

namespace {

using eng::WorkerSlots;

class WorkerSlotsTest : public ::testing::Test {
  protected:
    void TearDown() override { WorkerSlots::setLimit(WorkerSlots::kUnlimited); }
};

TEST_F(WorkerSlotsTest, TakesUpToTheLimitAndGivesBack) {
    WorkerSlots::setLimit(2);
    EXPECT_TRUE(WorkerSlots::take());
    EXPECT_TRUE(WorkerSlots::take());
    EXPECT_FALSE(WorkerSlots::take());
    WorkerSlots::give();
    EXPECT_TRUE(WorkerSlots::take());
    WorkerSlots::give();
    WorkerSlots::give();
    EXPECT_EQ(WorkerSlots::taken(), 0);
    WorkerSlots::setLimit(WorkerSlots::kUnlimited);
    for (int i = 0; i < 64; ++i) EXPECT_TRUE(WorkerSlots::take());
    for (int i = 0; i < 64; ++i) WorkerSlots::give();
}

TEST_F(WorkerSlotsTest, RenderBandsTakeNoMoreThreadsThanThereAreSlots) {
    const struct {
        int limit, asked, threads;
    } cases[] = {{0, 4, 1}, {1, 4, 2}, {2, 3, 3}, {WorkerSlots::kUnlimited, 4, 4}};
    for (const auto& c : cases) {
        WorkerSlots::setLimit(c.limit);
        eng::Image frame(64, 64);
        {
            eng::FrameRenderer renderer(frame);
            renderer.setThreads(c.asked);
            EXPECT_EQ(renderer.threads(), c.threads) << "limit " << c.limit;
            EXPECT_EQ(WorkerSlots::taken(), c.threads - 1);
            renderer.setThreads(1);
            EXPECT_EQ(WorkerSlots::taken(), 0);
            renderer.setThreads(c.asked);
        }
        EXPECT_EQ(WorkerSlots::taken(), 0) << "limit " << c.limit;
    }
}

TEST_F(WorkerSlotsTest, WithoutASlotPicturesDecodeAndSaveOnTheCallingThread) {
    WorkerSlots::setLimit(0);
    const std::string dir = test::makeTempDir("threads");
    eng::Image img(8, 4);
    img.fill(eng::makePixel(255, 10, 200, 30));
    ASSERT_TRUE(eng::savePng(img, dir + "/a.png"));
    eng::FileUtils::get().setContentDir(dir);

    auto& cache = eng::PictureCache::get();
    cache.preloadAsync({"a.png"});
    EXPECT_EQ(WorkerSlots::taken(), 0);
    ASSERT_EQ(cache.get("a.png")->width(), 8);
    EXPECT_EQ(cache.stats().decodedHere, 1);
    EXPECT_EQ(cache.stats().decodedAhead, 0);

    // Saved before savePngAsync returns: the future is ready at once.
    auto saved = eng::savePngAsync(img.clone(), dir + "/b.png");
    ASSERT_EQ(saved.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(saved.get().ok);

    // With a slot the save runs on a worker and gives the slot back when done.
    WorkerSlots::setLimit(1);
    eng::savePngAsync(img.clone(), dir + "/c.png").get();
    for (int i = 0; i < 1000 && WorkerSlots::taken() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(WorkerSlots::taken(), 0);
    EXPECT_EQ(eng::loadPng(dir + "/c.png").width(), 8);
}

// The text the web build journals with (no floating to_chars there) reads back as the same float
// and is no longer than the shortest one.
TEST(PortableFloatText, IsTheShortestTextThatReadsBack) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<uint32_t> bits;
    std::vector<float> values = {
        0.2f, 1.0f, 0.0f, -0.5f, 1e-7f, 3.4028235e38f, 1.17549435e-38f, 0.1f + 0.2f, 100.0f, 0.85f};
    while (values.size() < 20000) {
        const float v = eng::bitCast<float>(bits(gen));
        if (std::isfinite(v)) values.push_back(v);
    }
    for (float v : values) {
        char mine[32], want[32];
        eng::shortestTextBySearch(v, mine, sizeof mine);
        auto res = std::to_chars(want, want + sizeof want - 1, v);
        *res.ptr = '\0';
        ASSERT_EQ(std::strtof(mine, nullptr), v) << mine;
        auto digits = [](const char* s) {
            int n = 0;
            for (; *s && *s != 'e' && *s != 'E'; ++s) n += *s >= '0' && *s <= '9';
            return n;
        };
        // Leading zeros ("0.001") count in neither's favour: compare significant digits.
        auto significant = [&](const char* s) {
            while (*s == '-' || *s == '0' || *s == '.') ++s;
            return digits(s);
        };
        ASSERT_LE(significant(mine), significant(want)) << mine << " vs " << want;
    }
}

}  // namespace
