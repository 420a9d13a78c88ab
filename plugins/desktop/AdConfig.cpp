/*
 * Turns JSON text into an AdConfig, giving up at the first rule it finds broken. parse() checks
 * the top-level keys, then hands each placement to parsePlacement(), which relies on number() and
 * parseFills(). An absent optional key leaves its output alone, so the defaults in the structs
 * stand. A failing check sets the error and parse() drops the whole configuration, so callers
 * never get a half-read one. loadOrDefault() turns a failure to read or parse into the
 * configuration that never fills.
 */
#include "plugins/desktop/AdConfig.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"

namespace plugin {

// The first match wins, and null means there is none. The pointer leads into placements, so it
// must not be kept across a change to that vector.
const AdPlacementConfig* AdConfig::find(const std::string& name) const {
    for (const auto& p : placements)
        if (p.name == name) return &p;
    return nullptr;
}

// fills is left at its default of false and laterFills empty, so each load fails, after the
// default delay of one second.
AdConfig AdConfig::noFill() {
    using Kind = AdPlacementConfig::Kind;
    AdConfig c;
    c.placements = {{"home", Kind::Banner, "desktop-nofill/home"},
                    {"gameover", Kind::FullScreen, "desktop-nofill/gameover"},
                    {"rewarded", Kind::Rewarded, "desktop-nofill/rewarded"}};
    return c;
}

namespace {

using json = nlohmann::json;

// Reads an optional number within lo and hi, both included. An absent key succeeds and leaves out
// as it was. A closeButtonAfter of 7 gives: configuration: "closeButtonAfter" must be a number
// from 0 to 5.
bool number(const json& p, const char* key, double lo, double hi, double& out, std::string& error,
            const std::string& where) {
    auto it = p.find(key);
    if (it == p.end()) return true;
    // The type is tested first because get() throws on a text. The finite test is needed as well,
    // since a NaN would pass both range comparisons.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
        it->get<double>() > hi) {
        char range[64];
        std::snprintf(range, sizeof range, " must be a number from %g to %g", lo, hi);
        error = where + ": \"" + key + "\"" + range;
        return false;
    }
    out = it->get<double>();
    return true;
}

// "fills": true or false, or a list of them, one a load.
bool parseFills(const json& p, AdPlacementConfig& out) {
    auto it = p.find("fills");
    if (it == p.end()) return true;
    if (it->is_boolean()) {
        out.fills = it->get<bool>();
        return true;
    }
    if (!it->is_array() || it->empty()) return false;
    // The whole list is checked before anything is stored, so a bad entry leaves out untouched.
    for (const auto& v : *it)
        if (!v.is_boolean()) return false;
    // The first entry goes to fills and the rest to laterFills. [true, false, true] gives true and
    // {false, true}, so loads 0 to 3 end true, false, true, true. [true] leaves laterFills empty
    // and acts like a plain true.
    out.fills = (*it)[0].get<bool>();
    out.laterFills.clear();
    for (std::size_t i = 1; i < it->size(); ++i) out.laterFills.push_back((*it)[i].get<bool>());
    return true;
}

bool parsePlacement(const std::string& name, const json& p, AdPlacementConfig& out,
                    std::string& error) {
    std::string where = "placement \"" + name + "\"";
    if (!p.is_object()) {
        error = where + " must be an object";
        return false;
    }
    out.name = name;
    // value() would throw on a "kind" that is not a text; a missing one is refused below.
    auto kindIt = p.find("kind");
    std::string kind = kindIt != p.end() && kindIt->is_string() ? kindIt->get<std::string>() : "";
    if (kind == "banner")
        out.kind = AdPlacementConfig::Kind::Banner;
    else if (kind == "fullscreen")
        out.kind = AdPlacementConfig::Kind::FullScreen;
    else if (kind == "rewarded")
        out.kind = AdPlacementConfig::Kind::Rewarded;
    else {
        error = where + ": \"kind\" must be \"banner\", \"fullscreen\" or \"rewarded\"";
        return false;
    }
    // value() throws when the key holds another type, so the type is checked before it is called;
    // "currency" below needs the same.
    if (p.contains("unitId") && !p["unitId"].is_string()) {
        error = where + ": \"unitId\" must be a text";
        return false;
    }
    out.unitId = p.value("unitId", std::string());
    if (!parseFills(p, out)) {
        error = where + ": \"fills\" must be true, false or a non-empty list of them";
        return false;
    }
    // number() writes a double but the field is a float, so the height passes through a local that
    // starts at the default and keeps it when the key is absent.
    double height = out.bannerHeight;
    if (!number(p, "loadDelay", 0, 3600, out.loadDelay, error, where) ||
        !number(p, "bannerHeight", 1, 1024, height, error, where) ||
        !number(p, "refresh", 0, 3600, out.refresh, error, where) ||
        !number(p, "amount", -1e9, 1e9, out.amount, error, where))
        return false;
    // A refresh faster than a frame would load again within the frame of its own outcome.
    if (out.refresh > 0 && out.refresh < 1) {
        error = where + ": \"refresh\" must be 0 (never) or at least 1";
        return false;
    }
    out.bannerHeight = static_cast<float>(height);
    if (p.contains("currency") && !p["currency"].is_string()) {
        error = where + ": \"currency\" must be a text";
        return false;
    }
    out.currency = p.value("currency", out.currency);
    return true;
}

}  // namespace

