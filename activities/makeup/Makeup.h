// The makeup activity (activity 2): the chosen girl with her face parts, a tool bar of nine tools
// on five sliding pages at the bottom and, on the right, the item column of the tool in use.
// Tapping a tool makes it current and drops its ten items in; tapping an item puts it on the girl
// (a second tap takes it off) and records its number under the tool's key in setItemValues, where
// the dress-up activity reads it. Nothing is dragged.
//
// Indices: tool t is 0..8 and item i 0..9; picture names use t+1 and i+1. Item buttons carry the
// tag 10 * t + i. Every node pointer below is non-owning: the scene graph owns the nodes.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/ScreenFrame.h"

class Makeup : public frame::Activity {
  public:
    static constexpr int kTools = 9;
    static constexpr int kItems = 10;  // per tool
    static constexpr int kPages = 5;

    static Makeup* create();
    static eng::Scene* createScene();

    ~Makeup() override;

    void Touch_Enable();
    void Touch_Disable();
    void Tap_Sound();     // "otherbutton.mp3"; nothing calls it
    void Entry_Sound();   // an empty effect name: plays nothing; nothing calls it
    void Start_Vocal();   // the same
    void Appriciation();  // one of the seven praise clips at random

    // The touch callback of every item button; acts on ENDED only.
    void touchEvent(eng::Ref* sender, eng::ui::TouchEventType type);
    // Puts item i of the current tool on the girl (and praises one time in three).
    void changeTexture(int i);
    // Hide / show the current tool's item column (the overlay's share takes its picture between
    // the two, so that it shows only the background and the girl).
    void hideAll();
    void showAll();
    // The share's picture: the background and the made-up girl only (drawn again over the whole
    // layer, they cover the tool bar and the item columns).
    void drawForShare(eng::RenderTexture& target) override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::Sprite* background = nullptr;  // the overlay's share draws it again
    eng::Sprite* girl = nullptr;        // the same; eyeWhite and the overlays are its children
    eng::Sprite* eyeWhite = nullptr;
    // One face part per tool, named after the tool's key ("Blush", "EyeShadow", ...).
    eng::Sprite* overlays[kTools] = {};
    eng::Layer* pageLayers[kPages] = {};
    eng::Sprite* toolPanel = nullptr;
    eng::Sprite* toolSprites[kTools] = {};
    eng::Sprite* toolAccents[2] = {};  // children of tools 0 and 1
    eng::Sprite* itemPanel = nullptr;
    eng::ui::ScrollView* itemLists[kTools] = {};    // only the current tool's is visible
    eng::ui::Button* itemButtons[kTools][15] = {};  // columns 0..9 used
    eng::Sprite* nextArrow = nullptr;               // opacity 255 tappable, 150 at the last page
    eng::Sprite* prevArrow = nullptr;               // the same, at the first page
    eng::ParticleSystem* sparkA = nullptr;
    eng::ParticleSystem* sparkB = nullptr;  // the second ear

    int currentPage = 0;  // 0..4
    int currentTool = 0;  // 0..8
    // itemSelected[t][i]: item i of tool t is applied; at most one per tool; columns 0..9 used.
    bool itemSelected[kTools][20] = {};
    // Where sparkA fires for each tool, design points in the layer; entries 0..8 used.
    eng::Vec2 toolPoints[50] = {};
    eng::Vec2 touchPoint;  // the last touch, in the layer's own space

  protected:
    bool init() override;

  private:
    void addGirl();
    void addTools();
    void addItemList(int t);
    // The ten items of tool t fall from above the window into their column over 1 s.
    void dropItems(int t);
    void startPulse(int t);
    // The page arrows: dir +1 next, -1 previous.
    void turnPage(int dir);
    // Takes the applied item of the current tool off: the face part's default look, or hidden.
    void restoreOverlay();
    eng::Vec2 layerPoint(eng::Touch* touch) const;
};
