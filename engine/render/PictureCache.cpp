// Picture cache (see PictureCache.h).
#include "engine/render/PictureCache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/render/Png.h"

namespace eng {
namespace {

// Maps picture names to slots that move from Queued through Decoding and Decoded to Ready, and
// hands out shared images from them. preloadAsync() fills a queue that worker threads drain in
// work(), while get() returns a finished slot, waits for one being decoded, or decodes the file on
// the calling thread. One mutex guards the slots, queue and stats, and is released around the
// decoding itself. Since a slot can be retaken or forgotten during that gap, a ticket ties a
// worker's result to the request it was started for.
bool isDoubled(const std::string& key) { return key.rfind(PictureCache::kDoubledDir, 0) == 0; }

// Runs on workers as well as the main thread, so it touches no cache state and reports failure
// through a null result and *error; adopt() does the logging later.
std::shared_ptr<const Image> decode(const std::string& path, bool doubled, std::string* error) {
    Image image = readPngFile(path, error);
    if (image.empty()) return nullptr;
    if (doubled) image.setScale(2);
    return std::make_shared<const Image>(std::move(image));
}

// Each "%d" of a manifest name replaced by the number (by hand: the name is data, never a format).
std::string withNumber(const std::string& name, int number) {
    std::string out;
    const std::string n = std::to_string(number);
    for (size_t i = 0; i < name.size(); ++i) {
        // At a final '%' compare() sees one character and does not match, so it is copied as it
        // stands. With number 3, "a%d_%d.png" becomes "a3_3.png".
        if (name.compare(i, 2, "%d") == 0) {
            out += n;
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

PictureCache& PictureCache::get() {
    static PictureCache cache;
    return cache;
}

PictureCache::~PictureCache() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a worker between testing its wait condition and going to
        // sleep cannot miss the wake-up.
        stopping_ = true;
        queue_.clear();
    }
    queued_.notify_all();
    for (std::thread& t : workers_) {
        // Joined without the mutex, which a worker needs to wake and see stopping_. One in the
        // middle of a decode finishes it first.
        t.join();
        WorkerSlots::give();
    }
}

// One shared object, so evictUnused() and inUse() can recognise a failed picture by comparing
// pointers.
const std::shared_ptr<const Image>& PictureCache::placeholder() {
    static const std::shared_ptr<const Image> empty = std::make_shared<Image>();
    return empty;
}

// Call with mutex_ held and decoding finished. The reference points into the slot, so get() copies
// it before its lock is released.
const std::shared_ptr<const Image>& PictureCache::adopt(const std::string& name, Slot& slot) {
    if (!slot.image) {
        log("picture: cannot load %s: %s", slot.path.c_str(), slot.error.c_str());
        slot.image = placeholder();
    }
    slot.state = State::Ready;
    slot.error.clear();
    return slot.image;
}

std::string PictureCache::keyOf(const std::string& name) {
    if (frameScale_ <= kDoubledFrom) return name;
    // The directory serves as the stamp of the lookups below: when it changes, every remembered
    // answer is dropped. Until then a file added to or removed from the doubled set goes
    // unnoticed.
    const std::string dir = FileUtils::get().contentPath("");
    if (dir != doubledIn_) {
        doubled_.clear();
        doubledIn_ = dir;
    }
    auto it = doubled_.find(name);
    if (it == doubled_.end()) {
        // With an error code, a failed lookup counts as "not there" instead of throwing.
        std::error_code ec;
        const bool there =
            std::filesystem::is_regular_file(FileUtils::get().contentPath(kDoubledDir + name), ec);
        it = doubled_.emplace(name, there).first;
    }
    return it->second ? kDoubledDir + name : name;
}

std::shared_ptr<const Image> PictureCache::get(const std::string& asked) {
    const std::string name = keyOf(asked);
    std::unique_lock lock(mutex_);
    auto it = slots_.find(name);
    if (it != slots_.end() && it->second.state == State::Decoding) {
        ++stats_.waitedFor;
        decoded_.wait(lock, [&] {
            it = slots_.find(name);
            return it == slots_.end() || it->second.state != State::Decoding;
        });
    }
    if (it != slots_.end()) {
        Slot& slot = it->second;
        if (slot.state == State::Ready) return slot.image;
        if (slot.state == State::Decoded) return adopt(name, slot);
    }
    // Not asked for before, or still queued: decoded here, and a worker that pops the queued
    // request later finds it is no longer its own.
    Slot& slot = slots_[name];
    if (slot.path.empty()) slot.path = FileUtils::get().contentPath(name);
    slot.state = State::Decoding;
    // A fresh ticket makes the entry still in queue_ stale, so the worker that pops it skips it.
    slot.ticket = nextTicket_++;
    const std::string path = slot.path;
    lock.unlock();
    std::string error;
    std::shared_ptr<const Image> image = decode(path, isDoubled(name), &error);
    lock.lock();
    ++stats_.decodedHere;
    Slot& done = slots_[name];  // the main thread is the only one that adds or removes slots
    done.image = std::move(image);
    done.error = std::move(error);
    decoded_.notify_all();
    return adopt(name, done);
}

void PictureCache::preloadAsync(const std::vector<std::string>& asked) {
    std::vector<std::string> names;
    names.reserve(asked.size());
    // Keys are worked out before locking, since keyOf() may query the file system and workers need
    // the mutex meanwhile.
    for (const std::string& n : asked) names.push_back(keyOf(n));
    bool added = false;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& name : names) {
            // Also skips a name repeated within the same list, as its first occurrence has just
            // made the slot.
            if (slots_.count(name)) continue;
            Slot& slot = slots_[name];
            slot.path = FileUtils::get().contentPath(name);
            slot.ticket = nextTicket_++;
            queue_.emplace_back(name, slot.ticket);
            added = true;
        }
        if (added && workers_.empty()) startWorkers();
    }
    if (added) queued_.notify_all();
}

void PictureCache::preload(const std::vector<std::string>& names) {
    preloadAsync(names);
    // What no worker has begun yet this thread decodes itself.
    for (const std::string& name : names) get(name);
}

void PictureCache::waitForPreloads() {
    // Names are gathered first and fetched after unlocking, because get() locks the same
    // non-recursive mutex and changes the slots.
    std::vector<std::string> pending;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, slot] : slots_)
            if (slot.state == State::Queued || slot.state == State::Decoding)
                pending.push_back(name);
    }
    for (const std::string& name : pending) get(name);
}

