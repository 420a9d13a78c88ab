/*
 * Builds the JSON object by expanding the shared-state table into one assignment per global;
 * overload resolution on dumped() picks the conversion from the global's type. Floats pass through
 * number(), whether they are globals, map items or design factors. The factors are computed at the
 * time of the call.
 */
#include "state/StateDump.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "state/DesignUnits.h"
#include "state/GameState.h"

namespace app {

namespace {

// A float as the shortest decimal that reads back as it (0.85, not 0.8500000238418579).
nlohmann::json number(float v) {
    char buf[32];
    // Nine significant digits are enough to read any finite float back unchanged. For 0.85f one
    // digit gives 0.9, which differs, and two digits match.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    // Parsed as a double, because widening the float itself would bring the long tail of digits
    // back.
    return std::strtod(buf, nullptr);
}

nlohmann::json toJson(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Int:
            return v.asInt();
        case Value::Type::Float:
            return number(v.asFloat());
        case Value::Type::String:
            return v.asString();
        case Value::Type::None:
            break;
    }
    return nullptr;
}

// One overload per type of the shared-state table.
nlohmann::json dumped(int v) { return v; }
nlohmann::json dumped(bool v) { return v; }
nlohmann::json dumped(float v) { return number(v); }
nlohmann::json dumped(const char* v) { return v ? v : ""; }
// A setting_panel* prefers this overload to the bool one, since adding const ranks above a
// conversion to bool.
nlohmann::json dumped(const setting_panel* p) { return p ? nlohmann::json(true) : nullptr; }
nlohmann::json dumped(const ItemValues& values) {
    nlohmann::json items = nlohmann::json::object();
    for (const auto& [key, value] : values) items[key] = toJson(value);
    return items;
}

// The ad flag is dumped under the name the bridge gives it.
const char* key(const char* name) {
    return std::string_view(name) == "isAdShowing" ? "BridgeClass::isAdShowing" : name;
}

}  // namespace

nlohmann::json dumpGameState() {
    nlohmann::json state = nlohmann::json::object();
#define FROSTELLA_DUMP_SHARED(type, name, initial) state[key(#name)] = dumped(name);
    FROSTELLA_SHARED_STATE(FROSTELLA_DUMP_SHARED)
#undef FROSTELLA_DUMP_SHARED
    state["POSX"] = number(posX());
    state["POSY"] = number(posY());
    return state;
}

}  // namespace app
