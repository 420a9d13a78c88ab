// The native entry the host calls when it loads the game, and the desktop host's settings.
#pragma once

#include <string>

// Called by the host with its native-interface environment (a JNIEnv* on Android, null on the
// desktop). Creates the application object.
extern "C" void frostella_app_init(void* env);

namespace app {

// What the desktop host passes on from its command line (the Android host has none of these).
struct HostOptions {
    std::string adsConfig;  // ad network configuration file, empty for the default
};
void setHostOptions(const HostOptions& options);
const HostOptions& hostOptions();

}  // namespace app
