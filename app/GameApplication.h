// The application object: what the game does once when the host starts it, and the hooks for
// going to the background and coming back. One instance, owned by the native entry.
#pragma once

#include "engine/platform/Application.h"

class GameApplication : public eng::Application {
  public:
    // Fills the list of the activities (app::registerActivities).
    GameApplication();
    ~GameApplication() override;
    // The 768 x 1024 portrait design and the title "Frostella" (also the view's name).
    static constexpr eng::Size kDesignSize{768, 1024};
    static constexpr const char* kTitle = "Frostella";
    eng::Size designSize() const override { return kDesignSize; }
    std::string windowTitle() const override { return kTitle; }
    // Red, green, blue, alpha 8 bits each, depth 24, stencil 8.
    void initGLContextAttrs() override;
    // The start-up sequence: plug-ins, view, music, ad placements, first-launch store keys,
    // frame rate, design resolution, device class, first scene. Always returns true.
    bool applicationDidFinishLaunching() override;
    // Stop and restart drawing; music and effects are left alone.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

namespace app {
// Fills the list of the activities (screens/Activities.h) that the hub, the settings overlay and
// the hosts read: the four activities, in the order of their numbers.
void registerActivities();
}  // namespace app
