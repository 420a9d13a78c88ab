// The engine's words: drawn from the content's glyph atlas (a real typeface, anti-aliased, at its
// own pixels for the sizes the game uses), the built-in pixel font standing in where the atlas is
// missing or damaged, and the grown-up gate and the saved-look sign as the game shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "bridge/HostCalls.h"
#include "bridge/desktop/DesktopHost.h"
#include "bridge/desktop/SavedSign.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/render/BitmapText.h"
#include "engine/render/Canvas.h"
#include "engine/render/Painter.h"
#include "engine/render/Png.h"
#include "engine/render/TextAtlas.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/desktop/DesktopRating.h"
#include "plugins/desktop/GrownUpGate.h"
#include "screens/Title.h"
#include "support/GameLaunch.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

const eng::Color4F kInk{0.12f, 0.14f, 0.30f, 1};
const eng::Color4F kPaper{0.98f, 0.97f, 0.93f, 1};

// The distinct colours of a rectangle of an image (canvas pixels, y down).
size_t colours(const eng::Image& im, const eng::Rect& r) {
    std::set<uint32_t> seen;
    for (int y = std::max(0, int(r.minY())); y < std::min(im.height(), int(r.maxY())); ++y)
        for (int x = std::max(0, int(r.minX())); x < std::min(im.width(), int(r.maxX())); ++x)
            seen.insert(im.pixel(x, y));
    return seen.size();
}

// Rows of a picture that hold ink (differ from the top left pixel): first and one past the last.
std::pair<int, int> inkRows(const eng::Image& im) {
    int first = -1, last = -1;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.pixel(x, y) != im.pixel(0, 0)) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last + 1};
}

eng::Image words(const char* s, float scale) {
    eng::Image im(int(eng::text::width(s, scale)) + 20, int(eng::text::height(scale)) * 2);
    eng::Canvas c(im);
    c.clear(kPaper);
    eng::CanvasPainter p(c);
    eng::text::draw(p, s, {10, eng::text::height(scale) / 2}, scale, kInk);
    return im;
}

TEST(Text, WordsComeFromTheAtlasAntiAliasedWithCapitalsSevenTimesTheScaleTall) {
    test::TestEngine engine;
    ASSERT_NE(eng::TextAtlas::content(), nullptr) << "no text/ in the content directory";
    for (float scale : {4.0f, 6.0f, 7.0f, 10.0f, 5.5f}) {
        SCOPED_TRACE(scale);
        const eng::Image h = words("H", scale);
        const auto [top, bottom] = inkRows(h);
        // The capitals' top at topLeft; anti-aliasing may add a pixel on each edge.
        EXPECT_NEAR(top, eng::text::height(scale) / 2, 1.51);
        EXPECT_NEAR(bottom - top, 7 * scale, 2.01);
        // Grey levels between ink and paper, not two colours as a pixel font has.
        EXPECT_GT(colours(words("FOR GROWN-UPS", scale), {0, 0, 10000, 10000}), 12u);
    }
    // A typeface, not fixed cells: an I is narrower than an M, a lower-case a is its own glyph.
    EXPECT_LT(eng::text::width("I", 6), eng::text::width("M", 6) * 0.6f);
    const eng::Image lower = words("a", 6), upper = words("A", 6);
    EXPECT_NE(inkRows(lower), inkRows(upper));
}

// The words as they are drawn now, against a committed picture: a change in the atlas or in how
// it is drawn shows here first.
TEST(Text, TheGatesAndSignsWordsDrawTheSamePixelsAsTheCommittedPicture) {
    test::TestEngine engine;
    ASSERT_NE(eng::TextAtlas::content(), nullptr);
    const char* lines[] = {"FOR GROWN-UPS",    "WHAT IS",
                           "THREE PLUS FOUR?", "7 12 10",
                           "PICTURE SAVED",    "Frostella/Frostella-20241224-183005.png"};
    const float scales[] = {6, 5, 6, 10, 7, 4};
    eng::Image sheet(760, 520);
    eng::Canvas c(sheet);
    c.clear(kPaper);
    eng::CanvasPainter p(c);
    float y = 12;
    for (size_t i = 0; i < std::size(lines); ++i) {
        eng::text::draw(p, lines[i], {12, y}, scales[i], kInk);
        y += eng::text::height(scales[i]) * 1.8f;
    }
    const std::string fixture = std::string(FROSTELLA_TEST_SOURCE_DIR) + "/fixtures/text/words.png";
    const eng::Image want = eng::loadPng(fixture);
    bool same = want.width() == sheet.width() && want.height() == sheet.height();
    for (int yy = 0; same && yy < sheet.height(); ++yy)
        for (int x = 0; same && x < sheet.width(); ++x)
            same = want.pixel(x, yy) == sheet.pixel(x, yy);
    if (!same) {
        const std::string got = test::makeTempDir("text") + "/words.png";
        eng::savePng(sheet, got);
        ADD_FAILURE() << "the words differ from " << fixture << "; if the change is meant: cp "
                      << got << " " << fixture;
    }
}

