#include "engine/platform/headless/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Png.h"

namespace eng {
namespace {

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
    return end && *end == '\0' && std::isfinite(out);
}

// Design point -> frame pixel (top-left origin), the way a platform reports touches.
Vec2 toFrame(double x, double y) {
    View* view = Director::get().getView();
    Size design = Director::get().getWinSize();
    Size frame = view ? view->getFrameSize() : design;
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
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (file.empty()) {
        std::ostream& out = out_ ? *out_ : std::cout;
        out << text << std::endl;
        return true;
    }
    std::ofstream f(file);
    if (!f || !(f << text << '\n')) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool ScriptRunner::runLine(const std::string& raw, std::string& error) {
    std::string line = raw.substr(0, raw.find('#'));
    auto w = split(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    std::vector<double> n;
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
    auto rest = [&]() {
        size_t p = line.find(cmd) + cmd.size();
        std::string r = line.substr(p);
        size_t a = r.find_first_not_of(" \t"), b = r.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : r.substr(a, b - a + 1);
    };
    // Seconds -> whole frames, at most a day of game time per command.
    auto framesFor = [&](double seconds, long& out) {
        if (seconds < 0 || seconds > 86400) {
            error = "seconds out of range: " + std::to_string(seconds);
            return false;
        }
        out = std::lround(seconds / Director::kFrameTime);
        return true;
    };

    if (cmd == "wait") {
        long f;
        if (!numbers(1) || !framesFor(n[0], f)) return false;
        frames(f);
    } else if (cmd == "frames") {
        if (!numbers(1)) return false;
        if (n[0] < 0 || n[0] > 5184000 || n[0] != std::floor(n[0])) {
            error = "frames takes a whole number from 0 to 5184000";
            return false;
        }
        frames(static_cast<long>(n[0]));
    } else if (cmd == "tap") {
        if (!numbers(2)) return false;
        touch(Event::Type::Began, n[0], n[1]);
        frames(1);
        touch(Event::Type::Ended, n[0], n[1]);
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (!numbers(2)) return false;
        touch(cmd == "down"   ? Event::Type::Began
              : cmd == "move" ? Event::Type::Moved
                              : Event::Type::Ended,
              n[0], n[1]);
    } else if (cmd == "drag") {
        long f;
        if (!numbers(5) || !framesFor(n[4], f)) return false;
        if (f < 1) f = 1;
        touch(Event::Type::Began, n[0], n[1]);
        for (long i = 1; i <= f; ++i) {
            frames(1);
            double t = static_cast<double>(i) / static_cast<double>(f);
            touch(Event::Type::Moved, n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t);
        }
        touch(Event::Type::Ended, n[2], n[3]);
    } else if (cmd == "shot") {
        std::string file = rest();
        if (file.empty()) {
            error = "shot takes a file name";
            return false;
        }
        if (!Director::get().isRenderEnabled()) Director::get().render();
        // A shot is the runner's, not the game's: written without a journal line.
        std::vector<uint8_t> png;
        std::string why;
        if (!encodePng(Director::get().frame(), 1, &png, &why) ||
            !FileUtils::writeFileAtomic(file, png.data(), png.size())) {
            error = "cannot write " + file + (why.empty() ? "" : ": " + why);
            return false;
        }
    } else if (cmd == "dump") {
        return writeJson(dumpScene(), rest(), error);
    } else if (cmd == "state") {
        return writeJson(state_ ? state_() : nlohmann::json::object(), rest(), error);
    } else if (cmd == "echo") {
        std::ostream& out = out_ ? *out_ : std::cout;
        out << rest() << std::endl;
    } else {
        error = "unknown command: " + cmd;
        return false;
    }
    return true;
}

bool ScriptRunner::run(std::istream& in, const std::string& name) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        if (!runLine(line, error)) {
            std::cerr << name << ":" << number << ": " << error << " (in: " << line << ")"
                      << std::endl;
            return false;
        }
    }
    return true;
}

}  // namespace eng
