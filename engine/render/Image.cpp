// Pixel buffer and the pixman views over it (see Image.h).
#include "engine/render/Image.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

namespace eng {

uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // (v * a + 127) / 255 is v * a / 255 rounded to nearest: an odd divisor leaves no ties.
    auto mul = [a](uint8_t v) { return static_cast<uint8_t>((unsigned{v} * a + 127) / 255); };
    return makePixel(a, mul(r), mul(g), mul(b));
}

void unpremultiply(uint32_t pixel, uint8_t rgba[4]) {
    unsigned a = pixelAlpha(pixel);
    if (a == 0) {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    auto div = [a](unsigned v) {
        unsigned c = (v * 255 + a / 2) / a;
        return static_cast<uint8_t>(c > 255 ? 255 : c);
    };
    rgba[0] = div(pixelRed(pixel));
    rgba[1] = div(pixelGreen(pixel));
    rgba[2] = div(pixelBlue(pixel));
    rgba[3] = static_cast<uint8_t>(a);
}

namespace {
thread_local int t_viewSlot = 0;
}

uint64_t Image::nextStamp() {
    // Images are made on decoding workers too.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Image::setViewSlot(int slot) {
    assert(slot >= 0 && slot < kViewSlots);
    t_viewSlot = slot;
}

std::vector<Image::View>& Image::slotViews() const { return views_[size_t(t_viewSlot)]; }

void Image::markWritten(int x0, int y0, int x1, int y1) {
    stamp_ = nextStamp();
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    if (written_.empty())
        written_ = {x0, y0, x1, y1};
    else
        written_ = {std::min(written_.x0, x0), std::min(written_.y0, y0), std::max(written_.x1, x1),
                    std::max(written_.y1, y1)};
}

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0) return;
    try {
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
        // Room for a picture's views on every drawing thread, made here (at decode) so that a
        // thread drawing the picture for the first time mid-game allocates nothing for them: a
        // few, or many for a large picture (an atlas page: one view per rectangle drawn
        // transformed).
        const bool page = size_t(width) * size_t(height) >= kPagePixels;
        for (auto& slot : views_) slot.reserve(page ? kPageViews : kFirstViews);
    } catch (const std::bad_alloc&) {
        return;
    }
    width_ = width;
    height_ = height;
    content_ = Content::Transparent;
}

Image::~Image() { releaseViews(); }

Image::Image(Image&& o) noexcept
    : pixels_(std::move(o.pixels_)),
      width_(std::exchange(o.width_, 0)),
      height_(std::exchange(o.height_, 0)),
      content_(std::exchange(o.content_, Content::Unknown)),
      scale_(std::exchange(o.scale_, 1.0f)),
      stamp_(std::exchange(o.stamp_, nextStamp())),
      identity_(std::exchange(o.identity_, nextStamp())),
      written_(std::exchange(o.written_, {})),
      views_(std::move(o.views_)) {
    o.pixels_.clear();
    for (auto& slot : o.views_) slot.clear();
}

Image& Image::operator=(Image&& o) noexcept {
    if (this != &o) {
        releaseViews();
        pixels_ = std::move(o.pixels_);
        width_ = std::exchange(o.width_, 0);
        height_ = std::exchange(o.height_, 0);
        content_ = std::exchange(o.content_, Content::Unknown);
        scale_ = std::exchange(o.scale_, 1.0f);
        stamp_ = std::exchange(o.stamp_, nextStamp());
        identity_ = std::exchange(o.identity_, nextStamp());
        written_ = std::exchange(o.written_, {});
        views_ = std::move(o.views_);
        o.pixels_.clear();
        for (auto& slot : o.views_) slot.clear();
    }
    return *this;
}

Image Image::clone() const {
    Image copy(width_, height_);
    if (copy.empty()) return copy;
    copy.pixels_ = pixels_;
    copy.content_ = content_;
    copy.scale_ = scale_;
    return copy;
}

void Image::fill(uint32_t premultiplied) {
    markChanged();
    std::fill(pixels_.begin(), pixels_.end(), premultiplied);
    content_ = premultiplied == 0                 ? Content::Transparent
               : pixelAlpha(premultiplied) == 255 ? Content::Opaque
                                                  : Content::Unknown;
}

void Image::convertFromStraightRgba() {
    markChanged();
    auto* bytes = reinterpret_cast<const uint8_t*>(pixels_.data());
    unsigned allAlpha = 255, anyAlpha = 0;
    for (size_t i = 0, n = pixels_.size(); i < n; ++i, bytes += 4) {
        uint8_t a = bytes[3];
        allAlpha &= a;
        anyAlpha |= a;
        // All four bytes are read before the pixel they belong to is written.
        pixels_[i] = premultiply(bytes[0], bytes[1], bytes[2], a);
    }
    content_ = allAlpha == 255 ? Content::Opaque
               : anyAlpha == 0 ? Content::Transparent
                               : Content::Unknown;
}

Image::View* Image::blitView() const {
    for (View& v : slotViews())
        if (!v.sampled) return &v;
    return makeView(0, 0, width_, height_, false);
}

Image::View* Image::sampledView(int x, int y, int w, int h) const {
    for (View& v : slotViews())
        if (v.sampled && v.x == x && v.y == y && v.w == w && v.h == h) return &v;
    return makeView(x, y, w, h, true);
}

Image::View* Image::makeView(int x, int y, int w, int h, bool sampled) const {
    assert(!empty() && x >= 0 && y >= 0 && x + w <= width_ && y + h <= height_);
    // pixman never writes through a source image; the const is dropped only to hand it the bits.
    auto* bits = const_cast<uint32_t*>(pixels_.data()) + index(x, y);
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits, stride());
    if (!img) return nullptr;
    pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(img, PIXMAN_REPEAT_NONE);
    View v;
    v.x = x;
    v.y = y;
    v.w = w;
    v.h = h;
    v.sampled = sampled;
    v.image = img;
    v.filter = PIXMAN_FILTER_NEAREST;
    v.repeat = PIXMAN_REPEAT_NONE;
    std::vector<View>& views = slotViews();
    try {
        // An atlas page gets one view per rectangle drawn transformed: past the first few, room
        // for many at once.
        if (views.size() == views.capacity())
            views.reserve(std::max<size_t>(32, 2 * views.capacity()));
        views.push_back(v);
    } catch (const std::bad_alloc&) {
        pixman_image_unref(img);
        return nullptr;
    }
    return &views.back();
}

void Image::releaseViews() {
    for (auto& slot : views_) {
        for (View& v : slot) pixman_image_unref(v.image);
        slot.clear();
    }
}

}  // namespace eng
