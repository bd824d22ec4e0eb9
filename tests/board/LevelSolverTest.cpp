#include "board/LevelSolver.h"

#include "BoardMaps.h"
#include "board/LinkRule.h"
#include "board/RandomDeal.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Verdict = LevelSolver::Verdict;

// Plays a line on a board of its own (no bonus covers): every pairing must link when it is made.
void expectPlayable(const std::vector<BoardTile>& tiles, const std::vector<LevelSolver::Move>& line) {
    LinkBoard board;
    // Shells are kept here and not on the board, where a shelled tile is entered with cover 0 and
    // so looks bare to the link rule.
    std::map<int, int> shells;
    for (const BoardTile& t : tiles) {
        TileInfo info{t.type, t.id, 0, t.hasCover ? t.coverType : 0};
        if (t.hasCover && t.coverType == 100) {
            shells[t.cell.gnp()] = 1;
            info.coverType = 0;
        }
        board.setTile(t.cell.gnp(), info);
    }
    for (const LevelSolver::Move& m : line) {
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(LinkRule(board).isLink(m.a, m.b)) << m.a.toString() << m.b.toString();
        for (CellPos c : {m.a, m.b}) {
            // The first pairing of a shelled tile uses up its 1 and the tile stays; the next finds
            // 0 and removes it. A tile without a shell starts at 0 and goes at once.
            if (shells[c.gnp()]-- > 0) continue;
            board.removeTile(c.gnp());
        }
        // Runs after both cells are dealt with, and for a cell that only lost its shell too: ice
        // beside either paired cell breaks.
        for (CellPos c : {m.a, m.b}) {
            for (CellPos n : {CellPos(c.x - 1, c.y), CellPos(c.x + 1, c.y), CellPos(c.x, c.y - 1),
                              CellPos(c.x, c.y + 1)}) {
                // A neighbour beyond the edge is ruled out before its gnp is used to look up a
                // tile.
                const TileInfo* t = n.onGrid() ? board.tileAt(n.gnp()) : nullptr;
                if (t && t->coverType == TileInfo::kIce) board.setCoverType(n.gnp(), TileInfo::kNoCover);
            }
        }
    }
    for (int g = 0; g < LinkBoard::kCells; ++g) {
        const TileInfo* t = board.tileAt(g);
        // Only fruit has to be gone. Blocks never pair and stay to the end.
        EXPECT_TRUE(!t || t->type != TileInfo::kFruit) << "fruit left on " << CellPos::fromGnp(g).toString();
    }
}

TEST(LevelSolver, ProvesPlainAndShelledBoardsWithAPlayableLine) {
    const std::vector<BoardTile> plain = tilesFromMap({
        "..........",
        ".ab.......",
        ".ab.......",
    });
    LevelSolver::Result r = LevelSolver(plain).solve();
    EXPECT_EQ(r.verdict, Verdict::Clearable);
    EXPECT_EQ(r.line.size(), 2u);
    expectPlayable(plain, r.line);

    // A shelled tile takes two pairings: it needs two partners.
    const std::vector<BoardTile> shelled = tilesFromMap({
        "..........",
        ".Aa....a..",
    });
    // The shelled a first pairs with its neighbour at (2,1), losing the shell, then with the a at
    // (7,1): three tiles and one shell make four uses, so two moves.
    r = LevelSolver(shelled).solve();
    EXPECT_EQ(r.verdict, Verdict::Clearable);
    EXPECT_EQ(r.line.size(), 2u);
    expectPlayable(shelled, r.line);

    // Two tiles and one shell make three uses, which cannot be split into pairings. The reason
    // text must say so.
    r = LevelSolver(tilesFromMap({"..........", ".Aa......."})).solve();
    EXPECT_EQ(r.verdict, Verdict::Stuck);
    EXPECT_NE(r.reason.find("odd"), std::string::npos);
}

