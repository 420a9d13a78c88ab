// The audio facade: background music and sound effects by content name. The facade keeps the
// shared state (ids, volumes, what loops) and the journal; an AudioBackend makes the sound.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

// How an effect is mixed: voices (spoken clips) are the loudest and duck the other effects while
// they play; everything else is an effect. The game says which clips are voices (setVoices).
enum class SoundKind { Effect, Voice };

// What a backend does. Paths are resolved and exist; volumes and gains are 0..1, pan -1 (left)
// to 1 (right), pitch a playback-rate factor. Effect ids come from the facade.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // False when nothing plays (undecodable file, no free channel).
    virtual bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                            float gain, SoundKind kind) = 0;
    // Ids that are unknown or already finished are ignored.
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// The backend for a run: SDL_mixer when wantSound and the device opens, else the silent one
// (with a log line saying why).
std::unique_ptr<AudioBackend> makeAudioBackend(bool wantSound);

class Audio {
  public:
    static Audio& get();

    // Starts with the silent backend. The new backend gets the current volumes; whatever the
    // old one played stops with it. nullptr means the silent backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    const char* backendName() const { return backend_->name(); }

    // One piece of music at a time; a new request replaces the current one.
    void playMusic(const std::string& file, bool loop);
    void stopMusic();
    void setMusicVolume(float volume);  // clamped to 0..1
    float musicVolume() const { return musicVolume_; }

    // Always returns a new id (1, 2, ...), even when the name is empty or the file is missing,
    // which play nothing; such ids can be stopped like any other.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                   float gain = 1);
    void stopEffect(int id);
    // Applies to effects started from now on: one already playing keeps the volume it started
    // with (a looping one follows). Clamped to 0..1.
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    // The content names of the spoken clips, which play as SoundKind::Voice; replaces the
    // previous list. Every other effect is a SoundKind::Effect.
    void setVoices(const std::vector<std::string>& files);
    SoundKind kindOf(const std::string& file) const;

    // Stops the music and every effect.
    void stopAll();

    // The content name of the music the backend started, until it is stopped or replaced; ""
    // for none, also when the last request named a missing or undecodable file.
    const std::string& currentMusic() const { return music_; }
    // Looping effects that the backend started and nothing has stopped yet, oldest first.
    const std::vector<int>& loopingEffects() const { return looping_; }

  private:
    Audio();
    // The resolved path of a content name, or "" (with one log line per path) when missing.
    std::string resolve(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    int lastId_ = 0;
    std::string music_;
    std::vector<int> looping_;
    std::set<std::string> reportedMissing_;  // resolved paths
    std::set<std::string> voices_;           // content names
};

}  // namespace eng
