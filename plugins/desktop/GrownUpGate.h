// The gate in front of anything that would leave the game (the rating prompt, an ad's
// click-through): three numbers written in words ("FOUR, SEVEN, TWO") to be typed on a keypad,
// drawn over the game. A grown-up types them at once; a child who cannot read them passes by
// luck one time in 720 (three different digits typed in order), and pressing one key over and
// over never passes. The third digit decides: the right three run the pass callback; a wrong
// one shows "NOT QUITE" for kSignSeconds (taking no touches) and closes the gate. A tap outside
// the card, Escape or a scene change closes it at once, and the game goes on. The digits come
// from the game's one random source, so a seeded run asks the same numbers.
//
// Journal: {"kind":"gate","op":"ask","digits":"472"} for every ask, and {"op":"answer",
// "result":"right"|"wrong"|"outside"} when the gate is answered or left.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "plugins/desktop/ModalPanel.h"

namespace eng {
class Node;
}

namespace plugin {

class GrownUpGate : public ModalPanel {
  public:
    static constexpr int kDigits = 3;
    static constexpr float kSignSeconds = 0.8f;  // game time the wrong-answer sign stays up

    GrownUpGate();
    ~GrownUpGate() override;

    // Draws new numbers and shows the gate (a gate already up asks anew).
    void ask(std::function<void()> onPass);

    // The digits to type, in order: three different ones, 0..9.
    const std::array<int, kDigits>& digits() const { return digits_; }
    std::string digitText() const;
    int typed() const { return typed_; }
    // The wrong-answer sign is up (the gate closes when it goes).
    bool showsSign() const { return signUp_; }

    // Design points, y down: the card, and the key of a digit.
    static eng::Rect card();
    static eng::Rect key(int digit);

  private:
    void draw(eng::Painter& canvas) override;
    void onTap(eng::Vec2 p) override;
    void press(int digit);

    std::array<int, kDigits> digits_{};
    std::array<int, kDigits> entered_{};
    int typed_ = 0;
    bool signUp_ = false;
    unsigned asks_ = 0;  // tells a sign's timer from a later ask's
    std::function<void()> onPass_;
    eng::RefPtr<eng::Node> timer_;  // owns the sign's timer on the scheduler
};

}  // namespace plugin
