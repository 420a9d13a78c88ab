// Where files live: the content directory (read-only pictures, particles, skeletons, sounds) and
// the writable directory (store, screenshots). Plus small whole-file helpers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
  public:
    static FileUtils& get();

    // Content names are looked up below this directory ("Moon.png" -> "<dir>/Moon.png").
    void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
    const std::string& contentDir() const { return contentDir_; }
    std::string contentPath(const std::string& name) const;

    // Created on first use. The host sets it (the current directory until then).
    void setWritableDir(std::string dir);
    // The application's directory in the user's data folder: $XDG_DATA_HOME/<appDirName> (when
    // it is an absolute path), else ~/.local/share/<appDirName>, else <appDirName>-data in the
    // current directory.
    static std::string userDataDir(const std::string& appDirName);
    const std::string& writableDir();
    std::string writablePath(const std::string& name);

    // What a file read takes at most, unless the caller allows more.
    static constexpr size_t kMaxReadBytes = size_t{16} << 20;

    static bool exists(const std::string& path);
    // The whole content of a regular file of at most maxBytes. Anything else (missing, a FIFO, a
    // device, a directory, larger, a read error) gives nullopt and *error (when given) saying
    // which, e.g. "no such file", "not a regular file", "larger than 16 MiB". The size is checked
    // before anything is allocated, and a FIFO is refused without waiting for a writer.
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path,
                                                        std::string* error = nullptr,
                                                        size_t maxBytes = kMaxReadBytes);
    // Replaces the file at path with data, all or nothing: a temporary file with a name of this
    // process's own beside it is written, fsynced and renamed over it, then the directory is
    // fsynced. A symlink at path is written through (the link stays, what it points at is
    // replaced); a target that exists and is not a regular file is refused and left alone.
    // Interrupted calls are retried. On failure the old file is as it was, no temporary file is
    // left, and *error (when given) says what failed.
    static bool writeFileAtomic(const std::string& path, const void* data, size_t size,
                                std::string* error = nullptr);
    // Removes the temporary files that writeFileAtomic(path) left when its process died midway
    // (those of processes still running are theirs). Returns how many were removed.
    static int removeStaleTemporaries(const std::string& path);
    // Removes the files in dir named prefix, a process id, '-' and anything, whose process is no
    // longer running (a temporary name of one's own). Returns how many were removed.
    static int removeFilesOfDeadProcesses(const std::string& dir, const std::string& prefix);
    // Writes all of data to fd through sysCalls(), retrying interrupted and partial writes.
    // False with errno set when a write fails.
    static bool writeAll(int fd, const void* data, size_t size);
    // Creates the directory and its parents; true when it exists afterwards.
    static bool makeDirs(const std::string& dir);

  private:
    FileUtils();
    std::string contentDir_;
    std::string writableDir_;
    bool writableReady_ = false;
};

}  // namespace eng
