// Menu items: nodes a Menu presses and activates. An item anchors at its centre; its content
// size is its normal picture's size. The callback gets the item as sender.
//
// MenuItemImage shows a normal picture, and a pressed one while a touch that began on it is
// held inside it (the normal one when no pressed picture was given). A disabled item shows its
// normal picture, is skipped by its menu and never calls back.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Sprite.h"

namespace eng {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // Pressed look on and off (the menu calls these).
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the callback when enabled.
    virtual void activate();

    // Whether a point (world design points) lies in the content rectangle.
    bool hitTest(Vec2 world) const;

    const char* typeName() const override { return "MenuItem"; }
    void dumpState(nlohmann::json& out) const override;

    MenuItem();

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
  public:
    // Empty selectedFile: no pressed picture. Missing pictures are logged by the picture cache
    // and give a 0 x 0 item that nothing can hit.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = {});

    // Replaces the normal picture (the content size follows it); null is ignored. The sprite is
    // kept and drawn by the item, not added to the tree.
    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    // The normal picture from a rectangle (pixels, top-left origin) of a picture file.
    void setNormalSpriteFrame(const std::string& file, const Rect& rectInPixels);
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selected_.get(); }

    std::string pictureName() const override;
    void draw(const DrawContext& ctx) override;

    MenuItemImage() = default;

  private:
    RefPtr<Sprite> normal_;
    RefPtr<Sprite> selected_;  // null: the normal picture shows while pressed
};

}  // namespace eng
