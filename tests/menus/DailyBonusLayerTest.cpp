/*
 * Takes the daily-bonus dialog from its time request through the saved reward record to the
 * payout, with a fake HTTP transport in place of the network except in one test that uses a local
 * server. The day rule and the parsing of the time answer are checked by plain tables without a
 * fixture. The dialog tests write a save and set the transport's answer before opening the dialog,
 * because the request goes out on the first frame after it joins the scene. Outcomes are read from
 * the reloaded save, the posted messages and the recorded host calls as well as from the dialog's
 * nodes.
 */
#include "support/LevelLoopFixture.h"

#include "engine/base/Clock.h"
#include "engine/net/LocalHttpServer.h"

#include "menus/DailyBonusLayer.h"
#include "menus/HttpHelper.h"

#include "data/Localization.h"
#include "widgets/BaseButton.h"

#include "engine/backend/curl/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Backends.h"
#include "engine/scene/Layer.h"
#include "engine/ui/LabelAtlas.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

using tw::Point;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
// 2023-11-14 22:13:20 UTC; kNoon is noon of the same UTC day.
constexpr int64_t kBase = 1700000000;
// 1700000000 % 86400 is 80000, so the subtraction gives midnight, 1699920000, and noon is
// 1699963200. Noon leaves 12 hours on either side before the calendar day changes, and the cases
// below are laid out around that.
constexpr int64_t kNoon = kBase - kBase % kDay + 12 * kHour;

/// Answers every transfer with a fixed result and remembers the URLs and read time-outs it saw.
class FakeTransport : public tw::HttpTransport {
public:
    // Returns a copy of the current answer, the same for each transfer until answer() or fail()
    // replaces it. The lock covers the lists and the answer together, so a transfer on another
    // thread cannot see a half-written result.
    tw::HttpTransferResult perform(const tw::HttpTransfer& t) override {
        std::lock_guard<std::mutex> lock(mutex);
        urls.push_back(t.url);
        readTimeouts.push_back(t.readTimeoutSeconds);
        return result;
    }
    void answer(long status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex);
        // Starting from a fresh result drops the error text a previous fail() may have left.
        result = tw::HttpTransferResult{};
        // Completed says that the transfer itself ended, not that the status is good: the error
        // status case comes through here with 500.
        result.completed = true;
        result.statusCode = status;
        result.body.assign(body.begin(), body.end());
    }
    void fail(const std::string& error) {
        std::lock_guard<std::mutex> lock(mutex);
        result = tw::HttpTransferResult{};
        result.error = error;
    }
    std::mutex mutex;
    tw::HttpTransferResult result;
    // One entry per transfer in both lists, so the same index in urls and readTimeouts belongs to
    // the same request.
    std::vector<std::string> urls;
    std::vector<int> readTimeouts;
};

} // namespace

class DailyBonusLayerTest : public LevelLoopTest {
protected:
    void SetUp() override {
        LevelLoopTest::SetUp();
        savedTransport_ = tw::backends().http;
        transport = std::make_shared<FakeTransport>();
        // The fake has to be in place before a dialog sends its request. The previous transport is
        // kept so that TearDown can put it back, also after the test that installs the curl
        // transport.
        tw::backends().http = transport;
    }
    void TearDown() override {
        // The client goes first, while the transport it was used with is still installed, and the
        // next test does not inherit its pending requests or time-outs.
        tw::HttpClient::destroyInstance();
        tw::backends().http = savedTransport_;
        LevelLoopTest::TearDown();
    }

    /// The time service the dialogs made here ask.
    std::string timeServer = "http://time.test";
    // Takes effect at the next open(), which passes the address to the dialog; a dialog already
    // made keeps the one it was given.
    void setTimeServer(const std::string& url) { timeServer = url; }

