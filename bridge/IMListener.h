// The game's ad-event listener. The hub installs a new one at every visit
// (plugin::Ads::setListener(std::make_unique<IMListener>())).
//
//   adViewDidReceiveAd("home")            -> shows "home" again (other names: nothing)
//   adViewWillDismissScreen("gameover")   -> caches "gameover"; ("rewarded") -> caches "rewarded"
//   reward(name, currency, amount)        -> only while a messageSink is set: totalCoins becomes
//                                            the truncated sum totalCoins + amount
//   every event                           -> one line to messageSink, when one is set
//
// The rest have no action.
#pragma once

#include <functional>
#include <string>

#include "plugins/Ads.h"

namespace ads {
inline constexpr const char* kHome = "home";          // the banner
inline constexpr const char* kGameOver = "gameover";  // the full-screen ad of every hub visit
inline constexpr const char* kRewarded = "rewarded";
}  // namespace ads

// Receives the listener's lines; empty (nothing installed) in the game.
extern std::function<void(const std::string&)> messageSink;

class IMListener : public plugin::AdListener {
  public:
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;
};
