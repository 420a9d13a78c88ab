// The spa (activity 1): the chosen girl's dirty face close up and a tool bar of seven pages
// along the bottom. The player picks a tool from the page in view and drags it over the face;
// each treatment has its own finish rule (all rub points covered, mask rinsed, drops wiped, eye
// items left on the eyes for a while, ...). The activity never ends by itself; the player leaves
// through the settings overlay.
//
// Implementation: Spa.cpp (set-up, paging, blink, view scale), SpaTouch.cpp (touch
// callbacks, eraser, pick-up and release), SpaTools.cpp (the tool table), SpaSteps.cpp (rub points,
// rinse, towel, eye items, completion and reset of the cleaning cycle).
//
// Positions are in this layer's space (design points times posX/posY). Pictures not in use are
// parked at kOffScreen. Opacity carries state: a panel picture is ready only at exactly 255
// (150 = not ready yet, 0 = its copy is in the hand); faceMask 0 = no mask, 255 = being
// applied, 254 = fully applied, falling = being rinsed.
//
// Fields are public so that tests and tools can read the scene; node pointers are non-owning
// (the scene graph owns the nodes) and null until set-up.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/target/RenderTexture.h"
#include "screens/Common.h"
#include "screens/ScreenFrame.h"
#include "state/DesignUnits.h"
#include "state/GameState.h"

class Spa_View : public frame::Activity {
  public:
    static Spa_View* create();
    static eng::Scene* createScene();

    ~Spa_View() override;

    // Tool ids (currentTool), in the order of the bar's pages; a towel and a shower lie on
    // each of the first three pages.
    enum Tool : int {
        kNoTool,
        kSoap,
        kTowelA,
        kShowerA,
        kPinkCream,
        kShowerB,
        kTowelB,
        kBlueCream,
        kShowerC,
        kTowelC,
        kEyeMaskLeft,
        kEyeMaskRight,
        kPimpleRemover,
        kSteamer,
        kClipper,
        kCircleRemover,
        kSponge,
        kCucumberLeft,
        kCucumberRight,
        kToolCount
    };
    static bool isShower(int id) { return id == kShowerA || id == kShowerB || id == kShowerC; }

    // Raw units; far outside any window.
    static constexpr float kOffScreenXY = 100000000.0f;
    static constexpr int kPages = 7;
    static constexpr int kLastPage = kPages - 1;
    // The pages with a shower and a towel, from the first on (each towel waits for its rinse).
    static constexpr int kRinsePages = 3;
    // The last page's tools: the sponge and the cucumber slices.
    static constexpr int kCucumberPage = kLastPage;
    static constexpr int kPimples = 6;
    static constexpr int kHairsPerSide = 6;
    static constexpr int kDrops = 10;
    static constexpr int kRubPoints = 126;
    // Design points: where the eye masks and the cucumber slices settle, the face's centre.
    static constexpr eng::Vec2 kLeftEye{298, 523};
    static constexpr eng::Vec2 kRightEye{490, 521};
    static constexpr eng::Vec2 kLeftSlot{300, 553};
    static constexpr eng::Vec2 kRightSlot{485, 553};
    static constexpr float kFaceCentreY = 517;  // the girl's picture

    // --- common frame ----------------------------------------------------------------------
    void Touch_Enable();
    void Touch_Disable();
    void Tap_Sound();     // "tap button.mp3"
    void Appriciation();  // one of the seven praise clips at random
    void Entry_Sound();   // empty effect names: they play nothing; nothing calls them
    void Start_Vocal();

    // --- scene (Spa.cpp) ----------------------------------------------------------------
    // This layer's vertical scale to BridgeClass::scaleMyView(); every frame from set-up on.
    void viewScale();
    // Puts the per-frame viewScale back after a snapshot took it off.
    void ScaleCall();
    void Next_Layer();
    void Previous_Layer();
    void EyeBlink();        // closedEyes: shown 0.5 s, hidden 2 s, for ever
    void EyeBlink_Close();  // eyes shut until the next EyeBlink()
    void Hide_Hint();

    // --- touch (SpaTouch.cpp) ----------------------------------------------------------
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void Sound_Allow();
    void Soap_Textuer_Change();
    void Eyeliper_Texture();

    // --- treatments (SpaSteps.cpp) -----------------------------------------------------
    void Hidden_PointGet();
    // The praise of a finished treatment at p (layer space).
    void Particle_Call(eng::Vec2 p);
    void Shawer_Check();
    void Towel_Check();
    void Black_Circle_Remover();
    void EyeMask_Done();
    void Kakumber_Done();
    void Steam_Done();
    void Powder_Done();
    // Clears the cleaning cycle and the eye items; the face's lasting state stays.
    void ResetAll();

