#include "plugins/desktop/DesktopAds.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/render/Painter.h"

namespace plugin {

using Kind = AdPlacementConfig::Kind;

// The flags are independent. A banner stays loaded while it shows and may be loading its refresh
// at the same time. A full-screen ad gives up loaded when shown, so cache() can fetch the next one
// while it is still up.
struct DesktopAdNetwork::Placement {
    AdPlacementConfig config;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    std::size_t loads = 0;   // loads finished so far
    double presentedAt = 0;  // game seconds; full-screen kinds
    std::unique_ptr<eng::Overlay> overlay;
};

namespace {

constexpr eng::Color4F kPaper{0.94f, 0.95f, 0.98f, 1};
constexpr eng::Color4F kEdge{0.55f, 0.60f, 0.72f, 1};
constexpr eng::Color4F kBadge{0.98f, 0.78f, 0.20f, 1};
constexpr eng::Color4F kFiller{0.78f, 0.82f, 0.90f, 1};
constexpr eng::Color4F kShade{0.04f, 0.05f, 0.10f, 0.92f};
constexpr eng::Color4F kCloseMark{0.15f, 0.15f, 0.20f, 1};

// The game's design size in points: the ads cover its frame.
eng::Size design() { return eng::Director::get().getWinSize(); }

// Painter rectangles are in design points with the origin at the top left.
eng::Rect fromGL(const eng::Rect& r) {
    return {r.minX(), design().height - r.maxY(), r.size.width, r.size.height};
}

}  // namespace

class DesktopAdNetwork::BannerOverlay : public eng::Overlay {
  public:
    BannerOverlay(DesktopAdNetwork& net, Placement& p) : net_(net), p_(p) {}

    void draw(eng::Painter& c) override {
        float h = p_.config.bannerHeight;
        const eng::Size d = design();
        // The banner lies along the bottom edge: 90 points high on a height of 1024, it starts at
        // 934.
        float top = d.height - h;
        c.fillRect({0, top, d.width, h}, kPaper);
        c.fillRect({0, top, d.width, 2}, kEdge);
        c.fillRect({8, top + 8, 34, 18}, kBadge);
        for (int i = 0; i < 3; ++i)
            c.fillRect({60, top + 12 + i * h / 4, 420.0f - i * 90, h / 8}, kFiller);
    }

    // Like a view of its own, the banner gets a touch only when the touch begins on it, and then
    // the whole touch; a touch that began above it stays the game's wherever it moves. Lifting
    // the finger on the banner is a click, which the grown-up gate stands in front of.
    bool handleTouch(eng::Event::Type type, eng::Vec2 p) override {
        bool on = p.y <= p_.config.bannerHeight && p.x >= 0 && p.x <= design().width;
        if (type == eng::Event::Type::Began) {
            owns_ = on;
            return on;
        }
        if (!owns_) return false;
        if (type == eng::Event::Type::Moved) return true;
        owns_ = false;
        if (type == eng::Event::Type::Ended && on) net_.clickThrough(p_);
        return true;
    }

  private:
    DesktopAdNetwork& net_;
    Placement& p_;
    bool owns_ = false;  // the current touch began on the banner
};

class DesktopAdNetwork::FullScreenOverlay : public eng::Overlay {
  public:
    FullScreenOverlay(DesktopAdNetwork& net, Placement& p) : net_(net), p_(p) {}

    void draw(eng::Painter& c) override {
        c.fillRect({0, 0, design().width, design().height}, kShade);
        c.fillRect(fromGL(kAdCard), kPaper);
        c.fillRect({100, 228, 50, 26}, kBadge);
        for (int i = 0; i < 4; ++i)
            c.fillRect({134, 330 + i * 110.0f, 500.0f - i * 60, 50}, kFiller);
        if (!net_.offersClose(p_)) return;
        eng::Rect b = fromGL(kCloseButton);
        c.fillRect(b, kPaper);
        // An X of small squares along both diagonals.
        for (int i = 0; i <= 8; ++i) {
            float d = 8 + i * 4.0f;
            c.fillRect({b.minX() + d, b.minY() + d, 5, 5}, kCloseMark);
            c.fillRect({b.maxX() - d - 5, b.minY() + d, 5, 5}, kCloseMark);
        }
    }

    // Takes every touch that begins while it is up; a touch that ends on the close button, once
    // it is offered, closes it, and one that ends on the ad is a click (behind the gate). The
    // rest of a touch that began before it came up stays the game's, so the game's listener
    // still sees that touch end.
    bool handleTouch(eng::Event::Type type, eng::Vec2 p) override {
        if (type == eng::Event::Type::Began)
            owns_ = true;
        else if (!owns_)
            return false;
        else if (type != eng::Event::Type::Moved)
            owns_ = false;
        if (type != eng::Event::Type::Ended) return true;
        if (kCloseButton.containsPoint(p)) {
            if (net_.offersClose(p_)) net_.close(p_);
        } else if (kAdCard.containsPoint(p)) {
            net_.clickThrough(p_);
        }
        return true;
    }

