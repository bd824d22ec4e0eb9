// Play on the board: selection and pairing, key points, ice, shells, bonus pairs, the clear and
// dead-board check with its reshuffle, the end of the level, the clock overlays, the items, and a
// whole level played by touches.

#include "BoardSceneTest.h"

#include "board/FairDeal.h"
#include "board/LevelSolver.h"
#include "board/LinkPath.h"
#include "data/LevelData.h"
#include "play/UnpairableNotice.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using boardtest::BoardSceneTest;

namespace {

class BoardFlowTest : public BoardSceneTest {
protected:
    /// Cell of each tile, by tile.
    std::map<LinkSprite*, int> cellsByTile() const {
        std::map<LinkSprite*, int> out;
        for (int g : board_->tileOrder()) out[board_->tileAt(g)] = g;
        return out;
    }
    /// The overlays' pictures decode on the worker: they show once decoded and uploaded.
    void showOverlays() {
        tw::TextureCache::instance().waitForDecodes();
        step(2);
    }
    bool checkRunning() { return board_->isScheduled(&GameLayer::scheduleCheckIsLink); }
    bool refreshRunning() { return board_->isScheduled(&GameLayer::scheduleReflesh); }
    /// Every tile stands on the cell its tag names.
    void expectTilesOnTheirCells() {
        std::set<int> tags;
        for (tw::Node* n : board_->getTileContainer()->getChildren()) {
            auto* t = dynamic_cast<LinkSprite*>(n);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(tags.insert(t->getTag()).second) << "two tiles on cell " << t->getTag();
            EXPECT_EQ(t->getTag(), t->getGnp());
            const tw::Point cell = board_->getGrid().centreOf(CellPos::fromGnp(t->getGnp()));
            EXPECT_EQ(t->getRestPosition(), cell);
            sliding |= t->getPosition() != cell;
        }
    }
    bool sliding = false; // a tile was still on its way to its cell at the last check
};

TEST_F(BoardFlowTest, SelectionMissesAndAPair) {
    // (2,2) is walled in by blocks: it can never link with its twin on (5,5).
    useMap({".#......", "#a#.....", ".#......", "........", "....a...", "........", "........", "......gg"});
    makeBoard();
    settle();

    tapCell(2, 2);
    EXPECT_EQ(board_->getSelection(), CellPos(2, 2));
    EXPECT_EQ(soundCount("sound/miss1.mp3"), 0) << "a first tile plays nothing";

    tapCell(2, 2); // the same tile again: a miss that keeps it selected
    EXPECT_EQ(board_->getSelection(), CellPos(2, 2));
    EXPECT_EQ(soundCount("sound/miss1.mp3"), 1);
    EXPECT_TRUE(tile(2, 2)->isSelectedLook());

    step(30);
    tapCell(5, 5); // equal fruit that cannot be linked: the second becomes the selection
    EXPECT_EQ(board_->getSelection(), CellPos(5, 5));
    EXPECT_EQ(soundCount("sound/miss1.mp3"), 2);
    // Both tiles of the wrong pair shake briefly and come back upright; nothing else does.
    EXPECT_NE(tile(2, 2)->getActionByTag(LinkSprite::kShakeTag), nullptr);
    EXPECT_NE(tile(5, 5)->getActionByTag(LinkSprite::kShakeTag), nullptr);
    EXPECT_EQ(tile(7, 8)->getActionByTag(LinkSprite::kShakeTag), nullptr);
    step(20);
    EXPECT_FLOAT_EQ(tile(2, 2)->getRotation(), 0.f);
    EXPECT_EQ(tile(5, 5)->getActionByTag(LinkSprite::kShakeTag), nullptr);
    EXPECT_FALSE(tile(2, 2)->isSelectedLook());
    EXPECT_TRUE(tile(5, 5)->isSelectedLook());
    EXPECT_EQ(tile(2, 2)->getLinkStatus(), 0);

    tapCell(7, 8);
    spy.clear();
    tapCell(8, 8); // adjacent equal tiles: two key points, no corner
    EXPECT_EQ(board_->getSelection(), std::nullopt);
    const auto keys = spy.of("KeyPointMsg");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].items, (std::vector<std::string>{"(7,8)", "(8,8)"}));
    EXPECT_EQ(soundCount("sound/xiaochu1.mp3"), 1);
    EXPECT_EQ(tile(7, 8)->getLinkStatus(), 1);
    EXPECT_EQ(tile(8, 8)->getLinkStatus(), 1);
    EXPECT_EQ(spy.count("CheckIsLinkMsg"), 2);
    EXPECT_EQ(spy.count("TouchPositionMsg"), 0) << "only level 1 tells the guide";
}

