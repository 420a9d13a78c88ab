// The spa's tools as one table: where each lies on the bar, what follows the finger, where its tip
// is, its rub sound and eraser, and the few steps that are truly its own at pick-up and release.
#include "activities/spa/SpaTools.h"

#include <cassert>

#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/audio/Audio.h"

using spa::pt;

const Spa_View::ToolRow& Spa_View::toolRow(int id) {
    using S = Spa_View;
    auto towel = [](int page, eng::Sprite* S::*panel) {
        return ToolRow{.page = page,
                       .panel = panel,
                       .bar = panel,
                       .held = &S::heldTowel,
                       .hold = {0, 80},
                       .tip = eng::Vec2{0, 0},
                       .shutsEyes = true,
                       .rubSound = "towel RUB.mp3",
                       .rubGate = 0.79f,
                       .move = &S::Towel_Check};
    };
    auto shower = [](int page, eng::Sprite* S::*panel) {
        return ToolRow{.page = page,
                       .panel = panel,
                       .bar = panel,
                       .held = &S::heldShower,
                       .hold = {0, 80},
                       .tip = eng::Vec2{-80, -20},
                       .shutsEyes = true,
                       .take = &S::takeShower,
                       .drop = &S::dropShower};
    };
    auto cream = [](int page, eng::Sprite* S::*jar, eng::Sprite* S::*stick, eng::Sprite* S::*held) {
        return ToolRow{.page = page,
                       .panel = jar,
                       .bar = stick,
                       .held = held,
                       .hold = {0, 80},
                       .tip = eng::Vec2{-20, 50},
                       .tipInXUnits = true,
                       .shutsEyes = true,
                       .rubSound = "Cream_mask.mp3",
                       .rubGate = 1.06f,
                       .eraserSize = 0.8f,
                       .eraserOffset = {-20, 140},
                       .take = &S::takeCream};
    };
    auto eyeMask = [](eng::Sprite* S::*panel, eng::Sprite* S::*held) {
        return ToolRow{.page = 3,
                       .panel = panel,
                       .bar = panel,
                       .held = held,
                       .hold = {0, 50},
                       .holdAtPickUp = eng::Vec2{0, 0},
                       .take = &S::takeEyeMask,
                       .move = &S::placeEyeMask,
                       .drop = &S::dropEyeMask};
    };
    auto cucumber = [](eng::Sprite* S::*panel, eng::Sprite* S::*held) {
        return ToolRow{.page = 6,
                       .panel = panel,
                       .bar = panel,
                       .held = held,
                       .hold = {0, 20},
                       .shutsEyes = true,
                       .take = &S::takeCucumber,
                       .move = &S::placeCucumber,
                       .drop = &S::dropCucumber};
    };
    static const ToolRow kTools[kToolCount] = {
        {},
        {.page = 0,
         .panel = &S::panelSoap,
         .held = &S::heldSoap,
         .hold = {0, 50},
         .holdAtPickUp = eng::Vec2{0, 0},
         .tip = eng::Vec2{0, 0},
         .shutsEyes = true,
         .rubSound = "Cream_mask.mp3",
         .rubGate = 1.06f,
         .eraserSize = 1.3f,
         .eraserOffset = {0, 50},
         .take = &S::takeSoap,
         .drop = &S::returnSoap},
        towel(0, &S::panelTowelA),
        shower(0, &S::panelShowerA),
        cream(1, &S::panelPinkCream, &S::panelPinkStick, &S::heldPinkStick),
        shower(1, &S::panelShowerB),
        towel(1, &S::panelTowelB),
        cream(2, &S::panelBlueCream, &S::panelBlueStick, &S::heldBlueStick),
        shower(2, &S::panelShowerC),
        towel(2, &S::panelTowelC),
        eyeMask(&S::panelEyeMaskLeft, &S::heldEyeMaskLeft),
        eyeMask(&S::panelEyeMaskRight, &S::heldEyeMaskRight),
        {.page = 3,
         .panel = &S::panelPimpleRemover,
         .bar = &S::panelPimpleRemover,
         .held = &S::heldPimpleRemover,
         .hold = {-120, 30},
         .tip = eng::Vec2{-105, 5},
         .tipScale = 0.5f,
         .take = &S::takePimpleRemover,
         .move = &S::popPimples},
        {.page = 4,
         .panel = &S::panelSteamer,
         .bar = &S::panelSteamer,
         .held = &S::heldSteamer,
         .hold = {0, 30},
         .shutsEyes = true,
         .rubSound = "steam machine.mp3",
         .rubGate = 1.97f,
         .take = &S::takeSteamer,
         .drop = &S::dropSteamer},
        {.page = 5,
         .panel = &S::panelClipper,
         .bar = &S::panelClipper,
         .held = &S::heldClipper,
         .hold = {-50, 10},
         .tip = eng::Vec2{-70, -15},
         .tipAtPickUp = eng::Vec2{-70, -10},
         .tipScale = 0.4f,
         .shutsEyes = true,
         .take = &S::takeClipper,
         .move = &S::pluckHairs,
         .drop = &S::dropClipper},
        {.page = 5,
         .panel = &S::panelCircleRemover,
         .bar = &S::panelCircleRemover,
         .held = &S::heldCircleRemover,
         .hold = {-50, 10},
         .tip = eng::Vec2{-90, 10},
         .tipScale = 0.6f,
         .rubSound = "EyeDarkCercleRmv.mp3",
         .rubGate = 1.82f,
         .take = &S::takeCircleRemover,
         .move = &S::Black_Circle_Remover,
         .drop = &S::dropCircleRemover},
        {.page = 6,
         .panel = &S::panelSponge,
         .bar = &S::panelSponge,
         .held = &S::heldSponge,
         .hold = {0, 20},
         .shutsEyes = true,
         .take = &S::takeSponge,
         .drop = &S::dropSponge},
        cucumber(&S::panelCucumberLeft, &S::heldCucumberLeft),
        cucumber(&S::panelCucumberRight, &S::heldCucumberRight),
    };
    assert(id > kNoTool && id < kToolCount);
    return kTools[id];
}

