// One launched game for a benchmark: the game started as the host starts it (headless 768 x 1024
// frame, silent audio, the generated content, a temporary writable directory), driven by real
// touches at design points and whole director frames. Everything goes again when it ends, the
// decoded pictures and the skeleton and atlas caches included, so every run starts cold.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/NativeEntry.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/PictureCache.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "state/GameState.h"

namespace bench {

using eng::Vec2;

// The hub's tiles by activity number (1 spa, 2 makeup, 3 dress-up, 4 gift box), design points.
inline const Vec2 kTiles[5] = {{}, {207, 710}, {574, 710}, {207, 316}, {574, 316}};
inline const Vec2 kCentreGirl{386, 300};  // her coat on the title
inline const Vec2 kSpaSoap{160, 111};     // the soap on page 0 of the spa's tool bar
// The finger's two ends across the face: 200 points apart, so every move strokes 200 brushes.
inline const Vec2 kRubFrom{250, 550}, kRubTo{450, 550};

class Game {
  public:
    // platform: where frames go (null: a headless frame of `frame` pixels nobody looks at).
    explicit Game(eng::Platform* platform = nullptr, eng::Size frame = {768, 1024})
        : platform_(frame) {
        auto& d = eng::Director::get();
        d.reset();
        eng::PictureCache::get().clear();
        eng::clearAtlasCache();
        eng::clearSkeletonCache();
        d.setPlatform(platform ? platform : &platform_);
        d.setView(eng::View::create("Frostella"));
        d.setRenderEnabled(false);
        eng::Audio::get().setBackend(eng::makeAudioBackend(false));
        eng::FileUtils::get().setContentDir(FROSTELLA_DEFAULT_CONTENT_DIR);
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "frostella-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dataDir_ = tmpl;
        eng::FileUtils::get().setWritableDir(dataDir_);
        eng::Random::get().seed(1);
        eng::setLogToStderr(false);
        // The process-wide game state as a fresh process has it.
        app::resetSharedState();
        plugin::Ads::reset();
        plugin::installDesktopPlugins("");
        plugin::Rating::use(nullptr);
        eng::KeyValueStore::get().open(dataDir_ + "/store.json");

        frostella_app_init(nullptr);
        eng::Application* a = eng::Application::getInstance();
        if (!a) return;
        a->initGLContextAttrs();
        launched_ = a->applicationDidFinishLaunching();
        frames(1);
    }
    ~Game() {
        auto& d = eng::Director::get();
        d.reset();
        d.setPlatform(nullptr);
        plugin::Ads::reset();
        eng::setLogToStderr(true);
        std::error_code ec;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool launched() const { return launched_; }
    static void frames(long n) {
        for (long i = 0; i < n; ++i) eng::Director::get().mainLoop();
    }
    static void seconds(double s) { frames(static_cast<long>(s * 60 + 0.5)); }

    // Touches at design points (origin bottom left), through the view like real input.
    static void down(Vec2 p) { view()->handleTouchBegan(0, toFrame(p)); }
    static void move(Vec2 p) { view()->handleTouchMoved(0, toFrame(p)); }
    static void up(Vec2 p) { view()->handleTouchEnded(0, toFrame(p)); }
    static void tap(Vec2 p) {
        down(p);
        frames(1);
        up(p);
    }
    // Where a node is on screen: the middle of its box.
    static Vec2 onScreen(const eng::Node* n) {
        const eng::Rect b = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({b.midX(), b.midY()});
    }

    // The class of the running screen (the scene's first child), "" when there is none.
    static std::string screen() {
        eng::Scene* s = eng::Director::get().getRunningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
    }

  private:
    static eng::View* view() { return eng::Director::get().getView(); }
    static Vec2 toFrame(Vec2 p) {
        const eng::Size f = view()->getFrameSize();
        const eng::Size d = view()->getDesignResolutionSize();
        return {p.x * f.width / d.width, (d.height - p.y) * f.height / d.height};
    }

    eng::HeadlessPlatform platform_;
    std::string dataDir_;
    bool launched_ = false;
};

// Drawing on and a few frames to warm the canvas, then true when `screen` is up; otherwise the
// benchmark is skipped with the reason.
inline bool drawingOn(benchmark::State& state, const Game& game, const char* screen) {
    if (!game.launched()) {
        state.SkipWithError("the game did not launch (is the content built?)");
        return false;
    }
    // Without the generated pictures every one is a placeholder: figures of nothing.
    if (!std::filesystem::exists(std::filesystem::path(FROSTELLA_DEFAULT_CONTENT_DIR) /
                                 "scene-pictures.txt")) {
        state.SkipWithError("no content in " FROSTELLA_DEFAULT_CONTENT_DIR
                            " (build the frostella_content target)");
        return false;
    }
    eng::Director::get().setRenderEnabled(true);
    Game::frames(5);
    if (Game::screen() != screen) {
        state.SkipWithError(
            ("expected " + std::string(screen) + ", got " + Game::screen()).c_str());
        return false;
    }
    return true;
}

// The walks between screens, as a player taps (drawing as the director is set).
// The title after its entries: the girls stand still at 4 s.
inline void toTitle() { Game::seconds(4); }
// A girl chosen on the title; the hub comes in 0.6 s later and takes taps after its first 2 s.
inline void toHub() {
    toTitle();
    Game::tap(kCentreGirl);
    Game::seconds(0.6 + 2.1);
}
// A hub tile, its 0.4 s bounce, then the activity's entries.
inline void toActivity(int level) {
    Game::tap(kTiles[level]);
    Game::seconds(0.4 + 3);
}

}  // namespace bench
