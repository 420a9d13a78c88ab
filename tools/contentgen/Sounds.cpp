// Sounds: effects and music are synthesised here into WAV files, the voice clips are spoken by
// espeak-ng and trimmed by sox; lame turns every WAV into a mono MP3 with fixed settings. Noise
// comes from the seeded Rng and sox runs without dither (-D), so every run gives the same bytes.
#include "tools/contentgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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

bool writeWav(const std::string& path, const Samples& buf) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t bytes = static_cast<uint32_t>(buf.size() * 2);
    std::fwrite("RIFF", 1, 4, f); u32(36 + bytes); std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
    std::fwrite("data", 1, 4, f); u32(bytes);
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

Samples sparkle() {
    Samples b = silence(0.9);
    const double notes[] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i)
        addTone(b, i * 0.06, midiHz(notes[i]), 0.9 - i * 0.06, 0.35, 6, {{1, 1}, {2.76, 0.3}});
    Rng rng("sparkle");
    addNoise(b, rng, 0, 0.6, 0.12, 5000, 9000, [](double t) { return std::exp(-t * 6); });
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
    addNoise(b, rng, 0, 1.85, 0.5, 3000, 8000, [](double t) {
        return std::sin(M_PI * t / 1.85) * 0.6;
    });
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
    const int melody[12][8] = {
        {76, -1, 79, -1, 76, 74, 72, -1}, {69, -1, 72, -1, 76, -1, 74, -1},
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
        if (c == '\'') r += "'\\''"; else r += c;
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

struct SoundJob {
    std::string name;                 // MP3 file name in the content directory
    std::function<Samples()> synth;   // for synthesised sounds
    std::string words;                // for spoken ones
    int kbps = 48;
};

bool makeSound(const SoundJob& job, const std::string& outDir, const std::string& workDir) {
    std::string base = workDir + "/" + job.name;
    base.resize(base.size() - 4);
    const std::string wav = base + ".wav";
    if (job.synth) {
        Samples s = job.synth();
        normalise(s, 0.8);
        if (!writeWav(wav, s)) return false;
    } else {
        // A bright, friendly voice: espeak's female variant, a little slower and higher.
        const std::string raw = base + ".raw.wav";
        if (!run("espeak-ng -v en-us+f3 -s 135 -p 72 -a 160 -g 4 -w " + quote(raw) + " " +
                 quote(job.words)))
            return false;
        if (!run("sox -D " + quote(raw) + " -r 22050 -c 1 -b 16 " + quote(wav) +
                 " silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse"
                 " highpass 90 treble 3 gain -n -1.5 pad 0.03 0.12"))
            return false;
    }
    return encode(wav, outDir + "/" + job.name, job.kbps);
}

}  // namespace

bool writeSounds(const std::string& outDir, const std::string& workDir, int jobs) {
    const std::vector<SoundJob> list = {
        {"Backround_snowquill.mp3", music, "", 64},
        {"frostella.mp3", nullptr, "Frostella!", 48},
        {"tap button.mp3", tapButton, "", 48},
        {"otherbutton.mp3", otherButton, "", 48},
        {"tool_particle.mp3", sparkle, "", 48},
        {"Cream_mask.mp3", creamRub, "", 48},
        {"Shower.mp3", shower, "", 48},
        {"towel RUB.mp3", towelRub, "", 48},
        {"steam machine.mp3", steamMachine, "", 48},
        {"pimple remove.mp3", pimplePop, "", 48},
        {"eyebrow hair pick.mp3", hairPick, "", 48},
        {"Cucumber put.mp3", cucumberPut, "", 48},
        {"EyeDarkCercleRmv.mp3", darkCircleRemover, "", 48},
        {"perfect.mp3", nullptr, "Perfect!", 48},
        {"Vary_Good.mp3", nullptr, "Very good!", 48},
        {"Well_Done.mp3", nullptr, "Well done!", 48},
        {"amzing.mp3", nullptr, "Amazing!", 48},
        {"Excellent.mp3", nullptr, "Excellent!", 48},
        {"GOOD_JOB.mp3", nullptr, "Good job!", 48},
        {"owsome.mp3", nullptr, "Awesome!", 48},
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
