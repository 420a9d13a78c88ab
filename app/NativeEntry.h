// The native entry the host calls when it loads the game. The host installs its plug-ins
// (plugin::Ads::use, ...) and its host-call facility (bridge::setHostCalls) before calling it:
// on Android the JNI entry (host/jni/AndroidEntry.h) installs the JNI host calls from the
// environment and then calls this; the desktop host installs the desktop's stand-ins.
#pragma once

// Called with the host's native-interface environment (a JNIEnv* on Android, null on the
// desktop), which the game itself does not use. Creates the application object.
extern "C" void frostella_app_init(void* env);
