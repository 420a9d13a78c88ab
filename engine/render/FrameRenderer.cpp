// Damage-tracked, banded replay of the frame's draw list (see FrameRenderer.h).
#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <exception>

#include "engine/base/Threads.h"

namespace eng {
namespace {

using Box = Canvas::Box;

bool contains(const Box& outer, const Box& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
           outer.y1 >= inner.y1;
}
bool overlaps(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Estimated ns per pixel of a tile that is only cleared (no command covers it).
constexpr float kClearCost = 0.1f;
// Estimated ns below which one thread draws the change alone.
constexpr float kMinBandedCost = 100000;

}  // namespace

FrameRenderer::FrameRenderer(Image& frame) : frame_(frame) {
    for (Canvas& c : canvases_) c.setTarget(&frame_);
    cols_ = (frame_.width() + kTile - 1) / kTile;
    rows_ = (frame_.height() + kTile - 1) / kTile;
    const size_t n = size_t(cols_) * size_t(rows_);
    tiles_.assign(n, 0);
    lastTiles_.assign(n, 0);
    tileCost_.assign(n, 0);
    written_.assign(n, 0);
    // Grows to the largest frame seen; reserved so that a busier frame later on (a title girl
    // jumping into the snow) seldom allocates mid-game.
    drawn_.reserve(size_t(1) << 16);
    rowCost_.assign(size_t(rows_), 0);
    rects_.reserve(n);
    plans_.reserve(n);
    open_.reserve(size_t(cols_));
    next_.reserve(size_t(cols_));
    setThreads(0);
}

FrameRenderer::~FrameRenderer() { stopWorkers(); }

int FrameRenderer::defaultThreads() {
    // The CPUs this process may run on (taskset and container limits included), not the
    // machine's: more threads than cores only slow the bands down.
    return std::clamp(usableCpus(), 1, kMaxThreads);
}

void FrameRenderer::setThreads(int threads) {
    if (threads <= 0) threads = defaultThreads();
    threads = std::clamp(threads, 1, kMaxThreads);
    if (threads == this->threads()) return;
    stopWorkers();
    quit_ = false;
    const uint32_t start = go_.load(std::memory_order_acquire);
    try {
        workers_.reserve(size_t(threads - 1));
        for (int band = 1; band < threads && WorkerSlots::take(); ++band) {
            try {
                workers_.emplace_back([this, band, start] { workerLoop(band, start); });
            } catch (...) {
                WorkerSlots::give();
                throw;
            }
        }
    } catch (const std::exception&) {
        // No thread (or no memory) for more: the bands made so far draw the frame.
    }
}

void FrameRenderer::stopWorkers() {
    if (workers_.empty()) return;
    quit_ = true;
    go_.fetch_add(1, std::memory_order_release);
    go_.notify_all();
    for (std::thread& t : workers_) {
        t.join();
        WorkerSlots::give();
    }
    workers_.clear();
}

void FrameRenderer::setDamageTracking(bool on) {
    damage_ = on;
    valid_ = false;
}

void FrameRenderer::workerLoop(int thread, uint32_t seen) {
    Image::setViewSlot(thread);
    while (true) {
        go_.wait(seen, std::memory_order_acquire);
        seen = go_.load(std::memory_order_acquire);
        if (quit_.load(std::memory_order_acquire)) return;
        drawBands(thread, seen);
    }
}

void FrameRenderer::foldTiles(const DrawList& list) {
    std::fill(tiles_.begin(), tiles_.end(), uint64_t{0x6a09e667f3bcc909ull});
    std::fill(tileCost_.begin(), tileCost_.end(), 0.0f);
    std::fill(written_.begin(), written_.end(), uint8_t{0});
    for (const DrawCommand& c : list.commands()) {
        const Box b = intersect(c.box, {0, 0, frame_.width(), frame_.height()});
        if (b.empty()) continue;
        const int tx0 = b.x0 / kTile, tx1 = (b.x1 - 1) / kTile;
        const int ty0 = b.y0 / kTile, ty1 = (b.y1 - 1) / kTile;
        const Box w = intersect(c.written, b);
        if (!w.empty()) {
            for (int ty = w.y0 / kTile; ty <= (w.y1 - 1) / kTile; ++ty)
                for (int tx = w.x0 / kTile; tx <= (w.x1 - 1) / kTile; ++tx)
                    written_[size_t(ty) * size_t(cols_) + size_t(tx)] = 1;
        }
        for (int ty = ty0; ty <= ty1; ++ty) {
            const int h = std::min(b.y1, (ty + 1) * kTile) - std::max(b.y0, ty * kTile);
            uint64_t* row = &tiles_[size_t(ty) * size_t(cols_)];
            float* cost = &tileCost_[size_t(ty) * size_t(cols_)];
            for (int tx = tx0; tx <= tx1; ++tx) {
                const int w = std::min(b.x1, (tx + 1) * kTile) - std::max(b.x0, tx * kTile);
                // Order matters: the same commands in another order are another picture.
                uint64_t v = (row[tx] ^ c.hash) * 0x9e3779b97f4a7c15ull;
                row[tx] = v ^ (v >> 32);
                cost[tx] += c.costPerPixel * float(w * h);
            }
        }
    }
}

void FrameRenderer::collectDamage(bool all) {
    rects_.clear();
    open_.clear();
    bounds_ = {};
    std::fill(rowCost_.begin(), rowCost_.end(), 0.0f);
    auto changed = [&](size_t t) { return all || written_[t] || tiles_[t] != lastTiles_[t]; };
    for (int ty = 0; ty < rows_; ++ty) {
        const size_t base = size_t(ty) * size_t(cols_);
        const int y0 = ty * kTile, y1 = std::min(frame_.height(), y0 + kTile);
        next_.clear();
        for (int tx = 0; tx < cols_;) {
            if (!changed(base + size_t(tx))) {
                ++tx;
                continue;
            }
            const int start = tx;
            for (; tx < cols_ && changed(base + size_t(tx)); ++tx)
                rowCost_[size_t(ty)] += tileCost_[base + size_t(tx)] + kClearCost * kTile * kTile;
            const Box run{start * kTile, y0, std::min(frame_.width(), tx * kTile), y1};
            // The same columns changed in the row above: one taller rectangle.
            auto above = std::find_if(open_.begin(), open_.end(), [&](size_t i) {
                return rects_[i].x0 == run.x0 && rects_[i].x1 == run.x1;
            });
            if (above != open_.end()) {
                rects_[*above].y1 = y1;
                next_.push_back(*above);
            } else {
                rects_.push_back(run);
                next_.push_back(rects_.size() - 1);
            }
        }
        open_.swap(next_);
    }
    for (const Box& r : rects_) bounds_ = unite(bounds_, r);
}

void FrameRenderer::splitBands(int count) {
    // Contiguous tile rows, each band ending where the running cost reaches its share.
    const int firstRow = bounds_.y0 / kTile, lastRow = (bounds_.y1 - 1) / kTile;
    float total = 0;
    for (int row = firstRow; row <= lastRow; ++row) total += rowCost_[size_t(row)];
    // Waking the workers costs more than they would save on a small change.
    if (total < kMinBandedCost) count = 1;
    bandCount_ = 0;
    int start = firstRow;
    float done = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        done += rowCost_[size_t(row)];
        if (bandCount_ < count - 1 && row < lastRow &&
            done >= total * float(bandCount_ + 1) / float(count)) {
            bands_[bandCount_++] = {start * kTile, (row + 1) * kTile};
            start = row + 1;
        }
    }
    bands_[bandCount_++] = {start * kTile, std::min(frame_.height(), (lastRow + 1) * kTile)};
}

void FrameRenderer::planRects() {
    const std::vector<DrawCommand>& commands = list_->commands();
    plans_.clear();
    drawn_.clear();
    for (const Box& r : rects_) {
        // Nothing before the last command that replaces the whole rectangle shows in it.
        size_t start = commands.size();
        for (size_t i = commands.size(); i-- > 0;) {
            if (contains(commands[i].covers, r)) {
                start = i;
                break;
            }
        }
        RectPlan plan;
        plan.clears = start == commands.size();
        plan.first = uint32_t(drawn_.size());
        for (size_t i = plan.clears ? 0 : start; i < commands.size(); ++i)
            if (overlaps(commands[i].box, r)) drawn_.push_back(uint32_t(i));
        plan.end = uint32_t(drawn_.size());
        plans_.push_back(plan);
    }
}

void FrameRenderer::drawRect(Canvas& canvas, const Box& r, const RectPlan& plan) const {
    const std::vector<DrawCommand>& commands = list_->commands();
    canvas.setScissor(r);
    if (plan.clears) {
        canvas.clearClip();
        canvas.clear(background_);
    }
    for (uint32_t k = plan.first; k < plan.end; ++k) {
        const DrawCommand& c = commands[drawn_[k]];
        if (overlaps(c.box, r)) c.replay(canvas);
    }
}

void FrameRenderer::drawBands(int thread, uint32_t job) {
    Canvas& canvas = canvases_[thread];
    // Bands go to whichever thread asks first, so a worker that the system runs late (or a band
    // that costs more than estimated) leaves its share to the others. A worker still finishing
    // an older job finds the job number changed and takes nothing.
    while (true) {
        // Everything the check needs is in the one word: the job's own fields may already be
        // the next job's once its last band is drawn.
        uint64_t next = take_.load(std::memory_order_acquire);
        const int count = int(next >> 16 & 0xffffu), index = int(next & 0xffffu);
        if (next >> 32 != job || index >= count) break;
        if (!take_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel)) continue;
        const Band& band = bands_[index];
        const Box rows{0, band.y0, frame_.width(), band.y1};
        for (size_t i = 0; i < rects_.size(); ++i) {
            const Box r = intersect(rects_[i], rows);
            if (!r.empty()) drawRect(canvas, r, plans_[i]);
        }
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) done_.notify_one();
    }
    canvas.clearScissor();
    canvas.clearClip();
}

