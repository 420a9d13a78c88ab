/*
 * Turns the command line into an Options value, or into one error line when something on it cannot
 * be used. parseOptions walks the arguments once, and each option that takes a value pulls the
 * next argument in by moving the shared loop index. Numbers pass a strict digit check before any C
 * conversion function sees them, and rejected text goes through shown before it enters a message.
 * Combinations are checked only after the walk, so the order of options on the command line does
 * not matter. The caller prints the error together with usage.
 */
#include "Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace host {

// The text is a string literal, so the pointer stays valid for the whole run and nobody frees it.
// main prints it to standard output for --help and to standard error after a bad command line.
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

// An argument as an error line shows it: bytes that are not printable ASCII as \xNN, and cut
// after 60 characters, so a huge or binary argument still gives one short line.
std::string shown(const std::string& arg) {
    constexpr size_t kMax = 60;
    std::string out;
    for (size_t i = 0; i < arg.size() && i < kMax; ++i) {
        // The cast keeps bytes from 0x80 up positive; as a negative char, 0xe9 would widen to
        // ffffffe9 and lose its real digits in the small buffer.
        const auto c = static_cast<unsigned char>(arg[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // Room for a backslash, an x, two digits and the terminating null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    // The count is that of the whole argument in bytes, not of the part shown.
    if (arg.size() > kMax) out += "... (" + std::to_string(arg.size()) + " bytes)";
    return out;
}

// Refuses the empty string. Each caller picks maxLength to keep its conversion in range: 5 digits
// fit an int and 9 fit even a 32-bit long.
bool allDigits(const std::string& s, size_t maxLength) {
    return !s.empty() && s.size() <= maxLength &&
           s.find_first_not_of("0123456789") == std::string::npos;
}

// Digits, then at most one '.' and digits: no sign, spaces, exponent or hex.
bool plainDecimal(const std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return allDigits(s, 12);
    const std::string whole = s.substr(0, dot), fraction = s.substr(dot + 1);
    // "12." passes, while ".5" fails on its empty whole part and "1.2.3" fails because the
    // fraction still holds a dot.
    return allDigits(whole, 12) && (fraction.empty() || allDigits(fraction, 12));
}

// Splits at the first x, so "640x1136" gives 640 and 1136, and "640x11x3" fails on "11x3". w may
// already be written when h is refused, so the caller must drop both on false.
bool parseFrame(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto num = [](const std::string& t, int& out) {
        if (!allDigits(t, 5)) return false;
        out = std::atoi(t.c_str());
        return out >= 1 && out <= 16384;
    };
    return num(s.substr(0, x), w) && num(s.substr(x + 1), h);
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option itself after value moves i on, so the messages below still
        // name the option.
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--script --demo" reads a file named
        // "--demo". On false, error is already set.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = shown(a) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A file or directory: an empty name would quietly mean the default (the user's own).
        auto path = [&](std::string& out, const char* what) {
            if (!value(out)) return false;
            if (out.empty()) {
                error = a + " needs " + what + ", not an empty name";
                return false;
            }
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
            if (!path(o.dataDir, "a directory")) return std::nullopt;
        } else if (a == "--content") {
            if (!path(o.contentDir, "a directory")) return std::nullopt;
        } else if (a == "--journal") {
            if (!path(o.journal, "a file name")) return std::nullopt;
        } else if (a == "--ads") {
            if (!path(o.ads, "a file name")) return std::nullopt;
        } else if (a == "--pictures-dir") {
            if (!path(o.picturesDir, "a directory")) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // strtoull sets errno on overflow but does not clear it on success, so an old value
            // would refuse a good seed.
            errno = 0;
            char* end = nullptr;
            unsigned long long n = allDigits(v, 20) ? std::strtoull(v.c_str(), &end, 10) : 0;
            // The digit check must come first, because end is still null when the conversion was
            // skipped. Twenty digits can exceed 64 bits: 18446744073709551615 is accepted, and one
            // more sets errno and is refused.
            if (!allDigits(v, 20) || *end || errno) {
                error = "--seed takes a whole number (digits only), not " + shown(v);
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--monkey") {
            if (!value(v)) return std::nullopt;
            // Malformed text becomes 0 and so shares the refusal of a real 0; the largest count is
            // 999999999.
            long n = allDigits(v, 9) ? std::strtol(v.c_str(), nullptr, 10) : 0;
            if (n < 1) {
                error = "--monkey takes a number of events (1 or more), not " + shown(v);
                return std::nullopt;
            }
            o.monkey = n;
        } else if (a == "--monkey-frame-ms") {
            if (!value(v)) return std::nullopt;
            double ms = plainDecimal(v) ? std::strtod(v.c_str(), nullptr) : 0;
            if (!(ms >= 1 && ms <= 600000)) {
                error = "--monkey-frame-ms takes milliseconds from 1 to 600000, not " + shown(v);
                return std::nullopt;
            }
            o.monkeyFrameMs = ms;
        } else if (a == "--frame") {
            if (!value(v)) return std::nullopt;
            // Both sizes are at least 1 when accepted, which leaves 0 free to mean that no size
            // was given.
            if (!parseFrame(v, o.frameW, o.frameH)) {
                error = "--frame takes WxH in pixels (1 to 16384 each), not " + shown(v);
                return std::nullopt;
            }
        } else {
            error = "unknown option " + shown(a);
            return std::nullopt;
        }
    }
    if (o.monkey && (o.demo || !o.script.empty())) {
        error = "--monkey plays on its own: not with --script or --demo";
        return std::nullopt;
    }
    // These modes have no window form, so they imply headless; with a script present, the next
    // line does the same.
    if ((o.noRender || o.demo || o.monkey) && !o.headless && o.script.empty()) o.headless = true;
    if (!o.script.empty()) o.headless = true;
    // Must follow the implied settings above: "--gallery --no-render" is refused here although
    // --headless was never typed.
    if (o.gallery && o.headless) {
        error =
            "--gallery shows a window; it does not go with --headless, --script, --demo or "
            "--no-render";
        return std::nullopt;
    }
    return o;
}

}  // namespace host
