// The built content directory holds every file of the content manifest, and each loads: pictures
// as complete PNGs, particle descriptions as XML property lists, skeletons as JSON whose atlas
// regions exist on their page, sounds as MP3 frames.
#include "app/ContentManifest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string dir() { return FROSTELLA_DEFAULT_CONTENT_DIR; }
std::string path(const std::string& name) { return dir() + "/" + name; }

std::vector<uint8_t> readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded picture: straight RGBA rows, top first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width == 0; }
};

// Decodes the whole file with libpng, so a truncated or corrupt file fails here as in the game.
Picture readPicture(const std::string& file, std::string* error) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    Picture p;
    if (!png_image_begin_read_from_file(&img, file.c_str())) {
        *error = img.message;
        return p;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        *error = img.message;
        png_image_free(&img);
        return p;
    }
    p.width = static_cast<int>(img.width);
    p.height = static_cast<int>(img.height);
    p.rgba = std::move(buf);
    return p;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(Content, EveryManifestNameIsBuilt) {
    ASSERT_TRUE(fs::is_directory(dir())) << dir() << " missing: build frostella_content first";
    std::vector<std::string> missing;
    for (const auto& n : content::all())
        if (!fs::is_regular_file(path(n))) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
    // the names with spaces and the game's own spellings are the real file names
    for (const char* n : {"tap button.mp3", "towel RUB.mp3", "Backround_snowquill.mp3",
                          "Makeup_use_item_9_10.png", "dressup_use_necklash_10.png",
                          "Gift_Thumb_2_5_5.png", "Gift_Box_5_Use_Texture_5.png",
                          "EyeBro_Cut_R6.png", "Character_3_EyeBlink.png"})
        EXPECT_TRUE(contains(content::all(), n)) << n;
}

TEST(Content, PicturesDecode) {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& n : content::pictures()) {
        std::string error;
        const Picture img = readPicture(path(n), &error);
        ASSERT_FALSE(img.empty()) << n << ": " << error;
        sizes[n] = {img.width, img.height};
        // a picture that is transparent everywhere is a drawing that went wrong
        bool anyInk = false;
        for (size_t i = 3; i < img.rgba.size() && !anyInk; i += 4) anyInk = img.rgba[i] > 0;
        EXPECT_TRUE(anyInk) << n << " is blank";
    }
    // sizes the screens' layout depends on
    for (const char* bg : {"main_screen_bg.png", "Spa_BG.png", "Makeup_bg.png", "dressup-bg.png",
                           "Gift_BG.png"})
        EXPECT_EQ(sizes[bg], std::make_pair(768, 1024)) << bg;
    const auto dot = sizes["CloseNormal.png"];  // the rub and eraser footprint
    EXPECT_NEAR(dot.first, 40, 4);
    EXPECT_NEAR(dot.second, 40, 4);
    // dress-up columns: rows are spaced by the thumbnail height from a fixed first row
    const std::pair<const char*, int> firstRow[] = {{"hair", 2050},     {"cap", 1150},
                                                    {"earring", 1550},  {"necklash", 1300},
                                                    {"shoes", 2050},    {"dress", 3000},
                                                    {"skaf", 2800}};
    for (const auto& [cat, first] : firstRow)
        for (int n = 1; n <= 10; ++n) {
            const auto s = sizes["dressup_thumb_" + std::string(cat) + "_" + std::to_string(n) +
                                 ".png"];
            EXPECT_LE(s.first, 184) << cat << n;
            EXPECT_NEAR(s.second, first / 9.5, first / 9.5 * 0.05) << cat << n;
        }
    for (int c = 1; c <= 7; ++c) {
        const auto s = sizes["panel_image_" + std::to_string(c) + ".png"];
        EXPECT_GE(s.second, 106) << c;
        EXPECT_LE(s.second, 110) << c;
    }
}

std::map<std::string, std::string> readPlist(const std::string& file, std::string* error) {
    std::map<std::string, std::string> values;
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file(file.c_str());
    if (!r) {
        *error = r.description();
        return values;
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        const pugi::xml_node v = k.next_sibling();
        const std::string type = v.name();
        if (type != "real" && type != "integer" && type != "string") {
            *error = std::string("key ") + k.text().get() + " has a <" + type + "> value";
            return {};
        }
        values[k.text().get()] = v.text().get();
    }
    return values;
}

