/*
 * Journals ad calls, passes them to the network in service, and catches that network's events on
 * the way back so they are journaled before the game hears of them. Calls go through current(),
 * which supplies a null network when none is installed. Events arrive at the one
 * JournalingListener in the shared State, which passes them on to its target. The two ends change
 * independently: use() rewires the network and setListener() replaces only the target, so neither
 * has to be set before the other.
 */
#include "plugins/Ads.h"

#include <nlohmann/json.hpp>

#include "engine/base/Journal.h"

namespace plugin {
namespace {

void journal(nlohmann::json fields) { eng::Journal::get().write("ads", std::move(fields)); }

// Journals every event and forwards it to the game's listener. The listener is held for the
// length of each call, so the game may replace it from inside an event.
class JournalingListener : public AdListener {
  public:
    // Null means events are journaled and go no further. Each handler copies this pointer first,
    // and the copy is what keeps a listener alive when it replaces itself in the middle of its own
    // event.
    std::shared_ptr<AdListener> target;

    void adViewDidReceiveAd(const std::string& name) override {
        event(name, "adViewDidReceiveAd");
        if (auto t = target) t->adViewDidReceiveAd(name);
    }
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override {
        event(name, "adViewDidFailToReceiveAdWithError", {{"message", message}});
        if (auto t = target) t->adViewDidFailToReceiveAdWithError(name, message);
    }
    void adViewWillPresentScreen(const std::string& name) override {
        event(name, "adViewWillPresentScreen");
        if (auto t = target) t->adViewWillPresentScreen(name);
    }
    void adViewDidDismissScreen(const std::string& name) override {
        event(name, "adViewDidDismissScreen");
        if (auto t = target) t->adViewDidDismissScreen(name);
    }
    void adViewWillDismissScreen(const std::string& name) override {
        event(name, "adViewWillDismissScreen");
        if (auto t = target) t->adViewWillDismissScreen(name);
    }
    void adViewWillLeaveApplication(const std::string& name) override {
        event(name, "adViewWillLeaveApplication");
        if (auto t = target) t->adViewWillLeaveApplication(name);
    }
    void reward(const std::string& name, const std::string& currency, double amount) override {
        event(name, "reward", {{"currency", currency}, {"amount", amount}});
        if (auto t = target) t->reward(name, currency, amount);
    }

  private:
    // Fields in extra are merged over the three base ones, so they must not reuse "op",
    // "placement" or "event". A reward of 10 coins on "rewarded" adds currency "coins" and amount
    // 10 to the base entry.
    static void event(const std::string& name, const char* what,
                      nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json f = {{"op", "event"}, {"placement", name}, {"event", what}};
        for (auto& [k, v] : extra.items()) f[k] = v;
        journal(std::move(f));
    }
};

// No ad network: nothing loads or shows, and no event is ever delivered.
class NullAdNetwork : public AdNetwork {
  public:
    void init() override {}
    void cache(const std::string&) override {}
    void show(const std::string&) override {}
    bool isAvailable(const std::string&) override { return false; }
    int bannerHeight() override { return 0; }
    int bannerHeightInPixels() override { return 0; }
    std::string version() override { return "null"; }
    void setListener(AdListener*) override {}
};

// The network keeps a plain pointer to the listener. Members are destroyed in reverse order, so
// declaring the network last makes it go first, while the listener still exists.
struct State {
    JournalingListener listener;
    std::unique_ptr<AdNetwork> network;
};

State& state() {
    static State s;
    return s;
}

// Fills an empty slot on demand, both at the first call and after use(nullptr), so callers need no
// null check. The reference holds until the next use() replaces the network.
AdNetwork& current() {
    State& s = state();
    if (!s.network) {
        s.network = std::make_unique<NullAdNetwork>();
        s.network->setListener(&s.listener);
    }
    return *s.network;
}

}  // namespace

void Ads::init() {
    journal({{"op", "init"}});
    current().init();
}

void Ads::cache(const std::string& placement) {
    journal({{"op", "cache"}, {"placement", placement}});
    current().cache(placement);
}

void Ads::show(const std::string& placement) {
    journal({{"op", "show"}, {"placement", placement}});
    current().show(placement);
}

bool Ads::isAvailable(const std::string& placement) {
    // The network is asked before journaling because the entry records its answer.
    bool value = current().isAvailable(placement);
    // Asked every frame while the spa runs: build no entry when nothing records it.
    if (eng::Journal::get().enabled())
        journal({{"op", "available"}, {"placement", placement}, {"value", value}});
    return value;
}

int Ads::bannerHeight() { return current().bannerHeight(); }
int Ads::bannerHeightInPixels() { return current().bannerHeightInPixels(); }
std::string Ads::version() { return current().version(); }

void Ads::setListener(std::unique_ptr<AdListener> listener) {
    // The test for null must come before the move below, which leaves the parameter empty.
    journal({{"op", "listener"}, {"set", listener != nullptr}});
    state().listener.target = std::move(listener);
}

void Ads::use(std::unique_ptr<AdNetwork> network) {
    State& s = state();
    // The old network is detached before the assignment destroys it, so nothing it does while
    // being torn down reaches the game as an event. References taken from network() end here too.
    if (s.network) s.network->setListener(nullptr);
    s.network = std::move(network);
    if (s.network) s.network->setListener(&s.listener);
}

AdNetwork& Ads::network() { return current(); }

void Ads::reset() {
    // This leaves the slot empty; the null network is built at the next call that needs one.
    use(nullptr);
    state().listener.target = nullptr;
}

}  // namespace plugin
