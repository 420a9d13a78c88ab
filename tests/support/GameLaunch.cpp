/*
 * Takes the process from whatever an earlier test left behind to a launched game in two steps; the
 * first needs a live TestEngine, whose data directory holds the store file.
 */
#include "support/GameLaunch.h"

#include "app/GameApplication.h"
#include "app/NativeEntry.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "state/GameState.h"

namespace test {

void freshGameState(const TestEngine& engine) {
    app::resetSharedState();
    plugin::Ads::reset();
    plugin::installDesktopPlugins("");
    app::registerActivities();
    eng::KeyValueStore::get().open(engine.dataDir() + "/store.json");
}

bool launchGame() {
    frostella_app_init(nullptr);
    eng::Application* a = eng::Application::getInstance();
    // Without an instance there is nothing to call.
    if (!a) return false;
    a->initGLContextAttrs();
    return a->applicationDidFinishLaunching();
}

}  // namespace test