TEST_F(BoardFlowTest, TwoTurnsGiveFourKeyPointsInPathOrder) {
    useMap({"........", "a.......", "b.......", "c.......", "d.......", "a.......", "........", "........"});
    makeBoard();
    settle();
    LinkPath path;
    ASSERT_TRUE(board_->isLink({1, 2}, {1, 6}, &path));
    std::vector<std::string> cells;
    for (const CellPos& c : path) cells.push_back(c.toString());
    EXPECT_EQ(cells, (std::vector<std::string>{"(1,2)", "(0,2)", "(0,2)", "(0,3)", "(0,4)", "(0,5)", "(0,6)",
                                               "(0,6)", "(1,6)"}));
    EXPECT_FALSE(board_->isLink({1, 2}, {1, 2}, &path)) << "a tile never links with itself";

    tapCell(1, 2);
    tapCell(1, 6);
    const auto keys = spy.of("KeyPointMsg");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].items, (std::vector<std::string>{"(1,2)", "(0,2)", "(0,6)", "(1,6)"}));
}

TEST_F(BoardFlowTest, ATileBeingRemovedStopsBlockingAtOnce) {
    useMap({"a.......", "b......b", "a.......", "........", "........", "........", "........", "......gg"});
    makeBoard();
    settle();
    LinkPath path;
    ASSERT_TRUE(board_->isLink({1, 1}, {1, 3}, &path));
    EXPECT_EQ(path.size(), 7) << "around the b through column 0 while it stands";
    EXPECT_FALSE(board_->isLink(CellPos(1, 2)));
    tapCell(1, 2);
    tapCell(8, 2);
    ASSERT_EQ(tile(1, 2)->getLinkStatus(), 1) << "the b pair is on its way out";
    EXPECT_TRUE(board_->isLink(CellPos(1, 2)));
    ASSERT_TRUE(board_->isLink({1, 1}, {1, 3}, &path));
    EXPECT_EQ(path.size(), 3) << "straight through it, 0.56 s before it leaves";
    EXPECT_NE(tile(1, 2), nullptr);
}

TEST_F(BoardFlowTest, APairBreaksTheIceNextToIt) {
    useMap({"aa......", "b.......", "........", "........", "....b...", "........", "........", "......gg"},
           {{"(1,2)", 101}});
    makeBoard();
    settle();
    tapCell(1, 2);
    EXPECT_EQ(board_->getSelection(), std::nullopt) << "an iced tile cannot be selected";

    spy.clear();
    tapCell(1, 1);
    tapCell(2, 1);
    const auto effects = spy.of("EffectMsg");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].field("type"), 101);
    EXPECT_EQ(effects[0].field("gnp"), 21);
    EXPECT_EQ(soundCount("sound/icebreak1.mp3"), 1);
    EXPECT_EQ(tile(1, 2)->coverType(), 0);

    // The formerly iced tile pairs at once.
    tapCell(1, 2);
    tapCell(5, 5);
    EXPECT_EQ(tile(1, 2)->getLinkStatus(), 1);
    EXPECT_EQ(tile(5, 5)->getLinkStatus(), 1);
}

