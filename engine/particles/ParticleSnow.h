// The engine's stock falling snow: soft white flakes drifting down from a line across the top of
// the window, forever. pictureName() is "snow"; the flakes are ParticleSystem::softDot().
//
// The emitter starts at the top centre of the window with a spread of the window's width (in its
// own points, so a node scale of the design factors covers the window). 300 flakes at most; at
// the emission rate about 285 are alive once the first have reached the bottom, so lowering the
// total thins the snow.
#pragma once

#include "engine/particles/ParticleSystem.h"

namespace eng {

class ParticleSnow {
  public:
    static ParticleSystem* create();
    static ParticleConfig config();
};

}  // namespace eng
