// The settings overlay inside each activity's scene, driven by real touches on its buttons: the
// row and column layouts, the enabled states while opening and closing, the speaker, the menu
// button, the completion celebration and the share (the picture and the host call).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "activities/dressup/DressUp.h"
#include "activities/gift/GiftBox.h"
#include "activities/makeup/Makeup.h"
#include "activities/spa/Spa.h"
#include "bridge/HostCalls.h"
#include "bridge/desktop/DesktopHost.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/render/Png.h"
#include "engine/store/KeyValueStore.h"
#include "engine/target/RenderTexture.h"
#include "plugins/Ads.h"
#include "screens/SettingsOverlay.h"
#include "screens/Title.h"
#include "state/GameState.h"
#include "support/BannerNetwork.h"
#include "support/OwnContent.h"
#include "support/SysCallsOverride.h"
#include "support/TestEngine.h"

namespace eng {
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng

namespace {

struct Activity {
    int level;  // whichCurrenLevel
    const char* name;
    eng::Scene* (*createScene)();
    setting_panel** overlay;
};
const Activity kSpa{1, "spa", Spa_View::createScene, &spa_setting};
const Activity kMakeup{2, "makeup", Makeup::createScene, &Makeup_setting};
const Activity kDressUp{3, "dress-up", dressup_view::createScene, &dressup_setting};
const Activity kGift{4, "gift box", GiftView::createScene, &setting_gift};

// A fresh engine and game state with one activity running, as the hub leaves it.
struct Scene {
    test::TestEngine engine;
    setting_panel* panel = nullptr;
    eng::Node* layer = nullptr;

    explicit Scene(const Activity& a) {
        app::resetSharedState();
        plugin::Ads::reset();
        eng::KeyValueStore::get().open(engine.dataDir() + "/store.json");
        bridge::setHostCalls(std::make_unique<bridge::DesktopHost>(engine.dataDir() + "/pictures"));
        app::resetMakeover();
        whichCurrenLevel = a.level;
        eng::Director::get().runWithScene(a.createScene());
        engine.frames(1);
        panel = *a.overlay;
        layer = eng::Director::get().getRunningScene()->getChildren().front().get();
    }
    ~Scene() {
        bridge::setHostCalls(nullptr);
        plugin::Ads::reset();
    }

