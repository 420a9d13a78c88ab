// The audio facade and its backends: journal lines and volumes, what reaches a backend (and what
// does not: empty names, missing files), looping effects, SDL_mixer on the dummy driver, and the
// mix itself rendered through the disk driver: volumes captured when an effect starts, copies
// started together played once, voices ducking the effects, and a limiter that never lets a sum
// reach full scale.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/audio/Mixdown.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "support/DiskMixer.h"

namespace fs = std::filesystem;
using eng::Audio;

namespace {

// A silent MPEG-1 layer III file: frames of 128 kbit/s, 44.1 kHz mono, all side information
// and main data zero (417 bytes each, about 26 ms of silence per frame).
void writeSilentMp3(const fs::path& p, int frames = 20) {
    // The length follows from the format: 144 * 128000 / 44100 is 417.96, cut to 417 for a frame
    // without padding. A different length would put the next header where the decoder does not
    // expect it.
    std::vector<char> frame(417, 0);
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC0);
    std::ofstream out(p, std::ios::binary);
    // Repeating one frame sets the duration: the default of 20 gives about half a second, and the
    // 80 used for the music about two seconds.
    for (int i = 0; i < frames; ++i) out.write(frame.data(), frame.size());
}

// A mono 16-bit WAV at 44.1 kHz: `seconds` of wave(t) (-1..1).
void writeWav(const fs::path& p, double seconds, const std::function<double(double)>& wave) {
    // The sample count is the duration times the rate, cut to a whole number: 0.2 s gives 8820
    // samples, 0.5 s gives 22050.
    const uint32_t rate = 44100, n = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(p, std::ios::binary);
    // Numbers are written with the byte order of the host. WAV fields are little-endian, so these
    // helpers rely on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size field counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk,
    // 8 for the data chunk's header, then two bytes per sample. For 8820 samples that is 36 +
    // 17640 = 17676.
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) {
        // Clamping first keeps the conversion within 16 bits. Scaling by 32767 makes the range
        // symmetric, so -1 becomes -32767 and -32768 does not occur.
        const double v = std::clamp(wave(i / double(rate)), -1.0, 1.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
    }
}
std::function<double(double)> sine(double hz, double amp) {
    // The frequency and amplitude are captured by value because the returned function outlives
    // this call and its parameters.
    return [=](double t) { return amp * std::sin(2 * M_PI * hz * t); };
}
std::function<double(double)> square(double hz) {
    return [=](double t) { return std::fmod(t * hz, 1.0) < 0.5 ? 1.0 : -1.0; };
}

// Gives the mean power of the half-open range [from, to) in decibels relative to 1. A sine of
// amplitude 0.5 has a mean square of 0.125 and so reads about -9 dB. The tiny 1e-30 keeps the
// logarithm finite: pure silence reads -300, the same value as an empty range.
double rmsDb(const std::vector<float>& x, size_t from, size_t to) {
    double s = 0;
    // The end is cut to the data before dividing, so the mean covers only samples that exist, and
    // a start beyond the end gives the empty-range result.
    to = std::min(to, x.size());
    for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return to > from ? 10 * std::log10(s / double(to - from) + 1e-30) : -300;
}
double peakOf(const std::vector<float>& x, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) m = std::max(m, std::fabs(x[i]));
    return m;
}
long fullScale(const std::vector<int16_t>& x) {
    // Both ends are counted with the same limit, so -32767 and -32768 each count as full scale.
    return std::count_if(x.begin(), x.end(), [](int16_t s) { return s >= 32767 || s <= -32767; });
}

// Records every call that reaches it; playEffect succeeds unless told otherwise.
struct RecordingBackend : eng::AudioBackend {
    struct Effect {
        int id;
        std::string path;
        bool loop;
        float pitch, pan, gain;
        eng::SoundKind kind;
    };
    // Not owned. The records live in the fixture because the backend itself is moved into the
    // facade, and the fixture must therefore outlast the backend.
    std::vector<std::string>* calls;
    std::vector<Effect>* effects;
    bool accept = true;

