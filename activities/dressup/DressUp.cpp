#include "activities/dressup/DressUp.h"

#include <optional>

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
constexpr int kTabPulseTag = 1;      // the action tag of the chosen tab's pulse
constexpr int kTabNudgeTag = 2;      // the tab column's one hint that it scrolls
constexpr int kTabGap = 19;          // design points between two tabs
constexpr float kNudge = 70;         // design points the hint scrolls the column

// Per category c (entry c - 1) everything the category does: its thumbnail and worn pictures,
// the set-up log line of its items, the starting row y of its drop-in (column coordinates, before
// POSY), the girl's picture it changes, what that shows when nothing is worn, where the spark
// fires, and the makeup choice that wins over its counter at set-up.
struct CategoryInfo {
    const char* thumb = nullptr;
    const char* worn = nullptr;
    const char* logLine = nullptr;
    int firstRowY = 0;
    eng::Sprite* dressup_view::*picture = nullptr;
    eng::Vec2 at{};  // the picture's place in characterLayer (design points) and its z-order
    int z = 0;
    // Taken off, and at set-up, the picture shows this ("%d": the girl); null: it is hidden
    // instead (and holds worn item 1).
    const char* bare = nullptr;
    // The spark's design point on a put-on; none: the picture's own position.
    std::optional<eng::Vec2> sparkAt{};
    const char* makeupKey = nullptr;  // null: the counter alone
    // A put-on replaces the picture by a new one (setNeckless) and logs it.
    bool newPicture = false;
    // The items land on the x of the horizontal design factor, the others keep the vertical one
    // they started from (the same under the fixed design resolution).
    bool landOnPosX = false;
};
constexpr CategoryInfo kCategory[dressup_view::kCategories] = {
    {.thumb = "dressup_thumb_hair_%d.png",
     .worn = "dressup_use_hair_%d.png",
     .logLine = "hairrr_item[%d] tag %d",
     .firstRowY = 2050,
     .picture = &dressup_view::hair,
     .at = {346.061f, 811.508f},
     .z = 6,
     .bare = "dressup_char_%d_hair.png",
     .makeupKey = "Hair",
     .landOnPosX = true},
    {.thumb = "dressup_thumb_cap_%d.png",
     .worn = "dressup_use_cap_%d.png",
     .logLine = "cap_item[%d] tag %d",
     .firstRowY = 1150,
     .picture = &dressup_view::cap,
     .at = {357.04f, 872.41f},
     .z = 6,
     .landOnPosX = true},
    {.thumb = "dressup_thumb_earring_%d.png",
     .worn = "dressup_use_earring_%d.png",
     .logLine = "earing_item[%d] tag %d",
     .firstRowY = 1550,
     .picture = &dressup_view::earrings,
     .at = {347, 782},
     .z = 7,
     .makeupKey = "EarRing"},
    {.thumb = "dressup_thumb_necklash_%d.png",
     .worn = "dressup_use_necklash_%d.png",
     .logLine = "necklash_item[%d] tag %d",
     .firstRowY = 1300,
     .picture = &dressup_view::necklace,
     .at = {346, 719},
     .z = 5,
     .sparkAt = eng::Vec2{356.05f, 710.67f},
     .makeupKey = "NackLace",
     .newPicture = true},
    {.thumb = "dressup_thumb_shoes_%d.png",
     .worn = "dressup_use_shoes_%d.png",
     .logLine = "sandle_item[%d] tag %d",
     .firstRowY = 2050,
     .picture = &dressup_view::shoes,
     .at = {378, 180.54f},
     .z = 2},
    {.thumb = "dressup_thumb_dress_%d.png",
     .worn = "dressup_use_dress_%d.png",
     .logLine = "dress_item[%d] tag %d",
     .firstRowY = 3000,
     .picture = &dressup_view::dress,
     .at = {339.07f, 432.13f},
     .z = 2,
     .bare = "character_default_dress.png",
     .sparkAt = eng::Vec2{356.05f, 621.82f}},
    {.thumb = "dressup_thumb_skaf_%d.png",
     .worn = "dressup_use_skaf_%d.png",
     .logLine = "skaf_item[%d] tag %d",
     .firstRowY = 2800,
     .picture = &dressup_view::scarf,
     .at = {366.02f, 630.8f},
     .z = 6},
};

