/*
 * Keeps a tree of nodes, runs it and draws it. Children are linked in insertChild and unlinked in
 * detachChild, which also pass the running state on through onEnter and onExit. Actions and
 * schedules live in process-wide managers under the node's pointer, so entering resumes them, and
 * leaving or destruction removes them. Drawing goes down from the root: visit multiplies transform
 * and opacity into a context for each child, while queries such as nodeToWorldTransform climb the
 * parent links instead.
 */
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numbers>
#include <typeinfo>

#include "engine/actions/ActionManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"

namespace eng {
namespace {
// One counter serves all parents. A child that is removed and added again gets a new, higher
// number, so it is drawn after its siblings of equal z.
uint64_t g_nextArrival = 1;
uint64_t g_treeGeneration = 0;
long g_liveNodes = 0;  // main thread only, like the scene graph
}  // namespace

uint64_t Node::treeGeneration() { return g_treeGeneration; }

Node* Node::create() { return createWith<Node>(); }

long Node::liveCount() { return g_liveNodes; }

Node::Node() { ++g_liveNodes; }

Node::~Node() {
    --g_liveNodes;
    // A child held elsewhere can outlive its parent; without this its climb to the root would read
    // freed memory.
    for (auto& c : children_) c->parent_ = nullptr;
    ActionManager::get().removeAllActionsFromTarget(this);
    // Timers and updates hold a plain Node pointer, so an entry left behind would be called on a
    // dead node.
    Scheduler::get().unscheduleAll(this);
    EventDispatcher::get().removeListenersForNode(this);
}

// --- hierarchy ---------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z) { insertChild(child, z); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    // Adding a null child or a child that already has a parent is a programming error; it is
    // ignored in release builds rather than corrupting the tree.
    assert(child && child->parent_ == nullptr && child != this);
    if (!child || child->parent_ || child == this) return;
    child->z_ = z;
    child->arrival_ = g_nextArrival++;
    child->parent_ = this;
    children_.emplace_back(child);
    // Sorting waits for the next visit, so adding many children costs one sort.
    childrenDirty_ = true;
    ++g_treeGeneration;
    // This comes last so that the child's onEnter finds itself linked to its parent. Under a
    // parent that is not running, the child waits for that parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::detachChild(size_t index) {
    // The vector may hold the last reference; this one keeps the child alive until the end of the
    // function.
    RefPtr<Node> child = children_[index];
    // The child exits while still linked, so its onExit can still reach the parent and the scene.
    if (child->running_) child->onExit();
    child->parent_ = nullptr;
    // Erasing keeps the order of the rest, so no new sort is needed.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    ++g_treeGeneration;
}

void Node::removeChild(Node* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i);
            return;
        }
    }
}

// The parent's reference may be the last one, so the node may be gone when this returns.
void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Taking from the back shifts no other child, and the repeated test also catches a child added by
// an onExit.
void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.size() - 1);
}

// Looks at direct children only. With duplicate tags the first in the current vector order wins,
// and sorting can change that order.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// The arrival number stays, so among siblings of the new z the node is placed by when it was
// added, not by when its z changed.
void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    if (parent_) parent_->childrenDirty_ = true;
    ++g_treeGeneration;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    // Children given as (z, arrival) (0,5), (-1,9), (0,2) end up as (-1,9), (0,2), (0,5).
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                         if (a->z_ != b->z_) return a->z_ < b->z_;
                         return a->arrival_ < b->arrival_;
                     });
    childrenDirty_ = false;
}

// --- transform ---------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    // Clockwise rotation in a y-up space.
    double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    // At 90 degrees c is 0 and s is 1, so at scale 1 the point (1,0) goes to (0,-1), a clockwise
    // turn.
    float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    Affine t;
    t.a = scaleX_ * c;
    t.b = -scaleX_ * s;
    t.c = scaleY_ * s;
    t.d = scaleY_ * c;
    // The offset makes the anchor land on the position. With size 100x40, anchor (0.5,0.5), scale
    // 2, no rotation and position (10,10), the offset is (-90,-30), and the anchor point (50,20)
    // maps to (10,10).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so it applies after the transforms below it.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    // Each step rounds down: 128 under a parent of 128 gives 64.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

