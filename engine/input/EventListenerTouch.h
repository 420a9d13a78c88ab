// A single-touch listener: began (returns whether the listener takes the touch), moved, ended,
// cancelled. Moves and ends reach only listeners that took the touch in began.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace eng {

class Node;

class EventListenerTouchOneByOne : public Ref {
  public:
    static EventListenerTouchOneByOne* create() {
        return makeAutoreleased<EventListenerTouchOneByOne>();
    }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

    EventListenerTouchOneByOne() = default;

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;      // non-owning; the dispatcher drops the listener with its node
    std::vector<int> claimed_;  // ids of touches this listener took
};

}  // namespace eng
