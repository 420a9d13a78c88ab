// The silent audio backend: accepts every request and plays nothing. Default of the facade, and
// what headless runs and tests use (the facade itself tracks what would be playing).
#pragma once

#include "engine/audio/Audio.h"

namespace eng {

class NullAudio : public AudioBackend {
  public:
    const char* name() const override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain,
                    SoundKind kind) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
};

}  // namespace eng
