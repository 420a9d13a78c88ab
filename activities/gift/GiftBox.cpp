#include "activities/gift/GiftBox.h"

#include <string>

#include "bridge/BridgeClass.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "screens/Common.h"
#include "screens/ScreenFrame.h"
#include "screens/SettingsOverlay.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

using frame::fmt;
using frame::kForever;
using frame::pt;

namespace {

// These opacities are the only record of which tools are unlocked. onTouchBegan compares with 255
// exactly, so fading a tool for show would also lock it.
constexpr uint8_t kUnlocked = 255;
constexpr uint8_t kLocked = 150;
// A strip's previews start this many raw points left of where they land.
constexpr float kSlideFrom = 1500;
constexpr float kSlideTime = 1.0f;
constexpr double kPreviewPitch = 1.2;  // preview spacing, in preview widths

// Per step (tool index): the picture the chosen item j puts on the box ("%d" its item number; with
// `byBox` first the chosen box's), where the choice is kept, and whether it empties the box of the
// later steps' parts (a new box does).
struct StepInfo {
    const char* picture;
    bool byBox;
    int GiftView::*choice;
    bool emptiesBox;
};
constexpr StepInfo kStep[GiftView::kTools] = {
    {"Gift_use_1_%d.png", false, &GiftView::boxChoice, true},
    {"Gift_Box_%d_Use_Ribbon_%d.png", true, &GiftView::ribbonChoice, false},
    {"Gift_use_3_%d.png", false, &GiftView::step3Choice, false},
    {"Gift_Box_%d_Use_Texture_%d.png", true, &GiftView::textureChoice, false},
    {"Gift_Thumb_5_0_%d.png", false, &GiftView::step5Choice, false},
};

// Preview j of tool t; `box` is the item index of the chosen box (only the ribbons depend on it).
std::string previewFile(int t, int j, int box) {
    // Only the ribbons (t 1) use the middle number. Box 2 and ribbon 0 give Gift_Thumb_2_3_1.png,
    // while preview 0 of tool 3 gives Gift_Thumb_4_0_1.png for every box.
    return fmt("Gift_Thumb_%d_%d_%d.png", t + 1, t == 1 ? box + 1 : 0, j + 1);
}

// Scale to s * factor and back to s, each half in `half` seconds, s the uniform design scale.
eng::Sequence* pulse(float half, float factor) {
    // Both targets are absolute sizes, not steps from the current one, so a pulse that starts
    // while the tool is half grown still ends at s, and repeated pulses don't drift.
    const float s = app::posMean();
    return eng::Sequence::create(eng::ScaleTo::create(half, s * factor),
                                 eng::ScaleTo::create(half, s));
}

}  // namespace

GiftView* GiftView::create() { return frame::create<GiftView>(); }
eng::Scene* GiftView::createScene() { return frame::createScene<GiftView>(); }
GiftView::~GiftView() = default;

void GiftView::Touch_Enable() { frame::setInput(true); }
void GiftView::Touch_Disable() { frame::setInput(false); }
void GiftView::Tap_Sound() { frame::playEffect(frame::kOtherButton); }
void GiftView::Entry_Sound() { frame::playEffect(""); }
void GiftView::Start_Vocal() { frame::playEffect(""); }
void GiftView::Appriciation() { frame::praise(); }

