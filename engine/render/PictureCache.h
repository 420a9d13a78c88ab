// Decoded pictures by content name, shared by every sprite that shows them.
//
// A picture is decoded once, on first use (or ahead of time with preload), from
// FileUtils::get().contentPath(name). A missing or broken file logs one line the first time its
// name is asked for and is then served as the shared empty placeholder, so callers never check.
// Main thread only; preload() uses worker threads internally and returns when they are done.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

class PictureCache {
  public:
    static PictureCache& get();

    // Never null: the picture, or placeholder() when it cannot be loaded.
    std::shared_ptr<const Image> get(const std::string& name);
    // Decodes the names not cached yet on a few worker threads (a scene switch needs many).
    void preload(const std::vector<std::string>& names);
    bool contains(const std::string& name) const { return pictures_.count(name) != 0; }
    size_t size() const { return pictures_.size(); }
    // Cached pictures that something besides the cache holds (sprites, atlases, particles);
    // names that failed to load share the placeholder and are not counted.
    size_t inUse() const;
    // Forgets every picture; sprites that still hold one keep it alive.
    void clear() { pictures_.clear(); }

    static const std::shared_ptr<const Image>& placeholder();

  private:
    PictureCache() = default;
    // Stores a decoded picture, or the placeholder plus the one log line for a failure.
    const std::shared_ptr<const Image>& insert(const std::string& name, const std::string& path,
                                               Image image, const std::string& error);

    std::unordered_map<std::string, std::shared_ptr<const Image>> pictures_;
};

}  // namespace eng
