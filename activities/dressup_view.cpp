// PLACEHOLDER dress-up scene: see dressup_view.h.
#include "activities/dressup_view.h"

#include <cstdio>

#include "app/DesignUnits.h"
#include "app/GameState.h"
#include "engine/core/Director.h"
#include "screens/ScreenFrame.h"
#include "screens/setting_panel.h"

// Builds a scene layer with the chosen girl's body over a background and a settings overlay on
// top. init creates the pictures first, then the listener, then switches input on and embeds the
// overlay. The listener is kept in a member so that touch_on and touch_off can switch it later;
// both need init to have run.
dressup_view* dressup_view::create() { return frame::create<dressup_view>(); }
eng::Scene* dressup_view::createScene() { return frame::createScene<dressup_view>(); }
dressup_view::~dressup_view() = default;

void dressup_view::Appriciation() { frame::praise(); }
void dressup_view::touch_on(float) { touchListener->setEnabled(true); }
void dressup_view::touch_off(float) { touchListener->setEnabled(false); }

bool dressup_view::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    frame::showHomeBanner();
    how_open = 0;

    // Placeholder content: the background and the chosen girl's body.
    const eng::Size win = eng::Director::get().getWinSize();
    background = eng::Sprite::create("dressup-bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(sx, sy);
    addChild(background);
    characterLayer = eng::Layer::create();
    // The layer is added after the background, so the body it holds is drawn in front.
    addChild(characterLayer);
    char name[40];
    // Number 1 gives "dressup_body_char_1.png"; the longest int needs 34 of the 40 bytes.
    std::snprintf(name, sizeof name, "dressup_body_char_%d.png", which_character);
    body = eng::Sprite::create(name);
    body->setPosition(359 * sx, 457 * sy);
    body->setScale(sx, sy);
    characterLayer->addChild(body, 2);

    touchListener =
        frame::addTouchListener(this, &dressup_view::onTouchBegan, &dressup_view::onTouchMoved,
                                &dressup_view::onTouchEnded);
    frame::setInput(true);

    // The overlay comes last, after all content.
    frame::embedOverlay<setting_panel>(this, dressup_setting);
    return true;
}

// Claims every touch, though the move and end handlers do nothing with it.
bool dressup_view::onTouchBegan(eng::Touch*, eng::Event*) { return true; }
void dressup_view::onTouchMoved(eng::Touch*, eng::Event*) {}
void dressup_view::onTouchEnded(eng::Touch*, eng::Event*) {}
