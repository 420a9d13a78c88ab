// The desktop's stand-in for the host activity. It has one static method,
// org/frostella/game/AppActivity.ShareImageAndroidJNI(String): "sharing" a picture copies it
// from the engine's writable directory into the user's pictures folder under a new time-stamped
// name, "Frostella-YYYYMMDD-HHMMSS.png" (local time; "-2", "-3", ... appended when taken), so
// no existing file is ever overwritten. The folder is created when missing. The copy is written
// whole under a temporary name in the folder and only then given its name, so a full or
// read-only folder is left without a partial picture (the share fails with one log line).
//
// The text passed must be a bare file name: one with a path separator ('/' or '\'), a NUL, or
// that is empty, "." or "..", is refused (Failed, one log line), so outside input cannot reach a
// file outside the writable directory.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "bridge/HostCalls.h"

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

    // Where shared pictures go now; the last one shared (full path, empty before the first).
    std::string picturesDir() const;
    const std::string& lastShared() const { return lastShared_; }

    static bool isBareFileName(const std::string& name);

  private:
    HostCallResult share(const std::string& fileName);

    std::string picturesDir_;
    std::function<std::time_t()> now_;
    std::string lastShared_;
};

}  // namespace bridge