TEST(LevelSolver, IceBreaksOnlyNextToARemovedTile) {
    // The iced a can pair only once the b pair beside it is gone, so the b pair must come first.
    std::vector<BoardTile> tiles = tilesFromMap({
        "..........",
        ".a........",
        "..........",
        "..........",
        "...bab....",
    });
    cover(tiles, CellPos(4, 4), 101);
    LevelSolver::Result r = LevelSolver(tiles).solve();
    // The moves are indexed below, so a wrong verdict or line length has to end the test here.
    ASSERT_EQ(r.verdict, Verdict::Clearable);
    ASSERT_EQ(r.line.size(), 2u);
    // The b pair links around the iced tile between its two cells. Taking it clears (3,4) and
    // (5,4), both next to the ice on (4,4), and only then can the two a tiles pair.
    EXPECT_EQ(r.line[0].a, CellPos(3, 4));
    expectPlayable(tiles, r.line);

    // The same pairs with the b pair far away: the ice never breaks.
    tiles = tilesFromMap({
        "..........",
        ".a........",
        "..........",
        "..........",
        "....a.....",
        "..........",
        "..........",
        ".......bb.",
    });
    // The four cells around (4,4) are empty, so no pairing can happen beside the ice, and the only
    // free pair is too far off to break it.
    cover(tiles, CellPos(4, 4), 101);
    r = LevelSolver(tiles).solve();
    EXPECT_EQ(r.verdict, Verdict::Stuck);
}

// After the only first pairing (the c pair, one with a bonus cover) the bonus takes a random equal pair:
// if it takes the b pair, the walled-in a can never pair. A proof must hold for every pick.
TEST(LevelSolver, BonusPicksAreTakenAtTheirWorst) {
    const std::vector<std::string> walled = {
        "..........", "..#.......", ".#a#......", "..#.####..", ".####.....",
        ".#bccb#...", ".####.....", "..........", ".......a..",
    };
    std::vector<BoardTile> tiles = tilesFromMap(walled);
    // The cover lies on the left c. The b on (2,5) is shut in by blocks and that c, so the b pair
    // links only through the corridor the c pair leaves. The a on (2,2) has blocks on all four
    // sides and can go only by a bonus pick.
    cover(tiles, CellPos(3, 5), 102);
    LevelSolver::Result r = LevelSolver(tiles).solve();
    // A lucky pick of the a pair would clear this board, yet the verdict is Stuck: Clearable
    // promises a win whatever the bonus takes.
    EXPECT_EQ(r.verdict, Verdict::Stuck);

    // With the a open, any pick leaves a clearable board.
    std::vector<std::string> open = walled;
    // The walled a moves out to (7,1), so there are still two. If the bonus takes the b pair, they
    // link down the free column 8; if it takes them, the b pair links through the emptied
    // corridor.
    open[2] = ".#.#......";
    open[1] = "..#....a..";
    tiles = tilesFromMap(open);
    cover(tiles, CellPos(3, 5), 102);
    EXPECT_EQ(LevelSolver(tiles).solve().verdict, Verdict::Clearable);
}

TEST(LevelSolver, CoversThatOnlyHideOrNeverLeave) {
    std::vector<BoardTile> tiles = tilesFromMap({
        "..........",
        ".ab.......",
        ".ab.......",
    });
    // Type 103 hides the fruit but does not change how it pairs, so the board still takes two
    // moves.
    cover(tiles, CellPos(1, 1), 103);
    cover(tiles, CellPos(2, 2), 103);
    EXPECT_EQ(LevelSolver(tiles).solve().line.size(), 2u);
    EXPECT_EQ(LevelSolver(tiles).solve().verdict, Verdict::Clearable);

    cover(tiles, CellPos(2, 1), 7); // a cover no pairing removes
    const LevelSolver::Result r = LevelSolver(tiles).solve();
    EXPECT_EQ(r.verdict, Verdict::Stuck);
    // The reason must name the cell, so that whoever edits the level can find the tile that never
    // leaves.
    EXPECT_NE(r.reason.find("(2,1)"), std::string::npos);
}

TEST(LevelSolver, ReportsDeadStartsBudgetsAndBadBoards) {
    LevelSolver::Result r = LevelSolver(tilesFromMap(fullDeadBoardMap())).solve();
    EXPECT_EQ(r.verdict, Verdict::Stuck);
    EXPECT_EQ(r.reason, "no pair links at the start");

    LevelSolver::Options tiny;
    // The same picture is proven clearable in the first test. Running out of nodes must give
    // Unknown, never Stuck, because nothing has been proven.
    tiny.maxNodes = 1;
    r = LevelSolver(tilesFromMap({"..........", ".ab.......", ".ab......."}), tiny).solve();
    EXPECT_EQ(r.verdict, Verdict::Unknown);

    std::vector<BoardTile> twice = tilesFromMap({"..........", ".aa......."});
    // Two tiles on one cell are a fault in the board itself, reported as Invalid and not as a
    // board that cannot be won.
    twice.push_back(twice.front());
    EXPECT_EQ(LevelSolver(twice).solve().verdict, Verdict::Invalid);
    EXPECT_EQ(LevelSolver({}).solve().verdict, Verdict::Clearable); // an empty board is cleared at once
}

