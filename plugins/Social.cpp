#include "plugins/Social.h"

#include <nlohmann/json.hpp>

#include "engine/base/Journal.h"
#include "engine/base/Log.h"

namespace plugin {
namespace {

// The desktop has no social network to log in to.
class DesktopSocial : public SocialNetwork {
public:
    void init() override { eng::logTagged("social", "desktop: nothing to connect to"); }
};

std::unique_ptr<SocialNetwork>& current() {
    static std::unique_ptr<SocialNetwork> n;
    if (!n) n = std::make_unique<DesktopSocial>();
    return n;
}

}  // namespace

void Social::init() {
    eng::Journal::get().write("social", {{"op", "init"}});
    current()->init();
}

void Social::use(std::unique_ptr<SocialNetwork> network) { current() = std::move(network); }

}  // namespace plugin
