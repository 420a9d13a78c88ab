// The state the screens share. Screens never pass arguments to each other; they read and write
// these plain globals directly, on the main thread only. Nothing here is saved: every launch
// starts from the values in the table below.
//
// FROSTELLA_SHARED_STATE is the one list of them, a row X(type, name, value at process start)
// each (the wardrobe counters in a list of their own, in category order, that it takes in). It
// declares them here and generates their definitions and app::resetSharedState() (GameState.cpp)
// and the headless runner's state dump (StateDump.cpp): a global added to the table is covered by
// all four.
#pragma once

#include <iterator>
#include <string>
#include <unordered_map>

#include "state/Value.h"

class setting_panel;

namespace app {

// The host activity's class, slash-separated (bridge::kHostActivityClass names the same).
inline constexpr const char* kAppActivityClass = "org/frostella/game/AppActivity";

// Makeup tool key ("Blush", "Lips", ...) -> item number (int Value), 0 = none.
using ItemValues = std::unordered_map<std::string, Value>;

}  // namespace app

// clang-format off
// The worn wardrobe item of each category, 1..10, or 0 for none; in the order of the categories
// (the dress-up's tabs 1..7: hair, cap, earrings, necklace, shoes, dress, scarf).
#define FROSTELLA_WARDROBE_COUNTERS(X)                                                            \
    X(int, hair_cnt, 0)                                                                           \
    X(int, cap_cnt, 0)                                                                            \
    X(int, earing_cnt, 0)                                                                         \
    X(int, necklash_cnt, 0)                                                                       \
    X(int, sox_cnt, 0)                                                                            \
    X(int, dress_cnt, 0)                                                                          \
    X(int, skaf_cnt, 0)
// Declared like the wardrobe counters and never used.
#define FROSTELLA_SPARE_COUNTERS(X)                                                               \
    X(int, eyebrow_cnt, 0)                                                                        \
    X(int, eyeball_cnt, 0)                                                                        \
    X(int, eyelash_cnt, 0)                                                                        \
    X(int, lips_cnt, 0)                                                                           \
    X(int, sunglass_cnt, 0)

#define FROSTELLA_SHARED_STATE(X)                                                                 \
    /* --- navigation and sound */                                                                \
    X(int, which_character, 1)   /* chosen girl: 1 left, 2 centre, 3 right */                     \
    X(int, whichCurrenLevel, 1)  /* chosen activity: 1 spa, 2 makeup, 3 dress-up, 4 gift box */   \
    X(int, music, 1)             /* 1 sound on, 0 sound off */                                    \
    X(int, how_open, 1)          /* next settings overlay: 0 a row, 1 a column */                 \
    /* --- makeover choices. Empty at start; the title screen and the spa store 0 under all nine  \
       keys (app::resetMakeover). */                                                              \
    X(app::ItemValues, setItemValues, {})                                                         \
    FROSTELLA_WARDROBE_COUNTERS(X)                                                                \
    FROSTELLA_SPARE_COUNTERS(X)                                                                   \
    /* --- device class and screen */                                                             \
    X(float, heightY, 0)         /* frame height in pixels, before the design resolution */       \
    X(bool, isIphon4, false)     /* device-class flags, set together at start-up */               \
    X(bool, isIphon5, false)                                                                      \
    X(float, ScaleXY, 1.0f)      /* extra vertical scale of the spa's face: 1, or 0.85 */         \
    X(int, Iphon_POS, 0)         /* vertical offset of one spa position; nothing writes it */     \
    X(int, viewScaleDiff, 0)     /* 50 while the "home" banner is available, else 0 */            \
    /* whether "home" was available at the last BridgeClass::scaleMyView(), which names it        \
       BridgeClass::isAdShowing */                                                                \
    X(bool, isAdShowing, true)                                                                    \
    /* the host activity's class path; nothing reads it */                                        \
    X(const char*, AppActivityClassName, app::kAppActivityClass)                                  \
    /* --- settings overlays: non-owning, set by each activity's set-up, back to null when the    \
       overlay leaves its scene */                                                                \
    X(setting_panel*, spa_setting, nullptr)                                                       \
    X(setting_panel*, Makeup_setting, nullptr)                                                    \
    X(setting_panel*, dressup_setting, nullptr)                                                   \
    X(setting_panel*, setting_gift, nullptr)                                                      \
    /* --- ad reward total */                                                                     \
    X(int, totalCoins, 0)
// clang-format on

#define FROSTELLA_DECLARE_SHARED(type, name, initial) extern type name;
FROSTELLA_SHARED_STATE(FROSTELLA_DECLARE_SHARED)
#undef FROSTELLA_DECLARE_SHARED

namespace app {

// The nine makeup keys of setItemValues, in the order the resets store them.
inline constexpr const char* kMakeupKeys[9] = {
    "Blush", "Lips", "EyeBrow", "EyeShadow", "EyeLash", "EyeBall", "Hair", "NackLace", "EarRing"};

// A shared counter by name, for the places that go over all of them (the resets, the monkey).
struct Counter {
    const char* name;
    int* value;
};

// The wardrobe categories: the dress-up's tab numbers (its tab tags), in the order of its tabs.
enum Wardrobe : int { kNoWardrobe, kHair, kCap, kEarrings, kNecklace, kShoes, kDress, kScarf };
inline constexpr int kWardrobeCategories = 7;

#define FROSTELLA_COUNTER(type, name, initial) Counter{#name, &name},
// The worn item of wardrobe category c is *kWardrobeCounters[c - 1].value (1..10, 0 none), from
// the one list of them above: the dress-up writes them, the makeup reads three, the resets clear
// them and the monkey checks them through it.
inline constexpr Counter kWardrobeCounters[] = {FROSTELLA_WARDROBE_COUNTERS(FROSTELLA_COUNTER)};
static_assert(std::size(kWardrobeCounters) == kWardrobeCategories);
inline int& wardrobeCounter(int c) { return *kWardrobeCounters[c - 1].value; }
// The counters declared beside them that nothing uses (they stay 0).
inline constexpr Counter kSpareCounters[] = {FROSTELLA_SPARE_COUNTERS(FROSTELLA_COUNTER)};
#undef FROSTELLA_COUNTER

// What the title screen and the spa do at set-up: 0 under each makeup key (in the order above),
// then the seven wardrobe counters to 0 (in category order).
void resetMakeover();

// Every global of the table back to its value at process start, for tests that launch the game
// more than once in one process.
void resetSharedState();

}  // namespace app
