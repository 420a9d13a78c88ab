// Render targets: drawing nodes into them (the eraser's copying blend, normal blending, where a
// node lands), showing them in the scene, and saving them as PNG after the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "engine/target/RenderTexture.h"
#include "support/OwnContent.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

const uint32_t kRed = makePixel(255, 255, 0, 0);

class RenderTargetTest : public test::OwnContentTest {
  protected:
    void SetUp() override {
        OwnContentTest::SetUp();
        // A 10 x 10 brush that is transparent everywhere (the eraser's dot) and an opaque one.
        writePicture("clear10.png", Image(10, 10));
        Image green(10, 10);
        green.fill(makePixel(255, 0, 255, 0));
        writePicture("green10.png", green);
        engine_.clearJournal();
    }

    void writePicture(const std::string& name, const Image& image) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(encodePng(image, 1, &png, nullptr));
        write(name, std::string(png.begin(), png.end()));
    }
};

// Pixels of the target whose pixel boxes lie inside [x0, x1) x [y0, y1) (target pixels, y down)
// must equal inside, all others outside.
void expectBox(const Image& img, int x0, int y0, int x1, int y1, uint32_t inside, uint32_t outside,
               const std::string& what) {
    int wrong = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (img.pixel(x, y) != (in ? inside : outside) && wrong++ < 3)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex
                              << img.pixel(x, y);
        }
    EXPECT_EQ(wrong, 0) << what;
}

}  // namespace

TEST_F(RenderTargetTest, CopyBlendWritesTransparentBlackOverExactlyTheFootprint) {
    // Every case cuts the world box x 10..30, y 20..40 out of an opaque red 64 x 64 target:
    // target pixels x 10..30, rows 64 - 40 .. 64 - 20.
    struct Case {
        const char* what;
        const char* picture;
        uint8_t opacity;
        float scale;
        Vec2 parentAt;  // the brush's parent position (none when zero)
        Vec2 at;
    } cases[] = {
        {"transparent brush at opacity 0 (the eraser)", "clear10.png", 0, 2, {}, {20, 30}},
        {"transparent brush at full opacity", "clear10.png", 255, 2, {}, {20, 30}},
        {"opaque brush at opacity 0", "green10.png", 0, 2, {}, {20, 30}},
        {"brush inside a moved parent", "clear10.png", 0, 2, {5, 8}, {15, 22}},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(64, 64);
        rt->beginWithClear(1, 0, 0, 1);
        Sprite* brush = Sprite::create(c.picture);
        brush->setBlendFunc(BlendFunc::Copy);
        brush->setOpacity(c.opacity);
        brush->setScale(c.scale);
        brush->setPosition(c.at);
        Node* parent = nullptr;
        if (c.parentAt != Vec2{}) {
            parent = Node::create();
            parent->setPosition(c.parentAt);
            parent->addChild(brush);
        }
        rt->visitInto(brush);
        rt->end();
        expectBox(rt->getImage(), 10, 24, 30, 44, 0, kRed, c.what);
    }
}

TEST_F(RenderTargetTest, NormalDrawingBlendsOverWhatIsThere) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    rt->beginWithClear(0, 0, 1, 1);  // opaque blue
    Sprite* s = Sprite::create("green10.png");
    s->setPosition(16, 16);
    s->setOpacity(128);
    rt->visitInto(s);
    // A transparent picture drawn normally leaves the target as it is.
    Sprite* clear = Sprite::create("clear10.png");
    clear->setPosition(5, 5);
    rt->visitInto(clear);
    rt->end();
    const Image& img = rt->getImage();
    // over: green * 128/255 + blue * (1 - 128/255), to within a level of rounding.
    uint32_t mid = img.pixel(16, 16);
    EXPECT_EQ(pixelAlpha(mid), 255);
    EXPECT_EQ(pixelRed(mid), 0);
    EXPECT_NEAR(pixelGreen(mid), 128, 1);
    EXPECT_NEAR(pixelBlue(mid), 127, 1);
    EXPECT_EQ(img.pixel(10, 16), makePixel(255, 0, 0, 255));  // just outside the picture
    EXPECT_EQ(img.pixel(5, 26), makePixel(255, 0, 0, 255));   // under the transparent one
}