    static eng::Vec2 onScreen(eng::Node* item) {
        return item->getParent()->convertToWorldSpace(item->getPosition());
    }
    void tap(eng::Node* item) {
        eng::Vec2 p = onScreen(item);
        engine.tap(p.x, p.y);
    }
    // The settings press that opens or closes, and the 1.8 s until everything is pressable.
    void toggle() {
        tap(panel->settingButton);
        engine.seconds(1.8);
    }
    int taps() const { return engine.effects("tap button.mp3"); }
    void expectEnabled(bool settings, bool others) const {
        EXPECT_EQ(panel->settingMenu->isEnabled(), settings);
        for (eng::Menu* m : {panel->levelMenu, panel->soundMenu, panel->shareMenu})
            EXPECT_EQ(m->isEnabled(), others);
    }
    void expectAt(eng::Vec2 level, eng::Vec2 sound, eng::Vec2 share) const {
        EXPECT_EQ(onScreen(panel->levelButton), level);
        EXPECT_EQ(onScreen(panel->soundButton), sound);
        EXPECT_EQ(onScreen(panel->shareButton), share);
    }
};

}  // namespace

TEST(Overlay, ButtonsLandInARowOrAColumnPerActivity) {
    struct Case {
        const Activity& activity;
        eng::Vec2 home, level, sound, share;  // on screen
    } cases[] = {
        {kSpa, {51, 968}, {51, 874}, {51, 780}, {51, 686}},
        {kMakeup, {51, 968}, {51, 874}, {51, 780}, {51, 686}},
        {kDressUp, {51, 968}, {145, 968}, {239, 968}, {333, 968}},
        {kGift, {51, 833}, {51, 739}, {51, 645}, {51, 551}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity.name);
        Scene s(c.activity);
        ASSERT_NE(s.panel, nullptr);
        EXPECT_EQ(s.panel->getParent(), s.layer);
        EXPECT_EQ(s.panel->getLocalZOrder(), 1000);
        EXPECT_EQ(s.panel->settingMenu->getLocalZOrder(), 100);
        EXPECT_EQ(s.panel->shareMenu->getLocalZOrder(), 99);
        EXPECT_EQ(s.panel->levelMenu->getLocalZOrder(), 98);
        EXPECT_EQ(s.panel->soundMenu->getLocalZOrder(), 97);
        EXPECT_EQ(Scene::onScreen(s.panel->settingButton), c.home);
        s.expectAt(c.home, c.home, c.home);

        s.engine.tap(c.home.x, c.home.y);
        s.engine.seconds(1.8);
        EXPECT_TRUE(s.panel->isOpen);
        s.expectAt(c.level, c.sound, c.share);
        s.toggle();
        EXPECT_FALSE(s.panel->isOpen);
        s.expectAt(c.home, c.home, c.home);
    }
}

TEST(Overlay, OpeningAndClosingDisableThePressesAndIgnoreTheSettingsButton) {
    Scene s(kSpa);
    setting_panel* p = s.panel;
    const eng::Vec2 home{51, 968};
    s.expectEnabled(true, true);  // Closed after set-up

    s.tap(p->settingButton);  // -> Opening
    EXPECT_TRUE(p->isOpen);
    s.expectEnabled(false, false);
    s.engine.seconds(0.3);
    s.tap(p->settingButton);  // still turning
    p->settingAction();       // the turning alone keeps it from acting
    s.engine.seconds(0.45);   // 0.77 s: the menu button is out, the share button not yet
    EXPECT_EQ(Scene::onScreen(p->levelButton), eng::Vec2(51, 874));
    EXPECT_EQ(Scene::onScreen(p->shareButton), home);
    s.tap(p->settingButton);  // turned, but its menu is off
    s.engine.seconds(0.95);   // 1.75 s
    EXPECT_TRUE(p->isOpen);
    s.expectEnabled(false, false);
    s.expectAt({51, 874}, {51, 780}, {51, 686});
    s.engine.seconds(0.1);  // -> Open at 1.8 s
    s.expectEnabled(true, true);
    EXPECT_EQ(s.taps(), 1);

    s.tap(p->settingButton);  // -> Closing
    EXPECT_FALSE(p->isOpen);
    s.expectEnabled(false, false);
    s.engine.seconds(1.0);
    s.tap(p->settingButton);
    s.engine.seconds(0.7);  // 1.75 s
    EXPECT_FALSE(p->isOpen);
    s.expectEnabled(false, false);
    s.expectAt(home, home, home);
    s.engine.seconds(0.1);  // -> Closed at 1.8 s: only the settings button comes back
    s.expectEnabled(true, false);
    EXPECT_EQ(s.taps(), 2);
}

TEST(Overlay, SpeakerSwitchesSoundAndTheTitleShowsItAfterTheMenuButton) {
    Scene s(kDressUp);
    setting_panel* p = s.panel;
    auto& audio = eng::Audio::get();
    s.toggle();

    for (const test::SpeakerStep& st : test::kSpeakerSteps) {
        s.engine.clearJournal();
        s.tap(p->soundButton);
        EXPECT_EQ(music, st.music);
        EXPECT_EQ(p->soundButton->pictureName(), st.picture);
        EXPECT_EQ(p->soundButton->getSelectedImage()->getFile(), "Speaker-On.png");  // set-up's
        EXPECT_FLOAT_EQ(audio.effectsVolume(), st.effects);
        EXPECT_FLOAT_EQ(audio.musicVolume(), st.musicVolume);
        // The click comes before the switch: heard when turning off, silent when turning on.
        auto journal = s.engine.journal("audio");
        ASSERT_GE(journal.size(), 3u);
        EXPECT_EQ(journal[0]["file"], "tap button.mp3");
        s.engine.seconds(0.2);
    }

    s.tap(p->levelButton);
    s.expectEnabled(true, false);
    s.engine.seconds(0.2);
    ASSERT_EQ(eng::Director::get().getRunningScene()->getChildren().front()->className(),
              "LevelScreen");
    s.engine.seconds(2);
    s.engine.tap(73, 960);  // home
    s.engine.seconds(0.5);
    auto* title = dynamic_cast<main_screen*>(
        eng::Director::get().getRunningScene()->getChildren().front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->speakerButton->getFile(), "Speaker-Off.png");
}

TEST(Overlay, PhaseDoneOpensAClosedOverlayAndOnlyPulsesAnOpenOne) {
    Scene s(kGift);
    setting_panel* p = s.panel;
    p->Phase_Done();
    EXPECT_TRUE(p->isOpen);
    EXPECT_EQ(p->shareButton->getNumberOfRunningActions(), 1);
    s.expectEnabled(false, false);  // Opening, as after a settings press
    s.engine.seconds(1.0);          // the settings button has stopped turning
    s.tap(p->settingButton);
    EXPECT_TRUE(p->isOpen);
    EXPECT_EQ(s.taps(), 0);
    s.engine.seconds(0.8);
    s.expectAt({51, 739}, {51, 645}, {51, 551});
    s.expectEnabled(true, true);

    p->Phase_Done();
    EXPECT_TRUE(p->isOpen);
    EXPECT_EQ(p->shareButton->getNumberOfRunningActions(), 2);  // a second pulse on the first
    for (eng::Node* n :
         {static_cast<eng::Node*>(p->settingButton), static_cast<eng::Node*>(p->levelMenu),
          static_cast<eng::Node*>(p->soundMenu), static_cast<eng::Node*>(p->shareMenu)})
        EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    s.expectEnabled(true, true);

    s.toggle();  // the next settings press closes
    EXPECT_FALSE(p->isOpen);
    s.expectAt({51, 833}, {51, 833}, {51, 833});
    EXPECT_EQ(p->shareButton->getNumberOfRunningActions(), 2);  // for as long as the scene lives
}

namespace {

// What the share must have drawn, built from the activity's own nodes.
eng::RefPtr<eng::RenderTexture> expectedShot(const Activity& a, eng::Node* layer,
                                             setting_panel* panel) {
    eng::RefPtr<eng::RenderTexture> rt = eng::RenderTexture::create(768, 1024);
    rt->begin();
    if (a.level == 2) {
        auto* m = static_cast<Makeup*>(layer);
        rt->visitInto(m->background);
        rt->visitInto(m->girl);
    } else if (a.level == 3) {
        auto* d = static_cast<dressup_view*>(layer);
        rt->visitInto(d->background);
        rt->visitInto(d->characterLayer);
    } else {
        panel->setVisible(false);
        rt->visitInto(layer);
        panel->setVisible(true);
    }
    rt->end();
    return rt;
}

}  // namespace

TEST(Overlay, ShareSavesTheActivityPictureAndHandsTheBareNameToTheHostAfterOneSecond) {
    for (const Activity* a : {&kSpa, &kMakeup, &kDressUp, &kGift}) {
        SCOPED_TRACE(a->name);
        Scene s(*a);
        // A tool bar of the activity's own: in the picture of the spa and the gift box, not in
        // that of the makeup and dress-up activities.
        auto* bar = eng::Sprite::create("Makeup_tool_panel.png");
        bar->setPosition(384, 95);
        s.layer->addChild(bar, 5);
        s.toggle();
        s.engine.clearJournal();

        s.tap(s.panel->shareButton);
        // The activities keep moving (pulses, blinks, slides), so the expected picture is drawn
        // from the nodes as they stood in the frame of the share.
        auto want = expectedShot(*a, s.layer, s.panel);
        EXPECT_TRUE(s.panel->isVisible());
        s.expectEnabled(false, true);
        EXPECT_EQ(s.layer->getScaleY(), 1.0f);  // the banner scale, 1 without a banner
        s.engine.seconds(0.9);
        EXPECT_TRUE(s.engine.journal("host").empty());

        const std::string path = s.engine.dataDir() + "/ScreenShot.png";
        std::ifstream f(path, std::ios::binary);
        std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(f), {}};
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[24], 8);  // bit depth
        EXPECT_EQ(bytes[25], 6);  // RGBA
        eng::Image shot = eng::loadPng(path);
        ASSERT_EQ(shot.width(), 768);
        ASSERT_EQ(shot.height(), 1024);
        int differing = 0;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 768; ++x)
                if (shot.pixel(x, y) != want->getImage().pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);

        s.engine.seconds(0.1);  // 1.0 s
        auto host = s.engine.journal("host");
        ASSERT_EQ(host.size(), 1u);
        EXPECT_EQ(host[0]["method"], "ShareImageAndroidJNI");
        EXPECT_EQ(host[0]["signature"], "(Ljava/lang/String;)V");
        EXPECT_EQ(host[0]["arg"], "ScreenShot.png");
        EXPECT_EQ(host[0]["result"], "called");
        s.expectEnabled(false, true);
        s.engine.seconds(0.2);  // 1.2 s
        s.expectEnabled(true, true);
    }
}

