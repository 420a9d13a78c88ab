// The list of the game's activities: what the hub, the settings overlay and the hosts need to know
// about each without seeing its folder (the activities sit above the screens). The application
// fills it once at start-up (app::registerActivities); activity number n, the value of
// whichCurrenLevel while it runs, is entry n - 1.
#pragma once

#include <span>

#include "engine/base/Types.h"
#include "engine/core/Scene.h"

class setting_panel;

namespace frame {

using SceneFactory = eng::Scene* (*)();

struct ActivityEntry {
    const char* name = "";         // a short word for it: "spa" (the demo's screenshot names)
    const char* screenClass = "";  // its layer's class: what the scene dump and the monkey report,
                                   // and its section of "scene-pictures.txt" (preloaded)
    eng::Vec2 tile{};              // the hub tile's place (design points); its picture is
                                   // "Level_%d.png" with the activity number
    SceneFactory scene = nullptr;
    setting_panel** overlay = nullptr;  // the shared global its settings overlay is kept in
};

// As many as the hub has room for.
inline constexpr int kMaxActivities = 4;

// Replaces the whole list (at most kMaxActivities entries; later ones are left out).
void setActivities(std::span<const ActivityEntry> entries);
std::span<const ActivityEntry> activities();
// Activity number n, or null outside 1..activities().size().
const ActivityEntry* activity(int number);

}  // namespace frame
