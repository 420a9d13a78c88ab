// The desktop ad network: behaves like a real one, in game time and without any network.
//
// cache() loads a placement for its configured load delay (game seconds, on the engine's
// scheduler, so runs replay exactly); then it either becomes available (adViewDidReceiveAd) or
// reports adViewDidFailToReceiveAdWithError. show() of a placement that is not loaded does
// nothing. A shown banner is drawn over the bottom of the window by a director overlay, outside
// the game's scene (so never in a screenshot of it). Tapping it, or a full-screen ad's card,
// would leave the game: the grown-up gate asks first (GrownUpGate), and only the right answer
// reports adViewWillLeaveApplication (nothing is opened). The game's calls stay as they are. A
// banner with a refresh time loads again that long after each outcome; one that then does not fill
// collapses (it leaves the window and its height is 0, so the game's banner scale is 1 again) until
// a later load fills and the game shows it again. A shown full-screen or rewarded placement covers
// the window and takes every touch that begins until its close button (kCloseButton, offered after
// the configuration's closeButtonAfter, at most 5 s) is tapped; it is then used up and must be
// cached again.
//
// Full-screen and rewarded placements keep to the configuration's pacing (AdPacing): none in the
// first fullScreenAfterLaunch seconds after init(), none within fullScreenInterval of the end of
// the previous one. Meanwhile they are not available, and show() of a loaded one presents nothing
// and reports adViewDidFailToReceiveAdWithError, as a placement that did not fill; it stays
// loaded for later.
//
// A touch belongs wholly to where it began: one that began on the game before an ad appeared, or
// above the banner, ends in the game. Events are delivered on the main thread, from the
// scheduler, from touch handling or from inside show().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "plugins/AdPacing.h"
#include "plugins/Ads.h"
#include "plugins/desktop/AdConfig.h"
#include "plugins/desktop/GrownUpGate.h"

namespace eng {
class Node;
}

namespace plugin {

class DesktopAdNetwork : public AdNetwork {
  public:
    // The close button of a full-screen ad, in design points (origin bottom left).
    static constexpr eng::Rect kCloseButton{700, 952, 52, 52};
    // The ad itself on a full-screen placement, in design points: a tap there is a click.
    static constexpr eng::Rect kAdCard{84, 212, 600, 600};

    // With the no-fill configuration (AdConfig::noFill()).
    DesktopAdNetwork();
    // Uses this configuration from init() on.
    explicit DesktopAdNetwork(AdConfig config);
    ~DesktopAdNetwork() override;

    void init() override;
    void cache(const std::string& placement) override;
    void show(const std::string& placement) override;
    bool isAvailable(const std::string& placement) override;
    // Desktop frames have one pixel per density-independent unit: both give frame pixels.
    int bannerHeight() override;
    int bannerHeightInPixels() override;
    std::string version() override;
    void setListener(AdListener* listener) override { listener_ = listener; }

    bool isInitialised() const { return initialised_; }
    const AdConfig& config() const { return config_; }
    // Whether a placement's ad is on screen now; whether its close button is.
    bool isShowing(const std::string& placement) const;
    bool offersClose(const std::string& placement) const;
    // The gate in front of every click-through.
    const GrownUpGate& gate() const { return gate_; }

  private:
    struct Placement;
    class BannerOverlay;
    class FullScreenOverlay;

    Placement* find(const std::string& name) const;
    void startLoad(Placement& p);
    void finishLoad(Placement& p);
    bool offersClose(const Placement& p) const;
    // Game seconds: the engine's fixed-step clock.
    static double now();
    void close(Placement& p);
    void leave(Placement& p);
    void clickThrough(Placement& p);

    AdConfig config_;
    AdPacing pacing_;
    bool initialised_ = false;
    std::vector<std::unique_ptr<Placement>> placements_;
    eng::RefPtr<eng::Node> timers_;  // owns the load timers on the scheduler
    AdListener* listener_ = nullptr;
    GrownUpGate gate_;
};

}  // namespace plugin
