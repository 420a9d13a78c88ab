/*
 * Builds the animated opening scene and waits for the player to choose one of three girls, whose
 * number goes into the global which_character before the hub scene replaces this one. Set-up ends
 * with input switched off; the repeating idle tick switches it on and gives the girls their next
 * animations. A touch is tested first against the title board and the two buttons hanging from it,
 * then separately against the girls. The sound setting is the global music value, which the
 * settings overlay reads and changes too.
 */
#include "screens/Title.h"

#include "bridge/BridgeClass.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSnow.h"
#include "engine/render/PictureCache.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "screens/Common.h"
#include "screens/Hub.h"
#include "screens/ScreenFrame.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

using frame::bounce;
using frame::kForever;
using frame::pt;
using frame::setVolumes;

namespace {

// How one girl enters and is drawn. Her start is only where the entry move begins: girl 1 comes
// from the left, 2 from below and 3 from the right. Her resting place is given with the move in
// init().
struct Girl {
    const char* json;
    const char* atlas;
    eng::Vec2 start;  // design points
    float scale;      // times (POSX, POSY)
    int z;
};
// Indexed by girl number. The left girl is drawn from the second skeleton file and the centre
// girl from the first (the content's numbering is not the girls' numbering).
const Girl kGirls[4] = {
    {},
    {"Character_2.json", "Character_2.atlas", {-218, 0}, 0.95f, 2},
    {"Character_1.json", "Character_1.atlas", {386, -700}, 1.0f, 4},
    {"Character_3.json", "Character_3.atlas", {1400, 0}, 0.95f, 2},
};

// A girl whose skeleton cannot be loaded stands in as a box of about her size (design points), so
// she can still be chosen.
constexpr eng::Size kGirlPlaceholder{250, 680};

// The idle tick's draw r (1..5) -> the animation of girls 1, 2, 3.
const char* const kIdleTable[5][3] = {
    {"Full_Happy", "Idle", "Idle"}, {"Idle", "Full_Happy", "Idle"}, {"Idle", "Idle", "Full_Happy"},
    {"Idle", "Happy", "Idle"},      {"Idle", "Idle", "Happy"},
};

}  // namespace

main_screen* main_screen::create() { return frame::create<main_screen>(); }
eng::Scene* main_screen::createScene() { return frame::createScene<main_screen>(); }
main_screen::~main_screen() = default;

void main_screen::title_sound() { frame::playEffect("frostella.mp3"); }
void main_screen::tap_sound() { frame::playEffect(frame::kTapButton); }
// Acts on the whole dispatcher, not just this screen's listener, so input left off here is still
// off when the next scene starts, until something switches it on.
void main_screen::touch_on(float) { frame::setInput(true); }
void main_screen::touch_off(float) { frame::setInput(false); }

