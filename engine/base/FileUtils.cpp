/*
 * Resolves content and writable paths, reads whole files under a size limit, and replaces files
 * atomically. A replacement first follows symlinks to the real target, then writes, fsyncs and
 * renames a temporary file beside it, and last fsyncs the directory. The modifying steps mostly go
 * through the sysCalls() table, whose entries can be swapped. Each temporary name carries the
 * writer's pid, which the cleanup functions parse back to tell leftovers of dead processes from
 * files still in use. Helpers pass the reason for a failure in errno, so callers must save it
 * across any cleanup call.
 */
#include "engine/base/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/SysCalls.h"

#ifndef FROSTELLA_DEFAULT_CONTENT_DIR
#define FROSTELLA_DEFAULT_CONTENT_DIR "content"
#endif

namespace eng {
namespace fs = std::filesystem;

FileUtils& FileUtils::get() {
    static FileUtils utils;
    return utils;
}

FileUtils::FileUtils() : contentDir_(FROSTELLA_DEFAULT_CONTENT_DIR), writableDir_(".") {}

std::string FileUtils::userDataDir(const std::string& appDirName) {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/" + appDirName;
    // An empty HOME counts as unset; otherwise the result would start at the root, as
    // "/.local/share/...".
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + appDirName;
    return appDirName + "-data";
}

std::string FileUtils::contentPath(const std::string& name) const {
    // An empty name stays empty instead of turning into the content directory itself, and an
    // absolute path bypasses that directory.
    if (name.empty() || name.front() == '/') return name;
    return contentDir_ + "/" + name;
}

void FileUtils::setWritableDir(std::string dir) {
    writableDir_ = std::move(dir);
    // The new directory may not exist yet, so the next writableDir() has to create it.
    writableReady_ = false;
}

const std::string& FileUtils::writableDir() {
    if (!writableReady_) {
        if (!makeDirs(writableDir_))
            log("files: cannot create writable directory %s", writableDir_.c_str());
        // Set even when creation failed: the attempt and its log line happen once per
        // setWritableDir, and later writes report their own errors.
        writableReady_ = true;
    }
    return writableDir_;
}

std::string FileUtils::writablePath(const std::string& name) { return writableDir() + "/" + name; }

bool FileUtils::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

namespace {

std::string sizeText(size_t bytes) {
    // 16777216 gives "16 MiB", while 1500000 is no whole number of MiB and gives "1500000 bytes".
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Follows the symlinks at path (at most 40, as the kernel does) to the name they finally give,
// which need not exist yet. False with *error when that is not a regular file.
bool resolveTarget(const std::string& path, std::string* out, std::string* error) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) {
            // A missing name is a success here: it is the file about to be created, possibly
            // through a dangling link.
            if (errno != ENOENT) {
                *error = std::strerror(errno);
                return false;
            }
            *out = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode)) {
                *error = "not a regular file";
                return false;
            }
            *out = p;
            return true;
        }
        std::vector<char> link(static_cast<size_t>(PATH_MAX) + 1);
        // readlink does not terminate the string, so the length n decides where the link text
        // ends.
        ssize_t n = ::readlink(p.c_str(), link.data(), link.size() - 1);
        if (n <= 0) {
            *error = n < 0 ? std::strerror(errno) : "empty symbolic link";
            return false;
        }
        std::string next(link.data(), static_cast<size_t>(n));
        // A relative link counts from the directory holding the link, not from the current one:
        // "/a/store.json" pointing to "b/real.json" continues with "/a/b/real.json".
        if (next.front() != '/') {
            size_t slash = p.rfind('/');
            next = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + next;
        }
        p = std::move(next);
    }
    *error = "too many levels of symbolic links";
    return false;
}

