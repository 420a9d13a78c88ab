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

// One parsed line of a script.
struct ScriptCommand {
    enum class Kind { None, Wait, Frames, Tap, Down, Move, Up, Drag, Shot, Dump, State, Echo };
    Kind kind = Kind::None;  // None: a blank or comment line
    double at[4] = {};       // tap, down, move, up: x y; drag: x1 y1 x2 y2
    long frames = 0;         // wait, frames, drag (at least 1)
    std::string text;        // shot, dump, state: the file (empty: print); echo: the text
};

class ScriptRunner {
  public:
    // Exit statuses of the runner: every line ran; a command could not write its output (or the
    // journal could not be written); the script is bad or cannot be read.
    static constexpr int kOk = 0, kWriteFailed = 1, kBadScript = 2;
    // Scripts longer than this are refused before they are read; so are lines longer than
    // kMaxLineBytes.
    static constexpr size_t kMaxScriptBytes = size_t{16} << 20;
    static constexpr size_t kMaxLineBytes = 4096;

    // The shared game state for `state`; without one `state` prints {}.
    void setStateProvider(std::function<nlohmann::json()> fn) { state_ = std::move(fn); }
    // Where `dump`, `state` and `echo` print without a file.
    void setOutput(std::ostream* out) { out_ = out; }

    // Runs every line. On a bad line, a failed write or a failed journal write prints
    // "NAME:LINE: message" to stderr (bytes that are not printable ASCII escaped) and returns
    // false; failureStatus() then says which.
    bool run(std::istream& in, const std::string& name);
    int failureStatus() const { return failure_; }
    // Runs a script file and gives the exit status. A name that is empty, a file that is missing,
    // not a regular file, larger than kMaxScriptBytes or unreadable is kBadScript, with a message.
    int runFile(const std::string& path);
    // One line (no newline); false with error set when it is bad or its command failed.
    bool runLine(const std::string& line, std::string& error);
    // Parses one line without running it; false with error set when it is bad.
    static bool parseLine(const std::string& line, ScriptCommand* out, std::string& error);

    // Advances the game by n frames.
    static void frames(long n);
    static nlohmann::json dumpScene();

  private:
    bool execute(const ScriptCommand& c, std::string& error);
    bool writeJson(const nlohmann::json& j, const std::string& file, std::string& error);
    bool fail(int status, const std::string& name, int line, const std::string& message);

    std::function<nlohmann::json()> state_;
    std::ostream* out_ = nullptr;
    int failure_ = kOk;
    bool writeFailed_ = false;  // set by execute when the failing command was a write
};

}  // namespace eng
