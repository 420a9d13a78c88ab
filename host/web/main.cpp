// The web host: plays the Android host's part in a browser page (host/web/site/index.html). The
// page has mounted the content at /content and the browser's storage at /data before main runs,
// and passes its choices as arguments: --seed N (default 1), --workers N (the worker threads the
// page's pool has; 0 without threads), --hold (the game clock starts held). main sets up the
// platform, launches the application and returns; the browser's frame callback drives the game
// from then on. The page reaches the game through the frostella_* functions below.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WebHost.h"
#include "app/NativeEntry.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Threads.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "state/StateDump.h"

namespace {

std::unique_ptr<eng::WebCanvas> canvas;
int renderThreads = 1;

// Module.frostellaShot: a copy of the bytes (the heap may move).
EM_JS(void, web_keep_shot, (const void* bytes, int size),
      { Module['frostellaShot'] = new Uint8Array(wasmMemory.buffer, bytes, size).slice(); });

EM_JS(void, web_ready, (), {
    if (Module['frostellaReady']) Module['frostellaReady']();
});

// A whole number from an argument, or def when it is not one.
uint64_t number(const char* text, uint64_t def) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    return text[0] != '-' && end && end != text && *end == '\0' ? v : def;
}

// The page's pool of workers: one decodes pictures, one saves pictures, the rest draw bands
// beside the main thread. With two, one draws a band and one decodes: the frame is drawn every
// time, a look saved seldom, so the saver takes a slot when one is free and else saves on the
// main thread. With one or none the main thread does what has no worker.
void shareWorkers(int workers) {
    eng::WorkerSlots::setLimit(std::max(0, workers));
    eng::PictureCache::get().setMaxWorkers(1);
    renderThreads = workers < 2 ? 1 : std::max(2, workers - 1);
    eng::Director::RenderSettings s;
    s.threads = renderThreads;
    eng::Director::get().setRenderSettings(s);
}

}  // namespace

extern "C" {

// Input from the page, queued for the next frame: kind 0 began, 1 moved, 2 ended, 3 cancelled
// (x, y the touch in frame pixels), 4 wheel at x, y by dx, dy lines (y up), 5 Escape.
EMSCRIPTEN_KEEPALIVE void frostella_input(int kind, int id, float x, float y, float dx, float dy) {
    if (!canvas || kind < 0 || kind > 5) return;
    canvas->queue({static_cast<eng::WebCanvas::InputKind>(kind), id, {x, y}, {dx, dy}});
}

EMSCRIPTEN_KEEPALIVE void frostella_hidden(int hidden) {
    if (canvas) canvas->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void frostella_hold(int on) {
    if (canvas) canvas->hold(on != 0);
}

EMSCRIPTEN_KEEPALIVE void frostella_step(int frames) {
    if (canvas) canvas->step(std::max(0, frames));
}

EMSCRIPTEN_KEEPALIVE double frostella_frames() {
    return static_cast<double>(eng::Director::get().getTotalFrames());
}

EMSCRIPTEN_KEEPALIVE int frostella_threads() { return renderThreads; }

// The current frame as PNG, as the headless runner's `shot` writes it, in Module.frostellaShot
// (empty when it cannot be encoded).
EMSCRIPTEN_KEEPALIVE void frostella_shot() {
    std::vector<uint8_t> png;
    eng::Director& d = eng::Director::get();
    if (d.frame().empty()) d.render();
    std::string why;
    if (!eng::encodePng(d.frame(), 1, &png, &why)) {
        eng::log("web: cannot encode the frame: %s", why.c_str());
        png.clear();
    }
    web_keep_shot(png.data(), static_cast<int>(png.size()));
}

// The headless runner's `dump` and `state` texts; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* frostella_dump() {
    static std::string text;
    text = eng::ScriptRunner::dumpScene().dump(-1, ' ', false,
                                               nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* frostella_state() {
    static std::string text;
    text = app::dumpGameState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    uint64_t seed = 1, workers = 0;
    bool hold = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc)
            seed = number(argv[++i], 1);
        else if (a == "--workers" && i + 1 < argc)
            workers = std::min<uint64_t>(number(argv[++i], 0), 4);
        else if (a == "--hold")
            hold = true;
        else
            eng::log("web: unknown argument %s", a.c_str());
    }
    auto& files = eng::FileUtils::get();
    files.setContentDir("/content");
    files.setWritableDir("/data");
    eng::Random::get().seed(seed);
    shareWorkers(static_cast<int>(workers));

    frostella_app_init(nullptr);
    eng::Application* application = eng::Application::getInstance();
    if (!application) {
        eng::log("web: the native entry created no application");
        return 1;
    }
    canvas = std::make_unique<eng::WebCanvas>(application->designSize());
    eng::Director::get().setPlatform(canvas.get());
    eng::Audio::get().setBackend(eng::makeAudioBackend(true));
    bridge::setHostCalls(std::make_unique<host::WebHost>("/pictures"));
    canvas->onAfterFrame(host::syncStorageAfterFlush);

    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();
    canvas->hold(hold);
    if (hold)
        web_ready();  // launched, its first scene running, no frame stepped
    else
        canvas->onFirstPresent(web_ready);
    canvas->start();
    return 0;
}
