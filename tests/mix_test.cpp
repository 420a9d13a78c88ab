// The mix of a whole short journey, rendered by the real mixer (SDL_mixer through the SdlAudio
// backend) on SDL's disk audio driver in step with the game's frames, and looked at sample by
// sample: title (its voice over the music), a girl, the hub, two spa page turns (each plays the
// tap sound twice in one frame), back through the overlay, the five gift steps (sparkle and
// praise together), and the overlay's speaker switched off and on again.
//
// What it checks: no sample the device got is at full scale; during every spoken clip the
// voice's energy in the speech band (300-3,400 Hz) is at least 12 dB above everything else that
// plays; the whole is at a normal loudness (-20 to -16 LUFS integrated, true peak at most
// -1 dBTP, by ffmpeg's ebur128) and a speech recogniser understands at least 90 % of the praise
// plays in it (both where ffmpeg and pocketsphinx are installed); a doubled tap plays once, at most
// 3 dB louder than a single one; the speaker's click is heard when it switches the sound off and
// not when it switches it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "activities/gift/GiftBox.h"
#include "activities/spa/Spa.h"
#include "engine/audio/Audio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/Journal.h"
#include "engine/core/Director.h"
#include "engine/ui/ScrollView.h"
#include "plugins/Ads.h"
#include "screens/Activities.h"
#include "screens/Hub.h"
#include "screens/ScreenFrame.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
#include "support/DiskMixer.h"
#include "support/GameLaunch.h"
#include "support/Speech.h"
#include "support/TestEngine.h"

namespace {

using eng::Vec2;

constexpr int kRate = test::DiskMixer::kRate;
constexpr int64_t kFrameSamples = kRate / 60;  // 735 audio frames a game frame

eng::Node* screen() {
    eng::Scene* s = eng::Director::get().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front().get() : nullptr;
}
template <class T>
T* as() {
    return dynamic_cast<T*>(screen());
}
Vec2 onScreen(eng::Node* n) {
    const eng::Rect b = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace({b.midX(), b.midY()});
}

// A second-order section (RBJ cookbook), run over a whole signal.
struct Biquad {
    double b0, b1, b2, a1, a2;
    static Biquad make(bool highPass, double hz) {
        const double w = 2 * M_PI * hz / kRate, c = std::cos(w), al = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1 + al;
        const double k = highPass ? (1 + c) / 2 : (1 - c) / 2;
        return {k / a0, (highPass ? -2 * k : 2 * k) / a0, k / a0, -2 * c / a0, (1 - al) / a0};
    }
    void run(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y, v = y;
        }
    }
};
// The speech band, 300-3,400 Hz, fourth order on each side.
std::vector<double> speechBand(std::vector<double> x) {
    for (int i = 0; i < 2; ++i) Biquad::make(true, 300).run(x);
    for (int i = 0; i < 2; ++i) Biquad::make(false, 3400).run(x);
    return x;
}
double energy(const std::vector<double>& x, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) s += x[i] * x[i];
    return s;
}
double rmsDb(const std::vector<float>& x, size_t from, size_t to) {
    double s = 0;
    to = std::min(to, x.size());
    for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return to > from ? 10 * std::log10(s / double(to - from) + 1e-30) : -300;
}

struct Start {
    std::string file;
    int64_t at;  // first audio frame
    long step;   // the touch or frame that started it
};

struct MixJourney {
    test::DiskMixer mixer;  // before the engine: the launch already plays sounds
    test::TestEngine engine;
    long frame = 0, step = 0;
    size_t seen = 0;
    std::vector<Start> starts;
    std::map<long, long> channelStarts;  // per step, channels the mixer started

    MixJourney() {
        if (!mixer.ok()) return;
        test::freshGameState(engine);
        const int64_t at = mixer.mixed();
        const long before = mixer.sdl()->channelStarts();
        EXPECT_TRUE(test::launchGame());
        collect(at, before);
    }
    ~MixJourney() { plugin::Ads::reset(); }

