// The bridge to the host's static methods: lookups by class, name and signature, calls with ints
// and strings, local references freed.

#include "engine/platform/HostBridge.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw;

namespace {

const char* kHostClass = "org/example/Host";
const char* kPluginClass = "org/example/Plugin";
// Three strings and an int, with no result. The signature is part of the lookup key, so
// registration and lookup both use this constant.
const char* kEventSig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";

// The runtime is a singleton, so registrations are cleared before and after each test, and
// TearDown checks that the test freed its references.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostRuntime::instance().unregisterAll();
        setLogToStderr(false);
        setLogSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // Registered callables capture locals of the test body by reference, so none may stay
        // callable once the test is over.
        HostRuntime::instance().unregisterAll();
        // The sink captures this fixture and has to be removed before the fixture is destroyed.
        setLogSink({});
        setLogToStderr(true);
        EXPECT_EQ(HostRuntime::instance().liveLocalRefs(), 0u) << "a local reference leaked";
    }
    HostRuntime& rt() { return HostRuntime::instance(); }

    // What the game's bridge does for an analytics event: look up, make strings, call, free all.
    bool sendEvent(const std::string& category, const std::string& event, const std::string& value) {
        HostMethodInfo info;
        // A failed lookup makes no reference, so returning here leaves nothing to free.
        if (!HostRuntime::getStaticMethodInfo(info, kHostClass, "umengOnEventValue", kEventSig)) return false;
        HostRef a = info.env->newStringUTF(category);
        HostRef b = info.env->newStringUTF(event);
        HostRef c = info.env->newStringUTF(value);
        info.env->callStaticVoidMethod(info, {a, b, c, 0});
        info.env->deleteLocalRef(a);
        info.env->deleteLocalRef(b);
        info.env->deleteLocalRef(c);
        // The class reference from the lookup counts as a local reference too, just like the three
        // strings.
        info.env->deleteLocalRef(info.classID);
        return true;
    }
    std::vector<std::string> log;
};

TEST_F(HostBridgeTest, LookupNeedsClassNameAndSignatureToMatch) {
    int calls = 0;
    ASSERT_TRUE(rt().registerStaticMethod("a/B", "go", "(I)V", [&](const std::vector<HostValue>&) {
        ++calls;
        // The callable returns a value even for a void signature.
        return 0;
    }));
    struct {
        const char* cls;
        const char* name;
        const char* sig;
        // The cases differ from the registered method in one part at a time: class, letter case of
        // the name, parameters, result type.
        bool found;
    } cases[] = {{"a/B", "go", "(I)V", true}, {"a/C", "go", "(I)V", false}, {"a/B", "Go", "(I)V", false},
                 {"a/B", "go", "()V", false}, {"a/B", "go", "(I)I", false}, {"", "", "", false}};
    for (auto& c : cases) {
        HostMethodInfo info;
        EXPECT_EQ(HostRuntime::getStaticMethodInfo(info, c.cls, c.name, c.sig), c.found)
            << c.cls << " " << c.name << c.sig;
        if (c.found) {
            EXPECT_NE(info.env, nullptr);
            EXPECT_NE(info.classID, nullptr);
            info.env->deleteLocalRef(info.classID);
        } else {
            EXPECT_EQ(info.env, nullptr);
            EXPECT_EQ(info.classID, nullptr); // a failed lookup makes no reference
        }
    }
    // Looking a method up must not run it.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.empty()) << "a missing method is skipped without a message";
}

TEST_F(HostBridgeTest, ArgumentsArriveInOrderAndResultsComeBack) {
    std::vector<HostValue> got;
    rt().registerStaticMethod(kHostClass, "umengOnEventValue", kEventSig,
                              [&](const std::vector<HostValue>& a) {
                                  got = a;
                                  return 0;
                              });
    rt().registerStaticMethod(
        kPluginClass, "HandleAdsMessage", "(III)I", [](const std::vector<HostValue>& a) {
            // Each argument gets its own decimal place, so 1, 2, 3 gives 123 and any swap would
            // show in the result.
            return std::get<int>(a[0]) * 100 + std::get<int>(a[1]) * 10 + std::get<int>(a[2]);
        });
    ASSERT_TRUE(sendEvent("DailyBonus", "network", "Request"));
    // The strings arrive as text, not as references, so they can still be read here after
    // sendEvent has freed the references.
    EXPECT_EQ(got, (std::vector<HostValue>{std::string("DailyBonus"), std::string("network"),
                                           std::string("Request"), 0}));

    HostMethodInfo info;
    ASSERT_TRUE(HostRuntime::getStaticMethodInfo(info, kPluginClass, "HandleAdsMessage", "(III)I"));
    EXPECT_EQ(info.env->callStaticIntMethod(info, {1, 2, 3}), 123);
    info.env->deleteLocalRef(info.classID);
}