    /// A save with the given daily-bonus record, collected days and coins.
    void saveWith(int64_t last, int index, const std::string& collected, int coins) {
        // The collected text is pasted unchanged between the braces of "get_reward", so it must be
        // a list of JSON members such as "1":1,"2":1 without a trailing comma. An empty string
        // gives an empty object, meaning no day collected.
        setSave(R"({"level":{"1":{"star":0}},"items":{"bomb":1,"find":1,"refresh":1,"time":1,"coin":)" +
                std::to_string(coins) + R"(},"reward":{"last_timestamp":)" + std::to_string(last) +
                R"(,"reward_index":)" + std::to_string(index) + R"(,"get_reward":{)" + collected + "}}}");
    }
    /// Opens the dialog on a holder layer, as a screen would, and waits for the time answer.
    DailyBonusLayer* open() {
        holder = tw::Layer::create();
        addToScene(holder);
        dialog = DailyBonusLayer::create(timeServer);
        // An ASSERT cannot be used in a function that returns a value, so failure is reported here
        // and passed on as null for the caller to assert on.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        // The dialog may take itself off the holder while open() is still waiting. This reference
        // keeps the raw dialog pointer usable afterwards, so onStage() and getPanel() can still be
        // asked.
        keep = dialog;
        holder->addChild(dialog);
        step(); // requestData runs
        waitForAnswer();
        return dialog;
    }
    /// Steps frames until the HTTP client has delivered every pending response.
    void waitForAnswer() {
        // Sleeping gives the transfer real time to finish and step() lets its response be
        // delivered. The 500 rounds of 2 ms bound the wait at about a second plus the frames;
        // running out shows up in the check below instead of hanging the test.
        for (int i = 0; i < 500 && tw::HttpClient::instance()->pendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        EXPECT_EQ(tw::HttpClient::instance()->pendingCount(), 0u);
        step();
    }
    bool onStage() const { return dialog && dialog->getParent() == holder; }
    int coinsOf(int day) {
        // Expected amounts come from the game's own configuration, so the tests hold when the
        // rewards are changed. The temporary string lives until the end of the full expression,
        // which is long enough for its c_str().
        return JsonRead::intAt(gd()->getConfigDic(), {"reward", std::to_string(day).c_str(), "coins"});
    }
    std::vector<std::string> bonusEvents() const {
        std::vector<std::string> out;
        for (const std::string& t : hostCalls.callTexts())
            if (t.find("DailyBonus") != std::string::npos) out.push_back(t);
        return out;
    }
    // The ASSERT leaves this helper only; the calling test carries on after a missing button, with
    // the failure recorded.
    void press(int id) {
        ASSERT_NE(dialog->getButton(id), nullptr) << id;
        tap(worldCentre(dialog->getButton(id)));
        step();
    }

    std::shared_ptr<FakeTransport> transport;
    tw::Layer* holder = nullptr;
    DailyBonusLayer* dialog = nullptr;
    tw::RefPtr<DailyBonusLayer> keep;

private:
    std::shared_ptr<tw::HttpTransport> savedTransport_;
};

// The day rule, one visit at a time: what is reached, whether the cycle starts over, and which
// time is kept for the next visit.
TEST(DailyBonusDayRule, Table) {
    struct Case {
        const char* name;
        int64_t last;
        int index;
        int64_t now;
        int wantIndex;
        bool wantRestart;
        int64_t wantLast;
    };
    // The calendar day decides whether the index moves, and the elapsed time decides whether the
    // cycle starts over. One minute across midnight takes 3 to 4, while 01:00 to 23:00 of one day
    // stays at 3. From 23:00 to 01:00 two dates later is just 26 hours, so 2 becomes 3, but
    // exactly 48 hours already restarts at 1. A clock that went back changes nothing and keeps the
    // later stored time.
    const Case cases[] = {
        {"first claim", 0, 0, kNoon, 1, true, kNoon},
        {"first claim with a stale day", 0, 5, kNoon, 1, true, kNoon},
        {"next day, 30 hours", kNoon, 1, kNoon + 30 * kHour, 2, false, kNoon + 30 * kHour},
        {"next day, 1 minute across midnight", kNoon + 12 * kHour - 30, 3, kNoon + 12 * kHour + 30, 4, false,
         kNoon + 12 * kHour + 30},
        {"same day, hours later", kNoon - 11 * kHour, 3, kNoon + 11 * kHour, 3, false, kNoon + 11 * kHour},
        {"same moment", kNoon, 2, kNoon, 2, false, kNoon},
        {"two calendar days apart but under 48 h", kNoon + 11 * kHour, 2, kNoon + 2 * kDay - 11 * kHour, 3,
         false, kNoon + 2 * kDay - 11 * kHour},
        {"gap of 50 hours", kNoon, 4, kNoon + 50 * kHour, 1, true, kNoon + 50 * kHour},
        {"gap of exactly 48 hours", kNoon, 4, kNoon + 48 * kHour, 1, true, kNoon + 48 * kHour},
        {"same day of the month, a month later", kNoon, 4, kNoon + 30 * kDay, 1, true, kNoon + 30 * kDay},
        {"day 7 then the next day", kNoon, 7, kNoon + kDay, 1, true, kNoon + kDay},
        {"day 7 on the same day", kNoon, 7, kNoon + kHour, 7, false, kNoon + kHour},
        {"clock back a day", kNoon, 3, kNoon - kDay, 3, false, kNoon},
        {"clock back an hour", kNoon, 3, kNoon - kHour, 3, false, kNoon},
        {"stored day out of range", kNoon, 9, kNoon + kDay, 1, true, kNoon + kDay},
        {"stored day zero", kNoon, 0, kNoon + kHour, 1, true, kNoon + kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule takes all its input as arguments, so neither a save nor a dialog is needed
        // here.
        const DailyBonusLayer::DayResult r = DailyBonusLayer::computeDay(c.last, c.index, c.now);
        EXPECT_EQ(r.rewardIndex, c.wantIndex);
        EXPECT_EQ(r.restart, c.wantRestart);
        EXPECT_EQ(r.lastTimestamp, c.wantLast);
    }
}

// The time service's answer is read only when it starts with a plausible positive number (64-bit:
// answers after January 2038 were refused).
TEST(DailyBonusServerTime, ParsesOnlyAPlausibleLeadingNumber) {
    // Refused text gives -1. The two values around 2147483647 straddle the signed 32-bit limit,
    // and 253402300799 is the last one accepted. The padded cases concern length: 54 spaces and 10
    // digits make 64 characters and are read, while 60 spaces and 10 digits make 70 and must give
    // -1 rather than a number cut short.
    const struct {
        std::string text;
        int64_t want;
    } cases[] = {
        {"1700000000", 1700000000},
        {"  \t1700000000\r\n", 1700000000},
        {"1700000000 UTC", 1700000000},
        {"1700000000.25", 1700000000},
        {"+42", 42},
        {"2147483647", 2147483647},
        {"2147483648", 2147483648},
        {"253402300799", 253402300799},
        {"253402300800", -1},
        {"99999999999999999999999", -1},
        {"-1700000000", -1},
        {"0", -1},
        {"", -1},
        {"   ", -1},
        {"<html>500</html>", -1},
        {"time=1700000000", -1},
        {std::string(70, ' ') + "1700000000", -1},
        {std::string(60, ' ') + "1700000000", -1},
        {std::string(54, ' ') + "1700000000", 1700000000},
    };
    for (const auto& c : cases) {
        // The quotes make blank and space-padded inputs visible in a failure message.
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(DailyBonusLayer::parseServerTime(c.text), c.want);
    }
}

// First visit: one GET of the time path with a 15 s read time-out, the loading bar meanwhile,
// then day 1 to collect and the six later days ahead; the computed day is saved at once.
TEST_F(DailyBonusLayerTest, FirstVisitShowsDayOneAndSavesTheDay) {
    saveWith(0, 0, "", 10);
    transport->answer(200, std::to_string(kNoon) + "\n");
    // The dialog is opened by hand because open() waits for the answer, and by then the loading
    // bar could no longer be checked while visible.
    holder = tw::Layer::create();
    addToScene(holder);
    dialog = DailyBonusLayer::create(timeServer);
    ASSERT_NE(dialog, nullptr);
    keep = dialog;
    holder->addChild(dialog);
    EXPECT_EQ(dialog->getLoadingBar(), nullptr); // the request waits for the next frame
    EXPECT_EQ(dialog->getColor(), (tw::Color3B{10, 10, 10}));
    EXPECT_EQ(dialog->getOpacity(), 100);
    step();
    ASSERT_NE(dialog->getLoadingBar(), nullptr);
    EXPECT_NE(spriteWithImage(dialog->getLoadingBar(), Localization::imgNation("loading_text_1", "png")),
              nullptr);
    EXPECT_EQ(tw::HttpClient::instance()->getTimeoutForRead(), 15);
    screenshot("loading");
    waitForAnswer();
    stepSeconds(0.6);

    ASSERT_EQ(transport->urls.size(), 1u);
    EXPECT_EQ(transport->urls[0], "http://time.test/apps/time.php");
    EXPECT_EQ(transport->readTimeouts[0], 15);
    // The bar is hidden but not removed, so it can still be asked for once the panel is up.
    EXPECT_FALSE(dialog->getLoadingBar()->isVisible());
    ASSERT_NE(dialog->getPanel(), nullptr);
    EXPECT_EQ(dialog->getPanel()->getPosition(), dialog->getScreenCenter());
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        tw::Sprite* slot = dialog->getSlot(d);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getTag(), d);
        // The face number tells reached days from later ones: day 1 shows "1day_0.png" and day 2
        // "2day_1.png". The slot sprite carries the face itself, with the coin label as its child
        // tagged 1 and the badge as its child tagged 2.
        const std::string face = std::to_string(d) + (d == 1 ? "day_0.png" : "day_1.png");
        EXPECT_EQ(spriteWithImage(slot, face), slot);
        auto* coins = dynamic_cast<tw::LabelAtlas*>(slot->getChildByTag(1));
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->getString(), std::to_string(coinsOf(d)));
        tw::Node* badge = slot->getChildByTag(2);
        if (d == 1) {
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(spriteWithImage(slot, "start_0.png"), badge);
        } else {
            // Later days have no badge node at all, as opposed to a hidden one.
            EXPECT_EQ(badge, nullptr);
        }
    }
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();

    Json::Value saved = reloadSave();
    EXPECT_EQ(saved["reward"]["last_timestamp"].asInt64(), kNoon);
    EXPECT_EQ(saved["reward"]["reward_index"].asInt(), 1);
    EXPECT_EQ(saved["items"]["coin"].asInt(), 10); // nothing paid before the press
    EXPECT_EQ(bonusEvents(), (std::vector<std::string>{"umengOnEventValue DailyBonus network Request 0",
                                                       "umengOnEventValue DailyBonus network Success 0"}));
    screenshot("first-visit");
}