    // --- members ---------------------------------------------------------------------------
    eng::Layer* characterLayer = nullptr;  // the face pictures
    eng::Sprite* background = nullptr;
    eng::Sprite* eyeWhite = nullptr;
    eng::Sprite* eyeBall = nullptr;
    eng::Sprite* girl = nullptr;
    eng::Sprite* dirtMask = nullptr;
    eng::Sprite* eyeBrow = nullptr;
    eng::Sprite* eyeLash = nullptr;
    eng::Sprite* closedEyes = nullptr;
    eng::Sprite* lips = nullptr;
    // The eraser brush, drawn once per step of a stroke (kept out of the scene graph and reused,
    // so a stroke allocates nothing). Owned here.
    eng::RefPtr<eng::Sprite> brush;
    eng::Sprite* dirtLeft = nullptr;
    eng::Sprite* dirtRight = nullptr;
    eng::Sprite* dirtNose = nullptr;
    eng::Sprite* darkCircleLeft = nullptr;
    eng::Sprite* darkCircleRight = nullptr;
    eng::Vec2 pimplePoints[20];  // [0..5]
    eng::Sprite* pimples[20] = {};
    eng::Vec2 browHairPointsLeft[20];  // [0..5]
    eng::Sprite* browHairsLeft[20] = {};
    eng::Vec2 browHairPointsRight[20];  // [0..5]
    eng::Sprite* browHairsRight[20] = {};
    eng::Sprite* faceMask = nullptr;
    eng::Sprite* toolPanel = nullptr;
    eng::Sprite* nextArrow = nullptr;
    eng::Sprite* prevArrow = nullptr;
    eng::Layer* pageLayers[20] = {};  // [0..6]
    // Panel pictures, by page.
    eng::Sprite* panelSoap = nullptr;
    eng::Sprite* panelTowelA = nullptr;
    eng::Sprite* panelShowerA = nullptr;
    eng::Sprite* panelPinkCream = nullptr;
    eng::Sprite* panelPinkStick = nullptr;
    eng::Sprite* panelTowelB = nullptr;
    eng::Sprite* panelShowerB = nullptr;
    eng::Sprite* panelBlueCream = nullptr;
    eng::Sprite* panelBlueStick = nullptr;
    eng::Sprite* panelTowelC = nullptr;
    eng::Sprite* panelShowerC = nullptr;
    eng::Sprite* panelPlateA = nullptr;
    eng::Sprite* panelEyeMaskLeft = nullptr;
    eng::Sprite* panelEyeMaskRight = nullptr;
    eng::Sprite* panelPimpleRemover = nullptr;
    eng::Sprite* panelSteamer = nullptr;
    eng::Sprite* panelClipper = nullptr;
    eng::Sprite* panelCircleRemover = nullptr;
    eng::Sprite* panelPowder = nullptr;
    eng::Sprite* panelSponge = nullptr;
    eng::Sprite* panelPlateB = nullptr;
    eng::Sprite* panelCucumberLeft = nullptr;
    eng::Sprite* panelCucumberRight = nullptr;
    eng::Vec2 waterDropPoints[50];  // [0..9]
    eng::Sprite* waterDrops[50] = {};
    eng::Sprite* hiddenPoints[200] = {};   // [0..125], behind the background
    eng::Vec2 Hidden_Point_Location[200];  // [0..125]
    eng::Sprite* hitDot = nullptr;         // never seen; its bounding box is the held tool's tip
    // Held copies that follow the finger.
    eng::Sprite* heldSoap = nullptr;
    eng::Sprite* heldShower = nullptr;
    eng::Sprite* heldTowel = nullptr;
    eng::Sprite* heldPinkStick = nullptr;
    eng::Sprite* heldBlueStick = nullptr;
    eng::Sprite* heldEyeMaskLeft = nullptr;  // also the left eye zone of the dark-circle step
    eng::Sprite* heldEyeMaskRight = nullptr;
    eng::Sprite* heldPimpleRemover = nullptr;
    eng::Sprite* heldSteamer = nullptr;
    eng::Sprite* heldClipper = nullptr;
    eng::Sprite* heldCircleRemover = nullptr;
    eng::Sprite* heldCucumberLeft = nullptr;
    eng::Sprite* heldCucumberRight = nullptr;
    eng::Sprite* heldSponge = nullptr;
    eng::Vec2 cucumberSlots[10];             // [0..1]; a taken slot holds the off-screen point
    eng::RenderTexture* snapshot = nullptr;  // the face without the mask; brushes erase it
    eng::Sprite* trailDot = nullptr;
    eng::ParticleSystem* toolDoneParticle = nullptr;
    eng::ParticleSystem* showerParticle = nullptr;
    eng::ParticleSystem* pimpleParticle = nullptr;
    eng::ParticleSystem* steamParticle = nullptr;
    eng::ParticleSystem* spongeGlow = nullptr;
    eng::Vec2 pageTouchPoint;  // last touch in page currentPage's space
    eng::Vec2 touchPoint;      // last touch in this layer's space
    eng::Sprite* hintArrow = nullptr;
    int pointLogIndex = 0;
    int currentPage = 0;        // 0..6
    int currentTool = kNoTool;  // the tool picked up last
    int rubbedPoints = 0;
    int wipedDrops = 0;
    int eyeMasksPlaced = 0;
    int hairsPlucked = 0;
    int cucumbersPlaced = 0;
    unsigned rubSoundId = 0;  // last rub or loop effect started
    int pimplesRemoved = 0;
    bool toolHeld = false;
    bool clipperBusy = false;
    bool rubSoundPlaying = false;  // rub-sound gate

