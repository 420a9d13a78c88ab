// Particle systems: loading descriptions (defaults, broken files), emission and lifetime,
// replay from the seed, position types, blending, and the stock snow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSnow.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/PictureCache.h"
#include "engine/target/RenderTexture.h"
#include "support/OwnContent.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

using Keys = std::map<std::string, std::string>;  // key -> "<real>1</real>" etc.

// std::to_string writes six decimals, so real(0.5) becomes <real>0.500000</real> and real(1e9) is
// spelled out in full, without an exponent.
std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string integer(int v) { return "<integer>" + std::to_string(v) + "</integer>"; }

// Values go in as they are, so each must already be a whole element, as real() and integer() make
// them. The map sorts the keys by name, whatever order a test lists them in. An empty map gives a
// valid description with an empty dictionary, which the defaults test relies on.
std::string plist(const Keys& keys) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (auto& [k, v] : keys) s += "<key>" + k + "</key>" + v + "\n";
    return s + "</dict></plist>\n";
}

// A burst: 20 particles at most, 200 a second for 0.5 s, each living exactly 1 s.
Keys burst() {
    // At 200 a second the pool of 20 is full after 0.1 s. As every particle lives 1 s, no slot
    // frees up before emission ends at 0.5 s, so one burst is exactly 20 particles.
    return {{"maxParticles", integer(20)}, {"emissionRate", real(200)},   {"duration", real(0.5)},
            {"particleLifespan", real(1)}, {"angleVariance", real(180)},  {"speed", real(50)},
            {"speedVariance", real(20)},   {"startParticleSize", real(8)}};
}

// Gives each test a running scene to hang its systems on. The systems advance only when a test
// steps engine_, so the counts expected below follow from the time stepped, not from real time.
class ParticlesTest : public test::OwnContentTest {
  protected:
    void SetUp() override {
        OwnContentTest::SetUp();
        scene_ = Scene::create();
        Director::get().runWithScene(scene_);
        // One frame passes here, before any test adds a system, so it takes nothing from the times
        // the tests count.
        engine_.frames(1);
    }

    // The file must be written before create() reads it. Loading one name again replaces the file,
    // and the blending test needs the new keys to take effect then. The scene gets the system, so
    // a test that uses the pointer after taking it out of the scene holds a RefPtr first.
    ParticleSystem* load(const std::string& name, const Keys& keys) {
        write(name, plist(keys));
        ParticleSystem* ps = ParticleSystem::create(name);
        scene_->addChild(ps);
        return ps;
    }

    Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(ParticlesTest, BurstFillsItsPoolThenStopsAndEmpties) {
    ParticleSystem* ps = load("burst.plist", burst());
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getTotalParticles(), 20);
    engine_.seconds(0.2);  // 200 a second would be 40: capped by the pool
    EXPECT_EQ(ps->getParticleCount(), 20);
    EXPECT_TRUE(ps->isActive());
    // Now at 0.6 s: past the 0.5 s duration, but short of 1 s, when the first particles die.
    engine_.seconds(0.4);  // duration over
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 20);  // still living out their second
    // At 1.7 s even the last particles, emitted at about 0.1 s, are long past their 1 s.
    engine_.seconds(1.1);
    EXPECT_EQ(ps->getParticleCount(), 0);
    nlohmann::json d = ps->dump();
    EXPECT_EQ(d["type"], "ParticleSystem");
    EXPECT_EQ(d["picture"], "burst.plist");
    EXPECT_EQ(d["active"], false);
    EXPECT_EQ(d["count"], 0);

    // Restart: emitting again from the start of its duration.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    engine_.seconds(0.2);
    EXPECT_EQ(ps->getParticleCount(), 20);
    EXPECT_TRUE(logs_.empty());
}

TEST_F(ParticlesTest, EmitsAtItsRateAndStopSystemLetsParticlesLiveOut) {
    // There is no duration key, so the default of -1 applies and the system emits until
    // stopSystem() is called.
    ParticleSystem* ps = load("rate.plist", {{"maxParticles", integer(100)},
                                             {"emissionRate", real(30)},
                                             {"particleLifespan", real(2)}});
    engine_.seconds(1);
    // One either way allows for how emission falls on frame boundaries.
    EXPECT_NEAR(ps->getParticleCount(), 30, 1);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    // At 2.5 s the particles born before 0.5 s have outlived their 2 s, which leaves about 15 of
    // the 30.
    engine_.seconds(1.5);
    EXPECT_GT(ps->getParticleCount(), 0);  // emitted in the last half second: still alive
    EXPECT_LT(ps->getParticleCount(), 30);
    // At 3.1 s the last ones, born just before the stop at 1 s, are gone too.
    engine_.seconds(0.6);
    EXPECT_EQ(ps->getParticleCount(), 0);

    // Lowering the total drops what is beyond it at once.
    ps->resetSystem();
    // About 30 are alive again after this second, so the new total of 10 has some 20 to drop.
    engine_.seconds(1);
    ps->setTotalParticles(10);
    EXPECT_EQ(ps->getParticleCount(), 10);
    EXPECT_EQ(ps->getTotalParticles(), 10);
}

