// The application object the host drives: launch once the view can exist, background and
// foreground hooks, and the context attributes asked before the view is made.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace eng {

class Application {
  public:
    // The one live application (the most recently constructed), or null.
    static Application* getInstance();

    virtual ~Application();
    // The game's design resolution in points and the title of its window. The host asks for
    // them before it opens its window or headless frame; the application sets its view to them
    // at launch.
    virtual Size designSize() const = 0;
    virtual std::string windowTitle() const = 0;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

  protected:
    Application();
};

}  // namespace eng
