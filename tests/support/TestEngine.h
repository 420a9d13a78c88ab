// A fresh engine for a test: headless 768 x 1024 frame (or another size), a view, silent
// audio, a temporary writable directory, the journal captured in memory, rendering off unless
// asked for. Everything is reset again when the fixture ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/input/Touch.h"

namespace eng {
class HeadlessPlatform;
class View;
}  // namespace eng

namespace test {

class TestEngine {
  public:
    explicit TestEngine(eng::Size frame = {768, 1024}, bool render = false);
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    // Advances n frames of 1/60 s.
    void frames(long n);
    void seconds(double s) { frames(static_cast<long>(s * 60 + 0.5)); }
    // Touches at design points (origin bottom left), through the view like real input.
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void tap(float x, float y);  // down, one frame, up

    const std::string& dataDir() const { return dataDir_; }
    // Journal entries of one kind (all kinds when empty), in order: a copy, for reading a few.
    std::vector<nlohmann::json> journal(const std::string& kind = "") const;
    // Entries of one kind (all kinds when empty) that match, counted in place: a test that asks
    // after every touch would copy the whole journal each time.
    int count(const std::string& kind,
              const std::function<bool(const nlohmann::json&)>& match = {}) const;
    // Sound effects started with this file; with `loop`, only those that loop or only those that
    // do not.
    int effects(const std::string& file, std::optional<bool> loop = {}) const;
    int praises() const;  // effects of the seven praise clips
    void clearJournal();

  private:
    std::unique_ptr<eng::HeadlessPlatform> platform_;
    std::string dataDir_;
};

// A unique empty directory below the system's temporary directory.
std::string makeTempDir(const std::string& prefix);

// The whole file as it is on disk; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);

}  // namespace test
