#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

ActionManager& ActionManager::get() {
    // Never destroyed: nodes released at exit still unregister from it.
    static ActionManager* m = new ActionManager;
    return *m;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) order_.push_back(target);
    // An entry without actions may be left over from a target that just left the scene inside
    // its own action (it is erased after that step): it takes the caller's state as a new one.
    if (inserted || it->second.actions.empty()) it->second.paused = paused;
    it->second.actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto it = targets_.find(action->getTarget());
    if (it == targets_.end()) return;
    for (auto& a : it->second.actions) {
        if (a.get() == action) {
            RefPtr<Action> keep = a;
            a = nullptr;
            keep->stop();
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (auto& a : it->second.actions)
        if (a && a->getTag() == tag) return removeAction(a.get());
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<RefPtr<Action>> taken;
    taken.swap(it->second.actions);
    if (updating_ != target) {
        targets_.erase(it);
        order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
    }
    for (auto& a : taken)
        if (a) a->stop();
}

int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.actions.begin(), it->second.actions.end(),
                                          [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (auto it = targets_.find(target); it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (auto it = targets_.find(target); it != targets_.end()) it->second.paused = false;
}

void ActionManager::removeAll() {
    auto targets = order_;
    for (Node* t : targets) removeAllActionsFromTarget(t);
    targets_.clear();
    order_.clear();
}

void ActionManager::compact(Entry& e) {
    e.actions.erase(std::remove(e.actions.begin(), e.actions.end(), RefPtr<Action>()),
                    e.actions.end());
}

void ActionManager::update(float dt) {
    // Actions may add or remove actions (their own target's or others') while they run: walk a
    // snapshot of the targets and index the action lists, which only grow or get null slots.
    scratch_.assign(order_.begin(), order_.end());
    for (Node* target : scratch_) {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.paused) continue;
        updating_ = target;
        for (size_t i = 0; i < it->second.actions.size(); ++i) {
            RefPtr<Action> action = it->second.actions[i];
            if (!action) continue;
            action->step(dt);
            // The step may have removed the whole target.
            it = targets_.find(target);
            if (it == targets_.end()) break;
            if (i < it->second.actions.size() && it->second.actions[i] == action &&
                action->isDone()) {
                it->second.actions[i] = nullptr;
                action->stop();
                it = targets_.find(target);
                if (it == targets_.end()) break;
            }
        }
        updating_ = nullptr;
        it = targets_.find(target);
        if (it == targets_.end()) continue;
        compact(it->second);
        if (it->second.actions.empty()) {
            targets_.erase(it);
            order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
        }
    }
}

std::size_t ActionManager::runningCount() const {
    std::size_t n = 0;
    for (const auto& [target, entry] : targets_)
        if (target->isRunning())
            for (const auto& a : entry.actions) n += a ? 1 : 0;
    return n;
}

}  // namespace eng