TEST_F(BoardFlowTest, AShellTakesTwoPairings) {
    useMap({"aa......", "........", "........", "........", "....a...", "........", "........", "......gg"},
           {{"(1,1)", 100}});
    makeBoard();
    settle();
    tapCell(1, 1);
    tapCell(2, 1);
    EXPECT_EQ(tile(1, 1)->getLinkStatus(), 0);
    EXPECT_NE(tile(1, 1)->getChildByTag(LinkSprite::kFaceTag), nullptr);
    EXPECT_EQ(tile(2, 1)->getLinkStatus(), 1);
    ASSERT_EQ(spy.of("EffectMsg").size(), 1u);
    EXPECT_EQ(spy.of("EffectMsg")[0].field("type"), 100);
    step(40);
    EXPECT_EQ(tile(2, 1), nullptr);

    tapCell(1, 1);
    tapCell(5, 5);
    EXPECT_EQ(tile(1, 1)->getLinkStatus(), 1);
    EXPECT_EQ(tile(1, 1)->getChildrenCount(), 0u);
}

TEST_F(BoardFlowTest, BonusCoversRemoveFurtherPairsInAChain) {
    // Pairing the bonus tile on (1,1) takes the only other eligible pair, the c tiles; the c on (1,5)
    // is a bonus too, and its removal breaks the ice of the d on (1,6), which makes the next pair.
    useMap({"aa......", "........", "........", "........", "c......c", "d.......", "........", "....d..f"},
           {{"(1,1)", 102}, {"(1,5)", 102}, {"(1,6)", 101}});
    makeBoard();
    settle();
    spy.clear();
    tapCell(1, 1);
    tapCell(2, 1);
    std::vector<int> bonusCells;
    for (const auto& e : spy.of("EffectMsg"))
        if (e.field("type") == 1) bonusCells.push_back(e.field("gnp"));
    std::sort(bonusCells.begin(), bonusCells.end());
    EXPECT_EQ(bonusCells, (std::vector<int>{51, 58, 61, 85}));
    EXPECT_EQ(spy.count("KeyPointMsg"), 1) << "bonus pairs draw no lightning";
    for (int g : {51, 58, 61, 85}) EXPECT_EQ(board_->tileAt(g)->getLinkStatus(), 1) << g;
    EXPECT_EQ(tile(8, 8)->getLinkStatus(), 0);
    stepSeconds(0.25);
    for (int g : {51, 58, 61, 85}) EXPECT_EQ(board_->tileAt(g), nullptr) << g;
    EXPECT_NE(tile(8, 8), nullptr);
}

