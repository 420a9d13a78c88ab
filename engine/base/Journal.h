// The journal: one JSON object a line for every call that leaves the game for the platform
// (audio, store, scenes, input switch, PNG saves, ads, host calls, log lines). Each entry gets
// "t" (game seconds) and "kind". Disabled (the default) it costs one branch per call.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Journal {
  public:
    static Journal& get();

    // Starts writing to a file (one line per entry, written as it comes). False when it can't open.
    bool open(const std::string& path);
    // Empty while every line has been written; after the first failed write, what failed
    // ("cannot write <path>: <reason>"). Later lines are still attempted.
    const std::string& writeError() const { return writeError_; }
    // Keeps entries in memory as well (tests read them back).
    void setCapture(bool on) { capture_ = on; }
    void close();
    bool enabled() const { return fd_ >= 0 || capture_; }

    // Game time source, set by the director.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Adds "t" and "kind" to fields and writes it.
    void write(const char* kind, nlohmann::json fields);

    const std::vector<nlohmann::json>& captured() const { return entries_; }
    void clearCaptured() { entries_.clear(); }

    ~Journal();

  private:
    int fd_ = -1;
    std::string path_;
    std::string writeError_;
    bool capture_ = false;
    std::function<double()> clock_;
    std::vector<nlohmann::json> entries_;
};

}  // namespace eng
