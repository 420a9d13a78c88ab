/*
 * Runs the game under a stream of seeded random input and checks its global state along the way.
 * runMonkey() hands the monkey three callbacks: a check that returns the first broken rule as
 * text, a chooser that narrows the aimed presses while a gate or an advert covers the game, and a
 * notes line for the report. They share counters local to runMonkey() by reference, so the run has
 * to finish inside that function. The helpers above it read the live scene, the plugins and /proc
 * without changing them.
 */
#include "GameMonkey.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Monkey.h"
#include "engine/render/PictureCache.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopAds.h"
#include "plugins/desktop/DesktopRating.h"
#include "screens/Activities.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"

namespace host {
namespace {

std::string outOfRange(const std::string& name, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return {};
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s is %d, outside %d..%d", name.c_str(), value, lo, hi);
    return buf;
}

// The settings overlay of the running activity, or null.
setting_panel* runningOverlay() {
    eng::Scene* scene = eng::Director::get().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    // Only the direct children of the scene's first child are searched; a panel nested deeper is
    // not found.
    for (const auto& child : scene->getChildren().front()->getChildren())
        if (auto* panel = dynamic_cast<setting_panel*>(child.get())) return panel;
    return nullptr;
}

// Resident memory of this process in kB (VmRSS), or -1 where /proc has none.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Null when the installed network is of another kind; callers then treat it as showing no advert
// and no gate.
plugin::DesktopAdNetwork* desktopAds() {
    return dynamic_cast<plugin::DesktopAdNetwork*>(&plugin::Ads::network());
}

bool fullScreenAdShowing() {
    plugin::DesktopAdNetwork* ads = desktopAds();
    return ads && (ads->isShowing("gameover") || ads->isShowing("rewarded"));
}

// The grown-up gate that is up (the ads' or the rating prompt's), or null.
const plugin::GrownUpGate* gateShowing() {
    // The adverts' gate comes first; the rating prompt is asked only when that one is not up.
    if (plugin::DesktopAdNetwork* ads = desktopAds(); ads && ads->gate().isShowing())
        return &ads->gate();
    auto* rating = dynamic_cast<plugin::DesktopRatingPrompt*>(&plugin::Rating::prompt());
    return rating && rating->gate().isShowing() ? &rating->gate() : nullptr;
}

}  // namespace

int runMonkey(long events, uint64_t seed, double frameMs, std::ostream& out) {
    eng::Monkey::Limits limits;
    limits.frameMilliseconds = frameMs;
    eng::Monkey monkey(events, seed, limits);
    // The two fixed screens come first, then the class of each registered activity, so a newly
    // registered activity joins the run without a change here.
    std::vector<std::string> screens = {"main_screen", "LevelScreen"};
    for (const frame::ActivityEntry& a : frame::activities()) screens.emplace_back(a.screenClass);
    monkey.setScreens(screens);
    const int activityCount = static_cast<int>(frame::activities().size());
    monkey.setBaselineScreen("LevelScreen");

    const long residentAtStart = residentKb();
    auto& store = eng::KeyValueStore::get();
    // Starts from the stored value, so a count left by an earlier run is the floor, not an error.
    int adCounter = store.getInt("adCounter", 0);
    long overlayOpens = 0, adsClosed = 0;
    const setting_panel* openOverlay = nullptr;
    bool adUp = false;
    monkey.setCheck([&]() -> std::string {
        std::string broken = outOfRange("which_character", which_character, 1, 3);
        // Each later test runs only while broken is empty, so the first violation found is the one
        // reported.
        if (broken.empty())
            broken = outOfRange("whichCurrenLevel", whichCurrenLevel, 1, activityCount);
        for (const app::Counter& c : app::kWardrobeCounters)
            if (broken.empty()) broken = outOfRange(c.name, *c.value, 0, 10);
        for (const app::Counter& c : app::kSpareCounters)
            if (broken.empty()) broken = outOfRange(c.name, *c.value, 0, 10);
        for (const auto& [key, value] : setItemValues)
            if (broken.empty())
                broken = outOfRange("setItemValues[" + key + "]", value.asInt(), 0, 10);
        if (!broken.empty()) return broken;
        const int now = store.getInt("adCounter", 0);
        // The counter may stay or grow between checks. With 5 stored at the start, 7 passes and
        // becomes the new floor; a 6 after that fails.
        if (now < adCounter) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "adCounter went down from %d to %d", adCounter, now);
            return buf;
        }
        adCounter = now;

        setting_panel* overlay = runningOverlay();
        // Counts the change from closed to open, not each check that finds the panel open.
        // Remembering null once it is closed lets the same panel count again when it reopens.
        if (overlay && overlay->isOpen && overlay != openOverlay) ++overlayOpens;
        openOverlay = overlay && overlay->isOpen ? overlay : nullptr;
        const bool up = fullScreenAdShowing();
        // An advert counts as closed at the first check that no longer sees it, so one still up
        // when the run ends is left out.
        if (adUp && !up) ++adsClosed;
        adUp = up;
        return {};
    });
    // While a grown-up gate is up only its keys do anything, and the aimed presses are the
    // random answers it must withstand; while a full-screen ad covers the game, its close
    // control and the ad.
    monkey.setTargets([](std::vector<eng::Rect>& aims) {
        // The gate is tested before the advert, so its keys are the targets when both are up.
        if (gateShowing()) {
            aims.clear();
            const float h = eng::Director::get().getWinSize().height;
            for (int d = 0; d <= 9; ++d) {
                const eng::Rect k = plugin::GrownUpGate::key(d);  // y down
                // Flips the key into y-up space, where a rectangle starts at its bottom edge: in a
                // window 1000 high, a key spanning 200 to 300 from the top starts at y 700.
                aims.push_back({k.minX(), h - k.maxY(), k.size.width, k.size.height});
            }
            return;
        }
        if (!fullScreenAdShowing()) return;
        aims.clear();
        aims.push_back(plugin::DesktopAdNetwork::kCloseButton);
        aims.push_back(plugin::DesktopAdNetwork::kAdCard);
    });
    monkey.setNotes([&] {
        // The counters and the second memory figure are read when the notes are asked for, not
        // when this callback is set.
        return "overlay opened " + std::to_string(overlayOpens) + " times, " +
               std::to_string(adsClosed) + " full-screen ads closed, adCounter " +
               std::to_string(adCounter) + ", resident memory " + std::to_string(residentAtStart) +
               " kB at the start, " + std::to_string(residentKb()) + " kB at the end (" +
               std::to_string(eng::PictureCache::get().size()) + " pictures cached)";
    });
    // Turns the monkey's verdict into an exit status: 0 when run() reports success, else 1.
    return monkey.run(out) ? 0 : 1;
}

}  // namespace host
