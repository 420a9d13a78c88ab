// PLACEHOLDER for the spa activity (activity 1): only the activity set-up head (banner, bridge
// hook, makeover reset, column overlay in spa_setting), the background and the girl's face, so
// that the hub can open it and the overlay's share has something to draw. The spa developer
// replaces the content: tool bar, tools, rub points, completion rules.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

class Spa_View : public eng::Layer {
  public:
    static Spa_View* create();
    static eng::Scene* createScene();

    ~Spa_View() override;

    void Touch_Enable();
    void Touch_Disable();
    void Tap_Sound();     // "tap button.mp3"
    void Appriciation();  // one of the seven praise clips at random

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Non-owning; the scene graph owns the nodes.
    eng::Layer* characterLayer = nullptr;  // the face pictures
    eng::Sprite* background = nullptr;
    eng::Sprite* girl = nullptr;

  protected:
    bool init() override;
};
