#include "screens/SettingsOverlay.h"

#include "bridge/BridgeClass.h"
#include "bridge/HostCalls.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/PictureCache.h"
#include "screens/Common.h"
#include "screens/Hub.h"
#include "screens/ScreenFrame.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

using frame::bounce;
using frame::pt;
using frame::setVolumes;

namespace {

// Slots [1..4] by how_open: 0 a row to the right of the settings button, 1 a column below it.
const eng::Vec2 kRowSlots[5] = {{}, {51, 968}, {333, 968}, {145, 968}, {239, 968}};
const eng::Vec2 kColumnSlots[5] = {{}, {51, 968}, {51, 686}, {51, 874}, {51, 780}};

// The share's picture: the whole design area, one pixel per point.
constexpr int kShotWidth = 768;
constexpr int kShotHeight = 1024;

// Every button hops to or from its slot in 0.5 s, 3 hops of 15 points.
constexpr float kJumpTime = 0.5f;
constexpr float kJumpHeight = 15;
constexpr int kJumps = 3;
// Start of each button's hop after a settings press: menu first, then speaker, then share.
constexpr float kShareDelay = 1.2f;
constexpr float kLevelDelay = 0.2f;
constexpr float kSoundDelay = 0.7f;
// When the overlay takes presses again after an open or a close (the last hop ends at 1.7 s).
constexpr float kSettleTime = 1.8f;

eng::FiniteTimeAction* hop(float delay, eng::Vec2 slot) {
    return eng::Sequence::create(eng::DelayTime::create(delay),
                                 eng::JumpTo::create(kJumpTime, pt(slot), kJumpHeight, kJumps));
}

}  // namespace

setting_panel* setting_panel::create() { return frame::create<setting_panel>(); }
eng::Scene* setting_panel::createScene() { return frame::createScene<setting_panel>(); }
setting_panel::~setting_panel() = default;

bool setting_panel::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    const eng::Vec2* slots = how_open == 1 ? kColumnSlots : kRowSlots;
    for (int i = 1; i <= 4; ++i) slotPos[i] = slots[i];

    // One single-item menu per button, all at the home slot while closed; the z-orders keep the
    // settings button on top of the three others.
    auto addButton = [&](const char* picture, void (setting_panel::*action)(), int z,
                         eng::Menu*& menu) {
        auto* item = eng::MenuItemImage::create(picture, picture,
                                                [this, action](eng::Ref*) { (this->*action)(); });
        item->setScale(sx, sy);
        menu = eng::Menu::create(item);
        menu->setPosition(pt(slotPos[1]));
        addChild(menu, z);
        return item;
    };
    settingButton = addButton("setting.png", &setting_panel::settingAction, 100, settingMenu);
    shareButton = addButton("share.png", &setting_panel::shareAction, 99, shareMenu);
    levelButton = addButton("menu.png", &setting_panel::levelAction, 98, levelMenu);
    if (music == 0 || music == 1) setVolumes(music == 1);
    soundButton = addButton(music == 0 ? "Speaker-Off.png" : "Speaker-On.png",
                            &setting_panel::soundAction, 97, soundMenu);

    enableAllButton();

    touchListener =
        frame::addTouchListener(this, &setting_panel::onTouchBegan, &setting_panel::onTouchMoved,
                                &setting_panel::onTouchEnded);

    shotTexture = eng::RenderTexture::create(kShotWidth, kShotHeight);
    if (shotTexture) shotTexture->setPosition(pt({384, 512}));
    return true;
}

void setting_panel::enable_setting(float) { settingMenu->setEnabled(true); }
void setting_panel::disble_setting(float) { settingMenu->setEnabled(false); }

void setting_panel::enableAllButton() {
    soundMenu->setEnabled(true);
    shareMenu->setEnabled(true);
    levelMenu->setEnabled(true);
}

void setting_panel::disbleAllButton() {
    soundMenu->setEnabled(false);
    shareMenu->setEnabled(false);
    levelMenu->setEnabled(false);
}

void setting_panel::touch_on(float) { touchListener->setEnabled(true); }
void setting_panel::touch_off(float) { touchListener->setEnabled(false); }

void setting_panel::settingAction() {
    if (settingButton->getNumberOfRunningActions() > 0) return;
    frame::playEffect(frame::kTapButton);
    disble_setting(0);
    if (isOpen)
        SettingOFF();
    else
        SettingON();
}

void setting_panel::SettingON() {
    isOpen = true;
    disbleAllButton();

    settingButton->stopAllActions();
    settingButton->runAction(
        eng::Spawn::create(eng::RotateBy::create(0.7f, -360), bounce(0.1f, 1.1f)));
    shareMenu->runAction(hop(kShareDelay, slotPos[2]));
    levelMenu->runAction(hop(kLevelDelay, slotPos[3]));
    soundMenu->runAction(hop(kSoundDelay, slotPos[4]));

    scheduleOnce([this](float dt) { enable_setting(dt); }, kSettleTime, "enable_setting");
    scheduleOnce([this](float) { enableAllButton(); }, kSettleTime, "enableAllButton");
}

