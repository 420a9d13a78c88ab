// The content generator's parts: every module adds its pictures to one list, which main draws
// on worker threads; particles, skeletons and sounds write their own files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/contentgen/Canvas.h"

namespace gen {

struct PictureJob {
    std::string name;
    int width = 0, height = 0;
    std::function<void(Canvas&)> draw;
};
using PictureList = std::vector<PictureJob>;

void addTitlePictures(PictureList& out);  // title screen, hub, settings overlay
void addParticleTextures(PictureList& out);
void addSpaPictures(PictureList& out);
void addMakeupPictures(PictureList& out);
void addDressUpPictures(PictureList& out);
void addGiftPictures(PictureList& out);

// Each returns false after printing what went wrong.
bool writeParticles(const std::string& outDir);
bool writeSkeletons(const std::string& outDir);
bool writeSounds(const std::string& outDir, const std::string& workDir, int jobs);
// The application icon for the desktop (icons/icon-48.png, -128, -256 and icons/icon.svg);
// not game content, so not in the manifest.
bool writeIcons(const std::string& outDir);
// The glyph atlas of the engine's own words (text/glyphs.png, text/glyphs.txt) and the
// typeface's licence beside it (text/OFL.txt, a copy of licenceFile); not in the manifest either:
// without it the engine draws its built-in pixel font.
bool writeTextAtlas(const std::string& outDir, const std::string& licenceFile);

// Reads the generated pictures back from contentDir and lays them out with their names, followed
// by the composed previews. filter: only names containing it ("" for all). page >= 0 writes only
// that page of the sheet (whole rows, about a screen tall) instead of all of it.
bool writeContactSheet(const std::string& contentDir, const std::string& outPng,
                       const std::string& filter, bool previewsOnly, double previewScale = 0.5,
                       int page = -1);

// Deterministic random numbers: splitmix64 seeded from a name, so every picture draws the same
// whatever thread or order it runs in.
class Rng {
  public:
    explicit Rng(const std::string& seed);
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int integer(int lo, int hi);         // [lo, hi]

  private:
    uint64_t state_;
};

}  // namespace gen