// Boards where taking a fruit's last pair at once would lose a win: the full search clears them, and
// so must the solver with its forced pairs. Capital letters are iced fruits; the other covers are listed.
TEST(LevelSolver, ForcedPairsNeverGiveAwayAWin) {
    // The first case shows the trap. The a pair is the last of its fruit, but pairing it only
    // takes the shell off one tile and removes the other, leaving an a with no partner. Pairing
    // the b tiles first lets the bonus take both a tiles and clears the board.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::pair<CellPos, int>> covers;
    } cases[] = {
        {"the last two of a fruit, one shelled: only a bonus pick can take them both",
         {"..........", "..aa......", "..bb......"},
         {{CellPos(2, 1), TileInfo::kShell}, {CellPos(2, 2), TileInfo::kBonus}}},
        {"ice broken early lets a pending bonus pick strand a fruit",
         {"..........", "..........", "..bcbc#...", "..Dd.Aa...", "...A.A...."},
         {{CellPos(3, 2), TileInfo::kBonus}, {CellPos(3, 3), TileInfo::kBonus}}},
        {"ice broken early again, here under two bonus covers of one fruit",
         {"..........", "..........", "..Bcc.....", "..ba#.....", "..#Aa.....", "..BBa....."},
         {{CellPos(3, 3), TileInfo::kBonus}, {CellPos(4, 4), TileInfo::kBonus}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capitals mean ice here but a shell in tilesFromMap, so the picture is lowered first and
        // the iced cells are remembered for cover.
        std::vector<std::string> lower = c.rows;
        std::vector<CellPos> iced;
        for (int y = 0; y < static_cast<int>(lower.size()); ++y) {
            for (int x = 0; x < static_cast<int>(lower[static_cast<std::size_t>(y)].size()); ++x) {
                char& ch = lower[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                if (ch >= 'A' && ch <= 'Z') {
                    ch = static_cast<char>(ch - 'A' + 'a');
                    iced.emplace_back(x, y);
                }
            }
        }
        std::vector<BoardTile> tiles = tilesFromMap(lower);
        for (CellPos cell : iced) cover(tiles, cell, TileInfo::kIce);
        // Laid after the ice, so a listed cover would win on a cell named in both.
        for (const auto& [cell, type] : c.covers) cover(tiles, cell, type);
        LevelSolver::Options full;
        full.forcedPairs = false;
        // Confirms first that the board can be won at all; a failure on the next line alone then
        // points at the forced pairs.
        EXPECT_EQ(LevelSolver(tiles, full).solve().verdict, Verdict::Clearable);
        EXPECT_EQ(LevelSolver(tiles).solve().verdict, Verdict::Clearable);
    }
}

// Taking a fruit's last linkable pair without branching, and taking a random line that wins (every
// bonus pick on it answered) as a proof, must never change a verdict: compare with the full search on
// many small random boards with blocks, shells, ice and bonus covers.
TEST(LevelSolver, ForcedPairsAndWitnessLinesGiveTheSameVerdictsAsTheFullSearch) {
    tw::random::seed(2024);
    auto draw = [](long n) { return static_cast<int>(tw::random::next31() % n); };
    int compared = 0, clearable = 0, stuck = 0;
    long fastNodes = 0, fullNodes = 0;
    for (int round = 0; round < 400; ++round) {
        // A 5 x 4 region with a few blocks; fruits of 2..5 kinds in pairs, one pair maybe shelled.
        std::vector<CellPos> cells;
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 7; ++x) cells.emplace_back(x, y);
        RandomDeal::randomArray(cells);
        std::vector<BoardTile> tiles;
        const int blocks = draw(6);
        for (int b = 0; b < blocks; ++b) {
            BoardTile t;
            t.cell = cells[static_cast<std::size_t>(b)];
            t.type = TileInfo::kFixed;
            t.id = 99;
            tiles.push_back(t);
        }
        const int kinds = 2 + draw(4);
        const int pairs = (20 - blocks) / 2 - draw(2);
        for (int p = 0; p < pairs; ++p) {
            for (int k = 0; k < 2; ++k) {
                BoardTile t;
                t.cell = cells[static_cast<std::size_t>(blocks + 2 * p + k)];
                t.id = 1 + p % kinds;
                tiles.push_back(t);
            }
        }
        const bool shellPair = draw(3) == 0;
        if (shellPair) {
            // A fruit of its own, both tiles shelled.
            for (std::size_t k = tiles.size() - 2; k < tiles.size(); ++k) {
                tiles[k].id = 20;
                tiles[k].hasCover = true;
                tiles[k].coverType = TileInfo::kShell;
            }
        }
        for (BoardTile& t : tiles) {
            if (t.type != TileInfo::kFruit || t.hasCover) continue;
            const int roll = draw(12);
            if (roll < 3) {
                t.hasCover = true;
                t.coverType = TileInfo::kIce;
            } else if (roll < 4) {
                t.hasCover = true;
                t.coverType = TileInfo::kBonus;
            }
        }
        LevelSolver::Options fast, full, witnessed;
        fast.maxNodes = full.maxNodes = witnessed.maxNodes = 300000;
        full.forcedPairs = false;
        witnessed.witnessLines = 8;
        const LevelSolver::Result a = LevelSolver(tiles, fast).solve();
        const LevelSolver::Result b = LevelSolver(tiles, full).solve();
        const LevelSolver::Result c = LevelSolver(tiles, witnessed).solve();
        if (a.verdict == Verdict::Unknown || b.verdict == Verdict::Unknown || c.verdict == Verdict::Unknown)
            continue;
        ++compared;
        ASSERT_EQ(a.verdict, b.verdict) << "round " << round;
        ASSERT_EQ(c.verdict, b.verdict) << "round " << round;
        if (c.verdict == Verdict::Clearable) {
            ASSERT_FALSE(c.line.empty()) << "round " << round;
        }
        fastNodes += a.nodes;
        fullNodes += b.nodes;
        (a.verdict == Verdict::Clearable ? clearable : stuck)++;
    }
    EXPECT_GE(compared, 380);
    EXPECT_GE(clearable, 50);
    EXPECT_GE(stuck, 50);
    EXPECT_LT(fastNodes, fullNodes);
}

} // namespace