TEST_F(HostBridgeTest, MismatchedCallsAreSkippedWithALogLine) {
    int calls = 0;
    rt().registerStaticMethod("a/B", "take", "(ILjava/lang/String;)V", [&](const std::vector<HostValue>&) {
        ++calls;
        return 0;
    });
    HostMethodInfo info;
    ASSERT_TRUE(HostRuntime::getStaticMethodInfo(info, "a/B", "take", "(ILjava/lang/String;)V"));
    HostRef s = rt().newStringUTF("x");
    HostRef dead = rt().newStringUTF("y");
    // Freed before the table below is built, so the variable still holds a handle but the runtime
    // no longer knows it.
    rt().deleteLocalRef(dead);
    std::vector<std::vector<HostArg>> bad = {{},                // too few
                                             {1, s, 2},         // too many
                                             {s, 1},            // swapped types
                                             {1, 2},            // an int where a string belongs
                                             {1, dead},         // a freed string
                                             {1, info.classID}, // a class is not a string
                                             {1, HostRef{nullptr}}};
    // Every entry is refused before the callable runs and costs one log line.
    for (auto& args : bad) rt().callStaticVoidMethod(info, args);
    EXPECT_EQ(rt().callStaticIntMethod(info, {1, s}), 0); // wrong result type
    EXPECT_EQ(calls, 0);
    // Seven bad argument lists and one call with the wrong result type make eight lines.
    EXPECT_EQ(log.size(), bad.size() + 1);
    // A correct call still works afterwards, so the refusals have harmed neither the method info
    // nor the string.
    rt().callStaticVoidMethod(info, {1, s});
    EXPECT_EQ(calls, 1);
    rt().deleteLocalRef(s);
    rt().deleteLocalRef(info.classID);
}

TEST_F(HostBridgeTest, LocalReferencesAreCounted) {
    EXPECT_EQ(rt().liveLocalRefs(), 0u);
    HostRef a = rt().newStringUTF("héllo 你好");
    // An empty string still gets a reference of its own, which counts and has to be freed.
    HostRef b = rt().newStringUTF("");
    EXPECT_EQ(rt().liveLocalRefs(), 2u);
    EXPECT_EQ(rt().getStringUTFChars(a), "héllo 你好");
    rt().deleteLocalRef(a);
    EXPECT_EQ(rt().liveLocalRefs(), 1u);
    // Reading a freed reference gives an empty string and adds no log line; the single line
    // counted below comes from the second delete.
    EXPECT_EQ(rt().getStringUTFChars(a), "");
    rt().deleteLocalRef(a); // twice: logged, nothing else happens
    EXPECT_EQ(log.size(), 1u);
    rt().deleteLocalRef(nullptr);
    rt().deleteLocalRef(b);
    // Neither the repeated delete nor the null one changed the count, so freeing b brings it from
    // one to exactly zero.
    EXPECT_EQ(rt().liveLocalRefs(), 0u);
}

TEST_F(HostBridgeTest, BadSignaturesAreRefusedAndMethodsCanGo) {
    auto fn = [](const std::vector<HostValue>&) { return 0; };
    // These cover missing parts, an unsupported long or object parameter, a string result and
    // trailing text after the result type.
    for (const char* sig :
         {"", "V", "()", "(I)", "(J)V", "(Ljava/lang/Object;)V", "()Ljava/lang/String;", "(I)VV"})
        EXPECT_FALSE(rt().registerStaticMethod("a/B", "m", sig, fn)) << sig;
    // The signature is fine here; it is the empty callable that gets refused.
    EXPECT_FALSE(rt().registerStaticMethod("a/B", "m", "()V", HostMethod{}));

    ASSERT_TRUE(rt().registerStaticMethod("a/B", "m", "()V", fn));
    HostMethodInfo stale;
    ASSERT_TRUE(HostRuntime::getStaticMethodInfo(stale, "a/B", "m", "()V"));
    rt().unregisterStaticMethod("a/B", "m", "()V");
    HostMethodInfo info;
    EXPECT_FALSE(HostRuntime::getStaticMethodInfo(info, "a/B", "m", "()V"));
    // The call checks the registry again instead of relying on the earlier lookup, so an outdated
    // info is harmless to call.
    rt().callStaticVoidMethod(stale); // looked up before it went: skipped
    // Unregistering the method does not free the class reference the caller got from the lookup.
    rt().deleteLocalRef(stale.classID);

    // Re-registering replaces the callable.
    int which = 0;
    rt().registerStaticMethod("a/B", "r", "()I", [&](const std::vector<HostValue>&) { return which = 1; });
    rt().registerStaticMethod("a/B", "r", "()I", [&](const std::vector<HostValue>&) { return which = 2; });
    ASSERT_TRUE(HostRuntime::getStaticMethodInfo(info, "a/B", "r", "()I"));
    // A result of 2 can come only from the second callable.
    EXPECT_EQ(rt().callStaticIntMethod(info), 2);
    rt().deleteLocalRef(info.classID);
}

} // namespace
