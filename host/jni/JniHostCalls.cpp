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

// The one text goes in as a java.lang.String and nothing comes back: a method with any other
// signature cannot be called this way (passing a string where it expects an int, say, would
// corrupt the VM), so there is no such method to call.
bool callable(const std::string& signature) { return signature == "(Ljava/lang/String;)V"; }

}  // namespace

JniHostCalls::~JniHostCalls() {
    JNIEnv* env = nullptr;
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env)
        return;
    for (const Method& m : methods_) env->DeleteGlobalRef(m.cls);
}

std::unique_ptr<JniHostCalls> JniHostCalls::fromEnv(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) return nullptr;
    return std::make_unique<JniHostCalls>(vm);
}

const JniHostCalls::Method* JniHostCalls::lookup(JNIEnv* env, const std::string& classPath,
                                                 const std::string& method,
                                                 const std::string& signature) {
    for (const Method& m : methods_)
        if (m.classPath == classPath && m.name == method && m.signature == signature) return &m;
    jclass local = env->FindClass(classPath.c_str());
    if (!local) {
        clearException(env);  // NoClassDefFoundError
        return nullptr;
    }
    jmethodID id = env->GetStaticMethodID(local, method.c_str(), signature.c_str());
    if (!id) {
        clearException(env);  // NoSuchMethodError
        env->DeleteLocalRef(local);
        return nullptr;
    }
    // A method id stays valid while its class is loaded, which the global reference ensures.
    auto cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!cls) {
        clearException(env);  // OutOfMemoryError
        return nullptr;
    }
    methods_.push_back({classPath, method, signature, cls, id});
    return &methods_.back();
}

HostCallResult JniHostCalls::resolve(JNIEnv* env, const std::string& classPath,
                                     const std::string& method, const std::string& signature) {
    if (!env || !callable(signature)) return HostCallResult::NotFound;
    return lookup(env, classPath, method, signature) ? HostCallResult::Called
                                                     : HostCallResult::NotFound;
}

HostCallResult JniHostCalls::callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const std::string& text) {
    JNIEnv* env = nullptr;
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        eng::logTagged("jni", "no Java environment on this thread; %s not called", method.c_str());
        return HostCallResult::Failed;
    }
    if (!callable(signature)) return HostCallResult::NotFound;
    const Method* m = lookup(env, classPath, method, signature);
    if (!m) return HostCallResult::NotFound;
    jstring arg = env->NewStringUTF(text.c_str());
    if (!arg) {
        clearException(env);  // OutOfMemoryError
        return HostCallResult::Failed;
    }
    env->CallStaticVoidMethod(m->cls, m->id, arg);
    bool threw = clearException(env);
    env->DeleteLocalRef(arg);
    if (threw) eng::logTagged("jni", "%s.%s threw", classPath.c_str(), method.c_str());
    return threw ? HostCallResult::Failed : HostCallResult::Called;
}

bool installHostCalls(JNIEnv* env) {
    auto calls = JniHostCalls::fromEnv(env);
    if (!calls) return false;
    if (calls->resolve(env, bridge::kHostActivityClass, bridge::kShareMethod,
                       bridge::kShareSignature) != HostCallResult::Called)
        eng::logTagged("jni", "%s.%s%s not found; sharing will do nothing",
                       bridge::kHostActivityClass, bridge::kShareMethod, bridge::kShareSignature);
    bridge::setHostCalls(std::move(calls));
    return true;
}

}  // namespace host::jni
