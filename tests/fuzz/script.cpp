// Any bytes as a runner script, line by line as the runner reads them: each line parsed or
// refused with a printable reason, and what parses stays within the runner's bounds.
#include <cmath>

#include "engine/platform/headless/ScriptRunner.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Kind = eng::ScriptCommand::Kind;
    std::string_view input = fuzz::text(data, size);
    while (!input.empty()) {
        size_t end = std::min(input.find('\n'), input.size());
        std::string line(input.substr(0, std::min(end, eng::ScriptRunner::kMaxLineBytes)));
        input.remove_prefix(std::min(end + 1, input.size()));
        eng::ScriptCommand c;
        std::string error;
        if (!eng::ScriptRunner::parseLine(line, &c, error)) {
            fuzz::check(!error.empty(), "a refused line has a reason");
            for (char ch : eng::printable(error))
                fuzz::check(ch >= 0x20 && ch < 0x7f, "the reason prints as ASCII");
            continue;
        }
        fuzz::check(c.frames >= 0 && c.frames <= 5184000, "frames within a day");
        fuzz::check(c.kind != Kind::Drag || c.frames >= 1, "a drag takes a frame at least");
        fuzz::check(c.kind != Kind::Shot || !c.text.empty(), "a shot names its file");
        for (double v : c.at) fuzz::check(std::isfinite(v), "finite coordinates");
    }
    return 0;
}
