// Skeletons: keyframe posing, tracks, the posed bounding box, drawing and loader failures.
// Fixtures are the text files in fixtures/skeleton, copied into a temporary content directory
// next to a 4 x 2 page picture written here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Png.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/TestEngine.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Poses skeletons loaded from small fixture files and compares bones, boxes, pixels and log lines
// with values worked out by hand. A content directory is filled once per suite; around each test
// the fixture points the file layer at it, empties the skeleton and picture caches and collects
// log lines. Most tests step a skeleton by calling its update directly, while those about looping
// and drawing put it in a scene and let the director run frames. Loaded data outlives a single
// node, so a test that changes a file depends on when the caches are cleared.
const uint32_t kGrey = makePixel(255, 128, 128, 128);
const uint32_t kRed = makePixel(255, 255, 0, 0);
const uint32_t kGreen = makePixel(255, 0, 255, 0);
const uint32_t kBlue = makePixel(255, 0, 0, 255);
const uint32_t kWhite = makePixel(255, 255, 255, 255);

// The engine is a member, so it exists before SetUp and until after TearDown. Rendering is off
// unless a derived fixture asks for it, as most tests read only poses and boxes.
class Skeleton : public testing::Test {
  protected:
    explicit Skeleton(bool render = false) : engine_({768, 1024}, render) {}

    // Runs once for each suite, and SkeletonDrawing inherits it, so that suite gets a directory of
    // its own and sees no files that the Skeleton tests wrote.
    static void SetUpTestSuite() {
        contentDir_ = test::makeTempDir("frostella-skeleton");
        // Without an overwrite option the copy throws if a target file already exists, so the
        // directory must start without these names.
        fs::copy(fs::path(FROSTELLA_TEST_SOURCE_DIR) / "fixtures" / "skeleton", contentDir_);
        Image page(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) page.setPixel(x, y, kGrey);
        // The right half holds four different colours, red and green above blue and white, so that
        // a turned or mirrored region shows in single pixels. The grey left half is for tests that
        // need one flat colour.
        page.setPixel(2, 0, kRed);
        page.setPixel(3, 0, kGreen);
        page.setPixel(2, 1, kBlue);
        page.setPixel(3, 1, kWhite);
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(encodePng(page, 1, &png, &error)) << error;
        ASSERT_TRUE(FileUtils::writeFileAtomic(contentDir_ + "/tiny.png", png.data(), png.size()));
    }
    static void TearDownTestSuite() { fs::remove_all(contentDir_); }

    void SetUp() override {
        oldContentDir_ = FileUtils::get().contentDir();
        FileUtils::get().setContentDir(contentDir_);
        // Both caches are emptied after the directory switch, so nothing decoded by an earlier
        // test, perhaps from a file since rewritten, can answer for this one.
        clearSkeletonCache();
        PictureCache::get().clear();
        setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture is destroyed; a later
        // log line would otherwise write into a dead vector.
        setLogSink(nullptr);
        clearSkeletonCache();
        PictureCache::get().clear();
        FileUtils::get().setContentDir(oldContentDir_);
    }

    // An unknown bone fails the test without stopping it, and the message names the bone.
    static BoneTransform pose(SkeletonAnimation* s, const std::string& bone) {
        BoneTransform t;
        EXPECT_TRUE(s->getBonePose(bone, &t)) << bone;
        return t;
    }
    static void expectRect(Rect got, Rect want, const std::string& what) {
        EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3) << what;
        EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3) << what;
        EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
        EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
    }

    // Static because the suite's set-up and tear-down run without a test object; the tests of one
    // suite therefore share the files in it.
    static inline std::string contentDir_;
    std::string oldContentDir_;
    std::vector<std::string> logs_;
    test::TestEngine engine_;
};

// Same fixture with rendering on, for tests that read the director's frame.
class SkeletonDrawing : public Skeleton {
  protected:
    SkeletonDrawing() : Skeleton(true) {}
};

