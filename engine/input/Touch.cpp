/*
 * Flips y over the design height: at height 768, 100 becomes 668 either way.
 */
#include "engine/input/Touch.h"

#include "engine/core/Director.h"

namespace eng {

Vec2 Touch::toGL(Vec2 view) { return {view.x, Director::get().getWinSize().height - view.y}; }
Vec2 Touch::toView(Vec2 gl) { return {gl.x, Director::get().getWinSize().height - gl.y}; }

}  // namespace eng
