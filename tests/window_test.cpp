// The desktop window on SDL's dummy video driver, fed SDL events as a desktop sends them: the
// letterboxed 3:4 frame and its untouchable bars, the minimum size, the full-screen and quit
// keys, the wheel over an item column, and a touch screen's tap as exactly one touch.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/makeup/Makeup.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/sdl/FrameBlit.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "plugins/Ads.h"
#include "state/GameState.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"
#ifdef FROSTELLA_TEST_X11
#include "x11/SizeHints.h"
#endif

namespace {

struct Window {
    test::TestEngine engine;
    std::unique_ptr<eng::SdlWindow> window;
    struct Heard {
        char phase;    // 'b'egan or 'e'nded
        eng::Vec2 at;  // design points, y up
    };
    std::vector<Heard> touches;
    bool quit = false;

    Window() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // unless a test run names another
        window = std::make_unique<eng::SdlWindow>(eng::Size{}, eng::Size{768, 1024}, "test");
        std::string error;
        EXPECT_TRUE(window->open(error)) << error;
        auto& d = eng::Director::get();
        d.setPlatform(window.get());
        d.setView(eng::View::create("Frostella"));
        d.getView()->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::ExactFit);
    }
    ~Window() {
        eng::Director::get().reset();
        eng::Director::get().setPlatform(nullptr);
        plugin::Ads::reset();
    }
    // A scene whose whole area hears touches.
    void listen() {
        auto* scene = eng::Scene::create();
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return note("b", t), true; };
        l->onTouchEnded = [this](eng::Touch* t, eng::Event*) { note("e", t); };
        eng::EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, scene);
        eng::Director::get().runWithScene(scene);
        engine.frames(1);
    }
    void note(const char* what, eng::Touch* t) { touches.push_back({what[0], t->getLocation()}); }
    // Within one window point (768 / 675 design points in a 900 points high window).
    void expectTouches(const std::vector<Heard>& want) const {
        ASSERT_EQ(touches.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(touches[i].phase, want[i].phase) << i;
            EXPECT_NEAR(touches[i].at.x, want[i].at.x, 1.2) << i;
            EXPECT_NEAR(touches[i].at.y, want[i].at.y, 1.2) << i;
        }
    }
    void resize(int w, int h) {
        SDL_SetWindowSize(window->sdlWindow(), w, h);
        pump();
    }
    void pump() { window->handleEvents(quit); }
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    void click(int x, int y, Uint32 which = 0) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.windowID = SDL_GetWindowID(window->sdlWindow());
            e.button.x = x;
            e.button.y = y;
            push(e);
        }
        pump();
    }
    void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->sdlWindow());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        push(e);
        pump();
    }
    // The window point showing design point (x, y up).
    SDL_Point onWindow(float x, float y) const {
        const eng::SdlWindow::Area a = window->frameArea();
        return {static_cast<int>(a.x + x / 768 * a.w),
                static_cast<int>(a.y + (1024 - y) / 1024 * a.h)};
    }
    // What the window shows at a window pixel, whichever way frames reach it.
    uint32_t pixelAt(int x, int y) const {
        uint32_t p = 0;
        if (window->presentsToSurface()) {
            SDL_Surface* s = SDL_GetWindowSurface(window->sdlWindow());
            if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xdeadbeef;
            SDL_Rect r{x, y, 1, 1};
            SDL_Surface* one =
                SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_BlitSurface(s, &r, one, nullptr);
            p = *static_cast<uint32_t*>(one->pixels);
            SDL_FreeSurface(one);
        } else {
            SDL_Rect r{x, y, 1, 1};
            SDL_RenderReadPixels(SDL_GetRenderer(window->sdlWindow()), &r, SDL_PIXELFORMAT_ARGB8888,
                                 &p, 4);
        }
        return p & 0xffffff;
    }
};

}  // namespace