// "data/store.json" gives "data", "/store.json" gives "/", and a bare "store.json" gives ".", so
// the result can always be opened as a directory.
std::string parentDir(const std::string& file) {
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

int openRetrying(const char* path, int flags, mode_t mode) {
    int fd;
    do fd = sysCalls().open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int fsyncRetrying(int fd) {
    int rc;
    do rc = sysCalls().fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// "store.json.tmp-<pid>-<n>": the pid when name is a temporary file of base, else 0.
long temporaryOwner(const std::string& name, const std::string& base) {
    // With base "store.json", the name "store.json.tmp-812-3" gives 812. "store.json.tmp-812"
    // gives 0 because the serial is missing, and so does "store.json.tmp-812-3x" because text
    // follows it.
    std::string prefix = base + ".tmp-";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* p = name.c_str() + prefix.size();
    char* end = nullptr;
    long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || pid <= 0) return 0;
    const char* n = end + 1;
    std::strtoul(n, &end, 10);
    return end != n && *end == '\0' ? pid : 0;
}

// A process id from a file name that no running process has (not this one).
bool processGone(long pid) {
    // Signal 0 delivers nothing and only checks that the process exists. Only ESRCH means gone:
    // EPERM comes from a live process of another user. The pid > 0 test comes first because kill
    // treats 0 and negative values as process groups; it also turns away the 0 that temporaryOwner
    // returns for foreign names.
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

}  // namespace

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path, std::string* error,
                                                        size_t maxBytes) {
    auto fail = [error](std::string why) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat below refuses it.
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(errno == ENOENT ? "no such file" : std::strerror(errno));
    // Closes the descriptor on every return below, the failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    const std::string tooLarge = "larger than " + sizeText(maxBytes);
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) return fail(tooLarge);
    std::vector<uint8_t> data;
    try {
        // One byte more than the size, so a file that grew since fstat shows it.
        data.resize(static_cast<size_t>(st.st_size) + 1);
        size_t have = 0;
        for (;;) {
            // A steady 10-byte file gets an 11-byte buffer: one read takes 10, the next returns 0
            // and the loop ends. A full buffer means the file grew, so it doubles to 22, but never
            // beyond maxBytes + 1, the one extra byte that proves the file too large.
            if (have == data.size()) {
                if (have > maxBytes) return fail(tooLarge);
                data.resize(std::min(have * 2, maxBytes + 1));
            }
            ssize_t n = ::read(fd, data.data() + have, data.size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(std::strerror(errno));
            if (n == 0) break;
            have += static_cast<size_t>(n);
        }
        if (have > maxBytes) return fail(tooLarge);
        data.resize(have);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    return data;
}

bool FileUtils::writeAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t w = sysCalls().write(fd, p, size);
        if (w < 0 && errno == EINTR) continue;
        // A write that returns 0 made no progress and set no errno; EIO gives the caller a reason
        // and keeps the loop from spinning.
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        p += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

bool FileUtils::writeFileAtomic(const std::string& path, const void* data, size_t size,
                                std::string* error) {
    std::string why;
    // errno says why step failed; tmp is removed when given.
    auto fail = [&](const std::string& tmp, const char* step) {
        why = std::string(step) + ": " + std::strerror(errno);
        if (!tmp.empty()) ::unlink(tmp.c_str());
        if (error) *error = why;
        return false;
    };
    std::string target;
    if (!resolveTarget(path, &target, &why)) {
        if (error) *error = why;
        return false;
    }
    // Unique per process and call: two games on one data directory, or two saves of one file at
    // once, never share a temporary file.
    static std::atomic<unsigned> serial{0};
    // Placed beside the resolved target, not the symlink, so the rename stays within one directory
    // and leaves the link in place.
    std::string tmp = target + ".tmp-" + std::to_string(::getpid()) + "-" +
                      std::to_string(serial.fetch_add(1, std::memory_order_relaxed));
    // O_EXCL makes an existing name fail with EEXIST instead of being written into.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = openRetrying(tmp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST) {  // left by a dead process that had our pid
        ::unlink(tmp.c_str());
        fd = openRetrying(tmp.c_str(), flags, 0644);
    }
    if (fd < 0) return fail({}, "creating the temporary file");
    if (!writeAll(fd, data, size)) {
        // close may overwrite errno, and fail reads it to build the message.
        int e = errno;
        sysCalls().close(fd);
        errno = e;
        return fail(tmp, "writing");
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (fsyncRetrying(fd) != 0) {
        int e = errno;
        sysCalls().close(fd);
        errno = e;
        return fail(tmp, "fsync");
    }
    // Some file systems report a write error only at close, so it is checked while the old file is
    // still in place.
    if (sysCalls().close(fd) != 0) return fail(tmp, "closing");
    if (sysCalls().rename(tmp.c_str(), target.c_str()) != 0) return fail(tmp, "rename");
    // The rename is durable only once the directory entry is.
    int dir = openRetrying(parentDir(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // From here on the target already holds the new data and the temporary name is gone, so fail
    // gets no name to unlink. False now means only that the rename may not survive a crash.
    if (dir < 0) return fail({}, "written, but opening its directory to sync it");
    if (fsyncRetrying(dir) != 0) {
        int e = errno;
        sysCalls().close(dir);
        errno = e;
        return fail({}, "written, but syncing its directory");
    }
    sysCalls().close(dir);
    return true;
}

int FileUtils::removeStaleTemporaries(const std::string& path) {
    std::string target, why;
    if (!resolveTarget(path, &target, &why)) target = path;
    std::string dir = parentDir(target);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    std::string base = target.substr(target.rfind('/') + 1);
    int removed = 0;
    std::error_code ec;
    // A directory that cannot be opened gives an empty range, and the result is 0.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        long pid = temporaryOwner(name, base);
        // "<name>.tmp" is the one fixed name earlier versions used.
        bool stale = name == base + ".tmp" || processGone(pid);
        if (stale && ::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

int FileUtils::removeFilesOfDeadProcesses(const std::string& dir, const std::string& prefix) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* p = name.c_str() + prefix.size();
        // strtol would also accept leading spaces or a sign, so the first character must be a
        // digit. With prefix "shot-", "shot-812-a.png" gives pid 812.
        if (*p < '0' || *p > '9') continue;
        char* end = nullptr;
        const long pid = std::strtol(p, &end, 10);
        if (*end == '-' && processGone(pid) && ::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

SysCalls SysCalls::real() {
    SysCalls s;
    // open is variadic in C; the lambda gives it the fixed signature the table calls.
    s.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    s.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
    s.fsync = [](int fd) { return ::fsync(fd); };
    s.close = [](int fd) { return ::close(fd); };
    s.rename = [](const char* from, const char* to) { return std::rename(from, to); };
    return s;
}

// Returns the one shared table by reference, so replacing an entry affects every later call in the
// process.
SysCalls& sysCalls() {
    static SysCalls calls = SysCalls::real();
    return calls;
}

bool FileUtils::makeDirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Asks for the final state because create_directories also returns false when the directory
    // was already there.
    return fs::is_directory(dir, ec);
}

}  // namespace eng
