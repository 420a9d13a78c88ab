// The dress-up activity (activity 3): the chosen girl in the middle, wearing the makeup picked in
// the makeup activity (setItemValues) and what the wardrobe counters say she wore last time; on
// the left a scrolling column of seven category tabs, on the right the scrolling item column of
// one category. A tab tap shows its category's column and drops its ten items in; an item tap puts
// the item on (a second tap takes it off) and records it in the category's counter. Nothing is
// dragged, and nothing ends the activity: the player leaves through the settings overlay.
//
// Numbering: category c is 1..7 (hair, cap, earrings, necklace, shoes, dress, scarf) and is the
// tab's tag; item n is 1..10 and item n of category c carries the tag 10 * c + n (11..80). Arrays
// indexed by c or n leave entry 0 unused. Every node pointer below is non-owning: the scene graph
// owns the nodes.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/ScreenFrame.h"
#include "state/GameState.h"

class dressup_view : public frame::Activity {
  public:
    static constexpr int kCategories = app::kWardrobeCategories;
    static constexpr int kItems = 10;  // per category

    static dressup_view* create();
    static eng::Scene* createScene();

    ~dressup_view() override;

    void Appriciation();  // one of the seven praise clips at random
    // This screen's own listener on / off; the argument is ignored. Nothing here calls them.
    void touch_on(float dt);
    void touch_off(float dt);

    // The touch callback of every tab and item button; acts on ENDED only.
    virtual void onButtonClick(eng::Ref* sender, eng::ui::TouchEventType type);
    // Before a tab's column comes in: tap sound, the pulse moves to tab lastTag, every choice flag
    // is cleared and all seven item columns stop and hide. The argument is ignored.
    void panel_go_outside(float dt);
    // Replaces the necklace picture by a new one showing necklace item n.
    void setNeckless(int n);
    // The share's picture: the background and the dressed girl only (drawn again over the whole
    // layer, they cover the tabs and the item column).
    void drawForShare(eng::RenderTexture& target) override;

    // The layer's own listener: a developer aid that logs where each touch on the scene ended.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Whether item n of category c was put on since the last tab tap (what decides between
    // putting on and taking off).
    bool isSelected(int c, int n) const { return itemSelected[c - 1][n]; }

    // The overlay's share draws background and characterLayer again over the whole layer.
    eng::Sprite* background = nullptr;
    int lastTag = 0;                       // the tab or item tapped last
    eng::Layer* characterLayer = nullptr;  // the girl's pictures, at (0, 0): layer coordinates
    eng::Sprite* body = nullptr;
    eng::Sprite* eyeBrow = nullptr;
    eng::Sprite* eyeWhite = nullptr;
    eng::Sprite* eyeBall = nullptr;
    eng::Sprite* eyeLash = nullptr;
    eng::Sprite* hair = nullptr;
    eng::Sprite* lips = nullptr;
    eng::Sprite* dress = nullptr;
    eng::Sprite* shoes = nullptr;
    eng::Sprite* cap = nullptr;
    eng::Sprite* scarf = nullptr;
    eng::Sprite* necklace = nullptr;
    eng::Sprite* earrings = nullptr;
    // Row c - 1 is category c; columns 1..10 used. At most one true flag per row.
    bool itemSelected[kCategories][20] = {};
    eng::Sprite* blush = nullptr;
    eng::Sprite* eyeShadow = nullptr;
    eng::Sprite* categoryPanel = nullptr;       // mirrored backdrop of the tabs
    eng::ui::Button* categoryButtons[50] = {};  // entries 1..7
    std::string categoryImageNames[50];
    int panelPointCount = 0;  // index of the next touch-point log line
    eng::Sprite* itemPanel = nullptr;
    eng::ui::ScrollView* itemLists[kCategories + 1] = {};    // entries 1..7
    eng::ui::Button* itemButtons[kCategories + 1][50] = {};  // [c][n]
    std::string itemImageNames[kCategories + 1][50];
    eng::ParticleSystem* spark = nullptr;  // fired where an item is put on
    eng::EventListenerTouchOneByOne* touchListener = nullptr;

  protected:
    bool init() override;

  private:
    void addGirl();
    void addTabs();
    void addItemList(int c);
    // The ten item buttons of category c (made first when `create`) jump 1100 points above their
    // places in the column and fall into them over 1 s, item 1 at the top.
    void dropItems(int c, bool create);
    void putOn(int c, int n);
    void takeOff(int c, int n);
    void addWorn(int c);
};
