// The frame into window pixels (see FrameBlit.h).
#include "engine/platform/sdl/FrameBlit.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace eng {
namespace {

using Box = Canvas::Box;

// The box computation and the blit both branch on this test, so the box returned matches the way
// its pixels are written.
bool sameSize(const Image& frame, const FrameArea& area) {
    return area.w == frame.width() && area.h == frame.height();
}

}  // namespace

Box windowBoxOf(const Image& frame, const Box& box, const FrameArea& area,
                const WindowPixels& window) {
    // Also keeps zero out of the divisions here and in blitFrame, which returns on an empty box
    // before it divides by the area's size.
    if (frame.empty() || box.empty() || area.w <= 0 || area.h <= 0) return {};
    Box b;
    if (sameSize(frame, area)) {
        b = {box.x0, box.y0, box.x1, box.y1};
    } else {
        // A window pixel samples the two frame pixels either side of its centre: one more frame
        // pixel on each side reaches every window pixel that may show the box.
        const double sx = double(area.w) / frame.width(), sy = double(area.h) / frame.height();
        // Floor and ceil round outwards. With a frame 100 wide in an area 200 wide, columns 10 to
        // 20 become floor(9 * 2) = 18 to ceil(21 * 2) = 42.
        b = {int(std::floor((box.x0 - 1) * sx)), int(std::floor((box.y0 - 1) * sy)),
             int(std::ceil((box.x1 + 1) * sx)), int(std::ceil((box.y1 + 1) * sy))};
    }
    // Cut while still relative to the area: the extra pixel at a frame edge gives a negative
    // start, which would otherwise spill onto the bars.
    b = intersect(b, {0, 0, area.w, area.h});
    b = {b.x0 + area.x, b.y0 + area.y, b.x1 + area.x, b.y1 + area.y};
    return intersect(b, {0, 0, window.width, window.height});
}

Box blitFrame(const Image& frame, const Box& box, const FrameArea& area, WindowPixels& window) {
    const Box to = windowBoxOf(frame, box, area, window);
    if (to.empty()) return {};
    if (sameSize(frame, area)) {
        for (int y = to.y0; y < to.y1; ++y) {
            // The box lies within the area, so neither difference is negative before its cast.
            // With area.x = 10 and to.x0 = 14, the copy starts at frame column 4.
            const uint32_t* from =
                frame.data() + size_t(y - area.y) * size_t(frame.width()) + size_t(to.x0 - area.x);
            // The stride counts bytes, so the row is found through a byte pointer.
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(window.pixels) +
                                                    size_t(y) * size_t(window.stride));
            std::memcpy(row + to.x0, from, size_t(to.width()) * 4);
        }
        return to;
    }
    // pixman samples the source at transform(dst - dst_origin + src_origin + 0.5): with the
    // source origin at the area-relative position, every window pixel samples the same point
    // whatever part is blitted.
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, frame.width(), frame.height(),
                                 const_cast<uint32_t*>(frame.data()), frame.stride());
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, window.width, window.height,
                                                   window.pixels, window.stride);
    if (src && dst) {
        pixman_transform_t t;
        // The transform goes from window to frame, hence the inverse scale: 0.5 for a frame 100
        // wide in an area 200 wide.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(frame.width()) / area.w),
                                    pixman_double_to_fixed(double(frame.height()) / area.h));
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Window pixel 0 then samples at 0.25, left of the first frame pixel's centre at 0.5;
        // padding repeats the edge pixel there instead of blending in transparency.
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, to.x0 - area.x, to.y0 - area.y,
                                 0, 0, to.x0, to.y0, to.width(), to.height());
    }
    if (src) pixman_image_unref(src);
    if (dst) pixman_image_unref(dst);
    return to;
}

void fillOutside(const FrameArea& area, uint32_t colour, WindowPixels& window) {
    const Box inside = intersect({area.x, area.y, area.x + area.w, area.y + area.h},
                                 {0, 0, window.width, window.height});
    for (int y = 0; y < window.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(window.pixels) +
                                                size_t(y) * size_t(window.stride));
        // Rows that miss the area are filled whole, the others only beside it: with columns 2 to 8
        // inside a window 10 wide, columns 0, 1, 8 and 9 are filled.
        if (inside.empty() || y < inside.y0 || y >= inside.y1) {
            std::fill(row, row + window.width, colour);
        } else {
            std::fill(row, row + inside.x0, colour);
            std::fill(row + inside.x1, row + window.width, colour);
        }
    }
}

}  // namespace eng