// Needs c in 1..7. There is no check, and 0 would read in front of the table.
const CategoryInfo& info(int c) { return kCategory[c - 1]; }

// A makeup choice carried over from the makeup activity. The title screen creates all nine keys
// before any other screen runs; a key that is still missing counts as "nothing chosen" rather
// than ending the game.
int carried(const char* key) {
    // A lookup with find, because indexing a map with a missing key would insert an entry.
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
    // The order matters: the background paints over the buttons drawn by the first pass, then the
    // girl goes on top of it. The null checks cover a call made before the pictures exist.
    target.visitInto(this);
    if (background) target.visitInto(background);
    if (characterLayer) target.visitInto(characterLayer);
}
// Needs init to have run, since the listener pointer is null until then.
void dressup_view::touch_on(float) { touchListener->setEnabled(true); }
void dressup_view::touch_off(float) { touchListener->setEnabled(false); }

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
    for (int c = 1; c <= kCategories; ++c) itemLists[c]->setVisible(c == app::kHair);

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
    addWorn(app::kHair);
    lips = add(fmt("dressup_char_%d_lips.png", girl), {348, 778}, 2, true);
    if (int v = carried("Lips"); v > 0) lips->setTexture(fmt("dressup_lips_use_%d.png", v));
    for (int c : {app::kDress, app::kShoes, app::kCap, app::kScarf, app::kNecklace, app::kEarrings})
        addWorn(c);
    // Blush picture 1 shows even when none was chosen.
    blush = add("dressup_blush_use_1.png", {347.06f, 790.54f}, 5, true);
    if (int v = carried("Blush"); v > 0) wear(blush, "dressup_blush_use_%d.png", v);
    eyeShadow = add("dressup_eyeshadow_use_1.png", {346.06f, 823.49f}, 3, false);
    if (int v = carried("EyeShadow"); v > 0) wear(eyeShadow, "dressup_eyeshadow_use_%d.png", v);
    eyeLash = add("dressup_eyelash_use_1.png", {347.06f, 824.49f}, 4, false);
    if (int v = carried("EyeLash"); v > 0) wear(eyeLash, "dressup_eyelash_use_%d.png", v);
}

// Category c's picture on the girl, from its row: its bare picture, or worn item 1 hidden; then
// the makeup's choice of its key when there is one, else the worn item of its counter (nothing
// when both are 0).
void dressup_view::addWorn(int c) {
    const CategoryInfo& row = info(c);
    eng::Sprite* s = frame::picture(row.bare ? fmt(row.bare, which_character) : fmt(row.worn, 1),
                                    pt(row.at), {app::posX(), app::posY()});
    characterLayer->addChild(s, row.z);
    s->setVisible(row.bare != nullptr);
    this->*row.picture = s;
    int v = row.makeupKey ? carried(row.makeupKey) : 0;
    if (v <= 0) v = app::wardrobeCounter(c);
    if (v <= 0) return;
    s->setVisible(true);
    s->setTexture(fmt(row.worn, v));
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
        eng::debug("left_item[%d] tag %d", c, c);
        tab->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchEventType type) {
            onButtonClick(sender, type);
        });
        tab->runAction(eng::Sequence::create(eng::MoveTo::create(1.0f, {x, sy * y})));
        y = static_cast<int>(y - (tab->getContentSize().height + kTabGap * sy));
    }
    const eng::Size first = categoryButtons[1]->getContentSize();
    column->setInnerContainerSize(
        eng::Size{first.width, kCategories * (first.height + kTabGap * sy)});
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
    // Must be stored before dropItems, which adds the new buttons to this column.
    itemLists[c] = list;
    dropItems(c, true);
    // Ten rows as high as item 1, which exists only after dropItems has run.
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
            eng::debug(info(c).logLine, n, 10 * c + n);
            b->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchEventType type) {
                onButtonClick(sender, type);
            });
        }
        const float x = info(c).landOnPosX ? rw / 2 - 20 * sx : rw / 2 - 20 * sy;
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
    eng::debug("panel_point[%d]=Vec2(POSX*%.2f,POSY*%.2f);", panelPointCount, p.x, p.y);
    ++panelPointCount;
}