// --- running state -------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child added during the walk is started by
    // insertChild.
    running_ = true;
    ActionManager::get().resumeTarget(this);
    Scheduler::get().resumeTarget(this);
    // Children may be added or removed by an onEnter of their siblings: walk a copy.
    auto children = children_;
    // Skips a sibling that was detached meanwhile or that insertChild has already started.
    for (auto& c : children)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    auto children = children_;
    for (auto& c : children)
        if (c->running_) c->onExit();
    running_ = false;
    // Actions and schedules are removed, not paused: a node that enters again has none until they
    // are set up anew.
    stopAllActions();
    unscheduleAllCallbacks();
}

// Gives null when the topmost node is not a Scene; a scene that is not running is still returned.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    ActionManager::get().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { ActionManager::get().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::get().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::get().removeActionByTag(tag, this); }

int Node::getNumberOfRunningActions() const {
    return ActionManager::get().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- scheduler -----------------------------------------------------------------------------------

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    // While the node is not running the timer starts paused, until onEnter resumes it. With
    // interval 0.5 and delay 0 the first call comes after 0.5 s; with delay 1 it comes after 1 s,
    // then every 0.5 s.
    Scheduler::get().schedule(this, key, std::move(fn), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Scheduler::get().schedule(this, key, std::move(fn), 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) { Scheduler::get().unschedule(this, key); }

// Ends the per-frame update as well as the keyed timers.
void Node::unscheduleAllCallbacks() {
    Scheduler::get().unscheduleAll(this);
    updateScheduled_ = false;
}

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::get().isScheduled(const_cast<Node*>(this), key);
}

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    Scheduler::get().scheduleUpdate(this, !running_);
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
    Scheduler::get().unscheduleUpdate(this);
}

// --- drawing and inspection --------------------------------------------------------------------

void Node::visit(const DrawContext& parentCtx) {
    if (!visible_) return;
    DrawContext ctx = parentCtx;
    ctx.toTarget = parentCtx.toTarget * nodeToParentTransform();
    ctx.opacity = static_cast<uint8_t>(unsigned(parentCtx.opacity) * opacity_ / 255);
    // Must precede the loops: the first stops at the first child with z of 0 or more, which splits
    // the children correctly only when they are sorted.
    sortChildren();
    // Indexes, not iterators: drawing never changes the tree, and this stays in bounds if a
    // draw ever did.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(ctx);
    draw(ctx);
    for (; i < children_.size(); ++i) children_[i]->visit(ctx);
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // name; on failure it is null, which free accepts.
    std::free(demangled);
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    return name;
}

nlohmann::json Node::dump() const {
    nlohmann::json j;
    j["type"] = typeName();
    j["class"] = className();
    j["name"] = name_;
    j["tag"] = tag_;
    std::string pic = pictureName();
    j["picture"] = pic.empty() ? nlohmann::json(nullptr) : nlohmann::json(pic);
    j["x"] = position_.x;
    j["y"] = position_.y;
    Affine world = nodeToWorldTransform();
    // The anchor point in world space, where x and y above are in the parent's space.
    Vec2 w = world.apply({anchor_.x * contentSize_.width, anchor_.y * contentSize_.height});
    j["wx"] = w.x;
    j["wy"] = w.y;
    j["sx"] = scaleX_;
    j["sy"] = scaleY_;
    j["rot"] = rotation_;
    j["opacity"] = opacity_;
    j["visible"] = visible_;
    j["z"] = z_;
    j["flipX"] = isFlippedX();
    j["actions"] = getNumberOfRunningActions();
    Rect box = world.applyRect({0, 0, contentSize_.width, contentSize_.height});
    j["box"] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
    // Runs after the common keys are set, so an override can add to them or replace them.
    dumpState(j);
    // Children in drawing order.
    std::vector<const Node*> sorted;
    // Sorts a list of pointers, since a const dump must leave children_ as it is.
    for (auto& c : children_) sorted.push_back(c.get());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    nlohmann::json kids = nlohmann::json::array();
    for (const Node* c : sorted) kids.push_back(c->dump());
    j["children"] = std::move(kids);
    return j;
}

}  // namespace eng
