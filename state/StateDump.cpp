#include "state/StateDump.h"

#include <cstdio>
#include <cstdlib>

#include "state/DesignUnits.h"
#include "state/GameState.h"

namespace app {

namespace {

// A float as the shortest decimal that reads back as it (0.85, not 0.8500000238418579).
nlohmann::json number(float v) {
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return std::strtod(buf, nullptr);
}

nlohmann::json toJson(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Int: return v.asInt();
        case Value::Type::Float: return number(v.asFloat());
        case Value::Type::String: return v.asString();
        case Value::Type::None: break;
    }
    return nullptr;
}

nlohmann::json pointer(const void* p) { return p ? nlohmann::json(true) : nlohmann::json(nullptr); }

}  // namespace

nlohmann::json dumpGameState() {
    nlohmann::json items = nlohmann::json::object();
    for (const auto& [key, value] : setItemValues) items[key] = toJson(value);
    return {
        {"which_character", which_character},
        {"whichCurrenLevel", whichCurrenLevel},
        {"music", music},
        {"how_open", how_open},
        {"setItemValues", items},
        {"hair_cnt", hair_cnt},
        {"dress_cnt", dress_cnt},
        {"sox_cnt", sox_cnt},
        {"cap_cnt", cap_cnt},
        {"skaf_cnt", skaf_cnt},
        {"necklash_cnt", necklash_cnt},
        {"earing_cnt", earing_cnt},
        {"eyebrow_cnt", eyebrow_cnt},
        {"eyeball_cnt", eyeball_cnt},
        {"eyelash_cnt", eyelash_cnt},
        {"lips_cnt", lips_cnt},
        {"sunglass_cnt", sunglass_cnt},
        {"heightY", number(heightY)},
        {"isIphon4", isIphon4},
        {"isIphon5", isIphon5},
        {"ScaleXY", number(ScaleXY)},
        {"Iphon_POS", Iphon_POS},
        {"viewScaleDiff", viewScaleDiff},
        {"AppActivityClassName", AppActivityClassName ? AppActivityClassName : ""},
        {"spa_setting", pointer(spa_setting)},
        {"Makeup_setting", pointer(Makeup_setting)},
        {"dressup_setting", pointer(dressup_setting)},
        {"setting_gift", pointer(setting_gift)},
        {"totalCoins", totalCoins},
        {"BridgeClass::isAdShowing", isAdShowing},
        {"POSX", number(posX())},
        {"POSY", number(posY())},
    };
}

}  // namespace app
