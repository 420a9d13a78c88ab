// Spa touch handling: picking a tool up from the bar, dragging it over the face (the eraser
// stroke that lets a mask show through, the rub sounds), and returning it when the finger lifts.
#include <cstdio>

#include "activities/spa/SpaTools.h"
#include "bridge/BridgeClass.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "screens/ScreenFrame.h"

using spa::pt;
using spa::ptX;

void Spa_View::readTouch(eng::Touch* touch) {
    const eng::Vec2 gl = eng::Director::get().convertToGL(touch->getLocationInView());
    touchPoint = convertToNodeSpace(gl);
    pageTouchPoint = pageLayers[currentPage]->convertToNodeSpace(gl);
}

void Spa_View::Sound_Allow() { rubSoundPlaying = false; }
void Spa_View::Soap_Textuer_Change() { panelSoap->setTexture("Panal_Soap_Fill.png"); }
void Spa_View::Eyeliper_Texture() {
    clipperBusy = false;
    heldClipper->setTexture("Use_EyeClipper_1.png");
}

// --- touch began ----------------------------------------------------------------------------

bool Spa_View::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Both points are already in the space the bar is drawn in, banner scale and all: nothing
    // is added for the banner.
    readTouch(touch);
    // A touch on an arrow ends here, turned or not. The arrows reach over the edge of the showers
    // and the soap: a tool taken from the page sliding in would miss its touch end (input is off
    // for the turn) and stay in the hand, the shower's loop playing, until the next touch; and a
    // tap on the dimmed arrow would start a mask nobody asked for.
    bool turned = tapArrow(nextArrow, true);
    turned = tapArrow(prevArrow, false) || turned;
    if (turned || toolHeld || onArrow()) return true;
    pickUp();
    return true;
}

bool Spa_View::pickUp() {
    for (int id = kNoTool + 1; id < kToolCount; ++id) {
        const ToolRow& t = toolRow(id);
        eng::Sprite* panel = this->*t.panel;
        if (t.page != currentPage || panel->getOpacity() != 255 ||
            !panel->getBoundingBox().containsPoint(pageTouchPoint))
            continue;
        pickUpTool(id);
        return true;
    }
    if (currentPage == kCucumberPage) takePlacedCucumber();
    return false;
}

void Spa_View::pickUpTool(int id) {
    const ToolRow& t = toolRow(id);
    if (t.shutsEyes) EyeBlink_Close();
    Tap_Sound();
    toolHeld = true;
    currentTool = id;
    if (t.take && !(this->*t.take)()) return;

    eng::Sprite* held = this->*t.held;
    if (t.bar) {
        (this->*t.bar)->setOpacity(0);
        held->setOpacity(255);
    }
    held->setPosition(touchPoint + pt(t.holdAtPickUp.value_or(t.hold)));
    if (t.tipScale > 0) hitDot->setScale(t.tipScale * app::posX());
    // The shower sprays from its first move on: from the bar its spray would already reach the
    // mask's lower edge and rinse a mask still being applied.
    if (t.tip && !isShower(id)) {
        const eng::Vec2 tip = t.tipAtPickUp.value_or(*t.tip);
        hitDot->setPosition(held->getPosition() + (t.tipInXUnits ? ptX(tip.x, tip.y) : pt(tip)));
    }
}

bool Spa_View::maskStart(const char* picture) {
    // A mask on the face, fully applied (254) or being applied (255), is left as it is.
    if (faceMask->getOpacity() > 253) return false;
    ResetAll();
    faceMask->setTexture(picture);
    faceMask->setVisible(true);
    faceMask->setOpacity(255);
    // The snapshot is the face as drawn without the banner scale; the brushes then cut the mask
    // free where the player rubs.
    unschedule("viewScale");
    setScaleY(1);
    snapshot->begin();
    snapshot->visitInto(characterLayer);
    snapshot->end();
    // The banner scale is back before the frame is drawn: the face never shows at full height.
    setScaleY(BridgeClass::scaleMyView());
    scheduleOnce([this](float) { ScaleCall(); }, 0.000001f, "ScaleCall");
    return true;
}