TEST_F(RenderTargetTest, ShownInTheSceneLikeASpriteAndSkippedWhenDrawnIntoItself) {
    test::TestEngine engine({768, 1024}, true);
    FileUtils::get().setContentDir(content_);
    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    scene->addChild(rt);
    Sprite* marker = Sprite::create("green10.png");
    marker->setPosition(100, 1000);  // target pixels x 95..105, rows 19..29
    scene->addChild(marker, -1);     // behind the target
    Director::get().runWithScene(scene);

    rt->begin();
    rt->clear(0, 0, 0, 0);
    // The scene holds the target itself: drawing it into the target draws the marker only.
    rt->visitInto(scene);
    rt->end();
    expectBox(rt->getImage(), 95, 19, 105, 29, makePixel(255, 0, 255, 0), 0, "scene in target");

    // On screen the target's pixel (x, y) is the frame's pixel (x, y).
    rt->beginWithClear(0, 0, 0, 0);
    rt->end();
    Image& px = const_cast<Image&>(rt->getImage());
    px.setPixel(700, 3, kRed);
    marker->setVisible(false);
    engine.frames(1);
    const Image& frame = Director::get().frame();
    EXPECT_EQ(frame.pixel(700, 3), kRed);
    EXPECT_EQ(frame.pixel(699, 3), makePixel(255, 0, 0, 0));  // the frame's opaque black

    nlohmann::json d = rt->dump();
    EXPECT_EQ(d["type"], "RenderTexture");
    EXPECT_EQ(d["size"], nlohmann::json::array({768, 1024}));
}

TEST_F(RenderTargetTest, SavesAfterTheFrameAndDecodesToTheSamePixels) {
    // Not retained by the test: the save keeps the target alive (the share's target lives only
    // for its frame).
    RenderTexture* rt = RenderTexture::create(32, 16);
    rt->beginWithClear(0.2f, 0.4f, 0.6f, 0.5f);
    rt->end();
    bool called = false, savedOk = false;
    std::string savedPath;
    ASSERT_TRUE(
        rt->saveToFile("ScreenShot.png", [&](RenderTexture* t, const std::string& path, bool ok) {
            called = true;
            savedOk = ok;
            savedPath = path;
            EXPECT_EQ(t->pixelWidth(), 32);
        }));
    // Drawn in the same frame after the call: still in the file.
    Sprite* s = Sprite::create("green10.png");
    s->setPosition(5, 11);
    rt->begin();
    rt->visitInto(s);
    rt->end();
    Image want = rt->getImage().clone();

    std::string path = FileUtils::get().writablePath("ScreenShot.png");
    engine_.frames(1);
    EXPECT_FALSE(called);
    engine_.frames(RenderTexture::kSaveFrames);
    ASSERT_TRUE(called);
    EXPECT_TRUE(savedOk);
    EXPECT_EQ(savedPath, path);

    std::string error;
    Image got = readPngFile(path, &error);
    ASSERT_FALSE(got.empty()) << error;
    ASSERT_EQ(got.width(), 32);
    ASSERT_EQ(got.height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;

    auto saves = engine_.journal("png");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["op"], "save");
    EXPECT_EQ(saves[0]["file"], path);
    EXPECT_EQ(saves[0]["width"], 32);
    EXPECT_EQ(saves[0]["height"], 16);
}

TEST_F(RenderTargetTest, TwoSavesToOnePathInOneFrameBothFinishAndTheLastWins) {
    RenderTexture* a = RenderTexture::create(8, 8);
    RenderTexture* b = RenderTexture::create(8, 8);
    a->beginWithClear(1, 0, 0, 1);
    a->end();
    b->beginWithClear(0, 0, 1, 1);
    b->end();
    int done = 0;
    auto count = [&](RenderTexture*, const std::string&, bool ok) { done += ok ? 1 : 100; };
    a->saveToFile("same.png", count);
    b->saveToFile("same.png", count);
    engine_.frames(RenderTexture::kSaveFrames + 1);
    EXPECT_EQ(done, 2);
    Image got = readPngFile(FileUtils::get().writablePath("same.png"), nullptr);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.pixel(3, 3), makePixel(255, 0, 0, 255));
}

TEST_F(RenderTargetTest, FailedSaveLogsAndReportsFailure) {
    // A writable directory below a regular file can be neither made nor written, even by root.
    std::string blocker = engine_.dataDir() + "/blocker";
    std::ofstream(blocker) << "x";
    FileUtils::get().setWritableDir(blocker + "/sub");
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
    int calls = 0;
    bool savedOk = true;
    EXPECT_TRUE(rt->saveToFile("ScreenShot.png", [&](RenderTexture*, const std::string&, bool ok) {
        ++calls;
        savedOk = ok;
    }));
    logs_.clear();
    engine_.frames(RenderTexture::kSaveFrames + 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(savedOk);
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_TRUE(engine_.journal("png").empty());
    EXPECT_FALSE(FileUtils::exists(blocker + "/sub/ScreenShot.png"));

    // Nothing to save: refused at once with a log line.
    logs_.clear();
    RenderTexture* empty = RenderTexture::create(0, 10);
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_FALSE(empty->saveToFile("x.png"));
    EXPECT_FALSE(rt->saveToFile(""));
    EXPECT_EQ(logs_.size(), 3u);
}
