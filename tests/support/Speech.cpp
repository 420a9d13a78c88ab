/*
 * Judges recorded speech by running ffmpeg and pocketsphinx as shell commands and reading what
 * they print or write. To recognise a clip, it is decoded to 16 kHz mono, scaled to a fixed peak,
 * written back as a WAV and given to the recogniser. Loudness is parsed from ffmpeg's text report,
 * while pitch is computed from samples alone. Intermediate files have fixed names in the caller's
 * work directory, so calls running at the same time need separate directories.
 */
#include "support/Speech.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test::speech {
namespace {

const std::string kModel = "/usr/share/pocketsphinx/model/en-us";
const std::string kFixtures = std::string(FROSTELLA_TEST_SOURCE_DIR) + "/fixtures/speech/";
constexpr float kListenPeak = 0.178f;  // -15 dBFS

// Makes one shell word. Nothing but the quote itself is special inside single quotes, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// Standard output of a shell command; nullopt when it fails.
std::optional<std::string> output(const std::string& cmd) {
    // With /dev/null as input a tool cannot wait for the terminal. Standard error is left to the
    // caller, who drops it or merges it in `cmd`.
    FILE* p = popen((cmd + " </dev/null").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // The pipe has been read to its end by now, so the child is not stuck writing. A nonzero exit
    // throws away what it printed.
    if (pclose(p) != 0) return std::nullopt;
    return out;
}

bool found(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// `count` is the number of values over all channels, not of sample frames. Numbers are written in
// the host's byte order, which is what WAV expects on a little-endian machine.
template <class T>
bool writeWavData(const std::string& path, const T* data, size_t count, int rate, int channels) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(count * 2);
    f.write("RIFF", 4);
    // The size field leaves out the first 8 of the 44 header bytes: one second of 16 kHz mono has
    // 32000 data bytes and gives 32036.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (size_t i = 0; i < count; ++i) {
        int16_t v;
        if constexpr (std::is_floating_point_v<T>) {
            // Clamped before scaling, so a sample beyond full scale saturates instead of wrapping:
            // 1.2 becomes 32767.
            v = static_cast<int16_t>(std::lround(std::clamp(double(data[i]), -1.0, 1.0) * 32767));
        } else {
            v = data[i];
        }
        u16(static_cast<uint16_t>(v));
    }
    // Flushing here brings out a failed buffered write. A file that never opened also ends as
    // false.
    return static_cast<bool>(f.flush());
}

}  // namespace

std::string missingTools() {
    std::string missing;
    for (const char* p : {"ffmpeg", "pocketsphinx_continuous"})
        if (!found(p)) missing += std::string(missing.empty() ? "" : ", ") + p;
    if (!std::ifstream(kModel + "/en-us/mdef"))
        missing +=
            std::string(missing.empty() ? "" : ", ") + "the en-us model (pocketsphinx-en-us)";
    return missing;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
    return writeWavData(path, samples.data(), samples.size(), rate, 1);
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate,
              int channels) {
    return writeWavData(path, samples.data(), samples.size(), rate, channels);
}