TEST_F(ParticlesTest, MissingKeysUseDefaults) {
    // The default rate is the pool divided by the lifespan, so it follows the keys that are given:
    // 50 / 1 = 50, 7 / 1 = 7 and 7 / 2 = 3.5. The blend cases show known pairs of factors turning
    // into the named modes, and 770 with 771 into SrcAlpha and OneMinusSrcAlpha.
    struct Case {
        Keys keys;
        int total;
        float rate, duration, finishSize;
        BlendFunc blend;
    } cases[] = {
        {{}, 50, 50, -1, -1, BlendFunc::Normal},
        {{{"maxParticles", integer(7)}}, 7, 7, -1, -1, BlendFunc::Normal},
        {{{"maxParticles", integer(7)}, {"particleLifespan", real(2)}},
         7,
         3.5f,
         -1,
         -1,
         BlendFunc::Normal},
        {{{"blendFuncSource", integer(770)}, {"blendFuncDestination", integer(1)}},
         50,
         50,
         -1,
         -1,
         BlendFunc::Additive},
        {{{"blendFuncSource", integer(1)}, {"blendFuncDestination", integer(0)}},
         50,
         50,
         -1,
         -1,
         BlendFunc::Copy},
        {{{"blendFuncSource", integer(770)}, {"blendFuncDestination", integer(771)}},
         50,
         50,
         -1,
         -1,
         BlendFunc{BlendFunc::SrcAlpha, BlendFunc::OneMinusSrcAlpha}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case gets its own file. i is raised here, so a failure message shows one more than
        // the file's number: defaults0.plist reports 1.
        ParticleSystem* ps = load("defaults" + std::to_string(i++) + ".plist", c.keys);
        const ParticleConfig& got = ps->getConfig();
        EXPECT_EQ(ps->getTotalParticles(), c.total) << i;
        EXPECT_FLOAT_EQ(got.emissionRate, c.rate) << i;
        EXPECT_FLOAT_EQ(got.duration, c.duration) << i;
        EXPECT_FLOAT_EQ(got.finishSize, c.finishSize) << i;
        EXPECT_EQ(got.blend, c.blend) << i;
        EXPECT_TRUE(got.texture.empty());
        EXPECT_TRUE(ps->isActive());
    }
    // Leaving keys out is normal and must log nothing. The single line expected for odd.plist
    // below also counts on the log being empty here.
    EXPECT_TRUE(logs_.empty());

    // An unknown blend factor keeps the default factor, with one line.
    ParticleSystem* ps = load("odd.plist", {{"blendFuncSource", integer(774)}});
    EXPECT_EQ(ps->getBlendFunc(), BlendFunc::Normal);
    EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(ParticlesTest, BrokenDescriptionGivesAnEmptyEmitterAndOneLogLine) {
    // The arrays are never closed. A parser that recursed once per level could run out of stack
    // here, while the test wants an ordinary load failure.
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    struct Case {
        const char* what;
        std::optional<std::string> text;  // none: no file at all
    } cases[] = {
        {"missing file", std::nullopt},
        {"nested 100,000 deep", deep},
        {"not XML", "<plist><dict><key>maxParticles</key><integer>5</integer>"},
        {"no dictionary", "<plist version=\"1.0\"><array/></plist>"},
        {"key without value", "<plist><dict><key>maxParticles</key></dict></plist>"},
        {"number that is not one", "<plist><dict><key>speed</key><real>fast</real></dict></plist>"},
        {"empty file", ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string name = "broken" + std::to_string(i++) + ".plist";
        // An absent text writes no file, while the empty string still writes an empty one, so the
        // two cases take different paths into the loader.
        if (c.text) write(name, *c.text);
        // Cleared for each case, so that the count below is this case's lines alone.
        logs_.clear();
        ParticleSystem* ps = ParticleSystem::create(name);
        // A failed load still returns a system, so callers need no null check. The lines below use
        // the pointer, hence ASSERT.
        ASSERT_NE(ps, nullptr) << c.what;
        EXPECT_EQ(logs_.size(), 1u) << c.what;
        if (!logs_.empty()) {
            EXPECT_NE(logs_[0].find(name), std::string::npos) << logs_[0];
        }
        scene_->addChild(ps);
        ps->resetSystem();  // even restarted it has nothing to emit
        engine_.frames(5);
        // One bad value rejects the whole description: the total is 0, not the 50 that an empty
        // but valid dictionary gets.
        EXPECT_EQ(ps->getTotalParticles(), 0) << c.what;
        EXPECT_EQ(ps->getParticleCount(), 0) << c.what;
        EXPECT_EQ(ps->pictureName(), name);
    }
}

TEST_F(ParticlesTest, OversizedPoolsAreCappedWithOneLineAndDirectoriesRefused) {
    // maxParticles is given as a real here, so this also shows that the key is not limited to
    // <integer>.
    ParticleSystem* ps = load("huge.plist", {{"maxParticles", real(1e9)}});
    EXPECT_EQ(ps->getTotalParticles(), ParticleConfig::kMaxParticles);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0], "particles: huge.plist: maxParticles 1e+09 capped at 10000");

    logs_.clear();
    // A directory exists under the requested name, so checking for existence alone would not
    // refuse it.
    std::filesystem::create_directory(content_ + "/folder.plist");
    EXPECT_EQ(ParticleSystem::create("folder.plist")->getTotalParticles(), 0);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0], "particles: cannot load folder.plist: not a regular file");
}

