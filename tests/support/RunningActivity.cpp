/*
 * Builds a running activity on top of a TestEngine: the engine comes up first, because the fresh
 * game state opens its store in the engine's directory, then the globals are set and the scene is
 * made and run. Lookups go through the director's running scene, so they follow a scene change,
 * and taps turn a node into a point that the engine sends as a touch.
 */
#include "support/RunningActivity.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "plugins/Ads.h"
#include "state/GameState.h"
#include "support/GameLaunch.h"

namespace test {

RunningActivity::RunningActivity(const Start& start) : engine(start.frame) {
    freshGameState(engine);
    if (start.frame.width != 768 || start.frame.height != 1024) {
        EXPECT_TRUE(launchGame());
    }
    app::resetMakeover();
    which_character = start.girl;
    whichCurrenLevel = start.level;
    eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    // Runs after the girl and level are set, so it may change them too.
    if (start.prepare) start.prepare();
    eng::Director::get().runWithScene(start.createScene());
    // The scene enters during this frame; screen() can find it once the constructor returns.
    engine.frames(1);
}

RunningActivity::~RunningActivity() {
    // The sink writes to this object's logLines, so it goes before they do.
    eng::setLogSink(nullptr);
    plugin::Ads::reset();
}

eng::Node* RunningActivity::screen() {
    eng::Scene* s = eng::Director::get().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front().get() : nullptr;
}

eng::Vec2 RunningActivity::onScreen(const eng::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

eng::Vec2 RunningActivity::centre(const eng::Node* n) {
    // The box is in the parent's space, hence the parent converts it: a node without a parent
    // cannot be passed.
    const eng::Rect box = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

namespace {
// Tests the node before its children, so of two nodes sharing a name the ancestor wins.
eng::Node* findIn(eng::Node* n, const std::string& name) {
    if (n->getName() == name) return n;
    for (const auto& child : n->getChildren())
        if (eng::Node* found = findIn(child.get(), name)) return found;
    return nullptr;
}
}  // namespace

eng::Node* RunningActivity::find(const std::string& name) {
    eng::Scene* s = eng::Director::get().getRunningScene();
    return s ? findIn(s, name) : nullptr;
}

void RunningActivity::tap(const eng::Node* n) {
    const eng::Vec2 p = onScreen(n);
    engine.tap(p.x, p.y);
}

void RunningActivity::tapCentre(const eng::Node* n) {
    const eng::Vec2 p = centre(n);
    engine.tap(p.x, p.y);
}

bool RunningActivity::tapNamed(const std::string& name) {
    const eng::Node* n = find(name);
    if (n) tapCentre(n);
    return n != nullptr;
}

bool RunningActivity::logged(const std::string& line) const {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
}

}  // namespace test
