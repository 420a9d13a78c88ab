// Spa scene set-up, tool bar paging, the blink and the per-frame view scale.
#include "activities/spa/Spa.h"

#include <string>

#include "bridge/BridgeClass.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Ease.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "screens/ScreenFrame.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"

using frame::fmt;
using frame::picture;
using spa::pt;
using spa::tall;

Spa_View* Spa_View::create() { return frame::create<Spa_View>(); }
eng::Scene* Spa_View::createScene() { return frame::createScene<Spa_View>(); }
Spa_View::~Spa_View() = default;

void Spa_View::Touch_Enable() { frame::setInput(true); }
void Spa_View::Touch_Disable() { frame::setInput(false); }
void Spa_View::Tap_Sound() { frame::playEffect(frame::kTapButton); }
void Spa_View::Appriciation() { frame::praise(); }
void Spa_View::Entry_Sound() { frame::playEffect(""); }
void Spa_View::Start_Vocal() { frame::playEffect(""); }

// The order of set-up matters: characterLayer needs its final scale before face() is used, the
// held copies must exist before addParticles hangs emitters on them, and children with equal
// z-order draw in the order in which they are added.
bool Spa_View::init() {
    if (!eng::Layer::init()) return false;

    frame::showHomeBanner();
    BridgeClass::showAd();
    app::resetMakeover();
    how_open = 1;
    frame::embedOverlay<setting_panel>(this, spa_setting);

    pointLogIndex = currentPage = currentTool = rubbedPoints = 0;
    eyeMasksPlaced = hairsPlucked = cucumbersPlaced = pimplesRemoved = 0;
    rubSoundPlaying = false;

    const eng::Size win = eng::Director::get().getWinSize();
    background = picture("Spa_BG.png", {win.width / 2, win.height / 2}, spa::plain());
    addChild(background, 0);

    // Shrunk about the girl's centre, so that the face stays where the design puts it (about
    // its bottom edge it sank 80 points below everything placed on it).
    characterLayer = eng::Layer::create();
    addChild(characterLayer, 0);
    const float centreY = pt(0, kFaceCentreY).y;
    // The anchor is a fraction of the layer's height and the position is the same point in units,
    // so at scale 1 nothing moves. A centre at 600 in a layer 1000 high gives an anchor of 0.6.
    characterLayer->setAnchorPoint({0, centreY / characterLayer->getContentSize().height});
    characterLayer->setPosition(0, centreY);
    // Comes before the first call of face(), which reads this transform; pictures placed beside
    // the layer would not follow a later change. A point 100 above the centre then lands 85 above
    // it.
    if (isIphon5) characterLayer->setScaleY(0.85f);
    addFace();

    // The mask belongs to this layer and not to characterLayer, so its place on the face has to be
    // worked out with face().
    faceMask = picture("Char_Mask_Sop.png", face(396, 535), tall());
    addChild(faceMask, 0);
    faceMask->setOpacity(0);
    faceMask->setVisible(false);

    addToolBar();

    static constexpr eng::Vec2 kDropAt[kDrops] = {{307, 689}, {380, 664}, {451, 698}, {415, 608},
                                                  {378, 528}, {283, 485}, {308, 427}, {464, 488},
                                                  {512, 516}, {421, 507}};
    for (int i = 0; i < kDrops; ++i) {
        waterDropPoints[i] = face(kDropAt[i]);
        eng::Sprite* drop = picture("Water_Drop.png", waterDropPoints[i], tall(0.8f));
        addChild(drop, 2);
        // The loop below changes opacity and position but not visibility, so the drops run unseen
        // and setVisible alone can show or hide them.
        drop->setVisible(false);
        // The random number becomes 0 to 1, so a fall takes 1 to 2 seconds; a draw of 2147483648
        // gives about 1.5. Different lengths keep the drops out of step.
        const float d = 1 + static_cast<float>(eng::Random::get().u32() / 4294967295.0);
        // Each round turns the drop opaque, lets it fall 30 units, makes it transparent and puts
        // it back at its start. The return happens while it is transparent, so the jump is not
        // seen, and it is absolute, so no drift builds up.
        drop->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::FadeTo::create(0, 255), eng::MoveBy::create(d, {0, -30}),
            eng::FadeTo::create(0, 0), eng::MoveTo::create(0, waterDropPoints[i]))));
        waterDrops[i] = drop;
    }

    Hidden_PointGet();
    for (int i = 0; i < kRubPoints; ++i) {
        hiddenPoints[i] = picture("CloseNormal.png", Hidden_Point_Location[i], tall(0.8f));
        // Behind the background at z-order 0; these sprites mark points and are not meant to be
        // part of the picture.
        addChild(hiddenPoints[i], -2);
    }

    // As large as the window and centred in it, so that it covers the whole scene. At z-order 1 it
    // lies over the face and under the tool bar.
    snapshot =
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    snapshot->setPosition(win.width / 2, win.height / 2);
    addChild(snapshot, 1);
    // Fully transparent, so the face shows through until something is drawn into it.
    snapshot->clear(0, 0, 0, 0);

    closedEyes = picture(fmt("Character_%d_EyeBlink.png", which_character),
                         face(393, 562 - static_cast<float>(Iphon_POS)), tall());
    // Shares z-order 1 with the snapshot but is added later, so the closed lids draw over it.
    addChild(closedEyes, 1);
    closedEyes->setVisible(false);

    trailDot = picture("dummy_dot.png", pt(200, 540), spa::plain());
    addChild(trailDot, -1);

    // Parked off screen, behind everything and hidden, so it has no visible effect at set-up.
    hitDot = picture("CloseNormal.png", spa::offScreen(), tall(1.8f));
    addChild(hitDot, -5);
    hitDot->setVisible(false);

    // The brush gets no parent here, so this reference is what keeps it alive; the other sprites
    // are kept by the scene graph.
    brush = eng::RefPtr<eng::Sprite>(eng::Sprite::create("CloseNormal.png"));
    // Copy blending replaces the target's pixels instead of mixing with them. Together with
    // opacity 0 this makes the brush an eraser: what it is drawn over becomes transparent.
    brush->setBlendFunc(eng::BlendFunc::Copy);
    brush->setOpacity(0);

    addHeldCopies();
    // Stored in this layer's space, ready to compare with or assign to sprites outside
    // characterLayer.
    cucumberSlots[0] = face(kLeftSlot);
    cucumberSlots[1] = face(kRightSlot);
    addParticles();

    hintArrow = picture("HInt_arrow.png", spa::offScreen(), tall(0.5f));
    hintArrow->setRotation(-50);
    hintArrow->setAnchorPoint({0, 0.5f});
    // Above the held tools at 4 and 10, but below the completion sparkle at 20.
    addChild(hintArrow, 15);
    hopHint();

    EyeBlink();

    // viewScale shrinks the layer towards its top edge. Our layers anchor at their position, so
    // the layer moves to the top centre with the anchor to stay where it was drawn.
    setAnchorPoint({0.5f, 1});
    setPosition(win.width / 2, win.height);
    // Runs every frame, so a change in the scale the bridge reports is picked up without a further
    // call.
    schedule([this](float) { viewScale(); }, "viewScale");

    frame::addTouchListener(this, &Spa_View::onTouchBegan, &Spa_View::onTouchMoved,
                            &Spa_View::onTouchEnded);
    Touch_Enable();
    return true;
}

