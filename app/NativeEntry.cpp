#include "app/NativeEntry.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/base/Log.h"

namespace {
std::unique_ptr<GameApplication> g_application;
app::HostOptions g_hostOptions;
}  // namespace

extern "C" void frostella_app_init(void* env) {
    eng::logTagged("main", "native entry: creating the application");
    // Creating it again replaces (and deletes) the previous instance.
    g_application.reset();
    g_application = std::make_unique<GameApplication>();
}

namespace app {
void setHostOptions(const HostOptions& options) { g_hostOptions = options; }
const HostOptions& hostOptions() { return g_hostOptions; }
}  // namespace app
