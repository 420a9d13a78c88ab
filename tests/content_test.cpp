// The built content directory holds every file of the content manifest, and each loads with the
// engine's own loaders: pictures with its PNG decoder, particle descriptions with its plist reader
// and particle config, skeletons with their atlases and pages, sounds with the mixer (plus a frame
// walk for what the mixer does not check: mono, length, no cut-off frames). And no content name
// written in the game's code is missing from the manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "content/ContentManifest.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/PlistParser.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "engine/skeleton/SkeletonData.h"

namespace fs = std::filesystem;

namespace {

std::string dir() { return FROSTELLA_DEFAULT_CONTENT_DIR; }
std::string path(const std::string& name) { return dir() + "/" + name; }

std::vector<uint8_t> readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The engine reads from the built content directory; its log lines are collected instead of
// printed, so a loader that complains about a file fails the test with its own words.
class Content : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::get().setContentDir(dir());
        eng::PictureCache::get().clear();
        eng::clearSkeletonCache();
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        eng::setLogToStderr(true);
        eng::clearSkeletonCache();
        eng::PictureCache::get().clear();
    }
    std::string logText() const {
        std::string s;
        for (const auto& l : logs_) s += "\n  " + l;
        return s;
    }

    std::vector<std::string> logs_;
};

TEST_F(Content, EveryManifestNameIsBuilt) {
    ASSERT_TRUE(fs::is_directory(dir())) << dir() << " missing: build frostella_content first";
    std::vector<std::string> missing;
    for (const auto& n : content::all())
        if (!fs::is_regular_file(path(n))) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
    // the names with spaces and the game's own spellings are the real file names
    for (const char* n :
         {"tap button.mp3", "towel RUB.mp3", "Backround_snowquill.mp3", "Makeup_use_item_9_10.png",
          "dressup_use_necklash_10.png", "Gift_Thumb_2_5_5.png", "Gift_Box_5_Use_Texture_5.png",
          "EyeBro_Cut_R6.png", "Character_3_EyeBlink.png"})
        EXPECT_TRUE(contains(content::all(), n)) << n;
}

TEST_F(Content, PicturesDecodeWithTheEnginesLoader) {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& n : content::pictures()) {
        std::string error;
        const eng::Image img = eng::readPngFile(path(n), &error);
        ASSERT_FALSE(img.empty()) << n << ": " << error;
        sizes[n] = {img.width(), img.height()};
        // a picture that is transparent everywhere is a drawing that went wrong
        const uint32_t* px = img.data();
        const size_t count = static_cast<size_t>(img.width()) * static_cast<size_t>(img.height());
        EXPECT_TRUE(std::any_of(px, px + count, [](uint32_t p) { return eng::pixelAlpha(p) > 0; }))
            << n << " is blank";
    }
    // sizes the screens' layout depends on
    for (const char* bg :
         {"main_screen_bg.png", "Spa_BG.png", "Makeup_bg.png", "dressup-bg.png", "Gift_BG.png"})
        EXPECT_EQ(sizes[bg], std::make_pair(768, 1024)) << bg;
    const auto dot = sizes["CloseNormal.png"];  // the rub and eraser footprint
    EXPECT_NEAR(dot.first, 40, 4);
    EXPECT_NEAR(dot.second, 40, 4);
    // dress-up columns: rows are spaced by the thumbnail height from a fixed first row
    const std::pair<const char*, int> firstRow[] = {
        {"hair", 2050},  {"cap", 1150},   {"earring", 1550}, {"necklash", 1300},
        {"shoes", 2050}, {"dress", 3000}, {"skaf", 2800}};
    for (const auto& [cat, first] : firstRow)
        for (int n = 1; n <= 10; ++n) {
            const auto s =
                sizes["dressup_thumb_" + std::string(cat) + "_" + std::to_string(n) + ".png"];
            EXPECT_LE(s.first, 184) << cat << n;
            EXPECT_NEAR(s.second, first / 9.5, first / 9.5 * 0.05) << cat << n;
        }
    for (int c = 1; c <= 7; ++c) {
        const auto s = sizes["panel_image_" + std::to_string(c) + ".png"];
        EXPECT_GE(s.second, 106) << c;
        EXPECT_LE(s.second, 110) << c;
    }
}