TEST_F(BoardFlowTest, ClearingTheBoardPostsStatusThreeOnceHalfASecondLater) {
    useMap({"aa......", "##......", "........", "........", "........", "........", "........", "........"});
    makeBoard();
    settle();
    EXPECT_FALSE(checkRunning()) << "a pair exists: the per-frame check stopped";
    // Holding references keeps both tiles alive after the board drops them, so their parent can
    // still be read at the end.
    tw::RefPtr<LinkSprite> a(tile(1, 1)), b(tile(2, 1));
    // Raw touches instead of tapCell, because tapCell steps a frame of its own and would shift the
    // frame count below.
    host().touchBegan(cellPoint(1, 1));
    host().touchEnded(cellPoint(1, 1));
    host().touchBegan(cellPoint(2, 1));
    host().touchEnded(cellPoint(2, 1));
    int frames = 0;
    // The limit of 120 frames turns a message that never comes into a failed check instead of an
    // endless loop.
    while (statusCount(3) == 0 && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_EQ(statusCount(3), 1);
    // Half a second at 60 frames per second is 30 frames, with one frame of tolerance either way.
    // The blocks on (1,2) and (2,2) are still standing, so they do not count against a cleared
    // board.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    // Still fading out, but no longer in play.
    EXPECT_EQ(a->getParent(), board_->getTileContainer());
    EXPECT_EQ(b->getParent(), board_->getTileContainer());
    EXPECT_EQ(a->getLinkStatus(), 1);
    EXPECT_TRUE(board_->isGameOver());

    // Asks for another check on the cleared board: it must not report the end a second time.
    tw::MessageCenter::instance().post("CheckIsLinkMsg");
    stepSeconds(1.5);
    EXPECT_EQ(statusCount(3), 1) << "posted once";
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(BoardFlowTest, ADeadBoardIsReshuffledUntilAPairLinks) {
    // a b / b a in a corner: neither pair links. A block and an iced tile stay where they are; the
    // shell on (2,1) travels with its tile.
    useMap({"ab......", "ba......", "........", "........", "....#...", ".....c..", "........", "......c."},
           {{"(2,1)", 100}, {"(6,6)", 101}});
    makeBoard();
    const auto before = cellsByTile();
    LinkSprite* shelled = tile(2, 1);
    LinkSprite* block = tile(5, 5);
    LinkSprite* iced = tile(6, 6);
    ASSERT_FALSE(board_->isLink({1, 1}, {2, 2}, nullptr));
    ASSERT_FALSE(board_->isLink({2, 1}, {1, 2}, nullptr));

    int frames = 0;
    while (checkRunning() && frames < 200) {
        step();
        ++frames;
    }
    ASSERT_FALSE(checkRunning()) << "a linkable deal came out";
    expectTilesOnTheirCells();
    EXPECT_TRUE(sliding) << "the re-dealt tiles slide to their cells";
    stepSeconds(LinkSprite::kGlideSeconds + 0.05);
    sliding = false;
    expectTilesOnTheirCells();
    EXPECT_FALSE(sliding) << "and arrive";
    EXPECT_EQ(block->getTag(), 55);
    EXPECT_EQ(iced->getTag(), 66);
    std::set<int> cellsBefore, cellsAfter;
    for (const auto& [t, g] : before) cellsBefore.insert(g);
    for (const auto& [t, g] : cellsByTile()) cellsAfter.insert(g);
    EXPECT_EQ(cellsAfter, cellsBefore) << "the candidates swapped cells among themselves";
    EXPECT_EQ(shelled->coverType(), 100);
    EXPECT_NE(shelled->getChildByTag(LinkSprite::kCoverTag), nullptr);
    EXPECT_EQ(cellsByTile().size(), before.size());
    EXPECT_EQ(statusCount(3), 0);

    // Some pair of the board links now.
    bool linkable = false;
    const auto order = board_->tileOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j)
            linkable =
                linkable || board_->isLink(CellPos::fromGnp(order[i]), CellPos::fromGnp(order[j]), nullptr);
    EXPECT_TRUE(linkable);
}

TEST_F(BoardFlowTest, ADealtLevelIsDealtAnewForEachSeedAndEachDealIsPlayedToTheEnd) {
    // 32 tiles of eight fruits behind a wall of blocks, dealt at random (info type 2).
    useMap({"abcdabcd", "efghefgh", "##.##.##", "abcdabcd", "efghefgh", "........", "........", "........"},
           {}, 2, 2);
    std::vector<std::map<int, int>> boards; // cell -> fruit id, one per seed
    for (long seed : {5L, 6L}) {
        SCOPED_TRACE(seed);
        log.clear();
        spy.clear();
        tw::random::seed(seed);
        makeBoard();
        EXPECT_TRUE(logged("proven clearable")) << "the game's own check proved the deal";
        std::map<int, int> cells;
        for (int g : board_->tileOrder()) cells[g] = board_->tileAt(g)->linkId();
        boards.push_back(cells);
        EXPECT_EQ(board_->tileAt(CellPos(1, 3))->linkType(), TileInfo::kFixed) << "blocks stay";

        // The solver's line for the board as dealt, played by touches, clears it without a reshuffle.
        const LevelSolver::Result proof =
            LevelSolver(FairDeal::tilesInPlay(board_->getLevel().board(), board_->tileOrder())).solve();
        ASSERT_EQ(proof.verdict, LevelSolver::Verdict::Clearable) << proof.reason;
        settle();
        for (const LevelSolver::Move& m : proof.line) {
            tapCell(m.a.x, m.a.y);
            tapCell(m.b.x, m.b.y);
        }
        for (int f = 0; f < 120 && statusCount(3) == 0; ++f) step();
        EXPECT_EQ(statusCount(3), 1) << "cleared";
        EXPECT_FALSE(logged("reshuffle"));
    }
    EXPECT_NE(boards[0], boards[1]) << "two seeds, two boards";
}

// A board that can never pair reshuffled every frame (3,700 lines in 4,000 frames) until the clock
// ran out: it is said once, nothing is dealt, and the level ends lost after a short notice.
TEST_F(BoardFlowTest, ABoardThatCanNeverPairIsSaidOnceAndTheLevelEndsLost) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::map<std::string, int> covers;
    };
    const Case cases[] = {
        {"24 distinct fruits",
         {"abcdefgh", "ijklmnop", "qrstuvwx", "........", "........", "........", "........", "........"},
         {}},
        {"a lone fruit beside iced twins",
         {"a.......", "........", "........", "...b....", "........", ".....b..", "........", "........"},
         {{"(4,4)", 101}, {"(6,6)", 101}}},
        {"all iced",
         {"aa......", "........", "........", "........", "........", "........", "........", "......bb"},
         {{"(1,1)", 101}, {"(2,1)", 101}, {"(7,8)", 101}, {"(8,8)", 101}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        spy.clear();
        useMap(c.rows, c.covers);
        makeBoard();
        const auto state = tw::random::state();
        const auto before = cellsByTile();
        step(30);
        EXPECT_EQ(tw::random::state(), state) << "nothing was dealt";
        EXPECT_EQ(cellsByTile(), before);
        EXPECT_TRUE(board_->isGameOver());
        EXPECT_FALSE(checkRunning());
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) {
                                    return l.find(": no pair can ever form") != std::string::npos;
                                }),
                  1);
        EXPECT_FALSE(logged("reshuffle"));
        EXPECT_EQ(statusCount(4), 0) << "the notice shows first";
        stepSeconds(UnpairableNotice::kSeconds + 0.1);
        EXPECT_EQ(statusCount(4), 1) << "then the level is lost";
    }
}

