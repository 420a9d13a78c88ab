// A small scene drawn by the director into the frame, checked pixel by pixel: placement with the
// y flip, z-order, cascading opacity, mirroring, hidden nodes, a missing picture and picture
// replacement; and a steady frame of the whole loop that allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Canvas.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "support/CountingNew.h"  // replaces operator new for this program
#include "support/TestEngine.h"

using namespace eng;

namespace {

// Two-colour pictures written into a content directory of the test's own.
class SceneRender : public ::testing::Test {
  protected:
    void SetUp() override {
        savedContent_ = FileUtils::get().contentDir();
        dir_ = test::makeTempDir("frostella-scene");
        FileUtils::get().setContentDir(dir_);
        PictureCache::get().clear();
        // 4 x 2: left half red, right half blue, opaque.
        Image pic(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                pic.setPixel(x, y, x < 2 ? makePixel(255, 255, 0, 0) : makePixel(255, 0, 0, 255));
        ASSERT_TRUE(savePng(pic, dir_ + "/rb.png"));
        Image green(2, 2);
        green.fill(makePixel(255, 0, 255, 0));
        ASSERT_TRUE(savePng(green, dir_ + "/g.png"));
    }
    void TearDown() override {
        PictureCache::get().clear();
        FileUtils::get().setContentDir(savedContent_);
    }
    static uint32_t at(int x, int yUp) {
        // Frame pixels have y down; the scene's y is up.
        return Director::get().frame().pixel(x, 1023 - yUp);
    }
    std::string dir_, savedContent_;
};

constexpr uint32_t kRed = makePixel(255, 255, 0, 0);
constexpr uint32_t kBlue = makePixel(255, 0, 0, 255);
constexpr uint32_t kGreen = makePixel(255, 0, 255, 0);
constexpr uint32_t kBlack = makePixel(255, 0, 0, 0);

}  // namespace

TEST_F(SceneRender, PlacementZOrderMirrorOpacityAndVisibility) {
    test::TestEngine engine({768, 1024}, /*render=*/true);
    Scene* scene = Scene::create();
    // Centre-anchored 4 x 2 at (12, 11): covers x 10..13, y 10..11 (y up).
    Sprite* rb = Sprite::create("rb.png");
    rb->setPosition(12, 11);
    scene->addChild(rb, 1);
    // Mirrored copy: blue on the left.
    Sprite* mirrored = Sprite::create("rb.png");
    mirrored->setPosition(32, 11);
    mirrored->setFlippedX(true);
    scene->addChild(mirrored, 1);
    // Green over the right half of the first, added first but with a higher z.
    Sprite* green = Sprite::create("g.png");
    green->setPosition(13, 11);
    scene->addChild(green, 2);
    // Half-transparent parent: its child shows at half strength.
    Node* faded = Node::create();
    faded->setOpacity(128);
    scene->addChild(faded, 1);
    Sprite* child = Sprite::create("g.png");
    child->setPosition(51, 11);
    faded->addChild(child);
    // Hidden: draws nothing.
    Sprite* hidden = Sprite::create("rb.png");
    hidden->setPosition(72, 11);
    hidden->setVisible(false);
    scene->addChild(hidden, 1);
    // Missing picture: the translucent grey placeholder square, 64 x 64 around (300, 200).
    Sprite* missing = Sprite::create("nothing-here.png");
    missing->setPosition(300, 200);
    scene->addChild(missing, 1);
    Director::get().runWithScene(scene);
    engine.frames(1);

    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(11, 11), kRed);
    EXPECT_EQ(at(12, 10), kGreen);  // z 2 over the blue half
    EXPECT_EQ(at(13, 11), kGreen);
    EXPECT_EQ(at(9, 10), kBlack);
    EXPECT_EQ(at(12, 12), kBlack);
    EXPECT_EQ(at(30, 10), kBlue);
    EXPECT_EQ(at(33, 10), kRed);
    // 128/255 of green over black: 128 +- 1 for rounding in the blend.
    uint32_t half = at(50, 10);
    EXPECT_NEAR(pixelGreen(half), 128, 1);
    EXPECT_EQ(pixelRed(half), 0);
    EXPECT_EQ(at(71, 10), kBlack);
    EXPECT_EQ(at(92, 11), kBlack);
    EXPECT_EQ(missing->getContentSize(), (Size{64, 64}));
    for (Vec2 p : {Vec2{269, 169}, Vec2{300, 200}, Vec2{330, 230}}) {
        const uint32_t grey = at(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(pixelRed(grey), 77, 2);
        EXPECT_EQ(pixelRed(grey), pixelGreen(grey));
    }
    EXPECT_EQ(at(266, 200), kBlack);
    EXPECT_EQ(at(300, 234), kBlack);
}

// Damaged tiles at an edge of an opaque picture drawn at its own size at a fraction of a pixel
// (snapped to whole pixels, so it may land half a pixel either way): the column it does not draw
// over is drawn from what lies under it, as in the reference. Only the damaged tiles are drawn,
// over a frame filled with a colour no picture has.
TEST_F(SceneRender, TilesAtAnOpaquePicturesEdgeAreDrawnFromWhatLiesUnderIt) {
    constexpr uint32_t kSentinel = makePixel(255, 255, 0, 255);
    Image blue(64, 100);
    blue.fill(kBlue);
    ASSERT_TRUE(savePng(blue, dir_ + "/wall.png"));
    // The wall's left edge at 16 + inset (its right far off the tiles) or its right edge at
    // 48 - inset (its left off the frame), mirrored or not (it snaps from its other side).
    for (int variant = 0; variant < 12; ++variant) {
        const bool leftEdge = variant % 2 == 0, mirrored = variant / 2 % 2 == 1;
        const float inset = 0.25f * float(variant / 4 + 1);
        SCOPED_TRACE(std::string(leftEdge ? "left" : "right") + " edge, inset " +
                     std::to_string(inset) + (mirrored ? ", mirrored" : ""));
        test::TestEngine engine({768, 1024}, /*render=*/true);
        Scene* scene = Scene::create();
        Sprite* wall = Sprite::create("wall.png");
        wall->setAnchorPoint({leftEdge ? 0.0f : 1.0f, 0});
        wall->setPosition(leftEdge ? 16 + inset : 48 - inset, 0);
        wall->setFlippedX(mirrored);
        scene->addChild(wall, 1);
        // Under it, one in each of the tiles 16..31 and 32..47 of tile row 60 (frame rows
        // 960..975).
        Sprite* dots[2] = {Sprite::create("g.png"), Sprite::create("g.png")};
        dots[0]->setPosition(24, 56);
        dots[1]->setPosition(40, 56);
        for (Sprite* dot : dots) scene->addChild(dot, 0);
        Director::get().runWithScene(scene);
        engine.frames(1);

        const_cast<Image&>(Director::get().frame()).fill(kSentinel);
        for (Sprite* dot : dots) dot->setPositionY(58);  // only their tiles change
        engine.frames(1);
        Image want(768, 1024);
        Canvas canvas(want);
        Director::get().drawReference(canvas);
        const Image& got = Director::get().frame();
        const FrameDamage& damage = Director::get().lastDamage();
        ASSERT_FALSE(damage.empty());
        int differ = 0;
        for (const Canvas::Box& r : damage.rects)
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) differ += got.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(SceneRender, RotationAndScaleLandOnTheExpectedPixels) {
    test::TestEngine engine({768, 1024}, true);
    Scene* scene = Scene::create();
    // Turned a quarter clockwise: the red (left) half goes to the top.
    Sprite* rb = Sprite::create("rb.png");
    rb->setPosition(101, 102);
    rb->setRotation(90);
    scene->addChild(rb);
    // Scaled 3x: 12 x 6 around (200, 200).
    Sprite* big = Sprite::create("rb.png");
    big->setPosition(200, 200);
    big->setScale(3);
    scene->addChild(big);
    Director::get().runWithScene(scene);
    engine.frames(1);
    // The quarter turn covers x 100..101, y 100..103: red on top (y 102..103), blue below.
    EXPECT_EQ(at(100, 103), kRed);
    EXPECT_EQ(at(101, 102), kRed);
    EXPECT_EQ(at(100, 100), kBlue);
    EXPECT_EQ(at(101, 101), kBlue);
    EXPECT_EQ(at(102, 101), kBlack);
    // Scaled: well inside each half the colour is exact (bilinear only blends at the seam).
    EXPECT_EQ(at(196, 199), kRed);
    EXPECT_EQ(at(204, 199), kBlue);
    EXPECT_EQ(at(193, 199), kBlack);
}

TEST_F(SceneRender, PictureReplacedFromAFileOrAFrame) {
    test::TestEngine engine({768, 1024}, true);
    Scene* scene = Scene::create();
    Sprite* s = Sprite::create("rb.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    scene->addChild(s);
    Director::get().runWithScene(scene);
    engine.frames(1);
    EXPECT_EQ(at(10, 10), kRed);

    s->setTexture("g.png");
    engine.frames(1);
    EXPECT_EQ(s->getContentSize(), (Size{2, 2}));
    EXPECT_EQ(s->pictureName(), "g.png");
    EXPECT_EQ(at(10, 10), kGreen);
    EXPECT_EQ(at(12, 10), kBlack);  // the old picture's right half is gone

    // The right half of rb.png: a 2 x 2 blue frame.
    s->setSpriteFrame("rb.png", Rect(2, 0, 2, 2));
    engine.frames(1);
    EXPECT_EQ(s->getContentSize(), (Size{2, 2}));
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(11, 11), kBlue);
    EXPECT_EQ(at(12, 10), kBlack);
}

// Actions, a schedule whose callback is too big for std::function's inline buffer, and sprites
// drawn scaled, mirrored, faded and additive (which the canvas resamples into scratch memory it
// keeps): once warm, a frame of the director allocates nothing.
TEST_F(SceneRender, SteadyFrameAllocatesNothing) {
    test::TestEngine engine({768, 1024}, true);
    Scene* scene = Scene::create();
    Sprite* moving = Sprite::create("rb.png");
    moving->setPosition(100, 100);
    moving->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, {5, 0}), MoveBy::create(0.1f, {-5, 0}))));
    scene->addChild(moving);
    Sprite* scaled = Sprite::create("rb.png");
    scaled->setPosition(200, 200);
    scaled->setScale(3.5f, 2.25f);
    scaled->setFlippedX(true);
    scaled->setOpacity(100);
    scene->addChild(scaled);
    Sprite* additive = Sprite::create("g.png");
    additive->setPosition(300, 300);
    additive->setScale(1.7f);
    additive->setBlendFunc(BlendFunc::Additive);
    scene->addChild(additive);
    double a = 0, b = 0, c = 0;
    int ticks = 0;
    scene->schedule([&a, &b, &c, &ticks, additive](float) { ++ticks, a += b + c; }, "tick");
    Director::get().runWithScene(scene);
    engine.frames(10);
    long before = test::allocations();
    engine.frames(10);
    EXPECT_EQ(test::allocations() - before, 0);
    EXPECT_EQ(ticks, 19);
}

