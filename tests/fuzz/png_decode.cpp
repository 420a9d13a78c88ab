// Any bytes as a PNG: a picture within the limits, or an empty one and a reason.
#include "engine/render/Png.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    eng::Image image = eng::decodePng(data, size, &error);
    fuzz::check(image.empty() != error.empty(), "a picture or a reason, never both or neither");
    if (!image.empty())
        fuzz::check(image.width() <= int(eng::kMaxPictureSide) &&
                        image.height() <= int(eng::kMaxPictureSide),
                    "a decoded picture is within the limits");
    return 0;
}
