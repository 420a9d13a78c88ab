/*
 * Builds a screen from one table, kTool, and then answers two separate streams of touches. init
 * lays out the girl, then the tool pages with their item columns, and only then starts the first
 * tool, because that step reads arrays filled before it. The layer's own listener handles the page
 * arrows and tool pictures and changes currentPage and currentTool. The item buttons call
 * touchEvent, which acts on whichever tool currentTool names, updating itemSelected, the overlay
 * sprite and setItemValues together. The old tool's pulse and column must be put away before
 * currentTool changes, as nothing else remembers them.
 */
#include "activities/makeup/Makeup.h"

#include <cassert>
#include <cstdint>
#include <string>

#include "bridge/BridgeClass.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/target/RenderTexture.h"
#include "screens/Common.h"
#include "screens/ScreenFrame.h"
#include "screens/SettingsOverlay.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

using frame::fmt;
using frame::kForever;
using frame::pt;

namespace {

// The opacity is also the arrow's state: onTouchBegan accepts an arrow at exactly this value, so
// fading an arrow to anything else disables it.
constexpr uint8_t kArrowOn = 255;
constexpr uint8_t kArrowOff = 150;  // at the end of the pages

// Per tool t: the face part (overlay name and key in setItemValues), the vertical pitch of its
// item column in item heights, where sparkA fires (layer design points), where the overlay sits
// (design points in the girl picture), where the tool sits in its page (design points), what the
// part shows while none of its items is applied ("%d": the girl; null: it is hidden then, holding
// `hidden`), and the wardrobe category whose worn item it shows at set-up.
struct ToolInfo {
    const char* part;
    // 1.0 makes neighbouring items touch; 1.5 leaves half an item's height between them.
    double spacing;
    eng::Vec2 spark;
    eng::Vec2 overlayAt;
    eng::Vec2 inPage;
    // Each row sets exactly one of bare and hidden. addGirl relies on that to have a picture to
    // create the sprite from.
    const char* bare;
    const char* hidden;
    app::Wardrobe wardrobe;
};
// The row number is the tool index: it also gives the number in the picture names (row + 1), the
// page (row / 2) and the row of itemSelected. Moving a row therefore means renaming pictures and
// adapting kEarRing and kOverlayOrder.
constexpr ToolInfo kTool[Makeup::kTools] = {
    {"Blush",
     1.5,
     {402, 390},
     {399, 454},
     {265, 110},
     nullptr,
     "Makeup_use_item_1_7.png",
     app::kNoWardrobe},
    {"EyeShadow",
     1.0,
     {392, 574},
     {396, 556},
     {537, 125},
     nullptr,
     "Makeup_use_item_2_2.png",
     app::kNoWardrobe},
    {"EyeLash",
     1.5,
     {392, 574},
     {399, 559},
     {237, 140},
     "Makeup_use_item_3_1.png",
     nullptr,
     app::kNoWardrobe},
    {"EyeBrow",
     1.5,
     {395, 638},
     {396, 604},
     {495, 100},
     "Girl_%d_Makeup_eye_brow.png",
     nullptr,
     app::kNoWardrobe},
    {"EyeBall",
     1.5,
     {396, 569},
     {397, 548},
     {257, 110},
     "Girl_1_Makeup_eye_ball.png",
     nullptr,
     app::kNoWardrobe},
    {"EarRing",
     1.0,
     {245, 487},
     {396, 406},
     {530, 120},
     nullptr,
     "Makeup_use_item_6_2.png",
     app::kEarrings},
    {"Hair",
     1.0,
     {371, 846},
     {386, 512},
     {267, 105},
     "Girl_%d_Makeup_hair.png",
     nullptr,
     app::kHair},
    {"Lips",
     1.5,
     {395, 430},
     {398, 402},
     {540, 140},
     "Girl_%d_Makeup_lips.png",
     nullptr,
     app::kNoWardrobe},
    {"NackLace",
     1.0,
     {381, 251},
     {388, 195},
     {425, 120},
     nullptr,
     "Makeup_use_item_9_1.png",
     app::kNecklace},
};
// Must stay the index of the "EarRing" row above; touchEvent uses it to fire the second spark.
constexpr int kEarRing = 5;
constexpr eng::Vec2 kSecondEar{551, 486};  // sparkB, with the earrings
// The order in which set-up adds the overlays to the girl (later ones are drawn on top).
constexpr int kOverlayOrder[Makeup::kTools] = {4, 7, 0, 3, 8, 1, 2, 6, 5};

// The picture a face part shows while none of its items is applied; empty for the parts that are
// hidden then.
std::string defaultPicture(int t) {
    // A name without "%d" is the same for every girl; the others change with which_character, so
    // girl 2 gets "Girl_2_Makeup_hair.png" for tool 6.
    return kTool[t].bare ? fmt(kTool[t].bare, which_character) : std::string();
}

// Turns zero-based indices into one-based file numbers: t = 6, i = 2 gives
// "Makeup_use_item_7_3.png". For t = 2, i = 0 the result is the lashes' bare picture, so the first
// lash item looks the same as none.
std::string usePicture(int t, int i) { return fmt("Makeup_use_item_%d_%d.png", t + 1, i + 1); }

}  // namespace

