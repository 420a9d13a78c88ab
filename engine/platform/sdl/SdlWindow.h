// The desktop window (SDL2): a resizable window of the design's shape that fits the screen. The
// game's frame keeps the design's shape inside it, as large as fits and centred, scaled with
// linear filtering; the rest of the window (the bars, when the window has another shape) is
// kBackground and is no part of the game: a touch that begins there reaches nothing. The frame
// size the game reads is that letterboxed frame, so the exact fit never distorts.
//
// Mouse and touch screen both act as the single touch (a touch screen's tap is one touch: SDL's
// mouse events made from fingers are ignored); the wheel and touchpad scroll what is under the
// pointer (View::handleWheel). F11 and Alt+Enter switch full screen, Escape leaves it (else it
// goes to the director's overlays), Ctrl+Q quits.
//
// Frames reach the screen one of two ways, chosen when the window opens and logged: with a GPU,
// through a streaming texture of SDL's renderer (changed rectangles uploaded, the GPU scales);
// without one (no DRI device, SDL's software renderer, or a software OpenGL such as llvmpipe or
// SwiftShader), straight into the window's own surface: only the changed rectangles are copied,
// or scaled with pixman where the window area is not the frame's size, and only they are sent to
// the display; the bars are filled once, when the surface is made. FROSTELLA_PRESENT=texture or
// =surface in the environment overrides the choice.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/View.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace eng {

class SdlWindow : public Platform {
  public:
    // Frame size override in pixels (0 x 0 = the window's own pixel size); the application's
    // design size, which gives the window its shape and largest height, and its title.
    SdlWindow(Size frameOverride, Size design, std::string title);
    ~SdlWindow() override;
    // Before open(): the window class the desktop matches to the application's .desktop file
    // (X11 WM_CLASS, Wayland app id; an SDL_VIDEO_*_WMCLASS in the environment wins) and the PNG
    // the window shows as its icon (none when it cannot be read).
    void setIdentity(std::string windowClass, std::string iconFile);
    // False (with a reason) when there is no display or SDL cannot make a window.
    bool open(std::string& error);

    Size frameSize() const override;
    void setViewName(const std::string& name) override;
    void present(const Image& frame) override;
    // Uploads only the changed pixels and presents; nothing at all when nothing changed and the
    // window needs no repaint.
    void presentChanged(const Image& frame, const FrameDamage& damage) override;
    // What the window has done so far: frames presented, texture updates and the pixels they
    // carried (the benchmarks read them).
    struct Stats {
        uint64_t presents = 0, uploads = 0, uploadedPixels = 0;
    };
    const Stats& stats() const { return stats_; }
    // True when frames go into the window surface, false through the renderer's texture.
    bool presentsToSurface() const { return toSurface_; }

    // Runs until the window closes: events, one game frame per animation interval, drawing.
    // While minimised (or the director's animation is stopped) no frame runs.
    void runLoop();

    // Handles every queued event: mouse and finger as the single touch, minimise and restore as
    // the application's background and foreground, close as quit = true. One pass of runLoop.
    void handleEvents(bool& quit);
    bool isMinimized() const { return minimized_; }
    bool isFullscreen() const;
    void setFullscreen(bool on);
    // Where the frame is drawn, in the window's coordinates (SDL's window points).
    struct Area {
        float x = 0, y = 0, w = 0, h = 0;
    };
    Area frameArea() const;
    SDL_Window* sdlWindow() const { return window_; }

    static constexpr uint8_t kBackground[3] = {14, 20, 40};  // the bars: a winter night
    static constexpr int kMinWidth = 300, kMinHeight = 400;  // window points
    // Ends runLoop before its next frame, as closing the window does.
    void close() { closeRequested_ = true; }

  private:
    // The frame's rectangle in renderer pixels.
    void outputArea(int& x, int& y, int& w, int& h) const;
    bool inFrame(float x, float y) const;
    // Window point -> frame pixel, clamped to the frame.
    Vec2 windowToFrame(float x, float y) const;
    void handleKey(const SDL_KeyboardEvent& key, bool& quit);
    // The window's size in pixels (the renderer's output, or the surface's).
    void outputSize(int& w, int& h) const;
    // Picks the texture or the surface path (the renderer is made only for the texture path, or
    // to ask the OpenGL driver what it is); false with a reason when neither works.
    bool choosePresentPath(std::string& error);
    // False without a texture for the frame's size (made, and the window stale, when it changes).
    bool ensureTexture(const Image& frame);
    void upload(const Image& frame, const Canvas::Box& box);
    void show();
    // The surface path: the whole frame and the bars, or only changed rectangles of the frame.
    void presentToSurface(const Image& frame);
    void presentChangedToSurface(const Image& frame, const FrameDamage& damage);
    // The window surface, made again (false: none) when the window's size changed.
    bool ensureSurface(bool& made);
    // Shows the window surface again as it is (the display lost the window's pixels).
    void showSurface();
    // Shows the last frame again, bars and all, whichever way frames go.
    void repaint();
    static int watchEvent(void* window, SDL_Event* e);

    Size override_;
    std::string windowClass_, iconFile_;
    Size design_;
    std::string title_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool toSurface_ = false;
    SDL_Surface* surface_ = nullptr;  // the window's own (SDL owns it); null until first shown
    SDL_Surface* shadow_ = nullptr;   // ours: frames in our layout for a window of another
    int surfaceW_ = 0, surfaceH_ = 0;
    // The frame size the surface last showed (another size is shown whole).
    int shownW_ = 0, shownH_ = 0;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;  // SDL_FingerID of the finger that is the touch while fingerDown_
    bool minimized_ = false;
    bool closeRequested_ = false;
    // The texture misses frames (it was not updated while minimised, or the renderer lost it).
    bool stale_ = true;
    // The window's pixels were lost (exposed, resized): present again even without a change.
    bool exposed_ = true;
    Stats stats_;
};

}  // namespace eng
