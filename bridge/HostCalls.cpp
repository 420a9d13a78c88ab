/*
 * Routes the game's calls to the host through one replaceable object held by current(). A share
 * takes a number from newScreenShot(), reports its picture through screenShotWritten(), then
 * passes the same number to shareScreenShot(). The shared state has no lock, so calls belong on
 * one thread.
 */
#include "bridge/HostCalls.h"

#include <nlohmann/json.hpp>

#include "engine/base/Journal.h"

namespace bridge {
namespace {

// No host activity: every method is missing.
class NullHost : public HostCalls {
  public:
    HostCallResult callStatic(const std::string&, const std::string&, const std::string&,
                              const std::string&) override {
        return HostCallResult::NotFound;
    }
};

std::unique_ptr<HostCalls>& current() {
    static std::unique_ptr<HostCalls> c;
    // Checked on every access, so a null passed to setHostCalls() becomes a fresh NullHost at the
    // next use.
    if (!c) c = std::make_unique<NullHost>();
    return c;
}

}  // namespace

const char* toString(HostCallResult r) {
    switch (r) {
        case HostCallResult::Called:
            return "called";
        case HostCallResult::NotFound:
            return "notFound";
        case HostCallResult::Failed:
            return "failed";
    }
    return "?";
}

// Destroys the previous host, so references from hostCalls() must not be kept across this.
void setHostCalls(std::unique_ptr<HostCalls> calls) { current() = std::move(calls); }
HostCalls& hostCalls() { return *current(); }

HostCallResult callHost(const std::string& classPath, const std::string& method,
                        const std::string& signature, const std::string& text) {
    HostCallResult r = current()->callStatic(classPath, method, signature, text);
    // Written after the call because the entry holds its result.
    eng::Journal::get().write("host", {{"op", "call"},
                                       {"class", classPath},
                                       {"method", method},
                                       {"signature", signature},
                                       {"arg", text},
                                       {"result", toString(r)}});
    return r;
}

HostCallResult shareScreenShot(unsigned share) {
    current()->screenShotShare(share);
    HostCallResult r = callHost(kHostActivityClass, kShareMethod, kShareSignature, kScreenShotFile);
    // Back to 0, or a later plain callHost() would still be tied to this picture.
    current()->screenShotShare(0);
    return r;
}

unsigned newScreenShot() {
    static unsigned last = 0;
    // The first number is 1, as 0 means no share; DesktopHost drops kept pictures by rising
    // number.
    return ++last;
}

void screenShotWritten(unsigned share, const std::string& path, bool ok) {
    current()->screenShotWritten(share, path, ok);
}

}  // namespace bridge