TEST(Content, ParticleDescriptionsAreCompletePlists) {
    const char* required[] = {
        "maxParticles", "duration", "particleLifespan", "angle", "angleVariance", "speed",
        "gravityx", "gravityy", "startParticleSize", "finishParticleSize", "startColorRed",
        "startColorAlpha", "finishColorAlpha", "emitterType", "blendFuncSource",
        "blendFuncDestination", "textureFileName"};
    for (const auto& file : content::particles()) {
        std::string error;
        const auto v = readPlist(path(file), &error);
        ASSERT_TRUE(error.empty()) << file << ": " << error;
        for (const char* key : required) EXPECT_TRUE(v.count(key)) << file << " lacks " << key;
        const std::string texture = v.at("textureFileName");
        EXPECT_TRUE(contains(content::particleTextures(), texture)) << file << ": " << texture;
        EXPECT_GT(std::stoi(v.at("maxParticles")), 0) << file;
        const double duration = std::stod(v.at("duration"));
        EXPECT_TRUE(duration == -1 || duration > 0) << file;
        EXPECT_GT(std::stod(v.at("particleLifespan")), 0) << file;
        const std::set<int> blends = {0, 1, 770, 771, 768, 769, 772, 773, 774, 775};
        EXPECT_TRUE(blends.count(std::stoi(v.at("blendFuncSource")))) << file;
        EXPECT_TRUE(blends.count(std::stoi(v.at("blendFuncDestination")))) << file;
        const int type = std::stoi(v.at("emitterType"));
        EXPECT_TRUE(type == 0 || type == 1) << file;
        if (type == 1) {
            EXPECT_TRUE(v.count("maxRadius") && v.count("rotatePerSecond")) << file;
        }
    }
}

TEST(Content, PlistReaderRejectsWhatIsNotAPlist) {
    // the check above must be able to fail: a broken file gives an error, not an empty pass
    const std::string bad = (fs::temp_directory_path() / "frostella_content_test_bad.plist").string();
    std::ofstream(bad) << "<plist><dict><key>angle</key><array/></dict></plist>";
    std::string error;
    readPlist(bad, &error);
    fs::remove(bad);
    EXPECT_NE(error.find("array"), std::string::npos) << error;
}

struct Region {
    int x, y, w, h;
};

TEST(Content, SkeletonsMatchTheirAtlases) {
    const auto& files = content::skeletons();
    ASSERT_EQ(files.size() % 2, 0u);
    for (size_t i = 0; i < files.size(); i += 2) {
        const std::string json = files[i], atlasName = files[i + 1];
        std::ifstream in(path(json));
        const nlohmann::json skel = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(skel.is_discarded()) << json;
        EXPECT_EQ(skel.value("atlas", ""), atlasName);

        std::ifstream atlas(path(atlasName));
        std::string line, page;
        std::map<std::string, Region> regions;
        while (std::getline(atlas, line)) {
            std::istringstream ls(line);
            std::string word, name;
            if (!(ls >> word) || word[0] == '#') continue;
            Region r{};
            if (word == "page") ls >> page;
            else if (word == "region" && (ls >> name >> r.x >> r.y >> r.w >> r.h)) regions[name] = r;
            else ADD_FAILURE() << atlasName << ": bad line '" << line << "'";
        }
        ASSERT_TRUE(contains(content::atlasPages(), page)) << atlasName << " page " << page;
        std::string error;
        const Picture img = readPicture(path(page), &error);
        ASSERT_FALSE(img.empty()) << page << ": " << error;
        for (const auto& [name, r] : regions) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= img.width &&
                        r.y + r.h <= img.height)
                << atlasName << " region " << name << " leaves the page";
        }

        std::set<std::string> bones;
        for (const auto& b : skel["bones"]) {
            if (b.contains("parent")) {
                EXPECT_TRUE(bones.count(b["parent"])) << json << ": parent after " << b["name"];
            }
            bones.insert(b["name"].get<std::string>());
        }
        EXPECT_TRUE(bones.count("root")) << json;
        for (const auto& s : skel["slots"]) {
            EXPECT_TRUE(bones.count(s["bone"])) << json << " slot " << s["name"];
            EXPECT_TRUE(regions.count(s["region"])) << json << " region " << s["region"];
        }
        for (const char* anim : {"Idle", "Happy", "Full_Happy"}) {
            ASSERT_TRUE(skel["animations"].contains(anim)) << json << " lacks " << anim;
            const auto& a = skel["animations"][anim];
            const double duration = a.value("duration", 0.0);
            EXPECT_GT(duration, 0) << json << " " << anim;
            for (const auto& [bone, timelines] : a["bones"].items()) {
                EXPECT_TRUE(bones.count(bone)) << json << " " << anim << " animates " << bone;
                for (const auto& [kind, keys] : timelines.items()) {
                    EXPECT_TRUE(kind == "rotate" || kind == "translate" || kind == "scale") << kind;
                    double last = -1;
                    for (const auto& k : keys) {
                        const double t = k.value("time", -1.0);
                        EXPECT_TRUE(t >= last && t <= duration + 1e-9)
                            << json << " " << anim << " " << bone << " " << kind << " t=" << t;
                        last = t;
                        const std::string curve = k.value("curve", "linear");
                        EXPECT_TRUE(curve == "linear" || curve == "stepped") << curve;
                    }
                }
            }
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
    if (frames == 0) *error = "no MPEG Layer III frame at the start";
    else if (pos + 128 < d.size()) *error = "frames stop before the end of the file";
    return seconds;
}

TEST(Content, SoundsAreMonoMp3s) {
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
        } else {
            EXPECT_LT(secs, 4) << n << " is long for an effect or a clip";
        }
    }
}

TEST(Content, Mp3ReaderRejectsOtherData) {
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

}  // namespace
