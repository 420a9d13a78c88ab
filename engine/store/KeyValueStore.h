// Persistent booleans and integers (store.json in the writable directory), written only on an
// explicit flush. Setting a key changes memory; flush() makes every key durable at once.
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
    // is an empty store; an unreadable or damaged one (bad JSON, nested too deep, larger than
    // 16 MiB, a failed checksum) is moved aside to "<path>.corrupt" (or "<path>.corrupt.N") with
    // one warning and the store starts empty. Temporary files that an interrupted flush left
    // are removed. Without a call to open, the first use opens
    // FileUtils::get().writablePath("store.json").
    void open(const std::string& path);
    const std::string& path();

    // A key that is missing or holds the other type (or an integer out of int range) reads as def.
    bool getBool(const std::string& key, bool def = false);
    void setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int def = 0);
    void setInt(const std::string& key, int value);

    // Writes every key atomically (temporary file, fsync, rename). On failure the file keeps
    // its previous content, memory keeps every key, one line is logged and false returned.
    bool flush();

    // The file format: the keys as a JSON object, then a line "#crc32 <8 hex digits>" over the
    // text before it. Any damaged bit is noticed, and so is any cut but one that leaves the
    // whole object (which then reads as a file without the line, as earlier versions wrote).
    static std::string encode(const nlohmann::json& values);
    // The keys in a file's bytes; nullopt with *error (e.g. "fails its checksum") when damaged.
    static std::optional<nlohmann::json> decode(const uint8_t* data, size_t size,
                                                std::string* error);

  private:
    KeyValueStore() = default;
    void ensureOpen();
    void set(const std::string& key, nlohmann::json value);
    void keepAside(const std::string& reason);

    std::string path_;
    bool open_ = false;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace eng
