// The whole loop of one level through the real start-up, driven by touches only: logo, board,
// countdown, the new-player guide's pairs, every other pair tapped, the results panel, "next", and
// the save file read back by a fresh GlobalData as the next process would.

#include "support/HeadlessFixture.h"
#include "support/MessageSpy.h"

#include "board/LinkSprite.h"
#include "common/Messages.h"
#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ClippingNode.h"
#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameItemsLayer.h"
#include "menus/GameStartLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/GamePauseLayer.h"
#include "play/NewPlayerDialogBox.h"
#include "play/NewPlayerGuideLayer.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"

#include <algorithm>
#include <functional>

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
    GameScene* scene() const { return dynamic_cast<GameScene*>(Director::instance()->getRunningScene()); }
    GameLayer* board() const {
        GameScene* s = scene();
        if (!s) return nullptr;
        for (Node* n : s->getContentHolder()->getChildren())
            if (auto* b = dynamic_cast<GameLayer*>(n)) return b;
        return nullptr;
    }
    // Steps until `done` holds, at most `limit` frames.
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // Taps the first pair of equal tiles that the board links, as a player would.
    bool tapALinkablePair() {
        GameLayer* b = board();
        CellPos first, second;
        if (!b->firstLinkablePair(first, second)) return false;
        LinkSprite* tileA = b->tileAt(first);
        LinkSprite* tileB = b->tileAt(second);
        if (!tileA || !tileB) return false;
        tap(tileA->convertToWorldSpaceAR(Point()));
        step(2);
        tap(tileB->convertToWorldSpaceAR(Point()));
        step(40); // the removal animation
        return true;
        return false;
    }
    NewPlayerGuideLayer* findGuide(Node* root) {
        if (auto* g = dynamic_cast<NewPlayerGuideLayer*>(root)) return g;
        for (Node* c : root->getChildren())
            if (NewPlayerGuideLayer* g = findGuide(c)) return g;
        return nullptr;
    }
    // Level 1 holds the board under the new-player guide: follow it as a player would, pressing
    // its continue button and tapping the tile in whichever hole it opens, until it is gone.
    bool playTheGuide(int limit) {
        for (int i = 0; i < limit; ++i) {
            NewPlayerGuideLayer* g = board() ? findGuide(board()) : nullptr;
            if (!g) return true;
            NewPlayerDialogBox* box = g->getDialogBox();
            const int open = g->isHole1Open()   ? NewPlayerGuideLayer::kHole1Tag
                             : g->isHole2Open() ? NewPlayerGuideLayer::kHole2Tag
                                                : 0;
            if (Node* hole = open ? g->getStencil()->getChildByTag(open) : nullptr) {
                tap(g->getClipper()->convertToWorldSpace(hole->getPosition()));
                step(40);
            } else if (box && box->isButtonActive() && box->getBox()->numberOfRunningActions() == 0) {
                tap(box->getButton()->convertToWorldSpaceAR(Point()));
                step(2);
            } else {
                step();
            }
        }
        return board() && !findGuide(board());
    }
    template <class T> T* findOf(Node* root) { return tw::findNode<T>(root); }
    // Waits for the start dialog's play button to come alive and presses it.
    bool playFromStartDialog() {
        BaseButton* play = nullptr;
        stepUntil(
            [&] {
                GameStartLayer* d = findOf<GameStartLayer>(scene());
                play = d ? findButton(d, GameStartLayer::kPlayBtn) : nullptr;
                return play && play->isRunning();
            },
            60);
        if (!play) return false;
        step(30);
        tap(play->convertToWorldSpaceAR(Point()));
        return stepUntil([&] { return board() != nullptr && findOf<GameStartLayer>(scene()) == nullptr; },
                         60);
    }
    BaseButton* findButton(Node* root, int id) {
        return tw::findNode<BaseButton>(root, [id](BaseButton* b) { return b->getID() == id; });
    }
    GamePauseLayer* findPause(Node* root) {
        if (auto* p = dynamic_cast<GamePauseLayer*>(root)) return p;
        for (Node* c : root->getChildren())
            if (GamePauseLayer* p = findPause(c)) return p;
        return nullptr;
    }
    MessageSpy spy;
    std::vector<std::string> errors;
};

} // namespace

