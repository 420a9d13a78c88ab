// PLACEHOLDER makeup scene: see Makeup.h.
#include "activities/Makeup.h"

#include <cstdio>

#include "app/DesignUnits.h"
#include "app/GameState.h"
#include "bridge/BridgeClass.h"
#include "engine/core/Director.h"
#include "screens/ScreenFrame.h"
#include "screens/setting_panel.h"

// Builds a scene layer that shows one picture of the chosen girl over a background, with the
// settings overlay embedded before both. The girl's file is picked from the global which_character
// while init runs, so a later change of that value does not alter a scene already built. Input is
// switched on at the end of init, once the pictures and the listener exist.
Makeup* Makeup::create() { return frame::create<Makeup>(); }
eng::Scene* Makeup::createScene() { return frame::createScene<Makeup>(); }
Makeup::~Makeup() = default;

void Makeup::Touch_Enable() { frame::setInput(true); }
void Makeup::Touch_Disable() { frame::setInput(false); }
void Makeup::Tap_Sound() { frame::playEffect(frame::kOtherButton); }
void Makeup::Appriciation() { frame::praise(); }
void Makeup::hideAll() {}
void Makeup::showAll() {}

bool Makeup::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    BridgeClass::hideAd();
    frame::showHomeBanner();
    how_open = 1;
    frame::embedOverlay<setting_panel>(this, Makeup_setting);

    // Placeholder content: the background and the chosen girl.
    const eng::Size win = eng::Director::get().getWinSize();
    background = eng::Sprite::create("Makeup_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(sx, sy);
    addChild(background);
    char name[40];
    // Number 2 gives "Girl_2_Makeup_char.png". Even an 11-character int needs 33 bytes with the
    // terminator, so 40 is enough.
    std::snprintf(name, sizeof name, "Girl_%d_Makeup_char.png", which_character);
    girl = eng::Sprite::create(name);
    girl->setPosition(win.width / 2, 545 * sy);
    girl->setScale(sx, sy);
    addChild(girl);

    frame::addTouchListener(this, &Makeup::onTouchBegan, &Makeup::onTouchMoved,
                            &Makeup::onTouchEnded);
    Touch_Enable();
    return true;
}

bool Makeup::onTouchBegan(eng::Touch*, eng::Event*) { return true; }
void Makeup::onTouchMoved(eng::Touch*, eng::Event*) {}
void Makeup::onTouchEnded(eng::Touch*, eng::Event*) {}
