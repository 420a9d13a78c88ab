// One row of the spa's tool table (SpaTools.cpp), read by the touch handling (SpaTouch.cpp).
#pragma once

#include <optional>

#include "activities/spa/Spa.h"

// One row a tool. Offsets are design points from the touch (the held copy) and from the held copy
// (the tip, hitDot); where a tool holds them differently at pick-up, the pick-up value is given
// too. A row with no bar picture leaves the bar as it is while held (the soap empties its jar).
struct Spa_View::ToolRow {
    Tool id = kNoTool;  // the row's tool: row i is tool i, checked where the table is written
    int page = 0;
    eng::Sprite* Spa_View::*panel = nullptr;  // the bar picture that hands the tool out
    eng::Sprite* Spa_View::*bar = nullptr;    // leaves the bar while the tool is held, comes back
    eng::Sprite* Spa_View::*held = nullptr;
    eng::Vec2 hold{};
    std::optional<eng::Vec2> holdAtPickUp{};
    std::optional<eng::Vec2> tip{};  // none: the tool has no tip
    std::optional<eng::Vec2> tipAtPickUp{};
    bool tipInXUnits = false;  // the tip's vertical part in posX units
    float tipScale = 0;        // hitDot's scale at pick-up, in posX; 0 leaves it as it was
    bool shutsEyes = false;    // the girl shuts her eyes at pick-up, and opens them at release
    const char* rubSound = nullptr;
    float rubGate = 0;     // seconds before the rub sound may start again
    float eraserSize = 0;  // a stroke cuts the mask free, its brushes eraserOffset away
    eng::Vec2 eraserOffset{};
    const char* mask = nullptr;  // the face mask it spreads at pick-up (soap and creams)
    bool (Spa_View::*take)() = nullptr;
    void (Spa_View::*move)() = nullptr;
    void (Spa_View::*drop)() = nullptr;
};
