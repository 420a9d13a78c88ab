#include "support/DiskMixer.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "support/TestEngine.h"

namespace test {
namespace {

const char* const kUnset = "\x01";

// SDL_mixer does not say which device it opened. One SdlAudio owns the mixer at a time and
// nothing else in a test opens audio, so it is the one playing device.
unsigned findPlayingDevice() {
    for (unsigned id = 1; id < 64; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    }
    return 0;
}

}  // namespace

DiskMixer::DiskMixer() {
    dir_ = makeTempDir("frostella-mix");
    if (dir_.empty()) {
        error_ = "no temporary directory";
        return;
    }
    file_ = dir_ + "/device.raw";
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
        const char* v = std::getenv(name);
        savedEnv_.emplace_back(name, v ? v : kUnset);
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    // A millisecond between blocks: far faster than real time, and after its last block the
    // driver's thread does not spin (writing silence) while the test takes the lock back.
    setenv("SDL_DISKAUDIODELAY", "1", 1);

    // The driver's "you are using the disk driver" lines are not news here.
    SDL_LogOutputFunction savedLog = nullptr;
    void* savedLogData = nullptr;
    SDL_LogGetOutputFunction(&savedLog, &savedLogData);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    auto backend = eng::SdlAudio::open();
    SDL_LogSetOutputFunction(savedLog, savedLogData);
    if (!backend) {
        error_ = "SDL_mixer did not open on the disk driver";
        return;
    }
    device_ = findPlayingDevice();
    if (device_ == 0) {
        error_ = "no playing audio device found";
        return;
    }
    SDL_LockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 1);
    // It mixed a few blocks of silence before the pause, more or less from run to run.
    origin_ = mixed_ = backend->framesMixed();
    sdl_ = backend.get();
    sdl_->setMixObserver([this](const eng::SdlAudio::MixBlock& b) {
        std::lock_guard<std::mutex> lock(m_);
        const size_t n = static_cast<size_t>(b.frames) * static_cast<size_t>(b.channels);
        out_.insert(out_.end(), b.out, b.out + n);
        auto mono = [&](std::vector<float>& to, const float* from) {
            for (int f = 0; f < b.frames; ++f) {
                float s = 0;
                for (int c = 0; c < b.channels; ++c) s += from[f * b.channels + c];
                to.push_back(s / static_cast<float>(b.channels));
            }
        };
        mono(voice_, b.voice);
        mono(effects_, b.effects);
        mono(music_, b.music);
        lookahead_ = b.lookahead;
        mixed_ = b.firstFrame + b.frames;
        // On the driver's thread, inside its lock: the next block is not mixed.
        if (++blocks_ >= allowed_) SDL_PauseAudioDevice(device_, 1);
        cv_.notify_all();
    });
    eng::Audio::get().setBackend(std::move(backend));
}

DiskMixer::~DiskMixer() {
    finish();
    for (const auto& [name, value] : savedEnv_) {
        if (value == kUnset) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::vector<int16_t> DiskMixer::finish() {
    // No block is being mixed while the test holds the lock.
    if (sdl_) sdl_->setMixObserver(nullptr);
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
    device_ = 0;
    if (sdl_) eng::Audio::get().setBackend(nullptr);
    sdl_ = nullptr;
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

void DiskMixer::mixUntil(int64_t frames) {
    if (!sdl_) return;
    std::unique_lock<std::mutex> lock(m_);
    if (mixed_ - origin_ >= frames) return;
    const long need = static_cast<long>((frames - (mixed_ - origin_) + 1023) / 1024);
    allowed_ = blocks_ + need;
    lock.unlock();
    // The test holds the device's lock except here; the driver's thread takes it for every
    // block, paused (silence, nothing mixed) or not.
    SDL_PauseAudioDevice(device_, 0);
    SDL_UnlockAudioDevice(device_);
    lock.lock();
    if (!cv_.wait_for(lock, std::chrono::seconds(10), [&] { return blocks_ >= allowed_; }))
        error_ = "the mixer stopped mixing";
    lock.unlock();
    SDL_LockAudioDevice(device_);
}

int64_t DiskMixer::mixed() const {
    std::lock_guard<std::mutex> lock(m_);
    return mixed_ - origin_;
}

std::vector<int16_t> DiskMixer::out() const { return copy(out_); }
std::vector<float> DiskMixer::voice() const { return copy(voice_); }
std::vector<float> DiskMixer::effects() const { return copy(effects_); }
std::vector<float> DiskMixer::music() const { return copy(music_); }
int DiskMixer::lookahead() const {
    std::lock_guard<std::mutex> lock(m_);
    return lookahead_;
}

}  // namespace test
