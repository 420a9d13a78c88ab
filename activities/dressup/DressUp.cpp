#include "activities/dressup/DressUp.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/target/RenderTexture.h"
#include "screens/Common.h"
#include "screens/ScreenFrame.h"
#include "screens/SettingsOverlay.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

using frame::fmt;
using frame::pt;

namespace {

constexpr float kDropHeight = 1100;  // raw points above its place that a button falls from
constexpr float kItemListX = 610;    // design x of every item column; taps count only there
constexpr eng::Vec2 kNecklaceAt{346, 719};
constexpr int kNecklaceZ = 5;
constexpr int kTabPulseTag = 1;  // the action tag of the chosen tab's pulse
constexpr int kTabNudgeTag = 2;  // the tab column's one hint that it scrolls
constexpr int kTabGap = 19;      // design points between two tabs
constexpr float kNudge = 70;     // design points the hint scrolls the column

// Per category c (entry c - 1): thumbnail and worn pictures, the set-up log line of its items and
// the starting row y of its drop-in (column coordinates, before POSY).
struct CategoryInfo {
    const char* thumb;
    const char* worn;
    const char* logLine;
    int firstRowY;
};
constexpr CategoryInfo kCategory[dressup_view::kCategories] = {
    {"dressup_thumb_hair_%d.png", "dressup_use_hair_%d.png", "hairrr_item[%d] tag %d", 2050},
    {"dressup_thumb_cap_%d.png", "dressup_use_cap_%d.png", "cap_item[%d] tag %d", 1150},
    {"dressup_thumb_earring_%d.png", "dressup_use_earring_%d.png", "earing_item[%d] tag %d", 1550},
    {"dressup_thumb_necklash_%d.png", "dressup_use_necklash_%d.png", "necklash_item[%d] tag %d",
     1300},
    {"dressup_thumb_shoes_%d.png", "dressup_use_shoes_%d.png", "sandle_item[%d] tag %d", 2050},
    {"dressup_thumb_dress_%d.png", "dressup_use_dress_%d.png", "dress_item[%d] tag %d", 3000},
    {"dressup_thumb_skaf_%d.png", "dressup_use_skaf_%d.png", "skaf_item[%d] tag %d", 2800},
};
enum Category { kHair = 1, kCap, kEarrings, kNecklace, kShoes, kDress, kScarf };

const CategoryInfo& info(int c) { return kCategory[c - 1]; }

// A makeup choice carried over from the makeup activity. The title screen creates all nine keys
// before any other screen runs; a key that is still missing counts as "nothing chosen" rather
// than ending the game.
int carried(const char* key) {
    auto it = setItemValues.find(key);
    if (it == setItemValues.end()) {
        eng::log("dressup: no makeup value under \"%s\", taken as 0", key);
        return 0;
    }
    return it->second.asInt();
}

}  // namespace

dressup_view* dressup_view::create() { return frame::create<dressup_view>(); }
eng::Scene* dressup_view::createScene() { return frame::createScene<dressup_view>(); }
dressup_view::~dressup_view() = default;

void dressup_view::Appriciation() { frame::praise(); }

void dressup_view::drawForShare(eng::RenderTexture& target) {
    target.visitInto(this);
    if (background) target.visitInto(background);
    if (characterLayer) target.visitInto(characterLayer);
}
void dressup_view::touch_on(float) { touchListener->setEnabled(true); }
void dressup_view::touch_off(float) { touchListener->setEnabled(false); }

int& dressup_view::counter(int c) {
    switch (c) {
        case kHair:
            return hair_cnt;
        case kCap:
            return cap_cnt;
        case kEarrings:
            return earing_cnt;
        case kNecklace:
            return necklash_cnt;
        case kShoes:
            return sox_cnt;
        case kDress:
            return dress_cnt;
        default:
            return skaf_cnt;
    }
}

