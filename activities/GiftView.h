// PLACEHOLDER for the gift-box activity (activity 4): only the activity set-up head (bridge hook,
// banner, column overlay in setting_gift, lowered by 135 points) and the background. The
// gift-box developer replaces the content: tool bar, preview strips, the box, the completion
// that calls setting_gift->Phase_Done().
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

class GiftView : public eng::Layer {
  public:
    static GiftView* create();
    static eng::Scene* createScene();

    ~GiftView() override;

    void Touch_Enable();
    void Touch_Disable();
    void Tap_Sound();     // "otherbutton.mp3"
    void Appriciation();  // one of the seven praise clips at random

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::Sprite* background = nullptr;  // non-owning

  protected:
    bool init() override;
};