    RecordingBackend(std::vector<std::string>* c, std::vector<Effect>* e) : calls(c), effects(e) {}
    const char* name() const override { return "recording"; }
    bool playMusic(const std::string& path, bool loop) override {
        calls->push_back("music " + path + (loop ? " loop" : ""));
        return true;
    }
    void stopMusic() override { calls->push_back("stopMusic"); }
    void setMusicVolume(float v) override { calls->push_back("musicVolume " + std::to_string(v)); }
    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan, float gain,
                    eng::SoundKind kind) override {
        // The request is recorded before the answer is given, so a refused effect still appears in
        // the list.
        effects->push_back({id, path, loop, pitch, pan, gain, kind});
        return accept;
    }
    void stopEffect(int id) override { calls->push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls->push_back("stopAllEffects"); }
    void setEffectsVolume(float v) override {
        calls->push_back("effectsVolume " + std::to_string(v));
    }
};

class AudioTest : public testing::Test {
  protected:
    void SetUp() override {
        // A writable array and not a literal pointer, because mkdtemp replaces the X characters in
        // place.
        char tmpl[] = "/tmp/audio_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        savedContent_ = eng::FileUtils::get().contentDir();
        eng::FileUtils::get().setContentDir(dir_.string());
        // Only these two sounds exist by default. Names such as "shower.mp3" and "perfect.mp3"
        // count as missing until a test writes the file itself.
        writeSilentMp3(dir_ / "tap button.mp3");
        writeSilentMp3(dir_ / "Backround_snowquill.mp3", 80);
        eng::setLogToStderr(false);
        // The sink captures this fixture, so TearDown has to remove it before the object goes
        // away, or a later log line would call into a dead object.
        eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        eng::Journal::get().setCapture(true);
        eng::Journal::get().clearCaptured();
        // The facade is one object for the whole process, so its backend and volumes may come from
        // an earlier test and are put back to a known start.
        audio().setBackend(nullptr);
        audio().setMusicVolume(1);
        audio().setEffectsVolume(1);
        // Cleared a second time because the volume resets just above are journaled too, and the
        // tests compare complete lists of entries.
        eng::Journal::get().clearCaptured();
    }
    void TearDown() override {
        // The backend goes first, since a recording one writes through pointers to this fixture's
        // vectors.
        audio().setBackend(nullptr);
        eng::setLogSink(nullptr);
        eng::setLogToStderr(true);
        eng::Journal::get().setCapture(false);
        eng::Journal::get().clearCaptured();
        eng::FileUtils::get().setContentDir(savedContent_);
        fs::remove_all(dir_);
    }
    Audio& audio() { return Audio::get(); }
    void useRecorder() {
        auto r = std::make_unique<RecordingBackend>(&calls_, &effects_);
        // The raw pointer is taken before ownership moves to the facade, and stays valid only
        // until the backend is replaced.
        recorder_ = r.get();
        audio().setBackend(std::move(r));
        // A new backend is told the current music and effects volumes at once. Those two calls are
        // dropped here so that tests see only what they cause.
        calls_.clear();
    }
    std::vector<nlohmann::json> audioEntries() {
        std::vector<nlohmann::json> out;
        // Each entry is taken by value because a field is erased from it below. The captured
        // journal itself stays as it was.
        for (auto e : eng::Journal::get().captured()) {
            if (e["kind"] != "audio") continue;
            e.erase("t");
            out.push_back(e);
        }
        return out;
    }

    fs::path dir_;
    std::string savedContent_;
    std::vector<std::string> logs_;
    std::vector<std::string> calls_;
    std::vector<RecordingBackend::Effect> effects_;
    RecordingBackend* recorder_ = nullptr;
};

