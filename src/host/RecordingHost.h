#pragma once
// A host for headless runs and tests: registers every static method of the host table and
// records each call with its arguments. It unregisters them when destroyed.
// "GetVideoADPlayStatus" returns what setVideoPlayStatus last set (0 at first);
// "HandleGooglePlayMessage" and "HandleAdsMessage" return setIntResult's value (0 at first).

#include "engine/platform/HostBridge.h"

#include <string>
#include <vector>

class RecordingHost {
public:
    struct Call {
        std::string method;
        std::vector<tw::HostValue> args;
        /// Readable form: "umengOnEventValue DailyBonus network Request 0", "GoogleRemoveBanner".
        std::string text() const;
    };

    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    const std::vector<Call>& calls() const { return calls_; }
    /// text() of every call, oldest first.
    std::vector<std::string> callTexts() const;
    /// How many calls went to `method`.
    int count(const std::string& method) const;
    void clear() { calls_.clear(); }
    void setVideoPlayStatus(int status) { videoStatus_ = status; }
    void setIntResult(int value) { intResult_ = value; }

private:
    std::vector<Call> calls_;
    int videoStatus_ = 0;
    int intResult_ = 0;
};
