// The JNI host facility against a real VM: the JDK's libjvm started in this process, with a small
// Java host class (tests/java, compiled at build time) that records what it receives.
#include <gtest/gtest.h>

#ifdef FROSTELLA_HAVE_JNI

#include <jni.h>

#include <string>

#include "bridge/HostCalls.h"
#include "host/jni/JniHostCalls.h"
#include "support/TestEngine.h"

// The VM handles its own signals (it uses SIGSEGV on purpose) and never frees everything it
// allocates; the sanitizers must let it.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

using bridge::HostCallResult;

// One VM per process: a VM cannot be created again after it is destroyed.
JNIEnv* vmEnv() {
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + FROSTELLA_JNI_CLASS_DIR;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave SIGINT/SIGTERM to us
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* e = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args) != JNI_OK)
            return static_cast<JNIEnv*>(nullptr);
        return e;
    }();
    return env;
}

// What the Java host class received since the last call, joined with '|'.
std::string takeReceived(JNIEnv* env) {
    jclass cls = env->FindClass("org/frostella/game/AppActivity");
    if (!cls) return "<no class>";
    jmethodID id = env->GetStaticMethodID(cls, "takeReceived", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(cls);
    return out;
}

class Jni : public testing::Test {
protected:
    void SetUp() override {
        env = vmEnv();
        ASSERT_NE(env, nullptr) << "the VM did not start";
        takeReceived(env);
    }
    void TearDown() override { bridge::setHostCalls(nullptr); }
    JNIEnv* env = nullptr;
    test::TestEngine engine;
};

}  // namespace

TEST_F(Jni, ShareCallPassesTheBareFileNameToTheHostMethod) {
    ASSERT_TRUE(host::jni::installHostCalls(env));
    EXPECT_EQ(bridge::shareScreenShot(), HostCallResult::Called);
    EXPECT_EQ(takeReceived(env), "ScreenShot.png");
    auto host = engine.journal("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["arg"], "ScreenShot.png");
    EXPECT_EQ(host[0]["result"], "called");

    // Text beyond ASCII arrives unchanged.
    EXPECT_EQ(bridge::callHost(bridge::kHostActivityClass, bridge::kShareMethod,
                               bridge::kShareSignature, "Schnee \xE2\x9D\x84.png"),
              HostCallResult::Called);
    EXPECT_EQ(takeReceived(env), "Schnee \xE2\x9D\x84.png");
}

TEST_F(Jni, MissingClassMethodOrSignatureCallsNothingAndLeavesNoException) {
    host::jni::JniHostCalls calls(nullptr);
    EXPECT_EQ(calls.callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                               bridge::kShareSignature, "x"),
              HostCallResult::Failed);  // no VM

    auto jni = host::jni::JniHostCalls::fromEnv(env);
    ASSERT_TRUE(jni);
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
    } cases[] = {
        {"org/frostella/game/NoSuchActivity", bridge::kShareMethod, bridge::kShareSignature},
        {"org.frostella.game.AppActivity", bridge::kShareMethod, bridge::kShareSignature},
        {bridge::kHostActivityClass, "NoSuchMethod", bridge::kShareSignature},
        {bridge::kHostActivityClass, bridge::kShareMethod, "(I)V"},  // would take an int
        {bridge::kHostActivityClass, "takeReceived", "()Ljava/lang/String;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jni->callStatic(c.cls, c.method, c.signature, "ScreenShot.png"),
                  HostCallResult::NotFound)
            << c.cls << "." << c.method << c.signature;
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_EQ(takeReceived(env), "");
}

TEST_F(Jni, HostMethodThatThrowsFailsAndTheNextCallWorks) {
    auto jni = host::jni::JniHostCalls::fromEnv(env);
    testing::internal::CaptureStderr();  // ExceptionDescribe prints the stack trace
    EXPECT_EQ(jni->callStatic(bridge::kHostActivityClass, "ShareImageFailing",
                              bridge::kShareSignature, "ScreenShot.png"),
              HostCallResult::Failed);
    std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("the host refused ScreenShot.png"), std::string::npos) << trace;
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(jni->callStatic(bridge::kHostActivityClass, bridge::kShareMethod,
                              bridge::kShareSignature, "ScreenShot.png"),
              HostCallResult::Called);
    EXPECT_EQ(takeReceived(env), "ScreenShot.png");
}

#else

TEST(Jni, NeedsAJdk) { GTEST_SKIP() << "built without a JDK: the JNI host facility is not built"; }

#endif