    void onExit() override;

  protected:
    bool init() override;

  private:
    // A design point of the face, in this layer's space, where the face layer draws it: on the
    // device class the face is 0.85 as tall, about the girl's centre, and every feature kept
    // outside the face layer (the eye blink, the masks, the drops, the rub points, the eye slots)
    // goes where the face shows it.
    eng::Vec2 face(eng::Vec2 design) const;
    eng::Vec2 face(float x, float y) const { return face(eng::Vec2{x, y}); }
    // Where a picture of the face layer (a pimple, a stray hair, a dark circle) is, and its
    // box, in this layer's space.
    eng::Vec2 onFace(const eng::Sprite* part) const;
    eng::Rect faceBox(const eng::Sprite* part) const;

    // Set-up pieces (Spa.cpp).
    void addFace();
    void addToolBar();
    void addHeldCopies();
    void addParticles();
    bool tapArrow(eng::Sprite* arrow, bool next);
    bool onArrow() const;        // touchPoint is on either arrow, lit or dimmed
    void hopHint();              // the arrow's endless hop in place
    void showHint(eng::Vec2 p);  // the hint arrow to p, hopping there

    // Touch pieces (SpaTouch.cpp). Each tool is a row of a table; what truly differs between
    // tools is a small named function of the row.
    struct ToolRow;
    static const ToolRow& toolRow(int id);
    void readTouch(eng::Touch* touch);
    bool pickUp();
    void pickUpTool(int id);
    bool maskStart(const char* picture);
    void takePlacedCucumber();
    void moveTool(eng::Touch* touch);
    void rubSound(const char* file, float gate);
    void eraserStroke(eng::Touch* touch, float size, eng::Vec2 offset);
    void placeEyeMask();
    void placeCucumber();
    void popPimples();
    void pluckHairs();
    void releaseTool();
    void returnSoap();  // the soap flies back to its jar, which fills again
    // Pick-up (false: the tool stays on the bar) and release steps of single tools.
    bool takeSoap();
    bool takeShower();
    bool takeCream();
    bool takeEyeMask();
    bool takePimpleRemover();
    bool takeSteamer();
    bool takeClipper();
    bool takeCircleRemover();
    bool takeSponge();
    bool takeCucumber();
    void dropShower();
    void dropEyeMask();
    void dropSteamer();
    void dropClipper();
    void dropCircleRemover();
    void dropSponge();
    void dropCucumber();

    // Treatment pieces (SpaSteps.cpp).
    void maskRubTest();
    // The held copy flies to its panel picture and fades out; the panel fades to panelOpacity.
    void back(eng::Sprite* held, eng::Sprite* panel, uint8_t panelOpacity = 255);
};

// Design units of the spa's three files: a design point in this layer's space and the scales.
namespace spa {

using frame::pt;
// An offset whose vertical part is written in posX units.
inline eng::Vec2 ptX(float x, float y) { return {x * app::posX(), y * app::posX()}; }
inline eng::Vec2 plain() { return {app::posX(), app::posY()}; }
// Tall scale: the face pictures' extra vertical factor ScaleXY, times k.
inline eng::Vec2 tall(float k = 1) { return {k * app::posX(), k * app::posY() * ScaleXY}; }
inline eng::Vec2 offScreen() { return {Spa_View::kOffScreenXY, Spa_View::kOffScreenXY}; }

}  // namespace spa
