// The desktop's stand-in for the host activity. It has one static method,
// org/frostella/game/AppActivity.ShareImageAndroidJNI(String): "sharing" a picture saves a copy
// of it from the engine's writable directory as a saved look, in the folder "Frostella" of the
// pictures folder, under a new time-stamped name, "Frostella-YYYYMMDD-HHMMSS.png" (local time;
// "-2", "-3", ... appended when taken). The copy is written whole under a temporary name in that
// folder and then given its name only if the name is free, so no existing file is ever
// overwritten and a full or read-only folder keeps no partial file. The folder is created when
// missing. Each share shows a sign over the game for 2 s saying whether it was saved.
//
// A share from the settings overlay saves exactly the picture its own press wrote: the host keeps
// it when the write ends (screenShotWritten), so a second share, or another game writing the
// same file, cannot change it; a write that failed saves nothing and says NOT SAVED.
//
// The text passed must be a bare file name: one with a path separator ('/' or '\'), a NUL, or
// that is empty, "." or "..", is refused (Failed, one log line), so outside input cannot reach a
// file outside the writable directory.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
    void screenShotWritten(unsigned share, const std::string& path, bool ok) override;
    void screenShotShare(unsigned share) override { sharing_ = share; }

    // Removes what a game that died midway left: the saved looks' temporary files (".Frostella-"
    // and the dead game's process id) and the writable directory's temporary files of the
    // screenshot. Those of running games are theirs. Returns how many were removed.
    int removeLeftovers() const;
    // A sign of frames game frames over the game (the saved-look sign's band).
    void tell(std::string line1, std::string line2, bool ok, uint64_t frames);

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
    HostCallResult saveLookBytes(const std::vector<uint8_t>& bytes, const std::string& ext,
                                 const std::string& what);

    // Pictures of shares not handed over yet, by share number; empty bytes: not written.
    static constexpr size_t kKeptShares = 4;
    std::map<unsigned, std::vector<uint8_t>> kept_;
    unsigned sharing_ = 0;

    std::string picturesDir_;
    std::function<std::time_t()> now_;
    std::string lastShared_;
    SavedSign sign_;
};

}  // namespace bridge