// Both ways frames reach the window: its own surface (chosen without a GPU) and a texture.
class WindowPaths : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { setenv("FROSTELLA_PRESENT", GetParam(), 1); }
    void TearDown() override { unsetenv("FROSTELLA_PRESENT"); }
};
INSTANTIATE_TEST_SUITE_P(Window, WindowPaths, ::testing::Values("surface", "texture"));

TEST_P(WindowPaths, A16By9WindowLetterboxesAndATapOnABarTouchesNothing) {
    Window w;
    EXPECT_EQ(w.window->presentsToSurface(), std::string(GetParam()) == "surface");
    w.listen();
    w.resize(1600, 900);
    // 900 high at 3:4 is 675 wide, centred: bars of 462 and 463 points.
    EXPECT_EQ(w.window->frameSize(), eng::Size(675, 900));
    const eng::SdlWindow::Area a = w.window->frameArea();
    EXPECT_EQ(a.x, 462);
    EXPECT_EQ(a.w, 675);
    EXPECT_EQ(eng::Director::get().getView()->getDesignResolutionSize(), eng::Size(768, 1024));

    w.click(100, 450);   // the left bar
    w.click(1500, 450);  // the right bar
    EXPECT_TRUE(w.touches.empty());
    SDL_Point centre = w.onWindow(384, 512);
    w.click(centre.x, centre.y);
    SDL_Point corner = w.onWindow(10, 1014);
    w.click(corner.x, corner.y);
    w.expectTouches({{'b', {384, 512}}, {'e', {384, 512}}, {'b', {10, 1014}}, {'e', {10, 1014}}});

    // Drawn: the bars in the background colour, the frame between them.
    w.engine.frames(1);
    eng::Director::get().setRenderEnabled(true);
    w.engine.frames(1);
    const uint32_t bar = uint32_t{eng::SdlWindow::kBackground[0]} << 16 |
                         uint32_t{eng::SdlWindow::kBackground[1]} << 8 |
                         eng::SdlWindow::kBackground[2];
    EXPECT_EQ(w.pixelAt(20, 450), bar);
    EXPECT_EQ(w.pixelAt(1580, 450), bar);
    EXPECT_EQ(w.pixelAt(800, 450), 0u);  // the empty scene's black

    // A tall window: bars above and below; and never smaller than the minimum.
    w.resize(600, 1200);
    EXPECT_EQ(w.window->frameSize(), eng::Size(600, 800));
    EXPECT_EQ(w.window->frameArea().y, 200);
    // Shown again at the new size at once, without waiting for a frame of the game.
    EXPECT_EQ(w.pixelAt(300, 100), bar);
    EXPECT_EQ(w.pixelAt(300, 1100), bar);
    EXPECT_EQ(w.pixelAt(300, 600), 0u);
    w.resize(60, 40);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.window->sdlWindow(), &ww, &wh);
    EXPECT_GE(ww, eng::SdlWindow::kMinWidth);
    EXPECT_GE(wh, eng::SdlWindow::kMinHeight);
}

// The minimum size holds once the window is open, as the window system has it: X11 lost one set
// before the renderer was made (SDL makes the window anew for it), and the window shrank to
// 100 x 100. tests/CMakeLists.txt also runs this under xvfb-run with the x11 driver.
TEST(Window, TheMinimumSizeHoldsOnceTheWindowIsOpen) {
    Window w;
    int mw = 0, mh = 0;
    SDL_GetWindowMinimumSize(w.window->sdlWindow(), &mw, &mh);
    EXPECT_EQ(mw, eng::SdlWindow::kMinWidth);
    EXPECT_EQ(mh, eng::SdlWindow::kMinHeight);
#ifdef FROSTELLA_TEST_X11
    int xw = 0, xh = 0;
    const test::X11MinimumSize given = test::x11MinimumSize(w.window->sdlWindow(), xw, xh);
    if (given == test::X11MinimumSize::NotX11) return;  // the dummy driver: SDL's own is all
    ASSERT_EQ(given, test::X11MinimumSize::Given) << "no minimum size given to the window manager";
    EXPECT_EQ(xw, eng::SdlWindow::kMinWidth);
    EXPECT_EQ(xh, eng::SdlWindow::kMinHeight);
#endif
}

