// The title screen: a winter night with a swinging title board, three girls to choose from, a
// speaker and a rating star hanging from the board. Tapping a girl stores her number in
// which_character (1 left, 2 centre, 3 right) and opens the hub; tapping the board replays the
// title voice. Input stays off until the first idle tick, 2 or 3 s after set-up.
//
// Fields are public so that tests and tools can read the scene; every node is owned by the
// scene graph (the pointers are non-owning and null until set-up).
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/skeleton/SkeletonAnimation.h"

class main_screen : public eng::Layer {
  public:
    static main_screen* create();
    static eng::Scene* createScene();

    ~main_screen() override;

    void title_sound();  // "frostella.mp3"
    void tap_sound();    // "tap button.mp3"
    // The whole event dispatcher on / off; the time argument is ignored (schedulable).
    void touch_on(float dt);
    void touch_off(float dt);
    // Every 2 or 3 s: input on, then one girl plays a happy animation and the other two idle.
    void idel_animation1(float dt);
    // Replaces the running scene with a new hub scene.
    void play_replace(float dt);

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::Sprite* background = nullptr;
    eng::Sprite* title = nullptr;  // the board
    eng::Sprite* light = nullptr;
    eng::Sprite* moon = nullptr;
    eng::Sprite* deerShadow = nullptr;
    eng::Sprite* ropeLeft = nullptr;  // children of title, in its own space
    eng::Sprite* ropeRight = nullptr;
    eng::Sprite* rateButton = nullptr;
    eng::Sprite* speakerButton = nullptr;
    eng::SkeletonAnimation* girls[4] = {};  // [1..3] by girl number; [0] stays null
    eng::EventListenerTouchOneByOne* touchListener = nullptr;

  protected:
    bool init() override;
};