bool main_screen::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();
    auto& director = eng::Director::get();

    title_sound();
    BridgeClass::showAd();
    plugin::Ads::show("home");

    eng::debug("wintrel(CurrBannerHeight) %d", plugin::Ads::bannerHeight());
    eng::debug("wintrel(getCurrBannerHeightInPixel) %d", plugin::Ads::bannerHeightInPixels());
    eng::debug("wintrel(getVersion) %s", plugin::Ads::version().c_str());
    eng::debug("wintrel(getWinSize Height) %f", director.getWinSize().height);
    eng::debug("wintrel(getVisibleSize Height) %f", director.getVisibleSize().height);

    app::resetMakeover();

    background = eng::Sprite::create("main_screen_bg.png");
    background->setPosition(pt(384, 512));
    background->setScale(sx, sy);
    addChild(background, 1);

    light = eng::Sprite::create("main_screen_light.png");
    light->setPosition(pt(438, 861));
    addChild(light, 4);
    light->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::FadeIn::create(1), eng::FadeOut::create(1)), kForever));

    moon = eng::Sprite::create("Moon.png");
    moon->setPosition(pt(721, 992));
    addChild(moon, 2);
    moon->runAction(eng::Repeat::create(eng::RotateBy::create(2, 180), kForever));

    title = eng::Sprite::create("main_screen_title.png");
    // Starts above the 1024-point design height, drops past its resting place to 750, rises to 869
    // and then swings once: 1 + 1 + 1.5 = 3.5 s in all.
    title->setPosition(pt(387, 1200));
    addChild(title, 3);
    title->runAction(
        eng::Sequence::create(eng::EaseBackIn::create(eng::MoveTo::create(1, pt(387, 750))),
                              eng::MoveTo::create(1, pt(387, 869)), eng::RotateTo::create(0.5f, -5),
                              eng::RotateTo::create(0.5f, 5), eng::RotateTo::create(0.5f, 0)));

    deerShadow = eng::Sprite::create("deer-shadow.png");
    deerShadow->setPosition(pt(1, 900));
    addChild(deerShadow, 2);
    // Drawn once per visit, so every round has the same pause. A round lasts 2 s of visible
    // flight, 2 s of hidden return and the pause, 7 to 9 s in all; the shadow stays hidden through
    // the pause because Show comes first in the next round.
    const int pause = eng::Random::get().intInRange(3, 5);
    deerShadow->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::Show::create(), eng::MoveTo::create(2, pt(197, 1052)),
                              eng::Hide::create(), eng::MoveTo::create(2, pt(1, 900)),
                              eng::DelayTime::create(static_cast<float>(pause))),
        kForever));

    // The z-orders put girl 2 (4) in front of the title board (3) and girls 1 and 3 (2) behind it.
    // Slot 0 of girls is not filled here, so loops over the girls start at 1.
    for (int n : {2, 1, 3}) {
        const Girl& g = kGirls[n];
        auto* girl = eng::SkeletonAnimation::createWithJsonFile(g.json, g.atlas, 1);
        girl->setPlaceholderSize(kGirlPlaceholder);
        girl->setPosition(pt(g.start.x, g.start.y));
        girl->setScale(g.scale * sx, g.scale * sy);
        addChild(girl, g.z);
        girls[n] = girl;
    }
    // The entries are staggered by their delays: girl 2 is in place after 2 s, girl 1 after 3 s
    // and girl 3 after 4 s.
    girls[2]->runAction(eng::EaseBackIn::create(eng::MoveTo::create(2, pt(386, 0))));
    girls[1]->runAction(
        eng::Sequence::create(eng::DelayTime::create(1),
                              eng::EaseElasticIn::create(eng::MoveTo::create(2, pt(118, 0)), 100)));
    girls[3]->runAction(
        eng::Sequence::create(eng::DelayTime::create(2),
                              eng::EaseElasticIn::create(eng::MoveTo::create(2, pt(628, 0)), 200)));

    // The ropes and both buttons are children of the board, so they drop and swing with it. Their
    // positions are measured from the board's lower left corner, which is why the buttons' y of
    // -45 places them below it.
    ropeLeft = eng::Sprite::create("Rope.png");
    ropeLeft->setPosition(pt(182, 26));
    title->addChild(ropeLeft, 3);
    ropeRight = eng::Sprite::create("Rope.png");
    ropeRight->setPosition(pt(772, 26));
    title->addChild(ropeRight, 3);

    speakerButton = eng::Sprite::create(music == 0 ? "Speaker-Off.png" : "Speaker-On.png");
    // Applies the stored setting to the engine as well as to the picture; a value other than 0 or
    // 1 shows the speaker as on and leaves the volumes alone.
    if (music == 0 || music == 1) setVolumes(music == 1);
    speakerButton->setPosition(pt(184, -45));
    title->addChild(speakerButton, 3);

    rateButton = eng::Sprite::create("Star.png");
    rateButton->setPosition(pt(772, -45));
    title->addChild(rateButton, 3);

    eng::ParticleSystem* snow = eng::ParticleSnow::create();
    snow->setPosition(pt(384, 1024));
    snow->setScale(sx, sy);
    snow->setTotalParticles(snow->getTotalParticles() - 50);
    addChild(snow, 35);

    touchListener = frame::addTouchListener(this, &main_screen::onTouchBegan,
                                            &main_screen::onTouchMoved, &main_screen::onTouchEnded);
    // Nothing can be tapped until the first idle tick, 2 or 3 s from now, calls touch_on. Removing
    // that schedule would leave the screen without input.
    touch_off(0);

    // One draw fixes the interval for the whole visit; the ticks do not vary among themselves.
    const int every = eng::Random::get().intInRange(2, 3);
    schedule([this](float dt) { idel_animation1(dt); }, "idel_animation1",
             static_cast<float>(every));
    return true;
}

