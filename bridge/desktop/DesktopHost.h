// The desktop's stand-in for the host activity. It has one static method,
// org/frostella/game/AppActivity.ShareImageAndroidJNI(String): "sharing" a picture saves a copy
// of it from the engine's writable directory as a saved look, in the folder "Frostella" of the
// pictures folder, under a new time-stamped name, "Frostella-YYYYMMDD-HHMMSS.png" (local time;
// "-2", "-3", ... appended when taken). The copy is written whole under a temporary name in that
// folder and then given its name only if the name is free, so no existing file is ever
// overwritten and a full or read-only folder keeps no partial file. The folder is created when
// missing. Each share shows a sign over the game for 2 s saying whether it was saved.
//
// The text passed must be a bare file name: one with a path separator ('/' or '\'), a NUL, or
// that is empty, "." or "..", is refused (Failed, one log line), so outside input cannot reach a
// file outside the writable directory.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "bridge/HostCalls.h"
#include "bridge/desktop/SavedSign.h"

namespace bridge {

class DesktopHost : public HostCalls {
  public:
    // picturesDir empty: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR from user-dirs.dirs, else
    // ~/Pictures, looked up at each share. now: the clock for the time stamp.
    explicit DesktopHost(
        std::string picturesDir = {},
        std::function<std::time_t()> now = [] { return std::time(nullptr); });

    HostCallResult callStatic(const std::string& classPath, const std::string& method,
                              const std::string& signature, const std::string& text) override;

    static constexpr const char* kLooksFolder = "Frostella";

    // The pictures folder now, and the saved looks' folder in it; the last one shared (full
    // path, empty before the first).
    std::string picturesDir() const;
    std::string looksDir() const;
    const std::string& lastShared() const { return lastShared_; }

    static bool isBareFileName(const std::string& name);
    const SavedSign& sign() const { return sign_; }

  private:
    HostCallResult share(const std::string& fileName);
    HostCallResult saveLook(const std::string& fileName);

    std::string picturesDir_;
    std::function<std::time_t()> now_;
    std::string lastShared_;
    SavedSign sign_;
};

}  // namespace bridge
