// The activity-select hub: four tiles that grow in (1 spa, 2 makeup, 3 dress-up, 4 gift box), a
// home button back to the title, a moon and snow. Every visit counts itself in the store key
// "adCounter", asks for the "gameover" full-screen ad and installs a new ad-event listener.
// Input is off for the first 2 s; a tile tap stores its number in whichCurrenLevel, bursts a
// star over the tile and opens that activity after its 0.4 s bounce.
//
// Fields are public so that tests and tools can read the scene; node pointers are non-owning
// (the scene graph owns the nodes) and null until set-up.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/particles/ParticleSystem.h"
#include "screens/Activities.h"

class LevelScreen : public eng::Layer {
  public:
    static LevelScreen* create();
    static eng::Scene* createScene();

    ~LevelScreen() override;

    void Touch_Enable();
    void Touch_Disable();
    void Tap_Sound();  // "tap button.mp3"
    // Effects with an empty name: they play nothing. Nothing calls them.
    void Entry_Sound();
    void Start_Vocal();
    // Replaces the running scene with a new title scene.
    void homeScreen();
    // Replaces the running scene with the activity numbered whichCurrenLevel; any other value
    // does nothing.
    void selectScreen();

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    eng::Sprite* background = nullptr;
    eng::Sprite* moon = nullptr;
    eng::Vec2 touchPoint;  // the last touch, in this layer's space
    eng::Sprite* homeButton = nullptr;
    // [1..n] by activity number (frame::activities()); [0] stays null.
    eng::Sprite* tiles[frame::kMaxActivities + 1] = {};
    eng::Vec2 tilePos[frame::kMaxActivities + 1];  // design points
    eng::ParticleSystem* starParticle = nullptr;

  protected:
    bool init() override;

  private:
    // Layer space of a touch (view -> GL -> this layer).
    eng::Vec2 layerPoint(eng::Touch* touch) const;
};