TEST_F(AudioTest, JournalsEveryCallWithItsArguments) {
    audio().playMusic("Backround_snowquill.mp3", true);
    audio().setMusicVolume(0.2f);
    int a = audio().playEffect("tap button.mp3");
    int b = audio().playEffect("shower.mp3", true);  // missing: journaled all the same
    int c = audio().playEffect("");
    audio().stopEffect(b);
    audio().setEffectsVolume(0);
    // Each request takes the next number, even when the file is missing or the name is empty, so
    // an id alone does not show that a sound is playing.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);

    using J = nlohmann::json;
    // The whole list is compared exactly, field by field. The volume passed as 0.2f has to be
    // journaled as 0.2, not as its longer double form of about 0.200000003.
    std::vector<J> expected = {
        {{"kind", "audio"}, {"op", "music"}, {"file", "Backround_snowquill.mp3"}, {"loop", true}},
        {{"kind", "audio"}, {"op", "musicVolume"}, {"value", 0.2}},
        {{"kind", "audio"},
         {"op", "effect"},
         {"file", "tap button.mp3"},
         {"loop", false},
         {"id", a}},
        {{"kind", "audio"}, {"op", "effect"}, {"file", "shower.mp3"}, {"loop", true}, {"id", b}},
        {{"kind", "audio"}, {"op", "effect"}, {"file", ""}, {"loop", false}, {"id", c}},
        {{"kind", "audio"}, {"op", "stop"}, {"id", b}},
        {{"kind", "audio"}, {"op", "effectsVolume"}, {"value", 0}},
    };
    EXPECT_EQ(audioEntries(), expected);
    EXPECT_EQ(audio().currentMusic(), "Backround_snowquill.mp3");
}

TEST_F(AudioTest, VolumesAreClampedAndCarriedToANewBackend) {
    struct Case {
        float in, out;
    };
    // NaN is its own case because it compares false with both limits, so a plain clamp would let
    // it through. Here it has to become 0.
    for (Case c : {Case{0.2f, 0.2f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}, Case{0, 0}}) {
        audio().setMusicVolume(c.in);
        audio().setEffectsVolume(c.in);
        EXPECT_EQ(audio().musicVolume(), c.out) << c.in;
        EXPECT_EQ(audio().effectsVolume(), c.out) << c.in;
    }
    audio().setMusicVolume(0.2f);
    audio().setEffectsVolume(0);
    audio().setBackend(std::make_unique<RecordingBackend>(&calls_, &effects_));
    // The music volume is handed over first and the effects volume second. std::to_string prints
    // six decimals, hence "0.200000".
    EXPECT_EQ(calls_, (std::vector<std::string>{"musicVolume 0.200000", "effectsVolume 0.000000"}));
}

TEST_F(AudioTest, BackendGetsResolvedPathsAndNothingForEmptyOrMissingNames) {
    useRecorder();
    int id = audio().playEffect("tap button.mp3", false, 1.5f, -0.5f, 0.25f);
    audio().playEffect("");
    audio().playEffect("perfect.mp3");
    audio().playEffect("perfect.mp3");
    // The missing file causes the first stopMusic on its own. The request after it causes the
    // second one, followed by the actual play.
    audio().playMusic("missing_music.mp3", true);
    audio().playMusic("Backround_snowquill.mp3", true);

    ASSERT_EQ(effects_.size(), 1u);
    EXPECT_EQ(effects_[0].id, id);
    EXPECT_EQ(effects_[0].path, (dir_ / "tap button.mp3").string());
    EXPECT_FALSE(effects_[0].loop);
    EXPECT_EQ(effects_[0].pitch, 1.5f);
    EXPECT_EQ(effects_[0].pan, -0.5f);
    EXPECT_EQ(effects_[0].gain, 0.25f);
    // Each request replaces the music; the missing one leaves silence.
    EXPECT_EQ(calls_, (std::vector<std::string>{
                          "stopMusic", "stopMusic",
                          "music " + (dir_ / "Backround_snowquill.mp3").string() + " loop"}));
    // One line per missing file however often it is asked for; none for the empty name.
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_NE(logs_[0].find("perfect.mp3"), std::string::npos);
    EXPECT_NE(logs_[1].find("missing_music.mp3"), std::string::npos);
}

