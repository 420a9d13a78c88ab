// SDL_mixer backend bodies. Effect ids map to the channel they started on; a channel that
// finished and was reused holds the new id, so stopping an old id never cuts a newer sound.
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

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
    Mix_AllocateChannels(kChannels);
    g_open = true;
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    stopMusic();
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
                          float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    // Pick the channel first so volume and panning are set before the first sample plays.
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= kChannels) {
        log("audio: all %d channels busy, %s not played", kChannels, path.c_str());
        return false;
    }
    channels_[ch] = {id, gain};
    applyChannelVolume(ch);
    auto left = static_cast<Uint8>(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
    auto right = static_cast<Uint8>(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        log("audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
        channels_[ch].id = 0;
        return false;
    }
    return true;
}

void SdlAudio::stopEffect(int id) {
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[ch].id == id) {
            if (Mix_Playing(ch)) Mix_HaltChannel(ch);
            channels_[ch].id = 0;
        }
    }
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (auto& c : channels_) c.id = 0;
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    for (int ch = 0; ch < kChannels; ++ch) applyChannelVolume(ch);
}

void SdlAudio::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixVolume(effectsVolume_ * channels_[channel].gain));
}

}  // namespace eng
