/*
 * Points the engine's content lookup at a directory of the test's own and its log at a vector,
 * starting and ending with an empty picture cache.
 */
#include "support/OwnContent.h"

#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/PictureCache.h"

namespace test {

void OwnContentTest::SetUp() {
    content_ = engine_.dataDir() + "/content";
    std::filesystem::create_directories(content_);
    eng::FileUtils::get().setContentDir(content_);
    eng::PictureCache::get().clear();
    eng::setLogSink([this](const std::string& line) { logs_.push_back(line); });
}

void OwnContentTest::TearDown() {
    // The sink holds `this`, so it goes before the fixture does.
    eng::setLogSink(nullptr);
    eng::PictureCache::get().clear();
}

void OwnContentTest::write(const std::string& name, const std::string& bytes) {
    std::ofstream(content_ + "/" + name, std::ios::binary) << bytes;
}

}  // namespace test
