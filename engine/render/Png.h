// PNG files <-> Images, with libpng.
//
// Decoding takes every colour type and bit depth (palette, grey, grey + alpha, RGB, RGBA; 1 to 16
// bits), turns it into 8-bit RGBA (16-bit channels rounded to nearest) and premultiplies it once.
// Gamma chunks are ignored. Saving writes 8-bit RGBA with straight alpha. A premultiplied pixel
// survives save + load unchanged; the straight colour of a pixel with alpha a is only known to
// within 255 / (2a) levels, since the premultiplied value is all that is kept.
//
// Failures never throw: decoders give an empty Image and a reason, savers return false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

// Pictures larger than this on a side, or with more than kMaxPictureBytes of decoded pixels, are
// refused from their header, before anything is allocated for them.
constexpr uint32_t kMaxPictureSide = 4096;
constexpr uint64_t kMaxPictureBytes = uint64_t{64} << 20;
// What one ancillary chunk (text, colour profile) may take once decompressed.
constexpr size_t kMaxChunkBytes = size_t{1} << 20;

// Empty Image and *error set (when given) on anything that is not a complete, valid PNG, or one
// beyond the limits above ("the picture is W x H, more than 4096 x 4096").
Image decodePng(const uint8_t* data, size_t size, std::string* error);
// Reads and decodes a file without logging (safe on worker threads). Only regular files are read.
Image readPngFile(const std::string& path, std::string* error);
// readPngFile, plus the log line "picture: cannot load <path>: <reason>" on failure.
Image loadPng(const std::string& path);

// Encodes without logging. Levels 0 to 9 (zlib); at level 1 or below every row uses the sub
// filter, which is what makes level 1 fast, higher levels let libpng choose filters.
bool encodePng(const Image& image, int level, std::vector<uint8_t>* out, std::string* error);

// Encodes and writes atomically (a temporary file beside path, then a rename). On success journals
// {"kind":"png","op":"save","file":path,"width":W,"height":H}; on failure logs one line.
bool savePng(const Image& image, const std::string& path, int level = 1);

struct PngSaveResult {
    bool ok = false;
    std::string path;
    int width = 0, height = 0;
    std::string error;
};

// Encodes and writes on a worker thread. The worker neither logs nor journals (the journal reads
// game time and neither is thread-safe): when the future is ready, pass its result to
// finishPngSave() on the main thread, which logs or journals as savePng() does and returns ok.
std::future<PngSaveResult> savePngAsync(Image copy, std::string path, int level = 1);
bool finishPngSave(const PngSaveResult& result);

}  // namespace eng
