// The social plug-in: the game only initialises it. Journaled as {"kind":"social","op":"init"}.
#pragma once

#include <memory>

namespace plugin {

class SocialNetwork {
  public:
    virtual ~SocialNetwork() = default;
    virtual void init() = 0;
};

class Social {
  public:
    static void init();
    // The network that serves the call from now on (null: the null network, which does nothing).
    static void use(std::unique_ptr<SocialNetwork> network);
};

}  // namespace plugin
