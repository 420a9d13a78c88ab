// PNG decoding of every colour type, save/load round trips, broken files, and the picture cache.
#include "engine/render/Png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/render/PictureCache.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// A fresh directory, the log collected instead of printed, the journal captured.
class PngTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so it needs the writable buffer, and dir_ is
    // copied from it afterwards. Capture is switched on before the clear, so a test starts with no
    // journal entries left by an earlier one.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "frostella-png-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setLogToStderr(false);
        setLogSink([this](const std::string& line) { logs_.push_back(line); });
        Journal::get().setCapture(true);
        Journal::get().clearCaptured();
    }
    void TearDown() override {
        // The sink captures this and the log outlives the fixture, so it is removed first. The
        // settings changed in SetUp are process-wide and are put back for other tests.
        setLogSink(nullptr);
        setLogToStderr(true);
        Journal::get().setCapture(false);
        Journal::get().clearCaptured();
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Plain joining with a slash, because tests compare log lines and journal entries with this
    // exact string.
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // An ASSERT leaves just this helper: the failure is recorded, but the calling test goes
        // on.
        ASSERT_TRUE(FileUtils::writeFileAtomic(path(name), bytes.data(), bytes.size()));
    }

    std::string dir_;
    std::vector<std::string> logs_;
};

// Writes a PNG of any colour type with libpng, for decoder fixtures. Rows are packed as PNG
// stores them (big-endian 16-bit samples, low bit depths packed from the high bit).
struct Fixture {
    int width = 0, height = 0, colourType = 0, depth = 8;
    // One vector per row from the top. Its length must be width * channels * depth / 8 rounded up,
    // since libpng reads that many bytes: 3 gray pixels at 1 bit take 1 byte, 2 RGB pixels at 8
    // bits take 6.
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    // May be shorter than the palette; entries past its end are opaque.
    std::vector<uint8_t> paletteAlpha;
    // With colourKey set, pixels whose samples equal key exactly are transparent. This serves gray
    // and RGB pictures, which have no palette or alpha channel.
    bool colourKey = false;
    png_color_16 key{};
    bool interlaced = false;
};

// Covers the fields that the simple cases need. Palette, colour key and interlacing are set on the
// result afterwards.
Fixture fixture(int w, int h, int colourType, int depth, std::vector<std::vector<uint8_t>> rows) {
    Fixture f;
    f.width = w;
    f.height = h;
    f.colourType = colourType;
    f.depth = depth;
    f.rows = std::move(rows);
    return f;
}

// Write callback for libpng. The io pointer is the output vector given to png_set_write_fn, which
// grows with each piece libpng hands over.
void appendBytes(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

std::vector<uint8_t> writeFixture(const Fixture& f) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    // The header goes in first, because libpng checks the palette and transparency set below
    // against its colour type and depth.
    png_set_IHDR(png, info, f.width, f.height, f.depth, f.colourType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty())
        png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
    // The two forms of transparency use the same libpng call: a list of alphas for palette
    // pictures here, a single key colour for the others below.
    if (!f.paletteAlpha.empty())
        png_set_tRNS(png, info, f.paletteAlpha.data(), static_cast<int>(f.paletteAlpha.size()),
                     nullptr);
    if (f.colourKey) png_set_tRNS(png, info, nullptr, 0, &f.key);
    // Holds pointers into f.rows, which libpng reads during png_write_png, so both must live until
    // then. The const_cast only satisfies the signature; the rows are not changed.
    std::vector<png_bytep> rows;
    for (auto& r : f.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    png_set_rows(png, info, rows.data());
    // The identity transform writes the rows as already packed. Interlaced fixtures also supply
    // full rows, and libpng splits them into passes.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The CRC that PNG chunks carry, one bit at a time: start from all ones, invert at the end. The
// mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
// is applied without a branch.
uint32_t crc32Of(const uint8_t* data, size_t n) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Row by row from the top, left to right, the order in which the expected lists are written.
std::vector<uint32_t> pixelsOf(const Image& img) {
    std::vector<uint32_t> v;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) v.push_back(img.pixel(x, y));
    return v;
}

// Valid premultiplied pixels (colour <= alpha) of every kind: opaque, transparent, in between.
Image randomImage(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A quarter of the pixels are opaque and a quarter transparent on average; the other
            // half draw an alpha from 0 to 255.
            unsigned kind = rng() % 4;
            uint8_t a = kind == 0 ? 255 : kind == 1 ? 0 : static_cast<uint8_t>(rng() % 256);
            // The remainder by a + 1 keeps a channel between 0 and a, as premultiplied colour
            // requires. At alpha 128, for instance, it lies in 0..128.
            auto c = [&] { return static_cast<uint8_t>(a == 0 ? 0 : rng() % (a + 1u)); };
            // The compiler may evaluate the three c() calls in any order, so which channel gets
            // which draw can differ between builds. Tests should compare with the image itself,
            // not with stored numbers.
            img.setPixel(x, y, makePixel(a, c(), c(), c()));
        }
    }
    return img;
}

}  // namespace