// Turns a design point on the face into this layer's space, including the shrinking of
// characterLayer. Use it for things placed beside that layer; its own children take plain pt(), or
// the scale would be applied twice.
eng::Vec2 Spa_View::face(eng::Vec2 design) const {
    return characterLayer->nodeToParentTransform().apply(pt(design));
}

// The part must be a direct child of characterLayer, because its position is read as a point in
// that layer's space.
eng::Vec2 Spa_View::onFace(const eng::Sprite* part) const {
    return characterLayer->nodeToParentTransform().apply(part->getPosition());
}

// The same conversion for a whole box. The result can be tested against touchPoint, just like the
// boxes of this layer's direct children.
eng::Rect Spa_View::faceBox(const eng::Sprite* part) const {
    return characterLayer->nodeToParentTransform().applyRect(part->getBoundingBox());
}

void Spa_View::addFace() {
    struct Part {
        // A pointer to the field that receives the sprite, so one loop can both create the parts
        // and fill the named members.
        eng::Sprite* Spa_View::*member;
        // Null for the girl, whose file name depends on which_character and so cannot stand in a
        // constant table.
        const char* file;
        float x, y;
        bool mirrored;
    };
    // The parts share z-order 0, so the row order is the drawing order: the eye white and eyeball
    // lie behind the girl's picture, the dirt mask and features in front of it.
    static constexpr Part kFace[] = {
        {&Spa_View::eyeWhite, "Spa_Char_EyeWhite.png", 395, 555, false},
        {&Spa_View::eyeBall, "Spa_Char_Ball.png", 397, 560, false},
        {&Spa_View::girl, nullptr, 383, 517, false},
        {&Spa_View::dirtMask, "Char_Mask_Durt.png", 400, 536, false},
        {&Spa_View::eyeBrow, "Spa_Char_Brow.png", 399, 616, false},
        {&Spa_View::eyeLash, "Spa_Char_Lash.png", 397, 567, false},
        {&Spa_View::lips, "Spa_Char_Lips.png", 395, 414, false},
        {&Spa_View::dirtLeft, "Char_DirtL.png", 298, 508, false},
        {&Spa_View::dirtRight, "Char_DirtR.png", 488, 508, false},
        {&Spa_View::dirtNose, "Char_DirtNose.png", 394, 487, false},
        {&Spa_View::darkCircleLeft, "Char_Black_CircleL.png", 303, 532, true},
        {&Spa_View::darkCircleRight, "Char_Black_CircleR.png", 494, 532, false},
    };
    const std::string girlFile = fmt("Girl_%d_Spa_char.png", which_character);
    for (const Part& p : kFace) {
        // girlFile is declared outside the loop so that the pointer from c_str() stays valid
        // during this call.
        eng::Sprite* s = picture(p.file ? p.file : girlFile.c_str(), pt(p.x, p.y), spa::plain());
        s->setFlippedX(p.mirrored);
        characterLayer->addChild(s, 0);
        this->*p.member = s;
    }

    static constexpr eng::Vec2 kPimpleAt[kPimples] = {{300, 478}, {375, 372}, {505, 447},
                                                      {514, 504}, {365, 648}, {474, 689}};
    static constexpr eng::Vec2 kHairsLeft[kHairsPerSide] = {{325, 621}, {307, 631}, {286, 636},
                                                            {264, 636}, {305, 614}, {285, 622}};
    static constexpr eng::Vec2 kHairsRight[kHairsPerSide] = {{457, 612}, {476, 632}, {505, 636},
                                                             {531, 633}, {518, 627}, {493, 616}};
    // One loop fills the pimples and both rows of brow hairs, so it relies on kPimples and
    // kHairsPerSide being equal; each table has six points.
    for (int i = 0; i < kPimples; ++i) {
        // These three point arrays are in characterLayer's space, unlike waterDropPoints and
        // cucumberSlots, which went through face(). Convert them before comparing with a touch in
        // this layer.
        pimplePoints[i] = pt(kPimpleAt[i]);
        browHairPointsLeft[i] = pt(kHairsLeft[i]);
        browHairPointsRight[i] = pt(kHairsRight[i]);
        pimples[i] = picture("Character_pimpal.png", pimplePoints[i], tall());
        characterLayer->addChild(pimples[i], 0);
        browHairsLeft[i] = picture(fmt("EyeBro_Cut_L%d.png", i + 1), browHairPointsLeft[i], tall());
        characterLayer->addChild(browHairsLeft[i], 2);
        browHairsRight[i] =
            picture(fmt("EyeBro_Cut_R%d.png", i + 1), browHairPointsRight[i], tall());
        characterLayer->addChild(browHairsRight[i], 0);
    }
}

