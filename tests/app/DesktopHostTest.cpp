/*
 * Drives the desktop host through the calls the game itself makes and checks what comes out:
 * analytics lines in a file or sink, log lines, video status and the end of the run. The fixture
 * creates a DesktopHost on a temporary writable folder and collects the log in a vector, so most
 * tests call HostBridge, step frames where time matters, then read the file or search the log.
 * Tests that need a host on another folder, or none at all, reset the fixture's own first.
 */
#include "support/HeadlessFixture.h"

#include "app/DesktopHost.h"
#include "app/HeadlessLoop.h"
#include "app/InputPlayer.h"
#include "app/InputScript.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"
#include "host/HostTable.h"
#include "shell/ExitGameLayer.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace tw;

namespace {

class DesktopHostTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogToStderr(false);
        setLogSink([this](const std::string& l) { log.push_back(l); });
        desktop = std::make_unique<DesktopHost>(writableDir());
    }
    void TearDown() override {
        // The host goes while the sink is still set, so anything it logs on its way out lands in
        // `log`; the sink is then cleared because it holds a pointer to this fixture.
        desktop.reset();
        setLogSink({});
        setLogToStderr(true);
        HeadlessTest::TearDown();
    }
    bool logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Reads the file back one entry per line; a file that does not exist gives an empty list, so
    // the callers' size checks catch it.
    std::vector<std::string> analyticsLines() const {
        std::ifstream in(desktop->analyticsPath(), std::ios::binary);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Strict JSON: one object, nothing after it.
    static bool parseStrict(const std::string& text, Json::Value& out, std::string& error) {
        Json::CharReaderBuilder b;
        Json::CharReaderBuilder::strictMode(&b.settings_);
        std::unique_ptr<Json::CharReader> r(b.newCharReader());
        return r->parse(text.data(), text.data() + text.size(), &out, &error);
    }

    std::unique_ptr<DesktopHost> desktop;
    std::vector<std::string> log;
};

} // namespace