void PictureCache::startWorkers() {
    // With the default limit of 3, 8 usable cores give 3 workers, 2 give 1, and a single core
    // still gives 1.
    const unsigned n = std::clamp(unsigned(usableCpus()) - 1, 1u, maxWorkers_);
    // Fewer workers (none) when no more slots or threads are to be had: get() decodes whatever
    // none of them takes.
    for (unsigned i = 0; i < n && WorkerSlots::take(); ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // The slot was taken for a thread that never started; workers already running stay.
            WorkerSlots::give();
            break;
        }
    }
}

void PictureCache::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        auto [name, ticket] = std::move(queue_.front());
        queue_.pop_front();
        auto it = slots_.find(name);
        if (it == slots_.end() || it->second.ticket != ticket || it->second.state != State::Queued)
            continue;  // taken by the main thread, or forgotten by clear()
        it->second.state = State::Decoding;
        // Copied because clear() may erase the slot while the mutex is released.
        const std::string path = it->second.path;
        lock.unlock();
        std::string error;
        std::shared_ptr<const Image> image = decode(path, isDoubled(name), &error);
        lock.lock();
        // Looked up again, since inserts and erases during the decode can invalidate the iterator.
        // A result whose ticket no longer matches is dropped uncounted.
        it = slots_.find(name);
        if (it == slots_.end() || it->second.ticket != ticket) continue;
        it->second.image = std::move(image);
        it->second.error = std::move(error);
        it->second.state = State::Decoded;
        ++stats_.decodedAhead;
        decoded_.notify_all();
    }
}

// A picture preloaded but not yet fetched has no outside holder either, so it is dropped too if
// its decode has finished.
size_t PictureCache::evictUnused() {
    size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        for (auto it = slots_.begin(); it != slots_.end();) {
            const Slot& s = it->second;
            // Failures stay (with their placeholder), so their log line is not written again.
            const bool done = s.state == State::Ready || s.state == State::Decoded;
            // A count of 1 is the slot's own reference. A null image here is a failure that has
            // not been asked for yet.
            if (done && s.image && s.image != placeholder() && s.image.use_count() == 1) {
                it = slots_.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
    }
#if defined(__GLIBC__)
    // Freed pixels below the top of a heap stay resident until trimmed.
    if (dropped) malloc_trim(0);
#endif
    return dropped;
}

// nextTicket_ keeps counting, so a decode begun before the call can never match a slot made
// afterwards for the same name.
void PictureCache::clear() {
    std::lock_guard lock(mutex_);
    slots_.clear();
    queue_.clear();
    stats_ = {};
    decoded_.notify_all();
}

bool PictureCache::contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // Checks both sets whatever the current frame scale, as the picture may have been cached at
    // another one.
    return slots_.count(name) != 0 || slots_.count(kDoubledDir + name) != 0;
}

// Counts slots, so a picture cached from both sets counts twice here but appears once in names().
size_t PictureCache::size() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

std::vector<std::string> PictureCache::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, slot] : slots_)
        out.push_back(isDoubled(name) ? name.substr(std::string(kDoubledDir).size()) : name);
    // The map has no order, and unique() removes only neighbouring duplicates.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

PictureCache::Stats PictureCache::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

// --- the scene manifest --------------------------------------------------------------------------

void PictureCache::setSceneManifest(const std::string& path) { manifestPath_ = path; }

void PictureCache::loadManifest(const std::string& path) {
    manifest_.clear();
    // Recorded before reading, so a missing manifest is logged once and not tried again for every
    // scene.
    manifestFrom_ = path;
    auto bytes = FileUtils::readFile(path);
    if (!bytes) {
        log("picture: no scene manifest %s: scenes are not preloaded", path.c_str());
        return;
    }
    // Stays valid as scenes are added, because unordered_map never moves its elements. While null,
    // lines before the first header are ignored.
    std::vector<std::string>* scene = nullptr;
    std::string line;
    auto take = [&] {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') return;
        if (line.front() == '[' && line.back() == ']')
            scene = &manifest_[line.substr(1, line.size() - 2)];
        else if (scene)
            scene->push_back(line);
    };
    for (uint8_t c : *bytes) {
        if (c == '\n') {
            take();
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Handles a last line without a newline.
    take();
}

void PictureCache::preloadScene(const std::string& sceneClass, int number) {
    // Read again when the content directory or the manifest's path changed.
    const std::string path =
        manifestPath_.empty() ? FileUtils::get().contentPath("scene-pictures.txt") : manifestPath_;
    if (path != manifestFrom_) loadManifest(path);
    auto it = manifest_.find(sceneClass);
    if (it == manifest_.end()) return;
    std::vector<std::string> names;
    // The manifest keeps its "%d" names unchanged, so one entry serves every number.
    for (const std::string& n : it->second) names.push_back(withNumber(n, number));
    preloadAsync(names);
}

size_t PictureCache::inUse() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [name, slot] : slots_)
        n += slot.image && slot.image != placeholder() && slot.image.use_count() > 1 ? 1 : 0;
    return n;
}

}  // namespace eng