TEST_F(ParticlesTest, SameSeedGivesTheSameParticles) {
    Keys keys = burst();
    keys["sourcePositionVariancex"] = real(30);
    keys["startColorVarianceRed"] = real(0.5);
    keys["particleLifespanVariance"] = real(0.3);
    keys["rotationStartVariance"] = real(90);
    write("seeded.plist", plist(keys));
    // Seeds the shared generator before the system is created, so every draw the system makes
    // comes from the seed. The variances set above spread the draws over position, colour,
    // lifespan and rotation, and most of these are among the values compared.
    auto run = [&](uint64_t seed) {
        Random::get().seed(seed);
        ParticleSystem* ps = ParticleSystem::create("seeded.plist");
        scene_->addChild(ps);
        engine_.frames(20);
        std::vector<float> out;
        for (int i = 0; i < ps->getParticleCount(); ++i) {
            const auto& p = ps->particle(i);
            out.insert(out.end(), {p.pos.x, p.pos.y, p.color.r, p.rotation, p.life, p.size});
        }
        // A system left in the scene would go on drawing from the same generator during the next
        // run and change its numbers.
        ps->removeFromParent();
        return out;
    };
    std::vector<float> a = run(42);
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(run(42), a);
    EXPECT_NE(run(43), a);
}

TEST_F(ParticlesTest, FreeParticlesStayWhereTheyWereEmittedRelativeOnesFollow) {
    // One still particle, the soft dot at 8 points, white.
    Keys keys{{"maxParticles", integer(1)},   {"emissionRate", real(60)},
              {"particleLifespan", real(10)}, {"speed", real(0)},
              {"startParticleSize", real(8)}, {"finishColorAlpha", real(1)}};
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative}) {
        ParticleSystem* ps = load("still.plist", keys);
        ps->setPositionType(type);
        ps->setPosition(20, 40);
        // The only particle is emitted while the system stands at x = 20. The move to 44 comes
        // afterwards, with no frame between it and the drawing.
        engine_.frames(2);
        ps->setPosition(44, 40);
        RenderTexture* rt = RenderTexture::create(64, 64);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visitInto(ps);
        rt->end();
        const Image& img = rt->getImage();
        // A free particle must show at x = 20 and a relative one at x = 44. The dot is 8 points
        // wide and the places are 24 apart, so the other place must be fully clear.
        bool free = type == ParticleSystem::PositionType::Free;
        // World (x, 40) is target row 24.
        EXPECT_GT(pixelAlpha(img.pixel(free ? 20 : 44, 24)), 200) << free;
        EXPECT_EQ(pixelAlpha(img.pixel(free ? 44 : 20, 24)), 0) << free;
        ps->removeFromParent();
    }
}

