// Picture cache (see PictureCache.h).
#include "engine/render/PictureCache.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Png.h"

namespace eng {
namespace {

// Decoding is mostly inflate and memory bound; more threads than this gain little.
constexpr unsigned kMaxPreloadThreads = 4;

}  // namespace

PictureCache& PictureCache::get() {
    static PictureCache cache;
    return cache;
}

const std::shared_ptr<const Image>& PictureCache::placeholder() {
    static const std::shared_ptr<const Image> empty = std::make_shared<Image>();
    return empty;
}

std::shared_ptr<const Image> PictureCache::get(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    std::string path = FileUtils::get().contentPath(name);
    std::string error;
    Image image = readPngFile(path, &error);
    return insert(name, path, std::move(image), error);
}

const std::shared_ptr<const Image>& PictureCache::insert(const std::string& name,
                                                         const std::string& path, Image image,
                                                         const std::string& error) {
    if (image.empty()) {
        log("picture: cannot load %s: %s", path.c_str(), error.c_str());
        return pictures_[name] = placeholder();
    }
    return pictures_[name] = std::make_shared<Image>(std::move(image));
}

void PictureCache::preload(const std::vector<std::string>& names) {
    std::vector<std::string> todo;
    for (const std::string& name : names)
        if (!contains(name) && std::find(todo.begin(), todo.end(), name) == todo.end())
            todo.push_back(name);
    if (todo.empty()) return;

    // Workers only read their own path and write their own slot; the cache and the log are
    // touched on this thread after the join.
    std::vector<std::string> paths, errors(todo.size());
    for (const std::string& name : todo) paths.push_back(FileUtils::get().contentPath(name));
    std::vector<Image> images(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < todo.size();)
            images[i] = readPngFile(paths[i], &errors[i]);
    };
    unsigned helpers =
        std::min<unsigned>({kMaxPreloadThreads, std::max(1u, std::thread::hardware_concurrency()),
                            static_cast<unsigned>(todo.size())}) -
        1;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; this thread still decodes whatever is left
        }
    }
    work();
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < todo.size(); ++i)
        insert(todo[i], paths[i], std::move(images[i]), errors[i]);
}

size_t PictureCache::inUse() const {
    size_t n = 0;
    for (const auto& [name, picture] : pictures_)
        n += picture != placeholder() && picture.use_count() > 1 ? 1 : 0;
    return n;
}

}  // namespace eng