void Spa_View::addToolBar() {
    // The panel and the pages share z-order 2, with the pages added later, so the tools lie on the
    // panel; the arrows at 3 stay on top while a page slides beneath them.
    toolPanel = picture("Makeup_tool_panel.png", pt(384, 95), spa::plain());
    addChild(toolPanel, 2);
    nextArrow = picture("Makeup_next.png", pt(668, 80), spa::plain());
    // The anchor is also the pivot for the turn and the shrink in tapArrow: the left edge for this
    // arrow, the right edge for prevArrow.
    nextArrow->setAnchorPoint({0, 0.5f});
    addChild(nextArrow, 3);
    prevArrow = picture("Makeup_next.png", pt(100, 80), spa::plain());
    prevArrow->setAnchorPoint({1, 0.5f});
    prevArrow->setFlippedX(true);
    // tapArrow needs an opacity above 250, so at 150 the arrow refuses taps; that keeps
    // currentPage from dropping below 0 on the first page.
    prevArrow->setOpacity(150);
    addChild(prevArrow, 3);

    for (int p = 0; p < kPages; ++p) {
        pageLayers[p] = eng::Layer::create();
        addChild(pageLayers[p], 2);
        // A page waits one slide distance to the right, the same unscaled 768 that Next_Layer and
        // Previous_Layer use.
        pageLayers[p]->setPosition(768, 0);
    }
    // Each turn moves just the page that leaves and the one that enters, so the pages ahead must
    // already stand on the right.
    pageLayers[currentPage]->setPosition(0, 0);

    struct Item {
        eng::Sprite* Spa_View::*member;
        // Index into pageLayers; x and y are design points within that page and match the screen
        // once the page rests at 0.
        int page;
        const char* file;
        float x, y;
        uint8_t opacity;
        bool mirrored;
        float k;  // of the tall scale
    };
    // Rows of one page draw in this order, so a plate has to come before what lies on it: plate A
    // before the eye masks, plate B before the cucumbers, the powder before its sponge.
    static constexpr Item kItems[] = {
        {&Spa_View::panelSoap, 0, "Panal_Soap_Fill.png", 160, 111, 255, false, 1},
        {&Spa_View::panelTowelA, 0, "Panal_towel.png", 416, 112, 150, false, 1},
        {&Spa_View::panelShowerA, 0, "Panal_shower.png", 610, 161, 255, false, 1},
        {&Spa_View::panelPinkCream, 1, "Panal_Pink_Cream.png", 181, 131, 255, false, 1},
        {&Spa_View::panelPinkStick, 1, "Panal_Pink_Stick.png", 200, 134, 255, false, 1},
        {&Spa_View::panelTowelB, 1, "Panal_towel.png", 416, 112, 150, false, 1},
        {&Spa_View::panelShowerB, 1, "Panal_shower.png", 610, 161, 255, false, 1},
        {&Spa_View::panelBlueCream, 2, "Panal_Blue_Cream.png", 181, 131, 255, false, 1},
        {&Spa_View::panelBlueStick, 2, "Panal_Blue_Stick.png", 200, 134, 255, false, 1},
        {&Spa_View::panelTowelC, 2, "Panal_towel.png", 416, 112, 150, false, 1},
        {&Spa_View::panelShowerC, 2, "Panal_shower.png", 610, 161, 255, false, 1},
        {&Spa_View::panelPlateA, 3, "Panal_plate.png", 247, 109, 255, false, 1},
        {&Spa_View::panelEyeMaskLeft, 3, "Panal_EyeMask_L.png", 229, 118, 255, false, 1},
        {&Spa_View::panelEyeMaskRight, 3, "Panal_EyeMask_L.png", 263, 93, 255, true, 1},
        {&Spa_View::panelPimpleRemover, 3, "Panal_PimpleRemover.png", 497, 123, 255, false, 1},
        {&Spa_View::panelSteamer, 4, "Panal_steamer.png", 372, 180, 255, false, 1},
        {&Spa_View::panelClipper, 5, "Panal_Eyebro_Cliper1.png", 262, 107, 255, false, 1},
        {&Spa_View::panelCircleRemover, 5, "Panal_BlackCircle_Remover.png", 502, 113, 255, false,
         1},
        {&Spa_View::panelPowder, 6, "Panal_Powder.png", 230, 110, 255, false, 1},
        {&Spa_View::panelSponge, 6, "Panal_Powder_Spunch.png", 277, 99, 255, false, 1},
        {&Spa_View::panelPlateB, 6, "Panal_plate.png", 493, 112, 255, false, 1},
        {&Spa_View::panelCucumberLeft, 6, "Panal_Kukamber_L.png", 461, 119, 255, false, 0.8f},
        {&Spa_View::panelCucumberRight, 6, "Panal_Kukamber_L.png", 528, 111, 255, false, 0.8f},
    };
    for (const Item& it : kItems) {
        eng::Sprite* s = picture(it.file, pt(it.x, it.y), tall(it.k));
        s->setFlippedX(it.mirrored);
        s->setOpacity(it.opacity);
        pageLayers[it.page]->addChild(s, 0);
        // Stores the sprite in its named field; the rest of the class reaches it there without
        // searching the page.
        this->*it.member = s;
    }
}