Makeup* Makeup::create() { return frame::create<Makeup>(); }
eng::Scene* Makeup::createScene() { return frame::createScene<Makeup>(); }
Makeup::~Makeup() = default;

void Makeup::Touch_Enable() { frame::setInput(true); }
void Makeup::Touch_Disable() { frame::setInput(false); }
void Makeup::Tap_Sound() { frame::playEffect(frame::kOtherButton); }
void Makeup::Entry_Sound() { frame::playEffect(""); }
void Makeup::Start_Vocal() { frame::playEffect(""); }
void Makeup::Appriciation() { frame::praise(); }
void Makeup::hideAll() { itemLists[currentTool]->setVisible(false); }
void Makeup::showAll() { itemLists[currentTool]->setVisible(true); }

void Makeup::drawForShare(eng::RenderTexture& target) {
    hideAll();
    // The order matters: the whole layer goes in first, then the background covers it, then the
    // girl goes over the background. Drawing the girl earlier would bury her.
    target.visitInto(this);
    if (background) target.visitInto(background);
    if (girl) target.visitInto(girl);
    // Brings back the column that hideAll hid; currentTool must not change between the two calls,
    // or a different column would be shown.
    showAll();
}

bool Makeup::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    BridgeClass::hideAd();
    frame::showHomeBanner();
    currentPage = 0;
    currentTool = 0;
    how_open = 1;
    frame::embedOverlay<setting_panel>(this, Makeup_setting);
    // toolPoints holds unscaled design points; touchEvent applies pt() when it places the spark,
    // so scaling here as well would count twice.
    for (int t = 0; t < kTools; ++t) toolPoints[t] = kTool[t].spark;

    const eng::Size win = eng::Director::get().getWinSize();
    background = eng::Sprite::create("Makeup_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(sx, sy);
    addChild(background);
    girl = eng::Sprite::create(fmt("Girl_%d_Makeup_char.png", which_character));
    girl->setPosition(win.width / 2, 545 * sy);
    girl->setScale(sx, sy);
    addChild(girl);
    addGirl();

    toolPanel = eng::Sprite::create("Makeup_tool_panel.png");
    toolPanel->setPosition(win.width / 2, 95 * sy);
    toolPanel->setScale(sx, sy);
    addChild(toolPanel);
    itemPanel = eng::Sprite::create("Makeup_item_panel.png");
    itemPanel->setPosition(pt(677, 597));
    itemPanel->setScale(sx, sy);
    addChild(itemPanel);
    addTools();

    // addItemList leaves every column hidden with its buttons parked, so the first tool needs the
    // same show, drop and pulse that onTouchBegan gives a tool chosen later.
    itemLists[currentTool]->setVisible(true);
    dropItems(currentTool);
    for (int t = 0; t < kTools; ++t) toolSprites[t]->setPosition(pt(kTool[t].inPage));
    toolAccents[0]->setPosition(77, 105);  // raw, in the tool's own picture
    toolAccents[1]->setPosition(74, 80);
    // addTools parked every page to the right; only the current one is brought to x = 0, the
    // position at which onTouchBegan accepts its tools.
    pageLayers[currentPage]->setPosition(0, 0);
    startPulse(currentTool);

    nextArrow = eng::Sprite::create("Makeup_next.png");
    nextArrow->setPosition(pt(663, 80));
    nextArrow->setScale(sx, sy);
    // The anchor is on the edge facing the middle of the bar, so the bounce in turnPage stretches
    // the arrow outwards. prevArrow mirrors this with its right edge.
    nextArrow->setAnchorPoint({0, 0.5f});
    addChild(nextArrow);
    nextArrow->setOpacity(kArrowOn);
    prevArrow = eng::Sprite::create("Makeup_next.png");
    prevArrow->setPosition(pt(105, 80));
    prevArrow->setScale(sx, sy);
    prevArrow->setAnchorPoint({1, 0.5f});
    prevArrow->setFlippedX(true);
    // Page 0 has no page before it. The dimmed opacity makes onTouchBegan refuse this arrow, which
    // keeps currentPage from going below 0.
    prevArrow->setOpacity(kArrowOff);
    addChild(prevArrow);

    // Both emitters are created once and stopped at once, so nothing sparkles at set-up;
    // touchEvent later moves them and restarts them with resetSystem.
    for (eng::ParticleSystem** spark : {&sparkA, &sparkB}) {
        *spark = eng::ParticleSystem::create("MV_ToolCompleteParticle.plist");
        (*spark)->setPosition(pt(512, 384));
        (*spark)->setScale(sx, sy);
        // Above the other children, which are added with no z-order of their own, so the sparks
        // show over the girl and the panels.
        addChild(*spark, 100);
        (*spark)->stopSystem();
    }

    frame::keepBannerRoom(this);  // nothing under the banner
    frame::addTouchListener(this, &Makeup::onTouchBegan, &Makeup::onTouchMoved,
                            &Makeup::onTouchEnded);
    Touch_Enable();
    return true;
}

