#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Journal.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace eng {

EventDispatcher& EventDispatcher::get() {
    static EventDispatcher* d = new EventDispatcher;  // never destroyed: nodes unregister at exit
    return *d;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener,
                                                             Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->get() == listener) {
            listener->registered_ = false;
            listener->node_ = nullptr;
            listeners_.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeListenersForNode(Node* node) {
    std::erase_if(listeners_, [node](const RefPtr<EventListenerTouchOneByOne>& l) {
        if (l->node_ != node) return false;
        l->registered_ = false;
        l->node_ = nullptr;
        return true;
    });
}

void EventDispatcher::removeAll() {
    for (auto& l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
    listeners_.clear();
    enabled_ = true;
}

void EventDispatcher::setEnabled(bool on) {
    enabled_ = on;
    Journal::get().write("input", {{"op", "dispatcher"}, {"enabled", on}});
}

namespace {
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    node->sortChildren();
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(kids[i].get(), order);
    order[node] = order.size();
    for (; i < kids.size(); ++i) numberInDrawOrder(kids[i].get(), order);
}
}  // namespace

std::vector<EventListenerTouchOneByOne*> EventDispatcher::sortedListeners() {
    std::vector<EventListenerTouchOneByOne*> result;
    Scene* scene = Director::get().getRunningScene();
    if (!scene) return result;
    std::unordered_map<const Node*, size_t> order;
    numberInDrawOrder(scene, order);
    for (auto& l : listeners_) {
        auto it = order.find(l->node_);
        if (it != order.end() && l->node_->isRunning()) result.push_back(l.get());
    }
    std::stable_sort(result.begin(), result.end(),
                     [&](auto* a, auto* b) { return order[a->node_] > order[b->node_]; });
    return result;
}

void EventDispatcher::dispatchTouch(Event::Type type, Touch* touch) {
    if (!enabled_ || !touch) return;
    RefPtr<Touch> holdTouch(touch);
    // Listeners may be removed (a scene change) while others run: hold them for this dispatch.
    std::vector<RefPtr<EventListenerTouchOneByOne>> targets;
    for (auto* l : sortedListeners()) targets.emplace_back(l);
    Event event(type);
    int id = touch->getId();
    for (auto& l : targets) {
        if (!l->registered_) continue;
        auto& claimed = l->claimed_;
        bool hasClaim = std::find(claimed.begin(), claimed.end(), id) != claimed.end();
        if (type == Event::Type::Began) {
            if (!l->enabled_ || !l->onTouchBegan) continue;
            if (hasClaim) std::erase(claimed, id);
            bool took = l->onTouchBegan(touch, &event);
            if (took) {
                l->claimed_.push_back(id);
                if (l->swallow_) break;
            }
            continue;
        }
        if (!hasClaim) continue;
        if (type != Event::Type::Moved) std::erase(claimed, id);
        if (!l->enabled_) continue;
        switch (type) {
            case Event::Type::Moved:
                if (l->onTouchMoved) l->onTouchMoved(touch, &event);
                break;
            case Event::Type::Ended:
                if (l->onTouchEnded) l->onTouchEnded(touch, &event);
                break;
            case Event::Type::Cancelled:
                if (l->onTouchCancelled) l->onTouchCancelled(touch, &event);
                break;
            default:
                break;
        }
        if (l->swallow_) break;
    }
}

}  // namespace eng
