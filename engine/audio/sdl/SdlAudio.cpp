// SDL_mixer backend bodies. Effect ids map to the channel they started on; a channel that
// finished and was reused holds the new ids, so stopping an old id never cuts a newer sound.
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

void quitSdlAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last SDL user also frees SDL's own state (error strings, hints); a window that is
    // still open keeps it alive.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// SDL_mixer's channels and decoders are process-wide, so one backend may own them at a time.
bool g_open = false;

int mixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

constexpr float kFromS16 = 1.0f / 32768;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (g_open) {
        log("audio: the SDL audio device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: SDL audio unavailable (%s)", SDL_GetError());
        quitSdlAudio();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("audio: no MP3 decoder (%s)", Mix_GetError());
        Mix_Quit();
        quitSdlAudio();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device (%s)", Mix_GetError());
        Mix_Quit();
        quitSdlAudio();
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) {
        log("audio: the device took format 0x%x, not 16-bit", format);
        Mix_CloseAudio();
        Mix_Quit();
        quitSdlAudio();
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    g_open = true;
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    a->rate_ = rate;
    a->outChannels_ = channels;
    a->mixdown_ = std::make_unique<Mixdown>(rate, channels, mixSettings());
    Mix_SetPostMix(&SdlAudio::postMix, a.get());
    return a;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    stopMusic();
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [path, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    quitSdlAudio();
    g_open = false;
}

bool SdlAudio::playMusic(const std::string& path, bool loop) {
    stopMusic();
    // Read through FileUtils (a regular file of at most 16 MiB) rather than opened by the mixer,
    // which would wait for ever on a FIFO.
    std::string why;
    auto bytes = FileUtils::readFile(path, &why);
    if (!bytes) {
        log("audio: cannot load music %s: %s", path.c_str(), why.c_str());
        return false;
    }
    musicBytes_ = std::move(*bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        log("audio: cannot decode music %s (%s)", path.c_str(), Mix_GetError());
        musicBytes_.clear();
        return false;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("audio: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        stopMusic();
        return false;
    }
    return true;
}

void SdlAudio::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_ = {};
}

// Music is one stream: a new volume applies at once. The bus gain is applied in the mix.
void SdlAudio::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    // Decoded whole, so the bytes are not needed afterwards. The stream is closed here, not by
    // the mixer: SDL_mixer 2.6 leaks it when it does not recognise the format.
    Mix_Chunk* c = nullptr;
    std::string why;
    auto bytes = FileUtils::readFile(path, &why);
    if (!bytes) {
        log("audio: cannot load %s: %s", path.c_str(), why.c_str());
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!c) log("audio: cannot decode %s (%s)", path.c_str(), Mix_GetError());
    }
    chunks_.emplace(path, c);
    return c;
}

bool SdlAudio::playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                          float gain, SoundKind kind) {
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    {
        // A copy of a sound that was started since the mixer last ran would start on the same
        // sample: it joins that play, a little louder (power sum, at most +3 dB), instead.
        std::lock_guard<std::mutex> lock(mixLock_);
        for (int ch = 0; ch < kChannels; ++ch) {
            Channel& o = channels_[ch];
            if (o.ids.empty() || o.mixed || o.chunk != c || o.loop != loop || o.kind != kind)
                continue;
            const float start = loop ? gain : gain * effectsVolume_;
            const float top = std::max(o.gain, start) * kMaxMergeBoost;
            o.gain = std::min(std::sqrt(o.gain * o.gain + start * start), top);
            o.ids.push_back(id);
            return true;
        }
    }
    // Pick the channel first so its effects are in place before the first sample plays.
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= kChannels) {
        log("audio: all %d channels busy, %s not played", kChannels, path.c_str());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mixLock_);
        Channel& o = channels_[ch];
        o = Channel{};
        o.ids = {id};
        o.chunk = c;
        o.kind = kind;
        o.loop = loop;
        o.gain = loop ? gain : gain * effectsVolume_;
    }
    Mix_Volume(ch, MIX_MAX_VOLUME);
    if (pan != 0) {
        auto left = static_cast<Uint8>(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
        auto right = static_cast<Uint8>(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
        Mix_SetPanning(ch, left, right);
    }
    // After the panning, so the bus takes the panned samples.
    Mix_RegisterEffect(ch, &SdlAudio::channelEffect, nullptr, this);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        log("audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
        Mix_UnregisterAllEffects(ch);
        std::lock_guard<std::mutex> lock(mixLock_);
        channels_[ch].ids.clear();
        return false;
    }
    ++starts_;
    return true;
}

void SdlAudio::stopEffect(int id) {
    for (int ch = 0; ch < kChannels; ++ch) {
        bool halt = false;
        {
            std::lock_guard<std::mutex> lock(mixLock_);
            auto& ids = channels_[ch].ids;
            auto it = std::find(ids.begin(), ids.end(), id);
            if (it == ids.end()) continue;
            ids.erase(it);
            halt = ids.empty();
        }
        // Halting removes the channel's effects; its samples stop with them.
        if (halt && Mix_Playing(ch)) Mix_HaltChannel(ch);
    }
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::lock_guard<std::mutex> lock(mixLock_);
    for (auto& c : channels_) c.ids.clear();
}

// Effects already playing keep the volume they started with (a click started before the sound
// is switched off is heard to its end, one started while it is off stays silent); loops follow.
void SdlAudio::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mixLock_);
    effectsVolume_ = volume;
}

