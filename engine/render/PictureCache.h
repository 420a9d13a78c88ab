// Decoded pictures by content name, shared by every sprite that shows them.
//
// A picture is decoded once, on first use or ahead of time on worker threads (preloadAsync), from
// FileUtils::get().contentPath(name). A missing or broken file logs one line the first time its
// name is asked for and is then served as the shared empty placeholder, so callers never check.
//
// Ahead of a scene switch the game names the next scene (preloadScene) and the workers decode its
// pictures while the current scene plays on. get() never waits for a picture no worker has begun:
// it takes one still queued and decodes it itself, and waits only for one a worker is decoding
// (so nothing is decoded twice). After a switch the director calls evictUnused(), which drops the
// pictures nothing but the cache holds any more.
//
// Two content sets: the pictures made for the design size, and a doubled set in the content
// directory's "2x/" (the same names, twice the pixels each way, made from the same shapes). While
// the frame's scale is above kDoubledFrom, a picture is taken from the doubled set when that has
// it (its Image::scale() is 2) and from the design-size set otherwise; the doubled set is never
// read at a smaller scale. Names stay the design-size set's everywhere.
//
// Every member is called on the main thread. Workers only decode files into pixels; they never
// log, never touch FileUtils, the journal or the scene graph.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

class PictureCache {
  public:
    static PictureCache& get();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Never null: the picture, or placeholder() when it cannot be loaded.
    std::shared_ptr<const Image> get(const std::string& name);
    // Queues the names neither cached nor queued yet for the workers and returns at once.
    void preloadAsync(const std::vector<std::string>& names);
    // preloadAsync, then waits until each of the names is decoded.
    void preload(const std::vector<std::string>& names);
    // Returns once nothing is queued or decoding (what is still queued is decoded here), so the
    // workers are idle; for tests and benchmarks that count what the main thread does.
    void waitForPreloads();
    // preloadAsync of the pictures the scene manifest lists for a scene class, each "%d" in a
    // name replaced by `number` (the girl a scene shows). An unknown class preloads nothing.
    void preloadScene(const std::string& sceneClass, int number = 0);
    // Where the scene manifest is read from, on the first preloadScene (default: the content
    // file "scene-pictures.txt"). Lines: "[SceneClass]" starts a scene, any other non-empty line
    // not starting with '#' is a picture name of the scene above.
    void setSceneManifest(const std::string& path);

    // Drops every decoded picture that nothing outside the cache holds (sprites, atlases and
    // particle systems keep theirs); decodes still on their way stay. Returns how many went.
    size_t evictUnused();
    // Cached pictures that something besides the cache holds (sprites, atlases, particles);
    // names that failed to load share the placeholder and are not counted.
    size_t inUse() const;
    // Forgets every picture; sprites that still hold one keep it alive.
    void clear();

    // Decoded or on its way.
    bool contains(const std::string& name) const;
    size_t size() const;
    std::vector<std::string> names() const;

    struct Stats {
        long decodedHere = 0;   // on the main thread, when asked for
        long decodedAhead = 0;  // by a worker
        long waitedFor = 0;     // asked for while a worker was decoding it
    };
    Stats stats() const;

    static const std::shared_ptr<const Image>& placeholder();

    // At most this many decoding workers, one core left to the main thread, which keeps drawing
    // frames meanwhile (decoding is mostly inflate and memory bound: more than three gain
    // little). Read when the first preload starts them.
    static constexpr unsigned kMaxWorkers = 3;
    void setMaxWorkers(unsigned n) { maxWorkers_ = std::max(1u, n); }

    // Frame pixels per design point (the larger of the two axes): picks the content set for
    // pictures asked for from now on (those already shown keep theirs).
    static constexpr float kDoubledFrom = 1.3f;
    static constexpr const char* kDoubledDir = "2x/";
    void setFrameScale(float pixelsPerPoint) { frameScale_ = pixelsPerPoint; }
    float frameScale() const { return frameScale_; }

  private:
    PictureCache() = default;

    enum class State : uint8_t { Queued, Decoding, Decoded, Ready };
    struct Slot {
        State state = State::Queued;
        uint64_t ticket = 0;  // which request a worker's result belongs to
        std::string path;
        std::shared_ptr<const Image> image;  // Decoded: may be null (failed); Ready: never null
        std::string error;
    };

    // Makes a decoded slot Ready: the placeholder plus the one log line for a failure.
    const std::shared_ptr<const Image>& adopt(const std::string& name, Slot& slot);
    void startWorkers();
    void work();
    void loadManifest(const std::string& path);
    // The cache's own key of a name: the doubled set's file when it is to be used and exists.
    std::string keyOf(const std::string& name);

    mutable std::mutex mutex_;
    std::condition_variable queued_;   // workers wait for names
    std::condition_variable decoded_;  // the main thread waits for a worker's result
    std::unordered_map<std::string, Slot> slots_;
    std::deque<std::pair<std::string, uint64_t>> queue_;
    uint64_t nextTicket_ = 1;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    unsigned maxWorkers_ = kMaxWorkers;
    Stats stats_;

    float frameScale_ = 1;
    // Whether the doubled set has a name, looked up once per name and content directory.
    std::unordered_map<std::string, bool> doubled_;
    std::string doubledIn_;

    std::string manifestPath_;
    std::string manifestFrom_;  // the file manifest_ was read from
    std::unordered_map<std::string, std::vector<std::string>> manifest_;
};

}  // namespace eng