TEST_F(AudioTest, LoopingEffectsPlayUntilStopped) {
    // The file is written here because the fixture leaves it out, and a missing loop is not
    // listed, as "missing.mp3" below shows.
    writeSilentMp3(dir_ / "shower.mp3");
    int once = audio().playEffect("tap button.mp3");
    int shower = audio().playEffect("shower.mp3", true);
    int second = audio().playEffect("shower.mp3", true);
    audio().playEffect("missing.mp3", true);
    // Loops are listed in the order they were started. The one-shot effect and the loop with the
    // missing file do not appear.
    EXPECT_EQ(audio().loopingEffects(), (std::vector<int>{shower, second}));

    audio().stopEffect(once);
    // Stopping a one-shot, stopping the same loop twice and stopping an id that was never given
    // out must all leave the other loop in the list.
    audio().stopEffect(shower);
    audio().stopEffect(shower);
    audio().stopEffect(12345);
    EXPECT_EQ(audio().loopingEffects(), (std::vector<int>{second}));

    audio().playMusic("Backround_snowquill.mp3", true);
    audio().stopAll();
    EXPECT_TRUE(audio().loopingEffects().empty());
    EXPECT_EQ(audio().currentMusic(), "");

    // A loop that the backend could not start is not reported as playing.
    useRecorder();
    // The file exists and the request reaches the backend, so the refusal is the only reason for
    // the loop not to be listed.
    recorder_->accept = false;
    audio().playEffect("shower.mp3", true);
    EXPECT_TRUE(audio().loopingEffects().empty());
}

class SdlAudioTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        const char* old = getenv("SDL_AUDIODRIVER");
        // Copied into a string at once, because a later setenv may invalidate the pointer from
        // getenv. An unset variable and an empty one are both kept as "", and TearDown unsets the
        // variable for either.
        savedDriver_ = old ? old : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // The base class drops the backend first, so the device is closed before the driver name
        // is changed back.
        AudioTest::TearDown();
        if (savedDriver_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        }
    }
    std::string savedDriver_;
};

TEST_F(SdlAudioTest, PlaysMp3OnTheDummyDriverAndCachesEffects) {
    auto backend = eng::SdlAudio::open();
    ASSERT_NE(backend, nullptr) << (logs_.empty() ? "" : logs_.back());
    // Keeps access to the cache count after the facade has taken ownership. It must not be used
    // after setBackend(nullptr) below.
    eng::SdlAudio* sdl = backend.get();
    EXPECT_EQ(eng::SdlAudio::open(), nullptr);  // the mixer has one owner at a time
    logs_.clear();

    audio().setBackend(std::move(backend));
    EXPECT_STREQ(audio().backendName(), "sdl");
    audio().playMusic("Backround_snowquill.mp3", true);
    EXPECT_EQ(audio().currentMusic(), "Backround_snowquill.mp3");
    int loop = audio().playEffect("tap button.mp3", true, 1, 0.5f, 0.5f);
    audio().playEffect("tap button.mp3");
    EXPECT_EQ(audio().loopingEffects(), (std::vector<int>{loop}));
    // The same file was played twice, once as a loop and once plainly, but takes a single cache
    // entry.
    EXPECT_EQ(sdl->cachedEffects(), 1u);
    audio().setEffectsVolume(0.5f);
    audio().stopEffect(loop);

    // A file that exists but is no sound: not played, reported once, remembered as bad.
    std::ofstream(dir_ / "broken.mp3") << "not an mp3";
    audio().playEffect("broken.mp3", true);
    audio().playEffect("broken.mp3", true);
    EXPECT_TRUE(audio().loopingEffects().empty());
    EXPECT_EQ(logs_.size(), 1u);
    // The unreadable file has an entry of its own next to "tap button.mp3". That is how the second
    // attempt fails without another log line.
    EXPECT_EQ(sdl->cachedEffects(), 2u);
    audio().playMusic("broken.mp3", true);
    EXPECT_EQ(audio().currentMusic(), "");
    // Music does not use the remembered failure of the effect: the same bad file is reported once
    // more when asked for as music.
    EXPECT_EQ(logs_.size(), 2u);

    audio().stopAll();
    audio().setBackend(nullptr);
    EXPECT_STREQ(audio().backendName(), "null");
}