TEST_F(Skeleton, KeyframesPoseBonesRelativeToSetupLinearAndStepped) {
    // Wave on the arm (setup: x 10, rotation 30, scaleX 2): rotate 0 -> 90 linear over [0, 1],
    // stepped 90 over [1, 1.5], then 0; translate (0,0) -> (20,-10) over [0, 2]; scale held at
    // (1,1) until 0.5, then to (3, 0.5) at 1.5. Load scale multiplies x and y only.
    struct Row {
        // Absolute time in the animation; the loop turns it into steps. At 0.5 the rotation is 30
        // + 45 = 75 and x is 10 + 5 = 15. At 1 the scale key is halfway, (2, 0.75), and multiplies
        // the setup scale (2, 1) to give (4, 0.75).
        double t;
        float rot, x, y, sx, sy;
    } rows[] = {
        {0, 30, 10, 0, 2, 1},
        {0.5, 75, 15, -2.5f, 2, 1},
        {1, 120, 20, -5, 4, 0.75f},
        {1.25, 120, 22.5f, -6.25f, 5, 0.625f},  // stepped rotation holds 90
        {1.5, 30, 25, -7.5f, 6, 0.5f},
        {2, 30, 30, -10, 6, 0.5f},
    };
    // The cache is not emptied between the passes, so the second one also shows that loading the
    // same file at another scale gives its own positions.
    for (float scale : {1.0f, 2.0f}) {
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("doll.json", "", scale);
        ASSERT_FALSE(s->isEmpty());
        s->setAnimation(0, "Wave", false);
        double now = 0;
        for (const Row& r : rows) {
            // update takes the time passed since the last call. The times are sums of quarters,
            // exact in binary, so the rows at 1 and 1.5 land right on their keys, where the
            // stepped rotation begins and ends.
            s->update(static_cast<float>(r.t - now));
            now = r.t;
            BoneTransform p = pose(s, "arm");
            std::string at = "t=" + std::to_string(r.t) + " scale " + std::to_string(scale);
            EXPECT_NEAR(p.rotation, r.rot, 1e-3) << at;
            EXPECT_NEAR(p.x, r.x * scale, 1e-3) << at;
            EXPECT_NEAR(p.y, r.y * scale, 1e-3) << at;
            EXPECT_NEAR(p.scaleX, r.sx, 1e-4) << at;
            EXPECT_NEAR(p.scaleY, r.sy, 1e-4) << at;
        }
        // Unanimated bones keep their setup pose.
        EXPECT_NEAR(pose(s, "body").y, 100 * scale, 1e-4);
    }
}

TEST_F(Skeleton, BoneHierarchyComposesCounterClockwiseRotations) {
    // body at (0,100) turned 90; arm 10 along body's x, turned 30 more, scaleX 2: the arm slot's
    // centre (3,0) in arm space lands at (0,110) + 6 * (cos 120, sin 120).
    SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("doll.json", "tiny.atlas");
    // Read without any animation or update, so this is the setup pose.
    Affine arm;
    ASSERT_TRUE(s->getBoneWorld("arm", &arm));
    Vec2 c = arm.apply({3, 0});
    // The turns add up, 90 + 30 = 120 degrees, and scaleX 2 stretches the 3 to 6. That gives x =
    // -3 and y = 110 + 5.196 = 115.196; a clockwise turn would put the point on the other side.
    double a = 120 * std::numbers::pi / 180;
    EXPECT_NEAR(c.x, 6 * std::cos(a), 1e-3);
    EXPECT_NEAR(c.y, 110 + 6 * std::sin(a), 1e-3);
}

TEST_F(Skeleton, LoopWrapsAndNonLoopHoldsLastFrameOnGameFrames) {
    struct Case {
        bool loop;
        float x;
        bool done;
    } cases[] = {
        {false, 30, true},  // the t=2 frame held
        {true, 15, false},  // 2.5 s wraps to 0.5
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("doll.json", "tiny.atlas");
        scene->addChild(s);
        Director::get().runWithScene(scene);
        engine_.frames(1);  // the scene starts running at the end of this frame
        // Started only after the scene is running, so that the frame above takes nothing from the
        // 2.5 seconds measured.
        s->setAnimation(0, "Wave", c.loop);
        engine_.seconds(2.5);
        EXPECT_NEAR(pose(s, "arm").x, c.x, 1e-3) << c.loop;
        EXPECT_EQ(s->isTrackDone(0), c.done) << c.loop;
        // A finished track that doesn't loop stays listed and keeps posing the bone until it is
        // cleared or replaced.
        EXPECT_EQ(s->dump()["tracks"], nlohmann::json({{"0", "Wave"}})) << c.loop;
    }
}

