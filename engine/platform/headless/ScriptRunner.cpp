/*
 * Turns script text into engine calls. run() reads a stream line by line, and runLine() parses
 * each line into a ScriptCommand and executes it at once, so the commands before a bad line have
 * already taken effect. Touches are converted from design points to frame pixels and handed to the
 * view, while game frames advance through frames(). Errors travel up as false plus a message, and
 * writeFailed_ tells run() whether to report a write failure or a bad script.
 */
#include "engine/platform/headless/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"

namespace eng {
namespace {

// Every scripted touch shares this id, so a script drives one finger: a tap between down and up
// reuses the id already pressed.
constexpr int kTouchId = 0;

std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" is refused by the end check;
    // isfinite turns away "inf", "nan" and overflows such as "1e999".
    return end && *end == '\0' && std::isfinite(out);
}

// Design point -> frame pixel (top-left origin), the way a platform reports touches.
Vec2 toFrame(double x, double y) {
    View* view = Director::get().getView();
    Size design = Director::get().getWinSize();
    Size frame = view ? view->getFrameSize() : design;
    // Scales each axis on its own and flips y. With a 640 x 960 design and a 320 x 480 frame,
    // (100, 900) becomes (50, 30).
    return {static_cast<float>(x * frame.width / design.width),
            static_cast<float>((design.height - y) * frame.height / design.height)};
}

void touch(Event::Type type, double x, double y) {
    View* view = Director::get().getView();
    if (!view) return;
    Vec2 p = toFrame(x, y);
    switch (type) {
        case Event::Type::Began:
            view->handleTouchBegan(kTouchId, p);
            break;
        case Event::Type::Moved:
            view->handleTouchMoved(kTouchId, p);
            break;
        case Event::Type::Ended:
            view->handleTouchEnded(kTouchId, p);
            break;
        case Event::Type::Cancelled:
            view->handleTouchCancelled(kTouchId, p);
            break;
    }
}

}  // namespace

void ScriptRunner::frames(long n) {
    for (long i = 0; i < n; ++i) Director::get().mainLoop();
}

nlohmann::json ScriptRunner::dumpScene() {
    Director& d = Director::get();
    Scene* scene = d.getRunningScene();
    nlohmann::json j;
    std::string cls;
    // The scene's first child names the screen; an empty scene reports its own class, and no
    // running scene gives null.
    if (scene)
        cls = scene->getChildren().empty() ? scene->className()
                                           : scene->getChildren().front()->className();
    j["scene"] = scene ? nlohmann::json(cls) : nlohmann::json(nullptr);
    j["time"] = d.getTotalTime();
    j["dispatcher"] = EventDispatcher::get().isEnabled();
    j["root"] = scene ? scene->dump() : nlohmann::json(nullptr);
    return j;
}

bool ScriptRunner::writeJson(const nlohmann::json& j, const std::string& file, std::string& error) {
    // Writes everything on one line. The replace handler substitutes bytes that are not valid
    // UTF-8, where the default would throw.
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (file.empty()) {
        std::ostream& out = out_ ? *out_ : std::cout;
        out << text << std::endl;
        return true;
    }
    text += '\n';
    std::string why;
    if (!FileUtils::writeFileAtomic(file, text.data(), text.size(), &why)) {
        error = "cannot write " + file + ": " + why;
        writeFailed_ = true;
        return false;
    }
    return true;
}