TEST_F(LevelFlowTest, ALevelPlayedByTouchesIsWonSavedAndNextOpensTheFollowingLevel) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Logo, then the title screen; a tap on the start area shows the map with the counters.
    ASSERT_TRUE(stepUntil([&] { return findOf<FirstLayer>(scene()) != nullptr; }, 60 * 5))
        << "the title follows";
    step(10);
    tap(Point(320, 480));
    step(2);
    ASSERT_TRUE(stepUntil([&] { return findOf<GameFrontLayer>(scene()) != nullptr; }, 60))
        << "the map follows";
    EXPECT_EQ(findOf<FirstLayer>(scene()), nullptr);
    EXPECT_NE(findOf<GameItemsLayer>(scene()), nullptr);
    step(30);
    screenshot("map");

    // Level 1's button opens the start dialog; its play button opens the board.
    BaseButton* level1 = findButton(findOf<GameFrontLayer>(scene()), 1);
    ASSERT_NE(level1, nullptr);
    tap(level1->convertToWorldSpaceAR(Point()));
    ASSERT_TRUE(stepUntil([&] { return findOf<GameStartLayer>(scene()) != nullptr; }, 60));
    ASSERT_TRUE(playFromStartDialog()) << "play on the start dialog opens the board";
    EXPECT_EQ(GlobalData::instance()->getLv(), 1);
    ASSERT_TRUE(stepUntil([&] { return !statuses().empty(); }, 60 * 3)) << "the countdown starts the level";
    EXPECT_EQ(statuses().front(), 0);

    ASSERT_NE(findGuide(board()), nullptr) << "level 1 starts the new-player guide";
    ASSERT_TRUE(playTheGuide(60 * 90)) << "the guide's pairs played in order end the guide";
    EXPECT_EQ(GlobalData::instance()->getGuideStep(), 12);

    // Pause and resume through the HUD's button: the dialog opens over the board and goes again.
    BaseButton* pause = findButton(board(), 0);
    ASSERT_NE(pause, nullptr);
    tap(pause->convertToWorldSpaceAR(Point()));
    step(30);
    EXPECT_TRUE(tw::Director::instance()->isPaused()) << "the pause dialog is open";
    screenshot("paused");
    GamePauseLayer* dialog = findPause(board());
    ASSERT_NE(dialog, nullptr);
    BaseButton* resume = findButton(dialog, 2);
    ASSERT_NE(resume, nullptr);
    tap(resume->convertToWorldSpaceAR(Point()));
    step(30);
    EXPECT_FALSE(tw::Director::instance()->isPaused());

    int pairs = 0;
    while (board() && !board()->isGameOver() && pairs < 40) {
        if (!tapALinkablePair()) step(30); // a reshuffle may be under way
        ++pairs;
    }
    ASSERT_TRUE(
        stepUntil([&] { return board()->getChildByTag(GameOverLayer::kResultsTag) != nullptr; }, 120));
    EXPECT_EQ(std::ranges::count(statuses(), 3), 1) << "cleared exactly once";
    EXPECT_GE(board()->getStars(), 1);
    // 0.1 s into the "Level Clear!" banner the win is already in the file a killed game leaves.
    step(6);
    {
        Json::Value onDisk;
        const std::string path = FileUtils::instance().getWritablePath() + GlobalData::kSaveFileName;
        ASSERT_EQ(Data::readSaveFile(path, ReadMode::Normal, onDisk), Data::ReadStatus::Ok);
        EXPECT_EQ(JsonRead::intAt(onDisk, {"level", "1", "star"}), board()->getStars());
        EXPECT_TRUE(JsonRead::at(onDisk, {"level", "2"}).isObject()) << "the next level is open on disk";
    }
    screenshot("results");

    Node* results = board()->getChildByTag(GameOverLayer::kResultsTag);
    BaseButton* next = nullptr;
    ASSERT_TRUE(stepUntil(
        [&] {
            next = findButton(results, GameOverLayer::kNextBtn);
            return next && next->isRunning() && next->isVisible();
        },
        60 * 4));
    step(60 * 3); // the stars fly in and the buttons come alive
    screenshot("panel");

    // The win is on disk: a fresh store (as the next process) reads it back.
    GlobalData::Clean();
    Json::Value save = GlobalData::instance()->getDataJsonValue();
    EXPECT_GE(JsonRead::intAt(save, {"level", "1", "star"}), 1);
    EXPECT_GT(JsonRead::intAt(save, {"level", "1", "bestTime"}), 0);
    EXPECT_TRUE(JsonRead::at(save, {"level", "2"}).isObject()) << "the next level is open";

    tap(next->convertToWorldSpaceAR(Point()));
    ASSERT_TRUE(stepUntil([&] { return findOf<GameStartLayer>(scene()) != nullptr; }, 60))
        << "next opens the start dialog of the next level";
    ASSERT_TRUE(playFromStartDialog());
    ASSERT_TRUE(stepUntil(
        [&] { return board() && !board()->isGameOver() && GlobalData::instance()->getLv() == 2; }, 60 * 2))
        << "next opens a fresh board of level 2";
    for (const std::string& e : errors) ADD_FAILURE() << e;
}