// The eye whites behind the body (they show through its eye openings), then the face parts.
// Earrings, hair and necklace start as the wardrobe left them in the dress-up activity.
void Makeup::addGirl() {
    const float sx = app::posX(), sy = app::posY();
    eyeWhite = eng::Sprite::create("Girl_1_Makeup_eye_white.png");
    eyeWhite->setPosition(pt(399, 548));
    eyeWhite->setScale(sx, sy);
    girl->addChild(eyeWhite, -1);

    for (int t : kOverlayOrder) {
        const std::string shown = defaultPicture(t);
        // A part that starts hidden still needs a picture to be created from; changeTexture
        // replaces it when an item is applied.
        eng::Sprite* part = eng::Sprite::create(shown.empty() ? kTool[t].hidden : shown);
        part->setPosition(pt(kTool[t].overlayAt));
        part->setScale(sx, sy);
        // touchEvent reads this name back as the key for setItemValues, so a changed name would
        // store the choice under a different key.
        part->setName(kTool[t].part);
        part->setVisible(!shown.empty());
        girl->addChild(part);
        overlays[t] = part;
        if (kTool[t].wardrobe == app::kNoWardrobe) continue;
        // The counter is one-based and 0 means nothing worn, hence the minus one: hair counter 3
        // is item index 2 and shows "Makeup_use_item_7_3.png". This replaces the bare look, or
        // reveals a part that was just hidden.
        if (const int worn = app::wardrobeCounter(kTool[t].wardrobe); worn > 0) {
            part->setVisible(true);
            part->setTexture(usePicture(t, worn - 1));
        }
    }
}

// Two tools a page (tool 8 alone on the last); pages wait outside the window on the right. The
// pages and the item lists are added in turn, which fixes their drawing order.
void Makeup::addTools() {
    const float sx = app::posX(), sy = app::posY();
    int p = 0;
    for (int t = 0; t < kTools; ++t) {
        // Pages are made in the first five passes, one per pass, while p advances every second
        // pass. Page p therefore exists by the time a tool needs it: at t = 2, p is 1 and pages 0
        // to 2 are there.
        if (t < kPages) {
            pageLayers[t] = eng::Layer::create();
            addChild(pageLayers[t]);
            // Twice the 768 slide distance of turnPage, so a page not visited yet comes in from
            // further away than one that has been left before.
            pageLayers[t]->setPosition(pt(1536, 0));
        }
        toolSprites[t] = eng::Sprite::create(fmt("Makeup_tool_%d.png", t + 1));
        toolSprites[t]->setScale(sx, sy);
        pageLayers[p]->addChild(toolSprites[t]);
        if (t < 2) {
            toolAccents[t] = eng::Sprite::create(fmt("Makeup_tool_%d_1.png", t + 1));
            toolAccents[t]->setScale(sx, sy);
            // As a child of the tool the accent slides and pulses with it, and its position is
            // counted in the tool's picture.
            toolSprites[t]->addChild(toolAccents[t]);
        }
        // Moves on after tools 1, 3, 5 and 7. onTouchBegan finds a tool's page again as t / 2, so
        // the two must agree.
        if (t % 2 == 1) ++p;
        addItemList(t);
    }
}

