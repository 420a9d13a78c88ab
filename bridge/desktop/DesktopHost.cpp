#include "bridge/desktop/DesktopHost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // The explicit length 3 puts the NUL into the set; built from the plain literal, the string
    // would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

namespace {

// Makes an unset variable look the same as an empty one, so callers test only for empty.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_PICTURES_DIR from user-dirs.dirs: a line XDG_PICTURES_DIR="$HOME/Pictures" (the only
// forms it holds are "$HOME/..." and absolute paths).
std::string fromUserDirs(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home.empty() ? "" : home + "/.config";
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
    // A relative value is ignored and the lookup moves on to the next source.
    if (!dir.empty() && dir[0] == '/') return dir;
    std::string home = env("HOME");
    dir = fromUserDirs(home);
    if (!dir.empty()) return dir;
    if (!home.empty()) return home + "/Pictures";
    return eng::FileUtils::get().writablePath("Pictures");
}

std::string DesktopHost::looksDir() const { return picturesDir() + "/" + kLooksFolder; }

namespace {

constexpr char kTemporaryPrefix[] = ".Frostella-";

// Moves tmp to dst unless dst exists: renameat2's RENAME_NOREPLACE, or on a file system without
// it a hard link (which refuses an existing name too) and the temporary name removed.
bool renameNoReplace(const std::string& tmp, const std::string& dst, int& error) {
#if defined(__EMSCRIPTEN__)
    // The browser's in-memory file system has neither renameat2 nor hard links, and only this
    // thread writes into it: a name that is free now is still free at the rename.
    struct stat st;
    if (::lstat(dst.c_str(), &st) == 0 || errno != ENOENT) {
        error = ::lstat(dst.c_str(), &st) == 0 ? EEXIST : errno;
        return false;
    }
    if (::rename(tmp.c_str(), dst.c_str()) != 0) {
        error = errno;
        return false;
    }
    return true;
#else
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) {
        error = errno;
        return false;
    }
    if (::link(tmp.c_str(), dst.c_str()) != 0) {
        error = errno;
        return false;
    }
    ::unlink(tmp.c_str());
    return true;
#endif
}

// The whole picture under a temporary name in dir (a dot file, so the gallery skips it), synced;
// empty (and nothing left behind) when it cannot be written completely.
std::string writeTemporary(const std::string& dir, const std::vector<uint8_t>& bytes,
                           std::string& why) {
    // The process id in the name tells the next start-up whose it was.
    std::string tmp = dir + "/" + kTemporaryPrefix + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return {};
    }
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    int error = 0;
    while (left > 0 && !error) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            error = w < 0 ? errno : ENOSPC;
            break;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    // mkstemp makes the file private; a saved picture is the user's, readable as any other.
    if (!error && (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0)) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) {
        why = std::strerror(error);
        ::unlink(tmp.c_str());
        return {};
    }
    return tmp;
}

}  // namespace

HostCallResult DesktopHost::share(const std::string& fileName) {
    if (!isBareFileName(fileName)) {
        eng::logTagged("host", "share: \"%s\" is not a bare file name; refused", fileName.c_str());
        return HostCallResult::Failed;
    }
    HostCallResult r = HostCallResult::Failed;
    if (sharing_ == 0) {
        r = saveLook(fileName);
    } else {
        // This share's own picture; those of earlier shares whose calls never came are dropped.
        auto it = kept_.find(sharing_);
        if (it == kept_.end() || it->second.empty())
            eng::logTagged("host",
                           "share: the picture of this share was not written; nothing saved");
        else
            r = saveLookBytes(it->second, fs::path(fileName).extension().string(), fileName);
        kept_.erase(kept_.begin(), kept_.upper_bound(sharing_));
    }
    if (r == HostCallResult::Called)
        sign_.show("PICTURE SAVED", "IN PICTURES / FROSTELLA", true);
    else
        sign_.show("NOT SAVED", "COULD NOT SAVE THE PICTURE", false);
    return r;
}

void DesktopHost::screenShotWritten(unsigned share, const std::string& path, bool ok) {
    std::vector<uint8_t>& kept = kept_[share];
    kept.clear();
    // A share whose scene was left within its second never calls: only the latest few are kept.
    while (kept_.size() > kKeptShares) kept_.erase(kept_.begin());
    if (!ok || !kept_.count(share)) return;
    std::string why;
    auto bytes = eng::FileUtils::readFile(path, &why);
    if (!bytes || bytes->empty()) {
        eng::logTagged("host", "share: cannot read %s: %s", path.c_str(),
                       bytes ? "empty" : why.c_str());
        return;
    }
    kept = std::move(*bytes);
}

void DesktopHost::tell(std::string line1, std::string line2, bool ok, uint64_t frames) {
    sign_.show(std::move(line1), std::move(line2), ok, frames);
}

int DesktopHost::removeLeftovers() const {
    int removed =
        eng::FileUtils::removeStaleTemporaries(eng::FileUtils::get().writablePath(kScreenShotFile));
    const std::string dir = looksDir();
    removed += eng::FileUtils::removeFilesOfDeadProcesses(dir, kTemporaryPrefix);
    // Earlier versions named them ".Frostella-XXXXXX" without the owner: an hour old, a write
    // that was never finished.
    std::error_code ec;
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        const bool old = name.size() == sizeof kTemporaryPrefix - 1 + 6 &&
                         name.compare(0, sizeof kTemporaryPrefix - 1, kTemporaryPrefix) == 0 &&
                         name.find('-', sizeof kTemporaryPrefix - 1) == std::string::npos;
        if (old && e.is_regular_file(ec) && e.last_write_time(ec) < hourAgo &&
            ::unlink(e.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

HostCallResult DesktopHost::saveLook(const std::string& fileName) {
    std::string src = eng::FileUtils::get().writablePath(fileName);
    std::error_code ec;
    auto bytes = fs::is_regular_file(src, ec) ? eng::FileUtils::readFile(src) : std::nullopt;
    if (!bytes) {
        eng::logTagged("host", "share: cannot read %s", src.c_str());
        return HostCallResult::Failed;
    }
    return saveLookBytes(*bytes, fs::path(fileName).extension().string(), fileName);
}

HostCallResult DesktopHost::saveLookBytes(const std::vector<uint8_t>& bytes, const std::string& ext,
                                          const std::string& what) {
    std::string dir = looksDir();
    if (!eng::FileUtils::makeDirs(dir)) {
        eng::logTagged("host", "share: cannot create %s", dir.c_str());
        return HostCallResult::Failed;
    }
    std::string why;
    std::string tmp = writeTemporary(dir, bytes, why);
    if (tmp.empty()) {
        eng::logTagged("host", "share: cannot write in %s: %s", dir.c_str(), why.c_str());
        return HostCallResult::Failed;
    }
    std::time_t t = now_();
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 1000; ++n) {
        std::string dst =
            dir + "/Frostella-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ext;
        int error = 0;
        if (renameNoReplace(tmp, dst, error)) {
            lastShared_ = dst;
            eng::debugTagged("host", "shared %s as %s", what.c_str(), dst.c_str());
            return HostCallResult::Called;
        }
        if (error != EEXIST) {
            ::unlink(tmp.c_str());
            eng::logTagged("host", "share: cannot save %s: %s", dst.c_str(), std::strerror(error));
            return HostCallResult::Failed;
        }
    }
    ::unlink(tmp.c_str());
    eng::logTagged("host", "share: no free name for %s in %s", stamp, dir.c_str());
    return HostCallResult::Failed;
}

}  // namespace bridge
