// The silent backend's bodies: every request succeeds so the facade records it as playing,
// exactly as it would with a working device.
#include "engine/audio/null/NullAudio.h"

namespace eng {

const char* NullAudio::name() const { return "null"; }
bool NullAudio::playMusic(const std::string& path, bool loop) { return true; }
void NullAudio::stopMusic() {}
void NullAudio::setMusicVolume(float volume) {}
bool NullAudio::playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                           float gain, SoundKind kind) {
    return true;
}
void NullAudio::stopEffect(int id) {}
void NullAudio::stopAllEffects() {}
void NullAudio::setEffectsVolume(float volume) {}

}  // namespace eng
