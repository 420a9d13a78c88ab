// The state the screens share. Screens never pass arguments to each other; they read and write
// these plain globals directly, on the main thread only. Nothing here is saved: every launch
// starts from the initial values written next to each definition in GameState.cpp.
#pragma once

#include <string>
#include <unordered_map>

#include "state/Value.h"

class setting_panel;

// --- navigation and sound ----------------------------------------------------------------------
extern int which_character;   // chosen girl: 1 left, 2 centre, 3 right
extern int whichCurrenLevel;  // chosen activity: 1 spa, 2 makeup, 3 dress-up, 4 gift box
extern int music;             // 1 sound on, 0 sound off
extern int how_open;          // next settings overlay: 0 a row, 1 a column

// --- makeover choices ----------------------------------------------------------------------------
// Makeup tool key ("Blush", "Lips", ...) -> item number (int Value), 0 = none. Empty at start;
// the title screen and the spa store 0 under all nine keys (app::resetMakeover).
extern std::unordered_map<std::string, app::Value> setItemValues;

// Worn wardrobe item of each category, 1..10, or 0 for none.
extern int hair_cnt;
extern int dress_cnt;
extern int sox_cnt;
extern int cap_cnt;
extern int skaf_cnt;
extern int necklash_cnt;
extern int earing_cnt;
// Declared like the others and never used.
extern int eyebrow_cnt;
extern int eyeball_cnt;
extern int eyelash_cnt;
extern int lips_cnt;
extern int sunglass_cnt;

// --- device class and screen ---------------------------------------------------------------------
extern float heightY;   // frame height in pixels, before the design resolution (start-up)
extern bool isIphon4;   // device-class flags, set together at start-up
extern bool isIphon5;
extern float ScaleXY;   // extra vertical scale of the spa's face: 1.0, or 0.85 on the device class
extern int Iphon_POS;   // vertical offset of one spa position; nothing writes it
extern int viewScaleDiff;  // 50 while the "home" banner is available, else 0 (BridgeClass)
// Whether "home" was available at the last BridgeClass::scaleMyView(); starts true. The bridge
// names it BridgeClass::isAdShowing (it lives here, with the rest of the shared state).
extern bool isAdShowing;
// The host activity's class path, slash-separated. Nothing reads it.
extern const char* AppActivityClassName;

// --- settings overlays (non-owning; valid only while their activity's scene runs) ----------------
extern setting_panel* spa_setting;
extern setting_panel* Makeup_setting;
extern setting_panel* dressup_setting;
extern setting_panel* setting_gift;

// --- ad reward total -----------------------------------------------------------------------------
extern int totalCoins;

namespace app {

// The host activity's class, slash-separated (bridge::kHostActivityClass names the same).
inline constexpr const char* kAppActivityClass = "org/frostella/game/AppActivity";

// The nine makeup keys of setItemValues, in the order the resets store them.
inline constexpr const char* kMakeupKeys[9] = {"Blush",    "Lips",    "EyeBrow",
                                               "EyeShadow", "EyeLash", "EyeBall",
                                               "Hair",     "NackLace", "EarRing"};

// What the title screen and the spa do at set-up: 0 under each makeup key (in the order above),
// then the seven wardrobe counters to 0 (hair, cap, earrings, necklace, shoes, dress, scarf).
void resetMakeover();

// Every global above back to its value at process start, for tests
// that launch the game more than once in one process.
void resetSharedState();

}  // namespace app
