// The application object the host drives: launch once the view can exist, background and
// foreground hooks, and the context attributes asked before the view is made.
#pragma once

namespace eng {

class Application {
  public:
    // The one live application (the most recently constructed), or null.
    static Application* getInstance();

    virtual ~Application();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

  protected:
    Application();
};

}  // namespace eng