TEST_F(SdlAudioTest, FactoryFallsBackToSilenceWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = eng::makeAudioBackend(true);
    EXPECT_STREQ(backend->name(), "null");
    EXPECT_GE(logs_.size(), 1u);

    // The same process can still open the device afterwards.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The temporary backend is destroyed at the end of the statement, which releases the mixer
    // again. That matters because only one backend can hold it at a time.
    EXPECT_STREQ(eng::makeAudioBackend(true)->name(), "sdl");
    EXPECT_STREQ(eng::makeAudioBackend(false)->name(), "null");
}

}  // namespace

TEST_F(AudioTest, TheGameSaysWhichClipsAreVoices) {
    useRecorder();
    writeSilentMp3(dir_ / "perfect.mp3");
    audio().setVoices({"perfect.mp3"});
    audio().playEffect("perfect.mp3");
    audio().playEffect("tap button.mp3");
    // The new list replaces the old one, and the kind is settled at each play. The same clip is
    // therefore a voice in the first call and an ordinary effect in the third.
    audio().setVoices({});
    audio().playEffect("perfect.mp3");
    ASSERT_EQ(effects_.size(), 3u);
    EXPECT_EQ(effects_[0].kind, eng::SoundKind::Voice);
    EXPECT_EQ(effects_[1].kind, eng::SoundKind::Effect);
    EXPECT_EQ(effects_[2].kind, eng::SoundKind::Effect);
}

// ---- the mixdown on its own ------------------------------------------------------------------

struct MixdownRun {
    // Samples are interleaved by channel. The three inputs must be equally long, because the
    // music's size alone decides how far all of them are read.
    std::vector<float> music, voice, effects, out;
    // Feeds the signals through in blocks, the way a device callback would, and collects the
    // result in out. voiceUntil is a frame count from the start of the run up to which a voice is
    // said to be playing.
    void run(eng::Mixdown& m, int voiceUntil, int block = 1024) {
        out.assign(music.size(), 0);
        const int frames = static_cast<int>(music.size()) / m.channels();
        for (int f0 = 0; f0 < frames; f0 += block) {
            const int n = std::min(block, frames - f0);
            const size_t at = static_cast<size_t>(f0 * m.channels());
            // Converts voiceUntil into the number of voiced frames within this block. With 22050
            // and blocks of 1024, the block starting at 21504 gets 546, earlier ones get their
            // full length and later ones get 0.
            m.mix({&music[at], &voice[at], &effects[at], n, std::clamp(voiceUntil - f0, 0, n),
                   &out[at]});
        }
    }
};

TEST(Mixdown, PassesQuietSumsUnchangedOnlyLateByItsLookahead) {
    eng::Mixdown m(44100, 2);
    MixdownRun r;
    for (int i = 0; i < 20000; ++i) {
        // The integer division gives both samples of a stereo frame the same time, so 20000
        // samples make 10000 frames. The three amplitudes add up to 0.8 at most, which has to stay
        // below the ceiling for the limiter to do nothing.
        const float t = i / 2 / 44100.0f;
        r.music.push_back(0.2f * std::sin(2 * float(M_PI) * 220 * t));
        r.effects.push_back(0.3f * std::sin(2 * float(M_PI) * 1000 * t));
        r.voice.push_back(0.3f * std::sin(2 * float(M_PI) * 330 * t));
    }
    // The voice signal is not silent, but no frame is announced as voiced, so the effects are not
    // ducked. Ducking follows the count and not the samples.
    r.run(m, 0);
    // The lookahead is given in frames, while the vectors hold two samples per frame.
    const size_t late = static_cast<size_t>(m.lookaheadFrames() * 2);
    for (size_t i = late; i < r.out.size(); ++i)
        ASSERT_FLOAT_EQ(r.out[i], r.music[i - late] + r.effects[i - late] + r.voice[i - late]) << i;
    EXPECT_EQ(m.limiterGain(), 1.0f);
}