std::string recognise(const std::string& audio, bool closed, const std::string& workDir) {
    // At one level: with short clips the recogniser's feature normalisation has no time to
    // adapt, and a clip peaking near full scale is heard worse than the same clip 6 to 10 dB
    // quieter (a microphone's gain control does the same for a live speaker).
    std::vector<float> s = decode(audio, 16000, workDir);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // A failed decode (no samples) and pure silence both leave the peak at 0; returning here also
    // avoids dividing by it.
    if (peak <= 0) return "";
    // A clip peaking at 0.89 is multiplied by 0.2, one peaking at 0.089 by 2.
    for (float& v : s) v *= kListenPeak / peak;
    const std::string wav = workDir + "/listen.wav";
    if (!writeWav(wav, s, 16000)) return "";
    std::string cmd = "pocketsphinx_continuous -logfn /dev/null -hmm " + quote(kModel + "/en-us") +
                      " -infile " + quote(wav);
    if (closed) {
        cmd += " -jsgf " + quote(kFixtures + "phrases.jsgf") + " -dict " +
               quote(kFixtures + "words.dict");
    } else {
        cmd += " -lm " + quote(kModel + "/en-us.lm.bin") + " -dict " +
               quote(kModel + "/cmudict-en-us.dict");
    }
    const auto out = output(cmd + " 2>/dev/null");
    if (!out) return "";
    std::string joined;
    for (const std::string& w : words(*out)) joined += (joined.empty() ? "" : " ") + w;
    std::transform(joined.begin(), joined.end(), joined.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return joined;
}

bool heardAs(const std::string& heard, const std::string& phrase) {
    const auto h = words(heard), p = words(phrase);
    if (h == p) return true;
    // The name is no English word: its sounds, split where the general model splits them.
    return p == std::vector<std::string>{"frostella"} && h.size() == 2 &&
           (h[1] == "stella" || h[1] == "ella");
}

std::optional<Loudness> loudness(const std::string& audio) {
    // ffmpeg writes the filter's report to standard error, hence the merge into the output that is
    // read.
    const auto out = output("ffmpeg -nostdin -nostats -hide_banner -i " + quote(audio) +
                            " -filter_complex ebur128=peak=true -f null - 2>&1");
    if (!out) return std::nullopt;
    // Measurements logged while the filter runs can carry the same labels, so parsing starts at
    // the last summary.
    const size_t summary = out->rfind("Summary:");
    if (summary == std::string::npos) return std::nullopt;
    std::istringstream in(out->substr(summary));
    Loudness l{NAN, NAN, NAN};
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        double v = NAN;
        // Keeps lines made of a one-word label and a number, such as "I: -16.2 LUFS"; headings
        // like "Integrated loudness:" fail to give a number and are skipped.
        if (!(w >> key >> v)) continue;
        if (key == "I:") l.integrated = v;
        if (key == "LRA:") l.range = v;
        if (key == "Peak:") l.truePeak = v;
    }
    // NAN marks a value not found, so a partial report counts as a failure.
    if (std::isnan(l.integrated) || std::isnan(l.range) || std::isnan(l.truePeak))
        return std::nullopt;
    return l;
}

std::vector<float> decode(const std::string& audio, int rate, const std::string& workDir) {
    const std::string raw = workDir + "/decoded.f32";
    if (!output("ffmpeg -nostdin -v error -y -i " + quote(audio) + " -ar " + std::to_string(rate) +
                " -ac 1 -f f32le " + quote(raw)))
        return {};
    std::ifstream f(raw, std::ios::binary);
    std::vector<float> s;
    for (float v; f.read(reinterpret_cast<char*>(&v), sizeof v);) s.push_back(v);
    return s;
}

double medianPitch(const std::vector<float>& x, int rate) {
    const size_t frame = static_cast<size_t>(rate / 25), hop = frame / 2;
    // At 16 kHz a frame is 640 samples, the hop 320, and the lags run from 32 (500 Hz) to 228
    // (about 70 Hz).
    const size_t minLag = static_cast<size_t>(rate / 500), maxLag = static_cast<size_t>(rate / 70);
    double loudest = 0;
    // Leaving `maxLag` samples after the frame keeps x[at + i + lag] in range below. A clip
    // shorter than that has no frames and yields 0.
    for (size_t at = 0; at + frame + maxLag <= x.size(); at += hop) {
        double e = 0;
        for (size_t i = 0; i < frame; ++i) e += double(x[at + i]) * x[at + i];
        loudest = std::max(loudest, e);
    }
    std::vector<double> f0;
    for (size_t at = 0; at + frame + maxLag <= x.size(); at += hop) {
        double e0 = 0;
        for (size_t i = 0; i < frame; ++i) e0 += double(x[at + i]) * x[at + i];
        if (e0 < loudest * 0.05) continue;  // 13 dB under the loudest frame: not the vowels
        double best = 0;
        size_t bestLag = 0;
        for (size_t lag = minLag; lag <= maxLag; ++lag) {
            double xy = 0, yy = 0;
            for (size_t i = 0; i < frame; ++i) {
                xy += double(x[at + i]) * x[at + i + lag];
                yy += double(x[at + i + lag]) * x[at + i + lag];
            }
            // In an all-zero clip the energy test above lets frames through (0 < 0 is false); the
            // tiny term then makes r 0 instead of 0/0.
            const double r = xy / std::sqrt(e0 * yy + 1e-30);
            // The strict comparison keeps the shortest lag on a tie, so an equal match at twice
            // the period does not halve the pitch.
            if (r > best) best = r, bestLag = lag;
        }
        // A weaker best match counts as unvoiced. A best lag of 80 at 16 kHz gives 200 Hz.
        if (best > 0.6) f0.push_back(double(rate) / double(bestLag));
    }
    if (f0.empty()) return 0;
    // A partial sort is enough for the median; with an even count this picks the upper of the two
    // middle values.
    std::nth_element(f0.begin(), f0.begin() + long(f0.size() / 2), f0.end());
    return f0[f0.size() / 2];
}

}  // namespace test::speech