bool ScriptRunner::parseLine(const std::string& raw, ScriptCommand* out, std::string& error) {
    using Kind = ScriptCommand::Kind;
    ScriptCommand c;
    // The comment is cut before anything else is read, so neither echo text nor a file name can
    // contain '#'. Without one, find gives npos and the whole line is kept.
    std::string line = raw.substr(0, raw.find('#'));
    auto w = split(line);
    if (w.empty()) {
        *out = c;
        return true;
    }
    const std::string& cmd = w[0];
    std::vector<double> n;
    // Insists on the exact count (w[0] is the command itself), so a missing or an extra argument
    // fails the line.
    auto numbers = [&](size_t count) {
        if (w.size() != count + 1) {
            error = cmd + " takes " + std::to_string(count) + " number(s)";
            return false;
        }
        n.clear();
        for (size_t i = 1; i < w.size(); ++i) {
            double v;
            if (!toNumber(w[i], v)) {
                error = "not a number: " + w[i];
                return false;
            }
            n.push_back(v);
        }
        return true;
    };
    // Cuts the argument from the line instead of joining words, which keeps inner spaces: "echo a
    // b" yields "a  b". The '\r' of a CRLF file is trimmed at the end.
    auto rest = [&]() {
        size_t p = line.find(cmd) + cmd.size();
        std::string r = line.substr(p);
        size_t a = r.find_first_not_of(" \t"), b = r.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : r.substr(a, b - a + 1);
    };
    // Seconds -> whole frames, at most a day of game time per command.
    auto framesFor = [&](double seconds, long& frames) {
        if (seconds < 0 || seconds > 86400) {
            error = "seconds out of range: " + std::to_string(seconds);
            return false;
        }
        // Rounds to the nearest frame, so a wait shorter than half a frame runs none. The range
        // check above keeps the result within long.
        frames = std::lround(seconds / Director::kFrameTime);
        return true;
    };
    static const std::pair<const char*, Kind> kPoints[] = {
        {"tap", Kind::Tap}, {"down", Kind::Down}, {"move", Kind::Move}, {"up", Kind::Up}};
    static const std::pair<const char*, Kind> kFiles[] = {
        {"shot", Kind::Shot}, {"dump", Kind::Dump}, {"state", Kind::State}, {"echo", Kind::Echo}};

    if (cmd == "wait") {
        c.kind = Kind::Wait;
        if (!numbers(1) || !framesFor(n[0], c.frames)) return false;
    } else if (cmd == "frames") {
        c.kind = Kind::Frames;
        if (!numbers(1)) return false;
        // The range and whole-number tests come before the cast, which would otherwise turn 2.5
        // into 2 silently.
        if (n[0] < 0 || n[0] > 5184000 || n[0] != std::floor(n[0])) {
            error = "frames takes a whole number from 0 to 5184000";
            return false;
        }
        c.frames = static_cast<long>(n[0]);
    } else if (cmd == "drag") {
        c.kind = Kind::Drag;
        if (!numbers(5) || !framesFor(n[4], c.frames)) return false;
        // A drag of 0 seconds still gets one frame, so execute() sends at least one move, which
        // lands on the end point.
        c.frames = std::max(c.frames, 1L);
        std::copy(n.begin(), n.begin() + 4, c.at);
    } else {
        for (const auto& [word, kind] : kPoints) {
            if (cmd != word) continue;
            c.kind = kind;
            if (!numbers(2)) return false;
            c.at[0] = n[0];
            c.at[1] = n[1];
        }
        for (const auto& [word, kind] : kFiles) {
            if (cmd != word) continue;
            c.kind = kind;
            c.text = rest();
        }
        // Blank lines returned earlier, so a kind still None here means no table held the word.
        if (c.kind == Kind::None) {
            error = "unknown command: " + cmd;
            return false;
        }
        // Only shot insists on a name; dump and state print when theirs is empty.
        if (c.kind == Kind::Shot && c.text.empty()) {
            error = "shot takes a file name";
            return false;
        }
    }
    *out = std::move(c);
    return true;
}

