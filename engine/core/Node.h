// Scene-graph node: transform, opacity, visibility, z-order, children, actions and schedules.
//
// Ownership: a parent retains its children; everything else (screen fields, listeners) holds
// plain non-owning pointers. Rotation is in degrees, clockwise positive; positions are in the
// parent's space (design points, y up). The anchor is a fraction of the content size and is the
// point that sits at the position; plain nodes anchor at (0,0), sprites at (0.5,0.5).
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Action;
class Painter;
class Scene;

// What a node is drawn with when its parent draws it: the painter (a canvas drawing at once, or
// the frame's draw list), the accumulated node-to-frame transform (design points to frame
// pixels) and the displayed opacity.
struct DrawContext {
    Painter* canvas = nullptr;
    Affine toTarget;        // this node's space -> target pixels
    uint8_t opacity = 255;  // displayed opacity, already multiplied down the tree
};

class Node : public Ref {
  public:
    static Node* create();

    // --- hierarchy -------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted for drawing: by z, then by order of addition.
    void sortChildren();
    // Changes whenever a child is added or removed or a z-order changes anywhere, so a
    // numbering of nodes in drawing order stays valid while it stays the same.
    static uint64_t treeGeneration();

    // --- transform ---------------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }

    // Node space -> parent space (anchor, scale, rotation, position).
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // Content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- look --------------------------------------------------------------------------------
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the parent's displayed opacity.
    uint8_t getDisplayedOpacity() const;
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }

    // --- running state -------------------------------------------------------------------------
    // True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    // Leaving the running scene stops this node's actions and schedules.
    virtual void onExit();

    // --- actions ---------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    int getNumberOfRunningActions() const;

    // --- scheduler -------------------------------------------------------------------------------
    // Calls fn every interval seconds (0 = every frame), repeat more times after the first call
    // (kRepeatForever = until unscheduled), starting after delay. A key replaces a schedule.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // A mouse wheel or touchpad scroll over the node (world point, design points, y up); lines
    // as the platform counts them, y positive away from the user, x positive to the right. True
    // when the node took it (Director::handleWheel asks the topmost node first).
    virtual bool handleWheel(Vec2 world, Vec2 lines) { return false; }

    // --- drawing and inspection --------------------------------------------------------------
    // Draws this node (only itself) with the given context. Children are handled by visit().
    virtual void draw(const DrawContext& ctx) {}
    // Draws this node and its visible children in z-order (z < 0 behind, others in front).
    // Virtual so that a container can wrap its children's drawing (a scroll view's clip).
    virtual void visit(const DrawContext& parentCtx);
    // The node's type for inspection ("Node", "Sprite", ...).
    virtual const char* typeName() const { return "Node"; }
    // The most derived class name (a screen's class for a screen's layer).
    std::string className() const;
    // The picture file the node shows, or empty.
    virtual std::string pictureName() const { return {}; }
    virtual bool isFlippedX() const { return false; }
    // Adds type-specific state to a dump of this node.
    virtual void dumpState(nlohmann::json& out) const {}
    // The node as one JSON object (see the runner's dump command), with its children.
    nlohmann::json dump() const;

    // The scene this node is in, or null.
    Scene* getScene() const;

    Node();
    ~Node() override;
    // Nodes alive in the process (a live count for leak checks).
    static long liveCount();

  protected:
    virtual bool init() { return true; }
    // Where every addChild overload puts the child (tag or name already set). A container that
    // keeps its children in an inner node (a scroll view) forwards them there.
    virtual void insertChild(Node* child, int z);

    // A new autoreleased T whose init() succeeded, or null when it failed (the object is freed).
    // Running out of memory ends the process (std::bad_alloc, never caught), as everywhere.
    template <class T, class... A>
    static T* createWith(A&&... args) {
        T* n = new T(std::forward<A>(args)...);
        // Through the base, so a protected init() of T is reachable; release() frees it.
        if (!static_cast<Node*>(n)->init()) {
            n->release();
            return nullptr;
        }
        n->autorelease();
        return n;
    }

  private:
    void detachChild(size_t index);

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool childrenDirty_ = false;
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 anchor_;
    Size contentSize_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    int z_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    bool running_ = false;
    bool updateScheduled_ = false;
};

}  // namespace eng
