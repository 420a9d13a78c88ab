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
    // The application's directory in the user's data folder: $XDG_DATA_HOME/<appDirName>, else
    // ~/.local/share/<appDirName>, else <appDirName>-data in the current directory.
    static std::string userDataDir(const std::string& appDirName);
    const std::string& writableDir();
    std::string writablePath(const std::string& name);

    static bool exists(const std::string& path);
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path);
    // Writes a temporary file beside path, fsyncs it, then renames it over path.
    static bool writeFileAtomic(const std::string& path, const void* data, size_t size);
    // Creates the directory and its parents; true when it exists afterwards.
    static bool makeDirs(const std::string& dir);

  private:
    FileUtils();
    std::string contentDir_;
    std::string writableDir_;
    bool writableReady_ = false;
};

}  // namespace eng
