// PLACEHOLDER for the makeup activity (activity 2): only the activity set-up head (bridge hook,
// banner, column overlay in Makeup_setting), the background and the girl, and empty
// hideAll/showAll for the overlay's share. The makeup developer replaces the content: tool bar,
// item columns, overlays on the girl, item handling.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

class Makeup : public eng::Layer {
  public:
    static Makeup* create();
    static eng::Scene* createScene();

    ~Makeup() override;

    void Touch_Enable();
    void Touch_Disable();
    void Tap_Sound();     // "otherbutton.mp3"
    void Appriciation();  // one of the seven praise clips at random
    // Hide / show the current tool's item column around the overlay's share; nothing to hide
    // in the placeholder.
    void hideAll();
    void showAll();

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    // Non-owning; the scene graph owns the nodes. The overlay's share draws both again.
    eng::Sprite* background = nullptr;
    eng::Sprite* girl = nullptr;  // the makeup overlays are its children

  protected:
    bool init() override;
};
