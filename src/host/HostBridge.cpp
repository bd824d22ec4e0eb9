/*
 * Forwards calls to static methods of the host through one pattern: look the key up, call through
 * the runtime found, release the class reference. A failed lookup ends the call before the runtime
 * or the class is used. Methods without arguments or result share callVoid, and the exported C
 * functions at the end are thin wrappers over the same helpers.
 */
#include "host/HostBridge.h"

#include "host/HostTable.h"

#include "engine/platform/HostBridge.h"

using tw::HostMethodInfo;
using tw::HostRuntime;

namespace {
// Class path, name and signature together select the method. info may be used only after this
// returned true.
bool lookUp(HostMethodInfo& info, const HostMethodKey& m) {
    return HostRuntime::getStaticMethodInfo(info, m.classPath, m.name, m.signature);
}
} // namespace

bool HostBridge::callVoid(const HostMethodKey& method) {
    HostMethodInfo info;
    if (!lookUp(info, method)) return false;
    info.env->callStaticVoidMethod(info);
    // A successful lookup hands out a local class reference, as in JNI, so each path that gets
    // past the lookup has to delete it.
    info.env->deleteLocalRef(info.classID);
    return true;
}

int HostBridge::callIntIII(const HostMethodKey& method, int a, int b, int c) {
    HostMethodInfo info;
    if (!lookUp(info, method)) return 0;
    // The host's result is passed on unchanged, so a 0 can be its own answer as well as a missing
    // method.
    int r = info.env->callStaticIntMethod(info, {a, b, c});
    info.env->deleteLocalRef(info.classID);
    return r;
}

void HostBridge::onEventValue(const std::string& category, const std::string& event,
                              const std::string& value) {
    HostMethodInfo info;
    if (!lookUp(info, HostTable::kOnEventValue)) return;
    HostRuntime* env = info.env;
    tw::HostRef c = env->newStringUTF(category);
    tw::HostRef e = env->newStringUTF(event);
    tw::HostRef v = env->newStringUTF(value);
    // The last argument fills the int that ends the method's signature, after the three strings.
    env->callStaticVoidMethod(info, {c, e, v, 0});
    env->deleteLocalRef(c);
    env->deleteLocalRef(e);
    env->deleteLocalRef(v);
    env->deleteLocalRef(info.classID);
}

void HostBridge::onEventValue(const std::string& category, const std::string& event, int value) {
    // std::to_string makes a std::string, so this picks the text overload and does not call
    // itself; 7 is sent as "7".
    onEventValue(category, event, std::to_string(value));
}

// Does its own lookup and call because callVoid passes no arguments and this method takes an int.
void HostBridge::showInterstitial(int kind) {
    HostMethodInfo info;
    if (!lookUp(info, HostTable::kShowInterstitial)) return;
    info.env->callStaticVoidMethod(info, {kind});
    info.env->deleteLocalRef(info.classID);
}

void HostBridge::removeBanner() {
    callVoid(HostTable::kRemoveBanner);
}
void HostBridge::showBanner() {
    callVoid(HostTable::kShowBanner);
}
void HostBridge::like() {
    callVoid(HostTable::kLike);
}
void HostBridge::share() {
    callVoid(HostTable::kShare);
}
void HostBridge::onlineService() {
    callVoid(HostTable::kOnlineService);
}
void HostBridge::exitGame() {
    callVoid(HostTable::kExitGame);
}
void HostBridge::playVideoAD() {
    callVoid(HostTable::kPlayVideoAD);
}

int HostBridge::getVideoADPlayStatus() {
    HostMethodInfo info;
    // PlayVideoADCallBck reads 0 as no outcome yet, so without this host method it goes on polling
    // until it is dismissed.
    if (!lookUp(info, HostTable::kGetVideoADPlayStatus)) return 0;
    int r = info.env->callStaticIntMethod(info);
    info.env->deleteLocalRef(info.classID);
    return r;
}

extern "C" {
// C linkage keeps these names unmangled, so they can be found by their plain names.
void ShowAds() {
    HostBridge::callVoid(HostTable::kShowAds);
}
void HideAds() {
    HostBridge::callVoid(HostTable::kHideAds);
}
void ShowMoreAds() {
    HostBridge::callVoid(HostTable::kShowMoreAds);
}
void onBackPressed() {
    HostBridge::callVoid(HostTable::kOnBackPressed);
}
void AddAchivment() {
    HostBridge::callVoid(HostTable::kAddAchivment);
}
void PlayerRequestSignIn() {
    HostBridge::callVoid(HostTable::kPlayerRequestSignIn);
}
void showAchieveMent() {
    HostBridge::callVoid(HostTable::kShowAchieveMent);
}
int HandleGooglePlayMessage(int a, int b, int c) {
    return HostBridge::callIntIII(HostTable::kHandleGooglePlayMessage, a, b, c);
}
int HandleAdsMessage(int a, int b, int c) {
    return HostBridge::callIntIII(HostTable::kHandleAdsMessage, a, b, c);
}
}