bool dressup_view::init() {
    if (!eng::Layer::init()) return false;
    const float sx = app::posX(), sy = app::posY();

    frame::showHomeBanner();
    how_open = 0;

    const eng::Size win = eng::Director::get().getWinSize();
    background = eng::Sprite::create("dressup-bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    background->setScale(sx, sy);
    addChild(background);
    characterLayer = eng::Layer::create();
    addChild(characterLayer);
    addGirl();

    categoryPanel = eng::Sprite::create("Makeup_item_panel.png");
    categoryPanel->setPosition(pt(85, 488));
    categoryPanel->setScale(-sx, sy);
    addChild(categoryPanel, 2);
    itemPanel = eng::Sprite::create("Makeup_item_panel.png");
    itemPanel->setPosition(pt(676, 488));
    itemPanel->setScale(sx, sy);
    addChild(itemPanel, 2);
    addTabs();

    panelPointCount = 1;
    for (int c = 1; c <= kCategories; ++c) addItemList(c);
    for (int c = 1; c <= kCategories; ++c) itemLists[c]->setVisible(c == kHair);

    touchListener =
        frame::addTouchListener(this, &dressup_view::onTouchBegan, &dressup_view::onTouchMoved,
                                &dressup_view::onTouchEnded);
    frame::setInput(true);

    spark = eng::ParticleSystem::create("MV_ToolCompleteParticle.plist");
    spark->setPosition(pt(58, 100));
    spark->setScale(sx, sy);
    addChild(spark, 10);
    spark->stopSystem();

    // The overlay comes last, after all content.
    frame::embedOverlay<setting_panel>(this, dressup_setting);
    return true;
}

// The girl's pictures in drawing order of addition, each followed by what earlier choices change
// on it. A makeup choice (setItemValues) wins over the wardrobe counter for hair, necklace and
// earrings; 0 or less means nothing chosen.
void dressup_view::addGirl() {
    const float sx = app::posX(), sy = app::posY();
    auto add = [&](const std::string& picture, eng::Vec2 at, int z, bool visible) {
        eng::Sprite* s = frame::picture(picture, pt(at), {sx, sy});
        characterLayer->addChild(s, z);
        s->setVisible(visible);
        return s;
    };
    auto wear = [](eng::Sprite* s, const char* pattern, int n) {
        s->setVisible(true);
        s->setTexture(fmt(pattern, n));
    };
    const int girl = which_character;

    body = add(fmt("dressup_body_char_%d.png", girl), {359, 457}, 2, true);
    eyeWhite = add("dressup_char_1_eyewhite.png", {348, 819}, 0, true);  // the same for every girl
    eyeBall = add(fmt("dressup_char_%d_eyeball.png", girl), {348, 820}, 0, true);
    if (int v = carried("EyeBall"); v > 0)
        eyeBall->setTexture(fmt("dressup_eyeball_use_%d.png", v));
    eyeBrow = add(fmt("dressup_char_%d_eyebrow.png", girl), {348, 836}, 3, true);
    if (int v = carried("EyeBrow"); v > 0)
        eyeBrow->setTexture(fmt("dressup_eyebrow_use_%d.png", v));
    hair = add(fmt("dressup_char_%d_hair.png", girl), {346.061f, 811.508f}, 6, true);
    if (int v = carried("Hair"); v > 0)
        hair->setTexture(fmt(info(kHair).worn, v));
    else if (hair_cnt > 0)
        hair->setTexture(fmt(info(kHair).worn, hair_cnt));
    lips = add(fmt("dressup_char_%d_lips.png", girl), {348, 778}, 2, true);
    if (int v = carried("Lips"); v > 0) lips->setTexture(fmt("dressup_lips_use_%d.png", v));
    dress = add("character_default_dress.png", {339.07f, 432.13f}, 2, true);
    if (dress_cnt > 0) dress->setTexture(fmt(info(kDress).worn, dress_cnt));
    shoes = add("dressup_use_shoes_1.png", {378, 180.54f}, 2, false);
    if (sox_cnt > 0) wear(shoes, info(kShoes).worn, sox_cnt);
    cap = add("dressup_use_cap_1.png", {357.04f, 872.41f}, 6, false);
    if (cap_cnt > 0) wear(cap, info(kCap).worn, cap_cnt);
    scarf = add("dressup_use_skaf_1.png", {366.02f, 630.8f}, 6, false);
    if (skaf_cnt > 0) wear(scarf, info(kScarf).worn, skaf_cnt);
    necklace = add("dressup_use_necklash_1.png", kNecklaceAt, kNecklaceZ, false);
    if (int v = carried("NackLace"); v > 0)
        wear(necklace, info(kNecklace).worn, v);
    else if (necklash_cnt > 0)
        wear(necklace, info(kNecklace).worn, necklash_cnt);
    earrings = add("dressup_use_earring_1.png", {347, 782}, 7, false);
    if (int v = carried("EarRing"); v > 0)
        wear(earrings, info(kEarrings).worn, v);
    else if (earing_cnt > 0)
        wear(earrings, info(kEarrings).worn, earing_cnt);
    // Blush picture 1 shows even when none was chosen.
    blush = add("dressup_blush_use_1.png", {347.06f, 790.54f}, 5, true);
    if (int v = carried("Blush"); v > 0) wear(blush, "dressup_blush_use_%d.png", v);
    eyeShadow = add("dressup_eyeshadow_use_1.png", {346.06f, 823.49f}, 3, false);
    if (int v = carried("EyeShadow"); v > 0) wear(eyeShadow, "dressup_eyeshadow_use_%d.png", v);
    eyeLash = add("dressup_eyelash_use_1.png", {347.06f, 824.49f}, 4, false);
    if (int v = carried("EyeLash"); v > 0) wear(eyeLash, "dressup_eyelash_use_%d.png", v);
}

// The tab column: a scroll view at raw (0, 150) whose tabs fall in once, over 1 s. Positions in
// the column are its own coordinates; the column itself carries the design scale.
void dressup_view::addTabs() {
    const float sx = app::posX(), sy = app::posY();
    eng::ui::ScrollView* column = eng::ui::ScrollView::create();
    column->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    column->setContentSize(eng::Size{184, 700});
    column->setPosition(0, 150);
    column->setScale(sx, sy);
    column->setBounceEnabled(true);
    column->setTouchEnabled(true);
    addChild(column, 2);
    column->setScrollBarOpacity(0);

    const float lw = categoryPanel->getContentSize().width;
    // Tabs kTabGap apart: the sixth shows its top half at the column's foot, so that the column
    // is seen to go on (30 apart, the sixth sat just out of sight and nothing hinted at the
    // dresses and scarves below). The first keeps its place at the top.
    int y = 900 - 7 * (30 - kTabGap);
    for (int c = 1; c <= kCategories; ++c) {
        categoryImageNames[c] = fmt("panel_image_%d.png", c);
        eng::ui::Button* tab = eng::ui::Button::create(categoryImageNames[c]);
        categoryButtons[c] = tab;
        const float x = lw / 2 - 17 * sx;
        tab->setPosition(x, sy * y + kDropHeight);
        tab->setScale(sx, sy);
        column->addChild(tab, 3);
        tab->setEnabled(true);
        tab->setTag(c);
        eng::log("left_item[%d] tag %d", c, c);
        tab->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchEventType type) {
            onButtonClick(sender, type);
        });
        tab->runAction(eng::Sequence::create(eng::MoveTo::create(1.0f, {x, sy * y})));
        y = static_cast<int>(y - (tab->getContentSize().height + kTabGap * sy));
    }
    const eng::Size first = categoryButtons[1]->getContentSize();
    column->setInnerContainerSize(eng::Size{first.width, 7 * (first.height + kTabGap * sy)});
    // Once the tabs are in, the column scrolls a little way up and back, as a hint that it
    // scrolls; the first touch on the scene stops it where it is.
    eng::Node* inner = column->getInnerContainer();
    auto* nudge = eng::Sequence::create(eng::DelayTime::create(1.2f),
                                        eng::MoveBy::create(0.4f, {0, kNudge * sy}),
                                        eng::MoveBy::create(0.4f, {0, -kNudge * sy}));
    nudge->setTag(kTabNudgeTag);
    inner->runAction(nudge);
}