TEST_F(Skeleton, TracksLayerQueueClearAndDump) {
    SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("doll.json", "tiny.atlas");
    EXPECT_STREQ(s->typeName(), "Skeleton");
    EXPECT_EQ(s->dump()["picture"], "doll.json");
    EXPECT_EQ(s->dump()["tracks"], nlohmann::json::object());

    // Lift on track 1 overrides the arm's translation; Wave's rotation still shows.
    s->setAnimation(0, "Wave", true);
    s->setAnimation(1, "Lift", true);
    // One update advances both tracks. Wave gives rotation 30 + 45 = 75, while the higher track
    // decides the translation, so y is Lift's 50 and not Wave's -2.5.
    s->update(0.5f);
    EXPECT_EQ(s->dump()["tracks"], nlohmann::json({{"0", "Wave"}, {"1", "Lift"}}));
    EXPECT_NEAR(pose(s, "arm").rotation, 75, 1e-3);
    EXPECT_NEAR(pose(s, "arm").y, 50, 1e-3);
    s->clearTrack(1);
    EXPECT_NEAR(pose(s, "arm").y, -2.5f, 1e-3);  // at once, without waiting for a frame

    // An unknown name logs one line and leaves the running animation in place.
    s->setAnimation(0, "Nope", false);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0], "skeleton: doll.json has no animation \"Nope\"");
    EXPECT_EQ(s->getCurrentAnimation(0), "Wave");

    s->clearTracks();
    EXPECT_EQ(s->dump()["tracks"], nlohmann::json::object());
    EXPECT_NEAR(pose(s, "arm").rotation, 30, 1e-4);  // setup pose again
    EXPECT_NEAR(pose(s, "arm").x, 10, 1e-4);

    // Queued: after a non-looping Wave ends (2 s), or when a looping Lift finishes its loop (1 s).
    s->setAnimation(0, "Wave", false);
    s->addAnimation(0, "Lift", false);
    // One step crosses the end of Wave at 2 s, and the 0.25 s left over carries into Lift instead
    // of being dropped.
    s->update(2.25f);
    EXPECT_EQ(s->getCurrentAnimation(0), "Lift");
    EXPECT_NEAR(s->getTrackTime(0), 0.25, 1e-4);
    // Setting the animation restarts it at 0 even though Lift is already playing. Wave is queued
    // at 0.5, Lift still plays at 0.75, and the step to 1.25 passes the loop's end at 1, leaving
    // Wave at 0.25.
    s->setAnimation(0, "Lift", true);
    s->update(0.5f);
    s->addAnimation(0, "Wave", true);
    s->update(0.25f);
    EXPECT_EQ(s->getCurrentAnimation(0), "Lift");
    s->update(0.5f);
    EXPECT_EQ(s->getCurrentAnimation(0), "Wave");
    EXPECT_NEAR(s->getTrackTime(0), 0.25, 1e-4);
}

TEST_F(Skeleton, BoundingBoxFollowsPoseAndNode) {
    // block: one 4 x 2 region centred on its only bone; load scale 2 makes it 8 x 4 around the
    // skeleton origin, which sits at the node position (100, 50).
    struct Case {
        const char* anim;
        double seconds;
        // Node scale works around the node's position and also stretches the bone's offset. In the
        // last case (30, 5) x load scale 2 x node scale 3 is (180, 30), so the centre is (280, 80)
        // and the 24 x 12 box starts at (268, 74).
        float nodeScale;
        Rect want;
    } cases[] = {
        {"", 0, 1, {96, 48, 8, 4}},
        {"Slide", 0.5, 1, {126, 53, 8, 4}},  // translate (15, 2.5) x load scale 2
        {"Slide", 1.5, 1, {156, 58, 8, 4}},  // held at the last key (30, 5)
        {"Spin", 0, 1, {98, 46, 4, 8}},      // a quarter turn
        {"", 0, 3, {88, 44, 24, 12}},
        {"Slide", 1, 3, {268, 74, 24, 12}},
    };
    for (const Case& c : cases) {
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("block.json", "tiny.atlas", 2);
        s->setPosition(100, 50);
        s->setScale(c.nodeScale);
        if (*c.anim) s->setAnimation(0, c.anim, false);
        // Called even for 0 seconds: Spin has its quarter turn at its first key, and the box must
        // already show it.
        s->update(static_cast<float>(c.seconds));
        std::string what = std::string(c.anim) + " " + std::to_string(c.seconds);
        Rect box = s->getBoundingBox();
        expectRect(box, c.want, what);
        // The dump's box comes from content size and anchor: the same rectangle.
        auto d = s->dump()["box"];
        expectRect({d[0], d[1], d[2], d[3]}, c.want, what + " (dump)");
        EXPECT_TRUE(box.containsPoint({c.want.midX(), c.want.midY()})) << what;
    }
}

