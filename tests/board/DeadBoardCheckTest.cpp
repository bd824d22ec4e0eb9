#include "board/DeadBoardCheck.h"

#include "board/BonusPair.h"
#include "board/LinkRule.h"
#include "board/RandomDeal.h"
#include "engine/base/Random.h"

#include "BoardMaps.h"
#include "PathOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Outcome = DeadBoardResult::Outcome;

TEST(DeadBoardCheck, ReportsClearedOnlyWithoutFruitInPlay) {
    LinkBoard board = boardFromMap({
        "..........",
        ".#......~.",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "........#.",
        "..........",
    });
    // Fixed blocks and tiles being removed are not in play; neither is a tile of another type.
    board.setTile(CellPos(4, 4).gnp(), TileInfo{3, 1, TileInfo::kInPlay, 0});
    EXPECT_EQ(DeadBoardCheck::checkIsLink(board, tilesInCellOrder(board)).outcome, Outcome::Cleared);
    EXPECT_EQ(DeadBoardCheck::checkIsLink(LinkBoard(), {}).outcome, Outcome::Cleared);

    // One iced fruit is in play although it can never be a candidate: the board is dead, not cleared.
    board.setTile(CellPos(5, 5).gnp(), TileInfo{TileInfo::kFruit, 1, TileInfo::kInPlay, TileInfo::kIce});
    const DeadBoardResult r = DeadBoardCheck::checkIsLink(board, tilesInCellOrder(board));
    EXPECT_EQ(r.outcome, Outcome::Dead);
    EXPECT_EQ(r.inPlay, 1);
    EXPECT_TRUE(r.candidates.empty());
    EXPECT_EQ(r.searches, 0);
}

TEST(DeadBoardCheck, FindsTheFirstPairInTileOrder) {
    const LinkBoard board = boardFromMap({
        "..........",
        ".ab.......",
        ".#........",
        "..........",
        "....c.....",
        "....#.....",
        "..........",
        "......ab..",
        "..........",
        "....c.....",
    });
    const int a1 = CellPos(1, 1).gnp(), b1 = CellPos(2, 1).gnp(), c1 = CellPos(4, 4).gnp();
    const int a2 = CellPos(6, 7).gnp(), b2 = CellPos(7, 7).gnp(), c2 = CellPos(4, 9).gnp();

    // Candidate i is A of the search; pairs are tried (i, i+1..) before (i+1, ..).
    DeadBoardResult r = DeadBoardCheck::checkIsLink(board, std::vector<int>{a1, b1, c1, a2, b2, c2});
    EXPECT_EQ(r.outcome, Outcome::PairFound);
    EXPECT_EQ(r.first, CellPos(1, 1));
    EXPECT_EQ(r.second, CellPos(6, 7));
    EXPECT_EQ(r.searches, 3);

    r = DeadBoardCheck::checkIsLink(board, std::vector<int>{c2, b2, a2, c1, b1, a1});
    EXPECT_EQ(r.first, CellPos(4, 9));
    EXPECT_EQ(r.second, CellPos(4, 4)); // linked around the block (4,5)
    EXPECT_EQ(r.searches, 3);
    EXPECT_EQ(r.candidates, (std::vector<int>{c2, b2, a2, c1, b1, a1}));
}

TEST(DeadBoardCheck, AFullBoardWithoutALinkableEqualPairIsDead) {
    const LinkBoard board = fullDeadBoard();
    const std::vector<int> order = tilesInCellOrder(board);
    ASSERT_EQ(order.size(), 64u);
    const DeadBoardResult r = DeadBoardCheck::checkIsLink(board, order);
    EXPECT_EQ(r.outcome, Outcome::Dead);
    EXPECT_EQ(r.searches, 64 * 63 / 2);
    EXPECT_FALSE(r.hopeless);
    for (int i : order) {
        for (int j : order) {
            if (i != j && board.tileAt(i)->id == board.tileAt(j)->id) {
                ASSERT_FALSE(pathExists(board, CellPos::fromGnp(i), CellPos::fromGnp(j)));
            }
        }
    }
}

TEST(RandomDeal, TakesElementsInDrawOrder) {
    for (long seed : {1L, 42L, 1700000000L}) {
        SCOPED_TRACE(seed);
        // Expected: draw r = next31() % (left), move element r of the remaining list to the result.
        tw::random::seed(seed);
        std::vector<char> left = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};
        std::string expected;
        while (!left.empty()) {
            const long r = tw::random::next31() % static_cast<long>(left.size());
            expected += left[static_cast<std::size_t>(r)];
            left.erase(left.begin() + r);
        }
        const uint64_t after = tw::random::state();

        tw::random::seed(seed);
        std::vector<char> list = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};
        RandomDeal::randomArray(list);
        EXPECT_EQ(std::string(list.begin(), list.end()), expected);
        EXPECT_EQ(tw::random::state(), after);
    }
    std::vector<int> empty;
    const uint64_t before = tw::random::state();
    RandomDeal::randomArray(empty);
    EXPECT_EQ(tw::random::state(), before);
}

