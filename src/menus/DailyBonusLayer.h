#pragma once
// The daily bonus panel: asks the time service for the current time, works out the reached day
// of a seven-day cycle from it and the save data, shows the seven days with their coins and lets
// the player collect every reached day not collected yet. A screen shows it by creating it and
// adding it on top of itself; it removes itself when closed, when nothing is left to collect and
// one second after a failed request.
//
// Lifetime: owned by its parent. A pending time request retains the dialog until its callback has
// run, so the callback stays safe even when the dialog was removed meanwhile.

#include "widgets/BaseDialogLayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {
class HttpClient;
class HttpResponse;
class Node;
class Sprite;
} // namespace tw
class BaseButton;

class DailyBonusLayer : public BaseDialogLayer {
public:
    static constexpr int kCollectBtn = 0;
    static constexpr int kCloseBtn = 1;
    static constexpr int kDays = 7;
    /// Path of the time service on its server.
    static constexpr const char* kTimePath = "/apps/time.php";
    /// Longest answer looked at; the time must lie within it.
    static constexpr std::size_t kMaxAnswerChars = 64;

    /// A panel that asks the time service at `timeServer` ("http://host:port", trailing '/' dropped);
    /// empty means no service, and the panel then behaves as for a failed request. nullptr when
    /// init fails.
    static DailyBonusLayer* create(const std::string& timeServer);
    /// Dim colour layer; the time request goes out on the next frame.
    bool init() override;
    /// The pictures of the bar shown while the answer is awaited (or failed): the map's, preloaded
    /// with it.
    static std::vector<std::string> loadingPictures();
    /// Every picture the panel may show, preloaded as its request goes out.
    static std::vector<std::string> panelPictures();

    /// The base address this panel asks (as given, without trailing '/').
    const std::string& getTimeServer() const { return timeServer_; }

    /// The latest time an answer may name (the end of the year 9999): times are 64-bit.
    static constexpr int64_t kMaxServerTime = 253402300799;
    /// An answer further than this beyond the device's clock is not stored: one wrong answer would
    /// otherwise hold the bonus until that day came.
    static constexpr int64_t kMaxAhead = 2 * 86400;
    /// The server time at the start of `text` (white space skipped, a positive decimal number up to
    /// kMaxServerTime followed by the end or a non-digit, within kMaxAnswerChars); -1 when there is
    /// none.
    static int64_t parseServerTime(const std::string& text);

    /// Outcome of the day rule for one visit.
    struct DayResult {
        int64_t lastTimestamp; ///< what to store as "last_timestamp"
        int rewardIndex;       ///< the reached day, 1..7
        bool restart;          ///< the cycle starts over: "get_reward" is cleared
    };
    /// The day rule: from the stored time and day and the server time `now`.
    static DayResult computeDay(int64_t last, int rewardIndex, int64_t now);
    /// True when the save data shows the reached day collected on the UTC calendar day of `now`
    /// (the device's clock), so there is nothing to offer without asking the service.
    static bool isCollectedToday(int64_t now);

    /// Sends the time request (runs once, on the frame after init) and shows the loading bar.
    void requestData(float dt);
    /// Completion of the time request, on the main thread.
    void httpCallBack(tw::HttpClient* client, tw::HttpResponse* response);
    /// Applies the day rule for server time `now`, saves it and builds the panel (or closes
    /// when nothing is left to collect).
    void showDailyBonus(int64_t now);
    /// ID 0 collects every reached uncollected day, ID 1 closes.
    void pressBtn(BaseButton* button);
    /// Removes `node` from its parent (an action callback).
    void releaseNode(tw::Node* node);

    /// The panel, null until shown.
    tw::Sprite* getPanel() const { return panel_; }
    /// The loading bar, null before the request.
    tw::Sprite* getLoadingBar() const { return loadingBar_; }
    BaseButton* getButton(int id) const;
    /// The slot of day d (1..7), null until shown.
    tw::Sprite* getSlot(int day) const;

private:
    std::string timeServer_;
    /// The failure picture replaces the loading text; the dialog goes after 1 s.
    void showFailure();

    tw::Sprite* panel_ = nullptr;
    tw::Sprite* loadingBar_ = nullptr;
    BaseButton* buttons_[2] = {nullptr, nullptr};
    tw::Sprite* slots_[kDays + 1] = {};
    bool requested_ = false;
};
