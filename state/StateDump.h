// The shared game state as one JSON object, for the headless runner's `state` command: every
// shared global under its own name (setItemValues as an object, overlay pointers as null or
// true), "BridgeClass::isAdShowing", and the design factors "POSX" and "POSY" as scenes see them.
#pragma once

#include <nlohmann/json.hpp>

namespace app {
nlohmann::json dumpGameState();
}
