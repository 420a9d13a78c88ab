#include "bridge/desktop/DesktopHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace bridge {

namespace fs = std::filesystem;

DesktopHost::DesktopHost(std::string picturesDir, std::function<std::time_t()> now)
    : picturesDir_(std::move(picturesDir)), now_(std::move(now)) {}

HostCallResult DesktopHost::callStatic(const std::string& classPath, const std::string& method,
                                       const std::string& signature, const std::string& text) {
    if (classPath == kHostActivityClass && method == kShareMethod && signature == kShareSignature)
        return share(text);
    return HostCallResult::NotFound;
}

bool DesktopHost::isBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_PICTURES_DIR from user-dirs.dirs: a line XDG_PICTURES_DIR="$HOME/Pictures" (the only
// forms it holds are "$HOME/..." and absolute paths).
std::string fromUserDirs(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        if (v.compare(0, 5, "$HOME") == 0 && !home.empty()) return home + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
    }
    return {};
}

}  // namespace

std::string DesktopHost::picturesDir() const {
    if (!picturesDir_.empty()) return picturesDir_;
    std::string dir = env("XDG_PICTURES_DIR");
    if (!dir.empty() && dir[0] == '/') return dir;
    std::string home = env("HOME");
    dir = fromUserDirs(home);
    if (!dir.empty()) return dir;
    if (!home.empty()) return home + "/Pictures";
    return eng::FileUtils::get().writablePath("Pictures");
}

HostCallResult DesktopHost::share(const std::string& fileName) {
    if (!isBareFileName(fileName)) {
        eng::logTagged("host", "share: \"%s\" is not a bare file name; refused", fileName.c_str());
        return HostCallResult::Failed;
    }
    std::string src = eng::FileUtils::get().writablePath(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) {
        eng::logTagged("host", "share: %s does not exist", src.c_str());
        return HostCallResult::Failed;
    }
    std::string dir = picturesDir();
    if (!eng::FileUtils::makeDirs(dir)) {
        eng::logTagged("host", "share: cannot create %s", dir.c_str());
        return HostCallResult::Failed;
    }
    std::time_t t = now_();
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string ext = fs::path(fileName).extension().string();
    for (int n = 1; n < 1000; ++n) {
        std::string name = "Frostella-" + std::string(stamp) +
                           (n > 1 ? "-" + std::to_string(n) : std::string()) + ext;
        fs::path dst = fs::path(dir) / name;
        // copy_options::none refuses an existing destination, so a name taken meanwhile is
        // skipped rather than overwritten.
        if (fs::exists(dst, ec)) continue;
        if (fs::copy_file(src, dst, fs::copy_options::none, ec)) {
            lastShared_ = dst.string();
            eng::logTagged("host", "shared %s as %s", fileName.c_str(), lastShared_.c_str());
            return HostCallResult::Called;
        }
        if (ec != std::errc::file_exists) {
            eng::logTagged("host", "share: cannot copy to %s: %s", dst.c_str(),
                           ec.message().c_str());
            return HostCallResult::Failed;
        }
    }
    eng::logTagged("host", "share: no free name for %s in %s", stamp, dir.c_str());
    return HostCallResult::Failed;
}

}  // namespace bridge
