// Spa treatments: the hidden rub points a mask must cover, when each treatment is finished and
// what finishing changes on the face, the praise, and the reset of the cleaning cycle.
#include "activities/spa/Spa.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Composite.h"
#include "engine/base/Log.h"
#include "screens/ScreenFrame.h"

using spa::pt;

// Fills the first kRubPoints entries of Hidden_Point_Location; it only stores places and does not
// move the hiddenPoints pictures. The table's size is tied to kRubPoints, and maskRubTest asks for
// that many hits, so a point that the tool's tip cannot reach would keep a mask from ever
// finishing.
void Spa_View::Hidden_PointGet() {
    // Design points: 0-40 the forehead in arcs from left to right, 41-48 the nose, 49-79 the
    // right cheek down to the mouth, 80-96 the chin and left jaw, 97-119 the left cheek, 120-125
    // single points at the temples, forehead corners, right cheek edge and beside the mouth.
    static constexpr eng::Vec2 kPoints[kRubPoints] = {
        {274, 656}, {288, 678}, {305, 696}, {327, 709}, {352, 712}, {376, 713}, {402, 713},
        {428, 711}, {453, 708}, {473, 705}, {494, 695}, {512, 680}, {522, 663}, {534, 645},
        {294, 650}, {306, 668}, {325, 679}, {347, 690}, {373, 690}, {398, 692}, {421, 689},
        {444, 682}, {465, 682}, {485, 672}, {499, 653}, {474, 645}, {454, 654}, {431, 657},
        {407, 663}, {381, 665}, {357, 665}, {331, 657}, {317, 642}, {340, 635}, {360, 643},
        {387, 640}, {414, 637}, {441, 629}, {423, 611}, {397, 614}, {373, 624}, {371, 596},
        {396, 589}, {418, 584}, {380, 568}, {402, 560}, {400, 535}, {397, 509}, {397, 483},
        {434, 514}, {458, 511}, {480, 508}, {502, 514}, {524, 519}, {546, 529}, {534, 496},
        {512, 488}, {487, 487}, {460, 485}, {433, 489}, {435, 458}, {459, 459}, {480, 464},
        {502, 464}, {524, 468}, {513, 448}, {491, 444}, {504, 430}, {471, 445}, {483, 426},
        {490, 413}, {465, 426}, {469, 412}, {475, 403}, {450, 413}, {435, 396}, {416, 382},
        {433, 370}, {451, 381}, {463, 389}, {419, 356}, {402, 371}, {398, 353}, {381, 374},
        {377, 353}, {363, 389}, {345, 406}, {359, 366}, {341, 384}, {325, 389}, {305, 406},
        {286, 429}, {271, 448}, {258, 475}, {247, 497}, {240, 523}, {240, 549}, {267, 464},
        {294, 420}, {259, 537}, {279, 520}, {302, 516}, {326, 516}, {353, 519}, {361, 500},
        {363, 475}, {346, 463}, {325, 446}, {326, 422}, {309, 438}, {292, 452}, {310, 465},
        {327, 475}, {339, 485}, {320, 494}, {302, 495}, {280, 499}, {263, 507}, {278, 483},
        {297, 477}, {238, 578}, {255, 636}, {550, 632}, {552, 545}, {546, 504}, {320, 412},
    };
    // face() applies the squeeze of the face layer, so the points lie on the drawn face on each
    // device class.
    for (int i = 0; i < kRubPoints; ++i) Hidden_Point_Location[i] = face(kPoints[i]);
}

// The extra cucumber sound depends on currentTool at the moment of the call, not on which
// treatment finished.
void Spa_View::Particle_Call(eng::Vec2 p) {
    toolDoneParticle->setPosition(p);
    toolDoneParticle->resetSystem();
    if (currentTool == kCucumberLeft || currentTool == kCucumberRight)
        frame::playEffect("Cucumber put.mp3");
    frame::playEffect("tool_particle.mp3");
    Appriciation();
}

void Spa_View::back(eng::Sprite* held, eng::Sprite* panel, uint8_t panelOpacity) {
    // The page in view sits at (0, 0): a panel picture's page position is its layer position.
    held->runAction(eng::Sequence::create(eng::MoveTo::create(0.2f, panel->getPosition()),
                                          eng::FadeTo::create(0.1f, 0)));
    panel->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                           eng::FadeTo::create(0.1f, panelOpacity)));
}