// --- decoding ------------------------------------------------------------------------------

TEST_F(PngTest, DecodesEveryColourTypeToPremultipliedRgba) {
    const uint32_t red = makePixel(255, 255, 0, 0), blue = makePixel(255, 0, 0, 255);
    struct Case {
        const char* name;
        Fixture fixture;
        std::vector<uint32_t> expected;
    };
    Fixture gray8 = fixture(3, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 128, 255}});
    // Read from the high bit, 1 0 1 gives white, black, white; the five low bits are padding.
    Fixture gray1 = fixture(3, 1, PNG_COLOR_TYPE_GRAY, 1, {{0b10100000}});
    // 16-bit samples are scaled to 8 bits rounding to nearest: 0x12ff -> 18.92 -> 19 (dropping
    // the low byte would give 18).
    Fixture gray16 = fixture(2, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x12, 0xff, 0xff, 0xff}});
    // The second pixel has gray 50 but alpha 0, so its colour must vanish and the whole pixel
    // become 0.
    Fixture grayAlpha8 = fixture(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{200, 128, 50, 0}});
    Fixture rgb8 = fixture(2, 1, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 255, 0, 128}});
    Fixture rgba8 = fixture(2, 1, PNG_COLOR_TYPE_RGBA, 8, {{255, 0, 0, 128, 0, 255, 0, 255}});
    // 0x8000 is 32768, and 32768 / 257 = 127.5 and a little more, so both green and alpha round to
    // 128.
    Fixture rgba16 =
        fixture(1, 1, PNG_COLOR_TYPE_RGBA, 16, {{0xff, 0xff, 0x80, 0x00, 0, 0, 0x80, 0x00}});
    Fixture palette8 = fixture(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}});
    palette8.palette = {{255, 0, 0}, {0, 0, 255}};
    // One alpha for two entries: index 0 is half transparent red, while index 1 has none and must
    // come out as opaque blue.
    palette8.paletteAlpha = {128};
    // Two bits per pixel from the high end: 00, 01, 10, so indices 0, 1 and 2 give red, blue and
    // green. The last pair is padding.
    Fixture palette2 = fixture(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0b00011000}});
    palette2.palette = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    // The second pixel misses the key by one in blue, so it must stay opaque while the first
    // becomes 0.
    Fixture rgbKey = fixture(2, 1, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 10, 20, 31}});
    rgbKey.colourKey = true;
    rgbKey.key.red = 10, rgbKey.key.green = 20, rgbKey.key.blue = 30;
    Fixture interlaced = fixture(4, 4, PNG_COLOR_TYPE_RGBA, 8, {});
    interlaced.interlaced = true;
    std::vector<uint32_t> interlacedPixels;
    for (int y = 0; y < 4; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 4; ++x) {
            // Runs from 0 to 16 * 15 = 240 and differs for each of the 16 pixels, so a pixel put
            // in the wrong place while merging the interlace passes shows up.
            uint8_t v = static_cast<uint8_t>(16 * (4 * y + x));
            row.insert(row.end(), {v, uint8_t(255 - v), uint8_t(x * 60), 255});
            interlacedPixels.push_back(makePixel(255, v, uint8_t(255 - v), uint8_t(x * 60)));
        }
        interlaced.rows.push_back(row);
    }

    const Case cases[] = {
        {"gray 8", gray8, {makePixel(255, 0, 0, 0), makePixel(255, 128, 128, 128), ~0u}},
        {"gray 1", gray1, {~0u, makePixel(255, 0, 0, 0), ~0u}},
        {"gray 16", gray16, {makePixel(255, 19, 19, 19), ~0u}},
        {"gray alpha 8", grayAlpha8, {premultiply(200, 200, 200, 128), 0}},
        {"rgb 8", rgb8, {makePixel(255, 10, 20, 30), makePixel(255, 255, 0, 128)}},
        {"rgba 8", rgba8, {premultiply(255, 0, 0, 128), makePixel(255, 0, 255, 0)}},
        {"rgba 16", rgba16, {premultiply(255, 128, 0, 128)}},
        {"palette 8 with alpha", palette8, {premultiply(255, 0, 0, 128), blue}},
        {"palette 2", palette2, {red, blue, makePixel(255, 0, 255, 0)}},
        {"rgb colour key", rgbKey, {0, makePixel(255, 10, 20, 31)}},
        {"interlaced", interlaced, interlacedPixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = writeFixture(c.fixture);
        std::string error;
        Image img = decodePng(bytes.data(), bytes.size(), &error);
        // The reason from the decoder is printed here, and the test stops before comparing sizes
        // and pixels of an empty image.
        ASSERT_FALSE(img.empty()) << error;
        EXPECT_EQ(img.width(), c.fixture.width);
        EXPECT_EQ(img.height(), c.fixture.height);
        EXPECT_EQ(pixelsOf(img), c.expected);
    }
}

