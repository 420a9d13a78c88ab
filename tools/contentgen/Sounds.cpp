// Sounds: effects and music are synthesised here into WAV files; the voice clips are spoken by
// festival's US English HTS voice (espeak-ng where festival or the voice is missing), brightened
// by rubberband and shaped by sox; lame turns every WAV into a mono MP3 with fixed settings.
// Loudness is set here: effects to one RMS level, voices to a louder one (the mixer stages them
// further), each with a peak cap. Noise comes from the seeded Rng, festival's synthesis is
// deterministic and sox runs without dither (-D), so every run gives the same bytes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/audio/Mixdown.h"
#include "tools/contentgen/Generator.h"

namespace gen {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * M_PI;

using Samples = std::vector<float>;

Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A tone with an exponential decay, added into buf at time t0. partials: {ratio, gain}.
void addTone(Samples& buf, double t0, double hz, double dur, double gain, double decay,
             std::initializer_list<std::pair<double, double>> partials, double attack = 0.004,
             double sweepTo = 0) {
    const size_t start = static_cast<size_t>(t0 * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    double phase[8] = {0};
    for (size_t i = 0; i < n && start + i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = sweepTo > 0 ? hz * std::pow(sweepTo / hz, t / dur) : hz;
        double env = std::exp(-t * decay) * std::min(1.0, t / attack);
        env *= std::min(1.0, (dur - t) / 0.01);  // no click at the end
        double v = 0;
        int k = 0;
        for (const auto& [ratio, g] : partials) {
            phase[k] += kTau * f * ratio / kRate;
            v += g * std::sin(phase[k]);
            ++k;
        }
        buf[start + i] += static_cast<float>(v * env * gain);
    }
}

// Noise shaped by an envelope and a band (one-pole high-pass then low-pass, in Hz).
void addNoise(Samples& buf, Rng& rng, double t0, double dur, double gain, double lowCut,
              double highCut, const std::function<double(double)>& env) {
    const size_t start = static_cast<size_t>(t0 * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    const double aLow = std::exp(-kTau * highCut / kRate);
    const double aHigh = std::exp(-kTau * lowCut / kRate);
    double lp = 0, lp2 = 0, hpState = 0;
    for (size_t i = 0; i < n && start + i < buf.size(); ++i) {
        const double x = rng.range(-1, 1);
        hpState = aHigh * hpState + (1 - aHigh) * x;  // what a high-pass removes
        const double hp = x - hpState;
        lp = aLow * lp + (1 - aLow) * hp;
        lp2 = aLow * lp2 + (1 - aLow) * lp;
        const double t = static_cast<double>(i) / kRate;
        buf[start + i] += static_cast<float>(lp2 * gain * env(t));
    }
}

void normalise(Samples& buf, double peak) {
    float m = 0;
    for (float s : buf) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& s : buf) s *= k;
}

// Scales to an RMS level (over the samples above -50 dBFS, so leading and trailing quiet do not
// count); both levels in dBFS. Peaks that would then go above peakDb are brought down by the
// mixer's look-ahead limiter, but by at most maxLimitDb: past that the whole clip stays quieter.
void level(Samples& buf, double rmsDb, double peakDb, double maxLimitDb = 0) {
    double sum = 0, peak = 0;
    size_t n = 0;
    for (float s : buf) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
        if (std::fabs(s) > 0.00316f) sum += static_cast<double>(s) * s, ++n;
    }
    if (n == 0 || peak <= 0) return;
    const double cap = std::pow(10.0, peakDb / 20);
    const double k = std::min(std::pow(10.0, rmsDb / 20) / std::sqrt(sum / static_cast<double>(n)),
                              cap / peak * std::pow(10.0, maxLimitDb / 20));
    for (float& s : buf) s = static_cast<float>(s * k);
    if (peak * k <= cap) return;
    eng::Mixdown::Settings settings;
    settings.ceiling = static_cast<float>(cap);
    eng::Mixdown limiter(kRate, 1, settings);
    const int late = limiter.lookaheadFrames();
    Samples in = buf, none(buf.size() + static_cast<size_t>(late), 0.0f), out(none.size());
    in.resize(none.size(), 0.0f);
    limiter.mix({none.data(), in.data(), none.data(), static_cast<int>(in.size()), 0, out.data()});
    std::copy(out.begin() + late, out.end(), buf.begin());
}

// One-pole high-pass over the whole buffer.
void highPass(Samples& buf, double hz) {
    const double a = std::exp(-kTau * hz / kRate);
    double low = 0;
    for (float& s : buf) {
        low = a * low + (1 - a) * s;
        s = static_cast<float>(s - low);
    }
}

// A 16-bit PCM WAV as sox writes it; mono (the first channel of more). Empty when unreadable.
Samples readWav(const std::string& path) {
    Samples out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    std::vector<unsigned char> d;
    unsigned char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        d.insert(d.end(), chunk, chunk + n);
    std::fclose(f);
    auto u16 = [&](size_t at) { return static_cast<unsigned>(d[at] | d[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    unsigned channels = 1, bits = 0;
    for (size_t at = 12; at + 8 <= d.size();) {
        const size_t size = u32(at + 4);
        if (std::equal(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4,
                       "fmt ") &&
            at + 24 <= d.size()) {
            channels = std::max(1u, u16(at + 10));
            bits = u16(at + 22);
        }
        if (std::equal(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4,
                       "data") &&
            bits == 16) {
            const size_t frames = std::min(size, d.size() - at - 8) / 2 / channels;
            for (size_t i = 0; i < frames; ++i) {
                const auto v = static_cast<int16_t>(u16(at + 8 + i * 2 * channels));
                out.push_back(static_cast<float>(v) / 32768.0f);
            }
            return out;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

bool writeWav(const std::string& path, const Samples& buf) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t bytes = static_cast<uint32_t>(buf.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float s : buf) {
        const double c = std::clamp(static_cast<double>(s), -1.0, 1.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
    }
    return std::fclose(f) == 0;
}

// ---- effects ----------------------------------------------------------------------------------

Samples tapButton() {
    Samples b = silence(0.12);
    addTone(b, 0, 1500, 0.11, 0.8, 38, {{1, 1}, {2, 0.25}}, 0.002, 650);
    return b;
}

Samples otherButton() {
    Samples b = silence(0.2);
    addTone(b, 0, midiHz(79), 0.09, 0.6, 30, {{1, 1}, {3, 0.15}});
    addTone(b, 0.07, midiHz(86), 0.12, 0.6, 28, {{1, 1}, {3, 0.15}});
    return b;
}

// A light, high shimmer: quick glassy tinks from 3.7 kHz up, each with a fifth above, over a
// breath of glitter noise, all high-passed so the speech band (300-3,400 Hz) stays nearly free
// for the praise that comes with it.
Samples sparkle() {
    Samples b = silence(0.85);
    const double notes[] = {106, 109, 111, 114, 112, 116, 118};
    for (int i = 0; i < 7; ++i) {
        addTone(b, 0.015 + i * 0.055, midiHz(notes[i]), 0.6, 0.22 - 0.015 * i, 9,
                {{1, 1}, {1.5, 0.25}}, 0.0015);
    }
    Rng rng("sparkle");
    addNoise(b, rng, 0, 0.7, 0.35, 6000, 10000,
             [](double t) { return std::min(1.0, t / 0.03) * std::exp(-t * 5); });
    for (int pass = 0; pass < 3; ++pass) highPass(b, 3200);
    return b;
}

Samples creamRub() {
    Samples b = silence(1.05);
    Rng rng("cream");
    addNoise(b, rng, 0, 1.05, 1.0, 150, 1200, [](double t) {
        return (0.55 + 0.45 * std::sin(kTau * 3 * t - 1.5)) * std::min(1.0, t / 0.05) *
               std::min(1.0, (1.05 - t) / 0.1);
    });
    addTone(b, 0, 180, 1.05, 0.08, 1, {{1, 1}}, 0.1, 120);
    return b;
}

Samples shower() {
    // Two seconds of spray that loop: the last half second is blended into the first.
    const double loop = 2.0, fade = 0.5;
    Samples b = silence(loop + fade);
    Rng rng("shower");
    addNoise(b, rng, 0, loop + fade, 1.0, 900, 7000, [](double) { return 1.0; });
    for (int i = 0; i < 60; ++i) {
        const double t = rng.range(0, loop + fade - 0.05);
        addTone(b, t, rng.range(1200, 2600), 0.04, 0.35, 90, {{1, 1}});
    }
    const size_t n = static_cast<size_t>(loop * kRate), f = static_cast<size_t>(fade * kRate);
    Samples out(b.begin(), b.begin() + static_cast<long>(n));
    for (size_t i = 0; i < f; ++i) {
        const double k = static_cast<double>(i) / f;
        out[i] = static_cast<float>(out[i] * k + b[n + i] * (1 - k));
    }
    return out;
}

Samples towelRub() {
    Samples b = silence(0.78);
    Rng rng("towel");
    for (double t0 : {0.0, 0.38})
        addNoise(b, rng, t0, 0.36, 1.0, 300, 2500,
                 [](double t) { return std::sin(M_PI * std::min(1.0, t / 0.36)); });
    return b;
}

Samples steamMachine() {
    Samples b = silence(1.95);
    Rng rng("steam");
    addNoise(b, rng, 0, 1.95, 1.0, 2500, 9000, [](double t) {
        return std::min(1.0, t / 0.3) * std::min(1.0, (1.95 - t) / 0.3) *
               (0.8 + 0.2 * std::sin(kTau * 5 * t));
    });
    addTone(b, 0, 110, 1.95, 0.12, 0.2, {{1, 1}, {2, 0.4}}, 0.2);
    return b;
}

Samples pimplePop() {
    Samples b = silence(0.2);
    addTone(b, 0, 260, 0.15, 0.9, 22, {{1, 1}, {2, 0.3}}, 0.002, 1100);
    Rng rng("pop");
    addNoise(b, rng, 0, 0.03, 0.4, 800, 6000, [](double t) { return std::exp(-t * 120); });
    return b;
}

Samples hairPick() {
    Samples b = silence(0.13);
    addTone(b, 0, 3100, 0.12, 0.6, 45, {{1, 1}, {1.5, 0.3}}, 0.001);
    Rng rng("pick");
    addNoise(b, rng, 0, 0.02, 0.3, 3000, 9000, [](double t) { return std::exp(-t * 200); });
    return b;
}

Samples cucumberPut() {
    Samples b = silence(0.28);
    addTone(b, 0, 240, 0.26, 0.9, 16, {{1, 1}, {2.1, 0.2}}, 0.003, 110);
    Rng rng("cucumber");
    addNoise(b, rng, 0, 0.08, 0.35, 200, 1500, [](double t) { return std::exp(-t * 50); });
    return b;
}

Samples darkCircleRemover() {
    Samples b = silence(1.85);
    const double notes[] = {88, 91, 93, 96, 98, 100, 103, 105};
    for (int i = 0; i < 8; ++i)
        addTone(b, 0.1 + i * 0.17, midiHz(notes[i]), 0.8, 0.22, 5, {{1, 1}, {2.0, 0.2}});
    Rng rng("circle");
    addNoise(b, rng, 0, 1.85, 0.5, 3000, 8000,
             [](double t) { return std::sin(M_PI * t / 1.85) * 0.6; });
    return b;
}

// ---- music ------------------------------------------------------------------------------------

// 48 beats at 90 per minute: 32 s, twelve bars of C, Am, F, G. The melody is a music box over a
// soft pad and a low bass, with light sleigh bells; echoes that run past the end wrap round to
// the start so the loop has no seam.
Samples music() {
    const double beat = 60.0 / 90.0, bar = 4 * beat, total = 12 * bar;
    Samples b = silence(total + 3);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[12][8] = {{76, -1, 79, -1, 76, 74, 72, -1}, {69, -1, 72, -1, 76, -1, 74, -1},
                               {72, -1, 69, -1, 72, 74, 76, -1}, {74, -1, -1, -1, 71, -1, 74, -1},
                               {79, -1, 81, 79, 76, -1, 72, -1}, {76, -1, 74, 72, 69, -1, 72, -1},
                               {77, -1, 76, 74, 72, -1, 69, -1}, {71, -1, 74, -1, 79, -1, -1, -1},
                               {76, -1, 79, -1, 76, 74, 72, -1}, {69, -1, 72, -1, 76, -1, 74, -1},
                               {72, -1, 69, -1, 72, 74, 76, -1}, {74, -1, 72, -1, 71, -1, 74, -1}};
    Rng rng("music");
    for (int m = 0; m < 12; ++m) {
        const double t0 = m * bar;
        const int* ch = chords[m % 4];
        for (int k = 0; k < 3; ++k)
            addTone(b, t0, midiHz(ch[k]), bar + 0.3, 0.07, 0.6, {{1, 1}, {2, 0.15}}, 0.35);
        addTone(b, t0, midiHz(ch[0] - 24), bar, 0.22, 1.2, {{1, 1}, {2, 0.3}}, 0.02);
        addTone(b, t0 + 2 * beat, midiHz(ch[2] - 24), 2 * beat, 0.14, 1.5, {{1, 1}}, 0.02);
        for (int e = 0; e < 8; ++e) {
            if (melody[m][e] > 0)
                addTone(b, t0 + e * beat / 2, midiHz(melody[m][e]), 1.6, 0.2, 2.8,
                        {{1, 1}, {3, 0.18}, {5.1, 0.05}}, 0.003);
        }
        for (int q = 1; q < 4; q += 2)
            addNoise(b, rng, t0 + q * beat, 0.12, 0.05, 5000, 10000,
                     [](double t) { return std::exp(-t * 30); });
    }
    // Two echoes, then fold everything past the end back onto the start.
    const size_t n = static_cast<size_t>(total * kRate);
    for (double d : {0.333, 0.667}) {
        const size_t off = static_cast<size_t>(d * kRate);
        const float g = d < 0.5 ? 0.28f : 0.14f;
        for (size_t i = b.size(); i-- > off;) b[i] += g * b[i - off];
    }
    Samples out(b.begin(), b.begin() + static_cast<long>(n));
    for (size_t i = n; i < b.size(); ++i) out[i - n] += b[i];
    return out;
}

// ---- running the tools ------------------------------------------------------------------------

std::string quote(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    return r + "'";
}

bool run(const std::string& cmd) {
    const int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
    if (rc != 0) std::fprintf(stderr, "contentgen: command failed (%d): %s\n", rc, cmd.c_str());
    return rc == 0;
}

bool encode(const std::string& wav, const std::string& mp3, int kbps) {
    return run("lame --quiet --noreplaygain -m m -q 2 --cbr -b " + std::to_string(kbps) + " " +
               quote(wav) + " " + quote(mp3));
}

enum class Kind { Music, Effect, Voice };

struct SoundJob {
    std::string name;                // MP3 file name in the content directory
    std::function<Samples()> synth;  // for synthesised sounds
    std::string words;               // for spoken ones
    Kind kind = Kind::Effect;
    int kbps = 48;
};

// Loudness (dBFS): effects at one RMS level, voices 3 dB above them before the mixer's own
// staging; peaks kept under full scale. The music keeps its peak at 0.8.
constexpr double kEffectRms = -19, kVoiceRms = -16, kPeakCap = -3;
// Speech peaks high over its RMS: voices may be limited by up to this much to reach their level,
// under a lower cap, since the MP3 encoding of a limited clip overshoots it by a decibel or two.
constexpr double kVoiceLimit = 5, kVoicePeakCap = -4.5;

// Without the voice, festival still runs and writes nothing: speakFestival then fails quietly.
bool haveFestival() {
    static const bool have = std::system("festival --version >/dev/null 2>&1") == 0;
    return have;
}

// Festival's HTS voice speaking `words` (plain text without quotes or backslashes) into raw, at
// its own pace.
bool speakFestival(const std::string& words, const std::string& raw, const std::string& base) {
    const std::string script = base + ".scm";
    FILE* f = std::fopen(script.c_str(), "w");
    if (!f) return false;
    std::fprintf(f,
                 "(voice_cmu_us_slt_arctic_hts)\n"
                 "(utt.save.wave (utt.synth (Utterance Text \"%s\")) \"%s\" 'riff)\n",
                 words.c_str(), raw.c_str());
    if (std::fclose(f) != 0) return false;
    return run("festival --batch " + quote(script)) && !readWav(raw).empty();
}

// A child-like brightness for festival's adult voice: rubberband's finer engine raises the pitch
// 4.5 semitones (from about 180 Hz to about 230 Hz) and the pace by 5 % while it keeps the
// formants where they are (-F), so the vowels stay the ones a listener knows; raising the formants
// with the pitch, as a plain resample does, is what makes a voice a chipmunk's and hard to follow.
// The engine has no randomness, so the same input gives the same samples. Without rubberband the
// voice stays as festival speaks it.
bool brighten(const std::string& raw, const std::string& bright) {
    static const bool have = std::system("rubberband --version >/dev/null 2>&1") == 0;
    if (!have) return run("cp " + quote(raw) + " " + quote(bright));
    return run("rubberband -q -3 -F -p 4.5 -T 1.05 " + quote(raw) + " " + quote(bright));
}

// A bright, friendly voice for young children: festival's, brightened, its dark, bass-heavy
// colour lifted a little (low shelf down, presence and treble up). espeak's female variant, a
// little slower and higher, where festival is missing.
bool speak(const SoundJob& job, const std::string& base, const std::string& wav) {
    const std::string raw = base + ".raw.wav", bright = base + ".bright.wav",
                      shaped = base + ".shaped.wav";
    const std::string trim = " silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse";
    std::string source = raw, shape;
    if (haveFestival() && job.words.find_first_of("\"\\") == std::string::npos &&
        speakFestival(job.words, raw, base)) {
        if (!brighten(raw, bright)) return false;
        source = bright;
        shape = trim + " highpass 100 equalizer 2500 1q 3";
    } else {
        if (!run("espeak-ng -v en-us+f3 -s 135 -p 72 -a 160 -g 4 -w " + quote(raw) + " " +
                 quote(job.words)))
            return false;
        shape = trim + " highpass 90 treble 3";
    }
    if (!run("sox -D " + quote(source) + " -r 22050 -c 1 -b 16 " + quote(shaped) + shape +
             " pad 0.03 0.12"))
        return false;
    Samples s = readWav(shaped);
    if (s.empty()) return false;
    level(s, kVoiceRms, kVoicePeakCap, kVoiceLimit);
    return writeWav(wav, s);
}

bool makeSound(const SoundJob& job, const std::string& outDir, const std::string& workDir) {
    std::string base = workDir + "/" + job.name;
    base.resize(base.size() - 4);
    const std::string wav = base + ".wav";
    if (job.kind == Kind::Voice) {
        if (!speak(job, base, wav)) return false;
    } else {
        Samples s = job.synth();
        if (job.kind == Kind::Music) {
            normalise(s, 0.8);
        } else {
            level(s, kEffectRms, kPeakCap);
        }
        if (!writeWav(wav, s)) return false;
    }
    return encode(wav, outDir + "/" + job.name, job.kbps);
}

}  // namespace

bool writeSounds(const std::string& outDir, const std::string& workDir, int jobs) {
    const Kind E = Kind::Effect, V = Kind::Voice;
    const std::vector<SoundJob> list = {
        {"Backround_snowquill.mp3", music, "", Kind::Music, 64},
        {"frostella.mp3", nullptr, "Frostella!", V},
        {"tap button.mp3", tapButton, "", E},
        {"otherbutton.mp3", otherButton, "", E},
        {"tool_particle.mp3", sparkle, "", E, 64},  // the shimmer's highs want the bits
        {"Cream_mask.mp3", creamRub, "", E},
        {"Shower.mp3", shower, "", E},
        {"towel RUB.mp3", towelRub, "", E},
        {"steam machine.mp3", steamMachine, "", E},
        {"pimple remove.mp3", pimplePop, "", E},
        {"eyebrow hair pick.mp3", hairPick, "", E},
        {"Cucumber put.mp3", cucumberPut, "", E},
        {"EyeDarkCercleRmv.mp3", darkCircleRemover, "", E},
        {"perfect.mp3", nullptr, "Perfect!", V},
        {"Vary_Good.mp3", nullptr, "Very good!", V},
        {"Well_Done.mp3", nullptr, "Well done!", V},
        {"amzing.mp3", nullptr, "Amazing!", V},
        {"Excellent.mp3", nullptr, "Excellent!", V},
        {"GOOD_JOB.mp3", nullptr, "Good job!", V},
        {"owsome.mp3", nullptr, "Awesome!", V},
    };
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (size_t i = next++; i < list.size(); i = next++)
            if (!makeSound(list[i], outDir, workDir)) ok = false;
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, jobs); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    return ok;
}

}  // namespace gen
