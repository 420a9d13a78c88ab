/*
 * Holds the enabled and pressed state of a menu entry, turns an activation into a callback, and
 * draws one of two sprites from that state. draw() reads the flags each time it runs, so
 * selected() and unselected() only have to set one. The sprites are held by RefPtr outside the
 * node tree, so draw() must draw them itself.
 */
#include "engine/ui/MenuItem.h"

#include <nlohmann/json.hpp>

namespace eng {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    // Clears the pressed flag too, so an item disabled in mid-press does not look pressed when it
    // is enabled again.
    if (!on) unselected();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> hold(this);  // the callback may remove the item from the tree
    Callback cb = callback_;      // and may replace the callback while it runs
    cb(this);
}

bool MenuItem::hitTest(Vec2 world) const {
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

void MenuItem::dumpState(nlohmann::json& out) const {
    out["enabled"] = enabled_;
    out["selected"] = selected_;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    auto* item = createWith<MenuItemImage>();
    if (!item) return nullptr;
    item->setNormalImage(Sprite::create(normalFile));
    if (!selectedFile.empty()) item->setSelectedImage(Sprite::create(selectedFile));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemImage::setNormalImage(Sprite* sprite) {
    if (!sprite) return;
    normal_ = sprite;
    // hitTest() measures the content size, so the touch area changes with the normal picture and
    // never with the pressed one.
    setContentSize(sprite->getContentSize());
}

void MenuItemImage::setSelectedImage(Sprite* sprite) {
    if (sprite) selected_ = sprite;
}

void MenuItemImage::setNormalSpriteFrame(const std::string& file, const Rect& rectInPixels) {
    setNormalImage(Sprite::create(file, rectInPixels));
}

std::string MenuItemImage::pictureName() const {
    return normal_ ? normal_->getFile() : std::string();
}

void MenuItemImage::draw(const DrawContext& ctx) {
    // The sprite draws its picture with the bottom left at the item's origin.
    Sprite* shown = isSelected() && isEnabled() && selected_ ? selected_.get() : normal_.get();
    if (shown) shown->draw(ctx);
}

}  // namespace eng
