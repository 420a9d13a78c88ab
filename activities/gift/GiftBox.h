// The gift-box activity: a gift built in five steps (box, ribbon, a third decoration, a wrapping
// texture, a fifth decoration). The five step tools stand in a bar at the top and unlock one
// after another (opacity 255 unlocked, 150 locked); tapping an unlocked tool other than the
// current one slides its five previews into the strip at the bottom; tapping a preview puts its
// picture on the box in the middle and unlocks the next tool. A fifth-step pick hands over to the
// settings overlay's completion celebration (setting_gift->Phase_Done()); the scene stays
// interactive and every further fifth-step pick calls it again.
//
// Tool index t and item index j run from 0 to 4 (file names use t+1 and j+1); a preview button
// carries tag 10*t + j. Picking a box again hides the four decorations (their tools stay
// unlocked), and the ribbons and textures offered from then on are the new box's.
//
// Fields are public so that tests, tools and the overlay's share can read the scene; node
// pointers are non-owning (the scene graph owns the nodes) and null until set-up.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/ScreenFrame.h"

class GiftView : public frame::Activity {
  public:
    static constexpr int kTools = 5;
    static constexpr int kItems = 5;  // previews per tool (a row of previewButtons has room for 15)

    static GiftView* create();
    static eng::Scene* createScene();

    ~GiftView() override;

    void Touch_Enable();
    void Touch_Disable();
    void Tap_Sound();  // "otherbutton.mp3"; nothing calls it
    // Effects with an empty name: they play nothing. Nothing calls them.
    void Entry_Sound();
    void Start_Vocal();
    void Appriciation();  // one of the seven praise clips at random

    // The touch callback of every preview button; acts on ENDED only.
    void touchEvent(eng::Ref* sender, eng::ui::TouchEventType type);

    // Began chooses a tool (and always claims the touch); moved and ended only track touchPoint.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::ui::ScrollView* itemLists[kTools] = {};  // one strip per tool; only the current one shown
    eng::ui::Button* previewButtons[kTools][15] = {};  // columns 0..4 used
    eng::Sprite* background = nullptr;
    eng::Sprite* toy = nullptr;
    eng::Sprite* topPanel = nullptr;
    eng::Sprite* bottomPanel = nullptr;
    eng::Sprite* flowers[2] = {};
    eng::Sprite* giftParts[kTools] = {};  // what each step puts on the box, by tool index
    eng::Sprite* toolSprites[kTools] = {};
    eng::ParticleSystem* spark = nullptr;
    // The tool whose strip was last opened: 2 until the first tool is chosen, so that tool 0, the
    // only unlocked one, can be chosen while no strip is shown.
    int currentTool = 0;
    // Item index last picked for each step; boxChoice also picks the ribbon and texture set.
    int boxChoice = 0;
    int ribbonChoice = 0;
    int step3Choice = 0;
    int textureChoice = 0;
    int step5Choice = 0;
    eng::Vec2 touchPoint;  // the last touch, in this layer's space

  protected:
    bool init() override;

  private:
    // Slides the previews of tool t in from the left over 1 s, preview 0 ending at the strip's
    // right end and the others following leftwards.
    void slidePreviewsIn(int t);
    // Layer space of a touch (view -> GL -> this layer).
    eng::Vec2 layerPoint(eng::Touch* touch) const;
};
