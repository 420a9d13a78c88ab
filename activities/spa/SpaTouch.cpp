// Spa touch handling: picking a tool up from the bar, dragging it over the face (the eraser
// stroke that lets a mask show through, the rub sounds), and returning it when the finger lifts.
#include <cstdio>

#include "activities/spa/Spa.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "screens/ScreenFrame.h"

using spa::pt;
using spa::ptX;

namespace {

// Eye points of the two eye masks, design points.
constexpr eng::Vec2 kLeftEye{298, 523};
constexpr eng::Vec2 kRightEye{490, 521};

}  // namespace

eng::Sprite* Spa_View::panelOf(int id) const {
    switch (id) {
        case 1:
            return panelSoap;
        case 2:
            return panelTowelA;
        case 3:
            return panelShowerA;
        case 4:
            return panelPinkCream;
        case 5:
            return panelShowerB;
        case 6:
            return panelTowelB;
        case 7:
            return panelBlueCream;
        case 8:
            return panelShowerC;
        case 9:
            return panelTowelC;
        case 10:
            return panelEyeMaskLeft;
        case 11:
            return panelEyeMaskRight;
        case 12:
            return panelPimpleRemover;
        case 13:
            return panelSteamer;
        case 14:
            return panelClipper;
        case 15:
            return panelCircleRemover;
        case 16:
            return panelSponge;
        case 17:
            return panelCucumberLeft;
        case 18:
            return panelCucumberRight;
        default:
            return nullptr;
    }
}

eng::Sprite* Spa_View::heldOf(int id) const {
    switch (id) {
        case 1:
            return heldSoap;
        case 2:
        case 6:
        case 9:
            return heldTowel;
        case 3:
        case 5:
        case 8:
            return heldShower;
        case 4:
            return heldPinkStick;
        case 7:
            return heldBlueStick;
        case 10:
            return heldEyeMaskLeft;
        case 11:
            return heldEyeMaskRight;
        case 12:
            return heldPimpleRemover;
        case 13:
            return heldSteamer;
        case 14:
            return heldClipper;
        case 15:
            return heldCircleRemover;
        case 16:
            return heldSponge;
        case 17:
            return heldCucumberLeft;
        case 18:
            return heldCucumberRight;
        default:
            return nullptr;
    }
}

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
    readTouch(touch);
    pageTouchPoint.y += static_cast<float>(viewScaleDiff);
    // A page turn ends the touch here. The arrows reach over the edge of the showers and the
    // soap; a tool taken from the page sliding in would miss its touch end (input is off for the
    // turn) and stay in the hand, the shower's loop playing, until the next touch.
    bool turned = tapArrow(nextArrow, true);
    turned = tapArrow(prevArrow, false) || turned;
    if (turned || toolHeld) return true;
    pickUp();
    return true;
}

bool Spa_View::pickUp() {
    static constexpr int kPageTools[kPages][3] = {
        {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 0, 0}, {14, 15, 0}, {16, 17, 18}};
    for (int id : kPageTools[currentPage]) {
        eng::Sprite* panel = panelOf(id);
        if (!panel || panel->getOpacity() != 255 ||
            !panel->getBoundingBox().containsPoint(pageTouchPoint))
            continue;
        pickUpTool(id);
        return true;
    }
    if (currentPage == 6) takePlacedCucumber();
    return false;
}

