// Any bytes as the ad network's configuration: refused with a reason, or a children's setting
// with every number in its range.
#include "plugins/desktop/AdConfig.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto config = plugin::AdConfig::parse(std::string(fuzz::text(data, size)), error);
    fuzz::check(config.has_value() == error.empty(), "a configuration or a reason");
    if (!config) return 0;
    fuzz::check(config->childDirected && config->maxAdContentRating == "G", "for children");
    for (const plugin::AdPlacementConfig& p : config->placements)
        fuzz::check(p.loadDelay >= 0 && p.loadDelay <= 3600 && p.bannerHeight >= 1 &&
                        p.bannerHeight <= 1024,
                    "numbers in range");
    return 0;
}