void Makeup::addItemList(int t) {
    eng::ui::ScrollView* list = eng::ui::ScrollView::create();
    list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    // One mean factor for both axes keeps the item pictures from being stretched, unlike the
    // panels, which take sx and sy separately.
    list->setScale(app::posMean());
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    list->setVisible(false);
    list->setPosition(pt(625, 270));
    list->setScrollBarOpacity(0);
    addChild(list);
    itemLists[t] = list;

    for (int i = 0; i < kItems; ++i) {
        eng::ui::Button* b = eng::ui::Button::create(fmt("Makeup_item_%d_%d.png", t + 1, i + 1));
        b->setEnabled(true);
        b->setTag(10 * t + i);
        // Waits above the 650-high view; dropItems sets the real start and end positions when the
        // tool is chosen.
        b->setPosition(b->getContentSize().width / 2, 1100 * app::posY());
        b->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::TouchEventType type) { touchEvent(sender, type); });
        list->addChild(b);
        itemButtons[t][i] = b;
    }
    const eng::Size first = itemButtons[t][0]->getContentSize();
    list->setContentSize(eng::Size{first.width, 650});
    list->setInnerContainerSize(
        eng::Size{first.width, static_cast<float>(first.height * kTool[t].spacing * 10)});
}

void Makeup::dropItems(int t) {
    const float sy = app::posY();
    const double factor = kTool[t].spacing;
    // Centre of the top item. With a container of 1500, items 100 high and spacing 1.5, the
    // centres are 1450, 1300, 1150 and so on down to 100 for the tenth, before scaling by sy.
    int y = static_cast<int>(itemLists[t]->getInnerContainerSize().height -
                             itemButtons[t][0]->getContentSize().height / 2);
    for (int i = 0; i < kItems; ++i) {
        eng::ui::Button* b = itemButtons[t][i];
        const eng::Size s = b->getContentSize();
        // Each button starts 1100 above its own final place, so the column falls as one block with
        // its gaps unchanged.
        b->setPosition(s.width / 2, sy * y + 1100);
        b->runAction(eng::Sequence::create(eng::MoveTo::create(1.0f, {s.width / 2, sy * y})));
        y = static_cast<int>(y - s.height * factor);
    }
}

void Makeup::startPulse(int t) {
    const float s = app::posMean();
    // Runs until it is stopped from outside. Both scales are absolute, so repeated beats cannot
    // make the tool grow or shrink over time.
    toolSprites[t]->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::ScaleTo::create(0.3f, s * 1.1f), eng::ScaleTo::create(0.3f, s)),
        kForever));
}

eng::Vec2 Makeup::layerPoint(eng::Touch* touch) const {
    // The result is in the space of the layer's direct children, so it can be tested against the
    // arrows' boxes at once; the tools need one more conversion.
    return convertToNodeSpace(eng::Director::get().convertToGL(touch->getLocationInView()));
}

// Pages slide by a window width; the arrow bounces for 0.4 s and refuses taps meanwhile, but the
// pages may still be sliding when it is tapped again.
void Makeup::turnPage(int dir) {
    eng::Sprite* arrow = dir > 0 ? nextArrow : prevArrow;
    eng::Sprite* other = dir > 0 ? prevArrow : nextArrow;
    const float sx = app::posX(), sy = app::posY();
    // Turning away from one end always leaves a page behind, so the opposite arrow becomes usable
    // again.
    other->setOpacity(kArrowOn);
    // This bounce is also the lock: the arrow refuses taps while it has a running action, so
    // removing the animation would remove the pause between turns.
    arrow->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f * sx, sy),
                                           eng::ScaleTo::create(0.2f, sx, sy)));
    // The old page leaves against the direction of travel: to -768 for next, to +768 for previous.
    // It must start before currentPage changes.
    pageLayers[currentPage]->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::MoveTo::create(0.8f, pt(-768.0f * dir, 0)))));
    currentPage += dir;
    assert(currentPage >= 0 && currentPage < kPages);  // the dimmed arrow stops at the ends
    // The new page moves to 0 from wherever it stands: the far right on a first visit, or the side
    // on which an earlier turn left it.
    pageLayers[currentPage]->runAction(
        eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(0.8f, {0, 0}))));
    // Going forward this dims the next arrow on reaching page 4, going back the previous arrow on
    // reaching page 0; in between both stay bright.
    if (currentPage == (dir > 0 ? kPages - 1 : 0)) arrow->setOpacity(kArrowOff);
}

