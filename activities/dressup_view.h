// PLACEHOLDER for the dress-up activity (activity 3): only the activity set-up head (banner, row
// overlay in dressup_setting, created last), the background and the girl's body in
// characterLayer. The dress-up developer replaces the content: the girl's pictures with the
// carried-over makeup, the wardrobe tabs and item columns, onButtonClick.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/EventListenerTouch.h"

class dressup_view : public eng::Layer {
  public:
    static dressup_view* create();
    static eng::Scene* createScene();

    ~dressup_view() override;

    void Appriciation();  // one of the seven praise clips at random
    // This screen's own listener on / off; the argument is ignored.
    void touch_on(float dt);
    void touch_off(float dt);

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Non-owning; the scene graph owns the nodes. The overlay's share draws background and
    // characterLayer again.
    eng::Sprite* background = nullptr;
    eng::Layer* characterLayer = nullptr;  // the girl's pictures
    eng::Sprite* body = nullptr;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;

  protected:
    bool init() override;
};
