// Configuration of the desktop ad network: one JSON file (the desktop host's --ads FILE).
//
//   {
//     "childDirected": true,            // must be true (or absent): a children's app
//     "maxAdContentRating": "G",        // must be "G" (or absent)
//     "fullScreenAfterLaunch": 120,     // no full-screen ad in the first seconds of a launch
//     "fullScreenInterval": 180,        // seconds from the end of one full-screen ad to the next
//     "closeButtonAfter": 3,            // a full-screen ad's close button appears (0 to 5)
//     "placements": {
//       "home":     {"kind": "banner",     "unitId": "...", "loadDelay": 0.5, "fills": true,
//                    "bannerHeight": 90, "refresh": 60},
//       "gameover": {"kind": "fullscreen", "unitId": "...", "loadDelay": 1.0, "fills": true},
//       "rewarded": {"kind": "rewarded",   "unitId": "...", "loadDelay": 1.0, "fills": false,
//                    "currency": "coins", "amount": 10}
//     }
//   }
//
// Times are game seconds. loadDelay runs from cache() to the outcome (>= 0); fills says whether a
// load succeeds, or, as a list ([true, false, ...]), how each load in turn ends, the last one
// repeating; bannerHeight is the banner's height in design points (on the 768 x 1024 window, 1 to
// 1024); refresh (banners only, 0 for never) runs from a load's outcome to the banner's next load.
// The three pacing keys take AdPacing's defaults when absent.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plugins/AdPacing.h"

namespace plugin {

struct AdPlacementConfig {
    enum class Kind { Banner, FullScreen, Rewarded };
    std::string name;
    Kind kind = Kind::Banner;
    std::string unitId;
    double loadDelay = 1.0;
    bool fills = false;  // whether the first load fills
    // The loads after the first in turn, the last repeating; empty: each as the first.
    std::vector<bool> laterFills = {};
    float bannerHeight = 90;         // design points; banners only
    double refresh = 0;              // banners only; 0: loaded once per cache()
    std::string currency = "coins";  // rewarded only
    double amount = 1;               // rewarded only

    // Whether the load with this number (0 for the first) fills.
    bool fillsLoad(std::size_t load) const {
        if (load == 0 || laterFills.empty()) return fills;
        return laterFills[std::min(load - 1, laterFills.size() - 1)];
    }
};

struct AdConfig {
    bool childDirected = true;
    std::string maxAdContentRating = "G";
    AdPacing::Rules pacing;
    std::vector<AdPlacementConfig> placements;

    const AdPlacementConfig* find(const std::string& name) const;

    // The three placements of the game, none of which ever fills: every call is made and
    // journaled, and nobody meets an ad.
    static AdConfig noFill();
    // Parses a configuration; on a bad one returns nullopt and sets error (one line).
    static std::optional<AdConfig> parse(const std::string& text, std::string& error);
    // Reads and parses a file; on failure logs one line and returns noFill().
    static AdConfig loadOrDefault(const std::string& path);
};

}  // namespace plugin
