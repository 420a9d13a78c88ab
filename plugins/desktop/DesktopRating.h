// The desktop rating prompt: behind the grown-up gate, a dialog over the middle of the window
// (a director overlay, outside the game's scene) asking for a rating, with two large buttons,
// "RATE FROSTELLA" and "NOT NOW". Either, or a tap outside the card, closes it; the desktop has
// no store page to open, so rating is journaled ({"kind":"rating","op":"rate"}) and logged. Only
// a forced request shows it: the desktop keeps none of the launch or usage counts that a store's
// own prompt would wait for.
#pragma once

#include "plugins/Rating.h"
#include "plugins/desktop/GrownUpGate.h"
#include "plugins/desktop/ModalPanel.h"

namespace plugin {

class DesktopRatingPrompt : public RatingPrompt, public ModalPanel {
  public:
    void init(const char* config) override {}
    void show(bool force) override;
    const GrownUpGate& gate() const { return gate_; }

    // Design points, y down.
    static eng::Rect card();
    static eng::Rect rateButton();
    static eng::Rect notNowButton();

  private:
    void draw(eng::Painter& canvas) override;
    void onTap(eng::Vec2 p) override;
    GrownUpGate gate_;
};

}  // namespace plugin
