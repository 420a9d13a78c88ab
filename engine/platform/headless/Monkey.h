// A monkey for the headless runner: plays a number of random input events on the running game
// (taps, drags, bursts of touch phases in one frame, touches at and just outside the frame's
// edges, ends with no begin, background and foreground switches, short and long waits) and
// checks invariants after every event. Half of its touches aim at a node of the running scene
// that a finger could hit, or at a rectangle the host adds (controls outside the scene graph).
//
// Its own draws come from a generator seeded from the seed, so a run replays exactly from the
// seed given both here and to eng::Random (the game's source).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

class Node;

class Monkey {
  public:
    struct Limits {
        double inputOffSeconds = 5;      // game time the event dispatcher may stay off at a stretch
        double frameMilliseconds = 500;  // wall time of one frame
    };

    Monkey(long events, uint64_t seed, Limits limits);
    Monkey(long events, uint64_t seed) : Monkey(events, seed, Limits{}) {}

    // The screen classes the running scene may show (the class of the scene's first child), in
    // the order the report lists their visits.
    void setScreens(std::vector<std::string> classes) { screens_ = std::move(classes); }
    // Checked after every event: the first broken invariant of the host's own, or empty.
    void setCheck(std::function<std::string()> check) { check_ = std::move(check); }
    // Design-point rectangles worth aiming at now beyond the scene's nodes.
    void setTargets(std::function<void(std::vector<Rect>&)> targets) {
        targets_ = std::move(targets);
    }
    // The engine's live counts (nodes, actions, schedules, listeners, pictures in use, looping
    // sound ids) one second into every visit of this screen class must equal those of its
    // second visit, the first return to it; the report lists both ends.
    void setBaselineScreen(std::string screen) { baselineScreen_ = std::move(screen); }
    // The live counts now, as "nodes N, actions N, ...".
    static std::string liveCounts();

    // One line printed before the report (what the host counted), or empty for none.
    void setNotes(std::function<std::string()> notes) { notes_ = std::move(notes); }

    // Plays every event; the last line printed is the report:
    //   monkey: EVENTS events, seed N, screens CLASS=VISITS ..., broken 0
    // or, at the first broken invariant,
    //   monkey: EVENTS events, seed N, broken at event I (WHAT): INVARIANT
    // True when nothing broke.
    bool run(std::ostream& out);

    // Visits of each screen class so far (a visit is a new scene of that class).
    const std::map<std::string, long>& visits() const { return visits_; }

  private:
    uint64_t next();
    int below(int n);  // uniform in [0, n)
    float between(float lo, float hi);
    bool chance(int percent) { return below(100) < percent; }

    void frames(long n);
    void touch(int type, int id, Vec2 design);
    Vec2 randomPoint();
    Vec2 aimedPoint();
    Vec2 anyPoint() { return chance(50) ? aimedPoint() : randomPoint(); }
    Vec2 edgePoint();
    std::string playOne();
    std::string checkAll();
    void walk(const Node* node, bool visible);
    void compareBaseline();

    long events_;
    uint64_t seed_;
    uint64_t state_;
    Limits limits_;
    std::vector<std::string> screens_;
    std::function<std::string()> check_;
    std::function<void(std::vector<Rect>&)> targets_;
    std::function<std::string()> notes_;

    std::vector<Rect> aims_;  // collected after every event for the next one
    const void* scene_ = nullptr;
    std::string sceneClass_;
    std::map<std::string, long> visits_;
    bool down_[4] = {};
    long inputOffFrames_ = 0;
    std::string baselineScreen_;
    long sceneFrames_ = 0;  // game frames since the running scene came in
    long baselineVisits_ = 0;
    std::string baseline_, lastCounts_, baselineBroken_;
    double slowestFrameMs_ = 0;
    std::string frameBroken_;
};

}  // namespace eng
