/*
 * Expands the shared table twice, into definitions and into assignments, so start-up and reset
 * values cannot differ.
 */
#include "state/GameState.h"

#define FROSTELLA_DEFINE_SHARED(type, name, initial) type name = initial;
FROSTELLA_SHARED_STATE(FROSTELLA_DEFINE_SHARED)
#undef FROSTELLA_DEFINE_SHARED

namespace app {

void resetMakeover() {
    for (const char* key : kMakeupKeys) setItemValues[key] = 0;
    for (const Counter& c : kWardrobeCounters) *c.value = 0;
}

void resetSharedState() {
// The {} row empties setItemValues, whereas resetMakeover leaves its nine keys present, holding 0.
#define FROSTELLA_RESET_SHARED(type, name, initial) name = initial;
    FROSTELLA_SHARED_STATE(FROSTELLA_RESET_SHARED)
#undef FROSTELLA_RESET_SHARED
}

}  // namespace app