// Creates the full-size copies of the tools once and parks them off screen, so that using one
// means moving an existing sprite and not loading a new one.
void Spa_View::addHeldCopies() {
    struct Held {
        eng::Sprite* Spa_View::*member;
        const char* file;
        // Both values in use, 4 and 10, lie above the arrows at 3, so a copy draws over the tool
        // bar.
        int z;
        // A copy with opacity 0 stays unseen even when it is moved onto the screen; its opacity
        // must be raised as well.
        uint8_t opacity;
        bool mirrored;
        float rotation;
    };
    // In the order they draw when their z-orders tie.
    static constexpr Held kHeld[] = {
        {&Spa_View::heldSoap, "Panal_Soap.png", 4, 255, false, 0},
        {&Spa_View::heldShower, "Use_shower.png", 4, 255, false, -30},
        {&Spa_View::heldTowel, "Use_towel.png", 4, 255, false, 0},
        {&Spa_View::heldPinkStick, "Panal_Pink_Stick.png", 4, 255, false, 0},
        {&Spa_View::heldBlueStick, "Panal_Blue_Stick.png", 4, 255, false, 0},
        {&Spa_View::heldEyeMaskLeft, "Char_Use_MaskL.png", 10, 0, false, 0},
        {&Spa_View::heldEyeMaskRight, "Char_Use_MaskL.png", 10, 0, true, 0},
        {&Spa_View::heldPimpleRemover, "Use_Pimple_Remover.png", 10, 255, false, 0},
        {&Spa_View::heldSteamer, "Use_steamer.png", 10, 0, false, 0},
        {&Spa_View::heldClipper, "Use_EyeClipper_1.png", 10, 255, false, 0},
        {&Spa_View::heldCircleRemover, "Use_EyeLighter_tool.png", 10, 255, false, 0},
        {&Spa_View::heldSponge, "Panal_Powder_Spunch.png", 10, 0, false, 0},
        {&Spa_View::heldCucumberLeft, "Panal_Kukamber_L.png", 10, 0, false, 0},
        {&Spa_View::heldCucumberRight, "Panal_Kukamber_R.png", 10, 0, false, 0},
    };
    for (const Held& h : kHeld) {
        eng::Sprite* s = picture(h.file, spa::offScreen(), tall());
        s->setOpacity(h.opacity);
        s->setFlippedX(h.mirrored);
        s->setRotation(h.rotation);
        addChild(s, h.z);
        this->*h.member = s;
    }
}

