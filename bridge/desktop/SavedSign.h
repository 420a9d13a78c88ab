// The desktop host's notice that a share was saved (or could not be): a band across the top of
// the window, drawn over the game (a director overlay) for kFrames game frames after show(),
// fading out over the last quarter second. It takes no touches: the game goes on under it. It
// sits above every activity's girl (her face stays in sight) and right of the settings
// overlay's column; a line too long for the band is drawn smaller, so it always fits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Director.h"

namespace bridge {

class SavedSign : public eng::Overlay {
  public:
    static constexpr uint64_t kFrames = 120;  // 2 s at 60 frames a second

    ~SavedSign() override;
    // Replaces a sign still up; ok chooses the colours of success or failure.
    void show(std::string line1, std::string line2, bool ok, uint64_t frames = kFrames);
    // Counted in game frames, so it holds while the director draws nothing (headless runs).
    bool isShowing() const;
    const std::string& text() const { return line1_; }

    void draw(eng::Painter& canvas) override;

    // Design points, y down.
    static eng::Rect band();
    // The text scale at which a line fits the band with a margin each side: `wanted` when it
    // fits, else smaller.
    static float fitScale(std::string_view line, float wanted);

  private:
    uint64_t shownAt_ = 0;
    uint64_t frames_ = kFrames;
    bool added_ = false;
    bool ok_ = true;
    std::string line1_, line2_;
};

}  // namespace bridge
