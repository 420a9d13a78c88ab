// The application object: what the game does once when the host starts it.
#pragma once

#include "engine/platform/Application.h"

class GameApplication : public eng::Application {
public:
    GameApplication();
    ~GameApplication() override;
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
