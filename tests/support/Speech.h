// Listening to the game's voices and mix with Debian's tools: pocketsphinx's en-us model for
// what is said, ffmpeg's ebur128 filter for loudness (ITU-R BS.1770). The tools run as child
// processes on files in a temporary directory; a test skips when they are not installed.
//
// The closed grammar (tests/fixtures/speech/phrases.jsgf) holds the game's eight spoken phrases
// and ten distractors that sound like them; its dictionary (words.dict) is the en-us one's
// entries for those words plus the game's name.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace test::speech {

// Empty when ffmpeg, pocketsphinx and its en-us model are installed, else what is missing.
std::string missingTools();

// A mono 16-bit WAV of `samples` (floats in -1..1) at `rate`.
bool writeWav(const std::string& path, const std::vector<float>& samples, int rate);
// An interleaved 16-bit WAV.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels);

// What pocketsphinx hears in an audio file (any format ffmpeg reads), brought to a peak of
// -15 dBFS, lower case, words joined by single spaces; empty when it hears nothing or fails.
// closed: the phrase grammar; else the general language model.
std::string recognise(const std::string& audio, bool closed, const std::string& workDir);

// Whether what was heard is the phrase: the same words (the game's name, which the general model
// does not know, also as "... stella" or "... ella").
bool heardAs(const std::string& heard, const std::string& phrase);

struct Loudness {
    double integrated;  // LUFS
    double range;       // LU
    double truePeak;    // dBTP
};
std::optional<Loudness> loudness(const std::string& audio);

// The median fundamental of the voiced 40 ms frames, in Hz (0 when none is voiced), from the
// normalised autocorrelation between 70 and 500 Hz.
double medianPitch(const std::vector<float>& mono, int rate);
// Decodes any audio file to mono floats at `rate`; empty on failure.
std::vector<float> decode(const std::string& audio, int rate, const std::string& workDir);

}  // namespace test::speech