TEST_F(DesktopHostTest, AnalyticsEventsBecomeWellFormedJsonLines) {
    struct Event {
        std::string category, event, value;
        std::string expectValue; // what a JSON reader must get back
    };
    // In the last entry FF is one bad byte, C3 lacks its continuation because "(" follows, and ED
    // A0 80 encodes a surrogate, which UTF-8 forbids. Each bad byte is replaced by itself, which
    // makes 1 + 1 + 3 = 5 replacement characters, while "x", "(" and "y" survive.
    const std::vector<Event> events = {
        {"Levels", "level", "12", "12"},
        {"Daily\"Bonus\"", "net\\work", "Request", "Request"},
        {"Items", "Buy\nBomb\t\r", std::string("a\x01z\x1f", 4), std::string("a\x01z\x1f", 4)},
        {"文字", "ünïcode", "🍎", "🍎"},
        // Bytes that are not UTF-8 would make the whole line unreadable: each becomes U+FFFD.
        {"bad", "utf8", std::string("x\xff\xc3(y\xed\xa0\x80", 8),
         "x\xEF\xBF\xBD\xEF\xBF\xBD(y\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // With the clock set and 30 frames stepped after each event, event i carries the start time
    // plus 0.5 * i; the int event sent after the loop is number 5, at 2.5 seconds.
    host().setTime(1700000100.0);
    for (const Event& e : events) {
        HostBridge::onEventValue(e.category, e.event, e.value);
        step(30); // half a second between events
    }
    HostBridge::onEventValue("Levels", "Users", 3); // the int form sends decimal text

    std::vector<std::string> lines = analyticsLines();
    ASSERT_EQ(lines.size(), events.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Json::Value v;
        std::string error;
        ASSERT_TRUE(parseStrict(lines[i], v, error)) << "line " << i + 1 << ": " << lines[i] << "\n" << error;
        ASSERT_TRUE(v.isObject());
        // Exactly time, category, event and value: a member added to the line fails here.
        EXPECT_EQ(v.size(), 4u);
        ASSERT_TRUE(v["time"].isNumeric());
        EXPECT_NEAR(v["time"].asDouble(), 1700000100.0 + 0.5 * static_cast<double>(i), 1e-3);
        std::string category = i < events.size() ? events[i].category : "Levels";
        std::string event = i < events.size() ? events[i].event : "Users";
        std::string value = i < events.size() ? events[i].expectValue : "3";
        EXPECT_EQ(v["category"].asString(), category);
        EXPECT_EQ(v["event"].asString(), event);
        EXPECT_EQ(v["value"].asString(), value) << lines[i];
    }
}

TEST_F(DesktopHostTest, EventsAppendToWhatEarlierRunsWrote) {
    HostBridge::onEventValue("Levels", "level", "1");
    // The explicit reset matters: make_unique builds the new host before the assignment destroys
    // the old one, so without it two hosts would be alive at once.
    desktop.reset();
    desktop = std::make_unique<DesktopHost>(writableDir());
    HostBridge::onEventValue("Levels", "level", "2");
    std::vector<std::string> lines = analyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    // Searches the raw text, so this also fixes the compact form without a space after the colon.
    EXPECT_NE(lines[0].find("\"value\":\"1\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"value\":\"2\""), std::string::npos);
}

TEST_F(DesktopHostTest, AnalyticsInAFolderThatCannotBeWrittenAreDroppedWithOneLogLine) {
    desktop.reset();
    std::string fileNotFolder = writableDir() + "plain-file";
    // The temporary stream closes at the end of this statement, so the plain file is complete
    // before a host is given its path as a folder.
    std::ofstream(fileNotFolder) << "x";
    desktop = std::make_unique<DesktopHost>(fileNotFolder);
    HostBridge::onEventValue("Levels", "level", "1");
    HostBridge::onEventValue("Levels", "level", "2");
    int said = 0;
    // Each matching line adds one: two dropped events must still give a single message.
    for (const std::string& l : log) said += l.find("analytics events are dropped") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST_F(DesktopHostTest, JsonStringEscapes) {
    EXPECT_EQ(DesktopHost::jsonString("plain"), "\"plain\"");
    EXPECT_EQ(DesktopHost::jsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(DesktopHost::jsonString("\n\r\t\b\f"), "\"\\n\\r\\t\\b\\f\"");
    // The length is passed because a NUL would end a plain C string and the escape for it would go
    // untested.
    EXPECT_EQ(DesktopHost::jsonString(std::string("\0\x1f", 2)), "\"\\u0000\\u001f\"");
    EXPECT_EQ(DesktopHost::jsonString("\xc3\xa9"), "\"\xc3\xa9\"");       // é stays as it is
    EXPECT_EQ(DesktopHost::jsonString("\xc0\xaf"), "\"\\ufffd\\ufffd\""); // overlong '/'
    EXPECT_EQ(DesktopHost::jsonString("\xf4\x90\x80\x80"),
              "\"\\ufffd\\ufffd\\ufffd\\ufffd\"");                        // above U+10FFFF
    EXPECT_EQ(DesktopHost::jsonString("\xe2\x82"), "\"\\ufffd\\ufffd\""); // cut short
}

TEST_F(DesktopHostTest, EveryHostMethodIsOfferedWhileTheHostLives) {
    const std::vector<HostMethodKey>& methods = HostTable::all();
    auto offered = [](const HostMethodKey& m) {
        HostMethodInfo info;
        if (!HostRuntime::getStaticMethodInfo(info, m.classPath, m.name, m.signature)) return false;
        // A successful lookup hands over a local reference to the class; releasing it here is what
        // lets the count at the end of the test come to 0.
        info.env->deleteLocalRef(info.classID);
        return true;
    };
    for (const auto& m : methods) EXPECT_TRUE(offered(m)) << m.name;
    // The same table is asked again once the host is gone: its methods must be withdrawn with it,
    // not left callable.
    desktop.reset();
    for (const auto& m : methods) EXPECT_FALSE(offered(m)) << m.name;
    EXPECT_EQ(HostRuntime::instance().liveLocalRefs(), 0u);
}

TEST_F(DesktopHostTest, AdvertisementStoreAndPlugInCallsAreLogged) {
    HostBridge::showInterstitial(1);
    HostBridge::removeBanner();
    HostBridge::showBanner();
    HostBridge::like();
    HostBridge::share();
    HostBridge::onlineService();
    ShowAds();
    showAchieveMent();
    // Both message handlers return 0 whatever their arguments; the log lines below show that the
    // three numbers arrive in order.
    EXPECT_EQ(HandleAdsMessage(1, 2, 3), 0);
    EXPECT_EQ(HandleGooglePlayMessage(4, 5, 6), 0);
    for (const char* part : {"GoogleShowInterstitial 1 (after a won level)", "GoogleRemoveBanner",
                             "GoogleShowBanner", "GoogleLike", "GoogleShare", "umengOnlineService",
                             "ad plug-in ShowAds", "ad plug-in showAchieveMent",
                             "ad plug-in HandleAdsMessage 1 2 3", "ad plug-in HandleGooglePlayMessage 4 5 6"})
        EXPECT_TRUE(logged(part)) << part;
    // None of these calls may end the run; that is left to the exit method.
    EXPECT_FALSE(Director::instance()->isEnding());
}

TEST_F(DesktopHostTest, ARewardedVideoPlaysTwoSecondsOfFramesThenReportsFinished) {
    EXPECT_EQ(HostBridge::getVideoADPlayStatus(), DesktopHost::kVideoNotStarted);
    EXPECT_NE(DesktopHost::kVideoNotStarted, 0); // a watcher polling without a video does not wait forever
    scene();
    step(5);
    HostBridge::playVideoAD();
    // Counts from 1 so that the loop covers every frame but the last: of N video frames, N - 1
    // still report playing, and the single step after the loop must turn the status to finished.
    for (long f = 1; f < DesktopHost::kVideoFrames; ++f) {
        step();
        ASSERT_EQ(HostBridge::getVideoADPlayStatus(), DesktopHost::kVideoPlaying) << "frame " << f;
    }
    step();
    EXPECT_EQ(HostBridge::getVideoADPlayStatus(), DesktopHost::kVideoFinished);
    step(10);
    EXPECT_EQ(HostBridge::getVideoADPlayStatus(), DesktopHost::kVideoFinished); // stays finished
    HostBridge::playVideoAD(); // the next video plays from the start
    step();
    EXPECT_EQ(HostBridge::getVideoADPlayStatus(), DesktopHost::kVideoPlaying);
}

TEST_F(DesktopHostTest, ExitMethodEndsTheRun) {
    // No quit question is set here, so the host takes the answer as yes and notes that in its log
    // line.
    HostBridge::exitGame();
    EXPECT_TRUE(Director::instance()->isEnding());
    EXPECT_TRUE(logged("GoogleExitGame: Quit Tarnwick? (no window to ask in: yes)"));
}

// In a window the exit method asks first: "no" keeps the game running, "yes" ends it.
TEST_F(DesktopHostTest, ExitMethodAsksBeforeItEndsTheRun) {
    std::vector<std::string> asked;
    bool answer = false;
    // Captures `answer` by reference, so changing the variable below changes the reply without
    // setting a new question.
    desktop->setQuitQuestion([&](const std::string& q) {
        asked.push_back(q);
        return answer;
    });
    HostBridge::exitGame();
    EXPECT_FALSE(Director::instance()->isEnding());
    EXPECT_TRUE(logged("GoogleExitGame: Quit Tarnwick? no"));
    answer = true;
    HostBridge::exitGame();
    EXPECT_TRUE(Director::instance()->isEnding());
    // One question per exit call: an earlier "no" is not remembered, and the second call asks
    // again.
    EXPECT_EQ(asked, (std::vector<std::string>{"Quit Tarnwick?", "Quit Tarnwick?"}));
    EXPECT_TRUE(logged("GoogleExitGame: Quit Tarnwick? yes"));
}

// The web host's page: analytics lines go to its sink instead of a file.
TEST_F(DesktopHostTest, ASinkTakesTheAnalyticsLinesInsteadOfTheFile) {
    std::vector<std::string> lines;
    desktop->setAnalyticsSink([&](const std::string& line) { lines.push_back(line); });
    HostBridge::onEventValue("Levels", "level", "3");
    ASSERT_EQ(lines.size(), 1u);
    Json::Value v;
    std::string error;
    ASSERT_TRUE(parseStrict(lines[0], v, error)) << error;
    EXPECT_EQ(v["value"].asString(), "3");
    // The path must not even exist: with a sink set, no empty file is left behind either.
    EXPECT_FALSE(std::filesystem::exists(desktop->analyticsPath()));
}

TEST_F(DesktopHostTest, ABackKeyReplayedToTheGameEndsTheHeadlessRunBeforeItsFrame) {
    // The layer is what turns the back key into the exit call, so it has to be in the scene before
    // the loop starts.
    addToScene(ExitGameLayer::create());
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::parse("3 began 0 10 10\n4 ended 0 10 10\n6 back\n", script, error)) << error;
    InputPlayer player(script.events);
    HeadlessLoop loop(host(), &player, nullptr);
    // Frames 3 and 4 carry the tap and frame 5 has no input. The back key of frame 6 is delivered
    // ahead of that frame and ends the run, long before the limit of 100.
    EXPECT_EQ(loop.run(100), 5); // frame 6 never runs
    EXPECT_TRUE(Director::instance()->isEnding());
    // Nothing is left in the script: the back event was consumed although its frame did not run.
    EXPECT_EQ(player.remaining(), 0u);
    EXPECT_EQ(Director::instance()->getTotalFrames(), 5u);
    EXPECT_TRUE(logged("GoogleExitGame"));
}
