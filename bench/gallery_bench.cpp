// The saved-looks gallery opening on a folder of N looks (200 and 2,000 share pictures of
// 768 x 1024, hard links of one, so the disk holds one file), each run in a process of its own:
//
// - "first_frame_ms": from making the gallery to the end of its first drawn frame (the grid, its
//   cells framed, listed from the names alone);
// - "visible_ms__max_1000": until every cell on screen shows its thumbnail (target: under 1 s);
// - "peak_rss_mb__max_150": the process's peak resident memory over the run, from the moment the
//   gallery is made (target: under 150 MB).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bridge/desktop/Gallery.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/View.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

double peakRssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Figures {
    double firstFrameMs = 0, visibleMs = 0, peakMb = 0;
    bool ok = false;
};

// In the child: the gallery on dir, one frame, then frames until the screen's thumbnails are in.
Figures openGallery(const std::string& dir) {
    using Clock = std::chrono::steady_clock;
    eng::setLogToStderr(false);
    eng::HeadlessPlatform platform({768, 1024});
    eng::Director& d = eng::Director::get();
    d.setPlatform(&platform);
    d.setView(eng::View::create("gallery"));
    d.getView()->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::ExactFit);
    d.setRenderEnabled(true);
    d.runWithScene(eng::Scene::create());
    d.mainLoop(1);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here on
    Figures f;
    const auto start = Clock::now();
    auto ms = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    bridge::Gallery gallery(dir);
    d.addOverlay(&gallery);
    d.mainLoop(1);
    f.firstFrameMs = ms();
    while (!gallery.settled() && ms() < 60000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        d.mainLoop(1);
    }
    d.mainLoop(1);  // the frame that shows the last of them
    f.visibleMs = ms();
    f.peakMb = peakRssMb();
    f.ok = gallery.settled() && gallery.size() > 0;
    d.removeOverlay(&gallery);
    return f;
}

void BM_GalleryOpen(benchmark::State& state) {
    const int looks = static_cast<int>(state.range(0));
    std::string tmpl = (fs::temp_directory_path() / "frostella-gallery-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const fs::path dir = tmpl;
    // A share picture as the game writes it: the title's background, 768 x 1024.
    fs::copy_file(fs::path(FROSTELLA_DEFAULT_CONTENT_DIR) / "main_screen_bg.png", dir / "one");
    for (int i = 0; i < looks; ++i)
        fs::create_hard_link(dir / "one", dir / ("Frostella-" + std::to_string(i) + ".png"));
    Figures f;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) break;
        pid_t child = fork();
        if (child == 0) {
            Figures got = openGallery(dir.string());
            ssize_t n = write(fds[1], &got, sizeof got);
            _exit(n == sizeof got ? 0 : 1);
        }
        close(fds[1]);
        if (read(fds[0], &f, sizeof f) != sizeof f) f.ok = false;
        close(fds[0]);
        waitpid(child, nullptr, 0);
    }
    fs::remove_all(dir);
    if (!f.ok) {
        state.SkipWithError("the gallery did not show its thumbnails");
        return;
    }
    state.counters["first_frame_ms"] = f.firstFrameMs;
    state.counters["visible_ms__max_1000"] = f.visibleMs;
    state.counters["peak_rss_mb__max_150"] = f.peakMb;
}
BENCHMARK(BM_GalleryOpen)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