void Spa_View::pickUpTool(int id) {
    const bool shutsEyes = id != 10 && id != 11 && id != 12 && id != 15;
    if (shutsEyes) EyeBlink_Close();
    Tap_Sound();
    toolHeld = true;
    currentTool = id;

    eng::Sprite* panel = panelOf(id);
    eng::Sprite* held = heldOf(id);
    auto out = [](eng::Sprite* panelPicture, eng::Sprite* copy) {
        panelPicture->setOpacity(0);
        copy->setOpacity(255);
    };
    switch (id) {
        case 1:
            heldSoap->setPosition(touchPoint);
            hitDot->setPosition(touchPoint);
            panelSoap->setTexture("Panal_Soap_Empty.png");
            maskStart("Char_Mask_Sop.png");
            break;
        case 2:
        case 6:
        case 9:
            out(panel, held);
            held->setPosition(touchPoint + pt(0, 80));
            hitDot->setPosition(held->getPosition());
            break;
        case 3:
        case 5:
        case 8:
            out(panel, held);
            held->setPosition(touchPoint + pt(0, 80));
            hitDot->setPosition(held->getPosition() + pt(-100, 50));
            if (!rubSoundPlaying) {
                rubSoundPlaying = true;
                rubSoundId = static_cast<unsigned>(
                    eng::Audio::get().playEffect("Shower.mp3", true, 1.0f, 0.0f, 1.0f));
            }
            showerParticle->resetSystem();
            schedule([this](float) { Shawer_Check(); }, "Shawer_Check");
            break;
        case 4:
        case 7: {
            if (!maskStart(id == 4 ? "Char_Mask_Pink.png" : "Char_Mask_Blue.png")) break;
            eng::Sprite* stick = id == 4 ? panelPinkStick : panelBlueStick;
            out(stick, held);
            held->setPosition(touchPoint + pt(0, 80));
            hitDot->setPosition(held->getPosition() + ptX(-20, 50));
            break;
        }
        case 10:
        case 11:
            showHint(id == 10 ? pt(340, 523) : pt(530, 521));
            held->setLocalZOrder(12);
            out(panel, held);
            held->setPosition(touchPoint);
            break;
        case 12:
            if (pimplesRemoved == 0) showHint(pimples[0]->getPosition());
            out(panel, held);
            held->setPosition(touchPoint + pt(-120, 30));
            hitDot->setScale(0.5f * app::posX());
            hitDot->setPosition(held->getPosition() + pt(-105, 5));
            break;
        case 13:
            out(panel, held);
            held->setPosition(touchPoint + pt(0, 30));
            steamParticle->resetSystem();
            scheduleOnce([this](float) { Steam_Done(); }, 5, "Steam_Done");
            break;
        case 14:
            out(panel, held);
            heldClipper->setTexture("Use_EyeClipper_1.png");
            held->setPosition(touchPoint + pt(-50, 10));
            hitDot->setScale(0.4f * app::posX());
            hitDot->setPosition(held->getPosition() + pt(-70, -10));
            break;
        case 15:
            // The invisible eye masks become the two zones the remover works in.
            heldEyeMaskLeft->setPosition(pt(kLeftEye));
            heldEyeMaskRight->setPosition(pt(kRightEye));
            if (darkCircleLeft->isVisible())
                showHint(pt(330, 523));
            else if (darkCircleRight->isVisible())
                showHint(pt(530, 521));
            out(panel, held);
            held->setPosition(touchPoint + pt(-50, 10));
            hitDot->setScale(0.6f * app::posX());
            hitDot->setPosition(held->getPosition() + pt(-90, 10));
            break;
        case 16:
            scheduleOnce([this](float) { Powder_Done(); }, 3, "Powder_Done");
            spongeGlow->resetSystem();
            out(panel, held);
            held->setPosition(touchPoint + pt(0, 20));
            break;
        case 17:
        case 18:
            out(panel, held);
            held->setLocalZOrder(12);
            held->setPosition(touchPoint + pt(0, 20));
            break;
        default:
            break;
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
    scheduleOnce([this](float) { ScaleCall(); }, 0.000001f, "ScaleCall");
    return true;
}

void Spa_View::takePlacedCucumber() {
    // Only a slice that lies on an eye counts: a slice that went back to the bar stays at its
    // panel picture, invisible, and taking it "off" again would count the eye items below zero.
    auto onEye = [this](eng::Sprite* slice) {
        const eng::Vec2 p = slice->getPosition();
        return slice->getBoundingBox().containsPoint(touchPoint) &&
               (p == pt(300, 553) || p == pt(485, 553));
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
    if (slice->getPosition() == pt(300, 553))
        cucumberSlots[0] = pt(300, 553);
    else
        cucumberSlots[1] = pt(485, 553);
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
    const int id = currentTool;
    eng::Sprite* held = heldOf(id);
    switch (id) {
        case 1:
            rubSound("Cream_mask.mp3", 1.06f);
            held->setPosition(touchPoint + pt(0, 50));
            hitDot->setPosition(held->getPosition());
            eraserStroke(touch, 1.3f, pt(0, 50));
            maskRubTest();
            break;
        case 2:
        case 6:
        case 9:
            held->setPosition(touchPoint + pt(0, 80));
            hitDot->setPosition(held->getPosition());
            rubSound("towel RUB.mp3", 0.79f);
            Towel_Check();
            break;
        case 3:
        case 5:
        case 8:
            held->setPosition(touchPoint + pt(0, 80));
            hitDot->setPosition(held->getPosition() + pt(-80, -20));
            break;
        case 4:
        case 7:
            rubSound("Cream_mask.mp3", 1.06f);
            held->setPosition(touchPoint + pt(0, 80));
            hitDot->setPosition(held->getPosition() + ptX(-20, 50));
            eraserStroke(touch, 0.8f, pt(-20, 140));
            maskRubTest();
            break;
        case 10:
        case 11:
            held->setPosition(touchPoint + pt(0, 50));
            placeEyeMask();
            break;
        case 12:
            held->setPosition(touchPoint + pt(-120, 30));
            hitDot->setPosition(held->getPosition() + pt(-105, 5));
            popPimples();
            break;
        case 13:
            held->setPosition(touchPoint + pt(0, 30));
            rubSound("steam machine.mp3", 1.97f);
            break;
        case 14:
            held->setPosition(touchPoint + pt(-50, 10));
            hitDot->setPosition(held->getPosition() + pt(-70, -15));
            pluckHairs();
            break;
        case 15:
            held->setPosition(touchPoint + pt(-50, 10));
            hitDot->setPosition(held->getPosition() + pt(-90, 10));
            rubSound("EyeDarkCercleRmv.mp3", 1.82f);
            Black_Circle_Remover();
            break;
        case 16:
            held->setPosition(touchPoint + pt(0, 20));
            break;
        case 17:
        case 18:
            held->setPosition(touchPoint + pt(0, 20));
            placeCucumber();
            break;
        default:
            break;
    }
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
    const bool left = currentTool == 10;
    eng::Sprite* mask = left ? heldEyeMaskLeft : heldEyeMaskRight;
    const eng::Vec2 eye = pt(left ? kLeftEye : kRightEye);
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
    const bool left = currentTool == 17;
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
        if (pimple->getOpacity() != 255 || !pimple->getBoundingBox().intersectsRect(tip)) continue;
        pimpleParticle->setPosition(pimple->getPosition());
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
            if (hair->getOpacity() != 255 || !hair->getBoundingBox().intersectsRect(tip)) continue;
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
        Particle_Call(pt(389, 607));
    }
}

// --- touch ended ----------------------------------------------------------------------------

void Spa_View::onTouchEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    eng::Audio::get().stopEffect(static_cast<int>(rubSoundId));
    rubSoundPlaying = false;
    if (toolHeld) releaseTool();
    eng::log("Hidden_Point_Location[%d]=Point(POSX*%.0f,POSY*%.0f);", pointLogIndex, touchPoint.x,
             touchPoint.y);
    pointLogIndex += 1;
}

