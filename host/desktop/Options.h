// Command line of the desktop host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    bool headless = false;
    bool noRender = false;
    bool demo = false;
    bool help = false;
    bool version = false;
    bool verbose = false;  // debug lines on standard error too (also FROSTELLA_VERBOSE=1)
    std::string script;    // file, "-" for standard input, empty for none
    std::optional<uint64_t> seed;
    int frameW = 0, frameH = 0;  // 0 = the window's own size (headless: 768 x 1024)
    std::string dataDir;
    std::string contentDir;
    std::string journal;
    std::string ads;  // ad network configuration file
    // Where shares are saved (its "Frostella" folder); empty: the user's pictures folder in a
    // window, a folder in the data directory headless.
    std::string picturesDir;
    bool gallery = false;        // show the saved looks instead of the game
    long monkey = 0;             // events of random play (0 = no monkey)
    double monkeyFrameMs = 500;  // the monkey's bound on one frame's wall time
};

// Parses argv; on a bad command line returns nullopt and sets error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usage();

}  // namespace host
