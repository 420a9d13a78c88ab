/*
 * Asks for the sum of two numbers from 3 to 9 and runs a stored callback on the right answer.
 * ask() draws the operands, fills the answers and opens the panel. draw() and onTap() then read
 * the same operands, answers and button rectangles, so they must stay in step.
 */
#include "plugins/desktop/GrownUpGate.h"

#include <algorithm>
#include <string>

#include "engine/base/Journal.h"
#include "engine/base/Random.h"
#include "engine/render/BitmapText.h"
#include "engine/render/Painter.h"

namespace plugin {

namespace {

const char* const kNumberWords[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                    "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

void journal(const char* result) {
    eng::Journal::get().write("gate", {{"op", "answer"}, {"result", result}});
}

}  // namespace

void GrownUpGate::ask(std::function<void()> onPass) {
    onPass_ = std::move(onPass);
    auto& random = eng::Random::get();
    a_ = random.intInRange(3, 9);
    b_ = random.intInRange(3, 9);
    const int sum = a_ + b_;
    // Two wrong answers near the sum, distinct and different from it.
    const int first = sum + random.intInRange(1, 3) * (random.intInRange(0, 1) ? 1 : -1);
    // Lies on the other side of the sum from first, so the two cannot be equal: for 7 + 5 = 12, if
    // first is 14, second is 9, 10 or 11. The smallest sum is 6, so no answer falls below 3.
    int second = sum + random.intInRange(1, 3) * (first > sum ? -1 : 1);
    // Places the answers in a cycle from a random button: at = 2 puts the sum in button 2, first
    // in 0 and second in 1.
    const int at = random.intInRange(0, kButtons - 1);
    answers_[static_cast<size_t>(at)] = sum;
    answers_[static_cast<size_t>((at + 1) % kButtons)] = first;
    answers_[static_cast<size_t>((at + 2) % kButtons)] = second;
    eng::Journal::get().write("gate", {{"op", "ask"}, {"a", a_}, {"b", b_}});
    open();
}

// Before the first ask() the operands and answers are all 0, so this gives 0.
int GrownUpGate::rightButton() const {
    return static_cast<int>(std::find(answers_.begin(), answers_.end(), a_ + b_) -
                            answers_.begin());
}

eng::Rect GrownUpGate::card() { return {54, 262, 660, 500}; }

eng::Rect GrownUpGate::button(int i) {
    const eng::Rect c = card();
    // Equal gaps at the edges and between buttons: (660 - 3 * 180) / 4 = 30, so the buttons start
    // at x 84, 294 and 504.
    const float w = 180, gap = (c.size.width - kButtons * w) / (kButtons + 1);
    return {c.minX() + gap + static_cast<float>(i) * (w + gap), c.minY() + 300, w, 150};
}

void GrownUpGate::draw(eng::Painter& c) {
    const eng::Rect k = card();
    drawBackdrop(c, k);
    const eng::Color4F ink{0.12f, 0.14f, 0.30f, 1};
    eng::text::drawCentred(c, "FOR GROWN-UPS", {k.minX(), k.minY() + 30, k.size.width, 50}, 6,
                           {0.80f, 0.25f, 0.35f, 1});
    eng::text::drawCentred(c, "WHAT IS", {k.minX(), k.minY() + 110, k.size.width, 50}, 5, ink);
    const std::string sum = std::string(kNumberWords[a_]) + " PLUS " + kNumberWords[b_] + "?";
    eng::text::drawCentred(c, sum, {k.minX(), k.minY() + 180, k.size.width, 60}, 6, ink);
    for (int i = 0; i < kButtons; ++i)
        drawButton(c, button(i), std::to_string(answers_[static_cast<size_t>(i)]), 10,
                   {0.20f, 0.42f, 0.80f, 1});
}

void GrownUpGate::onTap(eng::Vec2 p) {
    if (!card().containsPoint(p)) {
        journal("outside");
        close();
        return;
    }
    for (int i = 0; i < kButtons; ++i) {
        if (!button(i).containsPoint(p)) continue;
        const bool right = answers_[static_cast<size_t>(i)] == a_ + b_;
        journal(right ? "right" : "wrong");
        // Closes before the callback runs, since the callback may open another panel, as the
        // rating prompt's does.
        close();
        if (right && onPass_) onPass_();
        return;
    }
}

}  // namespace plugin
