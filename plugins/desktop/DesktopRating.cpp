#include "plugins/desktop/DesktopRating.h"

#include "engine/render/Painter.h"

namespace plugin {

DesktopRatingPrompt::~DesktopRatingPrompt() { eng::Director::get().removeOverlay(this); }

void DesktopRatingPrompt::show(bool force) {
    if (!force) return;
    showing_ = true;
    eng::Director::get().addOverlay(this);  // once: the director keeps an overlay only once
}

void DesktopRatingPrompt::draw(eng::Painter& c) {
    // Painter coordinates: design points, origin top left.
    c.fillRect({0, 0, eng::kDesignWidth, eng::kDesignHeight}, {0, 0, 0, 0.45f});
    c.fillRect({184, 392, 400, 240}, {0.98f, 0.97f, 0.93f, 1});
    c.fillRect({184, 392, 400, 4}, {0.85f, 0.60f, 0.10f, 1});
    // Five stars, as squares.
    for (int i = 0; i < 5; ++i) c.fillRect({224 + i * 68.0f, 470, 48, 48}, {0.98f, 0.78f, 0.2f, 1});
    c.fillRect({284, 560, 200, 40}, {0.55f, 0.75f, 0.95f, 1});
}

// The rest of a touch that began before the prompt came up (the tap that asked for it) stays
// the game's; a touch that begins on the prompt closes it when it ends.
bool DesktopRatingPrompt::handleTouch(eng::Event::Type type, eng::Vec2) {
    if (type == eng::Event::Type::Began) owns_ = true;
    else if (!owns_) return false;
    else if (type != eng::Event::Type::Moved) owns_ = false;
    if (type == eng::Event::Type::Ended) {
        showing_ = false;
        eng::Director::get().removeOverlay(this);
    }
    return true;
}

}  // namespace plugin