void main_screen::idel_animation1(float) {
    touch_on(0);
    // The old tracks are dropped first, so each girl starts her new animation afresh. It plays
    // once, without looping, on track 0. For example, r = 4 picks the row Idle, Happy, Idle, so
    // only girl 2 is happy.
    for (int n = 1; n <= 3; ++n) girls[n]->clearTracks();
    const int r = eng::Random::get().intInRange(1, 5);
    for (int n = 1; n <= 3; ++n) girls[n]->setAnimation(0, kIdleTable[r - 1][n - 1], false);
}

void main_screen::play_replace(float) {
    // The hub is set up here, inside this frame, and switches input off for its first 2 s; an
    // idle tick due later in the same frame would switch it on again.
    unschedule("idel_animation1");
    eng::Director::get().replaceScene(LevelScreen::createScene());
}

bool main_screen::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Two spaces are needed because a bounding box is given in its parent's space: p suits the
    // board and the girls, children of this layer, while q suits the buttons, children of the
    // board.
    const eng::Vec2 p = eng::Director::get().convertToGL(touch->getLocationInView());
    const eng::Vec2 q = title->convertToNodeSpace(p);

    // While the opacity is below 255 this whole test fails, so a tap on the board goes on to the
    // button tests instead of ending here.
    if (title->getBoundingBox().containsPoint(p) && title->getOpacity() == 255) {
        // The fade back to 255 doubles as the board's 3 s guard against repeated taps.
        title->setOpacity(254);
        title->runAction(eng::FadeTo::create(3, 255));
        title->runAction(
            eng::Sequence::create(eng::EaseBackOut::create(eng::RotateTo::create(0.3f, -5)),
                                  eng::RotateTo::create(0.3f, 5), eng::RotateTo::create(0.3f, 0)));
        title_sound();
    } else if (rateButton->getBoundingBox().containsPoint(q)) {
        tap_sound();
        plugin::Rating::show(true);
        rateButton->runAction(bounce(0.3f, 1.1f));
    } else if (speakerButton->getBoundingBox().containsPoint(q)) {
        // The click starts before the volumes change, so it begins under the old setting.
        tap_sound();
        speakerButton->runAction(bounce(0.3f, 1.1f));
        if (music == 0) {
            music = 1;
            speakerButton->setTexture("Speaker-On.png");
            setVolumes(true);
        } else if (music == 1) {
            music = 0;
            speakerButton->setTexture("Speaker-Off.png");
            setVolumes(false);
        }
    }

    // Not exclusive with the board's buttons: a tap on the star over a girl also chooses her.
    for (int n = 1; n <= 3; ++n) {
        eng::SkeletonAnimation* girl = girls[n];
        // Girls are tested in the order 1, 2, 3 and the first hit ends the loop: where two boxes
        // overlap, the lower number is chosen, whichever girl is drawn in front.
        if (!girl->getBoundingBox().containsPoint(p)) continue;
        // Stored before the bounce, so the choice is already in place when play_replace creates
        // the hub 0.6 s later.
        which_character = n;
        eng::PictureCache::get().preloadScene("LevelScreen");  // decoded during the bounce
        touch_off(0);
        frame::playEffect(frame::kTapButton);
        const float sx = app::posX();
        // ScaleTo with one factor sets both axes, so the girl ends at sx in x and y, whatever her
        // own scale was. With sx = 1, girl 1 goes from 0.95 to 1.1 and then to 1. The scene
        // changes only after both steps.
        girl->runAction(eng::Sequence::create(eng::ScaleTo::create(0.3f, 1.1f * sx),
                                              eng::ScaleTo::create(0.3f, sx),
                                              eng::CallFunc::create([this] { play_replace(0); })));
        break;
    }
    // Claims the touch even when nothing was hit; a listener that returns false here gets no moved
    // or ended call for it.
    return true;
}

void main_screen::onTouchMoved(eng::Touch*, eng::Event*) {}

// Only logs the release point, in the board's space, the one used to place the ropes and buttons.
// Choices are made when the touch begins.
void main_screen::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = eng::Director::get().convertToGL(touch->getLocationInView());
    const eng::Vec2 q = title->convertToNodeSpace(p);
    eng::debug("x= %f  y = %f", q.x, q.y);
}
