// The store's file handling: JSON load with a safe fallback for damaged files, atomic flush,
// and a journal entry for every set and flush.
#include "engine/store/KeyValueStore.h"

#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"

namespace eng {

KeyValueStore& KeyValueStore::get() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::open(const std::string& path) {
    path_ = path;
    open_ = true;
    values_ = nlohmann::json::object();
    std::error_code ec;
    auto status = std::filesystem::status(path_, ec);
    if (!std::filesystem::exists(status)) return;
    if (!std::filesystem::is_regular_file(status)) {
        log("store: %s is not a file; starting empty", path_.c_str());
        return;
    }
    auto bytes = FileUtils::readFile(path_);
    if (!bytes) {
        keepAside("cannot be read");
        return;
    }
    auto parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (parsed.is_discarded()) {
        keepAside("is not valid JSON");
    } else if (!parsed.is_object()) {
        keepAside("is not a JSON object");
    } else {
        values_ = std::move(parsed);
    }
}

// The damaged file is never overwritten by the next flush: it moves to the first free
// "<path>.corrupt[.N]" so it can still be looked at.
void KeyValueStore::keepAside(const std::string& reason) {
    std::string aside = path_ + ".corrupt";
    for (int n = 1; FileUtils::exists(aside) && n < 1000; ++n) {
        aside = path_ + ".corrupt." + std::to_string(n);
    }
    if (!FileUtils::exists(aside) && std::rename(path_.c_str(), aside.c_str()) == 0) {
        log("store: %s %s; kept as %s, starting empty", path_.c_str(), reason.c_str(),
            aside.c_str());
    } else {
        log("store: %s %s and cannot be moved aside; starting empty", path_.c_str(),
            reason.c_str());
    }
}

void KeyValueStore::ensureOpen() {
    if (!open_) open(FileUtils::get().writablePath("store.json"));
}

const std::string& KeyValueStore::path() {
    ensureOpen();
    return path_;
}

bool KeyValueStore::getBool(const std::string& key, bool def) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_boolean()) return def;
    return it->get<bool>();
}

int KeyValueStore::getInt(const std::string& key, int def) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                           : def;
    }
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(v) : def;
    }
    return def;
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
    ensureOpen();
    Journal::get().write("store", {{"op", "set"}, {"key", key}, {"value", value}});
    values_[key] = std::move(value);
}

bool KeyValueStore::flush() {
    ensureOpen();
    Journal::get().write("store", {{"op", "flush"}});
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!FileUtils::writeFileAtomic(path_, text.data(), text.size())) {
        log("store: cannot write %s; the previous file is unchanged", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
