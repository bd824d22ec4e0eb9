// The recording host the scene tests use: it offers every method of the host table while it
// lives, records the game bridge's calls and answers with the results it was given.

#include "host/RecordingHost.h"
#include "host/HostBridge.h"
#include "host/HostTable.h"

#include "engine/platform/HostBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tw::HostMethodInfo;
using tw::HostRuntime;

namespace {

bool offered(const HostMethodKey& m) {
    HostMethodInfo info;
    if (!HostRuntime::getStaticMethodInfo(info, m.classPath, m.name, m.signature)) return false;
    info.env->deleteLocalRef(info.classID);
    return true;
}

TEST(RecordingHostTest, OffersEveryMethodAndRecordsCalls) {
    HostRuntime::instance().unregisterAll();
    {
        RecordingHost host;
        for (const HostMethodKey& m : HostTable::all()) EXPECT_TRUE(offered(m)) << m.name;

        HostBridge::onEventValue("Levels", "level", 3);
        HostBridge::showInterstitial(2);
        EXPECT_EQ(HostBridge::getVideoADPlayStatus(), 0);
        host.setVideoPlayStatus(3);
        EXPECT_EQ(HostBridge::getVideoADPlayStatus(), 3);
        host.setIntResult(7);
        EXPECT_EQ(HandleGooglePlayMessage(1, 2, 3), 7);
        ShowAds();

        EXPECT_EQ(host.callTexts(),
                  (std::vector<std::string>{"umengOnEventValue Levels level 3 0", "GoogleShowInterstitial 2",
                                            "GetVideoADPlayStatus", "GetVideoADPlayStatus",
                                            "HandleGooglePlayMessage 1 2 3", "ShowAds"}));
        EXPECT_EQ(host.count("GetVideoADPlayStatus"), 2);
        host.clear();
        EXPECT_TRUE(host.calls().empty());
    }
    // Once the recording host is gone its methods are too: calls are skipped.
    for (const HostMethodKey& m : HostTable::all()) EXPECT_FALSE(offered(m)) << m.name;
    EXPECT_EQ(HostBridge::getVideoADPlayStatus(), 0);
    EXPECT_EQ(HostRuntime::instance().liveLocalRefs(), 0u) << "a local reference leaked";
}

} // namespace
