// The frame renderer against the reference (the scene drawn straight into a canvas, whole, on one
// thread), on the game's own screens reached through real touches: banded frames on 1 to 4
// threads, and damage-tracked frames over a whole tour, pixel for pixel; at the design size and
// at a doubled frame (every picture and render target stretched onto the device's pixels).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "activities/dressup/DressUp.h"
#include "activities/gift/GiftBox.h"
#include "activities/makeup/Makeup.h"
#include "activities/spa/Spa.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "plugins/Ads.h"
#include "screens/Activities.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

namespace {

using eng::Director;
using eng::Image;
using eng::Vec2;

const Vec2 kCentreGirl{386, 300};
const Vec2 kSpaSoap{160, 111};
constexpr uint32_t kSentinel = eng::makePixel(255, 255, 0, 255);  // opaque magenta

// The first child of the running scene, or null when there is no scene or it has no children. The
// scene keeps ownership, so ask again after each change of screen.
eng::Node* screen() {
    eng::Scene* s = Director::get().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front().get() : nullptr;
}
std::string screenClass() { return screen() ? screen()->className() : ""; }

Image referenceFrame() {
    const eng::Size f = Director::get().frameSizeInPixels();
    Image img(int(f.width), int(f.height));
    eng::Canvas canvas(img);
    Director::get().drawReference(canvas);
    return img;
}

// Empty when the frames are the same, else how many pixels differ and the first of them.
std::string difference(const Image& got, const Image& want) {
    int count = 0, fx = 0, fy = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y) && count++ == 0) fx = x, fy = y;
    if (count == 0) return "";
    char first[96];
    std::snprintf(first, sizeof first, " differ, the first at (%d, %d): %08x, expected %08x", fx,
                  fy, got.pixel(fx, fy), want.pixel(fx, fy));
    return std::to_string(count) + " pixels" + first;
}

// The game launched with drawing on; every frame it advances can be checked.
struct Game {
    test::TestEngine engine;
    // Runs after each main loop, including those inside tap(), seconds() and rub(), so a check set
    // here misses no frame of a tour.
    std::function<void()> afterFrame;

    explicit Game(eng::Size frame) : engine(frame, /*render=*/true) {
        test::freshGameState(engine);
        EXPECT_TRUE(test::launchGame());
        frames(1);
    }
    ~Game() { plugin::Ads::reset(); }
    void frames(long n) {
        for (long i = 0; i < n; ++i) {
            Director::get().mainLoop();
            if (afterFrame) afterFrame();
        }
    }
    void seconds(double s) { frames(static_cast<long>(s * 60 + 0.5)); }
    void tap(Vec2 p) {
        engine.down(p.x, p.y);
        frames(1);
        engine.up(p.x, p.y);
    }
    static Vec2 onScreen(eng::Node* n) {
        const eng::Rect b = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({b.midX(), b.midY()});
    }
    void tap(eng::Node* n) { tap(onScreen(n)); }

    void toHub() {
        seconds(4);
        tap(kCentreGirl);
        seconds(0.6 + 2.1);
    }
    void open(int level) {
        tap(frame::activity(level)->tile);  // the hub's tile of that activity
        seconds(0.4 + 2.5);
    }
    void backToHub(setting_panel* overlay) {
        ASSERT_NE(overlay, nullptr);
        tap(overlay->settingButton);
        seconds(1.8);
        tap(overlay->levelButton);
        seconds(0.2 + 2.1);
        ASSERT_EQ(screenClass(), "LevelScreen");
    }
    // Soap on the face: a stroke to and fro for `s` seconds.
    void rub(double s) {
        engine.down(kSpaSoap.x, kSpaSoap.y);
        frames(1);
        const long n = static_cast<long>(s * 60);
        for (long i = 0; i <= n; ++i) {
            engine.move(250 + 200.0f * float(i % 30) / 30, 550);
            frames(1);
        }
        engine.up(250, 550);
        seconds(0.3);
    }
};

// Each screen as the player sees it, then the same state drawn with every thread count.
void expectBandsMatchReference(Game& g, const char* where) {
    auto& d = Director::get();
    for (int frame = 0; frame < 3; ++frame) {
        g.frames(7);
        const Image want = referenceFrame();
        for (int threads = 1; threads <= eng::FrameRenderer::kMaxThreads; ++threads) {
            d.setRenderSettings({.reference = false, .threads = threads, .damageTracking = false});
            // Over pixels that are already right a band that draws nothing would pass: each
            // render starts from a colour no screen shows (the frame is the director's own).
            const_cast<Image&>(d.frame()).fill(kSentinel);
            d.render();
            const std::string diff = difference(d.frame(), want);
            EXPECT_EQ(diff, "") << where << ", frame " << frame << ", " << threads << " threads";
        }
    }
    d.setRenderSettings({});
}

