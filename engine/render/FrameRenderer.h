// Draws a frame's draw list into the frame: only where it changed since the last frame, in
// horizontal bands on persistent worker threads.
//
// Damage: every command's hash is folded into the 16 x 16 pixel tiles its box touches, in drawing
// order; a tile whose fold differs from the last frame's changed (a picture moved, changed,
// appeared, vanished or went behind another), or where a render target was written in place
// (Image::markWritten: only the written part of it counts). Only changed tiles are
// drawn, each from the last command that surely covers it (an opaque upright picture; the
// background colour only where none does), so a frame in which nothing changed draws nothing.
//
// Bands: the changed rows are split so that each band's estimated cost (the commands' cost per
// pixel over the changed tiles) is the same, a few bands per thread; the calling thread and the
// workers take bands until none is left. Workers touch nothing but the frame's pixels; each
// thread has its own Canvas and pixman wrappers (view slot), each band writes only its own rows,
// and no pixel depends on the split: banded, single-threaded and damage-tracked frames are
// identical.
//
// Rendering must not overlap with anything that changes the list's pictures (the main thread
// waits for the bands in render()). The frame keeps what was drawn: nothing else may write it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"

namespace eng {

class FrameRenderer {
  public:
    using Box = Canvas::Box;
    static constexpr int kTile = 16;
    static constexpr int kMaxThreads = Image::kViewSlots;

    explicit FrameRenderer(Image& frame);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // As many threads as the process may run on, at most kMaxThreads; 1 on one core.
    static int defaultThreads();
    // 1 to kMaxThreads (0: defaultThreads()); starts or stops workers.
    void setThreads(int threads);
    int threads() const { return int(workers_.size()) + 1; }
    // Off: every frame is drawn whole.
    void setDamageTracking(bool on);
    bool damageTracking() const { return damage_; }
    // The next render draws the whole frame (its pixels came from elsewhere).
    void invalidate() { valid_ = false; }

    // Draws the list (made for the frame's size) over the background colour (straight alpha).
    FrameDamage render(const DrawList& list, Color4F background);

  private:
    struct Band {
        int y0 = 0, y1 = 0;
    };
    void foldTiles(const DrawList& list);
    void collectDamage(bool all);
    void splitBands(int count);
    // Draws bands of the job until none is left, on the thread's own canvas.
    void drawBands(int thread, uint32_t job);
    // What a changed rectangle is drawn from: the background or not, and drawn_[first, end), the
    // commands that touch it from the last that covers it on (a band draws part of it).
    struct RectPlan {
        bool clears = false;
        uint32_t first = 0, end = 0;
    };
    void planRects();
    void drawRect(Canvas& canvas, const Box& r, const RectPlan& plan) const;
    // seen: the go_ count when the worker was made (a later count is a job).
    void workerLoop(int thread, uint32_t seen);
    void stopWorkers();

    Image& frame_;
    int cols_ = 0, rows_ = 0;
    std::vector<uint64_t> tiles_, lastTiles_;
    std::vector<float> tileCost_;
    std::vector<uint8_t> written_;  // tiles where a render target shown there was written
    std::vector<Box> rects_;
    std::vector<size_t> open_, next_;
    std::vector<RectPlan> plans_;  // one per rects_
    std::vector<uint32_t> drawn_;  // rects_ ending at the top of the row being collected
    std::vector<float> rowCost_;
    Box bounds_;
    bool damage_ = true;
    bool valid_ = false;

    // The job the bands share while render() runs.
    const DrawList* list_ = nullptr;
    Color4F background_;
    // A few bands per thread: finer than one each, so the threads even out among themselves.
    static constexpr int kBandsPerThread = 3;
    Band bands_[kBandsPerThread * kMaxThreads];
    int bandCount_ = 0;

    Canvas canvases_[kMaxThreads];  // one per band, each targeting the frame
    std::vector<std::thread> workers_;
    std::atomic<uint32_t> go_{0};  // the current job's number; workers wake when it changes
    // job number << 32 | its band count << 16 | the next band to take
    std::atomic<uint64_t> take_{0};
    std::atomic<int> done_{0};  // bands of the current job drawn
    std::atomic<bool> quit_{false};
};

}  // namespace eng
