// The desktop's plug-ins, installed behind the facades by the desktop host before the game
// starts (and by the tests, to run the game as the desktop host does).
#pragma once

#include <string>

#include "plugins/Social.h"

namespace plugin {

// The desktop has no social network to log in to: init() logs one line.
class DesktopSocialNetwork : public SocialNetwork {
  public:
    void init() override;
};

// Installs the desktop ad network (with the configuration read from adsConfigPath, or the
// no-fill configuration when it is empty; see AdConfig::loadOrDefault), the desktop rating
// prompt and the desktop social network.
void installDesktopPlugins(const std::string& adsConfigPath);

}  // namespace plugin
