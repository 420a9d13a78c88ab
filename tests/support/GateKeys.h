// Answering the grown-up gate through real touches on its keypad (768 x 1024 design points).
#pragma once

#include <string>

#include "plugins/desktop/GrownUpGate.h"
#include "support/TestEngine.h"

namespace test {

// Taps the keys of the digits in turn.
inline void typeOnGate(TestEngine& engine, const std::string& digits) {
    for (char d : digits) {
        const eng::Rect k = plugin::GrownUpGate::key(d - '0');  // y down
        engine.tap(k.midX(), 1024 - k.midY());
    }
}
inline void passGate(TestEngine& engine, const plugin::GrownUpGate& gate) {
    typeOnGate(engine, gate.digitText());
}
// The first digits right and the last one wrong: a wrong answer that a look at the first keys
// would not tell from the right one.
inline std::string wrongAnswer(const plugin::GrownUpGate& gate) {
    std::string s = gate.digitText();
    s.back() = static_cast<char>('0' + (s.back() - '0' + 1) % 10);
    return s;
}

}  // namespace test
