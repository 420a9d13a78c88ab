// The saved looks (DesktopHost's folder of shared pictures) as the desktop shows them: a grid of
// thumbnails, newest first, under a header; a click on one shows it large, and a click or Escape
// there goes back to the grid; Escape on the grid closes the gallery. A drag (or the wheel)
// scrolls a grid longer than the window. It is a director overlay over an empty scene, drawn in
// design points (768 x 1024, y down).
//
// The grid shows at once, whatever the number of looks: the folder's names are listed first and
// each cell is a frame until its thumbnail comes. Thumbnails are decoded on worker threads (which
// touch only pixels), for the rows on screen and kKeepRows rows either side, nearest first;
// those further away are dropped, so memory stays that of a few screens of thumbnails.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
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
    static constexpr int kKeepRows = 4;          // rows off screen whose thumbnails are kept

    // Lists the folder now: every "*.png" in it that is not a dot file (a share being written). A
    // picture that turns out unreadable when its thumbnail is made leaves the grid.
    explicit Gallery(std::string dir, int workers = 2);
    ~Gallery() override;

    size_t size() const { return looks_.size(); }
    // Thumbnails in memory now, and whether every cell on screen has its own (or is gone).
    size_t thumbnails() const;
    bool settled() const;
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
        uint64_t id;  // names its thumbnail's job
        enum class State : uint8_t { Listed, Asked, Ready, Broken } state = State::Listed;
        eng::Image thumb;
    };
    struct Done {
        uint64_t id;
        eng::Image thumb;  // empty: the picture could not be read
    };
    void open(int index);
    float maxScroll() const;
    // The rows [first, last) on screen now.
    void visibleRows(size_t& first, size_t& last) const;
    // Takes the finished thumbnails, drops far ones and asks for the near ones (main thread).
    void refresh();
    void work();

    std::string dir_;
    std::vector<Look> looks_;
    bool asked_ = false;  // jobs were asked for the rows at askedAt_
    float askedAt_ = 0;
    // Shared with the workers: jobs (id, file) nearest first, and the finished thumbnails.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<uint64_t, std::string>> jobs_;
    std::vector<Done> done_;
    size_t busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
    eng::Image large_;
    int opened_ = -1;
    float scroll_ = 0;
    bool pressed_ = false, dragging_ = false;
    eng::Vec2 pressAt_;  // design points, y down
    float pressScroll_ = 0;
};

}  // namespace bridge