// The doubled set ("2x/", for frames of more than 1.3 pixels a point): every drawn picture, and
// nothing else, at exactly twice its size each way, decoding and not blank. The skeletons'
// atlas pages have none (their regions are in the design-size pages' pixels).
TEST_F(Content, DoubledPicturesAreEveryDrawnPictureAtTwiceItsSize) {
    const auto& pages = content::atlasPages();
    std::set<std::string> want;
    for (const auto& n : content::pictures())
        if (std::find(pages.begin(), pages.end(), n) == pages.end()) want.insert(n);
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(path("2x"))) found.insert(e.path().filename());
    EXPECT_EQ(found, want);
    for (const auto& n : want) {
        std::string error;
        const eng::Image one = eng::readPngFile(path(n), &error);
        const eng::Image two = eng::readPngFile(path("2x/" + n), &error);
        ASSERT_FALSE(two.empty()) << n << ": " << error;
        EXPECT_EQ(two.width(), 2 * one.width()) << n;
        EXPECT_EQ(two.height(), 2 * one.height()) << n;
        const uint32_t* px = two.data();
        const size_t count = static_cast<size_t>(two.width()) * static_cast<size_t>(two.height());
        EXPECT_TRUE(std::any_of(px, px + count, [](uint32_t p) { return eng::pixelAlpha(p) > 0; }))
            << n << " is blank at 2x";
    }
}

// A wrapping's preview shows what it puts on the box: the wrapping covers the middle of every
// box, and there it is the preview's colour (the patterns alone let each box's colour through,
// and the one preview of each, pale mauve, matched none of them).
TEST_F(Content, GiftWrappingPreviewsShowWhatTheyPutOnEveryBox) {
    struct Mean {
        double r = 0, g = 0, b = 0;
        int opaque = 0, all = 0;
    };
    // Over a rectangle of the picture, in fractions of its size.
    auto mean = [](const eng::Image& img, double x0, double y0, double x1, double y1) {
        Mean m;
        for (int y = int(y0 * img.height()); y < int(y1 * img.height()); ++y)
            for (int x = int(x0 * img.width()); x < int(x1 * img.width()); ++x) {
                const uint32_t p = img.pixel(x, y);
                ++m.all;
                if (eng::pixelAlpha(p) < 255) continue;
                ++m.opaque;
                m.r += eng::pixelRed(p), m.g += eng::pixelGreen(p), m.b += eng::pixelBlue(p);
            }
        if (m.opaque) m.r /= m.opaque, m.g /= m.opaque, m.b /= m.opaque;
        return m;
    };
    for (int j = 1; j <= 5; ++j) {
        const eng::Image preview =
            eng::readPngFile(path("Gift_Thumb_4_0_" + std::to_string(j) + ".png"), nullptr);
        ASSERT_FALSE(preview.empty());
        const Mean want = mean(preview, 0.3, 0.3, 0.7, 0.7);
        for (int b = 1; b <= 5; ++b) {
            SCOPED_TRACE("wrapping " + std::to_string(j) + " on box " + std::to_string(b));
            const eng::Image wrap =
                eng::readPngFile(path("Gift_Box_" + std::to_string(b) + "_Use_Texture_" +
                                      std::to_string(j) + ".png"),
                                 nullptr);
            ASSERT_FALSE(wrap.empty());
            const Mean got = mean(wrap, 0.4, 0.45, 0.6, 0.6);
            EXPECT_GT(got.opaque, got.all * 9 / 10) << "the box shows through";
            EXPECT_NEAR(got.r, want.r, 40);
            EXPECT_NEAR(got.g, want.g, 40);
            EXPECT_NEAR(got.b, want.b, 40);
        }
    }
}

TEST_F(Content, ParticleDescriptionsLoadAndSpellOutEveryKey) {
    // the engine fills in defaults for missing keys, so a forgotten key would pass unnoticed
    const char* required[] = {"maxParticles",
                              "duration",
                              "emissionRate",
                              "particleLifespan",
                              "angle",
                              "angleVariance",
                              "speed",
                              "gravityx",
                              "gravityy",
                              "startParticleSize",
                              "finishParticleSize",
                              "startColorRed",
                              "startColorAlpha",
                              "finishColorAlpha",
                              "emitterType",
                              "blendFuncSource",
                              "blendFuncDestination",
                              "textureFileName"};
    for (const auto& file : content::particles()) {
        const auto bytes = eng::FileUtils::readFile(path(file));
        ASSERT_TRUE(bytes) << file;
        std::string error;
        const auto dict =
            eng::parsePlist(reinterpret_cast<const char*>(bytes->data()), bytes->size(), &error);
        ASSERT_TRUE(dict) << file << ": " << error;
        for (const char* key : required) EXPECT_TRUE(dict->has(key)) << file << " lacks " << key;

        logs_.clear();
        const auto config = eng::ParticleConfig::load(file);
        ASSERT_TRUE(config) << file << logText();
        EXPECT_TRUE(logs_.empty()) << file << logText();  // e.g. a blend factor it cannot use
        EXPECT_TRUE(contains(content::particleTextures(), config->texture))
            << file << ": " << config->texture;
        EXPECT_NE(eng::PictureCache::get().get(config->texture), eng::PictureCache::placeholder())
            << file << ": " << config->texture << logText();
        EXPECT_GT(config->maxParticles, 0) << file;
        EXPECT_TRUE(config->duration == -1 || config->duration > 0) << file;
        EXPECT_GT(config->life, 0) << file;
        if (config->mode == eng::ParticleConfig::Mode::Radius) {
            EXPECT_TRUE(dict->has("maxRadius") && dict->has("rotatePerSecond")) << file;
        }
    }
}