// Call it after addHeldCopies: three of the emitters become children of the held shower, steamer
// and sponge.
void Spa_View::addParticles() {
    const float sx = app::posX(), sy = app::posY();
    // Stops each emitter as soon as it is created, so that no effect plays during set-up; it has
    // to be restarted when needed.
    auto stopped = [](const char* file) {
        eng::ParticleSystem* p = eng::ParticleSystem::create(file);
        p->stopSystem();
        return p;
    };
    toolDoneParticle = stopped("MV_ToolCompleteParticle.plist");
    toolDoneParticle->setPosition(512, 384);
    toolDoneParticle->setScale(sx, sy);
    addChild(toolDoneParticle, 20);

    showerParticle = stopped("Shower_Particle.plist");
    showerParticle->setPosition(7, 176);
    showerParticle->setScale(-sx, sy);  // mirrored with the spray
    // As a child, the spray follows the shower and shares its tilt, and its position is counted in
    // the shower's picture. The -1 puts it behind that picture.
    heldShower->addChild(showerParticle, -1);

    pimpleParticle = stopped("New_pimple.plist");
    pimpleParticle->setPosition(7, 176);
    pimpleParticle->setScale(sx, sy);
    // Belongs to this layer and not to a tool, so it does not follow anything and has to be
    // positioned before each use.
    addChild(pimpleParticle, 10);

    steamParticle = stopped("steamParticle.plist");
    steamParticle->setPosition(71, 181);
    steamParticle->setScale(sx, sy);
    heldSteamer->addChild(steamParticle, 0);

    spongeGlow = stopped("Z_doorGlow.plist");
    const eng::Size sponge = heldSponge->getContentSize();
    // The content size is the unscaled picture size, which is also the space of its children, so
    // half of it is the centre at any scale: 120 by 80 gives (60, 40).
    spongeGlow->setPosition(sponge.width / 2, sponge.height / 2);
    heldSponge->addChild(spongeGlow, -1);
}

