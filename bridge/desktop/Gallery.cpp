/*
 * Lists a folder's pictures once, then shows them as a scrolling grid whose thumbnails come and go
 * with the rows on screen. Drawing the grid calls refresh(), which collects finished thumbnails,
 * drops far ones and replaces the job queue; the workers in work() take jobs from its front and
 * hand back results by id. The looks, their states and the scrolling belong to the main thread,
 * while jobs_, done_ and stop_ are shared under mutex_. A look goes from Listed to Asked to Ready,
 * back to Listed when scrolled far off, or to Broken and out of the grid.
 */
#include "bridge/desktop/Gallery.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/BitmapText.h"
#include "engine/render/Painter.h"
#include "engine/render/Png.h"

namespace bridge {

namespace fs = std::filesystem;

namespace {

constexpr float kGap = 24;
constexpr eng::Color4F kBackground{0.10f, 0.14f, 0.26f, 1};
constexpr eng::Color4F kWhite{1, 1, 1, 1};
constexpr eng::Color4F kPale{0.75f, 0.82f, 0.95f, 1};
constexpr eng::Color4F kWaiting{0.16f, 0.21f, 0.36f, 1};  // a cell whose thumbnail is coming

eng::Size design() { return eng::Director::get().getWinSize(); }

// Three columns need four gaps, counting both edges: at 768 points wide a cell is (768 - 24 * 4) /
// 3 = 224 wide and about 298.7 high.
float cellWidth() { return (design().width - kGap * (Gallery::kColumns + 1)) / Gallery::kColumns; }
float cellHeight() { return cellWidth() * 4 / 3; }

// The largest rectangle of the picture's shape inside box, centred.
eng::Rect fit(const eng::Image& picture, const eng::Rect& box) {
    // The smaller ratio keeps the whole picture inside: 1000 x 1000 in a 224 x 298.7 cell gives s
    // = 0.224, so it is drawn 224 x 224 with about 37 points free above and below. The picture
    // must not be empty, as its sides are divisors.
    const float s = std::min(box.size.width / static_cast<float>(picture.width()),
                             box.size.height / static_cast<float>(picture.height()));
    const float w = static_cast<float>(picture.width()) * s,
                h = static_cast<float>(picture.height()) * s;
    return {box.midX() - w / 2, box.midY() - h / 2, w, h};
}

void drawFitted(eng::Painter& c, const eng::Image& picture, const eng::Rect& box) {
    const eng::Rect r = fit(picture, box);
    c.drawImage(picture,
                eng::Affine::translation(r.minX(), r.minY()) *
                    eng::Affine::scaling(r.size.width / static_cast<float>(picture.width()),
                                         r.size.height / static_cast<float>(picture.height())));
}

// A thumbnail of the cell's size: the whole picture is kept only while it is shown large.
eng::Image thumbnail(const eng::Image& full) {
    const eng::Rect r = fit(full, {0, 0, cellWidth(), cellHeight()});
    eng::Image thumb(std::max(1, static_cast<int>(r.size.width)),
                     std::max(1, static_cast<int>(r.size.height)));
    if (thumb.empty()) return thumb;
    eng::Canvas canvas(thumb);
    eng::CanvasPainter c(canvas);
    drawFitted(c, full,
               {0, 0, static_cast<float>(thumb.width()), static_cast<float>(thumb.height())});
    return thumb;
}

}  // namespace

Gallery::Gallery(std::string dir, int workers) : dir_(std::move(dir)) {
    struct Found {
        fs::file_time_type time;
        std::string name;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.' || e.path().extension() != ".png") continue;
        if (!e.is_regular_file(ec)) continue;
        found.push_back({e.last_write_time(ec), name});
    }
    // Newest first; within a second the suffixed names ("-2", "-3") came later.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.time != b.time) return a.time > b.time;
        // With equal times a longer name is the later one, so "-10" goes above "-9", which a plain
        // text comparison would turn round.
        if (a.name.size() != b.name.size()) return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    looks_.reserve(found.size());
    uint64_t id = 0;
    // Ids stay with their looks when an unreadable one is erased and the indexes shift, so a late
    // result still finds the right cell.
    for (const Found& f : found)
        looks_.push_back({dir_ + "/" + f.name, ++id, Look::State::Listed, eng::Image()});
    for (int i = 0; i < std::max(1, workers); ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // fewer workers, or none: refresh() then decodes on this thread
        }
    }
}

