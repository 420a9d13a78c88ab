// The saved looks (DesktopHost's folder of shared pictures) as the desktop shows them: a grid of
// thumbnails, newest first, under a header; a click on one shows it large, and a click or Escape
// there goes back to the grid; Escape on the grid closes the gallery. A drag (or the wheel)
// scrolls a grid longer than the window. It is a director overlay over an empty scene, drawn in
// design points (768 x 1024, y down).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Image.h"

namespace bridge {

class Gallery : public eng::Overlay {
  public:
    static constexpr int kColumns = 3;
    static constexpr float kHeader = 110;        // design points above the grid
    static constexpr float kDragThreshold = 10;  // design points before a press scrolls
    static constexpr float kWheelStep = 80;      // design points a wheel line scrolls

    // Reads the folder now: every readable "*.png" in it that is not a dot file (a share being
    // written); a picture that cannot be read is left out (the loader logs it).
    explicit Gallery(std::string dir);

    size_t size() const { return looks_.size(); }
    const std::string& file(size_t i) const { return looks_[i].file; }
    int opened() const { return opened_; }  // index shown large, -1 on the grid
    float scroll() const { return scroll_; }
    // The cell of look i on screen now (design points, y down), scrolled.
    eng::Rect cell(size_t i) const;
    // Moves the grid by dy points (positive: further down the list), within its length.
    void scrollBy(float dy);

    // Escape on the grid.
    std::function<void()> onClose;

    void draw(eng::Painter& canvas) override;
    bool handleTouch(eng::Event::Type type, eng::Vec2 glPoint) override;
    bool handleKey(eng::KeyCode key) override;
    bool handleWheel(eng::Vec2 glPoint, eng::Vec2 lines) override;

  private:
    struct Look {
        std::string file;
        eng::Image thumb;
    };
    void open(int index);
    float maxScroll() const;

    std::string dir_;
    std::vector<Look> looks_;
    eng::Image large_;
    int opened_ = -1;
    float scroll_ = 0;
    bool pressed_ = false, dragging_ = false;
    eng::Vec2 pressAt_;  // design points, y down
    float pressScroll_ = 0;
};

}  // namespace bridge
