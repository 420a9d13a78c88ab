// Texture atlas: named rectangles on one or more picture pages, read from our text format.
//
//   # a comment runs to the end of the line
//   page Character_1.png
//   region head 0 0 120 140        name, then x y w h in whole pixels of the page, top-left origin
//
// Every region belongs to the page line above it. Page names are content names relative to the
// atlas file's own folder ("girls/C.atlas" naming "C.png" means "girls/C.png").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace eng {

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into Atlas::pages
    Rect rect;     // page pixels, top-left origin
};

struct Atlas {
    std::vector<std::string> pageNames;  // content names
    // Decoded pages (the picture cache's placeholder when a page cannot be loaded: its regions
    // then draw nothing, but keep their sizes for bounds).
    std::vector<std::shared_ptr<const Image>> pages;
    std::vector<AtlasRegion> regions;

    // Index into regions, or -1.
    int findRegion(const std::string& name) const;
};

// Parses atlas text; on failure returns false with *error saying where and what ("line 3: ...").
// folder is prefixed to page names (empty or ending in '/'). Pages are not loaded here.
bool parseAtlas(const std::string& text, const std::string& folder, Atlas* out, std::string* error);

// The atlas of a content file, parsed and its pages loaded once per name (failures too). Null on
// failure, with *error set to the problem (without the file name); the caller logs it.
std::shared_ptr<const Atlas> loadAtlas(const std::string& file, std::string* error);
// Forgets every cached atlas (tests; skeletons that hold one keep it alive).
void clearAtlasCache();

}  // namespace eng
