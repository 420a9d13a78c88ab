// The settings overlay every activity embeds at z-order 1000 in its top-left corner. Closed it
// shows one settings button; pressing it makes a menu button (back to the hub), a speaker button
// and a share button jump out in a row (how_open 0) or a column (how_open 1, read at set-up).
//
//   Closed  --settings press / Phase_Done-->  Opening (1.8 s, all disabled)  -->  Open
//   Open    --settings press-->               Closing (1.8 s, all disabled)  -->  Closed
//
// The share has the parent activity draw itself (frame::Activity::drawForShare) into a 768 x 1024
// RGBA target, saves it as "ScreenShot.png" in the writable directory and, 1.0 s later, hands the
// bare file name to the host activity.
//
// The parent is the activity layer. Fields are public so that tests and tools can read the
// overlay; menus and items are owned by the scene graph (non-owning pointers), shotTexture is
// held by the overlay.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/target/RenderTexture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

class setting_panel : public eng::Layer {
  public:
    static setting_panel* create();
    // Unused in the game (the overlay is only embedded); an overlay alone in a scene.
    static eng::Scene* createScene();

    ~setting_panel() override;

    void settingAction();
    void levelAction();
    void replace_level();  // a new hub scene replaces the running one
    void soundAction();
    void shareAction();
    void shareCall();
    void SettingON();
    void SettingOFF();
    // settingMenu on / off; the argument is ignored (schedulable).
    void enable_setting(float dt);
    void disble_setting(float dt);
    // soundMenu, shareMenu and levelMenu, in that order.
    void enableAllButton();
    void disbleAllButton();
    // The overlay's own touch listener; the argument is ignored.
    void touch_on(float dt);
    void touch_off(float dt);
    // The completion celebration: the share button pulses for good, and a closed overlay opens
    // (settings button off until it is open, as after a settings press).
    void Phase_Done();
    // The parent's vertical scale to the banner scale. Nothing in the game calls it.
    void scaleYourView();

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Leaving its scene, the overlay takes itself out of the activity's global that points to
    // it, which would otherwise keep pointing at it after the scene is freed.
    void onExit() override;

    // [1] home slot (every button while closed), [2] share, [3] menu, [4] speaker; [0] unused.
    // Design points.
    eng::Vec2 slotPos[5];
    eng::MenuItemImage* settingButton = nullptr;
    eng::Menu* settingMenu = nullptr;
    // The share's picture target: made at set-up, replaced by every share.
    eng::RefPtr<eng::RenderTexture> shotTexture;
    eng::Menu* levelMenu = nullptr;
    eng::MenuItemImage* levelButton = nullptr;
    eng::Menu* soundMenu = nullptr;
    eng::MenuItemImage* soundButton = nullptr;
    eng::Menu* shareMenu = nullptr;
    eng::MenuItemImage* shareButton = nullptr;
    bool isOpen = false;  // the three buttons are out or on their way out
    eng::EventListenerTouchOneByOne* touchListener = nullptr;

  protected:
    bool init() override;

  private:
    // Draws the parent activity into shotTexture (between begin and end).
    void drawParent();
    // The latest share's number (bridge::newScreenShot): its call hands over its own picture. A
    // share pressed within a second of the one before replaces that one's call.
    unsigned shareNumber_ = 0;
};