TEST_F(PngTest, DecodedContentIsKnownForOpaqueAndTransparentPictures) {
    // The RGB picture has no alpha, so it is opaque. The clear one has colour 9 under alpha 0 and
    // still counts as transparent. The mixed one has one pixel of each kind and fits neither.
    Fixture opaque = fixture(2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}});
    Fixture clear = fixture(2, 1, PNG_COLOR_TYPE_RGBA, 8, {{9, 9, 9, 0, 0, 0, 0, 0}});
    Fixture mixed = fixture(2, 1, PNG_COLOR_TYPE_RGBA, 8, {{9, 9, 9, 0, 0, 0, 0, 255}});
    auto contentOf = [](const Fixture& f) {
        auto bytes = writeFixture(f);
        // Null is accepted in place of the error string when the reason is not wanted.
        return decodePng(bytes.data(), bytes.size(), nullptr).content();
    };
    EXPECT_EQ(contentOf(opaque), Image::Content::Opaque);
    EXPECT_EQ(contentOf(clear), Image::Content::Transparent);
    EXPECT_EQ(contentOf(mixed), Image::Content::Unknown);
}

// --- broken input ----------------------------------------------------------------------------

TEST_F(PngTest, BrokenDataGivesAnEmptyImageAndAReason) {
    // Random pixels compress poorly, so the pixel data makes up nearly the whole file and offset n
    // / 2 falls inside it.
    Image good = randomImage(40, 30, 7);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(good, 1, &bytes, nullptr));
    const size_t n = bytes.size();
    auto truncated = [&](size_t len) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + len);
    };
    // XOR with a nonzero value is certain to change the byte.
    auto flipped = [&](size_t at) {
        auto b = bytes;
        b[at] ^= 0x5a;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    // The offsets follow the PNG layout: 8 bytes of signature, then a header chunk of 4 + 4 + 13 +
    // 4 = 25 bytes ending at 33, and a final end chunk of 12. Width occupies bytes 16 to 19, so
    // byte 18 is part of it, and losing the last byte cuts the end chunk's CRC.
    const Case cases[] = {
        {"empty", {}},
        {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"signature only", truncated(8)},
        {"cut in the header", truncated(20)},
        {"cut after the header", truncated(33)},
        {"cut in the pixels", truncated(n / 2)},
        {"without the end chunk", truncated(n - 12)},
        {"last byte missing", truncated(n - 1)},
        {"header damaged", flipped(18)},  // IHDR width; its CRC no longer matches
        {"pixels damaged", flipped(n / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        Image img = decodePng(c.data.data(), c.data.size(), &error);
        EXPECT_TRUE(img.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(PngTest, LoadingABrokenOrMissingFileLogsOneLine) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(randomImage(8, 8, 1), 1, &bytes, nullptr));
    // Half the file keeps the signature and header, so loading fails further in, not at the first
    // check.
    bytes.resize(bytes.size() / 2);
    writeBytes("cut.png", bytes);

    EXPECT_TRUE(loadPng(path("cut.png")).empty());
    ASSERT_EQ(logs_.size(), 1u);
    // rfind with position 0 returning 0 means the line starts with this text. The reason after it
    // is left open, but it is printed if the check fails.
    EXPECT_EQ(logs_[0].rfind("picture: cannot load " + path("cut.png") + ": ", 0), 0u) << logs_[0];

    logs_.clear();
    EXPECT_TRUE(loadPng(path("missing.png")).empty());
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0], "picture: cannot load " + path("missing.png") + ": no such file");
}

TEST_F(PngTest, RefusesHugeDimensionsBeforeAllocating) {
    // Valid headers claiming huge sizes, followed by the pixels of a 1 x 1 picture. Refused
    // from the header alone: a side beyond 16384 by libpng's limit, 256 Mpx by the pixel count.
    struct Case {
        uint32_t width, height;
        const char* error;  // null: any reason
    } cases[] = {{20000, 20000, nullptr}, {16000, 16000, "the picture is too large"}};
    // 20000 exceeds the side limit. 16000 is below it, but 16000 * 16000 = 256,000,000 pixels, so
    // that case reaches the engine's own check and its exact message.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<uint8_t> bytes =
            writeFixture(fixture(1, 1, PNG_COLOR_TYPE_RGBA, 8, {{1, 2, 3, 4}}));
        // PNG stores numbers with the high byte first: 16000 is 0x3e80 and is written as 0, 0,
        // 0x3e, 0x80.
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
        };
        put32(16, c.width);
        put32(20, c.height);
        // The CRC covers the chunk type at 12 and the 13 data bytes, 17 in total, and is stored
        // right after them at 29. Left stale, it would have the file refused as damaged and the
        // size checks would go untested.
        put32(29, crc32Of(bytes.data() + 12, 17));  // the header's CRC: only the size is wrong
        std::string error;
        EXPECT_TRUE(decodePng(bytes.data(), bytes.size(), &error).empty());
        if (c.error) {
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// --- saving ------------------------------------------------------------------------------------

TEST_F(PngTest, SavedPicturesLoadBackWithTheSamePremultipliedPixels) {
    // Exact, not within a tolerance: unpremultiplying rounds the straight colour by at most half
    // a level, which moves the premultiplied value by at most a/510 < 0.5, so it rounds back.
    Image img = randomImage(37, 23, 42);
    // The level changes how hard the data is compressed, not the pixels, so both must give the
    // same result.
    for (int level : {1, 6}) {
        SCOPED_TRACE(level);
        std::string file = path("round-" + std::to_string(level) + ".png");
        ASSERT_TRUE(savePng(img, file, level));
        Image back = loadPng(file);
        ASSERT_EQ(back.width(), img.width());
        ASSERT_EQ(back.height(), img.height());
        // For example, 100 at alpha 128 is stored as 100 * 255 / 128 = 199.2, so 199, and loads as
        // 199 * 128 / 255 = 99.9, so 100 again.
        EXPECT_EQ(pixelsOf(back), pixelsOf(img));
        // No temporary file may stay beside the picture after a successful save.
        EXPECT_FALSE(fs::exists(file + ".tmp"));
    }
    EXPECT_TRUE(logs_.empty());
}

TEST_F(PngTest, SavedFileIsStraightAlphaRgba8AndJournaled) {
    // Straight (200, 100, 50) at alpha 128 and an opaque pixel; stored straight, they come back
    // within 255 / (2 * 128) = 1 level (the premultiplied value is all the image keeps).
    Image img(2, 1);
    img.setPixel(0, 0, premultiply(200, 100, 50, 128));
    img.setPixel(1, 0, makePixel(255, 1, 2, 3));
    ASSERT_TRUE(savePng(img, path("shot.png")));

    // Reads the file with libpng directly, so that a mistake shared by the engine's own saving and
    // loading cannot hide.
    png_image file{};
    file.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&file, path("shot.png").c_str()));
    // Checked before the next line overwrites it: at this point the field tells how the file is
    // stored, afterwards which layout is wanted in memory. The buffer size below is computed from
    // the latter.
    EXPECT_EQ(file.format, PNG_FORMAT_RGBA);
    file.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(file));
    ASSERT_TRUE(png_image_finish_read(&file, nullptr, rgba.data(), 0, nullptr));
    // Red 200 is kept as 200 * 128 / 255 = 100 and stored as 100 * 255 / 128 = 199, one level off.
    // The opaque pixel loses nothing.
    const uint8_t expected[8] = {200, 100, 50, 128, 1, 2, 3, 255};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(rgba[i], expected[i], 1) << "byte " << i;

    const auto& journal = Journal::get().captured();
    // SetUp emptied the journal, so the single entry comes from this save.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0]["kind"], "png");
    EXPECT_EQ(journal[0]["op"], "save");
    EXPECT_EQ(journal[0]["file"], path("shot.png"));
    EXPECT_EQ(journal[0]["width"], 2);
    EXPECT_EQ(journal[0]["height"], 1);
}

