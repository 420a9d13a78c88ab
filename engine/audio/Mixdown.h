// The last stage of the mix, independent of any audio library: the three buses (music, effects,
// voices) summed in float, the effects (and a little of the music) ducked while a voice plays,
// and a look-ahead peak limiter, so that no sum of sounds ever reaches full scale.
#pragma once

#include <vector>

namespace eng {

class Mixdown {
  public:
    struct Settings {
        float ceiling = 0.891f;        // -1 dBFS: the limiter's output never goes above it
        float effectsDuckDb = -10;     // effects while a voice plays
        float musicDuckDb = -4;        // music while a voice plays
        float duckAttack = 0.008f;     // seconds to reach the duck (time constant)
        float duckRelease = 0.12f;     // seconds back to full level after the voice
        float lookahead = 0.0015f;     // limiter: the gain ramps down over this much ahead
        float limiterRelease = 0.08f;  // limiter: seconds back to unity (time constant)
    };

    // One block of interleaved samples; every pointer has frames x channels entries.
    struct Block {
        const float* music;
        const float* voice;
        const float* effects;
        int frames;
        int voiceFrames;  // a voice plays from the block's start for this many frames (0: none)
        float* out;       // the limited sum, lookaheadFrames() late
        // The buses as they went into the sum (after ducking), not delayed; may be null.
        float* musicDucked = nullptr;
        float* effectsDucked = nullptr;
    };

    Mixdown(int rate, int channels);
    Mixdown(int rate, int channels, const Settings& s);
    void mix(const Block& b);
    int channels() const { return channels_; }
    int lookaheadFrames() const { return lookahead_; }
    // The limiter's gain now (1 when it does nothing) and the effects' duck gain now.
    float limiterGain() const { return gain_; }
    float duckGain() const { return 1 - duck_ * (1 - effectsDuck_); }

  private:
    float limit(int frame);  // gain for the frame leaving the delay line

    int channels_;
    float ceiling_, effectsDuck_, musicDuck_;
    float attackCoef_, releaseCoef_, limiterReleaseCoef_;
    float duck_ = 0;  // 0 no ducking .. 1 fully ducked
    int lookahead_;
    // The delay line (lookahead_ + 1 frames) and each frame's required gain.
    std::vector<float> delay_;
    std::vector<float> need_;
    int head_ = 0;          // where the next input frame goes
    int overInWindow_ = 0;  // frames in the window that need less than unity
    float gain_ = 1;
};

}  // namespace eng