std::optional<AdConfig> AdConfig::parse(const std::string& text, std::string& error) {
    // Bad JSON is reported through the error passed here; only text that parses to something else,
    // such as a list, needs its own message.
    std::optional<json> parsed = eng::parseJson(text, &error);
    if (!parsed || !parsed->is_object()) {
        if (parsed) error = "not a JSON object";
        return std::nullopt;
    }
    const json& doc = *parsed;
    AdConfig c;
    // A children's app must never ask for personalised or mature ads: these two are not options.
    if (doc.contains("childDirected") && doc["childDirected"] != true) {
        error = "\"childDirected\" must be true (the game is for children)";
        return std::nullopt;
    }
    if (doc.contains("maxAdContentRating") && doc["maxAdContentRating"] != "G") {
        error = "\"maxAdContentRating\" must be \"G\" (the game is for children)";
        return std::nullopt;
    }
    AdPacing::Rules& r = c.pacing;
    // The chain stops at the first bad key, so error describes that one and is not overwritten by
    // a later check.
    if (!number(doc, "fullScreenAfterLaunch", 0, 86400, r.afterLaunch, error, "configuration") ||
        !number(doc, "fullScreenInterval", 0, 86400, r.minInterval, error, "configuration") ||
        !number(doc, "closeButtonAfter", 0, AdPacing::kMaxCloseAfter, r.closeAfter, error,
                "configuration"))
        return std::nullopt;
    auto it = doc.find("placements");
    if (it == doc.end() || !it->is_object()) {
        error = "\"placements\" must be an object";
        return std::nullopt;
    }
    // The library keeps object keys sorted, so placements come out by name rather than in file
    // order: "gameover" before "home".
    for (auto& [name, p] : it->items()) {
        AdPlacementConfig pc;
        if (!parsePlacement(name, p, pc, error)) return std::nullopt;
        c.placements.push_back(std::move(pc));
    }
    return c;
}

// Gives back a usable configuration whatever happens, so a missing or bad file costs the ads and
// not the start of the game.
AdConfig AdConfig::loadOrDefault(const std::string& path) {
    std::string why;
    auto bytes = eng::FileUtils::readFile(path, &why);
    if (!bytes) {
        eng::logTagged("ads", "cannot read %s: %s; no placement will fill", path.c_str(),
                       why.c_str());
        return noFill();
    }
    std::string error;
    auto c = parse(std::string(bytes->begin(), bytes->end()), error);
    if (!c) {
        eng::logTagged("ads", "%s: %s; no placement will fill", path.c_str(), error.c_str());
        return noFill();
    }
    return *c;
}

}  // namespace plugin
