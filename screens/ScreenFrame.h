// The frame every screen class shares: object and scene factories, the single-touch listener,
// the input switches, sounds, the praise clip and the activity set-up head; the activity base
// class whose one virtual draws an activity for the overlay's share. The list of the activities
// is screens/Activities.h.
//
// A screen class derives from eng::Layer (an activity from frame::Activity, a layer too) and
// takes what it needs from here in one-line members, e.g.:
//
//   class Spa_View : public frame::Activity {
//   public:
//       static Spa_View* create() { return frame::create<Spa_View>(); }
//       static eng::Scene* createScene() { return frame::createScene<Spa_View>(); }
//       void Touch_Enable() { frame::setInput(true); }
//       void Touch_Disable() { frame::setInput(false); }
//       void Tap_Sound() { frame::playEffect(frame::kTapButton); }
//       void Appriciation() { frame::praise(); }
//       virtual bool onTouchBegan(eng::Touch* t, eng::Event* e);
//       virtual void onTouchMoved(eng::Touch* t, eng::Event* e);
//       virtual void onTouchEnded(eng::Touch* t, eng::Event* e);
//   protected:
//       bool init() override;  // Layer::init() first, then the set-up; true on success
//   };
//
//   bool Spa_View::init() {
//       if (!eng::Layer::init()) return false;
//       frame::showHomeBanner();
//       BridgeClass::showAd();
//       app::resetMakeover();
//       how_open = 1;
//       frame::embedOverlay<setting_panel>(this, spa_setting);
//       ... the scene's own content ...
//       frame::addTouchListener(this, &Spa_View::onTouchBegan, &Spa_View::onTouchMoved,
//                               &Spa_View::onTouchEnded);
//       frame::setInput(true);
//       return true;
//   }
//
// touch_on(float) / touch_off(float) take a time argument that is ignored so that they can be
// scheduled: `scheduleOnce([this](float dt) { touch_on(dt); }, 2, "touch_on")`.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/EventListenerTouch.h"

namespace eng {
class RenderTexture;
}

namespace frame {

inline constexpr const char* kTapButton = "tap button.mp3";
inline constexpr const char* kOtherButton = "otherbutton.mp3";
// Where every activity adds its settings overlay.
inline constexpr int kOverlayZ = 1000;

namespace detail {
// Reaches the protected set-up (init) of a node through the engine's node factory, which
// allocates with new T() (value-initialised), runs init(), deletes the object when init() fails
// and otherwise hands it to the autorelease pool. Running out of memory is not survived (new
// throws std::bad_alloc, which nothing catches): only a failed set-up gives null.
struct Factory : eng::Node {
    template <class T>
    static T* make() {
        return createWith<T>();
    }
};
}  // namespace detail

// Object factory (T needs a public default constructor; its init() may be protected): a new T
// whose set-up succeeded, owned by the autorelease pool (it lives while the scene graph holds
// it), or null when the set-up failed (it is deleted). Value-initialisation
// zeroes fields without an initialiser only while T's default constructor is not user-provided,
// so give every field of a screen an initialiser (node pointers `= nullptr`).
template <class T>
T* create() {
    return detail::Factory::make<T>();
}

// Scene factory: an empty scene with a new T (from the object factory) as its only child. When
// the object factory fails the scene is returned empty.
template <class T>
eng::Scene* createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (T* layer = create<T>()) scene->addChild(layer);
    return scene;
}

void registerListener(eng::EventListenerTouchOneByOne* listener, eng::Node* node);

// Adds a single-touch listener (touches not swallowed) for `screen` at scene-graph priority, so
// that touches reach it only while the screen is in the running scene. Its began, moved and
// ended callbacks call the three members (virtual ones dispatch as usual); null members are left
// out. The dispatcher owns the listener; the pointer returned is for enabling or disabling it.
template <class T>
eng::EventListenerTouchOneByOne* addTouchListener(T* screen,
                                                  bool (T::*began)(eng::Touch*, eng::Event*),
                                                  void (T::*moved)(eng::Touch*, eng::Event*),
                                                  void (T::*ended)(eng::Touch*, eng::Event*)) {
    auto* l = eng::EventListenerTouchOneByOne::create();
    if (!l) return nullptr;
    l->setSwallowTouches(false);
    if (began)
        l->onTouchBegan = [screen, began](eng::Touch* t, eng::Event* e) {
            return (screen->*began)(t, e);
        };
    if (moved)
        l->onTouchMoved = [screen, moved](eng::Touch* t, eng::Event* e) { (screen->*moved)(t, e); };
    if (ended)
        l->onTouchEnded = [screen, ended](eng::Touch* t, eng::Event* e) { (screen->*ended)(t, e); };
    registerListener(l, screen);
    return l;
}

// The engine's event dispatcher as a whole: while off, no touch reaches any listener of the game.
void setInput(bool on);

// Plays an effect once at pitch 1.0, pan 0, gain 1.0; returns its id. An empty name plays nothing.
int playEffect(const std::string& file);

// The praise clip of a draw from 1 to 7 ("perfect.mp3" ... "owsome.mp3"); null outside 1..7.
const char* praiseClip(int draw);
// Draws 1..7 uniformly from the game's random source and plays that praise clip.
void praise();

// Shows the "home" banner placement (a placement that is not loaded does not show).
void showHomeBanner();

// Leaves the banner its room, as the spa does: the layer (window-sized) shrinks towards its top
// edge by the banner scale (BridgeClass::scaleMyView), now and every frame, so that everything on
// it is drawn, and answers touches, above the banner; with no banner the scale is 1.
void keepBannerRoom(eng::Layer* layer);

// The layer of each of the four activities. The settings overlay embedded in it asks it to draw
// itself for the share.
class Activity : public eng::Layer {
  public:
    // Draws the picture of the activity into `target` (between its begin and end): the whole
    // layer, which an activity overrides when its picture shows less. The overlay has hidden
    // itself.
    virtual void drawForShare(eng::RenderTexture& target);
};

// Creates an overlay with the object factory, stores it in `slot` (the activity's global
// pointer) and adds it to `activity` at z-order 1000. Returns it (null when its set-up failed).
template <class Panel>
Panel* embedOverlay(eng::Node* activity, Panel*& slot) {
    slot = create<Panel>();
    if (slot) activity->addChild(slot, kOverlayZ);
    return slot;
}

}  // namespace frame
