// Persistent booleans and integers (store.json in the writable directory), written only on an
// explicit flush. Setting a key changes memory; flush() makes every key durable at once.
//
// The file is a plain JSON object that any JSON tool reads and a grown-up may edit: a key a line,
// with the key "#crc32" last holding a check over the other keys' values (not over their
// spelling, so line ends, spaces, a byte-order mark or the check's case do not matter). A file
// whose check no longer matches was edited: its keys are kept, with one log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {

class KeyValueStore {
  public:
    static KeyValueStore& get();

    // Loads the store at path, dropping unflushed changes of the one open before. A missing file
    // is an empty store. One that is not JSON (cut short, damaged, nested too deep, larger than
    // 16 MiB) is moved aside to "<path>.corrupt" (or "<path>.corrupt.N") with one log line, and
    // the store keeps every key that can still be read from it, line by line. Temporary files
    // that an interrupted flush left are removed. Without a call to open, the first use opens
    // FileUtils::get().writablePath("store.json"). Saving is switched on again.
    void open(const std::string& path);
    const std::string& path();

    // Keys are read as the type asked for; the other spellings of the same value are accepted
    // (a flag: true, 1, "true", "1"; an integer: 41, 41.0, "41"). A missing key, one of another
    // type or an integer out of int range reads as def; it costs only that key.
    bool getBool(const std::string& key, bool def = false);
    void setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int def = 0);
    void setInt(const std::string& key, int value);
    // Whether the file or a set gave the key some value, readable or not.
    bool contains(const std::string& key);

    // Writes every key atomically (temporary file, fsync, rename) when one changed since the last
    // write or read; a store with nothing new is not rewritten. On failure (or when the file
    // would be larger than a read takes) the file keeps its previous content, memory keeps every
    // key, one line is logged and false returned.
    bool flush();

    // Off: flush() writes nothing and returns false (one log line the first time, naming why,
    // unless why is empty: the caller said it),
    // for a game that must not write the store another one owns. Reads and sets go on in memory.
    void setSaving(bool on, std::string why = {});
    bool saving() const { return saving_; }

    // The file format (above). decode gives the keys of a file's bytes, or nullopt with *error
    // (e.g. "is not valid JSON (bad JSON at byte 12)"); *note (when given) says why keys that
    // were read are worth a log line (an edited file), else stays empty.
    static std::string encode(const nlohmann::json& values);
    static std::optional<nlohmann::json> decode(const uint8_t* data, size_t size,
                                                std::string* error, std::string* note = nullptr);
    // The keys that can still be read from a damaged file: every line that holds one whole
    // "key": value pair (as encode writes them).
    static nlohmann::json salvage(const uint8_t* data, size_t size);

  private:
    KeyValueStore() = default;
    void ensureOpen();
    void set(const std::string& key, nlohmann::json value);
    void keepAside(const std::string& reason, size_t kept);

    std::string path_;
    bool open_ = false;
    bool changed_ = false;  // memory differs from the file
    bool saving_ = true;
    bool toldNotSaving_ = false;
    std::string notSavingWhy_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace eng
