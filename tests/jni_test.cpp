// The JNI host facility against a real VM: the JDK's libjvm started in this process, with a small
// Java host class (tests/java, compiled at build time) that records what it receives.
#include <gtest/gtest.h>

#ifdef FROSTELLA_HAVE_JNI

#include <jni.h>

#include <string>

#include "activities/spa/Spa.h"
#include "bridge/HostCalls.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "host/jni/AndroidEntry.h"
#include "host/jni/JniHostCalls.h"
#include "plugins/Ads.h"
#include "plugins/Rating.h"
#include "plugins/Social.h"
#include "screens/SettingsOverlay.h"
#include "state/GameState.h"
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

// As the Android host starts the game: the activity's Java code calls the native entry, which gets
// the VM's environment; the plug-ins are the null ones; the share of an activity's settings
// overlay reaches the activity's static Java method.
TEST_F(Jni, NativeEntryCalledFromJavaInstallsTheHostCallsAndAShareReachesTheActivity) {
    app::resetSharedState();
    plugin::Ads::reset();
    plugin::Rating::use(nullptr);
    plugin::Social::use(nullptr);
    eng::KeyValueStore::get().open(engine.dataDir() + "/store.json");

    jclass cls = env->FindClass(bridge::kHostActivityClass);
    ASSERT_NE(cls, nullptr);
    const char* signature = "(Ljava/lang/String;Ljava/lang/String;)V";
    JNINativeMethod entry{const_cast<char*>("nativeInit"), const_cast<char*>(signature),
                          reinterpret_cast<void*>(&Java_org_frostella_game_AppActivity_nativeInit)};
    ASSERT_EQ(env->RegisterNatives(cls, &entry, 1), JNI_OK);
    // The activity's files directory; the content stays where the build put it (null).
    const std::string filesDir = engine.dataDir() + "/files";
    jstring writable = env->NewStringUTF(filesDir.c_str());
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "nativeInit", signature), writable,
                              nullptr);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(writable);
    env->DeleteLocalRef(cls);
    EXPECT_EQ(eng::FileUtils::get().writableDir(), filesDir);

    auto* calls = dynamic_cast<host::jni::JniHostCalls*>(&bridge::hostCalls());
    ASSERT_NE(calls, nullptr) << "the native entry did not install the JNI host calls";
    EXPECT_EQ(calls->resolvedCount(), 1u);  // the share method, looked up by the entry
    eng::Application* application = eng::Application::getInstance();
    ASSERT_NE(application, nullptr);
    ASSERT_TRUE(application->applicationDidFinishLaunching());
    EXPECT_EQ(plugin::Ads::version(), "null");

    whichCurrenLevel = 1;
    eng::Director::get().replaceScene(Spa_View::createScene());
    engine.frames(1);
    auto tap = [&](eng::Node* item) {
        eng::Vec2 p = item->getParent()->convertToWorldSpace(item->getPosition());
        engine.tap(p.x, p.y);
    };
    tap(spa_setting->settingButton);
    engine.seconds(1.8);
    tap(spa_setting->shareButton);
    engine.seconds(1.0);
    EXPECT_EQ(takeReceived(env), "ScreenShot.png");
    EXPECT_TRUE(eng::FileUtils::exists(filesDir + "/ScreenShot.png"));  // where Java looks
    EXPECT_EQ(calls->resolvedCount(), 1u);                              // looked up once
}

TEST_F(Jni, NativeEntryWithoutAVmStillStartsTheGameWithTheNullHost) {
    JNIEnv* none = nullptr;
    EXPECT_FALSE(host::jni::appInit(none));
    EXPECT_NE(eng::Application::getInstance(), nullptr);
    EXPECT_EQ(bridge::shareScreenShot(), HostCallResult::NotFound);
}

#else

TEST(Jni, NeedsAJdk) { GTEST_SKIP() << "built without a JDK: the JNI host facility is not built"; }

#endif