void Spa_View::onExit() {
    // The shower's spray loops until its finger lifts; a scene left meanwhile must not take the
    // loop along to the next screen.
    if (toolHeld && isShower(currentTool))
        eng::Audio::get().stopEffect(static_cast<int>(rubSoundId));
    eng::Layer::onExit();
}

// --- view scale, paging, blink, hint ------------------------------------------------------------

void Spa_View::viewScale() { setScaleY(BridgeClass::scaleMyView()); }

// Uses the same key as the schedule call in init, so one name stands for this job whichever of the
// two started it.
void Spa_View::ScaleCall() {
    schedule([this](float) { viewScale(); }, "viewScale");
}

// Returns true if the arrow took the tap and a page turn has begun. A tap outside it, a dimmed
// arrow or one still animating gives false and changes nothing.
bool Spa_View::tapArrow(eng::Sprite* arrow, bool next) {
    if (!arrow->getBoundingBox().containsPoint(touchPoint) || arrow->getOpacity() <= 250 ||
        arrow->getNumberOfRunningActions() > 0)
        return false;
    const float sx = app::posX(), sy = app::posY();
    Tap_Sound();
    Touch_Disable();
    // Input stays off for 0.7 s, the time of the page slide and also of the arrow's own animation
    // (0.2 + 0.2 + 0.2 + 0.1). Changing one of these times means changing the others.
    scheduleOnce([this](float) { Touch_Enable(); }, 0.7f, "Touch_Enable");
    // Runs while currentPage still names the page being left.
    ResetAll();
    if (next) {
        Tap_Sound();
        // The index changes before Next_Layer is called, which expects the new page and slides out
        // the one before it. From page 0 this gives 1 and lights prevArrow.
        currentPage += 1;
        prevArrow->setOpacity(255);
        // Dimming at the last page is what stops a further tap from raising currentPage beyond it.
        if (currentPage >= kLastPage) nextArrow->setOpacity(150);
    } else {
        currentPage -= 1;
        nextArrow->setOpacity(255);
        if (currentPage <= 0) prevArrow->setOpacity(150);
    }
    // The arrow turns by this angle and then by its negative, so the net rotation is zero and
    // repeated taps do not leave it tilted.
    const float turn = next ? 45.0f : -45.0f;
    arrow->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.2f, 0.9f * sx, 0.9f * sy * ScaleXY),
        eng::EaseBackOut::create(eng::RotateBy::create(0.2f, turn)),
        eng::EaseBackOut::create(eng::RotateBy::create(0.2f, -turn)),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, sx, sy * ScaleXY))));
    if (next)
        Next_Layer();
    else
        Previous_Layer();
    return true;
}

