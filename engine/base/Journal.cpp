/*
 * Sends each journal entry as one line of JSON to a file, to memory, or to both. open() and
 * setCapture() choose where entries go, write() stamps and delivers them, and the first failed
 * write or close is kept in writeError_ until the next open().
 */
#include "engine/base/Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/SysCalls.h"

namespace eng {

Journal& Journal::get() {
    static Journal journal;
    return journal;
}

bool Journal::open(const std::string& path) {
    close();
    do fd_ = sysCalls().open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (fd_ < 0 && errno == EINTR);
    path_ = path;
    writeError_.clear();
    return fd_ >= 0;
}

// Not through sysCalls(): at exit that table may be gone before the journal.
Journal::~Journal() {
    if (fd_ >= 0) ::close(fd_);
}

void Journal::close() {
    // Closing can report an error too, but an earlier write error is the one kept.
    if (fd_ >= 0 && sysCalls().close(fd_) != 0 && writeError_.empty())
        writeError_ = "cannot write " + path_ + ": " + std::strerror(errno);
    fd_ = -1;
}

void Journal::write(const char* kind, nlohmann::json fields) {
    if (!enabled()) return;
    nlohmann::json entry = nlohmann::json::object();
    entry["t"] = clock_ ? clock_() : 0.0;
    entry["kind"] = kind;
    // Copied after the stamps, so a field called "t" or "kind" replaces the stamped value.
    for (auto& [k, v] : fields.items()) entry[k] = v;
    if (fd_ >= 0) {
        // Invalid UTF-8 is written as the replacement character; the default handler would throw.
        std::string line =
            entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
        if (!FileUtils::writeAll(fd_, line.data(), line.size()) && writeError_.empty())
            writeError_ = "cannot write " + path_ + ": " + std::strerror(errno);
    }
    if (capture_) entries_.push_back(std::move(entry));
}

}  // namespace eng
