// The system calls the file writers make (FileUtils, the journal), behind one table so a test can
// make them fail the way a full disk or an interrupted call does, without filling a disk. Every
// entry behaves as the POSIX call of its name: -1 with errno set on failure.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace eng {

struct SysCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;

    static SysCalls real();
};

// The table in use: the real calls unless a test has replaced entries. Not locked: replace
// entries only while no worker thread writes a file.
SysCalls& sysCalls();

}  // namespace eng
