#include "bridge/desktop/SavedSign.h"

#include <algorithm>

#include "engine/render/BitmapText.h"
#include "engine/render/Painter.h"

namespace bridge {

namespace {
constexpr uint64_t kFadeFrames = 15;
}

SavedSign::~SavedSign() {
    if (added_) eng::Director::get().removeOverlay(this);
}

void SavedSign::show(std::string line1, std::string line2, bool ok, uint64_t frames) {
    frames_ = frames;
    line1_ = std::move(line1);
    line2_ = std::move(line2);
    ok_ = ok;
    shownAt_ = eng::Director::get().getTotalFrames();
    eng::Director::get().addOverlay(this);
    added_ = true;
}

bool SavedSign::isShowing() const {
    // A director reset since show() puts the count behind shownAt_: the difference wraps to a
    // huge value and the sign counts as gone.
    return added_ && eng::Director::get().getTotalFrames() - shownAt_ < frames_;
}

void SavedSign::draw(eng::Painter& c) {
    if (!isShowing()) {
        // Not while the director walks its overlays: after the frame.
        eng::Director::get().runAfterFrame([this] {
            if (isShowing()) return;
            eng::Director::get().removeOverlay(this);
            added_ = false;
        });
        return;
    }
    const uint64_t left = frames_ - (eng::Director::get().getTotalFrames() - shownAt_);
    const float a = std::min(1.0f, static_cast<float>(left) / kFadeFrames);
    const float w = eng::Director::get().getWinSize().width;
    // Right of the settings overlay's column, whose buttons stay in sight.
    const eng::Rect band{120, 150, w - 140, 150};
    c.fillRect(band, ok_ ? eng::Color4F{0.16f, 0.55f, 0.32f, 0.92f * a}
                         : eng::Color4F{0.70f, 0.18f, 0.18f, 0.92f * a});
    c.fillRect({band.minX(), band.minY(), band.size.width, 6}, {1, 1, 1, 0.8f * a});
    const eng::Color4F white{1, 1, 1, a};
    eng::text::drawCentred(c, line1_, {band.minX(), band.minY() + 12, band.size.width, 80}, 7,
                           white);
    eng::text::drawCentred(c, line2_, {band.minX(), band.minY() + 92, band.size.width, 44}, 4,
                           white);
}

}  // namespace bridge