TEST_F(Content, SkeletonsLoadWithTheirAtlasesPagesAndAnimations) {
    const auto& files = content::skeletons();
    ASSERT_EQ(files.size() % 2, 0u);
    for (size_t i = 0; i < files.size(); i += 2) {
        const std::string json = files[i], atlasName = files[i + 1];
        std::ifstream in(path(json));
        const nlohmann::json skel = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(skel.is_discarded()) << json;
        EXPECT_EQ(skel.value("atlas", ""), atlasName);  // what the engine uses when none is named

        logs_.clear();
        const auto data = eng::loadSkeletonData(json, atlasName);
        ASSERT_NE(data, nullptr) << json << logText();
        EXPECT_TRUE(logs_.empty()) << json << logText();
        ASSERT_EQ(data->atlas->pageNames.size(), 1u) << atlasName;
        EXPECT_TRUE(contains(content::atlasPages(), data->atlas->pageNames[0]))
            << atlasName << " page " << data->atlas->pageNames[0];
        // a page that did not load is served as the empty placeholder and draws nothing
        EXPECT_FALSE(data->atlas->pages[0]->empty()) << data->atlas->pageNames[0];
        EXPECT_FALSE(data->slots.empty()) << json;
        for (const char* anim : {"Idle", "Happy", "Full_Happy"}) {
            const eng::AnimationData* a = data->findAnimation(anim);
            ASSERT_NE(a, nullptr) << json << " lacks " << anim;
            EXPECT_GT(a->duration, 0) << json << " " << anim;
            EXPECT_FALSE(a->timelines.empty()) << json << " " << anim;
        }
    }
}

// MPEG audio frame header: returns the frame length in bytes (0 if not a Layer III header) and
// sets samples and the sample rate.
size_t mp3Frame(const uint8_t* h, int* samples, int* rate, int* channels) {
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return 0;
    const int version = (h[1] >> 3) & 3;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    const int layer = (h[1] >> 1) & 3;    // 1 = Layer III
    const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static const int v1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int v2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    const int kbps = (version == 3 ? v1 : v2)[bitrateIndex];
    *rate = rates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    *samples = version == 3 ? 1152 : 576;
    *channels = (h[3] >> 6) == 3 ? 1 : 2;
    return static_cast<size_t>(*samples / 8 * kbps * 1000 / *rate + padding);
}

