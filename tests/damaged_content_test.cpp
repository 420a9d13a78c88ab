// Damaged content never stops play: the files of the content manifest, a group at a time, are
// deleted, emptied, cut in half, replaced by random bytes or by a valid file of another type, in
// a copy of the content (symbolic links to the built content, the damaged files written anew).
// A child's way through the game must still work: the title, a girl chosen, the hub, each
// activity with taps and drags, and back to the hub through the settings overlay, each damaged
// file named by one log line at most.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/ContentManifest.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/PictureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "plugins/Ads.h"
#include "state/GameState.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Deleted, Empty, Half, Random, OtherType };
const Damage kDamages[] = {Damage::Deleted, Damage::Empty, Damage::Half, Damage::Random,
                           Damage::OtherType};
const char* name(Damage d) {
    switch (d) {
        case Damage::Deleted:
            return "deleted";
        case Damage::Empty:
            return "empty";
        case Damage::Half:
            return "cut in half";
        case Damage::Random:
            return "random bytes";
        case Damage::OtherType:
            return "another type";
    }
    return "";
}

// A valid file of another kind for each kind of content file.
std::string otherType(const fs::path& src, const std::string& file) {
    const std::string ext = fs::path(file).extension().string();
    const std::string& stand = ext == ".png"     ? content::particles().front()
                               : ext == ".json"  ? content::skeletons()[1]  // an atlas
                               : ext == ".atlas" ? content::skeletons()[0]  // a skeleton
                                                 : content::pictures().front();
    return test::readText(src / stand);
}

// A copy of the built content with `files` damaged; removed with the object.
struct DamagedContent {
    fs::path dir;
    DamagedContent(const std::vector<std::string>& files, Damage damage) {
        const fs::path src = fs::absolute(eng::FileUtils::get().contentDir());
        dir = test::makeTempDir("frostella-damaged");
        for (const auto& e : fs::directory_iterator(src))
            fs::create_symlink(e.path(), dir / e.path().filename());
        uint32_t noise = 12345;
        for (const std::string& f : files) {
            // The link goes first: the built file itself is never written.
            const std::string whole = test::readText(src / f);
            fs::remove(dir / f);
            if (damage == Damage::Deleted) continue;
            std::string bytes;
            if (damage == Damage::Half) bytes = whole.substr(0, whole.size() / 2);
            if (damage == Damage::Random) {
                bytes.resize(whole.empty() ? 64 : whole.size());
                for (char& c : bytes) {
                    noise = noise * 1664525u + 1013904223u;
                    c = static_cast<char>(noise >> 24);
                }
            }
            if (damage == Damage::OtherType) bytes = otherType(src, f);
            std::ofstream(dir / f, std::ios::binary) << bytes;
        }
    }
    ~DamagedContent() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void forgetLoadedContent() {
    eng::PictureCache::get().clear();
    eng::clearSkeletonCache();
    eng::clearAtlasCache();
}

std::string screenClass() {
    eng::Scene* s = eng::Director::get().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
}

// Where the intact game has its controls (design points): the hub's tiles, and each
// activity's settings button and opened overlay's menu button. Taps land a few points off these
// middles, as a finger does.
struct Visit {
    const char* screen;
    float tileX, tileY;
    float settingsY;
    float menuX, menuY;
};
const Visit kVisits[] = {{"Spa_View", 207, 710, 968, 51, 874},
                         {"Makeup", 574, 710, 968, 51, 874},
                         {"dressup_view", 207, 316, 968, 145, 968},
                         {"GiftView", 574, 316, 833, 51, 739}};

// Taps and drags over the screen: whatever is there takes them.
void play(test::TestEngine& e) {
    for (float y = 100; y < 1000; y += 200)
        for (float x = 80; x < 768; x += 150) {
            e.tap(x, y);
            e.frames(2);
        }
    for (float x = 100; x < 768; x += 300) {
        e.down(x, 150);
        for (int i = 1; i <= 20; ++i) {
            e.frames(1);
            e.move(x + 5 * i, 150 + 25 * i);
        }
        e.up(x + 100, 650);
        e.frames(15);
    }
}

// Plays through every screen on damaged content; failures name the damage.
// named: whether each damage shows in the log (the headless audio backend reads no sound
// file, so only a deleted one is noticed).
void playThrough(const std::vector<std::string>& files, Damage damage, bool named) {
    SCOPED_TRACE(name(damage));
    DamagedContent content(files, damage);
    test::TestEngine engine;
    struct Using {
        std::string before = eng::FileUtils::get().contentDir();
        explicit Using(const fs::path& dir) {
            eng::FileUtils::get().setContentDir(dir.string());
            forgetLoadedContent();
        }
        ~Using() {
            eng::Director::get().reset();
            plugin::Ads::reset();
            forgetLoadedContent();
            eng::FileUtils::get().setContentDir(before);
        }
    } using_(content.dir);
    std::vector<std::string> log;
    eng::setLogSink([&log](const std::string& line) { log.push_back(line); });
    test::freshGameState(engine);
    ASSERT_TRUE(test::launchGame());
    engine.seconds(4.5);
    ASSERT_EQ(screenClass(), "main_screen");
    engine.tap(386 + 8, 300);  // the centre girl
    engine.seconds(3);
    ASSERT_EQ(screenClass(), "LevelScreen") << "the centre girl cannot be chosen";
    EXPECT_EQ(which_character, 2);
    for (const Visit& v : kVisits) {
        engine.tap(v.tileX + 9, v.tileY - 7);
        engine.seconds(3);
        ASSERT_EQ(screenClass(), v.screen);
        play(engine);
        engine.seconds(2);
        ASSERT_EQ(screenClass(), v.screen);
        // The last taps may have opened the overlay already: a second press closes it again.
        engine.tap(51 + 6, v.settingsY - 5);
        engine.seconds(2);
        engine.tap(v.menuX - 5, v.menuY + 6);
        engine.seconds(0.5);
        if (screenClass() != "LevelScreen") {
            engine.tap(51 + 6, v.settingsY - 5);
            engine.seconds(2);
            engine.tap(v.menuX - 5, v.menuY + 6);
        }
        engine.seconds(3);
        ASSERT_EQ(screenClass(), "LevelScreen") << "no way back from " << v.screen;
    }

    // One line at most for each damaged file asked for.
    std::map<std::string, int> lines;
    eng::setLogSink(nullptr);
    for (const std::string& text : log) {
        for (const std::string& f : files) {
            const size_t at = text.find(f);
            if (at != std::string::npos && at > 0 && (text[at - 1] == '/' || text[at - 1] == ' '))
                ++lines[f];
        }
    }
    for (const auto& [file, count] : lines) EXPECT_EQ(count, 1) << file;
    if (named) {
        EXPECT_FALSE(lines.empty()) << "no damaged file was named in the log";
    }
}

void sweep(const std::vector<std::string>& files, bool onlyDeletionNamed = false) {
    for (Damage d : kDamages) playThrough(files, d, !onlyDeletionNamed || d == Damage::Deleted);
}

}  // namespace

TEST(DamagedContent, Pictures) { sweep(content::pictures()); }
TEST(DamagedContent, ParticleDescriptions) { sweep(content::particles()); }
TEST(DamagedContent, SkeletonsAndAtlases) { sweep(content::skeletons()); }
TEST(DamagedContent, Sounds) { sweep(content::sounds(), true); }
TEST(DamagedContent, TheCentreGirlsSkeletonAlone) { sweep({"Character_1.json"}); }
