// PLACEHOLDER gift-box scene: see GiftView.h.
#include "activities/GiftView.h"

#include "app/DesignUnits.h"
#include "app/GameState.h"
#include "bridge/BridgeClass.h"
#include "engine/core/Director.h"
#include "screens/ScreenFrame.h"
#include "screens/setting_panel.h"

// Builds a full-screen scene layer with a background, a settings overlay and a touch listener that
// accepts touches but does nothing with them. init does the work in order: advertising calls,
// overlay, background, listener, and input switched on last. The input, sound and praise methods
// forward to the shared frame helpers and keep no state here.
GiftView* GiftView::create() { return frame::create<GiftView>(); }
eng::Scene* GiftView::createScene() { return frame::createScene<GiftView>(); }
GiftView::~GiftView() = default;

void GiftView::Touch_Enable() { frame::setInput(true); }
void GiftView::Touch_Disable() { frame::setInput(false); }
void GiftView::Tap_Sound() { frame::playEffect(frame::kOtherButton); }
void GiftView::Appriciation() { frame::praise(); }

bool GiftView::init() {
    // Leaves before any advertising call or change to how_open, so a failed base set-up has no
    // side effects.
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    BridgeClass::hideAd();
    frame::showHomeBanner();
    how_open = 1;
    // The tool bar along the top leaves no room at the corner: the whole overlay sits 135
    // points lower.
    if (frame::embedOverlay<setting_panel>(this, setting_gift))
        setting_gift->setPositionY(setting_gift->getPositionY() - 135 * sy);

    // Placeholder content: the background.
    const eng::Size win = eng::Director::get().getWinSize();
    background = eng::Sprite::create("Gift_BG.png");
    background->setPosition(win.width / 2, win.height / 2);
    // The two factors are applied separately, so the picture stretches to follow the screen when
    // they differ.
    background->setScale(sx, sy);
    addChild(background);

    frame::addTouchListener(this, &GiftView::onTouchBegan, &GiftView::onTouchMoved,
                            &GiftView::onTouchEnded);
    Touch_Enable();
    return true;
}

bool GiftView::onTouchBegan(eng::Touch*, eng::Event*) { return true; }
void GiftView::onTouchMoved(eng::Touch*, eng::Event*) {}
void GiftView::onTouchEnded(eng::Touch*, eng::Event*) {}
