// frostella_contentgen: writes every picture, particle description, skeleton and sound of the game
// into one directory, then checks the result against the content manifest.
//
//   frostella_contentgen --out DIR [--work DIR] [--text DIR] [--jobs N]
//   frostella_contentgen --contact-sheet OUT.png --out DIR [--filter TEXT] [--previews]
//                        [--preview-scale K] [--page N]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "content/ContentManifest.h"
#include "tools/contentgen/Generator.h"

namespace fs = std::filesystem;

namespace gen {

// FNV-1a style hash: each byte is XORed into the state, which is then multiplied, wrapping at 64
// bits. Equal seeds therefore give equal sequences, and an empty seed keeps the starting constant.
Rng::Rng(const std::string& seed) : state_(1469598103934665603ull) {
    for (unsigned char c : seed) state_ = (state_ ^ c) * 1099511628211ull;
}

// SplitMix64: the state only steps by a fixed odd constant, and the shifts and multiplications
// scramble a copy of it. The sequence depends on nothing but the seed and the number of draws so
// far.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result runs
// from 0 up to but not including 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// Both ends are included: integer(1, 6) takes next() % 6, which is 0 to 5, and adds 1. hi must not
// be below lo, as hi = lo - 1 would make the divisor zero.
int Rng::integer(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

}  // namespace gen

namespace {

// The defaults for jobs and page mean "not given": 0 lets main pick the thread count, and -1 is a
// page that parse refuses from the command line.
struct Options {
    std::string outDir, workDir, textDir, contactSheet, filter;
    bool previews = false;
    double previewScale = 0.5;
    int jobs = 0;
    int page = -1;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the value so the loop does not read it as an option. Whatever word
        // follows is taken, even one that starts with dashes.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string n;
        if (a == "--out") {
            if (!value(o.outDir)) return false;
        } else if (a == "--work") {
            if (!value(o.workDir)) return false;
        } else if (a == "--text") {
            if (!value(o.textDir)) return false;
        } else if (a == "--contact-sheet") {
            if (!value(o.contactSheet)) return false;
        } else if (a == "--filter") {
            if (!value(o.filter)) return false;
        } else if (a == "--previews") {
            o.previews = true;
        } else if (a == "--preview-scale") {
            if (!value(n)) return false;
            o.previewScale = std::atof(n.c_str());
        } else if (a == "--jobs") {
            if (!value(n)) return false;
            // Text that is not a number becomes 0, which main treats like a missing --jobs.
            o.jobs = std::atoi(n.c_str());
        } else if (a == "--page") {
            char* end = nullptr;
            if (!value(n)) return false;
            o.page = static_cast<int>(std::strtol(n.c_str(), &end, 10));
            // end points at the first character strtol did not use, so "3x" is refused at the x.
            // An empty value needs its own test because there end already points at the
            // terminator.
            if (n.empty() || *end != '\0' || o.page < 0) return false;
        } else
            return false;
    }
    return !o.outDir.empty();
}

// The doubled content set: every picture again at two pixels a unit, from the same shapes.
constexpr const char* kDoubledDir = "2x";

// Every picture at one and at two pixels a unit (into outDir/2x/), on `threads` threads.
bool drawPictures(const gen::PictureList& jobs, const std::string& outDir, int threads) {
    std::error_code ec;
    fs::create_directories(fs::path(outDir) / kDoubledDir, ec);
    // Shared counter from which the threads claim work; each index goes to exactly one thread, so
    // slow pictures do not hold up a fixed share of the others.
    std::atomic<size_t> nextJob{0};
    std::atomic<bool> ok{true};
    std::mutex printLock;
    auto worker = [&] {
        // Two indices per picture: 6 is picture 3 at scale 1 and 7 is the same picture at scale 2.
        // Both can be drawn at once on different threads, so a draw function must not change
        // shared state.
        for (size_t i = nextJob++; i < 2 * jobs.size(); i = nextJob++) {
            const gen::PictureJob& job = jobs[i / 2];
            const int scale = i % 2 == 0 ? 1 : 2;
            gen::Canvas canvas(job.width, job.height, scale);
            job.draw(canvas);
            const std::string file =
                scale == 1 ? job.name : std::string(kDoubledDir) + "/" + job.name;
            // A cairo context keeps its first error, so one check after drawing covers all the
            // calls made on it. A failure is noted and the thread goes on with the next index.
            if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS ||
                !gen::writePng(canvas.surface(), outDir + "/" + file)) {
                std::lock_guard<std::mutex> lock(printLock);
                std::fprintf(stderr, "contentgen: could not draw or write %s\n", file.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    // The workers use this function's locals by reference, so they must all end before it returns.
    for (auto& t : pool) t.join();
    return ok;
}

// A missing or unset text folder counts as success. Only files directly in the folder are copied,
// and the first failed copy ends the work.
bool copyText(const std::string& textDir, const std::string& outDir) {
    if (textDir.empty() || !fs::is_directory(textDir)) return true;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(textDir)) {
        // The folder also holds its README and the manifest's code (content/ContentManifest.*).
        const fs::path ext = e.path().extension();
        if (!e.is_regular_file() || e.path().filename() == "README.md" || ext == ".cpp" ||
            ext == ".h")
            continue;
        fs::copy_file(e.path(), fs::path(outDir) / e.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "contentgen: could not copy %s: %s\n", e.path().c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return true;
}

// Compares the drawing jobs, the manifest and the files on disk, reporting every mismatch instead
// of stopping at the first.
bool checkManifest(const std::string& outDir, const gen::PictureList& pictures) {
    bool ok = true;
    std::set<std::string> drawn;
    // Two jobs with one name would write the same file, possibly at the same moment from two
    // threads.
    for (const auto& p : pictures)
        if (!drawn.insert(p.name).second) {
            std::fprintf(stderr, "contentgen: %s is drawn twice\n", p.name.c_str());
            ok = false;
        }
    const auto& pages = content::atlasPages();  // written with the skeletons
    for (const auto& name : content::pictures())
        if (!drawn.count(name) && std::find(pages.begin(), pages.end(), name) == pages.end()) {
            std::fprintf(stderr, "contentgen: no drawing for %s\n", name.c_str());
            ok = false;
        }
    for (const auto& name : drawn) {
        const auto& m = content::pictures();
        if (std::find(m.begin(), m.end(), name) == m.end()) {
            std::fprintf(stderr, "contentgen: %s is drawn but not in the manifest\n", name.c_str());
            ok = false;
        }
    }
    // Tests presence only, so a file left by an earlier run passes too; failed writes are caught
    // by the writers' own results in main.
    for (const auto& name : content::all())
        if (!fs::exists(fs::path(outDir) / name)) {
            std::fprintf(stderr, "contentgen: %s was not written\n", name.c_str());
            ok = false;
        }
    // Goes by the drawn names, not the manifest, so skeleton atlas pages are not expected in the
    // doubled set.
    for (const auto& name : drawn)
        if (!fs::exists(fs::path(outDir) / kDoubledDir / name)) {
            std::fprintf(stderr, "contentgen: %s/%s was not written\n", kDoubledDir, name.c_str());
            ok = false;
        }
    return ok;
}

}  // namespace

// Exit codes: 0 for success, 1 for a failed step, 2 for a bad command line.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s --out DIR [--work DIR] [--text DIR] [--jobs N]\n"
                     "       %s --out DIR --contact-sheet OUT.png [--filter TEXT] [--previews]"
                     " [--preview-scale K] [--page N]\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (!o.contactSheet.empty())
        return gen::writeContactSheet(o.outDir, o.contactSheet, o.filter, o.previews,
                                      o.previewScale, o.page)
                   ? 0
                   : 1;

    const auto start = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown; the minimum of 2 covers that.
    // An explicit --jobs 1 is still honoured.
    const int threads = o.jobs > 0 ? o.jobs : std::max(2u, std::thread::hardware_concurrency());
    // Lands beside the output: build/assets gives build/contentgen-work. The path runs through
    // outDir, which is why outDir is created first.
    if (o.workDir.empty()) o.workDir = o.outDir + "/../contentgen-work";
    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    fs::create_directories(o.workDir, ec);
    // The error code is not read; what counts is that both directories exist now, whether new or
    // old.
    if (!fs::is_directory(o.outDir) || !fs::is_directory(o.workDir)) {
        std::fprintf(stderr, "contentgen: cannot create %s or %s\n", o.outDir.c_str(),
                     o.workDir.c_str());
        return 1;
    }

    gen::PictureList pictures;
    gen::addTitlePictures(pictures);
    gen::addParticleTextures(pictures);
    gen::addSpaPictures(pictures);
    gen::addMakeupPictures(pictures);
    gen::addDressUpPictures(pictures);
    gen::addGiftPictures(pictures);

    // Sounds run as child processes, so they go first on their own threads while the pictures
    // keep the cores busy.
    bool soundsOk = true;
    // soundsOk is a plain bool written by this thread, so it may be read only after the join
    // below.
    std::thread sounds([&] { soundsOk = gen::writeSounds(o.outDir, o.workDir, threads); });
    bool ok = drawPictures(pictures, o.outDir, threads);
    // The call stands left of && ok so that it runs even after an earlier failure; swapping the
    // two would skip the remaining steps.
    ok = gen::writeParticles(o.outDir) && ok;
    ok = gen::writeSkeletons(o.outDir) && ok;
    ok = gen::writeIcons(o.outDir) && ok;
    ok = gen::writeTextAtlas(o.outDir, FROSTELLA_FONT_LICENCE) && ok;
    ok = copyText(o.textDir, o.outDir) && ok;
    sounds.join();
    ok = soundsOk && ok;
    // Has to come after the join and all the writers, since it looks for their files on disk.
    ok = checkManifest(o.outDir, pictures) && ok;
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("contentgen: %zu pictures and %zu other files in %s (%.1f s)%s\n", pictures.size(),
                content::all().size() - pictures.size(), o.outDir.c_str(), secs,
                ok ? "" : " with errors");
    return ok ? 0 : 1;
}
