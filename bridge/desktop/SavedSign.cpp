#include "bridge/desktop/SavedSign.h"

#include <algorithm>

#include "engine/render/BitmapText.h"
#include "engine/render/Painter.h"

namespace bridge {

namespace {
constexpr uint64_t kFadeFrames = 15;
constexpr float kMargin = 16;  // design points between a line and the band's ends
constexpr float kLine1Scale = 7, kLine2Scale = 4;
}  // namespace

eng::Rect SavedSign::band() {
    // Right of the settings overlay's column, whose buttons stay in sight, and above the girls'
    // heads (the dress-up girl's face begins about 140 points below the top).
    const float w = eng::Director::get().getWinSize().width;
    return {120, 10, w - 130, 100};
}

float SavedSign::fitScale(std::string_view line, float wanted) {
    const float room = band().size.width - 2 * kMargin;
    const float at = eng::text::width(line, wanted);
    if (at <= room || at <= 0) return wanted;
    // A typeface's sizes are not exact multiples of each other: shrink until the line fits.
    float scale = wanted * room / at;
    for (int i = 0; i < 20 && eng::text::width(line, scale) > room; ++i) scale *= 0.98f;
    return scale;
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
    const eng::Rect b = band();
    c.fillRect(b, ok_ ? eng::Color4F{0.16f, 0.55f, 0.32f, 0.92f * a}
                      : eng::Color4F{0.70f, 0.18f, 0.18f, 0.92f * a});
    c.fillRect({b.minX(), b.minY(), b.size.width, 6}, {1, 1, 1, 0.8f * a});
    const eng::Color4F white{1, 1, 1, a};
    eng::text::drawCentred(c, line1_, {b.minX(), b.minY() + 8, b.size.width, 56},
                           fitScale(line1_, kLine1Scale), white);
    eng::text::drawCentred(c, line2_, {b.minX(), b.minY() + 64, b.size.width, 32},
                           fitScale(line2_, kLine2Scale), white);
}

}  // namespace bridge
