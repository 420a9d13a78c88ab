/*
 * Opens or creates the lock file and tries a non-blocking flock on it, telling a lock held
 * elsewhere from any other failure.
 */
#include "DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

DataLock lockDataDir(const std::string& dir, std::string* error) {
    const std::string path = dir + "/frostella.lock";
    int fd;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which could
    // hold the lock after the game ended.
    do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return DataLock::Unavailable;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close() may overwrite errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return DataLock::Taken;
        if (error) *error = path + ": " + std::strerror(e);
        return DataLock::Unavailable;
    }
    // The descriptor stays open (and locked) until the process ends.
    return DataLock::Owned;
}

}  // namespace host
