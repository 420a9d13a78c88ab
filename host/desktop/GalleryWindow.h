// frostella --gallery: the saved looks in a window of their own, without the game.
#pragma once

#include <string>

namespace host {

// Runs until the window closes (or Escape on the grid); 0 then. Without a display it says so in
// one line and returns 1.
int runGallery(const std::string& looksDir, const std::string& iconFile);

}  // namespace host
