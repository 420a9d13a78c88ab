// The real mixer (SDL_mixer through the SdlAudio backend) on SDL's disk audio driver, writing
// into a file in a temporary directory, and run in step with the test: the test holds the
// device's lock and keeps it paused except while it lets it mix, and the backend's mix observer
// pauses it again right after the last block it may mix. So the mix follows the game's frames
// without waiting in real time, and the same script gives the same samples on every run.
//
// The fixture installs the backend in eng::Audio and keeps the buses and the output of every
// mixed block; once finished, what the driver wrote to its file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace eng {
class SdlAudio;
}

namespace test {

class DiskMixer {
  public:
    DiskMixer();
    ~DiskMixer();
    DiskMixer(const DiskMixer&) = delete;
    DiskMixer& operator=(const DiskMixer&) = delete;

    // False (with the reason) when the device could not be opened or driven.
    bool ok() const { return sdl_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }
    eng::SdlAudio* sdl() const { return sdl_; }
    static constexpr int kRate = 44100;

    // Time counts from the fixture's opening. Lets the mixer run until it has mixed at least
    // `frames` frames (in blocks of 1024).
    void mixUntil(int64_t frames);
    void mixSeconds(double s) { mixUntil(mixed() + static_cast<int64_t>(s * kRate)); }
    // Frames mixed so far; a sound started now starts at this frame of the buses.
    int64_t mixed() const;

    // The mixed blocks as the observer saw them: the output (interleaved stereo, lookahead()
    // frames behind the buses) and the buses as they went into the sum, one value per frame
    // (the mean of the two channels).
    std::vector<int16_t> out() const;
    std::vector<float> voice() const;
    std::vector<float> effects() const;
    std::vector<float> music() const;
    int lookahead() const;

    // Closes the device (the backend goes back to the silent one) and returns what the driver
    // wrote: the mixed blocks in order, with blocks of silence between them from the times the
    // device was paused.
    std::vector<int16_t> finish();

  private:
    // The driver's thread appends to them.
    template <class T>
    std::vector<T> copy(const std::vector<T>& v) const {
        std::lock_guard<std::mutex> lock(m_);
        return v;
    }

    std::string dir_, file_;
    eng::SdlAudio* sdl_ = nullptr;  // owned by eng::Audio
    unsigned device_ = 0;
    std::string error_;
    std::vector<std::pair<std::string, std::string>> savedEnv_;  // name, value ("\x01": unset)

    mutable std::mutex m_;
    std::condition_variable cv_;
    int64_t origin_ = 0, mixed_ = 0;
    long blocks_ = 0, allowed_ = 0;
    int lookahead_ = 0;
    std::vector<int16_t> out_;
    std::vector<float> voice_, effects_, music_;
};

}  // namespace test