namespace {

// A full 8 x 8 board of `kinds` fruits dealt from `seed`, with `ice` iced tiles and `bonus` bonus covers.
std::vector<BoardTile> fullBoard(int kinds, long seed, int ice, int bonus) {
    tw::random::seed(seed);
    std::vector<BoardTile> tiles;
    for (int i = 0; i < 64; ++i) {
        BoardTile t;
        t.cell = CellPos(1 + i % 8, 1 + i / 8);
        t.id = 1 + (i / 2) % kinds;
        tiles.push_back(t);
    }
    for (int i = 63; i > 0; --i) std::swap(tiles[i].id, tiles[tw::random::next31() % (i + 1)].id);
    std::vector<int> order(64);
    for (int i = 0; i < 64; ++i) order[i] = i;
    for (int i = 63; i > 0; --i) std::swap(order[i], order[tw::random::next31() % (i + 1)]);
    for (int k = 0; k < ice + bonus; ++k) {
        BoardTile& t = tiles[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        t.hasCover = true;
        t.coverType = k < ice ? TileInfo::kIce : TileInfo::kBonus;
    }
    return tiles;
}

} // namespace

// Full boards, open or covered with ice and bonus covers, get a verdict within a budget that the
// search alone runs out of on some of them; on an open board the winning line plays.
TEST(LevelSolver, WitnessLinesDecideFullBoardsTheSearchAloneLeavesUnknown) {
    struct Case {
        int kinds, ice, bonus;
    };
    int unknownAlone = 0;
    for (const Case& c : {Case{6, 0, 0}, Case{8, 8, 4}, Case{6, 10, 8}}) {
        for (long seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << c.kinds << " kinds, ice " << c.ice << ", bonus " << c.bonus << ", seed " << seed);
            const std::vector<BoardTile> tiles = fullBoard(c.kinds, seed, c.ice, c.bonus);
            LevelSolver::Options alone, witnessed;
            alone.maxNodes = witnessed.maxNodes = 40000;
            witnessed.witnessLines = 64;
            unknownAlone += LevelSolver(tiles, alone).solve().verdict == Verdict::Unknown;
            const LevelSolver::Result r = LevelSolver(tiles, witnessed).solve();
            EXPECT_NE(r.verdict, Verdict::Unknown);
            if (r.verdict == Verdict::Clearable && c.bonus == 0) expectPlayable(tiles, r.line);
        }
    }
    EXPECT_GT(unknownAlone, 0);
}
