// Persistent booleans and integers (store.json in the writable directory), written only on an
// explicit flush. Setting a key changes memory; flush() makes every key durable at once.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class KeyValueStore {
  public:
    static KeyValueStore& get();

    // Loads the store at path, dropping unflushed changes of the one open before. A missing file
    // is an empty store; an unreadable one is moved aside to "<path>.corrupt" (or
    // "<path>.corrupt.N") with one warning and the store starts empty. Without a call to open,
    // the first use opens FileUtils::get().writablePath("store.json").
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
