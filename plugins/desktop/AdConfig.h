// Configuration of the desktop ad network: one JSON file (the desktop host's --ads FILE).
//
//   {
//     "childDirected": true,            // must be true (or absent): a children's app
//     "maxAdContentRating": "G",        // must be "G" (or absent)
//     "placements": {
//       "home":     {"kind": "banner",     "unitId": "...", "loadDelay": 0.5, "fills": true,
//                    "bannerHeight": 90},
//       "gameover": {"kind": "fullscreen", "unitId": "...", "loadDelay": 1.0, "fills": true},
//       "rewarded": {"kind": "rewarded",   "unitId": "...", "loadDelay": 1.0, "fills": false,
//                    "currency": "coins", "amount": 10}
//     }
//   }
//
// loadDelay is game seconds from cache() to the outcome (>= 0); fills says whether a load succeeds;
// bannerHeight is the banner's height in design points (on the 768 x 1024 window, 1 to 1024).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plugin {

struct AdPlacementConfig {
    enum class Kind { Banner, FullScreen, Rewarded };
    std::string name;
    Kind kind = Kind::Banner;
    std::string unitId;
    double loadDelay = 1.0;
    bool fills = false;
    float bannerHeight = 90;  // design points; banners only
    std::string currency = "coins";  // rewarded only
    double amount = 1;               // rewarded only
};

struct AdConfig {
    bool childDirected = true;
    std::string maxAdContentRating = "G";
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