  private:
    DesktopAdNetwork& net_;
    Placement& p_;
    bool owns_ = false;  // the current touch began on the ad
};

DesktopAdNetwork::DesktopAdNetwork() : DesktopAdNetwork(AdConfig::noFill()) {}

// pacing_ reads config_ because the parameter has been moved from, so config_ must be declared
// before it in the class. timers_ is a bare node that serves as the owner of the timers scheduled
// here.
DesktopAdNetwork::DesktopAdNetwork(AdConfig config)
    : config_(std::move(config)), pacing_(config_.pacing), timers_(eng::Node::create()) {}

double DesktopAdNetwork::now() { return eng::Director::get().getTotalTime(); }

// The Director holds plain pointers to the overlays, and the timer callbacks capture this and the
// placements, so both must be withdrawn before the members go.
DesktopAdNetwork::~DesktopAdNetwork() {
    for (auto& p : placements_)
        if (p->overlay) eng::Director::get().removeOverlay(p->overlay.get());
    eng::Scheduler::get().unscheduleAll(timers_.get());
}

void DesktopAdNetwork::init() {
    if (initialised_) return;
    initialised_ = true;
    pacing_.launched(now());
    for (const auto& pc : config_.placements) {
        auto p = std::make_unique<Placement>();
        p->config = pc;
        if (pc.kind == Kind::Banner)
            p->overlay = std::make_unique<BannerOverlay>(*this, *p);
        else
            p->overlay = std::make_unique<FullScreenOverlay>(*this, *p);
        placements_.push_back(std::move(p));
    }
    const AdPacing::Rules& r = pacing_.rules();
    eng::debugTagged("ads",
                     "desktop network: %zu placements, child-directed, max rating %s; full-screen "
                     "ads from %g s, %g s apart, closable after %g s",
                     placements_.size(), config_.maxAdContentRating.c_str(), r.afterLaunch,
                     r.minInterval, r.closeAfter);
}

// Null for an unknown name, and for any name before init(), while the list is still empty.
DesktopAdNetwork::Placement* DesktopAdNetwork::find(const std::string& name) const {
    for (auto& p : placements_)
        if (p->config.name == name) return p.get();
    return nullptr;
}

void DesktopAdNetwork::cache(const std::string& name) {
    if (!initialised_) {
        eng::logTagged("ads", "cache(%s) before init ignored", name.c_str());
        return;
    }
    Placement* p = find(name);
    if (!p) {
        // Reported like a network would: later, on the main thread.
        eng::Scheduler::get().schedule(
            timers_.get(), "unknown:" + name,
            [this, name](float) {
                // The listener is read when the timer fires, so one detached since cache() is not
                // called.
                if (listener_)
                    listener_->adViewDidFailToReceiveAdWithError(name, "unknown placement");
            },
            0, 0, 0, false);
        return;
    }
    // A repeated request gets no event of its own: the running load will report, or the ad is
    // already there. A refresh calls startLoad() directly because its banner usually still counts
    // as loaded and would be turned away here.
    if (p->loading || p->loaded) return;
    startLoad(*p);
}

void DesktopAdNetwork::startLoad(Placement& p) {
    p.loading = true;
    eng::Scheduler::get().schedule(
        timers_.get(), "load:" + p.config.name, [this, &p](float) { finishLoad(p); }, 0, 0,
        static_cast<float>(p.config.loadDelay), false);
}

void DesktopAdNetwork::finishLoad(Placement& p) {
    p.loading = false;
    // The number is passed before it is raised, so the first load is 0. With fills [true, false],
    // load 0 fills, load 1 reads laterFills[0], and load 2 is held to the same last entry. A
    // refresh that fails also ends the fill before it.
    p.loaded = p.config.fillsLoad(p.loads++);
    if (!p.loaded && p.showing && p.config.kind == Kind::Banner) {
        // Collapsed: no empty box keeps the game's room.
        eng::Director::get().removeOverlay(p.overlay.get());
        // A later refresh that fills only marks the banner as loaded; show() has to be called
        // again to bring it back.
        p.showing = false;
    }
    // Set after either outcome, so a banner that did not fill tries again. With loadDelay 0.5 and
    // refresh 60, loads begin 60.5 s apart.
    if (p.config.kind == Kind::Banner && p.config.refresh > 0)
        eng::Scheduler::get().schedule(
            timers_.get(), "refresh:" + p.config.name,
            [this, &p](float) {
                // cache() may have started a load in the meantime; that load sets the next refresh
                // when it finishes.
                if (!p.loading) startLoad(p);
            },
            0, 0, static_cast<float>(p.config.refresh), false);
    // Events come last, once the flags are settled, so a listener can call show() from inside one.
    if (!listener_) return;
    if (p.loaded)
        listener_->adViewDidReceiveAd(p.config.name);
    else
        listener_->adViewDidFailToReceiveAdWithError(p.config.name, "no fill");
}

void DesktopAdNetwork::show(const std::string& name) {
    Placement* p = initialised_ ? find(name) : nullptr;
    // An unknown, unloaded or already visible placement is ignored without an event.
    if (!p || !p->loaded || p->showing) return;
    if (p->config.kind == Kind::Banner) {
        p->showing = true;
        eng::Director::get().addOverlay(p->overlay.get());
        return;
    }
    for (auto& other : placements_)
        if (other->showing && other->config.kind != Kind::Banner) return;  // one at a time
    const double t = now();
    // A refused ad stays loaded and can be shown once the wait is over. The seconds are rounded
    // up, so 0.2 s left reads as 1 and not 0.
    if (!pacing_.allows(t)) {
        char message[64];
        std::snprintf(message, sizeof message, "paced: no full-screen ad for %.0f s",
                      std::ceil(pacing_.wait(t)));
        if (listener_) listener_->adViewDidFailToReceiveAdWithError(name, message);
        return;
    }
    p->loaded = false;  // a full-screen ad is used up by showing it
    // State and pacing are updated before the event, so a show() made from inside it finds this ad
    // up and is refused.
    p->showing = true;
    p->presentedAt = t;
    pacing_.presented(t);
    if (listener_) listener_->adViewWillPresentScreen(name);
    eng::Director::get().addOverlay(p->overlay.get());
}

bool DesktopAdNetwork::offersClose(const Placement& p) const {
    // presentedAt keeps its value after the ad has gone, so without the showing test a closed ad
    // would still count as closable.
    return p.showing && pacing_.offersClose(p.presentedAt, now());
}

void DesktopAdNetwork::close(Placement& p) {
    if (!p.showing) return;
    // Moves the next permitted time on from the closing. With an interval of 180, an ad presented
    // at 200 allows the next at 380; closed at 230, it puts that off to 410.
    pacing_.closed(now());
    const std::string name = p.config.name;
    // The reward comes before both dismiss events. The listener is tested again for each event
    // because the one before may have led to its removal.
    if (p.config.kind == Kind::Rewarded && listener_)
        listener_->reward(name, p.config.currency, p.config.amount);
    if (listener_) listener_->adViewWillDismissScreen(name);
    eng::Director::get().removeOverlay(p.overlay.get());
    // Cleared before the last event, so a show() from there is no longer blocked by this ad and
    // only the pacing decides.
    p.showing = false;
    if (listener_) listener_->adViewDidDismissScreen(name);
}

// Only reports the click; the banner stays up.
void DesktopAdNetwork::leave(Placement& p) {
    if (listener_) listener_->adViewWillLeaveApplication(p.config.name);
}

void DesktopAdNetwork::clickThrough(Placement& p) {
    gate_.ask([this, &p] { leave(p); });
}

bool DesktopAdNetwork::isAvailable(const std::string& name) {
    Placement* p = find(name);
    if (!p || !p->loaded) return false;
    // A loaded full-screen ad answers false while the pacing wait runs, so the answer can turn
    // true with time alone.
    return p->config.kind == Kind::Banner || pacing_.allows(now());
}

bool DesktopAdNetwork::isShowing(const std::string& name) const {
    Placement* p = find(name);
    return p && p->showing;
}

bool DesktopAdNetwork::offersClose(const std::string& name) const {
    Placement* p = find(name);
    // Banners are left out because their presentedAt stays 0, which would make them look closable.
    return p && p->config.kind != Kind::Banner && offersClose(*p);
}

int DesktopAdNetwork::bannerHeight() {
    const Placement* banner = nullptr;
    for (auto& p : placements_) {
        if (p->config.kind != Kind::Banner || !p->loaded) continue;
        // A visible banner is preferred to one that is merely loaded; between equals the first in
        // the list is kept.
        if (!banner || (p->showing && !banner->showing)) banner = p.get();
    }
    if (!banner) return 0;
    float points = banner->config.bannerHeight;
    eng::View* view = eng::Director::get().getView();
    float frameH = view ? view->getFrameSize().height : 0;
    // Scales design points to the frame: 90 points of a 1024 design in a frame 2048 high give 180.
    // Without a view the points are returned unscaled.
    float pixels = frameH > 0 ? points * frameH / design().height : points;
    return static_cast<int>(std::lround(pixels));
}

int DesktopAdNetwork::bannerHeightInPixels() { return bannerHeight(); }

std::string DesktopAdNetwork::version() { return "frostella-desktop-ads 1.0"; }

}  // namespace plugin
