// The ad plug-in as the game sees it: a static facade over the ad network the host supplies.
//
// The game calls the facade on the main thread; every call and every event is journaled here
// ({"kind":"ads","op":...}), whichever network serves it. The network delivers its events on the
// main thread through the listener the facade gives it; the facade forwards them to the game's
// listener (the latest one set) and journals them even when no listener is set.
//
// Until the host installs its network with use(), the null network serves: nothing loads,
// nothing shows and no event arrives. The desktop host installs the desktop network
// (plugins/desktop/DesktopPlugins.h) with the ad configuration of its command line.
#pragma once

#include <memory>
#include <string>

namespace plugin {

// The seven ad events. Names are placement names; the amount of a reward is in the currency's
// units as the network reports them.
class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) = 0;
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name,
                                                   const std::string& message) = 0;
    virtual void adViewWillPresentScreen(const std::string& name) = 0;
    virtual void adViewDidDismissScreen(const std::string& name) = 0;
    virtual void adViewWillDismissScreen(const std::string& name) = 0;
    virtual void adViewWillLeaveApplication(const std::string& name) = 0;
    virtual void reward(const std::string& name, const std::string& currency, double amount) = 0;
};

// What an ad network does behind the facade.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual void init() = 0;
    // Starts loading a placement; the outcome arrives as an event.
    virtual void cache(const std::string& placement) = 0;
    // Shows a loaded placement; a placement that is not loaded does not show.
    virtual void show(const std::string& placement) = 0;
    virtual bool isAvailable(const std::string& placement) = 0;
    // Height of the current banner in density-independent units and in frame pixels; 0 when no
    // banner is loaded.
    virtual int bannerHeight() = 0;
    virtual int bannerHeightInPixels() = 0;
    virtual std::string version() = 0;
    // Where events go (non-owning, the facade's); null for nowhere.
    virtual void setListener(AdListener* listener) = 0;
};

class Ads {
  public:
    static void init();
    static void cache(const std::string& placement);
    static void show(const std::string& placement);
    static bool isAvailable(const std::string& placement);
    static int bannerHeight();
    static int bannerHeightInPixels();
    static std::string version();
    // The facade owns the listener; setting another deletes the previous one, unless an event
    // is being delivered to it, in which case it goes when that event returns. Null clears it.
    static void setListener(std::unique_ptr<AdListener> listener);

    // --- host side ---------------------------------------------------------------------------
    // The network that serves the calls from now on (null: the null network). The listener
    // stays set.
    static void use(std::unique_ptr<AdNetwork> network);
    static AdNetwork& network();
    // The null network and no listener (tests).
    static void reset();
};

}  // namespace plugin
