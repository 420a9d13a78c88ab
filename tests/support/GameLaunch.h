// Starting the game in a test the way a process starts it.
#pragma once

#include "support/TestEngine.h"

namespace test {

// Resets the process-wide game state (shared globals, the ad listener), installs the desktop
// plug-ins with the no-fill ad configuration, fills the table of activity scenes the hub opens
// (app::registerActivities) and opens the store in the engine's data
// directory, as at the start of a desktop host's process. The host-call facility stays the null
// host (nothing is copied to the user's pictures folder).
void freshGameState(const TestEngine& engine);

// What the host does at launch: the native entry, then the application's context attributes and
// launch handler. False when no application was made or its launch handler said no.
bool launchGame();

}  // namespace test
