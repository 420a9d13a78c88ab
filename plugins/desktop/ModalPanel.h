// What the desktop's gate and rating dialog share: a panel drawn over the game (a director
// overlay) that takes every touch beginning while it is up and acts on where it ends. The rest
// of a touch that began before it came up (the tap that asked for it) stays the game's. Escape
// closes it, as a tap outside does, and so does a scene change: what it asked about is gone. It
// stays above the ads, even one that comes up after it.
// Coordinates here are design points with y down, as the overlay's canvas has them.
#pragma once

#include <string_view>

#include "engine/core/Director.h"

namespace plugin {

class ModalPanel : public eng::Overlay {
  public:
    ~ModalPanel() override;
    bool isShowing() const { return showing_; }

  protected:
    void open();
    void close();
    // A touch that began on the panel has ended at p.
    virtual void onTap(eng::Vec2 p) = 0;

    // A dimmed game, the panel's card, and a button with its label centred.
    static void drawBackdrop(eng::Painter& c, const eng::Rect& card);
    static void drawButton(eng::Painter& c, const eng::Rect& r, std::string_view label, float scale,
                           eng::Color4F fill);

  private:
    bool handleTouch(eng::Event::Type type, eng::Vec2 glPoint) final;
    bool handleKey(eng::KeyCode key) final;
    // The game under it does not scroll either.
    bool handleWheel(eng::Vec2, eng::Vec2) final { return showing_; }
    void sceneChanged() final {
        if (showing_) close();
    }
    bool staysOnTop() const final { return true; }
    bool showing_ = false;
    bool owns_ = false;  // the current touch began on the panel
};

}  // namespace plugin