void dressup_view::onButtonClick(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    lastTag = static_cast<eng::Node*>(sender)->getTag();
    eng::debug("dressup tag %d", lastTag);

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
    const CategoryInfo& row = info(c);
    bool* flags = itemSelected[c - 1];
    for (int k = 1; k <= kItems; ++k) flags[k] = false;
    flags[n] = true;
    app::wardrobeCounter(c) = n;
    if (eng::Random::get().intInRange(1, 3) == 2) Appriciation();
    frame::playEffect("tool_particle.mp3");
    if (row.newPicture) eng::debug("char_necklash tag...... %d", n);

    spark->resetSystem();
    spark->setPosition(row.sparkAt ? pt(*row.sparkAt) : (this->*row.picture)->getPosition());
    if (row.newPicture) {
        setNeckless(n);
    } else {
        eng::Sprite* s = this->*row.picture;
        s->setVisible(true);
        s->setTexture(fmt(row.worn, n));
    }
}

// Hair and dress go back to their bare pictures; the other five are hidden.
void dressup_view::takeOff(int c, int n) {
    const CategoryInfo& row = info(c);
    frame::playEffect(frame::kTapButton);
    app::wardrobeCounter(c) = 0;
    itemSelected[c - 1][n] = false;
    eng::Sprite* s = this->*row.picture;
    if (row.bare)
        s->setTexture(fmt(row.bare, which_character));
    else
        s->setVisible(false);
}

void dressup_view::panel_go_outside(float) {
    frame::playEffect(frame::kTapButton);
    // Only the pulse stops: tabs still falling in keep falling, or they stay out of reach.
    for (int c = 1; c <= kCategories; ++c) categoryButtons[c]->stopActionByTag(kTabPulseTag);
    const double s = app::posMean();
    // One cycle lasts 1.4 s: with a mean factor of 1 the tab grows to 1.07 and shrinks back to 1.
    // Both axes get the same factor.
    eng::Action* pulse = eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.7f, static_cast<float>(1.07 * s)),
                              eng::ScaleTo::create(0.7f, static_cast<float>(s))));
    pulse->setTag(kTabPulseTag);
    // lastTag must be a tab number here; onButtonClick checks that before it calls.
    categoryButtons[lastTag]->runAction(pulse);
    // Counters and worn pictures stay as they are. An item already worn therefore counts as not
    // chosen, and its first tap after a tab change puts it on again; the second takes it off.
    for (auto& row : itemSelected)
        for (bool& flag : row) flag = false;
    for (int c = 1; c <= kCategories; ++c) {
        // Stops actions on the column itself; the falls run on the buttons.
        itemLists[c]->stopAllActions();
        itemLists[c]->setVisible(false);
    }
}

// A new picture each time: drawn above the blush (same z, added later).
void dressup_view::setNeckless(int n) {
    if (necklace) characterLayer->removeChild(necklace);  // stops its actions
    necklace = eng::Sprite::create("dressup_use_necklash_1.png");
    necklace->setPosition(pt(info(app::kNecklace).at));
    necklace->setScale(app::posX(), app::posY());
    characterLayer->addChild(necklace, info(app::kNecklace).z);
    necklace->setVisible(true);
    necklace->setTexture(fmt(info(app::kNecklace).worn, n));
}
