// The native entry the host calls when it loads the game. The host installs its plug-ins
// (plugin::Ads::use, ...) and its host-call facility (bridge::setHostCalls) before calling it.
#pragma once

// Called by the host with its native-interface environment (a JNIEnv* on Android, null on the
// desktop). Creates the application object.
extern "C" void frostella_app_init(void* env);
