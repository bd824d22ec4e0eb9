/*
 * Builds the key list once, on the first call, and returns the same vector afterwards.
 * RecordingHost registers from this list, so a key added only to the header is not registered
 * there.
 */
#include "host/HostTable.h"

const std::vector<HostMethodKey>& HostTable::all() {
    static const std::vector<HostMethodKey> keys = {
        kOnEventValue,
        kShowInterstitial,
        kRemoveBanner,
        kShowBanner,
        kLike,
        kShare,
        kOnlineService,
        kExitGame,
        kPlayVideoAD,
        kGetVideoADPlayStatus,
        kShowAds,
        kHideAds,
        kShowMoreAds,
        kOnBackPressed,
        kAddAchivment,
        kPlayerRequestSignIn,
        kShowAchieveMent,
        kHandleGooglePlayMessage,
        kHandleAdsMessage,
    };
    return keys;
}