TEST_F(PngTest, FailedSavesReturnFalseLogAndJournalNothing) {
    // The directory does not exist, and saving must fail instead of creating it. The next line
    // fails for another reason: the image has no pixels.
    EXPECT_FALSE(savePng(randomImage(4, 4, 3), path("no/such/dir/shot.png")));
    EXPECT_FALSE(savePng(Image(), path("empty.png")));
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_EQ(logs_[0].rfind("png: cannot save " + path("no/such/dir/shot.png") + ": ", 0), 0u);
    EXPECT_EQ(logs_[1].rfind("png: cannot save " + path("empty.png") + ": ", 0), 0u);
    // The journal records pictures that were really written, so a failed save leaves no entry.
    EXPECT_TRUE(Journal::get().captured().empty());
    EXPECT_FALSE(fs::exists(path("empty.png")));
}

TEST_F(PngTest, AsyncSaveReportsOnTheCallingThread) {
    Image img = randomImage(64, 48, 9);
    // The saves work on clones, which leaves img here for the comparison at the end.
    auto pending = savePngAsync(img.clone(), path("async.png"));
    auto failing = savePngAsync(img.clone(), path("missing-dir/async.png"));
    // get() waits for the worker. Both must have ended before the checks below, or a late log line
    // could be missed.
    PngSaveResult done = pending.get();
    PngSaveResult failed = failing.get();
    // Nothing logged or journaled by the workers themselves.
    EXPECT_TRUE(logs_.empty());
    EXPECT_TRUE(Journal::get().captured().empty());

    // Logging and journaling happen in this call, on the test's thread: one journal entry for the
    // save that worked, one log line for the one that failed.
    EXPECT_TRUE(finishPngSave(done));
    EXPECT_FALSE(finishPngSave(failed));
    EXPECT_EQ(Journal::get().captured().size(), 1u);
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_EQ(pixelsOf(loadPng(path("async.png"))), pixelsOf(img));
}

