/*
 * Supplies the state dump as a JSON object with no keys.
 */
#include "app/StateDump.h"

namespace app {
nlohmann::json dumpGameState() { return nlohmann::json::object(); }
}
