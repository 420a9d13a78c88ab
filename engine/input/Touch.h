// A single touch and the touch event. Locations are design points: "view" coordinates have
// their origin at the top left with y down (as the platform reports them), "GL" coordinates at
// the bottom left with y up (as nodes use them); the flip between the two is over the design
// height (Director::getWinSize()).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Touch : public Ref {
  public:
    Touch(int id, Vec2 view) : id_(id), view_(view), previous_(view), start_(view) {}
    int getId() const { return id_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }
    Vec2 getLocation() const { return toGL(view_); }
    Vec2 getPreviousLocation() const { return toGL(previous_); }
    Vec2 getStartLocation() const { return toGL(start_); }
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    void moveTo(Vec2 view) {
        previous_ = view_;
        view_ = view;
    }

    static Vec2 toGL(Vec2 view);
    static Vec2 toView(Vec2 gl);

  private:
    int id_;
    Vec2 view_, previous_, start_;
};

// Keys the platform passes on (the window keeps its own: full screen, quit).
enum class KeyCode { Escape };

class Event {
  public:
    enum class Type { Began, Moved, Ended, Cancelled };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }

  private:
    Type type_;
};

}  // namespace eng
