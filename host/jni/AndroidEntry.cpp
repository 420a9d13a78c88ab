#include "host/jni/AndroidEntry.h"

#include "app/NativeEntry.h"
#include "engine/base/Log.h"
#include "host/jni/JniHostCalls.h"

namespace host::jni {

bool appInit(JNIEnv* env) {
    bool installed = installHostCalls(env);
    if (!installed) eng::logTagged("jni", "no Java VM behind the environment; sharing is off");
    frostella_app_init(env);
    return installed;
}

}  // namespace host::jni

// The facility calls GetEnv with JNI_VERSION_1_6, which every Android VM offers.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_org_frostella_game_AppActivity_nativeInit(JNIEnv* env,
                                                                                 jclass) {
    host::jni::appInit(env);
}
