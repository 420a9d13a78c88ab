// The gate in front of anything that would leave the game (the rating prompt): a sum written in
// words ("WHAT IS SEVEN PLUS FIVE?") with three large answer buttons, drawn over the game. A
// young child, who cannot read it, passes only by luck, one time in three, and a wrong guess
// closes it. The right answer runs the pass callback; a wrong one, or a tap outside the card,
// closes the gate and the game goes on. The sum comes from the game's one random source, so a
// seeded run asks the same question.
#pragma once

#include <array>
#include <functional>

#include "plugins/desktop/ModalPanel.h"

namespace plugin {

class GrownUpGate : public ModalPanel {
  public:
    static constexpr int kButtons = 3;

    // Draws a new sum and shows the gate (a gate already up asks anew).
    void ask(std::function<void()> onPass);

    int left() const { return a_; }
    int right() const { return b_; }
    int answer(int button) const { return answers_[static_cast<size_t>(button)]; }
    int rightButton() const;
    // Design points, y down.
    static eng::Rect card();
    static eng::Rect button(int i);

  private:
    void draw(eng::Painter& canvas) override;
    void onTap(eng::Vec2 p) override;

    int a_ = 0, b_ = 0;
    std::array<int, kButtons> answers_{};
    std::function<void()> onPass_;
};

}  // namespace plugin
