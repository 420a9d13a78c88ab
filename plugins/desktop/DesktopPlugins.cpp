/*
 * Builds the desktop's ad network, rating prompt and social network and passes each to its facade
 * through a unique_ptr.
 */
#include "plugins/desktop/DesktopPlugins.h"

#include <memory>

#include "engine/base/Log.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/AdConfig.h"
#include "plugins/desktop/DesktopAds.h"
#include "plugins/desktop/DesktopRating.h"

namespace plugin {

void DesktopSocialNetwork::init() { eng::debugTagged("social", "desktop: nothing to connect to"); }

void installDesktopPlugins(const std::string& adsConfigPath) {
    // An empty path is settled here, so loadOrDefault() is never called with one.
    Ads::use(std::make_unique<DesktopAdNetwork>(
        adsConfigPath.empty() ? AdConfig::noFill() : AdConfig::loadOrDefault(adsConfigPath)));
    Rating::use(std::make_unique<DesktopRatingPrompt>());
    Social::use(std::make_unique<DesktopSocialNetwork>());
}

}  // namespace plugin