// --- picture cache ---------------------------------------------------------------------------

class PictureCacheTest : public PngTest {
protected:
    void SetUp() override {
        // The base comes first, because it creates the directory that dir_ names. The cache is
        // cleared last, dropping pictures and remembered failures from earlier tests.
        PngTest::SetUp();
        oldContentDir_ = FileUtils::get().contentDir();
        FileUtils::get().setContentDir(dir_);
        PictureCache::get().clear();
    }
    void TearDown() override {
        // Undone in reverse: the cache and content directory are restored before the base deletes
        // the files.
        PictureCache::get().clear();
        FileUtils::get().setContentDir(oldContentDir_);
        PngTest::TearDown();
    }
    std::string oldContentDir_;
};

TEST_F(PictureCacheTest, DecodesOnceAndSharesThePicture) {
    Image img = randomImage(5, 3, 11);
    ASSERT_TRUE(savePng(img, path("Moon.png")));
    auto first = PictureCache::get().get("Moon.png");
    auto second = PictureCache::get().get("Moon.png");
    // The same address twice shows that the second call returned the cached picture instead of
    // decoding again.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(pixelsOf(*first), pixelsOf(img));
    // Clearing drops the cache's own references. A picture still held elsewhere stays valid.
    PictureCache::get().clear();
    EXPECT_EQ(PictureCache::get().size(), 0u);
    EXPECT_EQ(pixelsOf(*first), pixelsOf(img));  // still held by its user
}

