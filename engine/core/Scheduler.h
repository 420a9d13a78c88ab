// Timed callbacks on nodes: every frame, every n seconds, or once after a delay. Time is the
// fixed frame time; intervals are measured on an accumulated double so they do not drift.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class Scheduler {
  public:
    static Scheduler& get();

    // repeat: further calls after the first (kForever = until unscheduled).
    static constexpr unsigned kForever = 0xffffffffu;
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn,
                  float interval, unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(Node* target, const std::string& key) const;
    // Per-frame update(dt) of a node.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAll();

    void update(float dt);
    // Timers and per-frame updates of targets in the running scene (a live count for leak
    // checks). A node's schedules end with it, so what stays behind is counted by
    // Node::liveCount().
    std::size_t runningCount() const;

  private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        double delay;
        double elapsed = 0;
        unsigned repeat;  // calls left after the next one, or kForever
        bool delayDone;
        bool removed = false;
    };
    struct Update {
        Node* target;
        bool removed = false;
    };
    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::unordered_map<Node*, bool> paused_;
    bool updating_ = false;
    bool isPaused(Node* t) const;
};

}  // namespace eng
