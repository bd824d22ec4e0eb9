/*
 * Wraps static methods of the host's Java classes, JNI style. Each call looks the method up by
 * class, name and signature, returns quietly if the lookup fails, and otherwise invokes it and
 * frees the local class reference. callVoid and callIntIII carry the plain cases; methods with
 * other signatures repeat the same steps themselves.
 */
#include "host/HostBridge.h"

#include "engine/platform/HostBridge.h"

using tw::HostMethodInfo;
using tw::HostRuntime;

bool HostBridge::callVoid(const char* cls, const char* method) {
    HostMethodInfo info;
    if (!HostRuntime::getStaticMethodInfo(info, cls, method, "()V")) return false;
    info.env->callStaticVoidMethod(info);
    // Local references pile up while native code runs without returning to Java, so the class
    // reference from the lookup is released after each call.
    info.env->deleteLocalRef(info.classID);
    return true;
}

int HostBridge::callIntIII(const char* cls, const char* method, int a, int b, int c) {
    HostMethodInfo info;
    // The signature text must match the argument list below: three ints in, one int out. The
    // fallback 0 looks the same to the caller as a real 0 from the host.
    if (!HostRuntime::getStaticMethodInfo(info, cls, method, "(III)I")) return 0;
    int r = info.env->callStaticIntMethod(info, {a, b, c});
    info.env->deleteLocalRef(info.classID);
    return r;
}

void HostBridge::onEventValue(const std::string& category, const std::string& event,
                              const std::string& value) {
    HostMethodInfo info;
    if (!HostRuntime::getStaticMethodInfo(info, kHostClass, "umengOnEventValue",
                                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"))
        return;
    HostRuntime* env = info.env;
    // The strings are made only after the lookup succeeded, so the early return has nothing to
    // free. Each one is a further local reference and needs its own delete below.
    tw::HostRef c = env->newStringUTF(category);
    tw::HostRef e = env->newStringUTF(event);
    tw::HostRef v = env->newStringUTF(value);
    // The fixed 0 fills the final int of the signature.
    env->callStaticVoidMethod(info, {c, e, v, 0});
    env->deleteLocalRef(c);
    env->deleteLocalRef(e);
    env->deleteLocalRef(v);
    env->deleteLocalRef(info.classID);
}

void HostBridge::onEventValue(const std::string& category, const std::string& event, int value) {
    onEventValue(category, event, std::to_string(value));
}

void HostBridge::showInterstitial(int kind) {
    HostMethodInfo info;
    if (!HostRuntime::getStaticMethodInfo(info, kHostClass, "GoogleShowInterstitial", "(I)V")) return;
    info.env->callStaticVoidMethod(info, {kind});
    info.env->deleteLocalRef(info.classID);
}

void HostBridge::removeBanner() {
    callVoid(kHostClass, "GoogleRemoveBanner");
}
void HostBridge::showBanner() {
    callVoid(kHostClass, "GoogleShowBanner");
}
void HostBridge::like() {
    callVoid(kHostClass, "GoogleLike");
}
void HostBridge::share() {
    callVoid(kHostClass, "GoogleShare");
}
void HostBridge::onlineService() {
    callVoid(kHostClass, "umengOnlineService");
}
void HostBridge::exitGame() {
    callVoid(kHostClass, "GoogleExitGame");
}
void HostBridge::playVideoAD() {
    callVoid(kHostClass, "PlayVideoAD");
}

int HostBridge::getVideoADPlayStatus() {
    HostMethodInfo info;
    // The fallback 0 is the value PlayVideoADCallBck reads as "no outcome yet".
    if (!HostRuntime::getStaticMethodInfo(info, kHostClass, "GetVideoADPlayStatus", "()I")) return 0;
    int r = info.env->callStaticIntMethod(info);
    info.env->deleteLocalRef(info.classID);
    return r;
}

extern "C" {
// C linkage keeps these names unmangled, so they can be found by plain name. They address the ad
// plug-in's class instead of kHostClass, and the void ones drop callVoid's result.
void ShowAds() {
    HostBridge::callVoid(HostBridge::kAdPluginClass, "ShowAds");
}
void HideAds() {
    HostBridge::callVoid(HostBridge::kAdPluginClass, "HideAds");
}
void ShowMoreAds() {
    HostBridge::callVoid(HostBridge::kAdPluginClass, "ShowMoreAds");
}
void onBackPressed() {
    HostBridge::callVoid(HostBridge::kAdPluginClass, "onBackPressed");
}
void AddAchivment() {
    HostBridge::callVoid(HostBridge::kAdPluginClass, "AddAchivment");
}
void PlayerRequestSignIn() {
    HostBridge::callVoid(HostBridge::kAdPluginClass, "PlayerRequestSignIn");
}
void showAchieveMent() {
    HostBridge::callVoid(HostBridge::kAdPluginClass, "showAchieveMent");
}
int HandleGooglePlayMessage(int a, int b, int c) {
    return HostBridge::callIntIII(HostBridge::kAdPluginClass, "HandleGooglePlayMessage", a, b, c);
}
int HandleAdsMessage(int a, int b, int c) {
    return HostBridge::callIntIII(HostBridge::kAdPluginClass, "HandleAdsMessage", a, b, c);
}
}