double mp3Seconds(const std::vector<uint8_t>& d, int* channels, std::string* error) {
    size_t pos = 0;
    if (d.size() > 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
        pos = 10 + ((d[6] & 0x7f) << 21 | (d[7] & 0x7f) << 14 | (d[8] & 0x7f) << 7 | (d[9] & 0x7f));
    double seconds = 0;
    int frames = 0;
    while (pos + 4 <= d.size()) {
        int samples = 0, rate = 0;
        const size_t len = mp3Frame(&d[pos], &samples, &rate, channels);
        if (len < 4) break;
        if (pos + len > d.size()) {
            *error = "last frame cut short";
            break;
        }
        seconds += static_cast<double>(samples) / rate;
        ++frames;
        pos += len;
    }
    if (!error->empty()) return seconds;
    if (frames == 0)
        *error = "no MPEG Layer III frame at the start";
    else if (pos + 128 < d.size())
        *error = "frames stop before the end of the file";
    return seconds;
}

// SDL_mixer on its dummy driver: decodes without a sound device.
class ContentSounds : public Content {
  protected:
    void SetUp() override {
        Content::SetUp();
        const char* old = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = old ? old : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (savedDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        Content::TearDown();
    }
    std::string savedDriver_;
};

TEST_F(ContentSounds, AreMonoMp3sThatTheMixerDecodes) {
    auto mixer = eng::SdlAudio::open();
    ASSERT_NE(mixer, nullptr) << logText();
    int id = 0;
    for (const auto& n : content::sounds()) {
        const std::vector<uint8_t> data = readAll(path(n));
        std::string error;
        int channels = 0;
        const double secs = mp3Seconds(data, &channels, &error);
        EXPECT_TRUE(error.empty()) << n << ": " << error;
        EXPECT_GT(secs, 0.05) << n;
        EXPECT_EQ(channels, 1) << n;
        EXPECT_LT(data.size(), 400u * 1024) << n << " is large";
        if (n == "Backround_snowquill.mp3") {
            EXPECT_GE(secs, 30) << "the music loop is too short";
            EXPECT_TRUE(mixer->playMusic(path(n), true)) << n << logText();
            mixer->stopMusic();
        } else {
            EXPECT_LT(secs, 4) << n << " is long for an effect or a clip";
            EXPECT_TRUE(mixer->playEffect(++id, path(n), false, 1, 0, 1, eng::SoundKind::Effect))
                << n << logText();
            mixer->stopAllEffects();
        }
    }
}

TEST(ContentMp3Walk, RejectsOtherData) {
    int channels = 0;
    std::string error;
    const std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    mp3Seconds(wav, &channels, &error);
    EXPECT_FALSE(error.empty());
    // one valid header (MPEG-2, Layer III, 48 kbps, 22050 Hz, mono) followed by too few bytes
    std::vector<uint8_t> cut = {0xff, 0xf3, 0x60, 0xc4};
    cut.resize(60, 0);
    error.clear();
    mp3Seconds(cut, &channels, &error);
    EXPECT_EQ(error, "last frame cut short");
}

// ---- content names in the game's code --------------------------------------------------------

struct Literal {
    std::string text;  // as written, escapes left in except \" and \\ */
    int line = 0;
};

// The string literals of C++ source, comments and character literals skipped. Adjacent literals
// are not joined: the game writes each content name in one literal.
std::vector<Literal> stringLiterals(const std::string& src) {
    std::vector<Literal> out;
    int line = 1;
    const size_t n = src.size();
    auto skipTo = [&](size_t from, const std::string& end) {  // index after end, counting lines
        const size_t at = src.find(end, from);
        const size_t stop = at == std::string::npos ? n : at + end.size();
        line += static_cast<int>(std::count(src.begin() + static_cast<long>(from),
                                            src.begin() + static_cast<long>(stop), '\n'));
        return stop;
    };
    auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < n) {
        const char c = src[i];
        const char next = i + 1 < n ? src[i + 1] : '\0';
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && next == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) i = n;
        } else if (c == '/' && next == '*') {
            i = skipTo(i + 2, "*/");
        } else if (c == 'R' && next == '"' &&
                   (i == 0 || !identChar(src[i - 1]) || std::strchr("LuU8", src[i - 1]))) {
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string end = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const int startLine = line;
            const size_t stop = skipTo(open + 1, end);
            out.push_back({src.substr(open + 1, stop - end.size() - open - 1), startLine});
            i = stop;
        } else if (c == '\'') {
            // a digit separator (1'000) sits inside a number, a character literal does not
            size_t k = i;
            while (k > 0 && identChar(src[k - 1])) --k;
            if (k < i && std::isdigit(static_cast<unsigned char>(src[k]))) {
                ++i;
                continue;
            }
            for (++i; i < n && src[i] != '\'' && src[i] != '\n'; ++i)
                if (src[i] == '\\') ++i;
            if (i < n && src[i] == '\'') ++i;
        } else if (c == '"') {
            Literal lit{"", line};
            for (++i; i < n && src[i] != '"' && src[i] != '\n'; ++i) {
                if (src[i] == '\\' && i + 1 < n && (src[i + 1] == '"' || src[i + 1] == '\\')) ++i;
                lit.text += src[i];
            }
            if (i < n && src[i] == '"') ++i;
            out.push_back(std::move(lit));
        } else {
            ++i;
        }
    }
    return out;
}

bool looksLikeContentName(const std::string& s) {
    for (const char* ext : {".png", ".plist", ".json", ".atlas", ".mp3"}) {
        const size_t len = std::strlen(ext);
        // a bare extension is a suffix being tested or appended, not a name
        if (s.size() > len && s.compare(s.size() - len, len, ext) == 0) return true;
    }
    return false;
}

