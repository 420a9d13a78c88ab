#include "WebHost.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/store/KeyValueStore.h"

namespace host {
namespace {

// Offers the PNG at `bytes` to the browser as NAME (a copy: the heap may move).
EM_JS(void, web_share_png, (const char* name, const void* bytes, int size), {
    Module['frostellaShare'](UTF8ToString(name),
                             new Uint8Array(wasmMemory.buffer, bytes, size).slice());
});

EM_JS(void, web_share_failed, (const char* why),
      { console.log('frostella: share failed: ' + UTF8ToString(why)); });

EM_JS(void, web_sync_storage, (), {
    if (Module['frostellaSync']) Module['frostellaSync']();
});

}  // namespace

WebHost::WebHost(std::string picturesDir) : desktop_(std::move(picturesDir)) {}

bridge::HostCallResult WebHost::callStatic(const std::string& classPath, const std::string& method,
                                           const std::string& signature, const std::string& text) {
    const std::string before = desktop_.lastShared();
    const bridge::HostCallResult r = desktop_.callStatic(classPath, method, signature, text);
    if (method != bridge::kShareMethod || r == bridge::HostCallResult::NotFound) return r;
    const std::string saved = desktop_.lastShared();
    if (r != bridge::HostCallResult::Called || saved.empty() || saved == before) {
        web_share_failed("the picture could not be saved");
        return r;
    }
    auto bytes = eng::FileUtils::readFile(saved);
    if (!bytes) {
        web_share_failed("the saved picture cannot be read");
        return bridge::HostCallResult::Failed;
    }
    web_share_png(std::filesystem::path(saved).filename().c_str(), bytes->data(),
                  int(bytes->size()));
    ::unlink(saved.c_str());  // the browser has it: the page's memory keeps no copy
    return r;
}

void syncStorageAfterFlush() {
    static struct stat last {};
    struct stat st {};
    if (::stat(eng::KeyValueStore::get().path().c_str(), &st) != 0) return;
    // A flush writes a new file and renames it over the old one: a new inode every time.
    if (st.st_ino == last.st_ino && st.st_size == last.st_size &&
        st.st_mtim.tv_sec == last.st_mtim.tv_sec && st.st_mtim.tv_nsec == last.st_mtim.tv_nsec)
        return;
    last = st;
    web_sync_storage();
}

}  // namespace host
