// The native side of bench/web: the walk of bench/web/screens.script played by the headless
// runner's own script commands on the launched game, drawing every frame, and each "#@ time
// NAME" ... "#@ end" block timed. The browser plays the very same lines (bench/web/frames.mjs),
// so the two figures of a screen are the same work.
//
// One benchmark per block, BM_WebScreen/NAME, each walking from a fresh launch; counters
// "ms_per_frame" (the block's wall time over its frames, touch handling included) and "frames".
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "support/BenchGame.h"

namespace {

using eng::ScriptCommand;
using eng::ScriptRunner;

const std::filesystem::path kScript =
    std::filesystem::path(__FILE__).parent_path() / "web" / "screens.script";

struct Block {
    std::string name;
    size_t begin = 0, end = 0;  // line numbers [begin, end) of the timed commands
};

std::vector<std::string> scriptLines() {
    std::ifstream in(kScript);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<Block> blocks(const std::vector<std::string>& lines) {
    std::vector<Block> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("#@ time ", 0) == 0) out.push_back({lines[i].substr(8), i + 1, 0});
        if (lines[i].rfind("#@ end", 0) == 0 && !out.empty()) out.back().end = i;
    }
    return out;
}

// The frames a command advances (a tap is one, a drag one a move).
long framesOf(const std::string& line) {
    ScriptCommand c;
    std::string error;
    if (!ScriptRunner::parseLine(line, &c, error)) return 0;
    switch (c.kind) {
        case ScriptCommand::Kind::Wait:
        case ScriptCommand::Kind::Frames:
        case ScriptCommand::Kind::Drag:
            return c.frames;
        case ScriptCommand::Kind::Tap:
            return 1;
        default:
            return 0;
    }
}

void timeBlock(benchmark::State& state, const std::vector<std::string>& lines, Block block) {
    for (auto _ : state) {
        bench::Game game;
        if (!game.launched()) {
            state.SkipWithError("the game did not launch (is the content built?)");
            return;
        }
        eng::Director::get().setRenderEnabled(true);
        ScriptRunner runner;
        std::ostringstream sink;
        runner.setOutput(&sink);
        std::string error;
        for (size_t i = 0; i < block.begin; ++i) {
            if (!runner.runLine(lines[i], error)) {
                state.SkipWithError(
                    (kScript.string() + ":" + std::to_string(i + 1) + ": " + error).c_str());
                return;
            }
        }
        long frames = 0;
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = block.begin; i < block.end; ++i) {
            runner.runLine(lines[i], error);
            frames += framesOf(lines[i]);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.counters["ms_per_frame"] = frames ? ms / static_cast<double>(frames) : 0;
        state.counters["frames"] = static_cast<double>(frames);
    }
}

const bool kRegistered = [] {
    const std::vector<std::string> lines = scriptLines();
    for (const Block& b : blocks(lines))
        benchmark::RegisterBenchmark(("BM_WebScreen/" + b.name).c_str(), timeBlock, lines, b)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