FrameDamage FrameRenderer::render(const DrawList& list, Color4F background) {
    if (frame_.empty()) return {};
    assert(list.width() == frame_.width() && list.height() == frame_.height());
    foldTiles(list);
    collectDamage(!damage_ || !valid_);
    tiles_.swap(lastTiles_);
    valid_ = true;
    // Their writes are redrawn now (or the frame is whole anyway).
    for (const DrawCommand& c : list.commands())
        if (c.image && !c.image->written().empty()) c.image->takeWritten();
    if (rects_.empty()) return {};

    frame_.mutableData();  // marked written here, before the bands look at it
    list_ = &list;
    background_ = background;
    planRects();
    splitBands(workers_.empty() ? 1 : kBandsPerThread * threads());
    const uint32_t job = go_.load(std::memory_order_relaxed) + 1;
    done_.store(0, std::memory_order_relaxed);
    take_.store(uint64_t{job} << 32 | uint64_t(bandCount_) << 16, std::memory_order_release);
    if (bandCount_ > 1) {
        go_.store(job, std::memory_order_release);
        go_.notify_all();
    } else {
        go_.store(job, std::memory_order_relaxed);  // no worker needed; they skip the job
    }
    drawBands(0, job);
    for (int d; (d = done_.load(std::memory_order_acquire)) != bandCount_;)
        done_.wait(d, std::memory_order_acquire);
    list_ = nullptr;
    return {std::span<const Box>(rects_), bounds_};
}

}  // namespace eng
