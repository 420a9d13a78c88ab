#include "engine/ui/Menu.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Widget.h"

namespace eng {

Menu* Menu::create() { return createWith<Menu>(); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    setContentSize(Director::get().getWinSize());
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        // A press still held belongs to a touch whose end never came (the dispatcher was
        // switched off meanwhile): a new touch replaces it.
        releasePress(false, {});
        if (!enabled_ || !ui::isVisibleInTree(this)) return false;
        MenuItem* item = itemAt(t->getLocation());
        if (!item) return false;
        pressed_ = item;
        item->selected();
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        if (!pressed_) return;
        bool inside = pressed_->isEnabled() && pressed_->hitTest(t->getLocation());
        if (inside && !pressed_->isSelected()) pressed_->selected();
        if (!inside && pressed_->isSelected()) pressed_->unselected();
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) { releasePress(true, t->getLocation()); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { releasePress(false, {}); };
    // The dispatcher drops the listener when this node is destroyed.
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) {
    sortChildren();
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(world)) return item;
    }
    return nullptr;
}

void Menu::releasePress(bool fire, Vec2 world) {
    RefPtr<MenuItem> item = std::move(pressed_);
    pressed_ = nullptr;
    if (!item) return;
    item->unselected();
    if (fire && item->hitTest(world)) item->activate();  // activate() checks enabled
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    listener_->setEnabled(on);
    // A switched-off listener hears nothing more of the touch it holds.
    if (!on) releasePress(false, {});
}

void Menu::onExit() {
    releasePress(false, {});
    Node::onExit();
}

void Menu::dumpState(nlohmann::json& out) const { out["enabled"] = enabled_; }

}  // namespace eng