bool GiftView::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    BridgeClass::hideAd();
    frame::showHomeBanner();
    how_open = 1;
    // The tool bar along the top leaves no room at the corner: the whole overlay sits 135
    // points lower.
    if (frame::embedOverlay<setting_panel>(this, setting_gift))
        setting_gift->setPositionY(setting_gift->getPositionY() - 135 * sy);

    currentTool = 2;

    const eng::Size win = eng::Director::get().getWinSize();
    background = eng::Sprite::create("Gift_BG.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(sx, sy);
    addChild(background);

    bottomPanel = eng::Sprite::create("Gift_Panel.png");
    bottomPanel->setPosition(win.width / 2, 95 * sy);
    bottomPanel->setScale(sx, sy);
    addChild(bottomPanel);

    topPanel = eng::Sprite::create("Gift_Panel.png");
    topPanel->setPosition(win.width / 2, 929 * sy);
    topPanel->setScale(sx, -sy);  // mirrored upside down
    addChild(topPanel);

    toy = eng::Sprite::create("Gift_Toy.png");
    toy->setPosition(pt(692, 360));
    toy->setScale(sx, sy);
    addChild(toy);

    // The parts the box starts with, all hidden until picked.
    const std::string firstParts[kTools] = {
        fmt("Gift_use_%d_%d.png", 1, 1), fmt("Gift_Box_%d_Use_Ribbon_%d.png", 1, 1),
        fmt("Gift_use_%d_%d.png", 3, 1), fmt("Gift_Box_%d_Use_Texture_%d.png", 1, 1),
        fmt("Gift_Thumb_%d_0_%d.png", 5, 1)};

    float x = 125;
    for (int t = 0; t < kTools; ++t) {
        if (t < 2) {
            flowers[t] = eng::Sprite::create("Gift_Flowers.png");
            flowers[t]->setScale(sx, sy);
            addChild(flowers[t]);
        }

        toolSprites[t] = eng::Sprite::create(fmt("Gift_Tool_%d.png", t + 1));
        toolSprites[t]->setPosition(pt(x, 950));
        toolSprites[t]->setScale(sx, sy);
        toolSprites[t]->setOpacity(kLocked);
        addChild(toolSprites[t]);
        x += 129;

        eng::ui::ScrollView* list = eng::ui::ScrollView::create();
        itemLists[t] = list;
        list->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
        list->setScale(app::posMean());
        list->setBounceEnabled(true);
        list->setTouchEnabled(true);
        list->setVisible(false);
        list->setPosition(pt(70, 0));
        list->setScrollBarOpacity(0);
        addChild(list);

        for (int j = 0; j < kItems; ++j) {
            eng::ui::Button* b = eng::ui::Button::create(previewFile(t, j, 1));
            previewButtons[t][j] = b;
            b->setEnabled(true);
            b->setTag(10 * t + j);
            b->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchEventType type) {
                touchEvent(sender, type);
            });
            list->addChild(b);
        }
        const eng::Size first = previewButtons[t][0]->getContentSize();
        list->setContentSize({630, first.height});
        list->setInnerContainerSize(
            {static_cast<float>(first.width * kPreviewPitch * kItems), first.height});
        slidePreviewsIn(t);

        giftParts[t] = eng::Sprite::create(firstParts[t]);
        giftParts[t]->setPosition(pt(384, 370));
        giftParts[t]->setScale(sx, sy);
        giftParts[t]->setVisible(false);
        addChild(giftParts[t]);
    }

    toolSprites[0]->setOpacity(kUnlocked);
    toolSprites[0]->runAction(eng::Repeat::create(pulse(0.2f, 1.1f), kForever));

    flowers[0]->setPosition(pt(25, 950));
    flowers[1]->setPosition(pt(743, 950));

    // The third decoration is pinned on the front, the fifth hangs at the front right; the
    // ribbon and the fifth decoration lie over the box and its texture, the third over all.
    giftParts[2]->setPosition(pt(374, 430));
    giftParts[1]->setLocalZOrder(1);
    giftParts[2]->setLocalZOrder(2);
    giftParts[4]->setLocalZOrder(1);
    giftParts[4]->setPosition(pt(422, 422));

    spark = eng::ParticleSystem::create("MV_ToolCompleteParticle.plist");
    spark->setPosition(pt(512, 384));
    spark->setScale(sx, sy);
    addChild(spark, 100);
    spark->stopSystem();

    frame::keepBannerRoom(this);  // nothing under the banner
    frame::addTouchListener(this, &GiftView::onTouchBegan, &GiftView::onTouchMoved,
                            &GiftView::onTouchEnded);
    Touch_Enable();
    return true;
}

