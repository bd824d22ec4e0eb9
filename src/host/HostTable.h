#pragma once
// The game's host interface: the host classes and every static method the game and the ad plug-in
// functions call, with their JNI-style signatures. The game's bridge calls through these keys, the
// desktop host offers them, and the recording host and the tests read the same list.

#include <vector>

/// One static method of the host: its class path, name and signature.
struct HostMethodKey {
    const char* classPath;
    const char* name;
    const char* signature;
};

class HostTable {
public:
    /// The host class of the game.
    static constexpr const char* kGameClass = "com/mossgate/tarnwick/Tarnwick";
    /// The host class of the advertisement plug-in.
    static constexpr const char* kAdPluginClass = "com/orbwell/ad/AdPluginJni";

    // The game's class.
    static constexpr HostMethodKey kOnEventValue{
        kGameClass, "umengOnEventValue", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"};
    static constexpr HostMethodKey kShowInterstitial{kGameClass, "GoogleShowInterstitial", "(I)V"};
    static constexpr HostMethodKey kRemoveBanner{kGameClass, "GoogleRemoveBanner", "()V"};
    static constexpr HostMethodKey kShowBanner{kGameClass, "GoogleShowBanner", "()V"};
    static constexpr HostMethodKey kLike{kGameClass, "GoogleLike", "()V"};
    static constexpr HostMethodKey kShare{kGameClass, "GoogleShare", "()V"};
    static constexpr HostMethodKey kOnlineService{kGameClass, "umengOnlineService", "()V"};
    static constexpr HostMethodKey kExitGame{kGameClass, "GoogleExitGame", "()V"};
    static constexpr HostMethodKey kPlayVideoAD{kGameClass, "PlayVideoAD", "()V"};
    static constexpr HostMethodKey kGetVideoADPlayStatus{kGameClass, "GetVideoADPlayStatus", "()I"};

    // The ad plug-in's class.
    static constexpr HostMethodKey kShowAds{kAdPluginClass, "ShowAds", "()V"};
    static constexpr HostMethodKey kHideAds{kAdPluginClass, "HideAds", "()V"};
    static constexpr HostMethodKey kShowMoreAds{kAdPluginClass, "ShowMoreAds", "()V"};
    static constexpr HostMethodKey kOnBackPressed{kAdPluginClass, "onBackPressed", "()V"};
    static constexpr HostMethodKey kAddAchivment{kAdPluginClass, "AddAchivment", "()V"};
    static constexpr HostMethodKey kPlayerRequestSignIn{kAdPluginClass, "PlayerRequestSignIn", "()V"};
    static constexpr HostMethodKey kShowAchieveMent{kAdPluginClass, "showAchieveMent", "()V"};
    static constexpr HostMethodKey kHandleGooglePlayMessage{kAdPluginClass, "HandleGooglePlayMessage",
                                                            "(III)I"};
    static constexpr HostMethodKey kHandleAdsMessage{kAdPluginClass, "HandleAdsMessage", "(III)I"};

    /// Every method above, the game's class first.
    static const std::vector<HostMethodKey>& all();
};
