// Delivers touches to listeners at scene-graph priority: only listeners whose node is in the
// running scene, topmost (last drawn) first. A global switch turns all delivery off.
//
// The listeners' drawing order is worked out again only when the running scene, the listeners or
// the tree (Node::treeGeneration) changed since the last touch; with that and buffers kept from
// touch to touch, a touch event allocates nothing once the first of its kind has passed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/EventListenerTouch.h"

namespace eng {

class Scene;

class EventDispatcher {
  public:
    static EventDispatcher& get();

    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeListenersForNode(Node* node);
    void removeAll();

    // Journaled on every call.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    size_t listenerCount() const { return listeners_.size(); }

    // Entry points for the platform (through the view).
    void dispatchTouch(Event::Type type, Touch* touch);

  private:
    using Listener = EventListenerTouchOneByOne;
    // A listener node's place in drawing order (SIZE_MAX: not in the running scene).
    struct Ranked {
        const Node* node;
        size_t order;
    };
    // ordered_ up to date with the tree: the listeners in the running scene, topmost first.
    void refreshOrder();
    void numberInDrawOrder(Node* node, size_t& next);
    std::vector<Ranked>::iterator findRank(const Node* node);
    void deliver(Event::Type type, Touch* touch, const std::vector<RefPtr<Listener>>& targets);

    std::vector<RefPtr<Listener>> listeners_;
    bool enabled_ = true;

    struct Placed {
        Listener* listener;
        size_t order;  // in drawing order
        size_t added;  // index in listeners_
    };
    std::vector<Placed> ordered_;
    std::vector<Ranked> ranks_;  // by node address, for the numbering walk
    bool orderValid_ = false;
    uint64_t orderGeneration_ = 0;
    const Scene* orderScene_ = nullptr;
    // Held listeners of each dispatch in progress (a callback may dispatch again), kept for reuse.
    std::vector<std::unique_ptr<std::vector<RefPtr<Listener>>>> targets_;
    size_t depth_ = 0;
};

}  // namespace eng
