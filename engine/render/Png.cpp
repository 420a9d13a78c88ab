// PNG decoding and encoding with libpng (see Png.h).
//
// libpng reports errors by a long jump to a setjmp. A long jump that skips a destructor is
// undefined behaviour, so each setjmp sits in a function (decodeWith, encodeWith) that creates no
// object with a destructor between the setjmp and its last libpng call, and our callbacks hold only
// trivial locals when they raise an error. Everything that must be freed lives in the callers.
#include "engine/render/Png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/base/Threads.h"

namespace eng {
namespace {

std::string tooLarge(uint32_t w, uint32_t h) {
    return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + ", more than " +
           std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide);
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Shared by the read and the write side: the byte stream and the first error libpng raised.
struct Stream {
    const uint8_t* data = nullptr;  // reading
    size_t size = 0;
    size_t pos = 0;
    std::vector<uint8_t>* out = nullptr;  // writing
    char error[200] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Stream*>(png_get_error_ptr(png));
    if (s->error[0] == '\0') std::snprintf(s->error, sizeof s->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep dest, size_t n) {
    auto* s = static_cast<Stream*>(png_get_io_ptr(png));
    if (n > s->size - s->pos) png_error(png, "the file is truncated");
    std::memcpy(dest, s->data + s->pos, n);
    s->pos += n;
}

void writeBytes(png_structp png, png_bytep data, size_t n) {
    auto* s = static_cast<Stream*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        s->out->insert(s->out->end(), data, data + n);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

void flushBytes(png_structp) {}

bool decodeWith(png_structp png, png_infop info, Stream* stream, Image* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, stream, readBytes);
    // decodePng has checked the header's size already; libpng checks it again as it reads it.
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);

    png_set_expand(png);    // palette -> RGB, grey below 8 bits -> 8 bits, tRNS -> alpha
    png_set_scale_16(png);  // 16 -> 8 bits, rounded
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // acts only where there is no alpha yet
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{w} * 4) png_error(png, "unexpected row layout");

    *out = Image(static_cast<int>(w), static_cast<int>(h));
    if (out->empty()) png_error(png, "out of memory");
    auto* bytes = reinterpret_cast<png_bytep>(out->mutableData());
    for (int p = 0; p < passes; ++p)
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, bytes + size_t{y} * w * 4, nullptr);
    png_read_end(png, nullptr);
    return true;
}

bool encodeWith(png_structp png, png_infop info, Stream* stream, const Image& image, int level,
                uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, stream, writeBytes, flushBytes);
    const auto w = static_cast<png_uint_32>(image.width());
    const auto h = static_cast<png_uint_32>(image.height());
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    if (level <= 1) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    const uint32_t* src = image.data();
    for (png_uint_32 y = 0; y < h; ++y) {
        for (png_uint_32 x = 0; x < w; ++x) unpremultiply(*src++, row + x * 4);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

// savePng without the log line and the journal entry, so a worker thread can run it.
PngSaveResult saveQuietly(const Image& image, const std::string& path, int level) {
    PngSaveResult result;
    result.path = path;
    result.width = image.width();
    result.height = image.height();
    std::vector<uint8_t> bytes;
    if (!encodePng(image, level, &bytes, &result.error)) return result;
    if (!FileUtils::writeFileAtomic(path, bytes.data(), bytes.size(), &result.error)) return result;
    result.ok = true;
    return result;
}

}  // namespace

Image decodePng(const uint8_t* data, size_t size, std::string* error) {
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return Image();
    };
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not a PNG file");
    // The size comes from the header chunk, which must come first: refused before libpng or the
    // pixels get any memory.
    if (size < 33 || bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return fail("no header chunk");
    const uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w > kMaxPictureSide || h > kMaxPictureSide || uint64_t{w} * h * 4 > kMaxPictureBytes) {
        if (error) *error = tooLarge(w, h);
        return Image();
    }
    Stream stream;
    stream.data = data;
    stream.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &stream, onError, onWarning);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    Image image;
    bool ok = info && decodeWith(png, info, &stream, &image);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) return fail(stream.error[0] ? stream.error : "out of memory");
    image.convertFromStraightRgba();
    return image;
}

Image readPngFile(const std::string& path, std::string* error) {
    std::string why;
    // A PNG within the decoded limit is smaller than the limit, whatever its compression.
    auto bytes = FileUtils::readFile(path, &why, kMaxPictureBytes);
    if (!bytes) {
        if (error) *error = why;
        return Image();
    }
    return decodePng(bytes->data(), bytes->size(), error);
}

Image loadPng(const std::string& path) {
    std::string error;
    Image image = readPngFile(path, &error);
    if (image.empty()) log("picture: cannot load %s: %s", path.c_str(), error.c_str());
    return image;
}

bool encodePng(const Image& image, int level, std::vector<uint8_t>* out, std::string* error) {
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    if (image.empty()) return fail("the picture is empty");
    level = std::clamp(level, 0, 9);
    std::vector<uint8_t> row;
    try {
        row.resize(static_cast<size_t>(image.width()) * 4);
        out->clear();
        // About a third of the raw size at level 1; growing past it is fine.
        out->reserve(static_cast<size_t>(image.stride()) * static_cast<size_t>(image.height()) / 3);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    Stream stream;
    stream.out = out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &stream, onError, onWarning);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    bool ok = info && encodeWith(png, info, &stream, image, level, row.data());
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) {
        out->clear();
        return fail(stream.error[0] ? stream.error : "out of memory");
    }
    return true;
}

bool finishPngSave(const PngSaveResult& r) {
    if (!r.ok) {
        log("png: cannot save %s: %s", r.path.c_str(), r.error.c_str());
        return false;
    }
    Journal::get().write(
        "png", {{"op", "save"}, {"file", r.path}, {"width", r.width}, {"height", r.height}});
    return true;
}

bool savePng(const Image& image, const std::string& path, int level) {
    return finishPngSave(saveQuietly(image, path, level));
}

std::future<PngSaveResult> savePngAsync(Image copy, std::string path, int level) {
    struct Job {
        Image image;
        std::string path;
        int level;
        std::promise<PngSaveResult> done;
    };
    auto job = std::make_shared<Job>(Job{std::move(copy), std::move(path), level, {}});
    std::future<PngSaveResult> result = job->done.get_future();
    auto run = [job] { job->done.set_value(saveQuietly(job->image, job->path, job->level)); };
    if (WorkerSlots::take()) {
        try {
            std::thread([run] {
                run();
                WorkerSlots::give();
            }).detach();
            return result;
        } catch (const std::system_error&) {
            WorkerSlots::give();
        }
    }
    run();  // no thread to be had: save on this one
    return result;
}

}  // namespace eng
