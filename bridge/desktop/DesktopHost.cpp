/*
 * Carries out the share call by copying a picture into the user's pictures folder. callStatic
 * accepts one exact combination of class, method and signature and passes the text to share, which
 * checks the name, finds the source and looks up the folder. writeWhole then makes a synced
 * temporary copy, and share links it under the first free final name. Failures come back as a
 * result with a log line, and lastShared_ changes only on success.
 */
#include "bridge/desktop/DesktopHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // The prefix test comes first, so back() is never called on an empty line. A line holding
        // just the key passes both tests, since the key's own quote ends it, and yields an empty
        // value that the checks below reject.
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        // Cuts the five characters of "$HOME": with home "/home/u", "$HOME/Pictures" becomes
        // "/home/u/Pictures". Without a home the value fails the absolute-path test too, and the
        // search goes on.
        if (v.compare(0, 5, "$HOME") == 0 && !home.empty()) return home + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
    }
    return {};
}

// Copies src to dst (created, never replaced) and syncs it; false with why set, dst removed.
bool writeWhole(const std::string& src, const fs::path& dst, std::string& why) {
    auto bytes = eng::FileUtils::readFile(src);
    if (!bytes) {
        why = "cannot read " + src;
        return false;
    }
    ::unlink(dst.c_str());  // left by a process of this id that ended mid-share
    // O_EXCL makes open fail if the name exists, even as a symbolic link, so the bytes go only
    // into a file created here.
    int fd = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const uint8_t* p = bytes->data();
    size_t left = bytes->size();
    bool ok = true;
    while (ok && left > 0) {
        // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round offers
        // the other 5904. An interrupted call wrote nothing and is repeated.
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        ok = w > 0;
        if (ok) {
            p += w;
            left -= static_cast<size_t>(w);
        }
    }
    if (!ok) why = std::strerror(errno);
    // Errors the system held back while writing can surface here, before the copy gets its final
    // name.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    // close runs on failure too, but its error counts only when nothing failed earlier, so why
    // keeps the first reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) ::unlink(dst.c_str());
    return ok;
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

HostCallResult DesktopHost::share(const std::string& fileName) {
    if (!isBareFileName(fileName)) {
        eng::logTagged("host", "share: \"%s\" is not a bare file name; refused", fileName.c_str());
        return HostCallResult::Failed;
    }
    std::string src = eng::FileUtils::get().writablePath(fileName);
    // With an error_code the check reports trouble as false instead of throwing; a directory is
    // turned down as well.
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
    // Read once, so every name tried below carries the same stamp. The stamp takes 15 characters
    // plus the terminator for a four-digit year.
    std::time_t t = now_();
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string ext = fs::path(fileName).extension().string();
    // The picture is written whole under a temporary name first and then linked in under its
    // own: a full or read-only folder leaves no partial picture, and link() never replaces a
    // name that is taken meanwhile.
    const fs::path tmp =
        fs::path(dir) / (".Frostella-share-" + std::to_string(::getpid()) + ".tmp");
    std::string why;
    if (!writeWhole(src, tmp, why)) {
        eng::logTagged("host", "share: cannot write %s: %s", tmp.c_str(), why.c_str());
        return HostCallResult::Failed;
    }
    // Removes the temporary name on every return below. After a successful link the file has two
    // names, so the shared picture keeps its data.
    struct Unlink {
        const fs::path& p;
        ~Unlink() { ::unlink(p.c_str()); }
    } unlinkTmp{tmp};
    // The first try has no suffix, then "-2" up to "-999" follow.
    for (int n = 1; n < 1000; ++n) {
        std::string name = "Frostella-" + std::string(stamp) +
                           (n > 1 ? "-" + std::to_string(n) : std::string()) + ext;
        fs::path dst = fs::path(dir) / name;
        // A hard link cannot cross file systems, which is why the temporary copy is made in the
        // target folder itself.
        if (::link(tmp.c_str(), dst.c_str()) == 0) {
            lastShared_ = dst.string();
            eng::logTagged("host", "shared %s as %s", fileName.c_str(), lastShared_.c_str());
            return HostCallResult::Called;
        }
        // Only a taken name is worth another try; other errors, such as a file system without hard
        // links, end the share.
        if (errno == EEXIST) continue;
        eng::logTagged("host", "share: cannot name %s: %s", dst.c_str(), std::strerror(errno));
        return HostCallResult::Failed;
    }
    eng::logTagged("host", "share: no free name for %s in %s", stamp, dir.c_str());
    return HostCallResult::Failed;
}

}  // namespace bridge
