/*
 * Sets up the engine's process-wide singletons for one test and clears them afterwards, so two of
 * these objects must not overlap. Touches enter through the view as finger 0 and time moves when
 * frames are run. What happened is read back from the in-memory journal, which the counting
 * queries filter by kind, operation and file.
 */
#include "support/TestEngine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameApplication.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "screens/ScreenFrame.h"

namespace test {

std::string makeTempDir(const std::string& prefix) {
    // mkdtemp overwrites the X's in place, so it needs this writable string. On failure the caller
    // gets an empty path.
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TestEngine::TestEngine(eng::Size frame, bool render) {
    auto& d = eng::Director::get();
    d.reset();
    platform_ = std::make_unique<eng::HeadlessPlatform>(frame);
    d.setPlatform(platform_.get());
    d.setView(eng::View::create(GameApplication::kTitle));
    // The game's design, as its launch sets it: scenes run without a launch see the same.
    if (d.getView())
        d.getView()->setDesignResolutionSize(GameApplication::kDesignSize.width,
                                             GameApplication::kDesignSize.height,
                                             eng::ResolutionPolicy::ExactFit);
    d.setRenderEnabled(render);
    dataDir_ = makeTempDir("frostella-test");
    eng::FileUtils::get().setWritableDir(dataDir_);
    // A fixed seed makes the random draws repeat from run to run.
    eng::Random::get().seed(1);
    eng::setLogToStderr(false);
    eng::Journal::get().setCapture(true);
    eng::Journal::get().clearCaptured();
}

TestEngine::~TestEngine() {
    auto& d = eng::Director::get();
    // The director lets go of the platform here, while `platform_` still owns it; the member is
    // destroyed after this body.
    d.reset();
    d.setPlatform(nullptr);
    eng::Journal::get().setCapture(false);
    eng::Journal::get().clearCaptured();
    eng::setLogToStderr(true);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

void TestEngine::frames(long n) { eng::ScriptRunner::frames(n); }

namespace {
eng::Vec2 toFrame(float x, float y) {
    auto* view = eng::Director::get().getView();
    eng::Size f = view->getFrameSize();
    eng::Size d = view->getDesignResolutionSize();
    // Scales to the frame and flips y, since frame points count down from the top. On a 384 x 512
    // frame with a 768 x 1024 design, (700, 80) becomes (350, 472).
    return {x * f.width / d.width, (d.height - y) * f.height / d.height};
}
}  // namespace

void TestEngine::down(float x, float y) {
    eng::Director::get().getView()->handleTouchBegan(0, toFrame(x, y));
}
void TestEngine::move(float x, float y) {
    eng::Director::get().getView()->handleTouchMoved(0, toFrame(x, y));
}
void TestEngine::up(float x, float y) {
    eng::Director::get().getView()->handleTouchEnded(0, toFrame(x, y));
}
void TestEngine::tap(float x, float y) {
    down(x, y);
    frames(1);
    // No frame runs after the release, so a test that waits for scheduled results must advance
    // frames itself.
    up(x, y);
}

std::vector<nlohmann::json> TestEngine::journal(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (auto& e : eng::Journal::get().captured())
        if (kind.empty() || e["kind"] == kind) out.push_back(e);
    return out;
}

int TestEngine::count(const std::string& kind,
                      const std::function<bool(const nlohmann::json&)>& match) const {
    int n = 0;
    // An entry without a kind reads as "" and matches no named kind; an empty `match` accepts
    // every entry of the kind.
    for (const auto& e : eng::Journal::get().captured())
        if ((kind.empty() || e.value("kind", "") == kind) && (!match || match(e))) ++n;
    return n;
}

int TestEngine::effects(const std::string& file, std::optional<bool> loop) const {
    // An entry that has no `loop` field counts as not looping.
    return count("audio", [&](const nlohmann::json& e) {
        return e.value("op", "") == "effect" && e.value("file", "") == file &&
               (!loop || e.value("loop", false) == *loop);
    });
}

int TestEngine::praises() const {
    int n = 0;
    for (int d = 1; d <= 7; ++d) n += effects(frame::praiseClip(d));
    return n;
}

void TestEngine::clearJournal() { eng::Journal::get().clearCaptured(); }

}  // namespace test