TEST(Text, WithoutAGoodAtlasThePixelFontStandsIn) {
    test::TestEngine engine;
    const std::string dir = test::makeTempDir("text-atlas");
    const std::string real = eng::FileUtils::get().contentDir() + "/text";
    fs::create_directories(dir + "/text");
    fs::copy_file(real + "/glyphs.png", dir + "/text/glyphs.png");
    struct Case {
        const char* what;
        const char* metrics;  // nullptr: no metrics file
    };
    const Case cases[] = {
        {"no metrics", nullptr},
        {"no sizes", "# nothing\n"},
        {"a glyph before its size", "glyph 4 65 0 0 10 10 1 8 9\n"},
        {"a box outside the picture", "size 4 28 40\nglyph 4 65 1020 0 10 10 1 8 9\n"},
        {"a code outside ASCII", "size 4 28 40\nglyph 4 200 0 0 10 10 1 8 9\n"},
        {"sizes going down", "size 4 28 40\nsize 3 21 30\n"},
        {"a stray line", "size 4 28 40\nkern 4 65 86 -1\n"},
        {"a short glyph", "size 4 28 40\nglyph 4 65 0 0 10\n"},
    };
    eng::FileUtils::get().setContentDir(dir);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fs::remove(dir + "/text/glyphs.txt");
        if (k.metrics) std::ofstream(dir + "/text/glyphs.txt") << k.metrics;
        EXPECT_FALSE(eng::TextAtlas::load(dir + "/text").has_value());
    }
    // The pixel font's metrics: 6 font pixels a glyph, less the last one's gap.
    fs::remove_all(dir + "/text");
    EXPECT_EQ(eng::TextAtlas::content(), nullptr);
    EXPECT_EQ(eng::text::width("AB", 2), 22);
    EXPECT_LE(colours(words("FOR GROWN-UPS", 4), {0, 0, 10000, 10000}), 2u);
    eng::FileUtils::get().setContentDir(fs::path(real).parent_path().string());
    EXPECT_NE(eng::TextAtlas::content(), nullptr);
    fs::remove_all(dir);
}

// The gate and the sign as the game shows them, through real touches: drawn twice from the same
// seed they give the same pixels, and their words are anti-aliased.
eng::Image gateShot() {
    test::TestEngine engine({768, 1024}, true);
    test::freshGameState(engine);
    EXPECT_TRUE(test::launchGame());
    engine.seconds(4);
    auto* title = dynamic_cast<main_screen*>(
        eng::Director::get().getRunningScene()->getChildren().front().get());
    EXPECT_NE(title, nullptr);
    if (!title) return {};
    const eng::Rect b = title->rateButton->getBoundingBox();
    const eng::Vec2 star =
        title->rateButton->getParent()->convertToWorldSpace({b.midX(), b.midY()});
    engine.tap(star.x, star.y);
    engine.frames(1);
    auto& prompt = dynamic_cast<plugin::DesktopRatingPrompt&>(plugin::Rating::prompt());
    EXPECT_TRUE(prompt.gate().isShowing());
    eng::Image shot = eng::Director::get().frame().clone();
    plugin::Rating::use(nullptr);
    plugin::Ads::reset();
    return shot;
}

TEST(Text, TheGateAndTheSignShowAntiAliasedWordsWithStablePixels) {
    const eng::Image a = gateShot(), b = gateShot();
    ASSERT_GT(a.width(), 0);
    const eng::Rect card = plugin::GrownUpGate::card();
    bool same = true;
    for (int y = int(card.minY()); same && y < int(card.maxY()); ++y)
        for (int x = int(card.minX()); same && x < int(card.maxX()); ++x)
            same = a.pixel(x, y) == b.pixel(x, y);
    EXPECT_TRUE(same) << "the gate's pixels differ between two runs of one seed";
    // The band of "WHAT IS": paper, ink and the grey levels between them.
    EXPECT_GT(colours(a, {card.minX(), card.minY() + 110, card.size.width, 50}), 12u);

    test::TestEngine engine({768, 1024}, true);
    auto host =
        std::make_unique<bridge::DesktopHost>((fs::path(engine.dataDir()) / "Pictures").string());
    bridge::DesktopHost* h = host.get();
    bridge::setHostCalls(std::move(host));
    std::ofstream(eng::FileUtils::get().writablePath("ScreenShot.png"), std::ios::binary) << "PNG";
    EXPECT_EQ(bridge::shareScreenShot(), bridge::HostCallResult::Called);
    engine.frames(1);
    ASSERT_TRUE(h->sign().isShowing());
    const eng::Image& frame = eng::Director::get().frame();
    const eng::Rect band = bridge::SavedSign::band();  // y down, as the frame's rows
    EXPECT_GT(colours(frame, {band.minX(), band.minY() + 8, band.size.width, 56}), 12u)
        << "the sign's first line";
    bridge::setHostCalls(nullptr);
}

}  // namespace
