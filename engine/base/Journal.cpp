#include "engine/base/Journal.h"

namespace eng {

Journal& Journal::get() {
    static Journal journal;
    return journal;
}

bool Journal::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void Journal::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Journal::write(const char* kind, nlohmann::json fields) {
    if (!enabled()) return;
    nlohmann::json entry = nlohmann::json::object();
    entry["t"] = clock_ ? clock_() : 0.0;
    entry["kind"] = kind;
    for (auto& [k, v] : fields.items()) entry[k] = v;
    if (file_) {
        std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fprintf(file_, "%s\n", line.c_str());
        std::fflush(file_);
    }
    if (capture_) entries_.push_back(std::move(entry));
}

}  // namespace eng
