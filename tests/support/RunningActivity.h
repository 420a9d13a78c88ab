// One activity running as the hub leaves it, driven by real touches: a fresh engine and game
// state, the makeover reset, the girl and the activity chosen, the lines the game logs captured.
// Each activity's tests derive their fixture from it and add what only that activity has.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/TestEngine.h"

namespace test {

class RunningActivity {
  public:
    struct Start {
        int level = 0;  // whichCurrenLevel: 1 spa, 2 makeup, 3 dress-up, 4 gift box
        eng::Scene* (*createScene)() = nullptr;
        int girl = 1;
        // Runs after the game state is fresh and before the scene is made: what the makeup
        // activity or an earlier visit would have left behind.
        std::function<void()> prepare = {};
        // Another frame launches the game first, so that start-up sets the device values.
        eng::Size frame = {768, 1024};
    };
    explicit RunningActivity(const Start& start);
    ~RunningActivity();
    RunningActivity(const RunningActivity&) = delete;
    RunningActivity& operator=(const RunningActivity&) = delete;

    TestEngine engine;
    std::vector<std::string> logLines;

    // The running screen: the running scene's first child (null when there is none).
    static eng::Node* screen();
    template <class T>
    static T* screenAs() {
        return dynamic_cast<T*>(screen());
    }
    // A node's anchor, and the centre of its box, in design points.
    static eng::Vec2 onScreen(const eng::Node* n);
    static eng::Vec2 centre(const eng::Node* n);
    // The first node of that name in the running scene, depth first (null when there is none).
    static eng::Node* find(const std::string& name);

    void tap(const eng::Node* n);            // at its anchor
    void tapCentre(const eng::Node* n);      // at its box's centre
    bool tapNamed(const std::string& name);  // false when no node has the name

    int effects(const std::string& file) const { return engine.effects(file); }
    int praises() const { return engine.praises(); }
    bool logged(const std::string& line) const;
};

}  // namespace test