// --- pick-up steps --------------------------------------------------------------------------

bool Spa_View::takeSoap() {
    panelSoap->setTexture("Panal_Soap_Empty.png");
    maskStart("Char_Mask_Sop.png");
    return true;
}

bool Spa_View::takeShower() {
    if (!rubSoundPlaying) {
        rubSoundPlaying = true;
        rubSoundId = static_cast<unsigned>(
            eng::Audio::get().playEffect("Shower.mp3", true, 1.0f, 0.0f, 1.0f));
    }
    showerParticle->resetSystem();
    schedule([this](float) { Shawer_Check(); }, "Shawer_Check");
    return true;
}

// A cream is left on the bar while a mask covers the face.
bool Spa_View::takeCream() {
    return maskStart(currentTool == kPinkCream ? "Char_Mask_Pink.png" : "Char_Mask_Blue.png");
}

bool Spa_View::takeEyeMask() {
    const bool left = currentTool == kEyeMaskLeft;
    showHint(left ? face(340, 523) : face(530, 521));
    (left ? heldEyeMaskLeft : heldEyeMaskRight)->setLocalZOrder(12);
    return true;
}

bool Spa_View::takePimpleRemover() {
    if (pimplesRemoved == 0) showHint(onFace(pimples[0]));
    return true;
}

bool Spa_View::takeSteamer() {
    steamParticle->resetSystem();
    scheduleOnce([this](float) { Steam_Done(); }, 5, "Steam_Done");
    return true;
}

bool Spa_View::takeClipper() {
    heldClipper->setTexture("Use_EyeClipper_1.png");
    return true;
}

bool Spa_View::takeCircleRemover() {
    // The invisible eye masks become the two zones the remover works in.
    heldEyeMaskLeft->setPosition(face(kLeftEye));
    heldEyeMaskRight->setPosition(face(kRightEye));
    if (darkCircleLeft->isVisible())
        showHint(face(330, 523));
    else if (darkCircleRight->isVisible())
        showHint(face(530, 521));
    return true;
}

bool Spa_View::takeSponge() {
    scheduleOnce([this](float) { Powder_Done(); }, 3, "Powder_Done");
    spongeGlow->resetSystem();
    return true;
}

bool Spa_View::takeCucumber() {
    (currentTool == kCucumberLeft ? heldCucumberLeft : heldCucumberRight)->setLocalZOrder(12);
    return true;
}

// --- release steps --------------------------------------------------------------------------

void Spa_View::returnSoap() {
    heldSoap->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.2f, panelSoap->getPosition()),
        eng::CallFunc::create([this] { Soap_Textuer_Change(); }),
        eng::CallFunc::create([this] { heldSoap->setPosition(spa::offScreen()); })));
}

void Spa_View::dropShower() {
    unschedule("Shawer_Check");
    showerParticle->stopSystem();
}

void Spa_View::dropEyeMask() {
    (currentTool == kEyeMaskLeft ? heldEyeMaskLeft : heldEyeMaskRight)->setLocalZOrder(10);
}

void Spa_View::dropSteamer() {
    unschedule("Steam_Done");
    steamParticle->stopSystem();
}

void Spa_View::dropClipper() { heldClipper->setTexture("Use_EyeClipper_1.png"); }

void Spa_View::dropCircleRemover() {
    heldEyeMaskLeft->setPosition(spa::offScreen());
    heldEyeMaskRight->setPosition(spa::offScreen());
}

void Spa_View::dropSponge() {
    unschedule("Powder_Done");
    spongeGlow->stopSystem();
}

// The eyes open again only when no slice lies on them.
void Spa_View::dropCucumber() {
    if (cucumbersPlaced == 0) EyeBlink();
    (currentTool == kCucumberLeft ? heldCucumberLeft : heldCucumberRight)->setLocalZOrder(10);
}
