// The shared game state as one JSON object, for the headless runner's `state` command.
#pragma once

#include <nlohmann/json.hpp>

namespace app {
nlohmann::json dumpGameState();
}