bool ScriptRunner::execute(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::None:
            break;
        case Kind::Wait:
        case Kind::Frames:
            frames(c.frames);
            break;
        case Kind::Tap:
            touch(Event::Type::Began, c.at[0], c.at[1]);
            // The game runs one frame with the finger down. None follows the release, so anything
            // that needs an update waits for the next command that runs frames.
            frames(1);
            touch(Event::Type::Ended, c.at[0], c.at[1]);
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            touch(c.kind == Kind::Down   ? Event::Type::Began
                  : c.kind == Kind::Move ? Event::Type::Moved
                                         : Event::Type::Ended,
                  c.at[0], c.at[1]);
            break;
        case Kind::Drag:
            touch(Event::Type::Began, c.at[0], c.at[1]);
            for (long i = 1; i <= c.frames; ++i) {
                frames(1);
                // t ends at exactly 1. Over 4 frames from x 0 to 100 the moves go to 25, 50, 75
                // and 100, each sent after its frame, so the last move and the release arrive with
                // no frame between them.
                double t = static_cast<double>(i) / static_cast<double>(c.frames);
                touch(Event::Type::Moved, c.at[0] + (c.at[2] - c.at[0]) * t,
                      c.at[1] + (c.at[3] - c.at[1]) * t);
            }
            touch(Event::Type::Ended, c.at[2], c.at[3]);
            break;
        case Kind::Shot: {
            // A shot is the runner's, not the game's: written without a journal line. It has
            // the design's size whatever the frame's (a frame of another size is drawn again).
            Director& d = Director::get();
            const bool same = d.frameSizeInPixels() == d.getWinSize();
            // With rendering off, the frame is drawn on request before it is encoded.
            if (same && !d.isRenderEnabled()) d.render();
            Image designFrame;
            if (!same) designFrame = d.drawDesignFrame();
            std::vector<uint8_t> png;
            std::string why;
            // The file is written only if encoding succeeded; both steps report through the same
            // why.
            if (!encodePng(same ? d.frame() : designFrame, 1, &png, &why) ||
                !FileUtils::writeFileAtomic(c.text, png.data(), png.size(), &why)) {
                error = "cannot write " + c.text + ": " + why;
                writeFailed_ = true;
                return false;
            }
            break;
        }
        case Kind::Dump:
            return writeJson(dumpScene(), c.text, error);
        case Kind::State:
            // Calling an empty std::function would throw, hence the test for a provider.
            return writeJson(state_ ? state_() : nlohmann::json::object(), c.text, error);
        case Kind::Echo: {
            std::ostream& out = out_ ? *out_ : std::cout;
            out << c.text << std::endl;
            break;
        }
    }
    return true;
}

bool ScriptRunner::runLine(const std::string& line, std::string& error) {
    // Cleared for every line, so a parse error after an earlier failed write is not reported as a
    // write failure.
    writeFailed_ = false;
    ScriptCommand c;
    return parseLine(line, &c, error) && execute(c, error);
}

bool ScriptRunner::fail(int status, const std::string& name, int line, const std::string& message) {
    failure_ = status;
    std::cerr << printable(name) << ":" << line << ": " << printable(message) << std::endl;
    return false;
}

bool ScriptRunner::run(std::istream& in, const std::string& name) {
    failure_ = kOk;
    std::string line;
    int number = 0;
    // The extra byte holds the terminator getline adds, so a line of exactly kMaxLineBytes still
    // fits.
    std::vector<char> buf(kMaxLineBytes + 1);
    for (;;) {
        // getline into a fixed buffer: a line without an end (a binary file, a stream of zeros)
        // is refused at its limit instead of growing without bound.
        in.getline(buf.data(), static_cast<std::streamsize>(buf.size()));
        size_t got = static_cast<size_t>(in.gcount());  // with the '\n', when there was one
        // A blank line counts its '\n' and so has got == 1; zero characters on a failed stream
        // means the input is used up.
        if (got == 0 && !in) break;
        ++number;
        // Failure without end of input means the buffer filled before a newline came.
        if (in.fail() && !in.eof())
            return fail(kBadScript, name, number,
                        "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        // gcount includes the newline, which is dropped here: "wait 1\n" counts 7 and keeps 6. A
        // last line without a newline ends at eof and keeps all its characters.
        line.assign(buf.data(), got - (in.eof() ? 0 : 1));
        std::string error;
        if (!runLine(line, error))
            return fail(writeFailed_ ? kWriteFailed : kBadScript, name, number,
                        error + " (in: " + line + ")");
        // Checked after each successful line, so a journal failure stops the script at the line
        // after which it was first seen.
        if (const std::string& journal = Journal::get().writeError(); !journal.empty())
            return fail(kWriteFailed, name, number, "the journal: " + journal);
        if (in.eof()) break;
    }
    return true;
}

int ScriptRunner::runFile(const std::string& path) {
    std::string why;
    auto bytes = path.empty() ? std::nullopt : FileUtils::readFile(path, &why, kMaxScriptBytes);
    if (!bytes) {
        std::cerr << "frostella: cannot read script " << printable(path) << ": "
                  << (path.empty() ? "the name is empty" : why) << std::endl;
        return kBadScript;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    // When run() returns false, fail() has already printed the message and stored the status in
    // failure_.
    return run(in, path) ? kOk : failure_;
}

}  // namespace eng
