// Atlas text parser and cache (see Atlas.h).
#include "engine/skeleton/Atlas.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

#include "engine/base/FileUtils.h"
#include "engine/render/PictureCache.h"

namespace eng {
namespace {

// Turns atlas text into named rectangles and hands out one shared, read-only result per file name.
// Each line is cut at its comment, trimmed and used up word by word, and the first fault stops the
// parse with its line number. Loading wraps the parser: it reads the file, passes the atlas's own
// folder as the prefix for page names, fetches the pages from the picture cache and then checks
// the regions against their pages. Success and failure both stay in one static map until it is
// cleared, so a failed file is not read again but repeats its stored error.
constexpr std::string_view kSpace = " \t\r";

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(kSpace);
    // Blank input has to leave here: with b at npos, substr below would throw.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

// Splits off the first whitespace-separated word of s.
std::string_view nextWord(std::string_view& s) {
    s = trim(s);
    // When no space is left, end is npos: the whole rest becomes the word and s becomes empty.
    // Further calls then return empty words, which is how a region line that is too short is
    // noticed.
    size_t end = s.find_first_of(kSpace);
    std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    return word;
}

// The whole word has to be used up: "12" passes, while "12px" and "1.5" stop early and a value too
// big for int comes back as an error code. A minus sign is read, so range checks are left to the
// caller.
bool parseInt(std::string_view word, int* out) {
    if (word.empty()) return false;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
    return ec == std::errc{} && ptr == word.data() + word.size();
}

std::string lineError(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

struct CacheEntry {
    std::shared_ptr<const Atlas> atlas;  // null after a failure
    std::string error;
};

std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> atlases;
    return atlases;
}

}  // namespace

int Atlas::findRegion(const std::string& name) const {
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i].name == name) return static_cast<int>(i);
    return -1;
}

bool parseAtlas(const std::string& text, const std::string& folder, Atlas* out,
                std::string* error) {
    // Built aside and moved to *out only at the end, so a failed parse leaves the caller's atlas
    // as it was.
    Atlas atlas;
    int lineNo = 0;
    // The <= also lets in the empty line after a final newline. For "a\nb" (size 3) pos goes 0, 2,
    // then 4, which ends the loop.
    for (size_t pos = 0; pos <= text.size();) {
        size_t nl = std::min(text.find('\n', pos), text.size());
        std::string_view line = std::string_view(text).substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::string_view word = nextWord(line);
        if (word == "page") {
            // The rest of the line is the name, so a page name may contain spaces; a region name
            // is a single word.
            std::string_view file = trim(line);
            if (file.empty()) {
                *error = lineError(lineNo, "page without a file name");
                return false;
            }
            atlas.pageNames.push_back(folder + std::string(file));
        } else if (word == "region") {
            if (atlas.pageNames.empty()) {
                *error = lineError(lineNo, "region before any page");
                return false;
            }
            AtlasRegion r;
            r.name = std::string(nextWord(line));
            r.page = static_cast<int>(atlas.pageNames.size()) - 1;
            int v[4];
            for (int i = 0; i < 4; ++i) {
                std::string_view num = nextWord(line);
                if (!parseInt(num, &v[i])) {
                    *error =
                        lineError(lineNo, num.empty() ? "region \"" + r.name + "\" needs x y w h"
                                                      : "bad number \"" + std::string(num) + "\"");
                    return false;
                }
            }
            if (!trim(line).empty()) {
                *error = lineError(lineNo, "extra text after region \"" + r.name + "\"");
                return false;
            }
            if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) {
                *error = lineError(
                    lineNo, "region \"" + r.name + "\" has a negative position or an empty size");
                return false;
            }
            // Names must be unique across all pages, not just within one, because findRegion()
            // looks them up by name alone.
            if (atlas.findRegion(r.name) >= 0) {
                *error = lineError(lineNo, "region \"" + r.name + "\" defined twice");
                return false;
            }
            r.rect = Rect(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
            atlas.regions.push_back(std::move(r));
        } else {
            *error = lineError(lineNo, "unknown entry \"" + std::string(word) + "\"");
            return false;
        }
    }
    *out = std::move(atlas);
    return true;
}

std::shared_ptr<const Atlas> loadAtlas(const std::string& file, std::string* error) {
    auto& atlases = cache();
    if (auto it = atlases.find(file); it != atlases.end()) {
        *error = it->second.error;
        return it->second.atlas;
    }
    // Made before loading starts, so it already stands for a failure. References into an
    // unordered_map survive later inserts, so it can still be written through at the end.
    CacheEntry& entry = atlases[file];
    auto failed = [&](std::string what) {
        *error = entry.error = std::move(what);
        return nullptr;
    };

    std::string why;
    auto bytes = FileUtils::readFile(FileUtils::get().contentPath(file), &why);
    if (!bytes) return failed(why);
    size_t slash = file.rfind('/');
    // The slash stays in the prefix, since the parser joins folder and name without adding one.
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    auto atlas = std::make_shared<Atlas>();
    if (!parseAtlas(std::string(bytes->begin(), bytes->end()), folder, atlas.get(), &why))
        return failed(why);
    // Filled in the order of pageNames, because a region's page number indexes both lists.
    for (const std::string& page : atlas->pageNames)
        atlas->pages.push_back(PictureCache::get().get(page));
    // A region reaching past its page is a content fault that would otherwise draw a cut-off
    // piece; a page that did not load has been logged by the picture cache and draws nothing.
    for (const AtlasRegion& r : atlas->regions) {
        const Image& page = *atlas->pages[static_cast<size_t>(r.page)];
        if (!page.empty() &&
            (r.rect.maxX() > float(page.width()) || r.rect.maxY() > float(page.height())))
            return failed("region \"" + r.name + "\" lies outside " +
                          atlas->pageNames[static_cast<size_t>(r.page)] + " (" +
                          std::to_string(page.width()) + " x " + std::to_string(page.height()) +
                          ")");
    }
    entry.atlas = atlas;
    return atlas;
}

void clearAtlasCache() { cache().clear(); }

}  // namespace eng
