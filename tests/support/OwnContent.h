// Fixtures and tables more than one test file shares.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace test {

// A test's own content directory (in the engine's data directory) with the engine's log lines
// captured: what a test writes there is what the engine loads by name.
class OwnContentTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Writes `bytes` as the content file `name`.
    void write(const std::string& name, const std::string& bytes);

    TestEngine engine_;
    std::string content_;
    std::vector<std::string> logs_;
};

// The sound switch (the title's speaker or the overlay's), pressed three times from on: what
// each press leaves (the shared `music`, the button's picture, the effects and music volumes).
struct SpeakerStep {
    int music;
    const char* picture;
    float effects, musicVolume;
};
inline constexpr SpeakerStep kSpeakerSteps[] = {
    {0, "Speaker-Off.png", 0, 0}, {1, "Speaker-On.png", 1, 0.2f}, {0, "Speaker-Off.png", 0, 0}};

}  // namespace test