TEST_F(BoardFlowTest, GameOverTurnsTheRemainingTimeIntoStars) {
    struct Case {
        int remain, stars;
    };
    const Case cases[] = {{31, 3}, {30, 3}, {29, 2}, {20, 2}, {19, 1}, {0, 1}, {-1, 0}, {-20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remain);
        useMap(
            {"aa......", "........", "........", "........", "........", "........", "........", "....bb.."});
        makeBoard();
        settle();
        tw::MessageCenter::instance().post("LastThreeSecMsg");
        showOverlays();
        ASSERT_NE(board_->getTimeUpOverlay(), nullptr);
        ASSERT_EQ(board_->getTimeUpOverlay()->numberOfRunningActions(), 1u) << "blinking";
        postGameOver(c.remain, 300, 10, 20, 30);
        EXPECT_EQ(board_->getStars(), c.stars);
        EXPECT_TRUE(board_->isGameOver());
        EXPECT_EQ(board_->getTimeUpOverlay(), nullptr) << "the time-up overlay goes with the game over";
        ASSERT_NE(board_->getChildByTag(GameLayer::kResultsTag), nullptr);
        EXPECT_EQ(board_->getChildByTag(GameLayer::kResultsTag)->getZOrder(), GameLayer::kResultsZ);
        postGameOver(c.remain);
        int results = 0;
        for (tw::Node* n : board_->getChildren()) results += n->getTag() == GameLayer::kResultsTag;
        EXPECT_EQ(results, 1) << "an earlier results screen is replaced";
        // The board still takes selections, but a cleared board no longer reports.
        select(1, 1);
        select(2, 1);
        select(5, 8);
        select(6, 8);
        stepSeconds(1.5);
        EXPECT_EQ(statusCount(3), 0);
    }

    // A record without its values counts as lost.
    makeBoard();
    tw::MessageCenter::instance().post("GameOverMsg");
    EXPECT_EQ(board_->getStars(), 0);
    EXPECT_TRUE(logged("GameOverMsg"));
}

