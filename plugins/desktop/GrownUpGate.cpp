/*
 * Asks for three random digits and runs a callback once they are typed in the right order. ask()
 * draws the digits, clears the typing state and opens the panel; onTap() turns a tap into a digit,
 * and press() judges the answer at the last one. After a wrong answer signUp_ freezes the keypad
 * until a scheduler timer closes the gate, and asks_ ties that timer to the ask it came from.
 */
#include "plugins/desktop/GrownUpGate.h"

#include <string>
#include <utility>

#include "engine/base/Journal.h"
#include "engine/base/Random.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/render/BitmapText.h"
#include "engine/render/Painter.h"

namespace plugin {

namespace {

const char* const kNumberWords[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                    "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

constexpr eng::Color4F kInk{0.12f, 0.14f, 0.30f, 1};
constexpr eng::Color4F kKey{0.20f, 0.42f, 0.80f, 1};
constexpr eng::Color4F kWrong{0.80f, 0.20f, 0.22f, 1};

// The keypad: 1 2 3 / 4 5 6 / 7 8 9 / 0 in the middle of the last row, as on a phone.
constexpr float kKeyW = 150, kKeyH = 80, kKeyGap = 20, kRowGap = 16, kPadTop = 300;

void journal(const char* result) {
    eng::Journal::get().write("gate", {{"op", "answer"}, {"result", result}});
}

}  // namespace

GrownUpGate::GrownUpGate() : timer_(eng::Node::create()) {}

// The sign's timer callback captures this, so it must be off the scheduler before the gate is
// gone.
GrownUpGate::~GrownUpGate() { eng::Scheduler::get().unscheduleAll(timer_.get()); }

void GrownUpGate::ask(std::function<void()> onPass) {
    onPass_ = std::move(onPass);
    auto& random = eng::Random::get();
    // Three different digits, each place uniform over 0..9: the i-th is drawn from the ten
    // less those already taken.
    std::array<int, 10> left{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Draws of 4, 4, 2 give the digits 4, 0, 2: the first swap moves the 0 to place 4, where the
    // second draw finds it.
    for (int i = 0; i < kDigits; ++i) {
        const int at = random.intInRange(i, 9);
        std::swap(left[static_cast<size_t>(i)], left[static_cast<size_t>(at)]);
        digits_[static_cast<size_t>(i)] = left[static_cast<size_t>(i)];
    }
    typed_ = 0;
    signUp_ = false;
    ++asks_;
    eng::Scheduler::get().unscheduleAll(timer_.get());
    eng::Journal::get().write("gate", {{"op", "ask"}, {"digits", digitText()}});
    open();
}

std::string GrownUpGate::digitText() const {
    std::string s;
    for (int d : digits_) s += static_cast<char>('0' + d);
    return s;
}

eng::Rect GrownUpGate::card() { return {54, 162, 660, 700}; }

eng::Rect GrownUpGate::key(int digit) {
    // Digit 5 has place 4, so row 1, column 1 and its corner at (309, 558); 0 has place 10, so row
    // 3, column 1.
    const int at = digit == 0 ? 10 : digit - 1;  // 0 under 8
    const int row = at / 3, column = at % 3;
    const eng::Rect c = card();
    const float left = c.minX() + (c.size.width - 3 * kKeyW - 2 * kKeyGap) / 2;
    return {left + static_cast<float>(column) * (kKeyW + kKeyGap),
            c.minY() + kPadTop + static_cast<float>(row) * (kKeyH + kRowGap), kKeyW, kKeyH};
}

void GrownUpGate::draw(eng::Painter& c) {
    const eng::Rect k = card();
    drawBackdrop(c, k);
    eng::text::drawCentred(c, "FOR GROWN-UPS", {k.minX(), k.minY() + 24, k.size.width, 50}, 6,
                           {0.80f, 0.25f, 0.35f, 1});
    eng::text::drawCentred(c, "TYPE THESE NUMBERS:", {k.minX(), k.minY() + 96, k.size.width, 36}, 4,
                           kInk);
    std::string words;
    for (int i = 0; i < kDigits; ++i)
        words += std::string(i ? ", " : "") + kNumberWords[digits_[static_cast<size_t>(i)]];
    eng::text::drawCentred(c, words, {k.minX(), k.minY() + 140, k.size.width, 50}, 5, kInk);

    const float slotW = 64, slotGap = 20;
    // The slots and their gaps are 232 points wide, centred on x 384, so the first begins at 268.
    const float slotsLeft = k.midX() - (kDigits * slotW + (kDigits - 1) * slotGap) / 2;
    const eng::Rect slots{slotsLeft, k.minY() + 200, kDigits * slotW + (kDigits - 1) * slotGap, 72};
    if (signUp_) {
        eng::text::drawCentred(c, "NOT QUITE", slots, 7, kWrong);
    } else {
        for (int i = 0; i < kDigits; ++i) {
            const eng::Rect slot{slotsLeft + static_cast<float>(i) * (slotW + slotGap),
                                 slots.minY(), slotW, slots.size.height};
            c.fillRect(slot, {0.86f, 0.88f, 0.94f, 1});
            if (i < typed_)
                eng::text::drawCentred(
                    c, std::string(1, static_cast<char>('0' + entered_[static_cast<size_t>(i)])),
                    slot, 7, kInk);
        }
    }
    // The keys turn grey while the sign is up, when onTap() ignores them.
    for (int d = 0; d <= 9; ++d)
        drawButton(c, key(d), std::string(1, static_cast<char>('0' + d)), 7,
                   signUp_ ? eng::Color4F{0.55f, 0.58f, 0.66f, 1} : kKey);
}

void GrownUpGate::onTap(eng::Vec2 p) {
    if (signUp_) return;  // the sign goes by itself
    if (!card().containsPoint(p)) {
        journal("outside");
        close();
        return;
    }
    // The keys lie apart, so at most one holds the point; a tap in a gap types nothing.
    for (int d = 0; d <= 9; ++d)
        if (key(d).containsPoint(p)) {
            press(d);
            return;
        }
}

void GrownUpGate::press(int digit) {
    // ask() sets typed_ back to 0, and the third digit either closes the gate or puts up the sign
    // that blocks taps, so the index stays below kDigits.
    entered_[static_cast<size_t>(typed_++)] = digit;
    if (typed_ < kDigits) return;
    if (entered_ == digits_) {
        journal("right");
        // Closed before the callback runs, so a dialog it opens comes up with the gate already
        // gone.
        close();
        if (onPass_) onPass_();
        return;
    }
    journal("wrong");
    signUp_ = true;
    // A later ask() raises asks_, so a timer from this wrong answer cannot close the newer
    // question.
    const unsigned ask = asks_;
    eng::Scheduler::get().schedule(
        timer_.get(), "sign",
        [this, ask](float) {
            if (ask != asks_ || !signUp_) return;
            signUp_ = false;
            close();
        },
        0, 0, kSignSeconds, false);
}

}  // namespace plugin