TEST_F(SkeletonDrawing, RegionPixelsLandWherePosed) {
    // Bone at (10, 20) from the node at (100, 100): the 2 x 2 quad covers design x 109..111,
    // y 119..121, which are frame columns 109..110 and rows 903..904 (y down).
    struct Case {
        const char* anim;
        // Expected colours of the four pixels as seen in the frame. A counter-clockwise turn
        // brings the top right pixel to the top left, so green leads in the second case, with red
        // below it.
        uint32_t tl, tr, bl, br;
    } cases[] = {
        {"", kRed, kGreen, kBlue, kWhite},
        {"Turn", kGreen, kWhite, kRed, kBlue},  // counter-clockwise quarter turn
    };
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("pixel.json", "");
        s->setPosition(100, 100);
        if (*c.anim) s->setAnimation(0, c.anim, false);
        scene->addChild(s);
        Director::get().runWithScene(scene);
        engine_.frames(1);
        const Image& f = Director::get().frame();
        EXPECT_EQ(f.pixel(109, 903), c.tl) << c.anim;
        EXPECT_EQ(f.pixel(110, 903), c.tr) << c.anim;
        EXPECT_EQ(f.pixel(109, 904), c.bl) << c.anim;
        EXPECT_EQ(f.pixel(110, 904), c.br) << c.anim;
        // One neighbour on each side, left, right, above and below, must stay black: the quad lies
        // on whole pixels, so nothing may spill over.
        for (auto [x, y] : {std::pair{108, 903}, {111, 903}, {109, 902}, {109, 905}})
            EXPECT_EQ(f.pixel(x, y), makePixel(255, 0, 0, 0)) << c.anim << " " << x << "," << y;
    }
    // Load scale 3: the grey region grows to 6 x 6 around (130, 160): columns 127..132, rows
    // 861..866. The inner pixels are the region's colour; the ones beyond are untouched.
    Scene* scene = Scene::create();
    SkeletonAnimation* solid = SkeletonAnimation::createWithJsonFile("solid.json", "tiny.atlas", 3);
    solid->setPosition(100, 100);
    scene->addChild(solid);
    Director::get().runWithScene(scene);
    engine_.frames(1);
    const Image& f = Director::get().frame();
    // The outside checks below lie two pixels beyond the region, such as column 125 against a
    // first column of 127, so the test doesn't pin down how the outermost edge is blended.
    EXPECT_EQ(f.pixel(129, 863), kGrey);
    EXPECT_EQ(f.pixel(130, 864), kGrey);
    EXPECT_EQ(f.pixel(125, 863), makePixel(255, 0, 0, 0));
    EXPECT_EQ(f.pixel(134, 863), makePixel(255, 0, 0, 0));
    EXPECT_EQ(f.pixel(129, 859), makePixel(255, 0, 0, 0));
    EXPECT_EQ(f.pixel(129, 868), makePixel(255, 0, 0, 0));
}

TEST_F(Skeleton, BadFilesGiveAnEmptyNodeAndOneLogLine) {
    struct Case {
        const char* json;
        const char* atlas;
        // Only the start of the log line, since the JSON parser's message goes on after "at byte".
        const char* log;
    } cases[] = {
        {"bad_json.json", "tiny.atlas", "skeleton: cannot load bad_json.json: bad JSON at byte"},
        {"missing.json", "tiny.atlas", "skeleton: cannot load missing.json: no such file"},
        {"doll.json", "missing.atlas", "skeleton: cannot load missing.atlas: no such file"},
        {"doll.json", "bad_number.atlas",
         "skeleton: cannot load bad_number.atlas: line 3: bad number \"2x\""},
        {"doll.json", "outside.atlas",
         "skeleton: cannot load outside.atlas: region \"quad\" lies outside tiny.png (4 x 2)"},
        {"missing_region.json", "tiny.atlas",
         "skeleton: cannot load missing_region.json: slot \"s\": region \"nope\" is not in the "
         "atlas"},
        {"unknown_parent.json", "tiny.atlas",
         "skeleton: cannot load unknown_parent.json: bone \"arm\" has unknown parent \"torso\""},
        {"bad_number.json", "tiny.atlas",
         "skeleton: cannot load bad_number.json: bone \"b\": \"x\" is not a number"},
        {"unsorted_keys.json", "tiny.atlas",
         "skeleton: cannot load unsorted_keys.json: animation \"A\", bone \"root\", rotate: keys "
         "are not in time order"},
    };
    for (const Case& c : cases) {
        logs_.clear();
        // doll.json comes up with three different atlases, and each bad atlas must still report
        // its own error.
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile(c.json, c.atlas);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isEmpty()) << c.json;
        s->setPosition(50, 60);
        // An empty node accepts the usual calls. Asking it for an animation adds neither a track
        // nor a second log line, which the count below would catch, and its box is a zero-sized
        // one at the node's position.
        s->setAnimation(0, "Idle", false);
        s->update(1);
        expectRect(s->getBoundingBox(), {50, 60, 0, 0}, c.json);
        EXPECT_EQ(s->dump()["tracks"], nlohmann::json::object());
        ASSERT_EQ(logs_.size(), 1u) << c.json << " " << c.atlas;
        EXPECT_EQ(logs_[0].rfind(c.log, 0), 0u) << logs_[0];
    }
}

