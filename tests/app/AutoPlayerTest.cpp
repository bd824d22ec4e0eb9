// The autoplay bot on the real screens: it gets past every dialog a player meets, also the start
// dialog that "restart" in the pause dialog opens over the paused board.

#include "support/HeadlessFixture.h"

#include "app/AutoPlayer.h"
#include "app/BoardApp.h"

#include "data/GlobalData.h"
#include "engine/director/Director.h"
#include "menus/GameStartLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/GamePauseLayer.h"
#include "play/GameUILayer.h"
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"

#include <functional>

using namespace tw;

namespace {

class AutoPlayerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        GlobalData::Clean();
    }
    void TearDown() override {
        Director::instance()->reset();
        GlobalData::Clean();
        HeadlessTest::TearDown();
    }
    template <class T> static T* find(Node* n) {
        if (!n) return nullptr;
        if (auto* t = dynamic_cast<T*>(n)) return t;
        for (Node* c : n->getChildren())
            if (T* t = find<T>(c)) return t;
        return nullptr;
    }
    static BaseButton* button(Node* n, int id) {
        if (!n) return nullptr;
        if (auto* b = dynamic_cast<BaseButton*>(n); b && b->getID() == id) return b;
        for (Node* c : n->getChildren())
            if (BaseButton* b = button(c, id)) return b;
        return nullptr;
    }
    static Scene* scene() { return Director::instance()->getRunningScene(); }
    static GameLayer* board() {
        auto* s = dynamic_cast<GameScene*>(scene());
        if (!s) return nullptr;
        for (Node* n : s->getContentHolder()->getChildren())
            if (auto* b = dynamic_cast<GameLayer*>(n)) return b;
        return nullptr;
    }
    bool stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    }
};

} // namespace

TEST_F(AutoPlayerTest, TheStartDialogOverAPausedBoardIsPlayedThrough) {
    BoardApp app(2);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(stepUntil([] { return board() != nullptr; }, 60));
    step(240); // the countdown
    GameLayer* first = board();
    // Held, so that no fresh board can take its address.
    tw::RefPtr<GameLayer> keepFirst(first);
    tap(button(find<GameUILayer>(first), GameUILayer::kPauseBtn)->convertToWorldSpaceAR(Point()));
    ASSERT_TRUE(
        stepUntil([&] { return button(find<GamePauseLayer>(first), GamePauseLayer::kRestartBtn); }, 60));
    step(40);
    tap(button(find<GamePauseLayer>(first), GamePauseLayer::kRestartBtn)->convertToWorldSpaceAR(Point()));
    ASSERT_TRUE(stepUntil([] { return find<GameStartLayer>(scene()) != nullptr; }, 60));
    ASSERT_EQ(board(), first) << "the start dialog lies over the old board";

    AutoPlayOptions o;
    o.mistakes = 0;
    o.losses = 0;
    AutoPlayer bot(o);
    long frame = 0;
    // Play (or home, then a level from the map) brings a fresh board.
    for (; frame < 1500 && (find<GameStartLayer>(scene()) || !board() || board() == first); ++frame) {
        bot.deliverFrame(frame + 1);
        step();
    }
    EXPECT_EQ(find<GameStartLayer>(scene()), nullptr) << "the bot got past the dialog";
    EXPECT_NE(board(), nullptr);
    EXPECT_NE(board(), first) << "a fresh board";
    EXPECT_LT(frame, 1500);
}

TEST_F(AutoPlayerTest, EveryLevelAfterNextIsCountedEvenWhenItsBoardTakesTheOldAddress) {
    BoardApp app(2);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    AutoPlayOptions o;
    o.mistakes = 0;
    o.losses = 0;
    AutoPlayer bot(o);
    const AutoPlayer::Stats& s = bot.stats();
    // Two levels won and the third one's board counted: each "next" brings a board the bot counts,
    // also when the new board takes the freed one's address.
    for (long frame = 0; frame < 9000 && !(s.levelsWon >= 2 && s.levelsStarted >= 3); ++frame) {
        bot.deliverFrame(frame + 1);
        step();
    }
    GameLayer* b = board();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getChildByTag(GameOverLayer::kResultsTag), nullptr) << "the third level is in play";
    EXPECT_EQ(s.levelsStarted, 3);
    EXPECT_EQ(s.levelsWon, 2);
    EXPECT_EQ(s.levelsLost, 0);
}