// Whether the printf pattern can produce name: %d, %i and %u (with flags or a width) stand for
// digits, any other conversion for some text, %% for itself.
bool producible(std::string_view pat, std::string_view name) {
    if (pat.empty()) return name.empty();
    if (pat[0] != '%' || (pat.size() > 1 && pat[1] == '%')) {
        const size_t skip = pat[0] == '%' ? 2 : 1;
        return !name.empty() && name[0] == pat[0] && producible(pat.substr(skip), name.substr(1));
    }
    size_t k = 1;
    while (k < pat.size() && std::strchr("-+ #0123456789", pat[k])) ++k;
    if (k == pat.size()) return false;
    const bool digits = pat[k] == 'd' || pat[k] == 'i' || pat[k] == 'u';
    for (size_t len = 1; len <= name.size(); ++len) {
        if (digits && !std::isdigit(static_cast<unsigned char>(name[len - 1]))) break;
        if (producible(pat.substr(k + 1), name.substr(len))) return true;
    }
    return false;
}

// Files the game writes into its writable directory: named like content, but not content.
const std::set<std::string> kWrittenFiles = {"ScreenShot.png"};

// "file:line: literal" for every content-like literal of src that names nothing in the manifest.
std::vector<std::string> namesOutsideManifest(const std::string& src, const std::string& file,
                                              const std::vector<std::string>& manifest) {
    std::vector<std::string> out;
    for (const Literal& lit : stringLiterals(src)) {
        if (!looksLikeContentName(lit.text) || kWrittenFiles.count(lit.text)) continue;
        const bool known = lit.text.find('%') == std::string::npos
                               ? contains(manifest, lit.text)
                               : std::any_of(manifest.begin(), manifest.end(), [&](auto& name) {
                                     return producible(lit.text, name);
                                 });
        if (!known) out.push_back(file + ":" + std::to_string(lit.line) + ": " + lit.text);
    }
    return out;
}

TEST(ContentNamesInCode, ScannerReadsLiteralsNotCommentsAndMatchesNumberedNames) {
    const std::vector<std::string> manifest = {"Moon.png",         "Level_1.png",
                                               "Level_12.png",     "tap button.mp3",
                                               "Character_1.json", "Gift_Thumb_2_5_5.png"};
    const std::string src = R"src(// "Comment.png" in a line comment
/* "Block.png" and
   "Block2.png" */ auto a = "Moon.png"; char q = '"'; int n = 1'000; auto w = "ScreenShot.png";
auto b = "Level_%d.png"; auto c = "Levle_%d.png"; auto d = "tap button.mp3";
auto e = "esc\"aped.png"; auto f = R"x(Raw.plist)x"; auto g = ".png"; auto h = "map[%s] = %d";
auto i = "Gift_Thumb_%d_%d_%d.png"; auto j = "Gift_Thumb_%d_0_%d.png"; auto k = "Level_%dx.png";
auto l = "Moon.png.bak"; auto m = "%s.json"; auto o = "Missing.mp3";
)src";
    const std::vector<std::string> expected = {
        "t.cpp:4: Levle_%d.png",           "t.cpp:5: esc\"aped.png", "t.cpp:5: Raw.plist",
        "t.cpp:6: Gift_Thumb_%d_0_%d.png", "t.cpp:6: Level_%dx.png", "t.cpp:7: Missing.mp3"};
    EXPECT_EQ(namesOutsideManifest(src, "t.cpp", manifest), expected);
}

TEST(ContentNamesInCode, EveryNameInTheGamesCodeIsInTheManifest) {
    const fs::path root = fs::path(FROSTELLA_TEST_SOURCE_DIR).parent_path();
    // the manifest lists names; it does not ask for them
    const std::set<std::string> notGameCode = {"app/ContentManifest.cpp", "app/ContentManifest.h"};
    const std::vector<std::string> manifest = content::all();
    std::vector<std::string> outside;
    int files = 0, names = 0;
    for (const char* sub : {"app", "screens", "activities", "bridge", "plugins"}) {
        ASSERT_TRUE(fs::is_directory(root / sub)) << (root / sub);
        for (const auto& e : fs::recursive_directory_iterator(root / sub)) {
            const std::string ext = e.path().extension().string();
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h") || notGameCode.count(rel))
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string src{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
            ++files;
            for (const Literal& lit : stringLiterals(src)) names += looksLikeContentName(lit.text);
            const auto found = namesOutsideManifest(src, rel, manifest);
            outside.insert(outside.end(), found.begin(), found.end());
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(names, 0) << "no content names found: is the scan looking in the right place?";
    std::string list;
    for (const auto& o : outside) list += "\n  " + o;
    EXPECT_TRUE(outside.empty()) << "content names not in app/ContentManifest.cpp:" << list;
}

}  // namespace
