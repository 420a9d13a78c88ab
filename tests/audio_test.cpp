// The audio facade and its backends: journal lines and volumes, what reaches a backend (and what
// does not: empty names, missing files), looping effects, and SDL_mixer on the dummy driver.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;
using eng::Audio;

namespace {

// A silent MPEG-1 layer III file: frames of 128 kbit/s, 44.1 kHz mono, all side information
// and main data zero (417 bytes each, about 26 ms of silence per frame).
void writeSilentMp3(const fs::path& p, int frames = 20) {
    std::vector<char> frame(417, 0);
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC0);
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < frames; ++i) out.write(frame.data(), frame.size());
}

// Records every call that reaches it; playEffect succeeds unless told otherwise.
struct RecordingBackend : eng::AudioBackend {
    struct Effect {
        int id;
        std::string path;
        bool loop;
        float pitch, pan, gain;
    };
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
    bool playEffect(int id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override {
        effects->push_back({id, path, loop, pitch, pan, gain});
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
        char tmpl[] = "/tmp/audio_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        savedContent_ = eng::FileUtils::get().contentDir();
        eng::FileUtils::get().setContentDir(dir_.string());
        writeSilentMp3(dir_ / "tap button.mp3");
        writeSilentMp3(dir_ / "Backround_snowquill.mp3", 80);
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        eng::Journal::get().setCapture(true);
        eng::Journal::get().clearCaptured();
        audio().setBackend(nullptr);
        audio().setMusicVolume(1);
        audio().setEffectsVolume(1);
        eng::Journal::get().clearCaptured();
    }
    void TearDown() override {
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
        recorder_ = r.get();
        audio().setBackend(std::move(r));
        calls_.clear();
    }
    std::vector<nlohmann::json> audioEntries() {
        std::vector<nlohmann::json> out;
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
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);

    using J = nlohmann::json;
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
    for (Case c : {Case{0.2f, 0.2f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}, Case{0, 0}}) {
        audio().setMusicVolume(c.in);
        audio().setEffectsVolume(c.in);
        EXPECT_EQ(audio().musicVolume(), c.out) << c.in;
        EXPECT_EQ(audio().effectsVolume(), c.out) << c.in;
    }
    audio().setMusicVolume(0.2f);
    audio().setEffectsVolume(0);
    audio().setBackend(std::make_unique<RecordingBackend>(&calls_, &effects_));
    EXPECT_EQ(calls_, (std::vector<std::string>{"musicVolume 0.200000", "effectsVolume 0.000000"}));
}

TEST_F(AudioTest, BackendGetsResolvedPathsAndNothingForEmptyOrMissingNames) {
    useRecorder();
    int id = audio().playEffect("tap button.mp3", false, 1.5f, -0.5f, 0.25f);
    audio().playEffect("");
    audio().playEffect("perfect.mp3");
    audio().playEffect("perfect.mp3");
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
    writeSilentMp3(dir_ / "shower.mp3");
    int once = audio().playEffect("tap button.mp3");
    int shower = audio().playEffect("shower.mp3", true);
    int second = audio().playEffect("shower.mp3", true);
    audio().playEffect("missing.mp3", true);
    EXPECT_EQ(audio().loopingEffects(), (std::vector<int>{shower, second}));

    audio().stopEffect(once);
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
    recorder_->accept = false;
    audio().playEffect("shower.mp3", true);
    EXPECT_TRUE(audio().loopingEffects().empty());
}

class SdlAudioTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        const char* old = getenv("SDL_AUDIODRIVER");
        savedDriver_ = old ? old : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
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
    EXPECT_EQ(sdl->cachedEffects(), 1u);
    audio().setEffectsVolume(0.5f);
    audio().stopEffect(loop);

    // A file that exists but is no sound: not played, reported once, remembered as bad.
    std::ofstream(dir_ / "broken.mp3") << "not an mp3";
    audio().playEffect("broken.mp3", true);
    audio().playEffect("broken.mp3", true);
    EXPECT_TRUE(audio().loopingEffects().empty());
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_EQ(sdl->cachedEffects(), 2u);
    audio().playMusic("broken.mp3", true);
    EXPECT_EQ(audio().currentMusic(), "");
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
    EXPECT_STREQ(eng::makeAudioBackend(true)->name(), "sdl");
    EXPECT_STREQ(eng::makeAudioBackend(false)->name(), "null");
}

}  // namespace
