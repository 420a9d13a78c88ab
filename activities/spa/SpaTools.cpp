// The spa's tools as one table: where each lies on the bar, what follows the finger, where its tip
// is, its rub sound and eraser, and the few steps that are truly its own at pick-up and release.
#include "activities/spa/SpaTools.h"

#include <cassert>

#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/audio/Audio.h"

using spa::pt;

// Hands out a reference into one static table, so a row stays valid for good and can be kept
// across calls. pickUpTool, moveTool and releaseTool each look the current tool up here, while
// pickUp walks the ids upwards and stops at the first hit, so row order also decides between
// overlapping pictures on one page.
const Spa_View::ToolRow& Spa_View::toolRow(int id) {
    using S = Spa_View;
    // The towels share one held sprite and differ only in id, page and bar picture. A tip of {0,
    // 0} is not the same as no tip: it makes moveTool put hitDot on the held sprite, where an
    // empty one would leave hitDot untouched.
    auto towel = [](Tool id, int page, eng::Sprite* S::*panel) {
        return ToolRow{.id = id,
                       .page = page,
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
    // The tip takes effect from the first move on, since pickUpTool passes showers over when it
    // places hitDot. No rub sound is listed because takeShower starts its own loop.
    auto shower = [](Tool id, int page, eng::Sprite* S::*panel) {
        return ToolRow{.id = id,
                       .page = page,
                       .panel = panel,
                       .bar = panel,
                       .held = &S::heldShower,
                       .hold = {0, 80},
                       .tip = eng::Vec2{-80, -20},
                       .shutsEyes = true,
                       .take = &S::takeShower,
                       .drop = &S::dropShower};
    };
    // Here the picture that is touched and the one that leaves the bar differ: the jar is
    // hit-tested and stays in view, while the stick is hidden and its held copy shown.
    auto cream = [](Tool id, int page, eng::Sprite* S::*jar, eng::Sprite* S::*stick,
                    eng::Sprite* S::*held, const char* mask) {
        return ToolRow{.id = id,
                       .page = page,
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
                       .mask = mask,
                       .take = &S::takeCream};
    };
    // The mask sits right at the touch when picked up and moves to the {0, 50} offset on the first
    // drag. The explicit zero is needed, because value_or would otherwise fall back to hold.
    auto eyeMask = [](Tool id, eng::Sprite* S::*panel, eng::Sprite* S::*held) {
        return ToolRow{.id = id,
                       .page = 3,
                       .panel = panel,
                       .bar = panel,
                       .held = held,
                       .hold = {0, 50},
                       .holdAtPickUp = eng::Vec2{0, 0},
                       .take = &S::takeEyeMask,
                       .move = &S::placeEyeMask,
                       .drop = &S::dropEyeMask};
    };
    auto cucumber = [](Tool id, eng::Sprite* S::*panel, eng::Sprite* S::*held) {
        return ToolRow{.id = id,
                       .page = kCucumberPage,
                       .panel = panel,
                       .bar = panel,
                       .held = held,
                       .hold = {0, 20},
                       .shutsEyes = true,
                       .take = &S::takeCucumber,
                       .move = &S::placeCucumber,
                       .drop = &S::dropCucumber};
    };
    // Fields left out keep the defaults of ToolRow, and those named must follow its declaration
    // order or the table won't compile. The empty first row takes the place of kNoTool, so an id
    // can serve directly as an index.
    static constexpr ToolRow kTools[kToolCount] = {
        {},
        {.id = kSoap,
         .page = 0,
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
         .mask = "Char_Mask_Sop.png",
         .take = &S::takeSoap,
         .drop = &S::returnSoap},
        towel(kTowelA, 0, &S::panelTowelA),
        shower(kShowerA, 0, &S::panelShowerA),
        cream(kPinkCream, 1, &S::panelPinkCream, &S::panelPinkStick, &S::heldPinkStick,
              "Char_Mask_Pink.png"),
        shower(kShowerB, 1, &S::panelShowerB),
        towel(kTowelB, 1, &S::panelTowelB),
        cream(kBlueCream, 2, &S::panelBlueCream, &S::panelBlueStick, &S::heldBlueStick,
              "Char_Mask_Blue.png"),
        shower(kShowerC, 2, &S::panelShowerC),
        towel(kTowelC, 2, &S::panelTowelC),
        eyeMask(kEyeMaskLeft, &S::panelEyeMaskLeft, &S::heldEyeMaskLeft),
        eyeMask(kEyeMaskRight, &S::panelEyeMaskRight, &S::heldEyeMaskRight),
        {.id = kPimpleRemover,
         .page = 3,
         .panel = &S::panelPimpleRemover,
         .bar = &S::panelPimpleRemover,
         .held = &S::heldPimpleRemover,
         .hold = {-120, 30},
         .tip = eng::Vec2{-105, 5},
         .tipScale = 0.5f,
         .take = &S::takePimpleRemover,
         .move = &S::popPimples},
        {.id = kSteamer,
         .page = 4,
         .panel = &S::panelSteamer,
         .bar = &S::panelSteamer,
         .held = &S::heldSteamer,
         .hold = {0, 30},
         .shutsEyes = true,
         .rubSound = "steam machine.mp3",
         .rubGate = 1.97f,
         .take = &S::takeSteamer,
         .drop = &S::dropSteamer},
        {.id = kClipper,
         .page = 5,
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
        {.id = kCircleRemover,
         .page = 5,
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
        {.id = kSponge,
         .page = kCucumberPage,
         .panel = &S::panelSponge,
         .bar = &S::panelSponge,
         .held = &S::heldSponge,
         .hold = {0, 20},
         .shutsEyes = true,
         .take = &S::takeSponge,
         .drop = &S::dropSponge},
        cucumber(kCucumberLeft, &S::panelCucumberLeft, &S::heldCucumberLeft),
        cucumber(kCucumberRight, &S::panelCucumberRight, &S::heldCucumberRight),
    };
    // Fails the build when rows are swapped or one is missing. With a row too few, the last
    // element is default-built with id kNoTool, which is 0 and can't match its index.
    static_assert(
        [] {
            for (int i = 0; i < kToolCount; ++i)
                if (kTools[i].id != i) return false;
            return true;
        }(),
        "row i of the tool table is tool i");
    // Row 0 has null panel and held pointers, which the callers follow without a test, so kNoTool
    // must not be passed. An NDEBUG build drops this check.
    assert(id > kNoTool && id < kToolCount);
    return kTools[id];
}

// --- pick-up steps --------------------------------------------------------------------------

bool Spa_View::takeSoap() {
    // The soap's row has no bar picture, so pickUpTool hides nothing; the empty jar shows that the
    // soap is out until returnSoap fills it again.
    panelSoap->setTexture("Panal_Soap_Empty.png");
    // The result is ignored, unlike in takeCream: with a mask already on the face the soap is
    // still picked up, and its strokes work on that mask.
    maskStart(toolRow(kSoap).mask);
    return true;
}

bool Spa_View::takeShower() {
    if (!rubSoundPlaying) {
        rubSoundPlaying = true;
        // The loop is ended by onTouchEnded, which stops rubSoundId and clears rubSoundPlaying;
        // dropShower leaves the sound alone.
        rubSoundId = static_cast<unsigned>(
            eng::Audio::get().playEffect("Shower.mp3", true, 1.0f, 0.0f, 1.0f));
    }
    showerParticle->resetSystem();
    // Repeats even while the finger rests, when moveTool isn't called. dropShower cancels it by
    // this same name, so the two strings must match.
    schedule([this](float) { Shawer_Check(); }, "Shawer_Check");
    return true;
}

// A cream is left on the bar while a mask covers the face.
bool Spa_View::takeCream() { return maskStart(toolRow(currentTool).mask); }

bool Spa_View::takeEyeMask() {
    // Relies on pickUpTool setting currentTool before it calls the take step.
    const bool left = currentTool == kEyeMaskLeft;
    showHint(left ? face(340, 523) : face(530, 521));
    (this->*toolRow(currentTool).held)->setLocalZOrder(12);
    return true;
}

bool Spa_View::takePimpleRemover() {
    // popPimples counts each pimple it hides, so at a count of 0 the first one is still there to
    // point at.
    if (pimplesRemoved == 0) showHint(onFace(pimples[0]));
    return true;
}

bool Spa_View::takeSteamer() {
    steamParticle->resetSystem();
    // The five seconds must be held in one go: dropSteamer cancels the timer, so two holds of
    // three seconds don't add up.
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
    // The left eye is hinted first, the right one only once the left circle is gone, and neither
    // when both are.
    if (darkCircleLeft->isVisible())
        showHint(face(330, 523));
    else if (darkCircleRight->isVisible())
        showHint(face(530, 521));
    return true;
}

bool Spa_View::takeSponge() {
    // Letting go before the three seconds are up cancels this in dropSponge, and the next pick-up
    // starts again from zero.
    scheduleOnce([this](float) { Powder_Done(); }, 3, "Powder_Done");
    spongeGlow->resetSystem();
    return true;
}

bool Spa_View::takeCucumber() {
    (this->*toolRow(currentTool).held)->setLocalZOrder(12);
    return true;
}

// --- release steps --------------------------------------------------------------------------

void Spa_View::returnSoap() {
    // With no bar picture in its row, releaseTool doesn't call back() for the soap, so it flies
    // home here. The jar fills only on arrival, and the held copy is then parked off screen. The
    // flight takes the same 0.2 seconds for which releaseTool turns touch off.
    heldSoap->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.2f, panelSoap->getPosition()),
        eng::CallFunc::create([this] { Soap_Textuer_Change(); }),
        eng::CallFunc::create([this] { heldSoap->setPosition(spa::offScreen()); })));
}

void Spa_View::dropShower() {
    unschedule("Shawer_Check");
    showerParticle->stopSystem();
}

void Spa_View::dropEyeMask() { (this->*toolRow(currentTool).held)->setLocalZOrder(10); }

void Spa_View::dropSteamer() {
    unschedule("Steam_Done");
    steamParticle->stopSystem();
}

// Needed after the last hair: once hairsPlucked reaches 12, pluckHairs unschedules
// Eyeliper_Texture, so picture 2 would otherwise stay on.
void Spa_View::dropClipper() { heldClipper->setTexture("Use_EyeClipper_1.png"); }

void Spa_View::dropCircleRemover() {
    // These sprites belong to the eye mask tools and were only borrowed as zones by
    // takeCircleRemover.
    heldEyeMaskLeft->setPosition(spa::offScreen());
    heldEyeMaskRight->setPosition(spa::offScreen());
}

void Spa_View::dropSponge() {
    unschedule("Powder_Done");
    spongeGlow->stopSystem();
}

// The eyes open again only when no slice lies on them.
void Spa_View::dropCucumber() {
    // Reached only for a slice let go away from the eyes, since placeCucumber clears toolHeld when
    // one lands. With one slice placed and the second dropped elsewhere, the count is 1 and the
    // eyes stay shut.
    if (cucumbersPlaced == 0) EyeBlink();
    (this->*toolRow(currentTool).held)->setLocalZOrder(10);
}
