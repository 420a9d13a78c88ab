// The SDL_mixer audio backend: MP3 music streamed, effects decoded once per file and kept,
// mixed on a fixed set of channels. Pitch is not supported by SDL_mixer and is ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudio : public AudioBackend {
  public:
    // Opens the audio device; nullptr (with a log line) when SDL audio, the MP3 decoder or the
    // device is not available, or while another SdlAudio exists (one owns the mixer at a time).
    // SDL_AUDIODRIVER picks the driver ("dummy" needs no hardware).
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    const char* name() const override { return "sdl"; }
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Decoded effects held in the cache (files that failed to decode count too).
    size_t cachedEffects() const { return chunks_.size(); }

  private:
    SdlAudio() = default;
    Mix_Chunk* chunk(const std::string& path);
    void applyChannelVolume(int channel);

    static constexpr int kChannels = 16;
    struct Channel {
        int id = 0;  // effect last started on the channel; it may have finished since
        float gain = 1;
    };
    std::vector<Channel> channels_ = std::vector<Channel>(kChannels);
    // Owned; nullptr for a file that failed to decode, so it is reported once.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;       // owned
    std::vector<uint8_t> musicBytes_;  // the file music_ streams from, kept while it plays
    float effectsVolume_ = 1;
};

}  // namespace eng