void Spa_View::takePlacedCucumber() {
    // Only a slice that lies on an eye counts: a slice that went back to the bar stays at its
    // panel picture, invisible, and taking it "off" again would count the eye items below zero.
    auto onEye = [this](eng::Sprite* slice) {
        const eng::Vec2 p = slice->getPosition();
        return slice->getBoundingBox().containsPoint(touchPoint) &&
               (p == face(kLeftSlot) || p == face(kRightSlot));
    };
    eng::Sprite* slice = nullptr;
    eng::Sprite* panel = nullptr;
    if (onEye(heldCucumberLeft)) {
        slice = heldCucumberLeft;
        panel = panelCucumberLeft;
    } else if (onEye(heldCucumberRight)) {
        slice = heldCucumberRight;
        panel = panelCucumberRight;
    } else {
        return;
    }
    Tap_Sound();
    if (slice->getPosition() == face(kLeftSlot))
        cucumberSlots[0] = face(kLeftSlot);
    else
        cucumberSlots[1] = face(kRightSlot);
    cucumbersPlaced -= 1;
    if (cucumbersPlaced == 0) EyeBlink();
    unschedule("Kakumber_Done");
    back(slice, panel);
}

// --- touch moved ----------------------------------------------------------------------------

void Spa_View::onTouchMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (toolHeld) moveTool(touch);
}

void Spa_View::rubSound(const char* file, float gate) {
    if (rubSoundPlaying) return;
    rubSoundPlaying = true;
    rubSoundId = static_cast<unsigned>(frame::playEffect(file));
    scheduleOnce([this](float) { Sound_Allow(); }, gate, "Sound_Allow");
}

void Spa_View::moveTool(eng::Touch* touch) {
    const ToolRow& t = toolRow(currentTool);
    eng::Sprite* held = this->*t.held;
    held->setPosition(touchPoint + pt(t.hold));
    if (t.tip)
        hitDot->setPosition(held->getPosition() +
                            (t.tipInXUnits ? ptX(t.tip->x, t.tip->y) : pt(*t.tip)));
    if (t.rubSound) rubSound(t.rubSound, t.rubGate);
    if (t.eraserSize > 0) {
        eraserStroke(touch, t.eraserSize, pt(t.eraserOffset));
        maskRubTest();
    }
    if (t.move) (this->*t.move)();
}

void Spa_View::eraserStroke(eng::Touch* touch, float size, eng::Vec2 offset) {
    // P and Q in window points; the snapshot covers the window one pixel per point, so a brush
    // without a parent lands on the snapshot where it would show on screen.
    const eng::Vec2 p = touch->getLocation();
    const eng::Vec2 q = touch->getPreviousLocation();
    const float d = p.distance(q);
    const eng::Vec2 shift = offset - eng::Vec2(0, static_cast<float>(viewScaleDiff));
    snapshot->begin();
    if (d > 1) {
        brush->setScale(size * app::posX(), size * app::posY());
        for (int i = 0; static_cast<float>(i) < d; ++i) {
            brush->setPosition(p + (q - p) * (static_cast<float>(i) / d) + shift);
            snapshot->visitInto(brush.get());
        }
        const int last = static_cast<int>(d - 1);
        trailDot->setPosition(p + (q - p) * (static_cast<float>(last) / d) + shift);
    }
    snapshot->end();
}

void Spa_View::placeEyeMask() {
    const bool left = currentTool == kEyeMaskLeft;
    eng::Sprite* mask = left ? heldEyeMaskLeft : heldEyeMaskRight;
    const eng::Vec2 eye = face(left ? kLeftEye : kRightEye);
    if (!mask->getBoundingBox().containsPoint(eye)) return;
    Hide_Hint();
    toolHeld = false;
    mask->setPosition(eye);
    Particle_Call(eye);
    eyeMasksPlaced += 1;
    if (eyeMasksPlaced > 1)
        scheduleOnce([this](float) { EyeMask_Done(); }, left ? 2 : 3, "EyeMask_Done");
}