TEST_F(ParticlesTest, AdditiveParticlesAddNormalOnesCover) {
    // A missing texture falls back to the soft dot (the picture cache logs the name once).
    Keys keys{{"maxParticles", integer(1)},
              {"emissionRate", real(60)},
              {"particleLifespan", real(10)},
              {"speed", real(0)},
              {"startParticleSize", real(16)},
              {"finishColorAlpha", real(1)},
              {"textureFileName", "<string>nope.png</string>"}};
    // The dot's centre is about 253 of 255. Green starts at 0 and so shows the dot alone, 253 in
    // both cases. Red shows what becomes of the 128 beneath: adding gives 253 + 128, which clamps
    // to 255, while covering keeps only 2/255 of it, about 1, within the tolerance of 2.
    struct Case {
        int src, dst;
        uint8_t red, green;  // at the dot's centre over opaque red (128, 0, 0)
    } cases[] = {{770, 1, 255, 253}, {1, 771, 253, 253}};
    for (const Case& c : cases) {
        keys["blendFuncSource"] = integer(c.src);
        keys["blendFuncDestination"] = integer(c.dst);
        ParticleSystem* ps = load("blend.plist", keys);
        ps->setPosition(32, 32);
        engine_.frames(1);
        RenderTexture* rt = RenderTexture::create(64, 64);
        rt->beginWithClear(128 / 255.0f, 0, 0, 1);
        rt->visitInto(ps);
        rt->end();
        uint32_t mid = rt->getImage().pixel(32, 32);
        EXPECT_NEAR(pixelRed(mid), c.red, 2) << c.dst;
        EXPECT_NEAR(pixelGreen(mid), c.green, 2) << c.dst;
        // The dot covers 24 to 40 on both axes, so this corner must still have the clear colour;
        // makePixel takes alpha first.
        EXPECT_EQ(rt->getImage().pixel(2, 2), makePixel(255, 128, 0, 0));
        ps->removeFromParent();
    }
    EXPECT_EQ(std::count_if(logs_.begin(), logs_.end(),
                            [](auto& l) { return l.find("nope.png") != std::string::npos; }),
              1);
}

TEST_F(ParticlesTest, KeepsRunningAfterLeavingAndReenteringTheScene) {
    ParticleSystem* ps = load("rate.plist", {{"maxParticles", integer(100)},
                                             {"emissionRate", real(30)},
                                             {"particleLifespan", real(5)}});
    // Keeps the system alive between removeFromParent() and addChild(), when the scene no longer
    // holds it.
    RefPtr<ParticleSystem> hold(ps);
    engine_.seconds(0.5);
    ps->removeFromParent();
    scene_->addChild(ps);
    int before = ps->getParticleCount();
    engine_.seconds(0.5);
    // Half a second at 30 a second adds about 15, and with a 5 s life none has died yet. A system
    // that stopped updating after its return would stay at the earlier count.
    EXPECT_GT(ps->getParticleCount(), before + 10);
}

TEST_F(ParticlesTest, AutoRemoveLeavesTheParentWhenFinished) {
    ParticleSystem* ps = load("burst.plist", burst());
    // The parent is read after the system has removed itself, so the test needs its own reference.
    RefPtr<ParticleSystem> hold(ps);
    ps->setAutoRemoveOnFinish(true);
    // Emission ended at 0.5 s, but the last particles live until about 1.1 s. Being inactive is
    // therefore not enough for removal; the pool must be empty as well.
    engine_.seconds(1.0);
    EXPECT_EQ(ps->getParent(), scene_);
    engine_.seconds(1.0);
    EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticlesTest, StockSnowFallsAcrossTheWindowAndCanBeThinned) {
    ParticleSystem* snow = ParticleSnow::create();
    EXPECT_EQ(snow->pictureName(), "snow");
    EXPECT_STREQ(snow->typeName(), "ParticleSystem");
    EXPECT_EQ(snow->getPosition(), Vec2(384, 1024));
    // The stock total is 300, so this leaves 250.
    snow->setTotalParticles(snow->getTotalParticles() - 50);
    EXPECT_EQ(snow->getTotalParticles(), 250);
    scene_->addChild(snow, 35);
    engine_.seconds(12);
    // Full but for the odd flake that died this frame (a free slot waits one emission interval).
    EXPECT_GE(snow->getParticleCount(), 245);
    EXPECT_LE(snow->getParticleCount(), 250);
    // The bounds start reversed, so the first flake sets all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < snow->getParticleCount(); ++i) {
        // origin and pos must be added to get a flake's place in the window; pos alone is only its
        // offset.
        Vec2 w = snow->particle(i).origin + snow->particle(i).pos;
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
    }
    // The flakes must reach within 60 points of both sides of a window 768 wide, twice the
    // emitter's x of 384.
    EXPECT_LT(minX, 60);
    EXPECT_GT(maxX, 708);
    EXPECT_LE(maxY, 1024.5f);  // nothing rises above the top edge
    EXPECT_LT(minY, 100);      // the oldest flakes have reached the bottom
    EXPECT_TRUE(snow->isActive());
}
