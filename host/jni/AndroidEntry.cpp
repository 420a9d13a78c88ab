#include "host/jni/AndroidEntry.h"

#include "app/NativeEntry.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "host/jni/JniHostCalls.h"

namespace host::jni {

bool appInit(JNIEnv* env, const AppDirs& dirs) {
    auto& files = eng::FileUtils::get();
    if (!dirs.writable.empty()) files.setWritableDir(dirs.writable);
    if (!dirs.content.empty()) files.setContentDir(dirs.content);
    bool installed = installHostCalls(env);
    if (!installed) eng::logTagged("jni", "no Java VM behind the environment; sharing is off");
    frostella_app_init(env);
    return installed;
}

}  // namespace host::jni

namespace {

// A Java string as UTF-8 (modified UTF-8, which equals it outside the supplementary planes);
// empty for null.
std::string utf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();  // OutOfMemoryError: the default stands in
        return {};
    }
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

// The facility calls GetEnv with JNI_VERSION_1_6, which every Android VM offers.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_org_frostella_game_AppActivity_nativeInit(
    JNIEnv* env, jclass, jstring writableDir, jstring contentDir) {
    host::jni::appInit(env, {utf8(env, writableDir), utf8(env, contentDir)});
}
