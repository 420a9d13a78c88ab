// The desktop host: plays the Android host's part. It sets up the platform (an SDL window, or
// the headless runner), calls the game's native entry, launches the application and drives the
// engine.
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "ContentDir.h"
#include "DataLock.h"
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
#include "engine/store/KeyValueStore.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "screens/Activities.h"
#include "screens/SettingsOverlay.h"
#include "state/StateDump.h"

namespace {

// The demo: the title, a girl chosen, the hub and each activity in turn; a screenshot of each.
// The title takes taps from its first idle tick (2 or 3 s) and its girls stand still at 4 s; the
// hub takes taps 2 s after it came in. Each activity is left through its settings overlay: the
// settings button, then the menu button where the opened overlay put it.

// A tap at a node's place in the world (design points); the node is on screen.
std::string tapAt(const eng::Node& node) {
    const eng::Vec2 at = node.getParent()
                             ? node.getParent()->convertToWorldSpace(node.getPosition())
                             : node.getPosition();
    return "tap " + std::to_string(std::lround(at.x)) + ' ' + std::to_string(std::lround(at.y)) +
           '\n';
}

// 0 when every screen was reached and shot, 1 when one was not, 2 when a command failed.
int runDemo(eng::ScriptRunner& runner) {
    std::string dir = eng::FileUtils::get().writablePath("demo");
    eng::FileUtils::makeDirs(dir);
    // Runs `script`, then shoots `shot` (when named); 0 when the screen is then `screen`.
    auto step = [&](std::string script, const std::string& screen, const std::string& shot) {
        if (!shot.empty()) script += "shot " + dir + '/' + shot + '\n';
        std::istringstream in(script);
        if (!runner.run(in, "demo")) return 2;
        const auto scene = eng::ScriptRunner::dumpScene()["scene"];
        if (scene == screen) return 0;
        std::cerr << "frostella: demo: " << screen << " did not come up (the screen is "
                  << scene.dump() << ")\n";
        return 1;
    };
    if (int r = step("wait 4\n", "main_screen", "1-title.png")) return r;
    if (int r = step("tap 386 300\nwait 3\n", "LevelScreen", "2-hub.png")) return r;
    int n = 3;
    for (const frame::ActivityEntry& a : frame::activities()) {
        const std::string tile = "tap " + std::to_string(std::lround(a.tile.x)) + ' ' +
                                 std::to_string(std::lround(a.tile.y)) + "\nwait 3\n";
        if (int r = step(tile, a.screenClass, std::to_string(n++) + '-' + a.name + ".png"))
            return r;
        const setting_panel* overlay = a.overlay ? *a.overlay : nullptr;
        if (!overlay) {
            std::cerr << "frostella: demo: " << a.screenClass << " has no settings overlay\n";
            return 1;
        }
        if (int r = step(tapAt(*overlay->settingMenu) + "wait 2\n", a.screenClass, "")) return r;
        if (int r = step(tapAt(*overlay->levelMenu) + "wait 3\n", "LevelScreen", "")) return r;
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
    const std::string dataDir =
        o.dataDir.empty() ? eng::FileUtils::userDataDir("frostella") : o.dataDir;
    files.setWritableDir(dataDir);
    // One game per data folder. A second one reads the store but writes nothing there: its
    // screenshots go to a scratch folder of its own, removed at its end.
    std::string lockError;
    const bool owner = host::lockDataDir(files.writableDir(), &lockError) != host::DataLock::Taken;
    std::string scratch;
    if (!owner) {
        std::string tmpl = (std::getenv("TMPDIR") && std::getenv("TMPDIR")[0] == '/'
                                ? std::string(std::getenv("TMPDIR"))
                                : std::string("/tmp")) +
                           "/frostella-XXXXXX";
        if (::mkdtemp(tmpl.data())) scratch = tmpl;
        eng::KeyValueStore::get().open(dataDir + "/store.json");
        eng::KeyValueStore::get().setSaving(false);
        if (!scratch.empty()) files.setWritableDir(scratch);
    }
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
    if (!owner)
        eng::log("frostella: another game is playing with %s; this one plays without saving",
                 dataDir.c_str());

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
    if (pictures.empty() && o.headless) pictures = dataDir + "/Pictures";
    auto desktopHost = std::make_unique<bridge::DesktopHost>(pictures);
    if (int n = desktopHost->removeLeftovers())
        eng::log("frostella: removed %d temporary file%s a stopped game left", n,
                 n == 1 ? "" : "s");
    if (!owner) desktopHost->tell("NOT SAVING", "ANOTHER GAME IS OPEN", false, 600);
    bridge::setHostCalls(std::move(desktopHost));

    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();

    int rc = 0;
    if (o.headless)
        rc = runHeadless(o);
    else
        window->runLoop();
    eng::Journal::get().close();
    // The demo's screenshots, which it named, stay.
    if (!scratch.empty() && !o.demo) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return rc;
}
