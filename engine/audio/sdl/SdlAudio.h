// The SDL_mixer audio backend: MP3 music streamed, effects decoded once per file and kept, played
// on a fixed set of channels. Pitch is not supported by SDL_mixer and is ignored.
//
// The mix: SDL_mixer decodes, resamples and mixes the music; every effect channel goes through a
// channel effect that takes its samples out of SDL_mixer's integer sum and into a float bus of
// its kind (voices or effects) at the gain captured when it started. The post-mix hook sums the
// three buses through a Mixdown (voices loudest, effects below and ducked while a voice plays,
// music under both, a limiter on the sum), so nothing is ever clipped inside or after the mix.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixdown.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudio : public AudioBackend {
  public:
    // The buses' gains, on top of the volumes and gains the game asks for, set so that play
    // sits at a normal loudness for a tablet or a laptop (about -18 LUFS integrated) with the
    // content's levels (voices near -18 LUFS, effects near -19 dBFS RMS, the music near
    // -17 LUFS): voices loudest (their peaks reach the limiter), effects below, and the music,
    // which the game plays at 0.2, brought up to a bed near -22 LUFS that steps well back under
    // a voice, so praise stays more than 12 dB over it in the speech band.
    static constexpr float kVoiceBus = 1.4f;    // +3 dB
    static constexpr float kEffectsBus = 0.7f;  // -3 dB
    static constexpr float kMusicBus = 2.8f;    // +9 dB, on top of the game's 0.2
    static Mixdown::Settings mixSettings() {
        Mixdown::Settings s;
        s.ceiling = 0.841f;   // -1.5 dBFS: peaks between the samples stay under -1 dBTP
        s.musicDuckDb = -16;  // the bed under a voice
        return s;
    }
    static constexpr float kMaxMergeBoost = 1.4125f;  // +3 dB: copies started together

    // Opens the audio device; nullptr (with a log line) when SDL audio, the MP3 decoder or the
    // device is not available, or while another SdlAudio exists (one owns the mixer at a time).
    // SDL_AUDIODRIVER picks the driver ("dummy" needs no hardware, "disk" writes a file).
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    const char* name() const override { return "sdl"; }
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain,
                    SoundKind kind) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Decoded effects held in the cache (files that failed to decode count too).
    size_t cachedEffects() const { return chunks_.size(); }
    // Channels started so far; a copy merged into a channel that had not been mixed yet does
    // not count.
    long channelStarts() const { return starts_; }

    // Frames the device has mixed since it opened.
    int64_t framesMixed();

    // One mixed block as the device gets it, with the buses that went into it. Interleaved,
    // `channels` samples a frame; `out` is lookahead frames behind the buses.
    struct MixBlock {
        int64_t firstFrame;  // of the buses, counted from the device's opening
        int frames, channels, rate, lookahead;
        const int16_t* out;
        const float* voice;    // before the limiter
        const float* effects;  // ducked, before the limiter
        const float* music;    // ducked, before the limiter
    };
    // Called on the audio thread after every mixed block, with the mixer locked: it must not
    // call back into the audio layer. Empty to stop. For measurements and tests.
    void setMixObserver(std::function<void(const MixBlock&)> observer);

  private:
    SdlAudio() = default;
    Mix_Chunk* chunk(const std::string& path);
    static void channelEffect(int channel, void* stream, int len, void* self);
    static void postMix(void* self, uint8_t* stream, int len);
    void mixChannel(int channel, int16_t* samples, int frames);
    void mixBuses(int16_t* stream, int frames);

    static constexpr int kChannels = 16;
    struct Channel {
        std::vector<int> ids;  // effects on the channel (copies started together share it)
        Mix_Chunk* chunk = nullptr;
        SoundKind kind = SoundKind::Effect;
        bool loop = false;
        float gain = 1;      // the game's gain; times the effects volume captured at the start,
                             // except for loops, which follow the effects volume
        bool mixed = false;  // the mixer has taken samples from it since it started
        int64_t block = -1;  // the block it was last mixed in, and how far into it
        int offset = 0;
    };

    // Guarded by mixLock_ (the audio thread's hooks take it inside SDL's own lock; the main
    // thread takes it alone and never calls SDL_mixer while holding it).
    std::mutex mixLock_;
    std::vector<Channel> channels_ = std::vector<Channel>(kChannels);
    float effectsVolume_ = 1;
    std::unique_ptr<Mixdown> mixdown_;
    int rate_ = 44100, outChannels_ = 2;
    int64_t block_ = 0, framesMixed_ = 0;
    int voiceFrames_ = 0;  // of the current block
    std::vector<float> voiceBus_, effectsBus_, musicBus_, out_, effectsDucked_, musicDucked_;
    std::vector<int16_t> outSamples_;
    std::function<void(const MixBlock&)> observer_;

    // Main thread only.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // owned; nullptr: failed to decode
    Mix_Music* music_ = nullptr;                          // owned
    std::vector<uint8_t> musicBytes_;  // the file music_ streams from, kept while it plays
    long starts_ = 0;
};

}  // namespace eng