TEST_F(BoardFlowTest, ClockMessagesDriveTheOverlays) {
    useMap({"aa......", "........", "........", "........", "........", "........", "........", "........"});
    makeBoard();
    settle();
    // Neither picture is decoded before it is first shown.
    EXPECT_EQ(board_->getFreezeOverlay(), nullptr);
    EXPECT_EQ(board_->getTimeUpOverlay(), nullptr);

    struct Case {
        int value;
        bool visible;
        unsigned actions;
    };
    const Case cases[] = {{1, true, 0}, {2, true, 1}, {0, false, 0},
                          {1, true, 0}, {7, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        postInt("UseTimeItemsMsg", c.value);
        showOverlays();
        // Once the freeze is over the overlay goes, its picture with it.
        tw::Sprite* freeze = board_->getFreezeOverlay();
        ASSERT_EQ(freeze != nullptr, c.visible);
        EXPECT_EQ(tw::TextureCache::instance().textureForKey("bing.png") != nullptr, c.visible);
        if (freeze) {
            EXPECT_EQ(freeze->numberOfRunningActions(), c.actions);
        }
    }
    // Blinking: the overlay shows and hides within a second.
    postInt("UseTimeItemsMsg", 2);
    showOverlays();
    tw::Sprite* freeze = board_->getFreezeOverlay();
    std::set<bool> seen;
    for (int f = 0; f < 60; ++f) {
        step();
        seen.insert(freeze->isVisible());
    }
    EXPECT_EQ(seen.size(), 2u);

    tw::MessageCenter::instance().post("LastThreeSecMsg");
    showOverlays();
    tw::Sprite* timeUp = board_->getTimeUpOverlay();
    ASSERT_NE(timeUp, nullptr);
    EXPECT_EQ(timeUp->numberOfRunningActions(), 1u) << "blinking";
    EXPECT_EQ(soundCount("sound/waring.mp3"), 1);
    // Both cover the screen from their holder under the board.
    for (tw::Sprite* overlay : {freeze, timeUp}) {
        EXPECT_EQ(overlay->getParent()->getParent(), board_);
        EXPECT_EQ(overlay->getPosition(), tw::Point(320.f, 480.f));
        EXPECT_FLOAT_EQ(overlay->getContentSize().width * overlay->getScaleX(), 640.f);
        EXPECT_FLOAT_EQ(overlay->getContentSize().height * overlay->getScaleY(), 960.f);
    }
}

TEST_F(BoardFlowTest, FindMarksTheFirstLinkablePairInContainerOrder) {
    // Container order (text order of the keys): (1,1) a, (1,8) b, (2,1) a, (2,8) b.
    useMap({"aa......", "........", "........", "........", "........", "........", "........", "bb......"});
    makeBoard();
    settle();
    // The second round repeats the request while the rings are still there: the child count of two
    // shows that no second ring is stacked on a tile.
    for (int round = 0; round < 2; ++round) {
        postInt("PropsMsg", 2);
        for (auto [col, row] : {std::pair{1, 1}, std::pair{2, 1}}) {
            EXPECT_NE(tile(col, row)->getChildByTag(LinkSprite::kHintTag), nullptr);
            EXPECT_EQ(tile(col, row)->getChildrenCount(), 2u) << "face and one ring";
        }
        // The b pair links as well, but (1,8) comes after (1,1) in container order, so it gets no
        // mark.
        EXPECT_EQ(tile(1, 8)->getChildByTag(LinkSprite::kHintTag), nullptr);
    }
    EXPECT_EQ(tile(1, 1)->getLinkStatus(), 0);
    tapCell(1, 8); // any selection takes the rings away
    EXPECT_EQ(tile(1, 1)->getChildByTag(LinkSprite::kHintTag), nullptr);
    EXPECT_EQ(tile(2, 1)->getChildByTag(LinkSprite::kHintTag), nullptr);
}

TEST_F(BoardFlowTest, BombRemovesTheFirstPairShellAndAll) {
    useMap({"ab......", "........", "........", "....a...", "........", "........", "........", "......c."},
           {{"(1,1)", 100}});
    makeBoard();
    settle();
    tapCell(2, 1); // a selection that the bomb leaves alone
    spy.clear();
    tw::RefPtr<LinkSprite> shelled(tile(1, 1)), partner(tile(5, 4));
    postInt("PropsMsg", 1);
    EXPECT_EQ(shelled->getLinkStatus(), 1);
    EXPECT_EQ(partner->getLinkStatus(), 1);
    EXPECT_EQ(shelled->getChildrenCount(), 0u);
    std::vector<int> bombs;
    for (const auto& e : spy.of("EffectMsg"))
        bombs.push_back(e.field("type") == 2 ? e.field("gnp") : -e.field("type"));
    EXPECT_EQ(bombs, (std::vector<int>{11, 45}));
    EXPECT_EQ(spy.count("KeyPointMsg"), 0);
    EXPECT_EQ(board_->getSelection(), CellPos(2, 1));
    EXPECT_TRUE(tile(2, 1)->isSelectedLook());
    stepSeconds(0.35);
    EXPECT_EQ(shelled->getParent(), nullptr);
    EXPECT_EQ(partner->getParent(), nullptr);

    // Nothing left to link (b and c): the bomb and the find item do nothing.
    spy.clear();
    postInt("PropsMsg", 1);
    postInt("PropsMsg", 2);
    postInt("PropsMsg", 9);
    EXPECT_EQ(spy.count("EffectMsg"), 0);
    EXPECT_EQ(tile(2, 1)->getLinkStatus(), 0);
    EXPECT_EQ(tile(2, 1)->getChildByTag(LinkSprite::kHintTag), nullptr);
}

TEST_F(BoardFlowTest, RefreshDealsTheCandidatesAgainUntilAPairLinks) {
    useMap({"ab#c....", "cd......", "gg....ef", "........", "........", "........", "........", "...a...b"},
           {{"(4,1)", 101}});
    makeBoard();
    settle();
    tapCell(1, 3);
    tapCell(2, 3); // a pair on its way out
    tw::RefPtr<LinkSprite> removing(tile(1, 3));
    ASSERT_EQ(removing->getLinkStatus(), 1);
    tapCell(1, 2); // c selected before the refresh
    LinkSprite* selected = tile(1, 2);
    const auto before = cellsByTile();
    spy.clear();

    postInt("PropsMsg", 3);
    EXPECT_EQ(spy.count("RefleshMsg"), 0) << "the deal comes in the next frame";
    int frames = 0;
    while ((frames == 0 || refreshRunning()) && frames < 200) {
        step();
        ++frames;
    }
    ASSERT_FALSE(refreshRunning());
    EXPECT_EQ(spy.count("RefleshMsg"), frames) << "one per deal";
    expectTilesOnTheirCells();
    EXPECT_EQ(tile(3, 1)->linkType(), 1) << "the block stays";
    EXPECT_EQ(tile(4, 1)->coverType(), 101) << "the iced tile stays";
    EXPECT_EQ(removing->getTag(), 31) << "a tile being removed stays";
    std::set<int> cellsBefore, cellsAfter;
    for (const auto& [t, g] : before) cellsBefore.insert(g);
    for (const auto& [t, g] : cellsByTile()) cellsAfter.insert(g);
    EXPECT_EQ(cellsAfter, cellsBefore);
    EXPECT_TRUE(selected->isSelectedLook());
    EXPECT_EQ(board_->getSelection(), CellPos(1, 2)) << "the selection still names the old cell";
}

// A refresh on a board that can never pair dealt again every frame: the level has ended, and the
// item deals nothing.
TEST_F(BoardFlowTest, RefreshOnABoardThatCanNeverPairDealsNothing) {
    useMap({"abcd....", "........", "........", "........", "........", "........", "........", "....efgh"});
    makeBoard();
    settle();
    EXPECT_TRUE(board_->isGameOver());
    const auto frozen = cellsByTile();
    postInt("PropsMsg", 3);
    step(10);
    EXPECT_FALSE(refreshRunning());
    EXPECT_EQ(cellsByTile(), frozen);
    EXPECT_FALSE(logged("reshuffle"));
}

// Only the tutorial level (info "guide": 1) tells the guide its touches; a designer's level 1 not.
TEST_F(BoardFlowTest, LevelOneTellsTheGuideEveryTouchedCell) {
    for (auto [lv, guide] : {std::pair{1, true}, std::pair{2, false}, std::pair{1, false}}) {
        SCOPED_TRACE(std::to_string(lv) + (guide ? " with the guide" : ""));
        Json::Value doc = boardtest::levelValue(lv, {"aa......", "........", "........", "........",
                                                     "........", "........", "........", "........"});
        if (guide) doc["link"]["info"][std::to_string(lv)][LevelData::kGuideKey] = 1;
        useLevel(doc, lv);
        makeBoard();
        step();
        spy.clear();
        select(2, 1);
        const auto touched = spy.of("TouchPositionMsg");
        if (guide) {
            ASSERT_EQ(touched.size(), 1u);
            EXPECT_EQ(touched[0].text, "(2,1)");
        } else {
            EXPECT_TRUE(touched.empty());
        }
    }
}

TEST_F(BoardFlowTest, AWholeLevelPlayedByTouches) {
    // Two shelled a (two pairings), an iced b, a bonus c, a mystery e, a block.
    useMap({"aa......", "bb......", "..#.....", "...e....", "....cc..", "...e....", "......d.", ".......d"},
           {{"(1,1)", 100}, {"(2,1)", 100}, {"(1,2)", 101}, {"(5,5)", 102}, {"(4,4)", 103}});
    makeBoard();
    settle();

    int pairs = 0;
    for (int guard = 0; guard < 40 && statusCount(3) == 0; ++guard) {
        const auto order = board_->tileOrder();
        bool tapped = false;
        for (std::size_t i = 0; i < order.size() && !tapped; ++i) {
            for (std::size_t j = i + 1; j < order.size() && !tapped; ++j) {
                const CellPos a = CellPos::fromGnp(order[i]), b = CellPos::fromGnp(order[j]);
                if (!board_->isLink(a, b, nullptr)) continue;
                tapCell(a.x, a.y);
                tapCell(b.x, b.y);
                tapped = true;
                ++pairs;
            }
        }
        step(45);
    }
    EXPECT_EQ(statusCount(3), 1);
    EXPECT_LE(pairs, 6);
    stepSeconds(2.0);
    EXPECT_EQ(statusCount(3), 1) << "exactly once";
    for (int g : board_->tileOrder()) EXPECT_NE(board_->tileAt(g)->linkType(), 10) << "fruit left on " << g;
    EXPECT_EQ(soundCount("sound/icebreak1.mp3"), 1);
}

} // namespace