void setting_panel::SettingOFF() {
    isOpen = false;

    settingButton->stopAllActions();
    settingButton->runAction(eng::Spawn::create(
        eng::Sequence::create(eng::RotateBy::create(0.7f, 360),
                              eng::CallFunc::create([this] { disbleAllButton(); })),
        bounce(0.1f, 1.1f)));
    disbleAllButton();
    shareMenu->runAction(hop(kShareDelay, slotPos[1]));
    levelMenu->runAction(hop(kLevelDelay, slotPos[1]));
    soundMenu->runAction(hop(kSoundDelay, slotPos[1]));

    scheduleOnce([this](float dt) { enable_setting(dt); }, kSettleTime, "enable_setting");
}

void setting_panel::levelAction() {
    disbleAllButton();
    frame::playEffect(frame::kTapButton);
    eng::PictureCache::get().preloadScene("LevelScreen");  // decoded during the press
    eng::Sequence* press = bounce(0.1f, 0.9f);
    levelButton->runAction(
        eng::Sequence::create(press, eng::CallFunc::create([this] { replace_level(); })));
}

void setting_panel::replace_level() {
    eng::Director::get().replaceScene(LevelScreen::createScene());
}

void setting_panel::soundAction() {
    const eng::Size size = soundButton->getContentSize();
    const eng::Rect whole(0, 0, size.width, size.height);
    // Before the switch: the click is heard when turning sound off, not when turning it on.
    frame::playEffect(frame::kTapButton);
    soundButton->runAction(bounce(0.1f, 0.9f));
    // Only the normal picture changes; the pressed one stays the one chosen at set-up.
    if (music == 0) {
        soundButton->setNormalSpriteFrame("Speaker-On.png", whole);
        setVolumes(true);
        music = 1;
    } else if (music == 1) {
        soundButton->setNormalSpriteFrame("Speaker-Off.png", whole);
        setVolumes(false);
        music = 0;
    }
}

void setting_panel::drawParent() {
    eng::Node* parent = getParent();
    // Each activity draws its own picture; a parent that is none is drawn whole.
    if (auto* activity = dynamic_cast<frame::Activity*>(parent))
        activity->drawForShare(*shotTexture);
    else
        shotTexture->visitInto(parent);
}

void setting_panel::shareAction() {
    eng::Node* parent = getParent();
    disble_setting(0);
    setVisible(false);

    // The scale the parent had comes back after the picture: the spa sets its banner scale every
    // frame, but the other activities would keep the banner scale for the rest of the visit.
    const float scaleBefore = parent ? parent->getScaleY() : 1.0f;
    shotTexture = eng::RenderTexture::create(kShotWidth, kShotHeight);
    if (shotTexture && parent) {
        shotTexture->begin();
        parent->setScaleY(1);  // the picture is taken without the banner scale
        drawParent();
        shotTexture->end();
    }
    setVisible(true);
    // The host learns how this share's own write went: a picture that could not be written is
    // never replaced by an older ScreenShot.png.
    const unsigned share = shareNumber_ = bridge::newScreenShot();
    auto written = [share](eng::RenderTexture*, const std::string& path, bool ok) {
        bridge::screenShotWritten(share, path, ok);
    };
    if (!shotTexture || !shotTexture->saveToFile(bridge::kScreenShotFile, written))
        bridge::screenShotWritten(
            share, eng::FileUtils::get().writablePath(bridge::kScreenShotFile), false);
    if (parent) parent->setScaleY(scaleBefore);

    scheduleOnce([this](float) { shareCall(); }, 1.0f, "shareCall");
    scheduleOnce([this](float dt) { enable_setting(dt); }, 1.2f, "enable_setting");
}

void setting_panel::shareCall() {
    const std::string path = eng::FileUtils::get().writablePath(bridge::kScreenShotFile);
    eng::debug("File path ::  %s", path.c_str());
    // The host gets the bare file name; a missing host method makes this do nothing.
    bridge::shareScreenShot(shareNumber_);
}

void setting_panel::Phase_Done() {
    shareButton->runAction(eng::RepeatForever::create(bounce(0.1f, 0.9f)));
    if (isOpen) return;
    // Opening takes no settings press, whoever starts it: without this a press after the
    // button's 0.7 s turn would close the overlay while its buttons are still coming out.
    disble_setting(0);
    SettingON();
}

void setting_panel::scaleYourView() {
    const float scale = BridgeClass::scaleMyView();
    if (getParent()) getParent()->setScaleY(scale);
    eng::debug("wintrel Scale My View :: %f", scale);
}

void setting_panel::onExit() {
    for (const frame::ActivityEntry& a : frame::activities())
        if (a.overlay && *a.overlay == this) *a.overlay = nullptr;
    eng::Layer::onExit();
}

bool setting_panel::onTouchBegan(eng::Touch*, eng::Event*) { return true; }
void setting_panel::onTouchMoved(eng::Touch*, eng::Event*) {}

void setting_panel::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = touch->getLocation();
    eng::debug("x= %f  y = %f", p.x, p.y);
}