int64_t SdlAudio::framesMixed() {
    std::lock_guard<std::mutex> lock(mixLock_);
    return framesMixed_;
}

void SdlAudio::setMixObserver(std::function<void(const MixBlock&)> observer) {
    std::lock_guard<std::mutex> lock(mixLock_);
    observer_ = std::move(observer);
}

// ---- the audio thread ---------------------------------------------------------------------

void SdlAudio::channelEffect(int channel, void* stream, int len, void* self) {
    auto* a = static_cast<SdlAudio*>(self);
    const int frames = len / static_cast<int>(sizeof(int16_t)) / a->outChannels_;
    std::lock_guard<std::mutex> lock(a->mixLock_);
    a->mixChannel(channel, static_cast<int16_t*>(stream), frames);
}

void SdlAudio::mixChannel(int channel, int16_t* samples, int frames) {
    const size_t n = static_cast<size_t>(outChannels_);
    if (channel >= 0 && channel < kChannels && !channels_[channel].ids.empty()) {
        Channel& c = channels_[channel];
        // A looping chunk is handed over in pieces within one block: carry on where the last
        // piece ended.
        if (c.block != block_) {
            c.block = block_;
            c.offset = 0;
        }
        const size_t need = static_cast<size_t>(c.offset + frames) * n;
        if (voiceBus_.size() < need) {
            for (auto* v : {&voiceBus_, &effectsBus_, &musicBus_}) v->resize(need, 0.0f);
        }
        const float g = (c.loop ? effectsVolume_ : 1.0f) *
                        (c.kind == SoundKind::Voice ? kVoiceBus : kEffectsBus) * c.gain * kFromS16;
        float* bus = (c.kind == SoundKind::Voice ? voiceBus_ : effectsBus_).data() +
                     static_cast<size_t>(c.offset) * n;
        for (size_t i = 0; i < static_cast<size_t>(frames) * n; ++i) bus[i] += samples[i] * g;
        c.offset += frames;
        c.mixed = true;
        if (c.kind == SoundKind::Voice) voiceFrames_ = std::max(voiceFrames_, c.offset);
    }
    // SDL_mixer adds what is left here to its own integer sum: nothing.
    std::memset(samples, 0, static_cast<size_t>(frames) * n * sizeof(int16_t));
}

void SdlAudio::postMix(void* self, uint8_t* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    const int frames = len / static_cast<int>(sizeof(int16_t)) / a->outChannels_;
    std::lock_guard<std::mutex> lock(a->mixLock_);
    a->mixBuses(reinterpret_cast<int16_t*>(stream), frames);
}

void SdlAudio::mixBuses(int16_t* stream, int frames) {
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(outChannels_);
    for (auto* v : {&voiceBus_, &effectsBus_, &musicBus_}) {
        if (v->size() < count) v->resize(count, 0.0f);
    }
    for (auto* v : {&out_, &effectsDucked_, &musicDucked_}) v->resize(count);
    outSamples_.resize(count);
    // What SDL_mixer summed is the music alone (the channels handed it silence).
    for (size_t i = 0; i < count; ++i) musicBus_[i] = stream[i] * kFromS16 * kMusicBus;

    Mixdown::Block b{musicBus_.data(),
                     voiceBus_.data(),
                     effectsBus_.data(),
                     frames,
                     std::min(voiceFrames_, frames),
                     out_.data(),
                     musicDucked_.data(),
                     effectsDucked_.data()};
    mixdown_->mix(b);
    for (size_t i = 0; i < count; ++i) {
        const float s = std::clamp(out_[i], -1.0f, 1.0f);
        stream[i] = static_cast<int16_t>(std::lround(s * 32767));
    }
    if (observer_) {
        std::copy(stream, stream + count, outSamples_.begin());
        observer_({framesMixed_, frames, outChannels_, rate_, mixdown_->lookaheadFrames(),
                   outSamples_.data(), voiceBus_.data(), effectsDucked_.data(),
                   musicDucked_.data()});
    }
    std::fill(voiceBus_.begin(), voiceBus_.end(), 0.0f);
    std::fill(effectsBus_.begin(), effectsBus_.end(), 0.0f);
    voiceFrames_ = 0;
    framesMixed_ += frames;
    ++block_;
}

}  // namespace eng