void Spa_View::releaseTool() {
    Hide_Hint();
    toolHeld = false;
    Touch_Disable();
    scheduleOnce([this](float) { Touch_Enable(); }, 0.2f, "Touch_Enable");
    hitDot->setPosition(spa::offScreen());

    const int id = currentTool;
    eng::Sprite* held = heldOf(id);
    eng::Sprite* panel = panelOf(id);
    switch (id) {
        case 1:
            EyeBlink();
            heldSoap->runAction(eng::Sequence::create(
                eng::MoveTo::create(0.2f, panelSoap->getPosition()),
                eng::CallFunc::create([this] { Soap_Textuer_Change(); }),
                eng::CallFunc::create([this] { heldSoap->setPosition(spa::offScreen()); })));
            break;
        case 2:
        case 6:
        case 9:
            EyeBlink();
            back(held, panel);
            break;
        case 3:
        case 5:
        case 8:
            EyeBlink();
            unschedule("Shawer_Check");
            showerParticle->stopSystem();
            back(held, panel);
            break;
        case 4:
        case 7:
            EyeBlink();
            back(held, id == 4 ? panelPinkStick : panelBlueStick);
            break;
        case 10:
        case 11:
            held->setLocalZOrder(10);
            back(held, panel);
            break;
        case 12:
            back(held, panel);
            break;
        case 13:
            EyeBlink();
            unschedule("Steam_Done");
            steamParticle->stopSystem();
            back(held, panel);
            break;
        case 14:
            EyeBlink();
            heldClipper->setTexture("Use_EyeClipper_1.png");
            back(held, panel);
            break;
        case 15:
            heldEyeMaskLeft->setPosition(spa::offScreen());
            heldEyeMaskRight->setPosition(spa::offScreen());
            back(held, panel);
            break;
        case 16:
            unschedule("Powder_Done");
            EyeBlink();
            spongeGlow->stopSystem();
            back(held, panel);
            break;
        case 17:
        case 18:
            if (cucumbersPlaced == 0) EyeBlink();
            held->setLocalZOrder(10);
            back(held, panel);
            break;
        default:
            break;
    }
}