void Spa_View::maskRubTest() {
    const eng::Rect tip = hitDot->getBoundingBox();
    for (int i = 0; i < kRubPoints; ++i) {
        eng::Sprite* dot = hiddenPoints[i];
        // A fresh point has opacity 255 and a rubbed one 150, so each point counts once per cycle
        // however long the tip rests on it.
        if (dot->getOpacity() > 249 && dot->getBoundingBox().intersectsRect(tip)) {
            dot->setOpacity(150);
            rubbedPoints += 1;
        }
    }
    // With 125 points rubbed this returns, with 126 it goes on. The mask leaves 255 for 254 just
    // below, so the finish and its praise run once per mask.
    if (rubbedPoints <= kRubPoints - 1 || faceMask->getOpacity() != 255) return;

    // Every point rubbed: the whole mask shows and the tool goes back by itself.
    const eng::Vec2 centre = faceMask->getPosition();
    if (currentTool == kSoap) {
        EyeBlink();
        faceMask->setOpacity(254);
        eng::debug("Hidden CNT=%d", rubbedPoints);
        Particle_Call(centre);
        // The snapshot shows the face without the mask on top of it; clearing it removes what the
        // brush left, so no bare patches remain between the strokes.
        snapshot->clear(0, 0, 0, 0);
        toolHeld = false;
        hitDot->setPosition(spa::offScreen());
        returnSoap();
    } else {
        faceMask->setOpacity(254);
        eng::debug("Hidden CNT=%d", rubbedPoints);
        Particle_Call(centre);
        EyeBlink();
        snapshot->clear(0, 0, 0, 0);
        toolHeld = false;
        hitDot->setPosition(spa::offScreen());
        const bool pink = currentTool == kPinkCream;
        back(pink ? heldPinkStick : heldBlueStick, pink ? panelPinkStick : panelBlueStick);
    }
}

// One step of the rinse, repeated while the shower is in use. It advances only while the tip's box
// touches the mask, so moving the spray away pauses the fade at its current opacity.
void Spa_View::Shawer_Check() {
    if (!faceMask->isVisible() ||
        !faceMask->getBoundingBox().intersectsRect(hitDot->getBoundingBox()))
        return;
    // 2 a frame: a full mask takes about two seconds under the spray.
    if (faceMask->getOpacity() > 10) {
        // From 254 the mask takes 122 steps to reach 10; the next call takes the finishing path
        // below.
        faceMask->setOpacity(static_cast<uint8_t>(faceMask->getOpacity() - 2));
        return;
    }
    faceMask->setOpacity(0);
    Particle_Call(faceMask->getPosition());
    dirtMask->setVisible(false);
    faceMask->setVisible(false);
    // ResetAll must come before the lines below: it sets the towels to 150 and hides the drops,
    // and would undo the ready towel and the new drops if it ran last.
    ResetAll();
    if (currentPage == 0) {
        panelTowelA->setOpacity(255);
    } else if (currentPage == 1 || currentPage == 2) {
        // The first rinse on these pages fades the cheek and nose dirt, the next one clears it.
        const bool full = dirtLeft->getOpacity() > 199;
        // The test is taken once, before the loop. Read inside it, the first pass would set
        // dirtLeft to 150 and the other two would be hidden at once. As 150 is not above 199, the
        // next rinse takes the hiding branch.
        for (eng::Sprite* dirt : {dirtLeft, dirtRight, dirtNose}) {
            if (full)
                dirt->setOpacity(150);
            else
                dirt->setVisible(false);
        }
        (currentPage == 1 ? panelTowelB : panelTowelC)->setOpacity(255);
    }
    unschedule("Shawer_Check");
    for (int i = 0; i < kDrops; ++i) waterDrops[i]->setVisible(true);
}

// Hiding a drop as it is counted keeps it from counting twice; nine wiped drops return early, the
// tenth finishes. wipedDrops then stays at 10 until ResetAll clears it.
void Spa_View::Towel_Check() {
    const eng::Rect tip = hitDot->getBoundingBox();
    for (int i = 0; i < kDrops; ++i) {
        eng::Sprite* drop = waterDrops[i];
        if (drop->isVisible() && drop->getBoundingBox().intersectsRect(tip)) {
            wipedDrops += 1;
            drop->setVisible(false);
        }
    }
    if (wipedDrops <= kDrops - 1) return;
    Particle_Call(faceMask->getPosition());
    toolHeld = false;
    hitDot->setPosition(spa::offScreen());
    EyeBlink();
    // Not ready again until the next rinse.
    eng::Sprite* const towels[kRinsePages] = {panelTowelA, panelTowelB, panelTowelC};
    // The range test guards the index, as only the first three pages have a towel.
    if (currentPage >= 0 && currentPage < kRinsePages) back(heldTowel, towels[currentPage], 150);
}