void Spa_View::placeCucumber() {
    const bool left = currentTool == kCucumberLeft;
    eng::Sprite* slice = left ? heldCucumberLeft : heldCucumberRight;
    const int order[2] = {left ? 0 : 1, left ? 1 : 0};
    for (int slot : order) {
        if (!slice->getBoundingBox().containsPoint(cucumberSlots[slot])) continue;
        slice->setPosition(cucumberSlots[slot]);
        slice->setLocalZOrder(10);
        Particle_Call(slice->getPosition());
        toolHeld = false;
        cucumberSlots[slot] = spa::offScreen();
        cucumbersPlaced += 1;
        if (cucumbersPlaced > 1)
            scheduleOnce([this](float) { Kakumber_Done(); }, 3, "Kakumber_Done");
        return;
    }
}

void Spa_View::popPimples() {
    const eng::Rect tip = hitDot->getBoundingBox();
    for (int i = 0; i < kPimples; ++i) {
        eng::Sprite* pimple = pimples[i];
        if (pimple->getOpacity() != 255 || !faceBox(pimple).intersectsRect(tip)) continue;
        pimpleParticle->setPosition(onFace(pimple));
        pimpleParticle->resetSystem();
        pimplesRemoved += 1;
        pimple->setOpacity(0);
        Hide_Hint();
        frame::playEffect("pimple remove.mp3");
    }
}

void Spa_View::pluckHairs() {
    if (clipperBusy) return;
    const eng::Rect tip = hitDot->getBoundingBox();
    for (int i = 0; i < kHairsPerSide; ++i) {
        for (eng::Sprite* hair : {browHairsLeft[i], browHairsRight[i]}) {
            if (hair->getOpacity() != 255 || !faceBox(hair).intersectsRect(tip)) continue;
            clipperBusy = true;
            heldClipper->setTexture("Use_EyeClipper_2.png");
            scheduleOnce([this](float) { Eyeliper_Texture(); }, 0.1f, "Eyeliper_Texture");
            hairsPlucked += 1;
            hair->setOpacity(250);
            // Raw units: the hair falls off the bottom of the screen.
            hair->runAction(eng::Sequence::create(
                eng::JumpBy::create(0.5f, {0, 0}, 10, 1),
                eng::Spawn::create(eng::RotateBy::create(1, 720),
                                   eng::MoveTo::create(1, {hair->getPositionX(), -200}))));
            frame::playEffect("eyebrow hair pick.mp3");
        }
    }
    if (hairsPlucked > 11) {
        clipperBusy = true;  // for the rest of the visit
        unschedule("Eyeliper_Texture");
        Particle_Call(face(389, 607));
    }
}

// --- touch ended ----------------------------------------------------------------------------

void Spa_View::onTouchEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    eng::Audio::get().stopEffect(static_cast<int>(rubSoundId));
    rubSoundPlaying = false;
    if (toolHeld) releaseTool();
    eng::debug("Hidden_Point_Location[%d]=Point(POSX*%.0f,POSY*%.0f);", pointLogIndex, touchPoint.x,
               touchPoint.y);
    pointLogIndex += 1;
}

void Spa_View::releaseTool() {
    Hide_Hint();
    toolHeld = false;
    Touch_Disable();
    scheduleOnce([this](float) { Touch_Enable(); }, 0.2f, "Touch_Enable");
    hitDot->setPosition(spa::offScreen());

    const ToolRow& t = toolRow(currentTool);
    if (t.shutsEyes && currentTool != kCucumberLeft && currentTool != kCucumberRight) EyeBlink();
    if (t.drop) (this->*t.drop)();
    if (t.bar) back(this->*t.held, this->*t.bar);
}
