#include "app/GameApplication.h"

#include "activities/dressup/DressUp.h"
#include "activities/gift/GiftBox.h"
#include "activities/makeup/Makeup.h"
#include "activities/spa/Spa.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/Social.h"
#include "screens/Activities.h"
#include "screens/ScreenFrame.h"
#include "screens/Title.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

namespace {

// Only the first launch writes them, each followed by a flush, so "adCounter" keeps counting
// across launches. A flag that is there but unreadable (a hand edit) was written by an earlier
// launch: only the flag is written again, and the counter keeps its count.
void writeFirstLaunchKeys() {
    auto& store = eng::KeyValueStore::get();
    if (store.getBool("isFirstLaunch", false)) return;
    // Neither true nor false: not a flag.
    if (store.contains("isFirstLaunch") && store.getBool("isFirstLaunch", true)) {
        store.setBool("isFirstLaunch", true);
        store.flush();
        return;
    }
    store.setBool("isAdAvailable", false);
    store.flush();
    store.setBool("isFirstLaunch", true);
    store.flush();
    store.setInt("adCounter", 0);
    store.flush();
}

}  // namespace

// The activities in the order of their numbers (whichCurrenLevel): name, class of the layer, hub
// tile (design points), scene factory, overlay global.
void app::registerActivities() {
    static constexpr frame::ActivityEntry kActivities[] = {
        {"spa", "Spa_View", {207, 710}, Spa_View::createScene, &spa_setting},
        {"makeup", "Makeup", {574, 710}, Makeup::createScene, &Makeup_setting},
        {"dressup", "dressup_view", {207, 316}, dressup_view::createScene, &dressup_setting},
        {"gift", "GiftView", {574, 316}, GiftView::createScene, &setting_gift},
    };
    frame::setActivities(kActivities);
}

GameApplication::GameApplication() { app::registerActivities(); }
GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() { eng::View::setContextAttributes({8, 8, 8, 8, 24, 8}); }

bool GameApplication::applicationDidFinishLaunching() {
    plugin::Social::init();
    plugin::Rating::init();
    plugin::Ads::init();

    auto& director = eng::Director::get();
    if (!director.getView()) director.setView(eng::View::create(windowTitle()));

    // The spoken clips, the title voice and the praise, play loudest in the mix.
    std::vector<std::string> voices = {"frostella.mp3"};
    for (int draw = 1; draw <= 7; ++draw) voices.push_back(frame::praiseClip(draw));
    eng::Audio::get().setVoices(voices);
    eng::Audio::get().playMusic("Backround_snowquill.mp3", true);
    eng::Audio::get().setMusicVolume(0.2f);

    plugin::Ads::cache("home");
    plugin::Ads::cache("gameover");

    writeFirstLaunchKeys();

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    // Without a platform there is no view (and no frame): the sizes stay 0.
    eng::View* view = director.getView();
    eng::Size frame = view ? view->getFrameSize() : eng::Size{};
    heightY = frame.height;
    eng::debug("wintrel(tempScreenSize Height %f)", heightY);

    if (view)
        view->setDesignResolutionSize(kDesignSize.width, kDesignSize.height,
                                      eng::ResolutionPolicy::ExactFit);

    frame = view ? view->getFrameSize() : eng::Size{};
    eng::debug("Potraint...");

    if (app::isDeviceClassFrame(frame)) {
        isIphon4 = true;
        isIphon5 = true;
    }
    if (isIphon5) ScaleXY = 0.85f;

    director.runWithScene(main_screen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { eng::Director::get().stopAnimation(); }
void GameApplication::applicationWillEnterForeground() { eng::Director::get().startAnimation(); }
