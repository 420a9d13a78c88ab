// The shared-state table (every global reset and dumped) and the overlay globals, which go back
// to null when their overlay leaves its scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "activities/dressup/DressUp.h"
#include "activities/gift/GiftBox.h"
#include "activities/makeup/Makeup.h"
#include "activities/spa/Spa.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "state/StateDump.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

namespace {

// A value other than v, per type of the table.
int changed(int v) { return v + 7; }
bool changed(bool v) { return !v; }
float changed(float v) { return v + 0.5f; }
const char* changed(const char*) { return "changed"; }
setting_panel* changed(setting_panel*) {
    static char somewhere;  // never dereferenced: only compared and dumped
    return reinterpret_cast<setting_panel*>(&somewhere);
}
app::ItemValues changed(const app::ItemValues&) { return {{"Lips", 3}}; }

}  // namespace

TEST(SharedState, EveryGlobalOfTheTableIsDumpedOnceAndResetToItsStartValue) {
    test::TestEngine engine;
    app::resetSharedState();
    const nlohmann::json fresh = app::dumpGameState();

    size_t rows = 0;
#define CHANGE(type, name, initial) \
    name = changed(name);           \
    ++rows;
    FROSTELLA_SHARED_STATE(CHANGE)
#undef CHANGE
    const nlohmann::json touched = app::dumpGameState();
    EXPECT_EQ(touched.size(), rows + 2);  // and POSX, POSY
    for (auto& [key, value] : fresh.items())
        if (key != "POSX" && key != "POSY") {
            EXPECT_NE(touched[key], value) << key;
        }
    EXPECT_EQ(touched["BridgeClass::isAdShowing"], false);

    app::resetSharedState();
    EXPECT_EQ(app::dumpGameState(), fresh);
    EXPECT_EQ(spa_setting, nullptr);
}

TEST(SharedState, AnOverlayGlobalGoesBackToNullWhenItsSceneIsLeft) {
    struct Case {
        const char* name;
        int level;
        eng::Scene* (*createScene)();
        setting_panel** global;
    } cases[] = {{"spa_setting", 1, Spa_View::createScene, &spa_setting},
                 {"Makeup_setting", 2, Makeup::createScene, &Makeup_setting},
                 {"dressup_setting", 3, dressup_view::createScene, &dressup_setting},
                 {"setting_gift", 4, GiftView::createScene, &setting_gift}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine engine;
        test::freshGameState(engine);
        app::resetMakeover();
        whichCurrenLevel = c.level;
        auto& director = eng::Director::get();
        director.runWithScene(c.createScene());
        engine.frames(1);
        setting_panel* first = *c.global;
        ASSERT_NE(first, nullptr);

        // A second visit: the new overlay is set up before the old one leaves, and keeps its
        // global.
        director.replaceScene(c.createScene());
        setting_panel* second = *c.global;
        ASSERT_NE(second, first);
        engine.frames(1);
        EXPECT_EQ(*c.global, second);
        EXPECT_EQ(app::dumpGameState()[c.name], true);

        director.replaceScene(eng::Scene::create());
        engine.frames(1);
        EXPECT_EQ(*c.global, nullptr);
        EXPECT_EQ(app::dumpGameState()[c.name], nullptr);
    }
}