// Also true for a dimmed or animating arrow, where tapArrow returns false, so a caller can tell a
// tap on an idle arrow from a tap elsewhere.
bool Spa_View::onArrow() const {
    return nextArrow->getBoundingBox().containsPoint(touchPoint) ||
           prevArrow->getBoundingBox().containsPoint(touchPoint);
}

void Spa_View::Next_Layer() {
    // Expects the index already raised. The lower bound is 1 because the next line uses the page
    // before; at 1, page 0 goes to -768 and page 1 comes in to 0.
    if (currentPage > kLastPage || currentPage < 1) return;
    pageLayers[currentPage - 1]->runAction(eng::MoveTo::create(0.7f, {-768, 0}));
    pageLayers[currentPage]->runAction(eng::MoveTo::create(0.7f, {0, 0}));
}

void Spa_View::Previous_Layer() {
    // The mirror case with the index already lowered: the page after it must exist, so the last
    // page is refused. At 0, page 1 goes back to 768 and page 0 returns from the left.
    if (currentPage < 0 || currentPage >= kLastPage) return;
    pageLayers[currentPage + 1]->runAction(eng::MoveTo::create(0.7f, {768, 0}));
    pageLayers[currentPage]->runAction(eng::MoveTo::create(0.7f, {0, 0}));
}

void Spa_View::EyeBlink() {
    // Clears an earlier loop first, so calling this again does not run two blinks at once; it also
    // ends the state left by EyeBlink_Close.
    closedEyes->stopAllActions();
    // One round takes 2.5 s: the lids are shown for 0.5 s and hidden for 2 s. It begins with the
    // eyes closed.
    closedEyes->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::Show::create(), eng::DelayTime::create(0.5f),
                              eng::Hide::create(), eng::DelayTime::create(2))));
}

void Spa_View::EyeBlink_Close() {
    // Without this a running blink would reach its Hide step and open the eyes again. They now
    // stay closed until EyeBlink is called.
    closedEyes->stopAllActions();
    closedEyes->setVisible(true);
}

// Moves the arrow away without stopping its hop, which goes on out of sight; showHint deals with
// that.
void Spa_View::Hide_Hint() { hintArrow->setPosition(spa::offScreen()); }

void Spa_View::hopHint() {
    // Two hops of height 5 per second with no sideways travel, so each round ends where it started
    // and the arrow stays at its point.
    hintArrow->runAction(eng::RepeatForever::create(eng::JumpBy::create(1, {0, 0}, 5, 2)));
}

void Spa_View::showHint(eng::Vec2 p) {
    // The hop adds its own change to wherever the arrow is; carried over from the parking
    // point (float steps of 8 at 1e8) it would land up to 8 points off p. A fresh hop starts at p.
    hintArrow->stopAllActions();
    // Set between stopping and restarting, because the jump takes its base from where the arrow
    // stands when it starts.
    hintArrow->setPosition(p);
    hopHint();
}