    // The effects asked for since the last look start at `at`: the device is paused while the
    // game runs, so nothing was mixed in between.
    void collect(int64_t at, long channelsBefore) {
        const auto& j = eng::Journal::get().captured();
        for (; seen < j.size(); ++seen) {
            if (j[seen]["kind"] == "audio" && j[seen]["op"] == "effect")
                starts.push_back({j[seen]["file"], at, step});
        }
        channelStarts[step] = mixer.sdl()->channelStarts() - channelsBefore;
        ++step;
    }
    template <class F>
    void act(F f) {
        const int64_t at = mixer.mixed();
        const long before = mixer.sdl()->channelStarts();
        f();
        collect(at, before);
    }
    void frames(long n) {
        for (long i = 0; i < n; ++i) {
            act([&] { engine.frames(1); });
            ++frame;
            mixer.mixUntil(frame * kFrameSamples);
        }
    }
    void seconds(double s) { frames(std::lround(s * 60)); }
    void down(Vec2 p) {
        act([&] { engine.down(p.x, p.y); });
    }
    void move(Vec2 p) {
        act([&] { engine.move(p.x, p.y); });
    }
    void up(Vec2 p) {
        act([&] { engine.up(p.x, p.y); });
    }
    void tap(Vec2 p) {
        down(p);
        frames(1);
        up(p);
    }
    // A button in a scrolling column: drag the column until the button is in its frame.
    void tapButton(eng::ui::Widget* b) {
        eng::ui::ScrollView* list = nullptr;
        for (eng::Node* n = b->getParent(); n && !list; n = n->getParent())
            list = dynamic_cast<eng::ui::ScrollView*>(n);
        ASSERT_NE(list, nullptr);
        const eng::Size size = list->getContentSize();
        const Vec2 mid = list->convertToWorldSpace({size.width / 2, size.height / 2});
        for (int tries = 0; tries < 6 && b->isClippedByAncestor(onScreen(b)); ++tries) {
            const float dy = std::clamp(mid.y - onScreen(b).y, -250.0f, 250.0f);
            down(mid);
            for (int i = 1; i <= 10; ++i) {
                frames(1);
                move({mid.x, mid.y + dy * i / 10});
            }
            up({mid.x, mid.y + dy});
            seconds(0.3);
        }
        ASSERT_FALSE(b->isClippedByAncestor(onScreen(b)));
        tap(onScreen(b));
        frames(1);
    }
    void backToHub(setting_panel* overlay) {
        ASSERT_NE(overlay, nullptr);
        tap(onScreen(overlay->settingButton));
        seconds(1.8);
        tap(onScreen(overlay->levelButton));
        seconds(2.4);
        ASSERT_NE(as<LevelScreen>(), nullptr);
    }
};

const std::map<std::string, std::string> kPhrases = {
    {"perfect.mp3", "perfect"}, {"Vary_Good.mp3", "very good"}, {"Well_Done.mp3", "well done"},
    {"amzing.mp3", "amazing"},  {"Excellent.mp3", "excellent"}, {"GOOD_JOB.mp3", "good job"},
    {"owsome.mp3", "awesome"}};

// The hub's tile of an activity.
Vec2 tile(int level) { return frame::activity(level)->tile; }

