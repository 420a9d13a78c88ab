/*
 * Keeps the touch listeners, works out which lie topmost in the running scene and hands touch
 * events to them in that order. Registering and removing mark the order stale; dispatchTouch()
 * rebuilds it when needed, copies the running targets into a held list and passes that to
 * deliver(). A listener that accepts a touch on Began stores the touch id in claimed_, and later
 * events of that id go only to listeners holding it. Callbacks may unregister listeners or
 * dispatch again while a dispatch runs.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cstdint>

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
    // A listener has at most one node: one already registered is ignored here and must be removed
    // before it can go to another node.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
    orderValid_ = false;
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->get() == listener) {
            // Cleared before the erase, which may drop the last reference. A dispatch still
            // holding the listener sees registered_ false and skips it.
            listener->registered_ = false;
            listener->node_ = nullptr;
            listeners_.erase(it);
            orderValid_ = false;
            return;
        }
    }
}

void EventDispatcher::removeListenersForNode(Node* node) {
    orderValid_ = false;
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
    orderValid_ = false;
    // A reset also turns delivery back on, undoing an earlier setEnabled(false).
    enabled_ = true;
}

void EventDispatcher::setEnabled(bool on) {
    enabled_ = on;
    // The entry's JSON is built only for a journal that is on (screens switch input on ticks).
    if (Journal::get().enabled())
        Journal::get().write("input", {{"op", "dispatcher"}, {"enabled", on}});
}

// Binary search, so ranks_ must be sorted by address. It returns the first entry not below node; a
// caller unsure that the node is listed has to compare, as numberInDrawOrder() does.
std::vector<EventDispatcher::Ranked>::iterator EventDispatcher::findRank(const Node* node) {
    return std::lower_bound(ranks_.begin(), ranks_.end(), node,
                            [](const Ranked& r, const Node* n) { return r.node < n; });
}

// Numbers a subtree as it is drawn: children with negative z, the node itself, then the rest. With
// children at z -1 and 0, the first gets 0, the node 1 and the second 2. Nodes without a listener
// use up a number but store none.
void EventDispatcher::numberInDrawOrder(Node* node, size_t& next) {
    node->sortChildren();
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(kids[i].get(), next);
    const size_t mine = next++;
    if (auto it = findRank(node); it != ranks_.end() && it->node == node) it->order = mine;
    for (; i < kids.size(); ++i) numberInDrawOrder(kids[i].get(), next);
}

void EventDispatcher::refreshOrder() {
    const Scene* scene = Director::get().getRunningScene();
    if (orderValid_ && orderGeneration_ == Node::treeGeneration() && orderScene_ == scene) return;
    ordered_.clear();
    ranks_.clear();
    if (scene) {
        // SIZE_MAX stays on nodes the walk does not reach, which keeps listeners outside the
        // running scene out of ordered_.
        for (auto& l : listeners_) ranks_.push_back({l->node_, SIZE_MAX});
        std::sort(ranks_.begin(), ranks_.end(),
                  [](const Ranked& a, const Ranked& b) { return a.node < b.node; });
        ranks_.erase(std::unique(ranks_.begin(), ranks_.end(),
                                 [](const Ranked& a, const Ranked& b) { return a.node == b.node; }),
                     ranks_.end());
        size_t next = 0;
        numberInDrawOrder(const_cast<Scene*>(scene), next);
        for (size_t i = 0; i < listeners_.size(); ++i) {
            Listener* l = listeners_[i].get();
            const size_t order = findRank(l->node_)->order;  // every listener's node is there
            if (order != SIZE_MAX) ordered_.push_back({l, order, i});
        }
        // Topmost first; listeners of one node in the order they were added. (std::sort, as
        // std::stable_sort would allocate a buffer.)
        std::sort(ordered_.begin(), ordered_.end(), [](const Placed& a, const Placed& b) {
            return a.order != b.order ? a.order > b.order : a.added < b.added;
        });
    }
    orderValid_ = true;
    orderGeneration_ = Node::treeGeneration();
    orderScene_ = scene;
}

void EventDispatcher::dispatchTouch(Event::Type type, Touch* touch) {
    if (!enabled_ || !touch) return;
    RefPtr<Touch> holdTouch(touch);
    refreshOrder();
    // Listeners may be removed (a scene change) while others run: hold them for this dispatch.
    if (depth_ == targets_.size())
        targets_.push_back(std::make_unique<std::vector<RefPtr<Listener>>>());
    // The list sits behind a pointer, so this reference stays valid when a nested dispatch grows
    // targets_; depth_ gives each nesting level its own list.
    std::vector<RefPtr<Listener>>& targets = *targets_[depth_];
    for (const Placed& p : ordered_)
        if (p.listener->node_->isRunning()) targets.emplace_back(p.listener);
    ++depth_;
    deliver(type, touch, targets);
    --depth_;
    targets.clear();
}

void EventDispatcher::deliver(Event::Type type, Touch* touch,
                              const std::vector<RefPtr<Listener>>& targets) {
    Event event(type);
    int id = touch->getId();
    for (auto& l : targets) {
        if (!l->registered_) continue;
        auto& claimed = l->claimed_;
        bool hasClaim = std::find(claimed.begin(), claimed.end(), id) != claimed.end();
        if (type == Event::Type::Began) {
            if (!l->enabled_ || !l->onTouchBegan) continue;
            // Dropping an old claim first keeps an id in the list at most once, and leaves none if
            // the listener now refuses the touch.
            if (hasClaim) std::erase(claimed, id);
            bool took = l->onTouchBegan(touch, &event);
            if (took) {
                l->claimed_.push_back(id);
                if (l->swallow_) break;
            }
            continue;
        }
        if (!hasClaim) continue;
        // Released before the enabled_ check, so a listener disabled in mid-touch does not keep
        // the id.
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
        // A disabled listener was skipped above and swallows nothing; an enabled one swallows even
        // without a callback for this type.
        if (l->swallow_) break;
    }
}

}  // namespace eng