TEST(Mixdown, NoSumGoesAboveTheCeilingAndTheGainComesBack) {
    eng::Mixdown::Settings s;
    eng::Mixdown m(44100, 2, s);
    MixdownRun r;
    // A fixed seed and a simple generator give the same noise on each run. The top 24 bits are
    // divided by 2^24 and stretched, giving values from -1 up to just below 1.
    uint32_t seed = 7;
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / float(1 << 24) * 2 - 1;
    };
    // Half a second of loud noise, full-scale clicks and a square wave far over full scale,
    // then a quiet tone.
    for (int i = 0; i < 2 * 22050; ++i) {
        r.music.push_back(0.8f * noise());
        r.voice.push_back(i % 997 == 0 ? 1.0f : 0.9f * std::sin(i * 0.05f));
        // The sign flips every 40 samples, which is 20 stereo frames. With noise of up to 0.8 and
        // voice peaks of 1 on top, a sum can approach 4.8.
        r.effects.push_back((i / 40) % 2 ? 3.0f : -3.0f);
    }
    for (int i = 0; i < 2 * 22050; ++i) {
        r.music.push_back(0.1f * std::sin(i * 0.01f));
        r.voice.push_back(0);
        r.effects.push_back(0);
    }
    // 777 does not divide the 44100 frames, so the last block is a short one of 588 and the
    // limiter has to carry its state across uneven boundaries.
    r.run(m, 0, 777);
    float peak = 0;
    for (float v : r.out) peak = std::max(peak, std::fabs(v));
    // The small factor allows for float rounding only.
    EXPECT_LE(peak, s.ceiling * 1.00001f);
    EXPECT_GT(peak, s.ceiling * 0.95f);  // it limits, it does not just turn everything down
    EXPECT_GT(m.limiterGain(), 0.99f);   // half a second after the loud part
}

TEST(Mixdown, AVoiceDucksTheEffectsByTenDecibelsWithShortFades) {
    eng::Mixdown m(44100, 1);
    MixdownRun r;
    r.music.assign(44100, 0);
    r.voice.assign(44100, 0);
    // A constant effect with silence on the other buses makes the output, divided by 0.1, equal to
    // the ducking gain itself.
    r.effects.assign(44100, 0.1f);
    r.run(m, 22050);  // a voice for the first half second
    const int late = m.lookaheadFrames();
    // The shift by the lookahead lines the output up with the input time. The latest time read is
    // 0.99 s, so the lookahead must stay below 441 frames for the index to remain inside the
    // one-second buffer.
    auto at = [&](double s) { return r.out[static_cast<size_t>(s * 44100) + late] / 0.1f; };
    EXPECT_NEAR(20 * std::log10(at(0.05)), -10, 0.2);  // ducked within 50 ms
    // A gain of -10 dB is a factor of about 0.32, so a value above 0.6 after one millisecond shows
    // that the fade is still under way.
    EXPECT_GT(at(0.001), 0.6f);                        // a fade, not a step
    EXPECT_NEAR(20 * std::log10(at(0.45)), -10, 0.05);
    EXPECT_LT(at(0.52), 0.9f);       // fading back
    EXPECT_NEAR(at(0.99), 1, 0.02);  // back within half a second
}

// ---- SDL_mixer through the disk driver -------------------------------------------------------

class MixTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The three clips share the amplitude 0.5, so differences between their measured levels
        // come from the mixer and not from the material.
        writeWav(dir_ / "click.wav", 0.2, sine(1000, 0.5));
        writeWav(dir_ / "tone.wav", 0.5, sine(700, 0.5));
        writeWav(dir_ / "voice.wav", 0.4, sine(500, 0.5));
        mixer_ = std::make_unique<test::DiskMixer>();
        ASSERT_TRUE(mixer_->ok()) << mixer_->error();
        mixer_->mixSeconds(0.05);
    }
    void TearDown() override {
        // The disk mixer is released before the base class resets the facade and deletes the sound
        // files.
        mixer_.reset();
        AudioTest::TearDown();
    }
    std::unique_ptr<test::DiskMixer> mixer_;
};