TEST_F(PictureCacheTest, MissingOrBrokenPicturesLogOncePerNameAndGiveThePlaceholder) {
    // A correct signature followed by two bytes: the file exists and looks like a PNG, but ends
    // inside its first chunk. This is a different failure from the missing file, yet must be
    // treated alike.
    writeBytes("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    // Six requests in total, but two log lines: a failed name is remembered, so later rounds
    // return the placeholder without trying or logging again.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : {"missing.png", "broken.png"}) {
            auto pic = PictureCache::get().get(name);
            ASSERT_NE(pic, nullptr);
            EXPECT_TRUE(pic->empty());
            EXPECT_EQ(pic, PictureCache::placeholder());
        }
    }
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_EQ(logs_[0], "picture: cannot load " + path("missing.png") + ": no such file");
    EXPECT_EQ(logs_[1].rfind("picture: cannot load " + path("broken.png") + ": ", 0), 0u);
}

TEST_F(PictureCacheTest, PreloadDecodesOnWorkersLikeGetDoes) {
    std::vector<std::string> names;
    std::vector<Image> images;
    for (int i = 0; i < 9; ++i) {
        names.push_back("pic" + std::to_string(i) + ".png");
        // Widths run from 20 to 28 and seeds from 100 to 108, so a picture stored under another's
        // name would be noticed.
        images.push_back(randomImage(20 + i, 10, 100 + i));
        ASSERT_TRUE(savePng(images.back(), path(names.back())));
    }
    names.push_back("missing.png");
    names.push_back("pic0.png");  // twice: decoded once
    PictureCache::get().preload(names);
    // 11 names were given: 9 pictures, the missing one and a repeat. The repeat adds nothing, but
    // the missing one takes an entry, hence 10.
    EXPECT_EQ(PictureCache::get().size(), 10u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pixelsOf(*PictureCache::get().get(names[i])), pixelsOf(images[i]));
    // Must be answered from the entry preload left behind; a second attempt to load would add a
    // log line and break the count below.
    EXPECT_EQ(PictureCache::get().get("missing.png"), PictureCache::placeholder());
    EXPECT_EQ(logs_.size(), 1u);  // the missing one, once, from preload
}
