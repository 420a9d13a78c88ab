// The ducking follows the voice with one-pole fades. The limiter looks lookahead_ frames ahead:
// every frame that would go above the ceiling pulls the gain down along a straight ramp that
// reaches the gain it needs exactly when it leaves the delay line, so the output stays below the
// ceiling without a click; afterwards the gain comes back with a one-pole release.
#include "engine/audio/Mixdown.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

float dbToGain(float db) { return std::pow(10.0f, db / 20); }
// The per-frame step of a one-pole fade with time constant `seconds`.
float coef(float seconds, int rate) {
    return seconds > 0 ? 1 - std::exp(-1.0f / (seconds * static_cast<float>(rate))) : 1.0f;
}

}  // namespace

Mixdown::Mixdown(int rate, int channels) : Mixdown(rate, channels, Settings()) {}

Mixdown::Mixdown(int rate, int channels, const Settings& s)
    : channels_(std::max(1, channels)),
      ceiling_(s.ceiling),
      effectsDuck_(dbToGain(s.effectsDuckDb)),
      musicDuck_(dbToGain(s.musicDuckDb)),
      attackCoef_(coef(s.duckAttack, rate)),
      releaseCoef_(coef(s.duckRelease, rate)),
      limiterReleaseCoef_(coef(s.limiterRelease, rate)),
      lookahead_(std::max(1, static_cast<int>(std::lround(s.lookahead * rate)))),
      delay_(static_cast<size_t>((lookahead_ + 1) * channels_), 0.0f),
      need_(static_cast<size_t>(lookahead_ + 1), 1.0f) {}

float Mixdown::limit(int oldest) {
    float target = 1;
    if (overInWindow_ > 0) {
        const int w = lookahead_ + 1;
        for (int k = 0; k <= lookahead_; ++k) {
            const float r = need_[static_cast<size_t>((oldest + k) % w)];
            if (r < 1) target = std::min(target, r + (1 - r) * static_cast<float>(k) / lookahead_);
        }
    }
    const float released = gain_ + (1 - gain_) * limiterReleaseCoef_;
    gain_ = std::min(target, released);
    return gain_;
}

void Mixdown::mix(const Block& b) {
    const int n = channels_;
    const int w = lookahead_ + 1;
    for (int f = 0; f < b.frames; ++f) {
        const float target = f < b.voiceFrames ? 1.0f : 0.0f;
        duck_ += (target - duck_) * (target > duck_ ? attackCoef_ : releaseCoef_);
        const float eg = 1 - duck_ * (1 - effectsDuck_);
        const float mg = 1 - duck_ * (1 - musicDuck_);

        // The new frame into the delay line, with the gain it will need.
        float peak = 0;
        float* slot = &delay_[static_cast<size_t>(head_ * n)];
        for (int c = 0; c < n; ++c) {
            const size_t i = static_cast<size_t>(f * n + c);
            const float m = b.music[i] * mg, e = b.effects[i] * eg;
            if (b.musicDucked) b.musicDucked[i] = m;
            if (b.effectsDucked) b.effectsDucked[i] = e;
            slot[c] = m + e + b.voice[i];
            peak = std::max(peak, std::fabs(slot[c]));
        }
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        float& old = need_[static_cast<size_t>(head_)];
        overInWindow_ += (need < 1) - (old < 1);
        old = need;

        // The oldest frame leaves, limited.
        const int oldest = (head_ + 1) % w;
        const float g = limit(oldest);
        const float* out = &delay_[static_cast<size_t>(oldest * n)];
        for (int c = 0; c < n; ++c) b.out[f * n + c] = out[c] * g;
        head_ = oldest;
    }
}

}  // namespace eng
