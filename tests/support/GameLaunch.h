// Starting the game in a test the way a process starts it.
#pragma once

#include "support/TestEngine.h"

namespace test {

// Resets the process-wide game state (shared globals, host options, ad and rating plug-ins) and
// opens the store in the engine's data directory, as at the start of a process.
void freshGameState(const TestEngine& engine);

// What the host does at launch: the native entry, then the application's context attributes and
// launch handler. False when no application was made or its launch handler said no.
bool launchGame();

}  // namespace test
