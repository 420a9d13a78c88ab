/*
 * Shows a folder of PNG pictures as a scrolling grid, and one of them large on demand. The
 * constructor reads and sorts the folder once, keeping a path and a small picture for each file;
 * open() loads the full picture again from that path and drops it on the way back. Drawing and hit
 * testing both go through cell(), which subtracts scroll_, so a click lands on what is drawn
 * there. opened_ selects the mode: at 0 or above, scrolling is off and a click or Escape returns
 * to the grid.
 */
#include "bridge/desktop/Gallery.h"

#include <algorithm>
#include <filesystem>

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

eng::Size design() { return eng::Director::get().getWinSize(); }

// One gap on each side of every column: at a width of 768, (768 - 24 * 4) / 3 gives cells 224 wide
// and about 298.7 high.
float cellWidth() { return (design().width - kGap * (Gallery::kColumns + 1)) / Gallery::kColumns; }
float cellHeight() { return cellWidth() * 4 / 3; }

// The largest rectangle of the picture's shape inside box, centred.
eng::Rect fit(const eng::Image& picture, const eng::Rect& box) {
    // The tighter side decides the scale: a 1536 x 1024 picture in a 224 x 298.7 cell gets 0.146
    // and comes out 224 x 149.3. Both picture sides are divisors, so neither may be zero.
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
    // The casts round down, so a very flat picture could lose a side: 3000 x 10 fits as 224 x
    // 0.75, which max() keeps at one pixel high.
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

Gallery::Gallery(std::string dir) : dir_(std::move(dir)) {
    struct Found {
        fs::file_time_type time;
        std::string name;
    };
    std::vector<Found> found;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty range instead of an exception, and
    // the gallery starts empty.
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name[0] == '.' || e.path().extension() != ".png") continue;
        if (!e.is_regular_file(ec)) continue;
        found.push_back({e.last_write_time(ec), name});
    }
    // Newest first; within a second the suffixed names ("-2", "-3") came later.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.time != b.time) return a.time > b.time;
        // Length goes before spelling so that "-10" ranks as later than "-9"; comparing text alone
        // would reverse them.
        if (a.name.size() != b.name.size()) return a.name.size() > b.name.size();
        return a.name > b.name;
    });
    for (const Found& f : found) {
        std::string path = dir_ + "/" + f.name;
        eng::Image full = eng::loadPng(path);
        if (full.empty()) continue;
        looks_.push_back({path, thumbnail(full)});
    }
}

// For i = 4 the column and row are both 1, so unscrolled the cell starts at x = 24 + 248 = 272 and
// y = 110 + 24 + 322.7 = 456.7.
eng::Rect Gallery::cell(size_t i) const {
    const auto col = static_cast<float>(i % kColumns), row = static_cast<float>(i / kColumns);
    return {kGap + col * (cellWidth() + kGap),
            kHeader + kGap + row * (cellHeight() + kGap) - scroll_, cellWidth(), cellHeight()};
}

float Gallery::maxScroll() const {
    // Rounds up, so a part-filled last row counts: 7 looks make 3 rows, a length of 992, and with
    // 914 points visible the limit is 78.
    const size_t rows = (looks_.size() + kColumns - 1) / kColumns;
    const float length = kGap + static_cast<float>(rows) * (cellHeight() + kGap);
    return std::max(0.0f, length - (design().height - kHeader));
}

void Gallery::scrollBy(float dy) { scroll_ = std::clamp(scroll_ + dy, 0.0f, maxScroll()); }

// A negative index returns to the grid; any other must be below looks_.size(). If loading fails,
// opened_ is still set and draw() shows the bare background until the view is closed.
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
    // Keeps rows scrolled partly under the header from painting over it. The titles lie outside
    // this clip, so it has to be cleared before they are drawn.
    c.setClip({0, kHeader, d.width, d.height - kHeader});
    for (size_t i = 0; i < looks_.size(); ++i) {
        const eng::Rect r = cell(i);
        if (r.maxY() < kHeader || r.minY() > d.height) continue;
        c.fillRect({r.minX() - 3, r.minY() - 3, r.size.width + 6, r.size.height + 6}, kPale);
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
    // Touches arrive with y up, while cells are laid out with y down.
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
            // Once set, dragging_ stays set until the next press, even if the pointer comes back,
            // so that release does not open a look.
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
            // Cells scrolled under the header still have rectangles there and would otherwise take
            // the click.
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
