#pragma once
// Calls into the host application's static methods (HostTable lists them). A method the host
// does not offer is skipped without a message. Main thread only.

#include <string>

struct HostMethodKey;

class HostBridge {
public:
    /// Analytics event "umengOnEventValue"(category, event, value, 0).
    static void onEventValue(const std::string& category, const std::string& event, const std::string& value);
    /// Same, with the value written as decimal text.
    static void onEventValue(const std::string& category, const std::string& event, int value);
    /// "GoogleShowInterstitial": 0 pause dialog, 1 after a won level, 2 after a lost level.
    static void showInterstitial(int kind);
    static void removeBanner();
    static void showBanner();
    static void like();
    static void share();
    static void onlineService();
    /// "GoogleExitGame": the host decides whether and how the application ends.
    static void exitGame();
    static void playVideoAD();
    /// "GetVideoADPlayStatus"; 0 when the host does not offer it.
    static int getVideoADPlayStatus();

    /// A "()V" method; false when it is missing.
    static bool callVoid(const HostMethodKey& method);
    /// A "(III)I" method; 0 when it is missing.
    static int callIntIII(const HostMethodKey& method, int a, int b, int c);
};

// The ad plug-in functions the library exports for the host; the game itself calls none of them.
extern "C" {
void ShowAds();
void HideAds();
void ShowMoreAds();
void onBackPressed();
void AddAchivment();
void PlayerRequestSignIn();
void showAchieveMent();
int HandleGooglePlayMessage(int a, int b, int c);
int HandleAdsMessage(int a, int b, int c);
}