TEST(MixJourney, NormalLoudnessNeverClipsPraiseStandsOutAndIsUnderstoodDoubledTapsPlayOnce) {
    MixJourney j;
    ASSERT_TRUE(j.mixer.ok()) << j.mixer.error();

    // Title (its voice at the launch), a girl, the hub.
    j.seconds(4);
    j.tap({386, 300});
    j.seconds(2.7);
    ASSERT_NE(as<LevelScreen>(), nullptr);

    // The spa: two page turns, then back through the overlay.
    j.tap(tile(1));
    j.seconds(3);
    Spa_View* spa = as<Spa_View>();
    ASSERT_NE(spa, nullptr);
    for (int i = 0; i < 2; ++i) {
        j.tap(onScreen(spa->nextArrow));
        j.seconds(0.9);
    }
    ASSERT_EQ(spa->currentPage, 2);
    ASSERT_NO_FATAL_FAILURE(j.backToHub(spa_setting));

    // The gift: five steps, each with the sparkle and a praise clip.
    j.tap(tile(4));
    j.seconds(1.5);
    GiftView* gift = as<GiftView>();
    ASSERT_NE(gift, nullptr);
    for (int t = 0; t < GiftView::kTools; ++t) {
        j.tap(onScreen(gift->toolSprites[t]));
        j.seconds(1.05);
        ASSERT_NO_FATAL_FAILURE(j.tapButton(gift->previewButtons[t][t]));
        j.seconds(1.3);
    }
    // The last step opened the overlay: the speaker off, then on again.
    j.seconds(1.8);
    ASSERT_TRUE(setting_gift->isOpen);
    const size_t speakerFrom = j.starts.size();
    j.tap(onScreen(setting_gift->soundButton));
    j.seconds(0.6);
    EXPECT_EQ(music, 0);
    j.tap(onScreen(setting_gift->soundButton));
    j.seconds(0.6);
    EXPECT_EQ(music, 1);
    ASSERT_TRUE(j.mixer.error().empty()) << j.mixer.error();

    const std::vector<int16_t> out = j.mixer.out();
    const std::vector<float> voice = j.mixer.voice(), effects = j.mixer.effects(),
                             music = j.mixer.music();
    const std::vector<int16_t> device = j.mixer.finish();
    const double seconds = double(voice.size()) / kRate;
    std::printf("mix: %.1f s of the journey, %zu effects asked for\n", seconds, j.starts.size());

    // 1. Nothing at full scale, in what the device got and in what was mixed.
    auto fullScale = [](const std::vector<int16_t>& x) {
        return std::count_if(x.begin(), x.end(),
                             [](int16_t s) { return s >= 32767 || s <= -32767; });
    };
    int peak = 0;
    for (int16_t s : device) peak = std::max(peak, std::abs(int(s)));
    std::printf("mix: device peak %.2f dBFS, %ld samples at full scale\n",
                20 * std::log10(peak / 32768.0), long(fullScale(device)));
    EXPECT_EQ(fullScale(device), 0);
    EXPECT_EQ(fullScale(out), 0);
    // The driver wrote the mixed blocks in order (with silence while paused between them).
    auto sounding = [](const std::vector<int16_t>& x) {
        std::vector<int16_t> kept;
        for (size_t b = 0; b + 2048 <= x.size(); b += 2048) {
            if (std::any_of(x.begin() + long(b), x.begin() + long(b + 2048),
                            [](int16_t s) { return s != 0; }))
                kept.insert(kept.end(), x.begin() + long(b), x.begin() + long(b + 2048));
        }
        return kept;
    };
    const bool same = sounding(device) == sounding(out);
    EXPECT_TRUE(same) << "the device's bytes are not the mixed blocks";

    // 2. Every spoken clip stands out in the speech band by 12 dB over everything else.
    std::vector<double> v(voice.begin(), voice.end()), rest(voice.size());
    for (size_t i = 0; i < rest.size(); ++i) rest[i] = double(effects[i]) + music[i];
    v = speechBand(v);
    rest = speechBand(rest);
    std::vector<const Start*> spoken;
    for (const Start& s : j.starts) {
        if (eng::Audio::get().kindOf(s.file) == eng::SoundKind::Voice) spoken.push_back(&s);
    }
    ASSERT_GE(spoken.size(), 6u);  // the title voice and five praise clips
    double worst = 1e9;
    std::vector<size_t> spokenEnd;  // where each clip's voice ends
    for (size_t k = 0; k < spoken.size(); ++k) {
        const size_t from = static_cast<size_t>(spoken[k]->at);
        size_t limit = std::min(voice.size(), from + 3 * kRate);
        if (k + 1 < spoken.size()) limit = std::min(limit, size_t(spoken[k + 1]->at));
        size_t to = from;
        for (size_t i = from; i < limit; ++i)
            if (std::fabs(voice[i]) > 1e-5f) to = i + 1;
        ASSERT_GT(to, from + kRate / 4) << spoken[k]->file << " is not heard";
        spokenEnd.push_back(to);
        const double margin =
            10 * std::log10(energy(v, from, to) / (energy(rest, from, to) + 1e-30));
        float vp = 0;
        for (size_t i = from; i < to; ++i) vp = std::max(vp, std::fabs(voice[i]));
        std::printf(
            "mix: %-15s at %5.2f s, %.2f s long, peak %5.1f dBFS, speech band %5.1f dB "
            "over the rest\n",
            spoken[k]->file.c_str(), double(from) / kRate, double(to - from) / kRate,
            20 * std::log10(vp), margin);
        EXPECT_GE(margin, 12) << spoken[k]->file << " at " << double(from) / kRate << " s";
        worst = std::min(worst, margin);
    }
    std::printf("mix: smallest speech-band margin %.1f dB\n", worst);

    // 3. What the device got, as a listener hears it: a normal loudness for a tablet or a laptop
    // (ffmpeg's ebur128), and every praise clip understood within the mix by a speech recogniser
    // with the closed grammar.
    const std::string missing = test::speech::missingTools();
    if (missing.empty()) {
        const std::string work = test::makeTempDir("mix");
        const std::string wav = work + "/journey.wav";
        ASSERT_TRUE(test::speech::writeWav(wav, device, kRate, 2));
        const auto l = test::speech::loudness(wav);
        ASSERT_TRUE(l.has_value());
        std::printf("mix: integrated %.1f LUFS, loudness range %.1f LU, true peak %.1f dBTP\n",
                    l->integrated, l->range, l->truePeak);
        EXPECT_GE(l->integrated, -20);
        EXPECT_LE(l->integrated, -16);
        EXPECT_LE(l->truePeak, -1);

        const size_t lag = size_t(j.mixer.lookahead());
        int praises = 0, understood = 0;
        for (size_t k = 0; k < spoken.size(); ++k) {
            const std::string& file = spoken[k]->file;
            if (file == "frostella.mp3") continue;
            // The voice's span and a little around it (the recogniser wants the word's edges).
            const size_t from = size_t(spoken[k]->at) + lag - kRate / 5;
            const size_t to = std::min(out.size() / 2, spokenEnd[k] + lag + kRate / 5);
            const std::vector<int16_t> cut(out.begin() + long(2 * from),
                                           out.begin() + long(2 * to));
            const std::string clip = work + "/praise.wav";
            ASSERT_TRUE(test::speech::writeWav(clip, cut, kRate, 2));
            const std::string heard = test::speech::recognise(clip, true, work);
            const std::string said = kPhrases.at(file);
            std::printf("mix: %-15s heard as \"%s\"\n", file.c_str(), heard.c_str());
            ++praises;
            understood += heard == said;
        }
        std::printf("mix: %d of %d praise plays understood in the mix\n", understood, praises);
        EXPECT_GE(understood * 10, praises * 9);
        std::filesystem::remove_all(work);
    } else {
        std::printf("mix: loudness and speech not measured, not installed: %s\n", missing.c_str());
    }

    // 4. The page turns' doubled taps: one channel each, at most 3 dB over a single tap.
    std::map<long, int> tapsPerStep;
    for (const Start& s : j.starts)
        if (s.file == frame::kTapButton) ++tapsPerStep[s.step];
    std::vector<int64_t> doubled, single;
    for (const Start& s : j.starts) {
        if (s.file != frame::kTapButton) continue;
        (tapsPerStep[s.step] == 2 ? doubled : single).push_back(s.at);
        if (tapsPerStep[s.step] == 2) {
            EXPECT_EQ(j.channelStarts[s.step], 1) << "step " << s.step;
        }
    }
    ASSERT_EQ(doubled.size(), 4u);  // two page turns
    ASSERT_FALSE(single.empty());
    const size_t tapLen = kRate / 10;
    // The spa overlay's settings tap (the first single tap after the page turns) plays alone.
    const int64_t alone =
        *std::find_if(single.begin(), single.end(), [&](int64_t a) { return a > doubled.back(); });
    const double one = rmsDb(effects, size_t(alone), size_t(alone) + tapLen);
    for (size_t k = 0; k < doubled.size(); k += 2) {
        const double two = rmsDb(effects, size_t(doubled[k]), size_t(doubled[k]) + tapLen);
        std::printf("mix: doubled tap at %.2f s: %+.2f dB over a single one\n",
                    double(doubled[k]) / kRate, two - one);
        EXPECT_GT(two - one, 0.5);
        EXPECT_LE(two - one, 3.01);
    }

    // 5. The speaker: heard when switching off (the first click), silent when switching on.
    std::vector<int64_t> clicks;
    for (size_t k = speakerFrom; k < j.starts.size(); ++k)
        if (j.starts[k].file == frame::kTapButton) clicks.push_back(j.starts[k].at);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NEAR(rmsDb(effects, size_t(clicks[0]), size_t(clicks[0]) + tapLen), one, 0.5);
    EXPECT_LT(rmsDb(effects, size_t(clicks[1]), size_t(clicks[1]) + tapLen), -200);
}

}  // namespace
