/*
 * Builds the activity-select scene and turns a tap on it into a scene change. init() counts the
 * visit, asks for ads, places the pictures in design points scaled to the window, and starts with
 * input off. A touch acts as soon as it begins: onTouchBegan() switches input off, preloads the
 * next scene's pictures and runs a bounce whose last step replaces the scene. whichCurrenLevel
 * carries the chosen number from the tap to selectScreen().
 */
#include "screens/Hub.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "bridge/BridgeClass.h"
#include "bridge/IMListener.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSnow.h"
#include "engine/render/PictureCache.h"
#include "engine/store/KeyValueStore.h"
#include "plugins/Ads.h"
#include "screens/Activities.h"
#include "screens/Common.h"
#include "screens/ScreenFrame.h"
#include "screens/Title.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

using frame::kForever;
using frame::pt;

LevelScreen* LevelScreen::create() { return frame::create<LevelScreen>(); }
eng::Scene* LevelScreen::createScene() { return frame::createScene<LevelScreen>(); }
LevelScreen::~LevelScreen() = default;

void LevelScreen::Touch_Enable() { frame::setInput(true); }
void LevelScreen::Touch_Disable() { frame::setInput(false); }
void LevelScreen::Tap_Sound() { frame::playEffect(frame::kTapButton); }
void LevelScreen::Entry_Sound() { frame::playEffect(""); }
void LevelScreen::Start_Vocal() { frame::playEffect(""); }

bool LevelScreen::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    auto& store = eng::KeyValueStore::get();
    // A count: a negative one (edited by hand) starts again at 0, and it saturates, so a store
    // brought to INT_MAX (by hand or by years of play) must not overflow.
    const int visits = std::max(0, store.getInt("adCounter"));
    store.setInt("adCounter", visits < std::numeric_limits<int>::max() ? visits + 1 : visits);
    store.flush();

    BridgeClass::showAd();
    BridgeClass::admobFullAd();
    plugin::Ads::show(ads::kHome);
    plugin::Ads::show(ads::kGameOver);

    how_open = 0;

    background = eng::Sprite::create("main_screen_bg.png");
    // pt() scales each axis on its own: with posX() at 0.5 and posY() at 1 this is (192, 512).
    background->setPosition(pt(384, 512));
    background->setScale(sx, sy);
    addChild(background, 0);

    moon = eng::Sprite::create("Moon.png");
    moon->setPosition(pt(721, 992));
    moon->setScale(sx, sy);
    addChild(moon, 2);
    // Half a turn every 2 s, so a full turn takes 4 s.
    moon->runAction(eng::Repeat::create(eng::RotateBy::create(2, 180), kForever));

    eng::ParticleSystem* snow = eng::ParticleSnow::create();
    snow->setPosition(pt(384, 1024));
    snow->setScale(sx, sy);
    snow->setTotalParticles(snow->getTotalParticles() - 50);
    addChild(snow, 35);

    homeButton = eng::Sprite::create("LC_Home.png");
    homeButton->setPosition(pt(73, 960));
    homeButton->setScale(sx, sy);
    addChild(homeButton, 5);

    const int count = static_cast<int>(frame::activities().size());
    for (int i = 1; i <= count; ++i) {
        // Activities are numbered from 1, so slot 0 stays unused. setActivities() caps the count
        // at kMaxActivities, which keeps i inside both arrays, each one longer than that.
        tilePos[i] = frame::activity(i)->tile;
        tiles[i] = eng::Sprite::create(frame::fmt("Level_%d.png", i));
        tiles[i]->setPosition(pt(tilePos[i]));
        tiles[i]->setScale(0);
        addChild(tiles[i], 3);
        // The tiles start one after another: tile 1 waits 0.2 s; tile 4 waits 0.8 s and, growing
        // for 1 s, is full size at 1.8 s, before input comes on at 2 s.
        tiles[i]->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.2f * i),
                                  eng::EaseBackOut::create(eng::ScaleTo::create(1, sx, sy))));
    }

    starParticle = eng::ParticleSystem::create("star.plist");
    starParticle->setPosition(pt(512, 384));
    starParticle->setScale(sx, sy);
    addChild(starParticle, 5);
    starParticle->setVisible(false);

    frame::addTouchListener(this, &LevelScreen::onTouchBegan, &LevelScreen::onTouchMoved,
                            &LevelScreen::onTouchEnded);
    Touch_Disable();
    scheduleOnce([this](float) { Touch_Enable(); }, 2, "Touch_Enable");

    plugin::Ads::setListener(std::make_unique<IMListener>());
    return true;
}

void LevelScreen::homeScreen() { eng::Director::get().replaceScene(main_screen::createScene()); }

void LevelScreen::selectScreen() {
    if (const frame::ActivityEntry* activity = frame::activity(whichCurrenLevel))
        eng::Director::get().replaceScene(activity->scene());
}

eng::Vec2 LevelScreen::layerPoint(eng::Touch* touch) const {
    // The sprites' bounding boxes are in this layer's space, so a touch has to be brought there
    // before it is tested against them.
    return convertToNodeSpace(eng::Director::get().convertToGL(touch->getLocationInView()));
}

bool LevelScreen::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint = layerPoint(touch);

    if (homeButton->getBoundingBox().containsPoint(touchPoint)) {
        Tap_Sound();
        // Input goes off for the 0.5 s bounce, so a second tap cannot start another scene change.
        Touch_Disable();
        eng::PictureCache::get().preloadScene("main_screen");
        const float s = app::posMean();
        homeButton->runAction(eng::Sequence::create(
            eng::ScaleTo::create(0.1f, 0.9f * s), eng::ScaleTo::create(0.4f, s),
            eng::CallFunc::create([this] { homeScreen(); })));
    }

    const int count = static_cast<int>(frame::activities().size());
    for (int i = 1; i <= count; ++i) {
        eng::Sprite* tile = tiles[i];
        // A tile with an action still running, such as its growing in, ignores the tap, so two
        // scale actions do not compete for it.
        if (!tile->getBoundingBox().containsPoint(touchPoint) ||
            tile->getNumberOfRunningActions() > 0)
            continue;
        frame::playEffect("tool_particle.mp3");
        Touch_Disable();
        // Stored before the bounce starts, because selectScreen() reads it when the bounce ends,
        // 0.4 s later.
        whichCurrenLevel = i;
        // The activity's pictures are decoded during the bounce, by the class of its layer.
        eng::PictureCache::get().preloadScene(frame::activity(i)->screenClass, which_character);
        tile->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.9f),
                                              eng::ScaleTo::create(0.2f, 1),
                                              eng::CallFunc::create([this] { selectScreen(); })));
        // The star and the tiles are children of the same layer, so the tile's position can be
        // copied as it is.
        starParticle->setPosition(tile->getPosition());
        starParticle->setVisible(true);
        starParticle->resetSystem();
    }
    return true;
}

void LevelScreen::onTouchMoved(eng::Touch* touch, eng::Event*) { touchPoint = layerPoint(touch); }

// The choice was made in onTouchBegan(); the end of a touch only records and logs its point.
void LevelScreen::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint = layerPoint(touch);
    eng::debug("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
}