// stop_ is set under the lock so that a worker about to sleep cannot miss it. The joins come after
// the lock is released, since a worker in the middle of a picture needs the mutex to hand in its
// result before it sees stop_; closing therefore waits for the pictures being decoded.
Gallery::~Gallery() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void Gallery::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        auto [id, file] = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        std::string why;
        eng::Image full = eng::readPngFile(file, &why);
        Done d{id, full.empty() ? eng::Image() : thumbnail(full)};
        // The full picture is freed before waiting for the lock, so it does not sit in memory
        // beside its thumbnail.
        full = eng::Image();
        lock.lock();
        --busy_;
        done_.push_back(std::move(d));
    }
}

void Gallery::visibleRows(size_t& first, size_t& last) const {
    // Row r starts kGap + r * pitch into the grid. With a pitch of about 322.7 and a 1024-point
    // window, scroll 400 gives first = 376 / 322.7, rounded down to 1, and last = 1314 / 322.7,
    // rounded down to 4, plus 1. last may lie past the final row, so callers also limit by
    // looks_.size().
    const float pitch = cellHeight() + kGap;
    const float top = std::max(0.0f, scroll_ - kGap);
    first = static_cast<size_t>(top / pitch);
    last = static_cast<size_t>((scroll_ + design().height - kHeader) / pitch) + 1;
}

void Gallery::refresh() {
    std::vector<Done> done;
    std::vector<uint64_t> queued;  // asked and not taken by a worker yet
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(done_);
        for (const auto& job : jobs_) queued.push_back(job.first);
    }
    // Nothing new and the same rows: the jobs asked for stand.
    if (done.empty() && asked_ && scroll_ == askedAt_) return;
    asked_ = true;
    askedAt_ = scroll_;
    std::sort(queued.begin(), queued.end());
    bool broken = false;
    for (Done& d : done) {
        auto it =
            std::find_if(looks_.begin(), looks_.end(), [&](const Look& l) { return l.id == d.id; });
        // A result counts only while its look is still asked for. One scrolled far off is Listed
        // again, and a picture decoded twice, because a worker took it while the queue was being
        // rebuilt, is already Ready.
        if (it == looks_.end() || it->state != Look::State::Asked) continue;
        if (d.thumb.empty()) {
            eng::log("gallery: cannot show %s", it->file.c_str());
            it->state = Look::State::Broken;
            broken = true;
        } else {
            it->thumb = std::move(d.thumb);
            it->state = Look::State::Ready;
        }
    }
    if (broken) {
        std::erase_if(looks_, [](const Look& l) { return l.state == Look::State::Broken; });
        scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
    }

    size_t first, last;
    visibleRows(first, last);
    // Tested before subtracting, as size_t would wrap below zero: first = 2 keeps from row 0,
    // first = 6 from row 2.
    const size_t keepFrom = first > kKeepRows ? first - kKeepRows : 0, keepTo = last + kKeepRows;
    std::deque<std::pair<uint64_t, std::string>> wanted;
    // The rows on screen first, then outwards: below, above, below, ...
    // One being decoded now is not asked again: its thumbnail comes.
    auto ask = [&](size_t row) {
        for (size_t i = row * kColumns; i < std::min(looks_.size(), (row + 1) * kColumns); ++i) {
            Look& l = looks_[i];
            // Jobs still in the queue must be asked for again, because the new list replaces it
            // whole; leaving them out would keep the look Asked with no job to finish it.
            const bool waiting = l.state == Look::State::Asked &&
                                 std::binary_search(queued.begin(), queued.end(), l.id);
            if (l.state != Look::State::Listed && !waiting) continue;
            l.state = Look::State::Asked;
            wanted.emplace_back(l.id, l.file);
        }
    };
    for (size_t row = first; row < last; ++row) ask(row);
    // With rows 2 to 4 on screen the order is 2, 3, 4, 5, 1, 6, 0, 7, 8. Rows past the end add
    // nothing.
    for (size_t k = 1; k <= kKeepRows; ++k) {
        ask(last - 1 + k);
        if (first >= k) ask(first - k);
    }
    for (size_t i = 0; i < looks_.size(); ++i) {
        const size_t row = i / kColumns;
        if (row >= keepFrom && row < keepTo) continue;
        Look& l = looks_[i];
        if (l.state == Look::State::Ready || l.state == Look::State::Asked) {
            l.thumb = eng::Image();
            l.state = Look::State::Listed;
        }
    }
    // Without workers the pictures are decoded within this call and the frame waits for them;
    // done_ needs no lock, as there is no worker to share it with.
    if (workers_.empty()) {
        for (auto& [id, file] : wanted) {
            std::string why;
            eng::Image full = eng::readPngFile(file, &why);
            done_.push_back({id, full.empty() ? eng::Image() : thumbnail(full)});
        }
        asked_ = false;  // collected at the next refresh
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_ = std::move(wanted);
    }
    wake_.notify_all();
}

