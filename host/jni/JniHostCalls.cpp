#include "host/jni/JniHostCalls.h"

#include "engine/base/Log.h"

namespace host::jni {

using bridge::HostCallResult;

namespace {

// True when an exception was pending (it is printed and cleared).
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace

std::unique_ptr<JniHostCalls> JniHostCalls::fromEnv(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) return nullptr;
    return std::make_unique<JniHostCalls>(vm);
}

bool installHostCalls(JNIEnv* env) {
    auto calls = JniHostCalls::fromEnv(env);
    if (!calls) return false;
    bridge::setHostCalls(std::move(calls));
    return true;
}

HostCallResult JniHostCalls::callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const std::string& text) {
    JNIEnv* env = nullptr;
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        eng::logTagged("jni", "no Java environment on this thread; %s not called", method.c_str());
        return HostCallResult::Failed;
    }
    // The one text goes in as a java.lang.String and nothing comes back: a method with any
    // other signature cannot be called this way (passing a string where it expects an int, say,
    // would corrupt the VM), so there is no such method to call.
    if (signature != "(Ljava/lang/String;)V") return HostCallResult::NotFound;

    jclass cls = env->FindClass(classPath.c_str());
    if (!cls) {
        clearException(env);  // NoClassDefFoundError
        return HostCallResult::NotFound;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        clearException(env);  // NoSuchMethodError
        env->DeleteLocalRef(cls);
        return HostCallResult::NotFound;
    }
    jstring arg = env->NewStringUTF(text.c_str());
    if (!arg) {
        clearException(env);  // OutOfMemoryError
        env->DeleteLocalRef(cls);
        return HostCallResult::Failed;
    }
    env->CallStaticVoidMethod(cls, id, arg);
    bool threw = clearException(env);
    env->DeleteLocalRef(arg);
    env->DeleteLocalRef(cls);
    if (threw) eng::logTagged("jni", "%s.%s threw", classPath.c_str(), method.c_str());
    return threw ? HostCallResult::Failed : HostCallResult::Called;
}

}  // namespace host::jni
