// A menu: a full-window node (the design area, anchored at its bottom left) that holds menu items
// and presses them through its own single-touch listener at scene-graph priority.
//
// Placement: the menu's origin sits at its position, which is (0, 0) unless set, and items are
// positioned in the menu's space by their centres. So with the menu left at (0, 0) an item's
// position is its place on screen; a one-item menu placed at p with its item left at (0, 0)
// shows the item centred on p.
//
// Touch: a touch that begins on an enabled, visible item (topmost first) while the menu is
// enabled and visible is taken and swallowed; the item shows pressed while the touch is inside
// it, and its callback runs once when the touch ends inside it. Ending outside, or the item
// being disabled meanwhile, does nothing. Only the item the touch began on takes part. Touches
// on no item pass on to the listeners below.
#pragma once

#include <concepts>
#include <vector>

#include "engine/input/EventListenerTouch.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class Menu : public Node {
  public:
    static Menu* create();
    // Menu::create(a, b) or Menu::create(a, nullptr): null items are skipped.
    template <class... Items>
    requires(sizeof...(Items) > 0 &&
             (std::convertible_to<Items, MenuItem*> && ...)) static Menu* create(Items... items) {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    // Switches the menu's listener; a press held meanwhile is dropped unfired.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    const char* typeName() const override { return "Menu"; }
    void dumpState(nlohmann::json& out) const override;
    void onExit() override;

    Menu() = default;

  protected:
    bool init() override;

  private:
    MenuItem* itemAt(Vec2 world);
    // Ends the held press; fires the item when asked and the point is on it.
    void releasePress(bool fire, Vec2 world);

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> pressed_;  // the item the held touch began on
    bool enabled_ = true;
};

}  // namespace eng
