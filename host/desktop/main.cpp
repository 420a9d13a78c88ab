// The desktop host: plays the Android host's part. It sets up the platform (an SDL window, or
// the headless runner), calls the game's native entry, launches the application and drives the
// engine.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "ContentDir.h"
#include "GalleryWindow.h"
#include "GameMonkey.h"
#include "Options.h"
#include "app/NativeEntry.h"
#include "bridge/HostCalls.h"
#include "bridge/desktop/DesktopHost.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "state/StateDump.h"

namespace {

// The demo: the title, a girl chosen, the hub and each activity in turn; a screenshot of each.
// The title takes taps from its first idle tick (2 or 3 s) and its girls stand still at 4 s; the
// hub takes taps 2 s after it came in. Each activity is left through its settings overlay: the
// settings button, then the menu button where the opened overlay puts it (a column below the
// button for the spa, makeup and gift box, a row beside it for the dress-up; the gift box's
// overlay sits 135 points lower).
struct DemoStep {
    std::string script;  // runner commands
    const char* screen;  // the screen class it must end on
    std::string shot;    // screenshot name (empty: none)
};

std::vector<DemoStep> demoSteps() {
    struct Visit {
        const char* name;
        const char* screen;
        int tileX, tileY;  // the hub tile
        int settingsY;     // the overlay's settings button (x 51)
        int menuX, menuY;  // the opened overlay's menu button
    };
    static const Visit kVisits[] = {{"spa", "Spa_View", 207, 710, 968, 51, 874},
                                    {"makeup", "Makeup", 574, 710, 968, 51, 874},
                                    {"dressup", "dressup_view", 207, 316, 968, 145, 968},
                                    {"gift", "GiftView", 574, 316, 833, 51, 739}};
    std::vector<DemoStep> steps = {{"wait 4\n", "main_screen", "1-title.png"},
                                   {"tap 386 300\nwait 3\n", "LevelScreen", "2-hub.png"}};
    int n = 3;
    for (const Visit& v : kVisits) {
        steps.push_back(
            {"tap " + std::to_string(v.tileX) + ' ' + std::to_string(v.tileY) + "\nwait 3\n",
             v.screen, std::to_string(n++) + '-' + v.name + ".png"});
        steps.push_back({"tap 51 " + std::to_string(v.settingsY) + "\nwait 2\ntap " +
                             std::to_string(v.menuX) + ' ' + std::to_string(v.menuY) + "\nwait 3\n",
                         "LevelScreen", ""});
    }
    return steps;
}

// 0 when every screen was reached and shot, 1 when one was not, 2 when a command failed.
int runDemo(eng::ScriptRunner& runner) {
    std::string dir = eng::FileUtils::get().writablePath("demo");
    eng::FileUtils::makeDirs(dir);
    for (const DemoStep& step : demoSteps()) {
        std::string script = step.script;
        if (!step.shot.empty()) script += "shot " + dir + '/' + step.shot + '\n';
        std::istringstream in(script);
        if (!runner.run(in, "demo")) return 2;
        const auto scene = eng::ScriptRunner::dumpScene()["scene"];
        if (scene != step.screen) {
            std::cerr << "frostella: demo: " << step.screen << " did not come up (the screen is "
                      << scene.dump() << ")\n";
            return 1;
        }
    }
    std::cout << "frostella: headless demo screenshots are in " << dir << std::endl;
    return 0;
}

int runHeadless(const host::Options& o) {
    eng::ScriptRunner runner;
    runner.setStateProvider([] { return app::dumpGameState(); });
    if (o.monkey) return host::runMonkey(o.monkey, o.seed.value_or(1), o.monkeyFrameMs, std::cout);
    if (o.demo && o.script.empty()) return runDemo(runner);
    if (o.script.empty()) {
        std::cerr << "frostella: --headless needs --script FILE (or --demo)\n";
        return 2;
    }
    if (o.script == "-") return runner.run(std::cin, "stdin") ? 0 : runner.failureStatus();
    return runner.runFile(o.script);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = host::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "frostella: " << error << "\n" << host::usage();
        return 2;
    }
    host::Options o = *parsed;
    const char* verbose = std::getenv("FROSTELLA_VERBOSE");
    eng::setLogVerbose(o.verbose || (verbose && std::string(verbose) == "1"));
    if (o.help) {
        std::cout << host::usage();
        return 0;
    }
    if (o.version) {
        std::cout << "frostella " << FROSTELLA_VERSION << "\n";
        return 0;
    }

    auto& files = eng::FileUtils::get();
    std::string content = host::findContentDir(o.contentDir, files.contentDir(), error);
    if (o.gallery)  // the content gives the window its icon only
        return host::runGallery(bridge::DesktopHost(o.picturesDir).looksDir(),
                                content.empty() ? "" : content + "/icons/icon-128.png");
    if (content.empty()) {
        std::cerr << "frostella: " << error << "\n";
        return 1;
    }
    files.setContentDir(content);
    files.setWritableDir(o.dataDir.empty() ? eng::FileUtils::userDataDir("frostella") : o.dataDir);
    eng::Random::get().seed(o.seed.value_or(1));
    if (!o.journal.empty() && !eng::Journal::get().open(o.journal)) {
        std::cerr << "frostella: cannot write journal " << o.journal << "\n";
        return 2;
    }
    // The monkey's report is its output; the game's log goes to the journal only.
    if (o.monkey) eng::setLogToStderr(false);
    eng::setLogSink([](const std::string& line) {
        eng::Journal::get().write("log", {{"text", line}});
    });
    eng::debug("frostella: content from %s", content.c_str());

    // The desktop's plug-ins and host activity stand in for the Android host's. The application
    // is made first: its design size and title shape the window.
    plugin::installDesktopPlugins(o.ads);
    frostella_app_init(nullptr);
    eng::Application* application = eng::Application::getInstance();
    if (!application) {
        std::cerr << "frostella: the native entry created no application\n";
        return 1;
    }

    eng::Size frame{static_cast<float>(o.frameW), static_cast<float>(o.frameH)};
    std::unique_ptr<eng::SdlWindow> window;
    if (!o.headless) {
        window = std::make_unique<eng::SdlWindow>(frame, application->designSize(),
                                                  application->windowTitle());
        window->setIdentity(FROSTELLA_APP_ID, files.contentPath("icons/icon-128.png"));
        if (!window->open(error)) {
            std::cerr << "frostella: no display (" << error
                      << "); running the headless demo instead\n";
            window.reset();
            o.headless = true;
            o.demo = true;
        }
    }
    std::unique_ptr<eng::HeadlessPlatform> headless;
    if (o.headless) {
        if (frame.width <= 0) frame = application->designSize();
        headless = std::make_unique<eng::HeadlessPlatform>(frame);
        eng::Director::get().setPlatform(headless.get());
        eng::Director::get().setRenderEnabled(!o.noRender);
        eng::Audio::get().setBackend(eng::makeAudioBackend(false));
    } else {
        eng::Director::get().setPlatform(window.get());
        eng::Audio::get().setBackend(eng::makeAudioBackend(true));
    }

    // A headless run (tests, scripts, the demo) saves shares in its data directory, never in the
    // user's pictures folder.
    std::string pictures = o.picturesDir;
    if (pictures.empty() && o.headless) pictures = files.writablePath("Pictures");
    bridge::setHostCalls(std::make_unique<bridge::DesktopHost>(pictures));

    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();

    int rc = 0;
    if (o.headless)
        rc = runHeadless(o);
    else
        window->runLoop();
    eng::Journal::get().close();
    return rc;
}
