/*
 * Builds sprites and actions at the design scale and sets the two volumes of the sound switch.
 */
#include "screens/Common.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"

namespace frame {

eng::Sprite* picture(const std::string& file, eng::Vec2 at, eng::Vec2 scale) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(at);
    s->setScale(scale.x, scale.y);
    return s;
}

void setVolumes(bool on) {
    eng::Audio::get().setEffectsVolume(on ? 1.0f : 0.0f);
    eng::Audio::get().setMusicVolume(on ? 0.2f : 0.0f);
}

// Both targets are absolute, so the node ends at the design scale whatever scale it started from.
eng::Sequence* bounce(float half, float factor) {
    const float sx = app::posX(), sy = app::posY();
    return eng::Sequence::create(eng::ScaleTo::create(half, factor * sx, factor * sy),
                                 eng::ScaleTo::create(half, sx, sy));
}

}  // namespace frame
