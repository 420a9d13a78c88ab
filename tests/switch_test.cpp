// Scene switches: pictures decoded ahead on workers and dropped after a switch, the scene
// manifest checked against what every scene shows, and touch moves that allocate nothing on
// every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "plugins/Ads.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "support/CountingNew.h"  // replaces operator new for this program
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

using eng::PictureCache;

namespace {

// A content directory of the test's own with pictures "p0.png" .. "p<n-1>.png".
class CacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = eng::FileUtils::get().contentDir();
        dir_ = test::makeTempDir("frostella-cache");
        eng::FileUtils::get().setContentDir(dir_);
        PictureCache::get().clear();
        for (int i = 0; i < 16; ++i) {
            eng::Image pic(8 + i, 8);
            pic.fill(eng::makePixel(255, static_cast<uint8_t>(i * 10), 0, 0));
            ASSERT_TRUE(eng::savePng(pic, dir_ + "/" + name(i)));
        }
        eng::setLogSink([this](const std::string& line) { logged_.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        PictureCache::get().setSceneManifest("");
        PictureCache::get().clear();
        eng::FileUtils::get().setContentDir(saved_);
    }
    static std::string name(int i) { return "p" + std::to_string(i) + ".png"; }
    static std::vector<std::string> names(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back(name(i));
        return v;
    }

    test::TestEngine engine_;
    std::string saved_, dir_;
    std::vector<std::string> logged_;
};

}  // namespace

// Whether a worker has begun a picture, finished it or not yet taken it when the main thread
// asks for it, every picture is decoded exactly once and shared.
TEST_F(CacheTest, PreloadedPicturesAreDecodedOnceWhoeverGetsThereFirst) {
    PictureCache& cache = PictureCache::get();
    std::vector<std::string> wanted = names(16);
    wanted.push_back("p3.png");  // twice
    wanted.push_back("missing.png");
    cache.preloadAsync(wanted);
    cache.preloadAsync(names(4));  // already on their way
    std::map<std::string, const eng::Image*> seen;
    for (int i = 15; i >= 0; --i) {  // from the end of the queue, where workers are last
        auto pic = cache.get(name(i));
        ASSERT_EQ(pic->width(), 8 + i) << name(i);
        seen[name(i)] = pic.get();
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(cache.get(name(i)).get(), seen[name(i)]);
    EXPECT_EQ(cache.get("missing.png"), PictureCache::placeholder());
    cache.get("missing.png");
    const PictureCache::Stats s = cache.stats();
    EXPECT_EQ(s.decodedHere + s.decodedAhead, 17);  // 16 pictures and the missing file, once each
    ASSERT_EQ(logged_.size(), 1u);                  // the missing file, on the main thread, once
    EXPECT_NE(logged_[0].find("missing.png"), std::string::npos) << logged_[0];
}

TEST_F(CacheTest, ClearWhileWorkersDecodeForgetsTheirResults) {
    PictureCache& cache = PictureCache::get();
    cache.preloadAsync(names(16));
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.get("p5.png")->width(), 13);
    cache.waitForPreloads();
    EXPECT_EQ(cache.names(), std::vector<std::string>{"p5.png"});
}

TEST_F(CacheTest, EvictionDropsOnlyWhatNothingElseHolds) {
    PictureCache& cache = PictureCache::get();
    auto held = cache.get("p1.png");
    cache.get("p2.png");
    cache.get("missing.png");
    cache.preloadAsync({"p3.png"});
    cache.waitForPreloads();
    // p2 and the preloaded p3 go; the held p1 and the failure (its one log line) stay.
    EXPECT_EQ(cache.evictUnused(), 2u);
    EXPECT_EQ(cache.names(), (std::vector<std::string>{"missing.png", "p1.png"}));
    EXPECT_EQ(cache.get("p1.png"), held);
}

TEST_F(CacheTest, ASceneSwitchDropsThePicturesOfTheSceneLeft) {
    auto* first = eng::Scene::create();
    first->addChild(eng::Sprite::create("p1.png"));
    first->addChild(eng::Sprite::create("p2.png"));
    eng::Director::get().runWithScene(first);
    engine_.frames(1);
    auto* next = eng::Scene::create();
    next->addChild(eng::Sprite::create("p2.png"));
    eng::Director::get().replaceScene(next);
    engine_.frames(1);
    EXPECT_EQ(PictureCache::get().names(), std::vector<std::string>{"p2.png"});
}

TEST_F(CacheTest, SceneManifestByClassWithTheGirlsNumber) {
    {
        std::ofstream f(dir_ + "/scenes.txt");
        f << "# comment\n[Spa]\np%d.png\r\np9.png\n\n[Hub]\np7.png\n";
    }
    PictureCache& cache = PictureCache::get();
    cache.setSceneManifest(dir_ + "/scenes.txt");
    cache.preloadScene("Spa", 2);
    cache.preloadScene("Nowhere", 1);
    EXPECT_EQ(cache.names(), (std::vector<std::string>{"p2.png", "p9.png"}));
    cache.waitForPreloads();
    EXPECT_EQ(cache.stats().decodedHere + cache.stats().decodedAhead, 2);
    EXPECT_TRUE(logged_.empty());

    cache.setSceneManifest(dir_ + "/none.txt");
    cache.preloadScene("Spa", 1);
    EXPECT_FALSE(cache.contains("p1.png"));
    EXPECT_EQ(logged_.size(), 1u);  // no manifest: said once, nothing preloaded
}