// Issue 11, fault 5: the overlay's speaker plays its click before it switches the volumes.
TEST_F(MixTest, AClickKeepsTheEffectsVolumeItStartedWith) {
    // Measures the reference level of one click at full volume. The position is taken before the
    // play, and 8000 samples stay within the 8820 of the click, so no trailing silence lowers the
    // figure.
    const double single = [&] {
        const size_t at = static_cast<size_t>(mixer_->mixed());
        audio().playEffect("click.wav");
        mixer_->mixSeconds(0.3);
        return rmsDb(mixer_->effects(), at, at + 8000);
    }();
    EXPECT_GT(single, -30);

    // Switched off right after the click: the click is heard to its end.
    size_t at = static_cast<size_t>(mixer_->mixed());
    audio().playEffect("click.wav");
    // No mixing happens between the play and this change, so the mixer first sees the click when
    // the volume is already 0. Reading the volume at mixing time would silence it.
    audio().setEffectsVolume(0);
    mixer_->mixSeconds(0.3);
    EXPECT_NEAR(rmsDb(mixer_->effects(), at, at + 8000), single, 0.01);
    const std::vector<int16_t> dev = mixer_->out();
    double loud = 0;
    // The device output is stereo, so 8820 * 2 samples are the last 0.2 s. Of the 0.3 s just
    // mixed, that stretch still overlaps the second half of the click.
    for (size_t i = dev.size() - 8820 * 2; i < dev.size(); ++i)
        loud = std::max(loud, std::fabs(dev[i] / 32768.0));
    EXPECT_GT(loud, 0.1) << "the click is in the output";

    // Switched on right after a click that started while off: it stays silent.
    at = static_cast<size_t>(mixer_->mixed());
    audio().playEffect("click.wav");
    audio().setEffectsVolume(1);
    mixer_->mixSeconds(0.3);
    // The volume is still 0 from the step above when this click starts. The 13000 samples cover
    // the whole click and nearly all of the 0.3 s, and they must be exactly zero, not merely
    // quiet.
    EXPECT_EQ(peakOf(mixer_->effects(), at, at + 13000), 0);
}

TEST_F(MixTest, ALoopFollowsTheEffectsVolume) {
    const int loop = audio().playEffect("tone.wav", true);
    mixer_->mixSeconds(0.2);
    size_t at = static_cast<size_t>(mixer_->mixed());
    // The opposite of the rule for one-shots: a loop that is already playing takes on the new
    // volume, down to exact silence and up again.
    audio().setEffectsVolume(0);
    mixer_->mixSeconds(0.2);
    EXPECT_EQ(peakOf(mixer_->effects(), at, at + 8000), 0);
    audio().setEffectsVolume(1);
    at = static_cast<size_t>(mixer_->mixed());
    // The clip lasts 0.5 s and 0.4 s have already been mixed, so this stretch crosses the end of
    // the clip and carries on from its beginning.
    mixer_->mixSeconds(0.6);  // past the end of the chunk: it loops
    EXPECT_GT(rmsDb(mixer_->effects(), at, at + 26000), -20);
    audio().stopEffect(loop);
}

