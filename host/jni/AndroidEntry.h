// The Android host's way into the game. The activity org.frostella.game.AppActivity loads the
// library (System.loadLibrary("frostella"), which runs JNI_OnLoad) and then calls its native
// method nativeInit() on its main thread: that call is the game's native entry, with the JNI
// environment of the thread the engine runs on.
#pragma once

#include <jni.h>

namespace host::jni {

// Installs the JNI host calls (looking the share method up with env, on the Java thread whose
// class loader knows the activity), then calls the game's native entry, frostella_app_init(env),
// which creates the application object. Without a VM behind env the game still starts, with the
// null host (a share does nothing), and false is returned.
bool appInit(JNIEnv* env);

}  // namespace host::jni

// static native void nativeInit() of org.frostella.game.AppActivity.
extern "C" JNIEXPORT void JNICALL Java_org_frostella_game_AppActivity_nativeInit(JNIEnv* env,
                                                                                 jclass cls);
