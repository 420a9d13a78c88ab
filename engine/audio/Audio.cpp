// The facade's shared logic: name resolution, missing-file reporting, ids, volume clamping,
// the journal, and the one factory that picks a backend.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/audio/null/NullAudio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/base/Portability.h"

namespace eng {
namespace {

float clampVolume(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0
// NaN needs its own test because std::clamp would hand it back unchanged; it becomes 0, the
// centre.
float clampPan(float p) { return std::isnan(p) ? 0.0f : std::clamp(p, -1.0f, 1.0f); }

// A float as the double with the same shortest decimal text, so 0.2f is journaled as 0.2 and
// not as 0.20000000298023224.
double journalNumber(float v) {
    char buf[32];
    shortestText(v, buf, sizeof buf);
    return std::strtod(buf, nullptr);
}

void journal(nlohmann::json fields) { Journal::get().write("audio", std::move(fields)); }

}  // namespace

// Never returns null. SdlAudio::open refuses while another SdlAudio is alive, so a call made with
// one still installed gives the silent backend; setBackend(nullptr) beforehand releases it.
std::unique_ptr<AudioBackend> makeAudioBackend(bool wantSound) {
    if (wantSound) {
        if (auto sdl = SdlAudio::open()) return sdl;
        log("audio: no sound device, playing silently");
    }
    return std::make_unique<NullAudio>();
}

Audio& Audio::get() {
    static Audio audio;
    return audio;
}

Audio::Audio() : backend_(std::make_unique<NullAudio>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is replaced here and the constructor installs a NullAudio, so the other methods use
    // backend_ without checking it.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudio>();
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    // These describe what the old backend was playing. lastId_ is kept, so ids handed out earlier
    // are not given out again.
    music_.clear();
    looping_.clear();
}

std::string Audio::resolve(const std::string& file) {
    std::string path = FileUtils::get().contentPath(file);
    if (FileUtils::exists(path)) return path;
    // insert reports true only for a path not seen before, which limits the log to one line.
    // Existence is still tested on each call, so a file that appears later is found.
    if (reportedMissing_.insert(path).second) log("audio: missing sound file %s", path.c_str());
    return {};
}

void Audio::playMusic(const std::string& file, bool loop) {
    journal({{"op", "music"}, {"file", file}, {"loop", loop}});
    // The old music ends before the new name is checked, so an empty or missing name leaves
    // silence.
    backend_->stopMusic();
    music_.clear();
    if (file.empty()) return;
    std::string path = resolve(file);
    if (!path.empty() && backend_->playMusic(path, loop)) music_ = file;
}

// Not among the calls the game makes; journaled all the same so a journal shows every stop.
void Audio::stopMusic() {
    journal({{"op", "stopMusic"}});
    backend_->stopMusic();
    music_.clear();
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // The clamped value is journaled, not the requested one: 1.5 is written as 1.
    journal({{"op", "musicVolume"}, {"value", journalNumber(musicVolume_)}});
    backend_->setMusicVolume(musicVolume_);
}

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    int id = ++lastId_;
    journal({{"op", "effect"}, {"file", file}, {"loop", loop}, {"id", id}});
    if (file.empty()) return id;
    std::string path = resolve(file);
    if (path.empty()) return id;
    // The backend gets the resolved path, but kindOf needs the content name, since voices_ holds
    // those.
    if (backend_->playEffect(id, path, loop, pitch, clampPan(pan), clampVolume(gain),
                             kindOf(file)) &&
        loop) {
        // Only loops are recorded, because a backend does not report when a one-shot ends. Ids
        // grow, so appending keeps the oldest first.
        looping_.push_back(id);
    }
    return id;
}

void Audio::stopEffect(int id) {
    journal({{"op", "stop"}, {"id", id}});
    backend_->stopEffect(id);
    // Does nothing for one-shots and unknown ids.
    std::erase(looping_, id);
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    journal({{"op", "effectsVolume"}, {"value", journalNumber(effectsVolume_)}});
    backend_->setEffectsVolume(effectsVolume_);
}

void Audio::setVoices(const std::vector<std::string>& files) {
    voices_ = std::set<std::string>(files.begin(), files.end());
}

SoundKind Audio::kindOf(const std::string& file) const {
    return voices_.count(file) ? SoundKind::Voice : SoundKind::Effect;
}

void Audio::stopAll() {
    journal({{"op", "stopAll"}});
    backend_->stopMusic();
    backend_->stopAllEffects();
    music_.clear();
    looping_.clear();
}

}  // namespace eng
