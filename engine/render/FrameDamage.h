// The pixels of the frame that changed in one render.
#pragma once

#include <span>

#include "engine/render/Canvas.h"

namespace eng {

// Rectangles of whole pixels (valid until the next render) and their bounding box; empty when
// nothing changed.
struct FrameDamage {
    std::span<const Canvas::Box> rects;
    Canvas::Box bounds;
    bool empty() const { return bounds.empty(); }
};

}  // namespace eng
