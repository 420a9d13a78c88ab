// The Android host's way into the game. The activity org.frostella.game.AppActivity loads the
// library (System.loadLibrary("frostella"), which runs JNI_OnLoad) and then calls its native
// method nativeInit(String writableDir, String contentDir) on its main thread: that call is the
// game's native entry, with the JNI environment of that thread.
#pragma once

#include <jni.h>

#include <string>

namespace host::jni {

// Where the engine's files live on the device; an empty one keeps the engine's default.
struct AppDirs {
    std::string writable;  // the store and "ScreenShot.png": the activity's getFilesDir()
    std::string content;   // the content files, unpacked from the package's assets
};

// Sets the directories, installs the JNI host calls (looking the share method up with env, on
// the Java thread whose class loader knows the activity), then calls the game's native entry,
// frostella_app_init(env), which creates the application object. Without a VM behind env the
// game still starts, with the null host (a share does nothing), and false is returned.
bool appInit(JNIEnv* env, const AppDirs& dirs = {});

}  // namespace host::jni

// static native void nativeInit(String writableDir, String contentDir) of
// org.frostella.game.AppActivity; either may be null.
extern "C" JNIEXPORT void JNICALL Java_org_frostella_game_AppActivity_nativeInit(
    JNIEnv* env, jclass cls, jstring writableDir, jstring contentDir);