namespace {
struct EscapeCounter : eng::Overlay {
    int escapes = 0;
    void draw(eng::Painter&) override {}
    bool handleKey(eng::KeyCode k) override { return k == eng::KeyCode::Escape && ++escapes; }
};
}  // namespace

TEST(Window, F11AndAltEnterToggleFullScreenEscapeLeavesItCtrlQQuits) {
    Window w;
    EscapeCounter overlay;
    eng::Director::get().addOverlay(&overlay);
    EXPECT_FALSE(w.window->isFullscreen());
    w.key(SDLK_F11);
    EXPECT_TRUE(w.window->isFullscreen());
    w.key(SDLK_F11);
    EXPECT_FALSE(w.window->isFullscreen());
    w.key(SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(w.window->isFullscreen());
    w.key(SDLK_ESCAPE);  // leaves full screen, and goes no further
    EXPECT_FALSE(w.window->isFullscreen());
    EXPECT_EQ(overlay.escapes, 0);
    w.key(SDLK_RETURN);  // Enter alone is no switch
    EXPECT_FALSE(w.window->isFullscreen());
    w.key(SDLK_ESCAPE);  // in a window: the overlays'
    EXPECT_EQ(overlay.escapes, 1);
    EXPECT_FALSE(w.quit);
    w.key(SDLK_q);
    EXPECT_FALSE(w.quit);
    w.key(SDLK_q, KMOD_LCTRL);
    EXPECT_TRUE(w.quit);
    eng::Director::get().removeOverlay(&overlay);
}

TEST(Window, TheWheelScrollsTheItemColumnUnderThePointer) {
    Window w;
    test::freshGameState(w.engine);
    app::resetMakeover();
    whichCurrenLevel = 2;
    eng::Director::get().runWithScene(Makeup::createScene());
    w.engine.seconds(3);
    w.resize(1600, 900);
    auto* makeup =
        dynamic_cast<Makeup*>(eng::Director::get().getRunningScene()->getChildren().front().get());
    ASSERT_NE(makeup, nullptr);
    eng::ui::ScrollView* column = makeup->itemLists[makeup->currentTool];
    ASSERT_TRUE(eng::EventDispatcher::get().isEnabled());
    const eng::Rect box = column->getBoundingBox();
    const eng::Vec2 mid = column->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    auto wheel = [&](SDL_Point at, float lines) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(w.window->sdlWindow());
        e.wheel.y = static_cast<Sint32>(lines);
        e.wheel.preciseY = lines;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = at.x;
        e.wheel.mouseY = at.y;
        w.push(e);
        w.pump();
    };
    const float start = column->getInnerContainerPosition().y;
    wheel(w.onWindow(mid.x, mid.y), -1);  // toward the user: further down the column
    EXPECT_FLOAT_EQ(column->getInnerContainerPosition().y, start + eng::ui::ScrollView::kWheelStep);
    wheel(w.onWindow(mid.x, mid.y), 0.5f);  // a touchpad's half line back
    EXPECT_FLOAT_EQ(column->getInnerContainerPosition().y,
                    start + eng::ui::ScrollView::kWheelStep / 2);
    wheel({20, 450}, -1);             // over a bar
    wheel(w.onWindow(384, 512), -1);  // over the girl
    EXPECT_FLOAT_EQ(column->getInnerContainerPosition().y,
                    start + eng::ui::ScrollView::kWheelStep / 2);
    eng::EventDispatcher::get().setEnabled(false);  // the game's input switch holds the wheel too
    wheel(w.onWindow(mid.x, mid.y), -1);
    EXPECT_FLOAT_EQ(column->getInnerContainerPosition().y,
                    start + eng::ui::ScrollView::kWheelStep / 2);
}

