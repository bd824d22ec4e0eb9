/*
 * Checks the link search on small hand-built boards, then against a separate path oracle on random
 * ones. A board is filled with tiles and a rule is built over it. The rule is asked first whether
 * two tiles may pair at all and then for a route, which comes back in a caller-supplied list and
 * is compared as text such as "(2,2)(3,2)". The rule keeps reading the board it was given, so the
 * board has to outlive it, and a test may change tiles between two questions. Expected strings fix
 * which of several possible routes is shown, while the oracle fixes only whether one exists.
 */
#include "board/LinkRule.h"
#include "board/LinkReach.h"

#include "BoardMaps.h"
#include "PathOracle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// An empty list gives an empty string, so a refused link can be compared with "" in the same way
// as a found path.
std::string text(const std::vector<CellPos>& cells) {
    std::string s;
    for (const CellPos& c : cells) s += c.toString();
    return s;
}

std::string text(const LinkPath& path) {
    return text(path.toVector());
}

// A board with two fruit tiles of id 1 on a and b and fixed blocks on `blocks`.
LinkBoard pairBoard(CellPos a, CellPos b, const std::vector<CellPos>& blocks) {
    // Cells not set here stay empty, including rows and columns 0 and 9 around the play area, so
    // detours along the border are open unless `blocks` closes them.
    LinkBoard board;
    board.setTile(a.gnp(), TileInfo{TileInfo::kFruit, 1, TileInfo::kInPlay, TileInfo::kNoCover});
    board.setTile(b.gnp(), TileInfo{TileInfo::kFruit, 1, TileInfo::kInPlay, TileInfo::kNoCover});
    for (CellPos c : blocks) board.setTile(c.gnp(), TileInfo{TileInfo::kFixed, 7, TileInfo::kInPlay, 0});
    return board;
}

// In `path` a corner is written twice because each leg lists both of its ends: (2,2) to (5,5) by
// way of (2,5) ends its first leg with (2,5) and starts the second with it again.
struct PathCase {
    const char* name;
    CellPos a, b;
    std::vector<CellPos> blocks;
    const char* path; // empty: no link
};