size_t Gallery::thumbnails() const {
    size_t n = 0;
    for (const Look& l : looks_) n += !l.thumb.empty();
    return n;
}

bool Gallery::settled() const {
    size_t first, last;
    visibleRows(first, last);
    for (size_t i = first * kColumns; i < std::min(looks_.size(), last * kColumns); ++i)
        if (looks_[i].state != Look::State::Ready) return false;
    return true;
}

eng::Rect Gallery::cell(size_t i) const {
    const auto col = static_cast<float>(i % kColumns), row = static_cast<float>(i / kColumns);
    return {kGap + col * (cellWidth() + kGap),
            kHeader + kGap + row * (cellHeight() + kGap) - scroll_, cellWidth(), cellHeight()};
}

float Gallery::maxScroll() const {
    // Rounded up, so 10 looks make 4 rows: the length is 24 + 4 * 322.7 = 1314.7 and, with 914
    // points below the header, the grid scrolls by up to 400.7. A grid that fits gives 0.
    const size_t rows = (looks_.size() + kColumns - 1) / kColumns;
    const float length = kGap + static_cast<float>(rows) * (cellHeight() + kGap);
    return std::max(0.0f, length - (design().height - kHeader));
}

void Gallery::scrollBy(float dy) { scroll_ = std::clamp(scroll_ + dy, 0.0f, maxScroll()); }

void Gallery::open(int index) {
    opened_ = index;
    large_ = index >= 0 ? eng::loadPng(looks_[static_cast<size_t>(index)].file) : eng::Image();
}

void Gallery::draw(eng::Painter& c) {
    const eng::Size d = design();
    c.fillRect({0, 0, d.width, d.height}, kBackground);
    if (opened_ >= 0) {
        if (!large_.empty()) drawFitted(c, large_, {0, 0, d.width, d.height});
        return;
    }
    // Reached only on the grid, so looks erased here cannot shift the index in opened_.
    refresh();
    c.setClip({0, kHeader, d.width, d.height - kHeader});
    size_t first, last;
    visibleRows(first, last);
    for (size_t i = first * kColumns; i < std::min(looks_.size(), last * kColumns); ++i) {
        const eng::Rect r = cell(i);
        c.fillRect({r.minX() - 3, r.minY() - 3, r.size.width + 6, r.size.height + 6}, kPale);
        if (looks_[i].thumb.empty())
            c.fillRect(r, kWaiting);
        else
            drawFitted(c, looks_[i].thumb, r);
    }
    c.clearClip();
    eng::text::drawCentred(c, "SAVED LOOKS", {0, 16, d.width, 48}, 6, kWhite);
    eng::text::drawCentred(c,
                           looks_.empty() ? "NONE YET: SHARE A LOOK IN THE GAME"
                                          : "CLICK ONE TO SEE IT LARGE. ESC: CLOSE",
                           {0, 70, d.width, 28}, 3, kPale);
}

bool Gallery::handleTouch(eng::Event::Type type, eng::Vec2 gl) {
    const eng::Vec2 p{gl.x, design().height - gl.y};
    switch (type) {
        case eng::Event::Type::Began:
            pressed_ = true;
            dragging_ = false;
            pressAt_ = p;
            pressScroll_ = scroll_;
            break;
        case eng::Event::Type::Moved:
            if (!pressed_ || opened_ >= 0) break;
            // Once set it lasts until the next press, so a drag that ends back where it began
            // opens nothing.
            if (std::abs(p.y - pressAt_.y) > kDragThreshold) dragging_ = true;
            if (dragging_)
                scroll_ = std::clamp(pressScroll_ - (p.y - pressAt_.y), 0.0f, maxScroll());
            break;
        case eng::Event::Type::Ended:
            if (!pressed_) break;
            pressed_ = false;
            if (dragging_) break;
            if (opened_ >= 0) {
                open(-1);
                break;
            }
            // Cells scrolled under the header are hidden but would still contain the point.
            if (p.y < kHeader) break;
            for (size_t i = 0; i < looks_.size(); ++i)
                if (cell(i).containsPoint(p)) open(static_cast<int>(i));
            break;
        case eng::Event::Type::Cancelled:
            pressed_ = false;
            break;
    }
    return true;
}

bool Gallery::handleWheel(eng::Vec2, eng::Vec2 lines) {
    if (opened_ < 0) scrollBy(-lines.y * kWheelStep);
    return true;
}

bool Gallery::handleKey(eng::KeyCode key) {
    if (key != eng::KeyCode::Escape) return false;
    if (opened_ >= 0)
        open(-1);
    else if (onClose)
        onClose();
    return true;
}

}  // namespace bridge