// A visit 30 hours after an uncollected day 1: days 1 and 2 are both paid by one press, each with
// its own counter message and analytics event; the save holds the coins and both collections.
TEST_F(DailyBonusLayerTest, CollectPaysEveryReachedDayOnce) {
    saveWith(kNoon, 1, "", 10);
    // Noon plus 30 hours is 18:00 on the next day, under the 48-hour limit, so the index goes from
    // 1 to 2 and the cycle continues. That is why the uncollected day 1 can still be paid along
    // with day 2.
    transport->answer(200, std::to_string(kNoon + 30 * kHour));
    ASSERT_NE(open(), nullptr);
    stepSeconds(0.6);
    ASSERT_NE(dialog->getPanel(), nullptr);
    for (int d : {1, 2}) EXPECT_NE(spriteWithImage(dialog->getSlot(d), "start_0.png"), nullptr) << d;
    // Opening the dialog has already recorded its network events; clearing leaves just what the
    // press causes.
    hostCalls.clear();
    spy.clear();

    press(DailyBonusLayer::kCollectBtn);
    const int c1 = coinsOf(1), c2 = coinsOf(2);
    // With an amount of zero the coin total below would match even if that day had not been paid.
    ASSERT_GT(c1, 0);
    ASSERT_GT(c2, 0);
    auto plus = spy.of(msg::RefleshItemsPlus);
    ASSERT_EQ(plus.size(), 2u);
    EXPECT_EQ(plus[0].fields,
              (std::map<std::string, std::string>{{"type", "5"}, {"count", std::to_string(c1)}}));
    EXPECT_EQ(plus[1].fields,
              (std::map<std::string, std::string>{{"type", "5"}, {"count", std::to_string(c2)}}));
    EXPECT_EQ(bonusEvents(), (std::vector<std::string>{"umengOnEventValue DailyBonus GetAward 1 0",
                                                       "umengOnEventValue DailyBonus GetAward 2 0"}));
    for (int d : {1, 2}) {
        // The badge is looked up by the same tag as before the press, so it is its picture that
        // must have changed, and the old one must be gone.
        tw::Node* badge = dialog->getSlot(d)->getChildByTag(2);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(spriteWithImage(dialog->getSlot(d), "DailyBonus_1.png"), badge) << d;
        EXPECT_EQ(spriteWithImage(dialog->getSlot(d), "start_0.png"), nullptr) << d;
    }
    step();
    EXPECT_FALSE(dialog->getButton(DailyBonusLayer::kCollectBtn)->getIsTouch());

    // A second press (say, in the same frame) pays nothing more.
    dialog->pressBtn(dialog->getButton(DailyBonusLayer::kCollectBtn));
    // Calling pressBtn directly reaches the handler although the button no longer takes touches.
    // The count staying at 2 therefore rests on the handler's own check of what is already
    // collected.
    EXPECT_EQ(spy.count(msg::RefleshItemsPlus), 2);
    stepSeconds(2.0);
    screenshot("collected");

    Json::Value saved = reloadSave();
    // The 10 coins of the save plus one payment for each of the two days; a repeated payment would
    // show up here as well.
    EXPECT_EQ(saved["items"]["coin"].asInt(), 10 + c1 + c2);
    EXPECT_EQ(saved["reward"]["reward_index"].asInt(), 2);
    EXPECT_EQ(saved["reward"]["get_reward"]["1"].asInt(), 1);
    EXPECT_EQ(saved["reward"]["get_reward"]["2"].asInt(), 1);
    EXPECT_FALSE(saved["reward"]["get_reward"].isMember("3"));

    press(DailyBonusLayer::kCloseBtn);
    EXPECT_FALSE(onStage());
}

