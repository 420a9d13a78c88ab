// A picture in memory: premultiplied a8r8g8b8 pixels, one uint32_t per pixel (alpha in the top
// byte), row 0 at the top. The same layout as pixman's PIXMAN_a8r8g8b8 and SDL's ARGB8888, so a
// frame goes to the window with one texture update.
//
// Images are move-only (clone() copies the pixels). The pixman wrappers the Canvas draws with are
// created on first use and owned here; they carry sampling state (transform, filter, repeat), so
// each drawing thread has its own set: a thread draws with the set of its view slot (0 unless it
// says otherwise, see setViewSlot), and one slot is used by one thread at a time.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

union pixman_image;

namespace eng {

// Straight 8-bit colour -> premultiplied pixel, rounding each channel to nearest.
uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Premultiplied pixel -> straight r, g, b, a (all 0 for alpha 0), rounding to nearest.
void unpremultiply(uint32_t pixel, uint8_t rgba[4]);

inline constexpr uint8_t pixelAlpha(uint32_t p) { return static_cast<uint8_t>(p >> 24); }
inline constexpr uint8_t pixelRed(uint32_t p) { return static_cast<uint8_t>(p >> 16); }
inline constexpr uint8_t pixelGreen(uint32_t p) { return static_cast<uint8_t>(p >> 8); }
inline constexpr uint8_t pixelBlue(uint32_t p) { return static_cast<uint8_t>(p); }
inline constexpr uint32_t makePixel(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

class Image {
  public:
    // What is known about the alpha of every pixel. Set when the pixels are made (a decoded or a
    // new image); any write through the image makes it Unknown. The Canvas uses it to take
    // shortcuts that give the same pixels (an opaque picture is copied instead of blended).
    enum class Content : uint8_t { Unknown, Transparent, Opaque };

    Image() = default;  // the empty 0 x 0 placeholder
    // Transparent black; empty when either side is not positive or the memory is not there.
    Image(int width, int height);
    ~Image();
    Image(Image&& o) noexcept;
    Image& operator=(Image&& o) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image clone() const;

    bool empty() const { return width_ == 0; }
    // Pixels per design point: 1 for the content made for the design size and for everything
    // drawn by the game, 2 for a picture of the doubled content set (the picture cache sets it).
    float scale() const { return scale_; }
    void setScale(float pixelsPerPoint) { scale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }  // bytes from one row to the next
    Content content() const { return content_; }
    // Changes whenever the pixels may have changed (any write through the image, or a
    // markChanged() from code that draws into it with a Canvas); never the same for two images.
    uint64_t stamp() const { return stamp_; }
    void markChanged() { stamp_ = identity_ = nextStamp(); }
    // What the frame renderer compares between frames. Changes with the stamp, except for writes
    // that say where they went (markWritten: a render target drawn into in place): those keep the
    // identity and gather their box, which the frame renderer redraws and then takes.
    uint64_t identity() const { return identity_; }
    void markWritten(int x0, int y0, int x1, int y1);
    struct Written {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open, in the image's pixels
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    const Written& written() const { return written_; }
    // Bookkeeping of the frame renderer, not of the pixels: hence const.
    void takeWritten() const { written_ = {}; }

    // The pixman wrappers this thread draws with from now on: one slot per drawing thread.
    static constexpr int kViewSlots = 4;
    static void setViewSlot(int slot);

    const uint32_t* data() const { return pixels_.data(); }
    uint32_t* mutableData() {
        content_ = Content::Unknown;
        markChanged();
        return pixels_.data();
    }
    uint32_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, uint32_t premultiplied) {
        content_ = Content::Unknown;
        markChanged();
        pixels_[index(x, y)] = premultiplied;
    }
    void fill(uint32_t premultiplied);

    // Reads the buffer as straight R, G, B, A bytes in memory order (what libpng writes) and
    // turns it in place into premultiplied pixels; works out the content on the way.
    void convertFromStraightRgba();

  private:
    friend class Canvas;

    // A pixman image over a rectangle of the pixels, plus the sampling state last set on it (in
    // pixman's own values), so the Canvas sets transform, filter and repeat only when they change.
    struct View {
        int x = 0, y = 0, w = 0, h = 0;
        bool sampled = false;  // false: the blit view, never transformed
        pixman_image* image = nullptr;
        int32_t matrix[6] = {1 << 16, 0, 0, 0, 1 << 16, 0};  // 16.16, rows of the 2 x 3 part
        int filter = 0;
        int repeat = 0;
    };

    size_t index(int x, int y) const {
        assert(x >= 0 && x < width_ && y >= 0 && y < height_);
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    // The untransformed view of the whole picture (draws at whole-pixel offsets use it with a
    // source offset), or a transformable view of one rectangle. Null when pixman has no memory.
    View* blitView() const;
    View* sampledView(int x, int y, int w, int h) const;
    View* makeView(int x, int y, int w, int h, bool sampled) const;
    void releaseViews();
    std::vector<View>& slotViews() const;
    static uint64_t nextStamp();

    std::vector<uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    Content content_ = Content::Unknown;
    float scale_ = 1;
    uint64_t stamp_ = nextStamp();
    uint64_t identity_ = stamp_;
    mutable Written written_;
    // Few per picture and slot: one per atlas rectangle drawn transformed.
    mutable std::array<std::vector<View>, kViewSlots> views_;
    // Views reserved per slot: the blit and a few rectangles; for a picture of at least
    // kPagePixels, as many as an atlas page's rectangles.
    static constexpr size_t kFirstViews = 4, kPageViews = 32, kPagePixels = 512 * 512;
};

}  // namespace eng
