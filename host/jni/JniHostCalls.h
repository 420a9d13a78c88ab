// The host-call facility over JNI, for the Android host (and for a desktop JVM in tests).
//
// callStatic() looks the class up by its slash-separated path (FindClass) and the static method
// by name and signature (GetStaticMethodID); when both exist it makes a Java string of the text
// (NewStringUTF), calls the method (CallStaticVoidMethod) and releases the string and the class
// (DeleteLocalRef). Any Java exception on the way is printed (ExceptionDescribe) and cleared, so
// the next call starts clean. Only the signature "(Ljava/lang/String;)V" can be called (any
// other is NotFound). The text ends at its first NUL and is passed as modified UTF-8, which
// equals UTF-8 for every character outside the supplementary planes.
//
// The environment is looked up from the VM at each call, on the calling thread, which the host
// has attached (the engine's main thread); an unattached thread gets Failed, not a crash.
#pragma once

#include <jni.h>

#include <memory>

#include "bridge/HostCalls.h"

namespace host::jni {

class JniHostCalls : public bridge::HostCalls {
public:
    explicit JniHostCalls(JavaVM* vm) : vm_(vm) {}
    // From the environment the host passed to the native entry; null when it has no VM.
    static std::unique_ptr<JniHostCalls> fromEnv(JNIEnv* env);

    bridge::HostCallResult callStatic(const std::string& classPath, const std::string& method,
                                      const std::string& signature,
                                      const std::string& text) override;

private:
    JavaVM* vm_;
};

// Makes JNI the game's host-call facility; false (and nothing changed) without a VM.
bool installHostCalls(JNIEnv* env);

}  // namespace host::jni
