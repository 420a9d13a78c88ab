// Runs a headless script: one command a line, '#' starts a comment. Coordinates are design
// points with the origin at the bottom left, y up; touches go through the view like real input.
//
//   wait SECONDS | frames N | tap X Y | down X Y | move X Y | up X Y
//   drag X1 Y1 X2 Y2 SECONDS | shot FILE | dump [FILE] | state [FILE] | echo TEXT
#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class ScriptRunner {
  public:
    // The shared game state for `state`; without one `state` prints {}.
    void setStateProvider(std::function<nlohmann::json()> fn) { state_ = std::move(fn); }
    // Where `dump`, `state` and `echo` print without a file.
    void setOutput(std::ostream* out) { out_ = out; }

    // Runs every line; on a bad line prints "NAME:LINE: message" to stderr and returns false.
    bool run(std::istream& in, const std::string& name);
    // One line (no newline); false with error set when it is bad.
    bool runLine(const std::string& line, std::string& error);

    // Advances the game by n frames.
    static void frames(long n);
    static nlohmann::json dumpScene();

  private:
    bool writeJson(const nlohmann::json& j, const std::string& file, std::string& error);
    std::function<nlohmann::json()> state_;
    std::ostream* out_ = nullptr;
};

}  // namespace eng
