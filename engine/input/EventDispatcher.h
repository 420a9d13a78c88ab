// Delivers touches to listeners at scene-graph priority: only listeners whose node is in the
// running scene, topmost (last drawn) first. A global switch turns all delivery off.
#pragma once

#include <vector>

#include "engine/input/EventListenerTouch.h"

namespace eng {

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
    std::vector<EventListenerTouchOneByOne*> sortedListeners();
    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners_;
    bool enabled_ = true;
};

}  // namespace eng
