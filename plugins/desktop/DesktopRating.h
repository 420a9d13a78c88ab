// The desktop rating prompt: a small box over the middle of the window (a director overlay,
// outside the game's scene) that takes every touch that begins while it is up; a tap anywhere
// closes it. Only a forced request shows it: the desktop keeps none of the launch or usage
// counts that a store's own prompt would wait for.
#pragma once

#include <memory>

#include "engine/core/Director.h"
#include "plugins/Rating.h"

namespace plugin {

class DesktopRatingPrompt : public RatingPrompt, private eng::Overlay {
public:
    ~DesktopRatingPrompt() override;
    void init(const char* config) override {}
    void show(bool force) override;
    bool isShowing() const { return showing_; }

private:
    void draw(eng::Painter& canvas) override;
    bool handleTouch(eng::Event::Type type, eng::Vec2 glPoint) override;
    bool showing_ = false;
    bool owns_ = false;  // the current touch began on the prompt
};

}  // namespace plugin
