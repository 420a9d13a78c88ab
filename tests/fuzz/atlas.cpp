// Any bytes as atlas text: parsed into regions that lie on a page with a size, or refused.
#include "engine/skeleton/Atlas.h"

#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Atlas atlas;
    std::string error;
    bool ok = eng::parseAtlas(std::string(fuzz::text(data, size)), "pages/", &atlas, &error);
    fuzz::check(ok == error.empty(), "regions or a reason");
    for (const eng::AtlasRegion& r : atlas.regions) {
        fuzz::check(r.page >= 0 && size_t(r.page) < atlas.pageNames.size(), "a region's page");
        fuzz::check(r.rect.size.width > 0 && r.rect.size.height > 0, "a region has a size");
        fuzz::check(atlas.findRegion(r.name) == &r - atlas.regions.data(), "names are unique");
    }
    return 0;
}
