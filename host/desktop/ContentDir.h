// Where the game's content is, in this order: the --content directory when one is given (the
// player's choice, never overridden); else the installed copy beside the binary
// (<prefix>/bin/frostella -> <prefix>/share/frostella, found through /proc/self/exe); else, for
// developers, the build tree's content directory. The chosen directory must hold every file of the
// content manifest: a missing or incomplete one is an error, never a fall back to the next.
#pragma once

#include <string>

namespace host {

// The chosen directory, or "" with error set to one line naming the directory (or directories).
// buildTreeDir: the content directory of the build tree.
std::string findContentDir(const std::string& explicitDir, const std::string& buildTreeDir,
                           std::string& error);

}  // namespace host