// The held eye masks serve here as touch zones through their boxes alone, so they work even at
// opacity 0 but must be lying on the eyes.
void Spa_View::Black_Circle_Remover() {
    const eng::Rect tip = hitDot->getBoundingBox();
    const struct {
        eng::Sprite* zone;
        eng::Sprite* circle;
    } eyes[2] = {{heldEyeMaskLeft, darkCircleLeft}, {heldEyeMaskRight, darkCircleRight}};
    for (const auto& eye : eyes) {
        if (!eye.zone->getBoundingBox().intersectsRect(tip)) continue;
        Hide_Hint();
        if (eye.circle->getOpacity() > 9) {
            // A circle at 180, as EyeMask_Done leaves it, drops to 5 in 35 calls; the 36th hides
            // it and praises. The visibility test keeps the praise from repeating.
            eye.circle->setOpacity(static_cast<uint8_t>(eye.circle->getOpacity() - 5));
        } else if (eye.circle->isVisible()) {
            eye.circle->setVisible(false);
            Particle_Call(onFace(eye.circle));
        }
    }
}

// Lightens both circles to 180 but leaves their visibility alone, so a circle already removed
// stays hidden.
void Spa_View::EyeMask_Done() {
    Particle_Call(face(391, 531));
    eyeMasksPlaced = 0;
    darkCircleLeft->setOpacity(180);
    darkCircleRight->setOpacity(180);
    back(heldEyeMaskLeft, panelEyeMaskLeft);
    back(heldEyeMaskRight, panelEyeMaskRight);
}

// Both slots get their eye positions back because a taken slot holds the off-screen point and
// could not receive a slice again.
void Spa_View::Kakumber_Done() {
    EyeBlink();
    cucumbersPlaced = 0;
    cucumberSlots[0] = face(kLeftSlot);
    cucumberSlots[1] = face(kRightSlot);
    back(heldCucumberLeft, panelCucumberLeft);
    back(heldCucumberRight, panelCucumberRight);
}

// Praise is given only if the steamer is still in the hand when this runs; the tool is not taken
// away.
void Spa_View::Steam_Done() {
    if (toolHeld && currentTool == kSteamer) Particle_Call(faceMask->getPosition());
}

void Spa_View::Powder_Done() {
    if (toolHeld && currentTool == kSponge) Particle_Call(faceMask->getPosition());
}

// Also runs in the middle of Shawer_Check, so it must leave the lasting dirt and dark circles
// untouched.
void Spa_View::ResetAll() {
    hitDot->setScale(spa::tall(1.8f).x, spa::tall(1.8f).y);

    snapshot->clear(0, 0, 0, 0);
    faceMask->setOpacity(0);
    faceMask->setVisible(false);

    rubbedPoints = 0;
    // Goes together with the zeroed count: points left at 150 could not be counted again, and the
    // total would never be reached.
    for (int i = 0; i < kRubPoints; ++i) hiddenPoints[i]->setOpacity(255);

    wipedDrops = 0;
    for (int i = 0; i < kDrops; ++i) waterDrops[i]->setVisible(false);

    for (eng::Sprite* towel : {panelTowelA, panelTowelB, panelTowelC}) towel->setOpacity(150);

    eyeMasksPlaced = 0;
    // A pending finish would otherwise fire after the reset and send the parked masks flying to
    // the panel.
    unschedule("EyeMask_Done");
    // Flights and fades started by back() must stop first, or they would overwrite the opacities
    // and positions set below.
    for (eng::Sprite* mask :
         {panelEyeMaskLeft, panelEyeMaskRight, heldEyeMaskLeft, heldEyeMaskRight})
        mask->stopAllActions();
    panelEyeMaskLeft->setOpacity(255);
    panelEyeMaskRight->setOpacity(255);
    for (eng::Sprite* mask : {heldEyeMaskLeft, heldEyeMaskRight}) {
        mask->setOpacity(0);
        mask->setPosition(spa::offScreen());
    }

    unschedule("Kakumber_Done");
    // The count must be read before it is zeroed: blinking restarts only if slices were on the
    // eyes.
    if (cucumbersPlaced != 0) EyeBlink();
    cucumbersPlaced = 0;

    cucumberSlots[0] = face(kLeftSlot);
    cucumberSlots[1] = face(kRightSlot);
    panelCucumberLeft->setOpacity(255);
    panelCucumberRight->setOpacity(255);
    for (eng::Sprite* slice : {heldCucumberLeft, heldCucumberRight}) {
        slice->setPosition(spa::offScreen());
        slice->setOpacity(0);
    }
}