// The last pair wins the level at its tap: the win is in the file on disk before the check posts the
// clear, and the clock running out while the tiles vanish does not take it back.
TEST_F(BoardFlowTest, TheLastPairRecordsTheWinAtOnce) {
    useMap({"aa......", "........", "........", "........", "........", "........", "........", "........"});
    makeBoard();
    settle();
    const std::string path = tw::FileUtils::instance().getWritablePath() + GlobalData::kSaveFileName;
    Json::Value onDisk;
    Data::readSaveFile(path, tw::ReadMode::Normal, onDisk);
    ASSERT_EQ(JsonRead::intAt(onDisk, {"level", "2", "star"}), 0);
    select(1, 1);
    EXPECT_FALSE(board_->isWinRecorded());
    select(2, 1);
    EXPECT_TRUE(board_->isWinRecorded());
    EXPECT_EQ(statusCount(3), 0) << "the clear is posted later, as before";
    ASSERT_EQ(Data::readSaveFile(path, tw::ReadMode::Normal, onDisk), Data::ReadStatus::Ok);
    EXPECT_EQ(JsonRead::intAt(onDisk, {"level", "2", "star"}), 3);
    EXPECT_TRUE(JsonRead::at(onDisk, {"level", "3"}).isObject()) << "the next level is open";

    postGameOver(-1);
    EXPECT_EQ(board_->getStars(), 3);
    EXPECT_NE(board_->getChildByTag(GameLayer::kResultsTag), nullptr);
}