bool Makeup::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint = layerPoint(touch);
    auto tappable = [this](eng::Sprite* arrow) {
        return arrow->getBoundingBox().containsPoint(touchPoint) &&
               arrow->getNumberOfRunningActions() == 0 && arrow->getOpacity() == kArrowOn;
    };
    if (tappable(nextArrow)) {
        turnPage(+1);
    } else if (tappable(prevArrow)) {
        turnPage(-1);
    } else {
        eng::Layer* page = pageLayers[currentPage];
        // Tool boxes are in their page's space, which shifts while the page slides, so the layer
        // point goes through world space into the page.
        const eng::Vec2 inPage = page->convertToNodeSpace(convertToWorldSpace(touchPoint));
        for (int t = 0; t < kTools; ++t) {
            // Skips the current tool, so tapping it does not restart its pulse or drop, and every
            // tool whose page is not exactly at rest. There is no break: if two boxes hold the
            // point, both are chosen in turn and the higher index remains.
            if (t == currentTool || pageLayers[t / 2]->getPositionX() != 0 ||
                !toolSprites[t]->getBoundingBox().containsPoint(inPage))
                continue;
            // Has to come before currentTool changes, since that index is the record of which tool
            // pulses and which column shows.
            toolSprites[currentTool]->stopAllActions();
            startPulse(t);
            itemLists[currentTool]->setVisible(false);
            currentTool = t;
            itemLists[t]->setVisible(true);
            dropItems(t);
        }
    }
    return true;
}

void Makeup::onTouchMoved(eng::Touch* touch, eng::Event*) { touchPoint = layerPoint(touch); }

void Makeup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint = layerPoint(touch);
    eng::debug("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
}

void Makeup::touchEvent(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    // Only the current tool's column is visible, so every tappable item is one of its items.
    const int i = static_cast<eng::Node*>(sender)->getTag() % 10;

    frame::playEffect("tool_particle.mp3");
    sparkA->setPosition(pt(toolPoints[currentTool]));
    sparkA->resetSystem();
    if (currentTool == kEarRing) {
        sparkB->setPosition(pt(kSecondEar));
        sparkB->resetSystem();
    }

    bool* selected = itemSelected[currentTool];
    const std::string key = overlays[currentTool]->getName();
    // A toggle. Tapping item 4 clears the row, sets entry 4 and stores 5; tapping it again clears
    // the entry and stores 0. Stored numbers start at 1 so that 0 can mean no item.
    if (selected[i]) {
        selected[i] = false;
        restoreOverlay();
        setItemValues.insert_or_assign(key, app::Value(0));
    } else {
        // Clearing the whole row first is what keeps at most one item per tool applied.
        for (int k = 0; k < kItems; ++k) selected[k] = false;
        selected[i] = true;
        changeTexture(i);
        setItemValues.insert_or_assign(key, app::Value(i + 1));
    }
    // at() finds the key because both branches above have just written it.
    eng::debug("map[%s] = %d", key.c_str(), setItemValues.at(key).asInt());
}

void Makeup::restoreOverlay() {
    const std::string shown = defaultPicture(currentTool);
    // A part without a bare picture is hidden and keeps its last texture, so it has to be made
    // visible again before a new item can be seen.
    if (shown.empty())
        overlays[currentTool]->setVisible(false);
    else
        overlays[currentTool]->setTexture(shown);
}

void Makeup::changeTexture(int i) {
    if (eng::Random::get().intInRange(1, 3) == 2) Appriciation();
    // Needed for the parts that addGirl or restoreOverlay hid; for the others it changes nothing.
    overlays[currentTool]->setVisible(true);
    overlays[currentTool]->setTexture(usePicture(currentTool, i));
}
