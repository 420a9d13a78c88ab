// Putting the frame into a window's own pixels (the window surface, when there is no GPU to do
// it): a 1:1 copy where the frame has the window area's size, else a bilinear scale with pixman.
// Every window pixel depends only on its own position, so blitting the changed part of a frame
// gives exactly the pixels of blitting it whole.
#pragma once

#include <cstdint>

#include "engine/render/Canvas.h"

namespace eng {

class Image;

// 32-bit pixels with the frame's channel order (a8r8g8b8 or x8r8g8b8): the window's memory.
struct WindowPixels {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // bytes from one row to the next
};

// Where the frame shows in the window, in window pixels.
struct FrameArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window pixels that show frame pixels of `box` (a bilinear scale reaches a pixel around
// it), cut to the area and the window.
Canvas::Box windowBoxOf(const Image& frame, const Canvas::Box& box, const FrameArea& area,
                        const WindowPixels& window);

// Writes the window pixels of windowBoxOf(frame, box, ...) from the frame; returns that box.
// The frame is opaque (its alpha is written as it is).
Canvas::Box blitFrame(const Image& frame, const Canvas::Box& box, const FrameArea& area,
                      WindowPixels& window);

// Fills the window outside the area with one colour (the bars), as 0xffRRGGBB.
void fillOutside(const FrameArea& area, uint32_t colour, WindowPixels& window);

}  // namespace eng