void GiftView::slidePreviewsIn(int t) {
    const float sx = app::posX();
    const float innerWidth = itemLists[t]->getInnerContainerSize().width;
    // Places are preview centres, counted down from the right end. With previews 100 wide the
    // inner width is 600, so x runs 550, 430, 310, 190, 70 before scaling by sx. The casts drop
    // any fraction at each step.
    int x = static_cast<int>(innerWidth - previewButtons[t][0]->getContentSize().width / 2);
    for (int j = 0; j < kItems; ++j) {
        eng::ui::Button* b = previewButtons[t][j];
        const eng::Size size = b->getContentSize();
        // A slide still running (the set-up's during the first second, or this tool's last
        // opening) would otherwise keep setting the button back to its own, older progress.
        b->stopAllActions();
        b->setPosition(sx * x - kSlideFrom, size.height / 2);
        // The end point is absolute and equals the start plus kSlideFrom, so each preview travels
        // the same distance and the row keeps its spacing while it moves.
        b->runAction(eng::Sequence::create(
            eng::MoveTo::create(kSlideTime, eng::Vec2(sx * x, size.height / 2))));
        x = static_cast<int>(x - size.width * kPreviewPitch);
    }
}

eng::Vec2 GiftView::layerPoint(eng::Touch* touch) const {
    return convertToNodeSpace(eng::Director::get().convertToGL(touch->getLocationInView()));
}

bool GiftView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint = layerPoint(touch);
    for (int t = 0; t < kTools; ++t) {
        eng::Sprite* tool = toolSprites[t];
        // The current tool is skipped, so tapping it again neither restarts the slide nor reloads
        // previews. Locked tools fail the opacity test.
        if (t == currentTool || !tool->getBoundingBox().containsPoint(touchPoint) ||
            tool->getOpacity() != kUnlocked)
            continue;
        // Clears the start-up beat or the slow pulse left by an earlier choice. Without this, each
        // new choice of the tool would add one more endless pulse on the same scale.
        tool->stopAllActions();
        tool->runAction(pulse(0.2f, 1.1f));
        currentTool = t;
        // Hides all five strips rather than just the previous one, so it also works for the first
        // choice, when no strip is open.
        for (eng::ui::ScrollView* list : itemLists) list->setVisible(false);
        slidePreviewsIn(t);
        itemLists[t]->setVisible(true);
        // Every tool chosen so far keeps this slow pulse.
        tool->runAction(eng::RepeatForever::create(pulse(0.7f, 1.07f)));
        // Reloading on opening is enough: a new box can be picked only while the box strip is
        // showing, so the player has to tap the ribbon tool again before seeing ribbons.
        if (t == 1)  // the ribbons offered match the chosen box
            for (int j = 0; j < kItems; ++j)
                previewButtons[1][j]->loadTextureNormal(previewFile(1, j, boxChoice));
    }
    return true;
}

void GiftView::onTouchMoved(eng::Touch* touch, eng::Event*) { touchPoint = layerPoint(touch); }

void GiftView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint = layerPoint(touch);
    eng::debug("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
}

void GiftView::touchEvent(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    const int tag = static_cast<eng::Node*>(sender)->getTag();
    eng::debug("ui::Button==%d", tag);
    const int j = tag % 10;
    const int step = currentTool;  // only the current tool's strip is shown

    frame::playEffect("tool_particle.mp3");
    spark->resetSystem();
    spark->setPosition(giftParts[step]->getPosition());
    Appriciation();
    giftParts[step]->setVisible(true);

    // Each step unlocks the next; the last one hands over to the overlay's celebration.
    const StepInfo& row = kStep[step];
    this->*row.choice = j;
    giftParts[step]->setTexture(row.byBox ? fmt(row.picture, boxChoice + 1, j + 1)
                                          : fmt(row.picture, j + 1));
    if (step + 1 < kTools)
        toolSprites[step + 1]->setOpacity(kUnlocked);
    else if (setting_gift)
        setting_gift->Phase_Done();
    if (row.emptiesBox)
        for (int t = step + 1; t < kTools; ++t) giftParts[t]->setVisible(false);
}
