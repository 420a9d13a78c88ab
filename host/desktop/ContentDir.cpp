/*
 * Picks the one directory the game reads its content from and checks it against the manifest
 * before handing it out. The candidate chosen goes through checked(), which returns the path or
 * turns the reason from problemWith() into the error text. Between the installed copy and the
 * build tree mere existence decides; completeness is judged only afterwards, so a damaged copy is
 * reported, not passed over.
 */
#include "ContentDir.h"

#include <filesystem>

#include "content/ContentManifest.h"

#ifndef FROSTELLA_INSTALLED_CONTENT
#define FROSTELLA_INSTALLED_CONTENT "../share/frostella"
#endif

namespace host {
namespace fs = std::filesystem;

namespace {

// "" when dir holds the whole manifest, else why not.
std::string problemWith(const std::string& dir) {
    // The error_code overloads report a file system failure as false instead of throwing, so an
    // unreadable path counts as absent.
    std::error_code ec;
    if (!fs::exists(dir, ec)) return "does not exist";
    if (!fs::is_directory(dir, ec)) return "is not a directory";
    const std::vector<std::string> names = content::all();
    size_t missing = 0;
    std::string first;
    // The count rises only for names that are not regular files, and the first of them is kept for
    // the message.
    for (const std::string& name : names)
        if (!fs::is_regular_file(fs::path(dir) / name, ec) && missing++ == 0) first = name;
    if (missing == 0) return "";
    return "is incomplete (" + std::to_string(missing) + " of " + std::to_string(names.size()) +
           " files missing, " + first + " first)";
}

// <directory of the running binary>/FROSTELLA_INSTALLED_CONTENT, or "" when unknown.
std::string installedDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    // With the default, /opt/bin/frostella gives /opt/share/frostella; the ".." is folded as text,
    // without asking the disk.
    return (exe.parent_path() / FROSTELLA_INSTALLED_CONTENT).lexically_normal().string();
}

std::string checked(const std::string& dir, std::string& error) {
    std::string problem = problemWith(dir);
    if (problem.empty()) return dir;
    error = "the game content directory " + dir + " " + problem;
    return "";
}

}  // namespace

std::string findContentDir(const std::string& explicitDir, const std::string& buildTreeDir,
                           std::string& error) {
    if (!explicitDir.empty()) return checked(explicitDir, error);
    std::string installed = installedDir();
    std::error_code ec;
    if (!installed.empty() && fs::exists(installed, ec)) return checked(installed, error);
    if (fs::exists(buildTreeDir, ec)) return checked(buildTreeDir, error);
    error = "no game content: neither " +
            (installed.empty() ? "<prefix>/share/frostella" : installed) + " nor " + buildTreeDir +
            " exists (--content DIR names another)";
    return "";
}

}  // namespace host
