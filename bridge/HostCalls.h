// Calls into the host activity: find a static host method by class path, name and signature and
// call it with one text. On Android this goes through JNI (host/jni/JniHostCalls.h); on the
// desktop, DesktopHost (bridge/desktop/DesktopHost.h) plays the host activity's part. Each host
// installs its facility at start-up; until then the null host finds no method (NotFound).
#pragma once

#include <memory>
#include <string>

#include "state/GameState.h"

namespace bridge {

// The host activity's class, slash-separated, and its share method.
inline constexpr const char* kHostActivityClass = app::kAppActivityClass;
inline constexpr const char* kShareMethod = "ShareImageAndroidJNI";
inline constexpr const char* kShareSignature = "(Ljava/lang/String;)V";
// Saved by the settings overlay in the engine's writable directory before the share call.
inline constexpr const char* kScreenShotFile = "ScreenShot.png";

enum class HostCallResult {
    Called,    // found and called; it returned normally
    NotFound,  // no such class, method or signature: nothing was called
    Failed,    // found, but the call could not be made or the host method failed
};
const char* toString(HostCallResult r);

class HostCalls {
  public:
    virtual ~HostCalls() = default;
    // classPath is slash-separated ("org/frostella/game/AppActivity"); signature in the JVM's
    // notation, "(Ljava/lang/String;)V" for one text and no result. Synchronous, main thread.
    virtual HostCallResult callStatic(const std::string& classPath, const std::string& method,
                                      const std::string& signature, const std::string& text) = 0;

    // A host that reads the picture later (the desktop's copies it a second after the press)
    // keeps share's own picture when it is written, so a later share cannot change what this
    // one saves; ok false: the picture could not be written, so there is nothing to save. path
    // is the written file. Then, right before the share call of that share, screenShotShare(share)
    // says which picture the call is about (0 after it). By default neither does anything.
    virtual void screenShotWritten(unsigned share, const std::string& path, bool ok) {}
    virtual void screenShotShare(unsigned share) {}
};

// The facility in use (the null host until set). Null sets the null host again.
void setHostCalls(std::unique_ptr<HostCalls> calls);
HostCalls& hostCalls();

// The game's way in: journals {"kind":"host","op":"call",...,"result"} and calls.
HostCallResult callHost(const std::string& classPath, const std::string& method,
                        const std::string& signature, const std::string& text);

// The share call: hands the bare file name "ScreenShot.png" (never a path) to the host
// activity's share method. A missing method makes it do nothing. share: the number
// newScreenShot() gave the picture's share (0: none; the file is taken as it is).
HostCallResult shareScreenShot(unsigned share = 0);
// A new share's number (1, 2, ...), and the end of the write of its picture, passed to the host.
unsigned newScreenShot();
void screenShotWritten(unsigned share, const std::string& path, bool ok);

}  // namespace bridge
