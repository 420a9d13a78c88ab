/*
 * Journals the initialisation and passes it to the installed social network, or to a null one that
 * ignores it.
 */
#include "plugins/Social.h"

#include <nlohmann/json.hpp>

#include "engine/base/Journal.h"

namespace plugin {
namespace {

class NullSocialNetwork : public SocialNetwork {
  public:
    void init() override {}
};

// Refills an empty slot, so a null given to use() is never dereferenced.
std::unique_ptr<SocialNetwork>& current() {
    static std::unique_ptr<SocialNetwork> n;
    if (!n) n = std::make_unique<NullSocialNetwork>();
    return n;
}

}  // namespace

void Social::init() {
    eng::Journal::get().write("social", {{"op", "init"}});
    current()->init();
}

void Social::use(std::unique_ptr<SocialNetwork> network) { current() = std::move(network); }

}  // namespace plugin
