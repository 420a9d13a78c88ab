// Save then load gives back every premultiplied pixel. Input: width and height (1 to 64 each,
// from the first two bytes), the compression level (third byte), then straight RGBA bytes,
// repeated to fill the picture.
#include <vector>

#include "engine/render/Png.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int w = data[0] % 64 + 1, h = data[1] % 64 + 1, level = data[2] % 10;
    const uint8_t* rgba = data + 3;
    const size_t n = size - 3;
    eng::Image image(w, h);
    size_t at = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t c[4] = {};
            for (uint8_t& v : c) v = n ? rgba[at++ % n] : 0;
            image.setPixel(x, y, eng::premultiply(c[0], c[1], c[2], c[3]));
        }
    std::vector<uint8_t> png;
    std::string error;
    fuzz::check(eng::encodePng(image, level, &png, &error), "a picture encodes");
    eng::Image back = eng::decodePng(png.data(), png.size(), &error);
    fuzz::check(back.width() == w && back.height() == h, "the size comes back");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fuzz::check(back.pixel(x, y) == image.pixel(x, y), "every pixel comes back");
    return 0;
}