TEST_F(MixTest, CopiesStartedTogetherPlayOnceAtMostThreeDecibelsLouder) {
    const long starts = mixer_->sdl()->channelStarts();
    size_t at = static_cast<size_t>(mixer_->mixed());
    audio().playEffect("click.wav");
    mixer_->mixSeconds(0.3);
    const double one = rmsDb(mixer_->effects(), at, at + 8000);

    at = static_cast<size_t>(mixer_->mixed());
    const int a = audio().playEffect("click.wav");
    // Nothing is mixed between the two plays, which is what makes them copies started together.
    const int b = audio().playEffect("click.wav");
    mixer_->mixSeconds(0.3);
    const double two = rmsDb(mixer_->effects(), at, at + 8000);
    // One start belongs to the single click and one to the pair. Playing both copies separately
    // would have added three.
    EXPECT_EQ(mixer_->sdl()->channelStarts(), starts + 2);
    EXPECT_GT(two - one, 2.5);
    // Two identical waves added in phase would be 6 dB louder, so a rise of at most 3 dB shows
    // that the pair is played once with a limited boost.
    EXPECT_LE(two - one, 3.0);

    // Stopping one copy leaves the other playing; stopping both stops the sound.
    audio().playEffect("tone.wav");
    const int c = audio().playEffect("tone.wav");
    mixer_->mixSeconds(0.1);
    // Only the second copy is stopped, so the shared sound must go on. Each copy keeps its own id
    // even though they use one channel start.
    audio().stopEffect(c);
    at = static_cast<size_t>(mixer_->mixed());
    mixer_->mixSeconds(0.1);
    EXPECT_GT(rmsDb(mixer_->effects(), at, at + 2000), -20);
    (void)a, (void)b;

    // A copy started after the first one was mixed is a second play.
    const long before = mixer_->sdl()->channelStarts();
    audio().playEffect("click.wav");
    // This short stretch of mixing separates the two plays, although the first click, 0.2 s long,
    // is still sounding when the second one starts.
    mixer_->mixSeconds(0.03);
    audio().playEffect("click.wav");
    EXPECT_EQ(mixer_->sdl()->channelStarts(), before + 2);
}

TEST_F(MixTest, AVoiceDucksTheEffectsAndStaysTheLoudest) {
    // The list has to be set before the clip is played, since the kind is decided when an effect
    // starts.
    audio().setVoices({"voice.wav"});
    const int loop = audio().playEffect("tone.wav", true);
    mixer_->mixSeconds(0.3);
    const size_t at = static_cast<size_t>(mixer_->mixed());
    audio().playEffect("voice.wav");
    mixer_->mixSeconds(1.0);
    audio().stopEffect(loop);
    const std::vector<float> e = mixer_->effects(), v = mixer_->voice();
    // The reference is the last 0.1 s of the loop before the voice begins, once the loop has been
    // running for a while.
    const double before = rmsDb(e, at - 4410, at);
    EXPECT_NEAR(rmsDb(e, at + 2205, at + 17640) - before, -10, 0.3);  // 50 to 400 ms
    EXPECT_NEAR(rmsDb(e, at + 39690, at + 44100) - before, 0, 0.3);   // 0.9 to 1 s
    // Both were made at the same level: the voice bus is the louder one.
    EXPECT_GT(rmsDb(v, at + 2205, at + 17640) - before, 5);
}

TEST_F(MixTest, NoCombinationReachesFullScale) {
    // Sixteen different full-scale square waves, voices among them, and music at full volume.
    std::vector<std::string> voices;
    // Each wave has its own name and its own pitch, from 200 to 755 Hz, so none are merged as
    // copies of one another. Numbers 0, 4, 8 and 12 become voices.
    for (int i = 0; i < 16; ++i) {
        const std::string name = "sq" + std::to_string(i) + ".wav";
        writeWav(dir_ / name, 0.5, square(200 + 37 * i));
        if (i % 4 == 0) voices.push_back(name);
    }
    writeSilentMp3(dir_ / "quiet.mp3");
    audio().setVoices(voices);
    audio().setMusicVolume(1);
    audio().playMusic("quiet.mp3", true);
    // All sixteen are started without any mixing in between, so they sound together and the sum is
    // as large as it can get.
    for (int i = 0; i < 16; ++i) audio().playEffect("sq" + std::to_string(i) + ".wav");
    mixer_->mixSeconds(0.7);
    const std::vector<int16_t> out = mixer_->out();
    EXPECT_EQ(fullScale(out), 0);
    EXPECT_EQ(fullScale(mixer_->finish()), 0);
    int16_t peak = 0;
    for (int16_t s : out) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    const float ceiling = eng::SdlAudio::mixSettings().ceiling * 32767;  // -1.5 dBFS
    // One step of allowance covers the rounding to 16 bits. The lower bound that follows makes
    // sure the limiter holds the sum close to the ceiling instead of turning the whole mix down.
    EXPECT_LE(peak, ceiling + 1);
    EXPECT_GT(peak, ceiling * 0.96f);
    audio().stopAll();
}