TEST_F(Skeleton, DeepOrSpecialFilesAreRefusedWithOneLine) {
    // A "curve" 200,000 levels deep used to overflow the stack at start-up.
    const std::string deep = R"({"atlas": "tiny.atlas", "bones": [{"name": "root"}],
        "animations": {"A": {"bones": {"root": {"rotate": [{"time": 0, "curve": )" +
                             std::string(200000, '[') + std::string(200000, ']') + "}]}}}}}";
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before the loader opens it.
    std::ofstream(contentDir_ + "/deep_curve.json") << deep;
    // 57 levels in all: only an unknown curve.
    std::string fine = deep;
    // The search starts at "curve" because the bones list has an earlier bracket. The 400000
    // characters are the 200000 opening and 200000 closing brackets; 50 pairs replace them, inside
    // 7 enclosing levels, which makes 57 and stays under the limit of 64.
    fine.replace(fine.find('[', fine.find("curve")), 400000,
                 std::string(50, '[') + std::string(50, ']'));
    std::ofstream(contentDir_ + "/deep_ok.json") << fine;
    fs::create_directory(contentDir_ + "/folder.json");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the loader
    // has to look at the file type first or the test would hang. One that already exists will do.
    ASSERT_TRUE(mkfifo((contentDir_ + "/fifo.json").c_str(), 0644) == 0 || errno == EEXIST);
    struct Case {
        const char* json;
        const char* log;
    } cases[] = {
        {"deep_curve.json", "skeleton: cannot load deep_curve.json: nested deeper than 64 levels"},
        {"deep_ok.json",
         "skeleton: cannot load deep_ok.json: animation \"A\", bone \"root\", rotate: unknown "
         "curve (not \"linear\" or \"stepped\")"},
        {"folder.json", "skeleton: cannot load folder.json: not a regular file"},
        {"fifo.json", "skeleton: cannot load fifo.json: not a regular file"},
    };
    for (const Case& c : cases) {
        logs_.clear();
        EXPECT_TRUE(SkeletonAnimation::createWithJsonFile(c.json, "tiny.atlas")->isEmpty());
        ASSERT_EQ(logs_.size(), 1u) << c.json;
        EXPECT_EQ(logs_[0], c.log);
    }
}

TEST_F(Skeleton, DataIsDecodedOncePerFile) {
    std::string path = FileUtils::get().contentPath("doll.json");
    auto bytes = FileUtils::readFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(SkeletonAnimation::createWithJsonFile("doll.json", "tiny.atlas")->isEmpty());
    // The file is now broken JSON, so the next load can succeed only from the data kept in memory.
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, "{", 1));
    EXPECT_FALSE(SkeletonAnimation::createWithJsonFile("doll.json", "tiny.atlas")->isEmpty());
    // A failure is remembered too: logged once however often the file is asked for.
    clearSkeletonCache();
    EXPECT_TRUE(SkeletonAnimation::createWithJsonFile("doll.json", "tiny.atlas")->isEmpty());
    EXPECT_TRUE(SkeletonAnimation::createWithJsonFile("doll.json", "tiny.atlas")->isEmpty());
    EXPECT_EQ(logs_.size(), 1u);
    // Puts the original bytes back, because the other tests of this suite load doll.json from the
    // same directory. The broken result still cached is dropped by TearDown.
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, bytes->data(), bytes->size()));
}

}  // namespace