// --- the game ------------------------------------------------------------------------------------

namespace {

using eng::Vec2;

const Vec2 kTiles[5] = {{}, {207, 710}, {574, 710}, {207, 316}, {574, 316}};
const char* const kActivityClass[5] = {"", "Spa_View", "Makeup", "dressup_view", "GiftView"};
// A place on each screen that hits no button, tool or column.
const std::map<std::string, Vec2> kQuietPlace = {
    {"main_screen", {750, 760}}, {"LevelScreen", {384, 60}},   {"Spa_View", {560, 620}},
    {"Makeup", {384, 600}},      {"dressup_view", {300, 560}}, {"GiftView", {384, 600}}};

std::string screenClass() {
    eng::Scene* s = eng::Director::get().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
}

// The content's scene manifest, by class, "%d" replaced by the girl.
std::map<std::string, std::set<std::string>> sceneManifest(int girl) {
    std::map<std::string, std::set<std::string>> out;
    std::ifstream f(eng::FileUtils::get().contentPath("scene-pictures.txt"));
    std::string line, scene;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            scene = line.substr(1, line.size() - 2);
            continue;
        }
        if (auto at = line.find("%d"); at != std::string::npos)
            line.replace(at, 2, std::to_string(girl));
        out[scene].insert(line);
    }
    return out;
}

struct Walk {
    test::TestEngine engine;
    std::map<std::string, std::set<std::string>> manifest;
    Walk() {
        eng::PictureCache::get().clear();
        test::freshGameState(engine);
        EXPECT_TRUE(test::launchGame());
        engine.frames(1);
        manifest = sceneManifest(0);  // the title's names have no girl
    }
    ~Walk() { plugin::Ads::reset(); }
    void tap(Vec2 p) { engine.tap(p.x, p.y); }
    static Vec2 onScreen(eng::Node* n) {
        const eng::Rect b = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({b.midX(), b.midY()});
    }

    // On a screen that has shown itself for a while: everything it shows was listed for it (the
    // title's girls aside, whose atlas pages stay decoded), and a finger moving over it makes
    // no allocation.
    void check(const std::string& cls) {
        ASSERT_EQ(screenClass(), cls);
        PictureCache::get().waitForPreloads();
        eng::Director::get().mainLoop();  // a switch just made drops what its scene does not show
        const std::set<std::string>& listed = manifest[cls];
        for (const std::string& n : PictureCache::get().names()) {
            if (n.rfind("Character_", 0) == 0 && n.find("EyeBlink") == std::string::npos) continue;
            EXPECT_TRUE(listed.count(n)) << cls << " shows " << n << ", not in scene-pictures.txt";
        }
        const Vec2 p = kQuietPlace.at(cls);
        engine.down(p.x, p.y);
        engine.frames(1);
        engine.move(p.x + 40, p.y);
        engine.frames(1);
        long moves = 0;
        for (int i = 0; i < 20; ++i) {
            const long before = test::allocations();
            engine.move(p.x + (i % 2 ? 40.0f : 0.0f), p.y + 20);
            moves += test::allocations() - before;
            engine.frames(1);
        }
        engine.up(p.x, p.y);
        EXPECT_EQ(moves, 0) << "allocations in 20 touch moves on " << cls;
        engine.seconds(0.3);
    }
};

}  // namespace

TEST(SceneSwitch, EveryScreenShowsOnlyListedPicturesAndMovesAllocateNothing) {
    for (const float girlX : {118.0f, 386.0f}) {
        Walk w;
        w.engine.seconds(4);
        w.check("main_screen");
        w.tap({girlX, 300});
        w.manifest = sceneManifest(which_character);
        ASSERT_FALSE(w.manifest.empty()) << "no scene-pictures.txt in the content";
        w.engine.seconds(0.6 + 2.1);
        w.check("LevelScreen");
        setting_panel* const* overlays[5] = {nullptr, &spa_setting, &Makeup_setting,
                                             &dressup_setting, &setting_gift};
        for (int level = 1; level <= 4; ++level) {
            w.tap(kTiles[level]);
            w.engine.seconds(0.4 + 3);
            w.check(kActivityClass[level]);
            w.tap(Walk::onScreen((*overlays[level])->settingButton));
            w.engine.seconds(1.8);
            w.tap(Walk::onScreen((*overlays[level])->levelButton));
            w.engine.seconds(0.2 + 2.1);
            ASSERT_EQ(screenClass(), "LevelScreen");
        }
    }
}