TEST(DeadBoardCheck, ReshuffleMovesOnlyCandidatesAndKeepsTheirCovers) {
    LinkBoard board = fullDeadBoard();
    // Ice, a block, a tile being removed and a shell somewhere on the board.
    board.setCoverType(CellPos(3, 3).gnp(), TileInfo::kIce);
    board.setTile(CellPos(4, 4).gnp(), TileInfo{TileInfo::kFixed, 50, TileInfo::kInPlay, 0});
    board.setLinkStatus(CellPos(3, 1).gnp(), TileInfo::kRemoving);
    board.setCoverType(CellPos(6, 6).gnp(), TileInfo::kShell);
    const LinkBoard before = board;
    std::vector<int> order = tilesInCellOrder(board);
    std::reverse(order.begin(), order.end());
    const std::vector<int> orderBefore = order;

    tw::random::seed(7);
    const DeadBoardResult r = DeadBoardCheck::checkAndReshuffle(board, order);
    ASSERT_EQ(r.outcome, Outcome::Dead);
    ASSERT_EQ(r.candidates.size(), 61u);
    tw::random::seed(7);
    const std::vector<int> targets = DeadBoardCheck::reshuffle(r.candidates);

    for (std::size_t k = 0; k < order.size(); ++k) {
        const int was = orderBefore[k];
        const auto it = std::find(r.candidates.begin(), r.candidates.end(), was);
        const int now =
            it == r.candidates.end() ? was : targets[static_cast<std::size_t>(it - r.candidates.begin())];
        EXPECT_EQ(order[k], now); // tile k keeps its place in the order and carries its new cell
        ASSERT_NE(board.tileAt(now), nullptr);
        EXPECT_EQ(*board.tileAt(now), *before.tileAt(was));
    }
    EXPECT_EQ(board.tileCount(), before.tileCount());
    for (CellPos fixed : {CellPos(3, 3), CellPos(4, 4), CellPos(3, 1)})
        EXPECT_EQ(*board.tileAt(fixed.gnp()), *before.tileAt(fixed.gnp()));
    EXPECT_NE(std::vector<int>(order), orderBefore); // 61! deals: the seed moved something
}

// A lone candidate and iced twins that never break: the board reshuffles in every frame without end,
// the candidate never moves, and every frame costs exactly one draw of the generator.
TEST(DeadBoardCheck, ReshufflesEveryFrameWhenTheLastCandidateCanNeverPair) {
    LinkBoard board = boardFromMap({
        "..........",
        ".a........",
        "..........",
        "......a...",
        "..........",
        "..........",
        "...a......",
        "..........",
        "..........",
        "..........",
    });
    board.setCoverType(CellPos(6, 3).gnp(), TileInfo::kIce);
    board.setCoverType(CellPos(3, 6).gnp(), TileInfo::kIce);
    std::vector<int> order = tilesInCellOrder(board);
    const LinkBoard start = board;
    for (int frame = 0; frame < 200; ++frame) {
        tw::random::seed(static_cast<long>(frame));
        const uint64_t drawn = (tw::random::next31(), tw::random::state());
        tw::random::seed(static_cast<long>(frame));
        const DeadBoardResult r = DeadBoardCheck::checkAndReshuffle(board, order);
        ASSERT_EQ(r.outcome, Outcome::Dead);
        EXPECT_EQ(r.inPlay, 3);
        EXPECT_EQ(r.candidates, std::vector<int>{CellPos(1, 1).gnp()});
        EXPECT_TRUE(r.hopeless);
        EXPECT_EQ(tw::random::state(), drawn);
    }
    EXPECT_EQ(order, tilesInCellOrder(start));
    for (int g = 0; g < LinkBoard::kCells; ++g) EXPECT_EQ(board.hasTile(g), start.hasTile(g));
}

// Pairs that cannot link where they stand: the frame loop reshuffles until one links, and the board
// then really holds that linkable pair.
TEST(DeadBoardCheck, ReshuffleLoopEndsOnceAPairLinks) {
    LinkBoard board = fullDeadBoard();
    std::vector<int> order = tilesInCellOrder(board);
    std::multiset<int> ids;
    for (int g : order) ids.insert(board.tileAt(g)->id);
    tw::random::seed(2024);
    int frames = 0;
    DeadBoardResult r;
    do {
        r = DeadBoardCheck::checkAndReshuffle(board, order);
        ASSERT_LT(++frames, 1000);
    } while (r.outcome == Outcome::Dead);
    EXPECT_EQ(r.outcome, Outcome::PairFound);
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(LinkRule(board).isLink(r.first, r.second));
    std::multiset<int> after;
    for (int g : order) after.insert(board.tileAt(g)->id);
    EXPECT_EQ(after, ids);
    EXPECT_EQ(order.size(), 64u);
}

TEST(BonusPair, PicksARandomEqualPairOfFreeFruits) {
    LinkBoard board = boardFromMap({
        "..........",
        ".ab.c.....",
        ".#..~.....",
        "..........",
        "....d.....",
        "..........",
        "......b...",
        "......c...",
        ".......a..",
        "..........",
    });
    board.setCoverType(CellPos(6, 7).gnp(), TileInfo::kIce); // the second c is iced
    board.setTile(CellPos(3, 3).gnp(),
                  TileInfo{TileInfo::kFruit, 1, TileInfo::kRemoving, 0}); // an a going away
    const std::vector<int> order = tilesInCellOrder(board);
    std::set<std::pair<int, int>> seen;
    for (long seed = 0; seed < 200; ++seed) {
        tw::random::seed(seed);
        const auto pick = BonusPair::pick(board, order);
        ASSERT_TRUE(pick.has_value());
        const TileInfo* first = board.tileAt(pick->first);
        const TileInfo* second = board.tileAt(pick->second);
        EXPECT_EQ(first->id, second->id);
        EXPECT_TRUE(first->id == 1 || first->id == 2); // never c (iced twin), d (alone) or the leaving a
        seen.insert(std::minmax(pick->first, pick->second));
    }
    EXPECT_EQ(seen.size(), 2u); // both the a pair and the b pair come up

    board.setLinkStatus(CellPos(1, 1).gnp(), TileInfo::kRemoving);
    board.setLinkStatus(CellPos(2, 1).gnp(), TileInfo::kRemoving);
    EXPECT_FALSE(BonusPair::pick(board, order).has_value());
}

} // namespace