// Which path the search shows is part of the rule: straight, then corner (A.x, B.y), then (B.x, A.y),
// then inner rows, inner columns, then detours by A's nearest side (ties left, up, right, down).
TEST(LinkRule, ShowsThePathOfTheFirstStrategyThatHolds) {
    // The distances that choose a detour side are A.x, A.y, 9 - A.x and 9 - A.y for left, up,
    // right and down. From (4,8) they are 4, 8, 5 and 1, so down wins; from (1,1) left and up are
    // both 1, and the tie goes left.
    const PathCase cases[] = {
        {"adjacent", {3, 4}, {4, 4}, {}, "(3,4)(4,4)"},
        {"straight reversed", {6, 2}, {3, 2}, {}, "(6,2)(5,2)(4,2)(3,2)"},
        {"column-0 detour",
         {1, 2},
         {1, 6},
         {{1, 3}, {1, 4}, {1, 5}},
         "(1,2)(0,2)(0,2)(0,3)(0,4)(0,5)(0,6)(0,6)(1,6)"},
        {"open board", {2, 2}, {5, 5}, {}, "(2,2)(2,3)(2,4)(2,5)(2,5)(3,5)(4,5)(5,5)"},
        {"open board, B left of A", {5, 2}, {2, 5}, {}, "(5,2)(5,3)(5,4)(5,5)(5,5)(4,5)(3,5)(2,5)"},
        {"first corner", {2, 2}, {5, 5}, {{5, 2}}, "(2,2)(2,3)(2,4)(2,5)(2,5)(3,5)(4,5)(5,5)"},
        {"second corner", {2, 2}, {5, 5}, {{2, 5}}, "(2,2)(3,2)(4,2)(5,2)(5,2)(5,3)(5,4)(5,5)"},
        // The first corner's first leg is free but its second is not: nothing of it stays in the list.
        {"second corner after half-free first",
         {2, 2},
         {5, 5},
         {{3, 5}},
         "(2,2)(3,2)(4,2)(5,2)(5,2)(5,3)(5,4)(5,5)"},
        {"both corners taken, inner row",
         {2, 2},
         {5, 5},
         {{2, 5}, {5, 2}},
         "(2,2)(2,3)(2,3)(3,3)(4,3)(5,3)(5,3)(5,4)(5,5)"},
        {"inner row blocked, inner column",
         {2, 2},
         {5, 5},
         {{2, 5}, {5, 2}, {2, 3}},
         "(2,2)(3,2)(3,2)(3,3)(3,4)(3,5)(3,5)(4,5)(5,5)"},
        // Same row, blocked between: the nearest side of A (down, distance 1) wins over a free row 7.
        {"nearest side first", {4, 8}, {6, 8}, {{5, 8}}, "(4,8)(4,9)(4,9)(5,9)(6,9)(6,9)(6,8)"},
        {"tie left before up",
         {1, 1},
         {4, 3},
         {{1, 2}, {2, 1}},
         "(1,1)(0,1)(0,1)(0,2)(0,3)(0,3)(1,3)(2,3)(3,3)(4,3)"},
        {"tie up before right",
         {8, 1},
         {5, 3},
         {{8, 2}, {7, 1}},
         "(8,1)(8,0)(8,0)(7,0)(6,0)(5,0)(5,0)(5,1)(5,2)(5,3)"},
        {"tie right before down",
         {8, 8},
         {5, 6},
         {{8, 7}, {7, 8}},
         "(8,8)(9,8)(9,8)(9,7)(9,6)(9,6)(8,6)(7,6)(6,6)(5,6)"},
        {"diagonal neighbours, both corners taken", {4, 4}, {5, 5}, {{4, 5}, {5, 4}}, ""},
        {"walled in", {4, 4}, {7, 7}, {{3, 4}, {5, 4}, {4, 3}, {4, 5}}, ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkBoard board = pairBoard(c.a, c.b, c.blocks);
        const LinkRule rule(board);
        LinkPath path;
        path.push(CellPos(9, 9)); // the list is replaced, not appended to
        const bool linked = rule.isLink(c.a, c.b, path);
        // The std::string makes this a comparison of contents; two char pointers would be compared
        // by address.
        EXPECT_EQ(linked, std::string(c.path) != "");
        // For a case without a link this also requires the (9,9) pushed above to be gone, so a
        // failed search leaves the list empty.
        EXPECT_EQ(text(path), c.path);
        EXPECT_EQ(linked, pathExists(board, c.a, c.b));
    }
}

// The two tiles are not treated alike: the type is tested on the first one only, while id, status
// and ice count on both. Swapping the arguments can therefore change the answer.
TEST(LinkRule, PairingNeedsTwoEqualFreeFruitsWithoutIce) {
    struct Case {
        const char* name;
        TileInfo a, b;
        bool pairs;
    };
    const TileInfo fruit{TileInfo::kFruit, 4, TileInfo::kInPlay, TileInfo::kNoCover};
    // Copies the plain fruit and lets the caller alter that copy, so a refused row differs from an
    // accepted one in a single field.
    auto with = [&](auto change) {
        TileInfo t = fruit;
        change(t);
        return t;
    };
    const Case cases[] = {
        {"equal fruits", fruit, fruit, true},
        {"different fruits", fruit, with([](TileInfo& t) { t.id = 5; }), false},
        {"fixed block first", with([](TileInfo& t) { t.type = TileInfo::kFixed; }), fruit, false},
        {"other type first", with([](TileInfo& t) { t.type = 3; }), fruit, false},
        {"second type not examined", fruit, with([](TileInfo& t) { t.type = TileInfo::kFixed; }), true},
        {"first being removed", with([](TileInfo& t) { t.status = TileInfo::kRemoving; }), fruit, false},
        {"second being removed", fruit, with([](TileInfo& t) { t.status = TileInfo::kRemoving; }), false},
        {"first iced", with([](TileInfo& t) { t.coverType = TileInfo::kIce; }), fruit, false},
        {"second iced", fruit, with([](TileInfo& t) { t.coverType = TileInfo::kIce; }), false},
        {"shell", with([](TileInfo& t) { t.coverType = TileInfo::kShell; }), fruit, true},
        {"bonus", fruit, with([](TileInfo& t) { t.coverType = TileInfo::kBonus; }), true},
        {"mystery", with([](TileInfo& t) { t.coverType = TileInfo::kMystery; }),
         with([](TileInfo& t) { t.coverType = TileInfo::kMystery; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Far apart on an open board, so only the pairing rule can refuse.
        LinkBoard board;
        board.setTile(CellPos(2, 3).gnp(), c.a);
        board.setTile(CellPos(7, 6).gnp(), c.b);
        const LinkRule rule(board);
        // The pairing test alone and the full search must agree here, because the corner (2,6) is
        // free and a route is always available.
        EXPECT_EQ(rule.isLinkPlus(CellPos(2, 3), CellPos(7, 6)), c.pairs);
        LinkPath path;
        EXPECT_EQ(rule.isLink(CellPos(2, 3), CellPos(7, 6), path), c.pairs);
        EXPECT_EQ(path.empty(), !c.pairs);
    }
}

TEST(LinkRule, NeverLinksATileWithItselfOrAnEmptyCell) {
    // The map has ten rows of ten characters counted from 0, border included, so the 'a' in the
    // second row and column is cell (1,1).
    const LinkBoard board = boardFromMap({
        "..........",
        ".a........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
    });
    const LinkRule rule(board);
    LinkPath path;
    EXPECT_FALSE(rule.isLink(CellPos(1, 1), CellPos(1, 1), path));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(rule.isLink(CellPos(1, 1), CellPos(2, 1)));
    EXPECT_FALSE(rule.isLink(CellPos(2, 1), CellPos(1, 1)));
    // Cells off the grid must be refused by their coordinates. As an index, 10 * y + x would turn
    // (-1,1) into 9 and (11,1) into 21, which are the real cells (9,0) and (1,2).
    EXPECT_FALSE(rule.isLink(CellPos(-1, 1), CellPos(1, 1)));
    EXPECT_FALSE(rule.isLink(CellPos(11, 1), CellPos(1, 1)));
}

TEST(LinkRule, ATileBeingRemovedNoLongerBlocks) {
    LinkBoard board;
    // A column of tiles between two equal fruits, walled so no detour exists.
    for (int y = 1; y <= 8; ++y) board.setTile(CellPos(4, y).gnp(), TileInfo{TileInfo::kFixed, 9, 0, 0});
    // Rows 0 and 9 close the way around both ends of column 4, which leaves (4,5) as the one place
    // where a path could cross.
    for (int x = 0; x <= 9; ++x) {
        board.setTile(CellPos(x, 0).gnp(), TileInfo{TileInfo::kFixed, 9, 0, 0});
        board.setTile(CellPos(x, 9).gnp(), TileInfo{TileInfo::kFixed, 9, 0, 0});
    }
    board.setTile(CellPos(2, 5).gnp(), TileInfo{TileInfo::kFruit, 1, 0, 0});
    board.setTile(CellPos(6, 5).gnp(), TileInfo{TileInfo::kFruit, 1, 0, 0});
    // Takes the place of the block at (4,5). A fruit in play blocks just as a fixed tile does, so
    // the first question below is answered no.
    board.setTile(CellPos(4, 5).gnp(), TileInfo{TileInfo::kFruit, 2, 0, 0});
    const LinkRule rule(board);
    EXPECT_FALSE(rule.isLink(CellPos(2, 5), CellPos(6, 5)));

    board.setLinkStatus(CellPos(4, 5).gnp(), TileInfo::kRemoving);
    LinkPath path;
    ASSERT_TRUE(rule.isLink(CellPos(2, 5), CellPos(6, 5), path)); // the rule reads the board live
    EXPECT_EQ(text(path), "(2,5)(3,5)(4,5)(5,5)(6,5)");

    // A removed tile and one still being removed are equally passable; putting a tile back closes
    // the gap again for the same rule object.
    board.removeTile(CellPos(4, 5).gnp());
    EXPECT_TRUE(rule.isLink(CellPos(2, 5), CellPos(6, 5)));
    board.setTile(CellPos(4, 5).gnp(), TileInfo{TileInfo::kFruit, 2, 0, 0});
    EXPECT_FALSE(rule.isLink(CellPos(2, 5), CellPos(6, 5)));
}

// The last two arguments of oneLine say whether P and Q themselves must be free. They are false
// for an end that holds one of the paired tiles, since that tile would otherwise block its own
// path; cells strictly between are checked regardless.
TEST(LinkRule, StepsAppendOnlyOnSuccess) {
    const LinkBoard board = pairBoard({2, 2}, {5, 5}, {{3, 5}, {6, 6}});
    const LinkRule rule(board);
    LinkPath list;
    list.push(CellPos(0, 0));

    EXPECT_FALSE(rule.oneLine({2, 5}, {5, 5}, list, false, false));  // (3,5) between
    EXPECT_FALSE(rule.oneLine({2, 2}, {3, 3}, list, false, false));  // no shared line
    EXPECT_FALSE(rule.oneLine({2, 2}, {2, 2}, list, false, false));  // zero length
    EXPECT_FALSE(rule.oneLine({2, 2}, {2, 4}, list, true, false));   // P is A's own tile
    EXPECT_FALSE(rule.oneLine({6, 3}, {6, 6}, list, false, true));   // Q blocked
    EXPECT_FALSE(rule.oneLine({-1, 3}, {2, 3}, list, false, false)); // off the grid
    EXPECT_EQ(text(list), "(0,0)");
    // P is the blocked cell (6,6), but only Q is asked to be free, so the leg holds and is
    // appended after the (0,0) already there.
    EXPECT_TRUE(rule.oneLine({6, 6}, {6, 3}, list, false, true));
    EXPECT_EQ(text(list), "(0,0)(6,6)(6,5)(6,4)(6,3)");

    list.clear();
    EXPECT_FALSE(rule.twoLine({2, 2}, {2, 5}, list)); // same column: not a one-turn case
    // The corner (2,5) is tried first and fails on its second leg at (3,5). The expected text
    // starts straight with the route over (5,2), so the cells of the abandoned first leg have been
    // taken back.
    EXPECT_TRUE(rule.twoLine({2, 2}, {5, 5}, list));
    EXPECT_EQ(text(list), "(2,2)(3,2)(4,2)(5,2)(5,2)(5,3)(5,4)(5,5)");

    EXPECT_TRUE(rule.threeLinePlus({2, 2}, {2, 0}, {5, 0}, {5, 5}, list)); // empties the list first
    EXPECT_EQ(text(list), "(2,2)(2,1)(2,0)(2,0)(3,0)(4,0)(5,0)(5,0)(5,1)(5,2)(5,3)(5,4)(5,5)");
    EXPECT_FALSE(rule.threeLinePlus({2, 2}, {2, 2}, {5, 2}, {5, 5}, list)); // zero first leg
    EXPECT_FALSE(rule.threeLinePlus({2, 2}, {2, 6}, {6, 6}, {5, 5}, list)); // corner Q blocked
    // Unlike the single steps, threeLinePlus leaves nothing behind on failure: the leg from (2,2)
    // to (2,6) was free, yet the list ends empty.
    EXPECT_TRUE(list.empty());
}

// The nine listed cells of the column-0 detour reduce to four points: both ends and each doubled
// corner once. A path without a turn gives its two ends, and an empty path gives none.
TEST(LinkPath, KeyPointsAreEndsAndCorners) {
    const LinkBoard board = pairBoard({1, 2}, {1, 6}, {{1, 3}, {1, 4}, {1, 5}});
    const LinkRule rule(board);
    LinkPath path;
    ASSERT_TRUE(rule.isLink({1, 2}, {1, 6}, path));
    EXPECT_EQ(text(path.keyPoints()), "(1,2)(0,2)(0,6)(1,6)");

    const LinkBoard open = pairBoard({2, 2}, {5, 5}, {});
    // The rule is a temporary that is gone before the path is read, so the path must hold its own
    // cells.
    ASSERT_TRUE(LinkRule(open).isLink({2, 2}, {5, 5}, path));
    EXPECT_EQ(text(path.keyPoints()), "(2,2)(2,5)(5,5)");
    const LinkBoard side = pairBoard({2, 2}, {3, 2}, {});
    ASSERT_TRUE(LinkRule(side).isLink({2, 2}, {3, 2}, path));
    EXPECT_EQ(text(path.keyPoints()), "(2,2)(3,2)");
    EXPECT_TRUE(LinkPath().keyPoints().empty());
}

// On random boards the search finds a path exactly when one exists, and the path it shows is a real
// one: from A to B, straight steps through free cells, at most two turns, corners listed twice.
TEST(LinkRule, AgreesWithExhaustiveSearchOnRandomBoards) {
    // The standard fixes the output of mt19937 for a given seed, and plain remainders are used
    // instead of library distributions, so a failing round number names the same board everywhere.
    // Adding or dropping a draw changes all boards after it.
    std::mt19937 rng(20240611);
    int linked = 0;
    int pairs = 0;
    for (int round = 0; round < 400; ++round) {
        LinkBoard board;
        // Fill runs from 20 to 94 percent, from boards where most routes are open to boards where
        // few are.
        const int density = 20 + static_cast<int>(rng() % 75);
        for (int y = 1; y <= 8; ++y) {
            for (int x = 1; x <= 8; ++x) {
                if (static_cast<int>(rng() % 100) >= density) continue;
                TileInfo t{TileInfo::kFruit, 1 + static_cast<int>(rng() % 3), TileInfo::kInPlay, 0};
                // One tile in twenty becomes a fixed block and another one in twenty is being
                // removed, which puts both obstacles and passable tiles in the way.
                const unsigned kind = rng() % 20;
                if (kind == 0) t.type = TileInfo::kFixed;
                if (kind == 1) t.status = TileInfo::kRemoving;
                board.setTile(10 * y + x, t);
            }
        }
        const LinkRule rule(board);
        for (int i = 11; i <= 88; ++i) {
            // Both loops cover the full range, so each pair is searched from either end. That
            // matters because the order of strategies depends on which tile is A.
            for (int j = 11; j <= 88; ++j) {
                const CellPos a = CellPos::fromGnp(i), b = CellPos::fromGnp(j);
                if (!rule.isLinkPlus(a, b)) continue;
                ++pairs;
                LinkPath path;
                const bool found = rule.isLink(a, b, path);
                ASSERT_EQ(found, pathExists(board, a, b))
                    << a.toString() << b.toString() << " round " << round;
                // The dead-board check's answer from the two tiles' reaches is the same.
                ASSERT_EQ(found, LinkReach::links(board, LinkReach(board, a), LinkReach(board, b)))
                    << a.toString() << b.toString() << " round " << round;
                if (found) {
                    ++linked;
                    ASSERT_TRUE(isValidPath(board, a, b, path)) << a.toString() << b.toString() << text(path);
                }
            }
        }
    }
    // Guards against a vacuous pass: the agreement above proves little unless both linked and
    // unlinked pairs turned up in large numbers.
    EXPECT_GT(linked, 1000);
    EXPECT_GT(pairs - linked, 1000);
}

} // namespace