// Visits that land in each branch of the rule, seen through the screen and the save file.
TEST_F(DailyBonusLayerTest, VisitsThroughTheSaveCycle) {
    struct Case {
        const char* name;
        int64_t last;
        int index;
        const char* collected;
        int64_t now;
        bool shown; // false: nothing to collect, the dialog closes without a panel
        int wantIndex;
        bool keepsCollected; // "get_reward" "1" still set afterwards
        int64_t wantLast;
    };
    // A same-day visit moves the stored time on by the hour even when there is nothing to collect.
    // The 50-hour gap and the day after day 7 both return to index 1 and drop the collected marks,
    // so day 1 can be earned again. With the clock three days back the stored time stays at noon.
    const Case cases[] = {
        {"same day, all collected", kNoon, 1, R"("1":1)", kNoon + kHour, false, 1, true, kNoon + kHour},
        {"same day, day 2 open", kNoon, 2, R"("1":1)", kNoon + kHour, true, 2, true, kNoon + kHour},
        {"50 hours later", kNoon, 3, R"("1":1,"2":1,"3":1)", kNoon + 50 * kHour, true, 1, false,
         kNoon + 50 * kHour},
        {"day 7, next day", kNoon, 7, R"("1":1,"2":1,"3":1,"4":1,"5":1,"6":1,"7":1)", kNoon + kDay, true, 1,
         false, kNoon + kDay},
        {"clock went back", kNoon, 2, R"("1":1,"2":1)", kNoon - 3 * kDay, false, 2, true, kNoon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveWith(c.last, c.index, c.collected, 0);
        transport->answer(200, std::to_string(c.now));
        // Non-null only means that the dialog was created: when there is nothing to collect it has
        // already closed itself by now, and keep is what holds it.
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(onStage(), c.shown);
        EXPECT_EQ(dialog->getPanel() != nullptr, c.shown);
        Json::Value saved = reloadSave();
        EXPECT_EQ(saved["reward"]["reward_index"].asInt(), c.wantIndex);
        EXPECT_EQ(saved["reward"]["last_timestamp"].asInt64(), c.wantLast);
        EXPECT_EQ(saved["reward"]["get_reward"].isMember("1"), c.keepsCollected);
        if (c.shown) {
            EXPECT_NE(spriteWithImage(dialog->getSlot(c.wantIndex), "start_0.png"), nullptr);
            // A dialog with nothing to collect has already left its holder, so just the shown ones
            // are taken off here.
            dialog->removeFromParent();
        }
        holder->removeFromParent();
        keep = nullptr;
        dialog = nullptr;
    }
}

// A failed request of any kind shows the failure picture, closes after a second and saves nothing.
TEST_F(DailyBonusLayerTest, FailedRequestClosesAndSavesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The error status case sends a perfectly readable time, so the refusal can only come from the
    // 500. The last case is computed from the device's clock when it is arranged, which keeps it
    // three days ahead whenever the test runs.
    const Case cases[] = {
        {"no connection", [&] { transport->fail("could not connect"); }},
        {"error status", [&] { transport->answer(500, "1700000000"); }},
        {"empty body", [&] { transport->answer(200, ""); }},
        {"not a time", [&] { transport->answer(200, "<html>oops</html>"); }},
        {"no time service", [&] { setTimeServer(""); }},
        {"three days beyond the device's clock",
         [&] { transport->answer(200, std::to_string(tw::clock::seconds() + 3 * kDay)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults are restored before arrange() runs, since the case without a time service
        // empties the address and the next round would otherwise inherit that.
        setTimeServer("http://time.test");
        saveWith(kNoon, 2, "", 7);
        // Comparing the whole file, not single fields, also catches a rewrite that leaves the
        // reward values alone.
        const std::string before = saveBytes();
        c.arrange();
        hostCalls.clear();
        ASSERT_NE(open(), nullptr);
        ASSERT_NE(dialog->getLoadingBar(), nullptr);
        EXPECT_EQ(dialog->getPanel(), nullptr);
        auto kids = dialog->getLoadingBar()->getChildren();
        // A single child means that the failure picture replaced the loading picture and was not
        // laid over it.
        ASSERT_EQ(kids.size(), 1u);
        EXPECT_EQ(spriteWithImage(dialog->getLoadingBar(), Localization::imgNation("loading_text_2", "png")),
                  kids.front());
        EXPECT_TRUE(onStage());
        if (std::string(c.name) == "error status") screenshot("failed");
        // Just over the one second for which the failure stays up; the dialog was still on stage
        // before this wait.
        stepSeconds(1.1);
        EXPECT_FALSE(onStage());
        EXPECT_EQ(saveBytes(), before);
        // The Request event is expected in every case, even with an empty address where there is
        // no service to ask.
        EXPECT_EQ(bonusEvents(), (std::vector<std::string>{"umengOnEventValue DailyBonus network Request 0",
                                                           "umengOnEventValue DailyBonus network Failed 0"}));
        EXPECT_EQ(spy.count(msg::RefleshItemsPlus), 0);
        holder->removeFromParent();
        keep = nullptr;
        dialog = nullptr;
    }
}

// End to end over a real socket: the time comes from a local server on the time path.
TEST_F(DailyBonusLayerTest, AsksARealServerOnTheTimePath) {
    // Declared before the server, so both are destroyed after it: its handler refers to them for
    // as long as the server exists.
    std::mutex m;
    std::vector<std::string> paths;
    LocalHttpServer server([&](const std::string& path) {
        std::lock_guard<std::mutex> lock(m);
        paths.push_back(path);
        ServerReply r;
        r.body = std::to_string(kNoon) + "\n";
        return r;
    });
    // SetUp installed the fake transport, so without this line the request would not reach the
    // local server.
    tw::installCurlTransport();
    // This base address is built from the path "/", while the other tests give one without a
    // trailing slash; the server must still see a single slash before "apps".
    setTimeServer(server.url("/"));
    saveWith(0, 0, "", 0);
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(dialog->getPanel(), nullptr);
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(paths, std::vector<std::string>{"/apps/time.php"});
    }
    EXPECT_EQ(reloadSave()["reward"]["last_timestamp"].asInt64(), kNoon);
}

// The helper turns only a successful response into text.
TEST_F(DailyBonusLayerTest, HelperGivesTheBodyOfSuccessOnly) {
    log.clear();
    EXPECT_EQ(HttpHelper::translateDataToSrting(nullptr), "");
    tw::RefPtr<tw::HttpRequest> req = tw::HttpRequest::create();
    tw::HttpResponse* res = new tw::HttpResponse(req.get());
    res->autorelease();
    // The response holds a body and an error text but is not yet marked successful, so the empty
    // result shows that the success flag decides and not the presence of data.
    res->setResponseData({'4', '2'});
    res->setErrorBuffer("boom");
    EXPECT_EQ(HttpHelper::translateDataToSrting(res), "");
    // The same response now gives its body although the error text is still set. The log below has
    // one line for the null call, two for the failed one and none for this one.
    res->setSucceed(true);
    EXPECT_EQ(HttpHelper::translateDataToSrting(res), "42");
    EXPECT_EQ(log, (std::vector<std::string>{"---*** response null ***---", "---*** response failed ***---",
                                             "---*** error buffer: boom ***---"}));
}

// A dialog taken off the screen while its request is pending stays valid until the answer has
// been handled (the request holds it); the computed day is still saved.
TEST_F(DailyBonusLayerTest, SurvivesRemovalWhileTheRequestIsPending) {
    saveWith(0, 0, "", 0);
    transport->answer(200, std::to_string(kNoon));
    holder = tw::Layer::create();
    addToScene(holder);
    // The dialog is kept in a plain local pointer and not in keep, because a reference held by the
    // test would hide whether the request holds it.
    DailyBonusLayer* d = DailyBonusLayer::create(timeServer);
    ASSERT_NE(d, nullptr);
    holder->addChild(d);
    step(); // the request goes out
    // If the answer had already been handled during that frame, the removal below would come too
    // late to test anything.
    ASSERT_EQ(tw::HttpClient::instance()->pendingCount(), 1u);
    d->removeFromParent(); // only the request holds it now
    waitForAnswer();
    // The dialog may be gone once its answer is handled, so the result is read from the save and d
    // is not touched again.
    EXPECT_EQ(reloadSave()["reward"]["last_timestamp"].asInt64(), kNoon);
}

// Whether the map may skip offering the bonus: only when the save shows the reached day collected
// on the device's calendar day.
TEST_F(DailyBonusLayerTest, CollectedTodayOnlyWhenTheReachedDayWasCollectedThisCalendarDay) {
    // The stored time must fall on the same day as now, not merely on or after it, so tomorrow's
    // time gives false. Index 9 gives false even with its own mark set, because the range is
    // checked as well. With index 2 the mark for day 1 is not enough.
    const struct {
        const char* name;
        int64_t last;
        int index;
        const char* collected;
        int64_t now;
        bool want;
    } cases[] = {
        {"never visited", 0, 0, "", kNoon, false},
        {"today, reached day collected", kNoon - kHour, 2, R"("1":1,"2":1)", kNoon, true},
        {"today, reached day not collected", kNoon - kHour, 2, R"("1":1)", kNoon, false},
        {"yesterday, collected", kNoon - kDay, 2, R"("1":1,"2":1)", kNoon, false},
        {"tomorrow's time stored (clock went back)", kNoon + kDay, 2, R"("2":1)", kNoon, false},
        {"stored day out of range", kNoon, 9, R"("9":1)", kNoon, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveWith(c.last, c.index, c.collected, 0);
        // The time is passed in, so the answer depends on the save just written and not on the
        // device's clock.
        EXPECT_EQ(DailyBonusLayer::isCollectedToday(c.now), c.want);
    }
    // A save without the "reward" object has to read as not collected, so the bonus is still
    // offered.
    setSave(R"({"items":{"coin":0}})");
    EXPECT_FALSE(DailyBonusLayer::isCollectedToday(kNoon)) << "no reward record";
}
