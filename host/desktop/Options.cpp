#include "Options.h"

#include <cerrno>
#include <cstdlib>

namespace host {

const char* usage() {
    return "usage: frostella [--headless] [--no-render] [--script FILE|-] [--seed N] [--frame "
           "WxH]\n"
           "                 [--data-dir DIR] [--content DIR] [--journal FILE] [--ads FILE] "
           "[--demo]\n"
           "                 [--pictures-dir DIR] [--gallery] [--monkey EVENTS] [--monkey-frame-ms "
           "MS]\n"
           "                 [--verbose] [--version] [--help]\n"
           "  --headless      no window; game time runs as fast as the CPU allows\n"
           "  --no-render     headless: do not draw frames (a shot still draws the current one)\n"
           "  --script FILE   run script commands from FILE (- = standard input), then exit\n"
           "  --seed N        seed of the game's random source (default 1)\n"
           "  --frame WxH     frame size in pixels, e.g. 640x1136\n"
           "  --data-dir DIR  writable directory (store, screenshots)\n"
           "  --content DIR   content directory (pictures, sounds, ...); default: the installed\n"
           "                  <prefix>/share/frostella, else the build tree's\n"
           "  --journal FILE  write every platform call as one JSON line to FILE\n"
           "  --ads FILE      ad network configuration (default: no placement ever fills)\n"
           "  --demo          headless: run the built-in demo and save screenshots\n"
           "  --monkey N      headless: play N random events from the seed, checking the game\n"
           "                  after each; exits 1 at the first broken invariant\n"
           "  --monkey-frame-ms MS  the monkey's bound on one frame's wall time (default 500)\n"
           "  --pictures-dir DIR  where shared looks are saved (in DIR/Frostella); default: the\n"
           "                  pictures folder in a window, DATA-DIR/Pictures headless\n"
           "  --gallery       show the saved looks in a window\n"
           "  --verbose       also print the debug lines (touches, sizes, choices); the same as\n"
           "                  FROSTELLA_VERBOSE=1\n"
           "  --version       print the version and exit\n";
}

namespace {
bool parseFrame(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto num = [](const std::string& t, int& out) {
        if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::atoi(t.c_str());
        return out >= 1 && out <= 16384;
    };
    return num(s.substr(0, x), w) && num(s.substr(x + 1), h);
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--no-render")
            o.noRender = true;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--gallery")
            o.gallery = true;
        else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
            if (o.script.empty()) {
                error = "--script needs a file name (or - for standard input)";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--journal") {
            if (!value(o.journal)) return std::nullopt;
        } else if (a == "--ads") {
            if (!value(o.ads)) return std::nullopt;
        } else if (a == "--pictures-dir") {
            if (!value(o.picturesDir)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            errno = 0;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end || errno || v[0] == '-') {
                error = "--seed takes a whole number, not " + v;
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--monkey") {
            if (!value(v)) return std::nullopt;
            errno = 0;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || errno || n < 1 || v[0] == '+') {
                error = "--monkey takes a number of events (1 or more), not " + v;
                return std::nullopt;
            }
            o.monkey = n;
        } else if (a == "--monkey-frame-ms") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double ms = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(ms >= 1 && ms <= 600000)) {
                error = "--monkey-frame-ms takes milliseconds from 1 to 600000, not " + v;
                return std::nullopt;
            }
            o.monkeyFrameMs = ms;
        } else if (a == "--frame") {
            if (!value(v)) return std::nullopt;
            if (!parseFrame(v, o.frameW, o.frameH)) {
                error = "--frame takes WxH in pixels (1 to 16384 each), not " + v;
                return std::nullopt;
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.monkey && (o.demo || !o.script.empty())) {
        error = "--monkey plays on its own: not with --script or --demo";
        return std::nullopt;
    }
    if ((o.noRender || o.demo || o.monkey) && !o.headless && o.script.empty()) o.headless = true;
    if (!o.script.empty()) o.headless = true;
    if (o.gallery && o.headless) {
        error =
            "--gallery shows a window; it does not go with --headless, --script, --demo or "
            "--no-render";
        return std::nullopt;
    }
    return o;
}

}  // namespace host