TEST(Window, ATouchScreenTapIsExactlyOneTouch) {
    Window w;
    w.listen();
    w.resize(1600, 900);
    const Uint32 id = SDL_GetWindowID(w.window->sdlWindow());
    auto finger = [&](Uint32 type, float x, float y, SDL_FingerID f = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = f;
        e.tfinger.x = x / 1600;
        e.tfinger.y = y / 900;
        e.tfinger.windowID = id;
        w.push(e);
    };
    const SDL_Point c = w.onWindow(384, 512);
    // What SDL sends for one tap with its touch-to-mouse translation on: the finger and a mouse
    // click of the touch mouse.
    finger(SDL_FINGERDOWN, float(c.x), float(c.y));
    w.click(c.x, c.y, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, float(c.x), float(c.y));
    w.pump();
    w.expectTouches({{'b', {384, 512}}, {'e', {384, 512}}});
    // A finger that lands on a bar is nothing, up to its lifting.
    finger(SDL_FINGERDOWN, 50, 450, 8);
    finger(SDL_FINGERUP, 50, 450, 8);
    w.pump();
    EXPECT_EQ(w.touches.size(), 2u);
}

namespace {
// A square of frame pixels that moves when told.
struct Square : eng::Node {
    eng::Vec2 at;
    void draw(const eng::DrawContext& ctx) override {
        ctx.canvas->fillRect({at.x, at.y, 30, 20}, {1, 0.5f, 0.25f, 1});
    }
};
}  // namespace

// Without a GPU, frames go into the window surface: only the changed rectangles are copied or
// scaled in, yet the window shows exactly what a whole frame scaled in, with its bars, shows.
TEST(Window, ChangedRectanglesOnTheSurfaceShowWhatTheWholeFrameShows) {
    setenv("FROSTELLA_PRESENT", "surface", 1);
    Window w;
    unsetenv("FROSTELLA_PRESENT");
    ASSERT_TRUE(w.window->presentsToSurface());
    auto* scene = eng::Scene::create();
    auto* square = new Square;
    square->autorelease();
    scene->addChild(square);
    eng::Director& d = eng::Director::get();
    d.runWithScene(scene);
    d.setRenderEnabled(true);
    for (const SDL_Point size : {SDL_Point{1000, 900}, SDL_Point{768, 1024}}) {
        w.resize(size.x, size.y);
        for (int step = 0; step < 6; ++step) {
            square->at = {float(37 * step + 5), float(53 * step + 11)};
            const uint64_t before = w.window->stats().uploadedPixels;
            w.engine.frames(1);
            SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + ", step " +
                         std::to_string(step));
            // Where the square left and where it came: a few 16 x 16 tiles each.
            if (step > 0) {
                EXPECT_LE(w.window->stats().uploadedPixels - before, 2u * 64 * 48);
            }
            SDL_Surface* s = SDL_GetWindowSurface(w.window->sdlWindow());
            ASSERT_NE(s, nullptr);
            std::vector<uint32_t> want(size_t(s->w) * size_t(s->h));
            eng::WindowPixels px{want.data(), s->w, s->h, s->w * 4};
            const eng::SdlWindow::Area a = w.window->frameArea();
            const eng::FrameArea area{int(a.x), int(a.y), int(a.w), int(a.h)};
            const uint32_t bar =
                eng::makePixel(255, eng::SdlWindow::kBackground[0], eng::SdlWindow::kBackground[1],
                               eng::SdlWindow::kBackground[2]);
            eng::fillOutside(area, bar, px);
            const eng::Image& frame = d.frame();
            eng::blitFrame(frame, {0, 0, frame.width(), frame.height()}, area, px);
            long differ = 0;
            for (int y = 0; y < s->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x)
                    differ += (row[x] & 0xffffff) !=
                              (want[size_t(y) * size_t(s->w) + size_t(x)] & 0xffffff);
            }
            EXPECT_EQ(differ, 0);
        }
    }
}
