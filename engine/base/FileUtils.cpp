#include "engine/base/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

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
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + appDirName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + appDirName;
    return appDirName + "-data";
}

std::string FileUtils::contentPath(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    return contentDir_ + "/" + name;
}

void FileUtils::setWritableDir(std::string dir) {
    writableDir_ = std::move(dir);
    writableReady_ = false;
}

const std::string& FileUtils::writableDir() {
    if (!writableReady_) {
        if (!makeDirs(writableDir_))
            log("files: cannot create writable directory %s", writableDir_.c_str());
        writableReady_ = true;
    }
    return writableDir_;
}

std::string FileUtils::writablePath(const std::string& name) { return writableDir() + "/" + name; }

bool FileUtils::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return std::nullopt;
    return data;
}

bool FileUtils::writeFileAtomic(const std::string& path, const void* data, size_t size) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    bool ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool FileUtils::makeDirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

}  // namespace eng
