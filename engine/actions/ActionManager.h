// Runs the actions of every node: steps them once per frame, in the order they were added,
// and removes them when done. Actions of a node that is not in the running scene wait (paused).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class ActionManager {
  public:
    static ActionManager& get();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // Removes the target's first running action with this tag, if any.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    int numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAll();

    void update(float dt);
    // Actions of targets in the running scene (a live count for leak checks; O(targets)). A
    // node's actions end with it, so what stays behind is counted by Node::liveCount().
    std::size_t runningCount() const;

  private:
    struct Entry {
        std::vector<RefPtr<Action>> actions;  // a removed action leaves a null slot until compacted
        bool paused = false;
    };
    void compact(Entry& e);

    std::unordered_map<Node*, Entry> targets_;
    std::vector<Node*> order_;  // targets in order of their first action, for a stable update order
    Node* updating_ = nullptr;
    std::vector<Node*> scratch_;  // reused each frame: the targets being updated
};

}  // namespace eng