namespace {

std::vector<std::string> looksIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/Frostella", ec))
        out.push_back(e.path().string());
    return out;
}

std::string bytesOf(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

}  // namespace

// A share whose picture cannot be written saves nothing and says so: the older ScreenShot.png
// from before is not taken for it (it used to be saved, with PICTURE SAVED).
TEST(Overlay, AShareWhosePictureCannotBeWrittenSavesNothingAndSaysNotSaved) {
    Scene s(kSpa);
    auto* host = dynamic_cast<bridge::DesktopHost*>(&bridge::hostCalls());
    ASSERT_NE(host, nullptr);
    const std::string shot = s.engine.dataDir() + "/ScreenShot.png";
    std::ofstream(shot, std::ios::binary) << "an older picture";
    s.toggle();
    {
        test::SysCallsOverride readOnly;
        readOnly.calls().open = [](const char*, int, mode_t) { return errno = EROFS, -1; };
        s.tap(s.panel->shareButton);
        s.engine.seconds(0.5);  // written (or not) by now
    }
    s.engine.seconds(0.6);
    ASSERT_EQ(s.engine.journal("host").size(), 1u);
    EXPECT_TRUE(host->sign().isShowing());
    EXPECT_EQ(host->sign().text(), "NOT SAVED");
    EXPECT_TRUE(looksIn(s.engine.dataDir() + "/pictures").empty());
    EXPECT_EQ(bytesOf(shot), "an older picture");

    // The next share, written, is saved: the very bytes of its own write.
    s.engine.seconds(0.5);
    s.tap(s.panel->shareButton);
    s.engine.seconds(1.1);
    EXPECT_EQ(host->sign().text(), "PICTURE SAVED");
    auto looks = looksIn(s.engine.dataDir() + "/pictures");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(bytesOf(looks[0]), bytesOf(shot));
}

