// Any bytes as skeleton JSON, against the test fixtures' atlas; or, when the input holds a NUL
// byte, against the atlas text before it (so the generated characters can be seeds). A loaded
// skeleton only refers to what exists, and samples its timelines anywhere.
#include <cstring>

#include "engine/skeleton/SkeletonData.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {
const char kFixtureAtlas[] =
    "page tiny.png\nregion grey 0 0 2 2\nregion quad 2 0 2 2\nregion bar 0 0 4 2\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzz::text(data, size), json = input;
    auto atlas = std::make_shared<eng::Atlas>();
    std::string error;
    if (size_t nul = input.find('\0'); nul != std::string_view::npos) {
        if (!eng::parseAtlas(std::string(input.substr(0, nul)), "", atlas.get(), &error)) return 0;
        json = input.substr(nul + 1);
    } else {
        fuzz::check(eng::parseAtlas(kFixtureAtlas, "", atlas.get(), &error), "the fixture atlas");
    }
    auto skeleton = eng::parseSkeletonData(json, "fuzz.json", atlas, &error);
    fuzz::check((skeleton != nullptr) == error.empty(), "a skeleton or a reason");
    if (!skeleton) return 0;
    const size_t bones = skeleton->bones.size();
    for (size_t i = 0; i < bones; ++i)
        fuzz::check(skeleton->bones[i].parent < int(i), "parents come before their children");
    for (const eng::SlotData& s : skeleton->slots)
        fuzz::check(s.bone >= 0 && size_t(s.bone) < bones && s.region >= 0 &&
                        size_t(s.region) < atlas->regions.size(),
                    "a slot's bone and region exist");
    for (const eng::AnimationData& a : skeleton->animations)
        for (const eng::Timeline& t : a.timelines) {
            fuzz::check(!t.keys.empty() && t.bone >= 0 && size_t(t.bone) < bones, "a timeline");
            float x, y;
            for (float at : {-1.0f, 0.0f, 0.5f, a.duration, t.keys.back().time + 1})
                t.sample(at, &x, &y);
        }
    return 0;
}
