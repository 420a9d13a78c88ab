// The eight spoken clips as a speech recogniser hears them: Debian's pocketsphinx with its en-us
// model, once with a closed grammar of the phrases and ten look-alike distractors, once with the
// general language model. Every clip must be heard right with the grammar, and at least six of
// the eight with the general model (the game's name is not in its vocabulary). Prints each
// clip's heard words, median pitch and integrated loudness.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/base/FileUtils.h"
#include "screens/ScreenFrame.h"
#include "support/Speech.h"
#include "support/TestEngine.h"

namespace {

struct Clip {
    int praise;  // the praise draw, 0 for the title voice
    const char* phrase;
};
constexpr Clip kClips[] = {{0, "frostella"}, {1, "perfect"},   {2, "very good"}, {3, "well done"},
                           {4, "amazing"},   {5, "excellent"}, {6, "good job"},  {7, "awesome"}};

TEST(Voices, EveryClipIsUnderstoodByASpeechRecogniser) {
    const std::string missing = test::speech::missingTools();
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
    const std::string work = test::makeTempDir("voices");
    int closedRight = 0, openRight = 0;
    for (const Clip& c : kClips) {
        const std::string file = c.praise ? frame::praiseClip(c.praise) : "frostella.mp3";
        const std::string path = eng::FileUtils::get().contentDir() + "/" + file;
        const std::string closed = test::speech::recognise(path, true, work);
        const std::string open = test::speech::recognise(path, false, work);
        const auto level = test::speech::loudness(path);
        const double pitch =
            test::speech::medianPitch(test::speech::decode(path, 16000, work), 16000);
        std::printf("voice: %-16s closed \"%s\", open \"%s\", pitch %.0f Hz, %.1f LUFS\n",
                    file.c_str(), closed.c_str(), open.c_str(), pitch,
                    level ? level->integrated : NAN);
        EXPECT_EQ(closed, c.phrase) << file;
        closedRight += closed == c.phrase;
        openRight += test::speech::heardAs(open, c.phrase);
        EXPECT_GT(pitch, 200) << file << ": a child's voice is bright";
        EXPECT_LT(pitch, 400) << file;
    }
    std::printf("voice: %d of 8 with the closed grammar, %d of 8 with the general model\n",
                closedRight, openRight);
    EXPECT_EQ(closedRight, 8);
    EXPECT_GE(openRight, 6);
    std::filesystem::remove_all(work);
}

}  // namespace
