// The whole loop of one level through the real start-up, driven by touches only: logo, board,
// countdown, the new-player guide's pairs, every other pair tapped, the results panel, "next", and
// the save file read back by a fresh GlobalData as the next process would.

#include "support/HeadlessFixture.h"
#include "support/MessageSpy.h"

#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Scene.h"
#include "menus/GameItemsLayer.h"
#include "shell/AppDelegate.h"
#include "shell/PlayDriver.h"

#include <algorithm>
#include <functional>
#include <optional>

using namespace tw;

namespace {

class LevelFlowTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        GlobalData::Clean();
        spy.start();
        // Every resource the screens ask for must be in the packaged tree.
        setLogSink([this](const std::string& line) {
            if (line.find("Error") != std::string::npos) errors.push_back(line);
        });
    }
    void TearDown() override {
        spy.stop();
        setLogSink({});
        HeadlessTest::TearDown();
        GlobalData::Clean();
    }
    /// The codes of the "GameStatusMsg" posts so far.
    std::vector<int> statuses() const { return spy.ints(msg::GameStatus); }
    static PlayDriver::Screen screen() { return PlayDriver().screen(); }
    static std::optional<BoardView> board() { return PlayDriver().board(); }
    static std::optional<Point> pressable(PlayDriver::Button b) { return PlayDriver().pressable(b); }
    // Steps until `done` holds, at most `limit` frames.
    bool stepUntil(const std::function<bool()>& done, int limit) {
        return PlayDriver::stepUntil(hands, done, limit);
    }
    PlayDriver::Hands hands{[this](int n) { step(n); }, [this](Point p) { tap(p); }};
    MessageSpy spy;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(LevelFlowTest, ALevelPlayedByTouchesIsWonSavedAndNextOpensTheFollowingLevel) {
    using Screen = PlayDriver::Screen;
    using Button = PlayDriver::Button;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Logo, then the title screen; a tap on the start area shows the map with the counters.
    ASSERT_TRUE(stepUntil([&] { return screen() == Screen::Title; }, 60 * 5)) << "the title follows";
    step(10);
    tap(Point(320, 480));
    step(2);
    ASSERT_TRUE(stepUntil([&] { return screen() == Screen::Map; }, 60)) << "the map follows";
    EXPECT_NE(tw::findNode<GameItemsLayer>(Director::instance()->getRunningScene()), nullptr);
    step(30);
    screenshot("map");

    // Level 1's button opens the start dialog; its play button opens the board.
    const std::optional<Point> level1 = PlayDriver().level(1);
    ASSERT_TRUE(level1);
    tap(*level1);
    ASSERT_TRUE(stepUntil([&] { return screen() == Screen::Start; }, 60));
    ASSERT_TRUE(PlayDriver::playFromStartDialog(hands, false)) << "play on the start dialog opens the board";
    EXPECT_EQ(GlobalData::instance()->getLv(), 1);
    ASSERT_TRUE(stepUntil([&] { return !statuses().empty(); }, 60 * 3)) << "the countdown starts the level";
    EXPECT_EQ(statuses().front(), 0);

    ASSERT_TRUE(PlayDriver().guide()) << "level 1 starts the new-player guide";
    ASSERT_TRUE(PlayDriver::playTheGuide(hands, 60 * 90))
        << "the guide's pairs played in order end the guide";
    EXPECT_EQ(GlobalData::instance()->getGuideStep(), 12);

    // Pause and resume through the HUD's button: the dialog opens over the board and goes again.
    const std::optional<Point> pause = pressable(Button::HudPause);
    ASSERT_TRUE(pause);
    tap(*pause);
    step(30);
    EXPECT_TRUE(tw::Director::instance()->isPaused()) << "the pause dialog is open";
    EXPECT_TRUE(PlayDriver().paused());
    screenshot("paused");
    const std::optional<Point> resume = pressable(Button::PauseResume);
    ASSERT_TRUE(resume);
    tap(*resume);
    step(30);
    EXPECT_FALSE(tw::Director::instance()->isPaused());

    int pairs = 0;
    while (board() && !board()->over() && pairs < 40) {
        if (!PlayDriver::tapNextPair(hands)) step(30); // a reshuffle may be under way
        ++pairs;
    }
    ASSERT_TRUE(stepUntil([&] { return board() && board()->results(); }, 120));
    EXPECT_EQ(std::ranges::count(statuses(), 3), 1) << "cleared exactly once";
    const int stars = board()->stars();
    EXPECT_GE(stars, 1);
    // 0.1 s into the "Level Clear!" banner the win is already in the file a killed game leaves.
    step(6);
    {
        Json::Value onDisk;
        const std::string path = FileUtils::instance().getWritablePath() + GlobalData::kSaveFileName;
        ASSERT_EQ(Data::readSaveFile(path, ReadMode::Normal, onDisk), Data::ReadStatus::Ok);
        EXPECT_EQ(JsonRead::intAt(onDisk, {"level", "1", "star"}), stars);
        EXPECT_TRUE(JsonRead::at(onDisk, {"level", "2"}).isObject()) << "the next level is open on disk";
    }
    screenshot("results");

    ASSERT_TRUE(stepUntil([&] { return pressable(Button::ResultsNext).has_value(); }, 60 * 4));
    step(60 * 3); // the stars fly in and the buttons come alive
    screenshot("panel");

    // The win is on disk: a fresh store (as the next process) reads it back.
    GlobalData::Clean();
    Json::Value save = GlobalData::instance()->getDataJsonValue();
    EXPECT_GE(JsonRead::intAt(save, {"level", "1", "star"}), 1);
    EXPECT_GT(JsonRead::intAt(save, {"level", "1", "bestTime"}), 0);
    EXPECT_TRUE(JsonRead::at(save, {"level", "2"}).isObject()) << "the next level is open";

    const std::optional<Point> next = pressable(Button::ResultsNext);
    ASSERT_TRUE(next);
    tap(*next);
    ASSERT_TRUE(stepUntil([&] { return screen() == Screen::Start; }, 60))
        << "next opens the start dialog of the next level";
    ASSERT_TRUE(PlayDriver::playFromStartDialog(hands, false));
    ASSERT_TRUE(stepUntil([&] { return board() && !board()->over() && GlobalData::instance()->getLv() == 2; },
                          60 * 2))
        << "next opens a fresh board of level 2";
    for (const std::string& e : errors) ADD_FAILURE() << e;
}
