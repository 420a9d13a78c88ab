// PLACEHOLDER spa scene: see Spa_View.h.
#include "activities/Spa_View.h"

#include <cstdio>

#include "app/DesignUnits.h"
#include "app/GameState.h"
#include "bridge/BridgeClass.h"
#include "engine/core/Director.h"
#include "screens/ScreenFrame.h"
#include "screens/setting_panel.h"

// Builds a scene layer with a background and the chosen girl's face, and resets the makeover on
// the way. Control runs once through init: banner and advertising, reset, overlay, pictures, then
// the listener and input. The face hangs in its own layer, apart from the background, so the two
// can be drawn or moved separately.
Spa_View* Spa_View::create() { return frame::create<Spa_View>(); }
eng::Scene* Spa_View::createScene() { return frame::createScene<Spa_View>(); }
Spa_View::~Spa_View() = default;

void Spa_View::Touch_Enable() { frame::setInput(true); }
void Spa_View::Touch_Disable() { frame::setInput(false); }
void Spa_View::Tap_Sound() { frame::playEffect(frame::kTapButton); }
void Spa_View::Appriciation() { frame::praise(); }

bool Spa_View::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    frame::showHomeBanner();
    BridgeClass::showAd();
    // Runs whenever this scene is set up, before the overlay and the pictures are made.
    app::resetMakeover();
    how_open = 1;
    frame::embedOverlay<setting_panel>(this, spa_setting);

    // Placeholder content: the background and the chosen girl's face.
    const eng::Size win = eng::Director::get().getWinSize();
    background = eng::Sprite::create("Spa_BG.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(sx, sy);
    addChild(background, 0);
    characterLayer = eng::Layer::create();
    // Same z as the background, so being added later is what puts the face in front.
    addChild(characterLayer, 0);
    char name[40];
    // Number 3 gives "Girl_3_Spa_char.png".
    std::snprintf(name, sizeof name, "Girl_%d_Spa_char.png", which_character);
    girl = eng::Sprite::create(name);
    girl->setPosition(383 * sx, 517 * sy);
    girl->setScale(sx, sy);
    characterLayer->addChild(girl, 0);

    frame::addTouchListener(this, &Spa_View::onTouchBegan, &Spa_View::onTouchMoved,
                            &Spa_View::onTouchEnded);
    Touch_Enable();
    return true;
}

bool Spa_View::onTouchBegan(eng::Touch*, eng::Event*) { return true; }
void Spa_View::onTouchMoved(eng::Touch*, eng::Event*) {}
void Spa_View::onTouchEnded(eng::Touch*, eng::Event*) {}
