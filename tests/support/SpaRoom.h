// The spa running as the hub leaves it, for the spa's tests: touch phases that each take a frame,
// the tool bar's pages, and the spa's own sound queries.
#pragma once

#include <string>

#include "activities/spa/Spa.h"
#include "engine/input/EventDispatcher.h"
#include "support/RunningActivity.h"

namespace test {

struct SpaRoom : RunningActivity {
    Spa_View* spa = nullptr;

    explicit SpaRoom(int girl = 1, eng::Size frame = {768, 1024})
        : RunningActivity(
              {.level = 1, .createScene = Spa_View::createScene, .girl = girl, .frame = frame}) {
        spa = screenAs<Spa_View>();
    }

    void turnTo(int page) {
        while (spa->currentPage < page) {
            engine.tap(700, 80);
            engine.seconds(0.75);
        }
    }
    void down(eng::Vec2 p) {
        engine.down(p.x, p.y);
        engine.frames(1);
    }
    void move(eng::Vec2 p) {
        engine.move(p.x, p.y);
        engine.frames(1);
    }
    void up(eng::Vec2 p) {
        engine.up(p.x, p.y);
        engine.frames(1);
    }
    // Lifts the finger and waits out the 0.2 s input pause and the 0.3 s return of the tool.
    void lift(eng::Vec2 p) {
        engine.up(p.x, p.y);
        engine.seconds(0.35);
    }
    // Effects started with the file that loop, or (by default) that do not.
    int effects(const std::string& file, bool loop = false) const {
        return engine.effects(file, loop);
    }
    // The praise sound of a finished treatment (its praise clip is drawn at random).
    int sparkles() const { return effects("tool_particle.mp3"); }
    bool stopped(int id) const {
        return engine.count("audio", [id](const nlohmann::json& e) {
            return e.value("op", "") == "stop" && e.value("id", -1) == id;
        }) > 0;
    }
    static bool input() { return eng::EventDispatcher::get().isEnabled(); }
};

}  // namespace test