void dressup_view::addItemList(int c) {
    eng::ui::ScrollView* list = eng::ui::ScrollView::create();
    list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(eng::Size{184, 700});
    list->setPosition(pt(kItemListX, 150));
    list->setScale(app::posX(), app::posY());
    list->setBounceEnabled(true);
    list->setTouchEnabled(true);
    addChild(list, 3);
    list->setScrollBarOpacity(0);
    itemLists[c] = list;
    dropItems(c, true);
    list->setInnerContainerSize(eng::Size{184, 10 * itemButtons[c][1]->getContentSize().height});
}

void dressup_view::dropItems(int c, bool create) {
    const float sx = app::posX(), sy = app::posY();
    const float rw = itemPanel->getContentSize().width;
    int y = info(c).firstRowY;
    for (int n = 1; n <= kItems; ++n) {
        if (create) {
            itemImageNames[c][n] = fmt(info(c).thumb, n);
            itemButtons[c][n] = eng::ui::Button::create(itemImageNames[c][n]);
        }
        eng::ui::Button* b = itemButtons[c][n];
        b->setPosition(rw / 2 - 20 * sy, sy * y + kDropHeight);
        if (create) {
            b->setScale(sx, sy);
            itemLists[c]->addChild(b, 3);
            b->setEnabled(true);
            b->setTag(10 * c + n);
            eng::log(info(c).logLine, n, 10 * c + n);
            b->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchEventType type) {
                onButtonClick(sender, type);
            });
        }
        // Hair and cap land on the x of the horizontal design factor, the rest keep the
        // vertical one they started from (the same under the fixed design resolution).
        const float x = c <= kCap ? rw / 2 - 20 * sx : rw / 2 - 20 * sy;
        b->runAction(eng::Sequence::create(eng::MoveTo::create(1.0f, {x, sy * y})));
        y = static_cast<int>(y - b->getContentSize().height);
    }
}

// ---- touches ----------------------------------------------------------------------------------

bool dressup_view::onTouchBegan(eng::Touch* touch, eng::Event*) {
    eng::Director::get().convertToGL(touch->getLocationInView());
    // The column's hint gives way to the child's own finger.
    if (eng::Node* column = categoryButtons[1] ? categoryButtons[1]->getParent() : nullptr)
        column->stopActionByTag(kTabNudgeTag);
    return true;
}