// The doubled content set ("2x/" in the content directory) is taken where the frame has more
// than 1.3 pixels a point and the set has the picture: twice the pixels, the same size in points,
// drawn pixel for pixel. Below that scale, and for a picture the set lacks, the design-size one.
TEST_F(SceneRender, DoubledPicturesFromAScaleAboveOnePointThree) {
    // The doubled rb.png is green and blue, so the frame tells which set was read.
    std::filesystem::create_directories(dir_ + "/2x");
    Image doubled(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) doubled.setPixel(x, y, x < 4 ? kGreen : kBlue);
    ASSERT_TRUE(savePng(doubled, dir_ + "/2x/rb.png"));
    const struct {
        Size frame;
        bool doubled;
    } cases[] = {
        {{768, 1024}, false}, {{900, 1200}, false}, {{1024, 1366}, true}, {{1536, 2048}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + " x " +
                     std::to_string(int(c.frame.height)));
        PictureCache::get().clear();
        test::TestEngine engine(c.frame, /*render=*/true);
        Scene* scene = Scene::create();
        Sprite* rb = Sprite::create("rb.png");
        rb->setAnchorPoint({0, 0});
        rb->setPosition(100, 100);
        scene->addChild(rb);
        Sprite* frame = Sprite::create("rb.png", Rect(2, 0, 2, 2));  // the right half, in points
        frame->setAnchorPoint({0, 0});
        frame->setPosition(200, 100);
        scene->addChild(frame);
        Sprite* green = Sprite::create("g.png");  // only in the design-size set
        green->setAnchorPoint({0, 0});
        green->setPosition(300, 100);
        scene->addChild(green);
        Director::get().runWithScene(scene);
        engine.frames(1);
        EXPECT_EQ(rb->getContentSize(), (Size{4, 2}));
        EXPECT_EQ(frame->getContentSize(), (Size{2, 2}));
        EXPECT_EQ(green->getContentSize(), (Size{2, 2}));
        // The frame pixel at a design point (y up), well inside each half of each picture.
        const Image& f = Director::get().frame();
        const float sx = c.frame.width / 768, sy = c.frame.height / 1024;
        auto at = [&](float x, float yUp) {
            return f.pixel(int(x * sx), int(float(f.height()) - yUp * sy));
        };
        EXPECT_EQ(at(101, 101), c.doubled ? kGreen : kRed);
        EXPECT_EQ(at(103, 101), kBlue);
        EXPECT_EQ(at(201, 101), kBlue);
        EXPECT_EQ(at(301, 101), kGreen);
        if (c.frame.width == 1536) {
            // Pixel for pixel at twice the design: the doubled picture's own colours either side
            // of its seam, no blend.
            const int y = int(float(f.height()) - 101 * sy);
            EXPECT_EQ(f.pixel(203, y), kGreen);
            EXPECT_EQ(f.pixel(204, y), kBlue);
        }
    }
}
