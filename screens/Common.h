// Small helpers every screen and activity uses: design points, pictures, the forever count,
// content names from numbers, the sound switch's volumes and the press bounce.
#pragma once

#include <string>

#include "content/ContentName.h"
#include "engine/actions/Composite.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "state/DesignUnits.h"

namespace frame {

// A design point (x, y) placed on the window: (x * posX, y * posY).
inline eng::Vec2 pt(float x, float y) { return {x * app::posX(), y * app::posY()}; }
inline eng::Vec2 pt(eng::Vec2 design) { return pt(design.x, design.y); }

// A new picture at `at` (its parent's space) with the per-axis scale `scale`.
eng::Sprite* picture(const std::string& file, eng::Vec2 at, eng::Vec2 scale);

// The repeat count of the endless decorations and pulses (eng::Repeat): the largest count,
// which outlives any scene.
inline constexpr unsigned kForever = eng::Node::kRepeatForever;

// A content name from its printf pattern and numbers, e.g. fmt("Makeup_item_%d_%d.png", 3, 1).
using content::fmt;

// The sound switch: effects at 1.0 and music at 0.2 when on, both at 0 when off.
void setVolumes(bool on);

// Scales to factor times the design scale (factor * posX, factor * posY) and back, each half in
// `half` seconds.
eng::Sequence* bounce(float half, float factor);

}  // namespace frame
