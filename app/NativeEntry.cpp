#include "app/NativeEntry.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/base/Log.h"

namespace {
std::unique_ptr<GameApplication> g_application;
}  // namespace

extern "C" void frostella_app_init(void* env) {
    eng::debugTagged("main", "native entry: creating the application");
    // Creating it again replaces (and deletes) the previous instance.
    g_application.reset();
    g_application = std::make_unique<GameApplication>();
}