void dressup_view::onTouchMoved(eng::Touch* touch, eng::Event*) {
    eng::Director::get().convertToGL(touch->getLocationInView());
}

void dressup_view::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = eng::Director::get().convertToGL(touch->getLocationInView());
    eng::log("panel_point[%d]=Vec2(POSX*%.2f,POSY*%.2f);", panelPointCount, p.x, p.y);
    ++panelPointCount;
}

void dressup_view::onButtonClick(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    lastTag = static_cast<eng::Node*>(sender)->getTag();
    eng::log("dressup tag %d", lastTag);

    if (lastTag >= 1 && lastTag <= kCategories) {
        const int c = lastTag;
        panel_go_outside(0);
        itemLists[c]->setVisible(true);
        dropItems(c, false);
        return;
    }
    if (lastTag < 11 || lastTag > 10 * kCategories + kItems) return;
    const int c = (lastTag - 1) / 10, n = lastTag - 10 * c;
    if (itemLists[c]->getPositionX() != kItemListX * app::posX()) return;
    if (itemSelected[c - 1][n])
        takeOff(c, n);
    else
        putOn(c, n);
}

void dressup_view::putOn(int c, int n) {
    bool* row = itemSelected[c - 1];
    for (int k = 1; k <= kItems; ++k) row[k] = false;
    row[n] = true;
    counter(c) = n;
    if (eng::Random::get().intInRange(1, 3) == 2) Appriciation();
    frame::playEffect("tool_particle.mp3");
    if (c == kNecklace) eng::log("char_necklash tag...... %d", n);

    spark->resetSystem();
    switch (c) {
        case kHair:
            spark->setPosition(hair->getPosition());
            break;
        case kCap:
            spark->setPosition(cap->getPosition());
            break;
        case kEarrings:
            spark->setPosition(earrings->getPosition());
            break;
        case kNecklace:
            spark->setPosition(pt(356.05f, 710.67f));
            break;
        case kShoes:
            spark->setPosition(shoes->getPosition());
            break;
        case kDress:
            spark->setPosition(pt(356.05f, 621.82f));
            break;
        default:
            spark->setPosition(scarf->getPosition());
            break;
    }

    const std::string worn = fmt(info(c).worn, n);
    switch (c) {
        case kHair:
            hair->setTexture(worn);
            break;
        case kNecklace:
            setNeckless(n);
            break;
        case kDress:
            dress->setTexture(worn);
            break;
        default: {
            eng::Sprite* s = c == kCap        ? cap
                             : c == kEarrings ? earrings
                             : c == kShoes    ? shoes
                                              : scarf;
            s->setVisible(true);
            s->setTexture(worn);
        }
    }
}

// Hair and dress go back to their default pictures; the other five are hidden.
void dressup_view::takeOff(int c, int n) {
    frame::playEffect(frame::kTapButton);
    counter(c) = 0;
    itemSelected[c - 1][n] = false;
    switch (c) {
        case kHair:
            hair->setTexture(fmt("dressup_char_%d_hair.png", which_character));
            break;
        case kCap:
            cap->setVisible(false);
            break;
        case kEarrings:
            earrings->setVisible(false);
            break;
        case kNecklace:
            necklace->setVisible(false);
            break;
        case kShoes:
            shoes->setVisible(false);
            break;
        case kDress:
            dress->setTexture("character_default_dress.png");
            break;
        default:
            scarf->setVisible(false);
            break;
    }
}

void dressup_view::panel_go_outside(float) {
    frame::playEffect(frame::kTapButton);
    // Only the pulse stops: tabs still falling in keep falling, or they stay out of reach.
    for (int c = 1; c <= kCategories; ++c) categoryButtons[c]->stopActionByTag(kTabPulseTag);
    const double s = app::posMean();
    eng::Action* pulse = eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.7f, static_cast<float>(1.07 * s)),
                              eng::ScaleTo::create(0.7f, static_cast<float>(s))));
    pulse->setTag(kTabPulseTag);
    categoryButtons[lastTag]->runAction(pulse);
    for (auto& row : itemSelected)
        for (bool& flag : row) flag = false;
    for (int c = 1; c <= kCategories; ++c) {
        itemLists[c]->stopAllActions();
        itemLists[c]->setVisible(false);
    }
}

// A new picture each time: drawn above the blush (same z, added later).
void dressup_view::setNeckless(int n) {
    if (necklace) characterLayer->removeChild(necklace);  // stops its actions
    necklace = eng::Sprite::create("dressup_use_necklash_1.png");
    necklace->setPosition(pt(kNecklaceAt));
    necklace->setScale(app::posX(), app::posY());
    characterLayer->addChild(necklace, kNecklaceZ);
    necklace->setVisible(true);
    necklace->setTexture(fmt(info(kNecklace).worn, n));
}
