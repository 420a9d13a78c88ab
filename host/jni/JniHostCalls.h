// The host-call facility over JNI, for the Android host (and for a desktop JVM in tests).
//
// A method is looked up once: the class by its slash-separated path (FindClass), kept as a
// global reference (NewGlobalRef), and the static method by name and signature
// (GetStaticMethodID); later calls reuse both. resolve() does it ahead of time, and the native
// entry does it for the share method on the thread Java called it from, because only there does
// FindClass see the app's own classes (on a thread the native side attached itself, FindClass
// uses the system class loader and finds none of them). A lookup that fails is not kept, so a
// class loaded later is found by a later call.
//
// callStatic() makes a Java string of the text (NewStringUTF), calls the method
// (CallStaticVoidMethod) and releases the string (DeleteLocalRef). After each JNI call that can
// throw, a pending Java exception is printed (ExceptionDescribe) and cleared, so the next call
// starts clean. Only the signature "(Ljava/lang/String;)V" can be called (any other is
// NotFound). The text ends at its first NUL and is passed as modified UTF-8, which equals UTF-8
// for every character outside the supplementary planes.
//
// The environment is looked up from the VM at each call, on the calling thread, which the host
// has attached (the engine's main thread); an unattached thread gets Failed, not a crash.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/HostCalls.h"

namespace host::jni {

class JniHostCalls : public bridge::HostCalls {
  public:
    explicit JniHostCalls(JavaVM* vm) : vm_(vm) {}
    // Deletes the global class references when this thread has an environment (at process end
    // the VM may be gone: they are then left to it).
    ~JniHostCalls() override;
    JniHostCalls(const JniHostCalls&) = delete;
    JniHostCalls& operator=(const JniHostCalls&) = delete;

    // From the environment the host passed to the native entry; null when it has no VM.
    static std::unique_ptr<JniHostCalls> fromEnv(JNIEnv* env);

    // Looks the method up now with this environment and keeps it; NotFound when it is missing.
    bridge::HostCallResult resolve(JNIEnv* env, const std::string& classPath,
                                   const std::string& method, const std::string& signature);

    bridge::HostCallResult callStatic(const std::string& classPath, const std::string& method,
                                      const std::string& signature,
                                      const std::string& text) override;

    // Methods looked up and kept so far.
    std::size_t resolvedCount() const { return methods_.size(); }

  private:
    struct Method {
        std::string classPath, name, signature;
        jclass cls;  // global reference
        jmethodID id;
    };
    const Method* lookup(JNIEnv* env, const std::string& classPath, const std::string& method,
                         const std::string& signature);

    JavaVM* vm_;
    std::vector<Method> methods_;
};

// Makes JNI the game's host-call facility and looks up the share method with this environment;
// false (and nothing changed) without a VM. A missing share method is logged, not fatal: the
// share then does nothing, as with any host that lacks it.
bool installHostCalls(JNIEnv* env);

}  // namespace host::jni