// Two shares half a second apart: the second press replaces the first one's call, and what is
// saved is the second press's own picture, even when ScreenShot.png changed after its write.
TEST(Overlay, ASharedPictureIsTheOneItsOwnPressWrote) {
    Scene s(kSpa);
    const std::string shot = s.engine.dataDir() + "/ScreenShot.png";
    s.toggle();
    s.tap(s.panel->shareButton);
    s.engine.seconds(0.5);
    const std::string first = bytesOf(shot);
    s.tap(s.panel->shareButton);
    s.engine.seconds(0.5);
    const std::string second = bytesOf(shot);
    ASSERT_FALSE(second.empty());
    // As another game on the same folder would: a different picture under the same name.
    std::ofstream(shot, std::ios::binary) << "someone else's picture";
    s.engine.seconds(0.6);
    ASSERT_EQ(s.engine.journal("host").size(), 1u);
    auto looks = looksIn(s.engine.dataDir() + "/pictures");
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(bytesOf(looks[0]), second);
    EXPECT_FALSE(first.empty());
}

// With a banner, a share leaves each activity at the vertical scale it had before (the dress-up
// stayed squashed to the banner scale for the rest of the visit; the spa, the makeup and the gift
// box set theirs every frame).
TEST(Overlay, AShareWithABannerGivesTheActivityItsScaleBack) {
    for (const Activity* a : {&kSpa, &kMakeup, &kDressUp, &kGift}) {
        SCOPED_TRACE(a->name);
        Scene s(*a);
        heightY = 1024;
        plugin::Ads::use(std::make_unique<test::BannerNetwork>());
        s.engine.frames(1);
        const float before = s.layer->getScaleY();
        EXPECT_FLOAT_EQ(before, a == &kDressUp ? 1.0f : 1 - 100.0f / 1024);
        s.toggle();
        s.tap(s.panel->shareButton);
        s.engine.seconds(1.3);
        EXPECT_FLOAT_EQ(s.layer->getScaleY(), before);
        heightY = 0;
    }
}