// The design's own size, and a doubled tablet's frame.
class FrameRender : public ::testing::TestWithParam<eng::Size> {};
INSTANTIATE_TEST_SUITE_P(Sizes, FrameRender,
                         ::testing::Values(eng::Size{768, 1024}, eng::Size{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace

TEST_P(FrameRender, BandedFramesMatchTheReferenceOnEveryScreen) {
    Game g(GetParam());
    ASSERT_EQ(Director::get().frame().width(), int(GetParam().width));
    // The doubled frame draws the doubled content set.
    EXPECT_EQ(eng::PictureCache::get().get("main_screen_bg.png")->scale(),
              GetParam().width > 768 ? 2.0f : 1.0f);
    g.seconds(4);
    ASSERT_EQ(screenClass(), "main_screen");
    expectBandsMatchReference(g, "title");
    g.tap(kCentreGirl);
    g.seconds(0.6 + 0.5);
    ASSERT_EQ(screenClass(), "LevelScreen");
    expectBandsMatchReference(g, "hub, tiles growing");
    g.seconds(1.6);
    for (int level = 1; level <= int(frame::activities().size()); ++level) {
        const frame::ActivityEntry& a = *frame::activity(level);
        g.open(level);
        ASSERT_EQ(screenClass(), a.screenClass);
        expectBandsMatchReference(g, a.screenClass);
        ASSERT_NO_FATAL_FAILURE(g.backToHub(*a.overlay));
    }
}

TEST_P(FrameRender, DamageTrackedFramesMatchFullRedrawsOverATour) {
    Game g(GetParam());
    auto& d = Director::get();
    d.setRenderSettings({.reference = false, .threads = 2, .damageTracking = true});
    long frame = 0, unchanged = 0, partial = 0;
    bool failed = false;
    const long pixels = long(GetParam().width * GetParam().height);
    // A wrong pixel stays wrong until its tile is drawn again: on the larger frame every third
    // frame is compared, which keeps the test quick and still sees every fault that lasts.
    const long every = pixels > 768 * 1024 ? 3 : 1;
    g.afterFrame = [&] {
        ++frame;
        const eng::FrameDamage& damage = d.lastDamage();
        long area = 0;
        for (const auto& r : damage.rects) area += long(r.width()) * r.height();
        if (damage.empty()) ++unchanged;
        if (!damage.empty() && area < pixels / 2) ++partial;
        if (frame % every != 0) return;
        const std::string diff = difference(d.frame(), referenceFrame());
        if (!failed && !diff.empty()) {
            ADD_FAILURE() << screenClass() << ", frame " << frame << ": " << diff;
            failed = true;  // the frames after it differ as well
        }
    };
    g.toHub();
    ASSERT_EQ(screenClass(), "LevelScreen");

    g.open(1);
    ASSERT_EQ(screenClass(), "Spa_View");
    g.rub(1);
    ASSERT_NO_FATAL_FAILURE(g.backToHub(spa_setting));

    g.open(2);
    auto* makeup = dynamic_cast<Makeup*>(screen());
    ASSERT_NE(makeup, nullptr);
    g.tap(makeup->toolSprites[1]);
    g.seconds(1.05);
    g.tap(makeup->itemButtons[1][0]);
    g.seconds(0.5);
    ASSERT_NO_FATAL_FAILURE(g.backToHub(Makeup_setting));

    g.open(3);
    auto* dressup = dynamic_cast<dressup_view*>(screen());
    ASSERT_NE(dressup, nullptr);
    g.tap(dressup->categoryButtons[2]);
    g.seconds(1.05);
    g.tap(dressup->itemButtons[2][1]);
    g.seconds(0.5);
    ASSERT_NO_FATAL_FAILURE(g.backToHub(dressup_setting));

    g.open(4);
    auto* gift = dynamic_cast<GiftView*>(screen());
    ASSERT_NE(gift, nullptr);
    g.tap(gift->toolSprites[0]);
    g.seconds(1.1);
    g.tap(gift->previewButtons[0][2]);
    g.seconds(0.5);
    ASSERT_NO_FATAL_FAILURE(g.backToHub(setting_gift));
    g.afterFrame = nullptr;

    // The tour had frames in which nothing changed and frames drawn only in part.
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(partial, 0);
}
