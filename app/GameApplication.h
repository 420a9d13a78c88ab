// The application object: what the game does once when the host starts it, and the hooks for
// going to the background and coming back. One instance, owned by the native entry.
#pragma once

#include "engine/platform/Application.h"

class GameApplication : public eng::Application {
public:
    GameApplication();
    ~GameApplication() override;
    // Red, green, blue, alpha 8 bits each, depth 24, stencil 8.
    void initGLContextAttrs() override;
    // The start-up sequence: plug-ins, view, music, ad placements, first-launch store keys,
    // frame rate, design resolution, device class, first scene. Always returns true.
    bool applicationDidFinishLaunching() override;
    // Stop and restart drawing; music and effects are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
