/*
 * Checks the solver's verdicts on small boards drawn as text, then the level file's reading,
 * writing and dealing. A picture becomes tiles through tilesFromMap, single covers are laid on top
 * with cover, and the solver's answer is compared with one worked out by hand; for boards without
 * bonus covers, expectPlayable can replay the winning line on a separate LinkBoard. The
 * forced-pair tests use the solver's own full search, with forcedPairs off, as the reference.
 * Random boards and deals seed the shared random state first, so a failure can be repeated.
 */
#include "tools/levels/LevelSolver.h"
#include "tools/levels/LevelFile.h"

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

using namespace leveltools;

namespace {

using Verdict = LevelSolver::Verdict;

// Tiles from a picture: 'a'..'z' fruit, '#' block; upper case 'A'..'Z' the same fruit with a shell;
// covers of single cells are added afterwards with `cover`.
std::vector<BoardTile> tilesFromMap(const std::vector<std::string>& rows) {
    // Column and row of a character are its cell's x and y, and tiles come out row by row from
    // left to right, which tests that index into the result depend on. Rows left out at the bottom
    // are simply empty.
    std::vector<BoardTile> tiles;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
            const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            BoardTile t;
            t.cell = CellPos(x, y);
            if (ch == '#') {
                t.type = 1;
                t.id = 99;
            } else if (ch >= 'a' && ch <= 'z') {
                t.id = ch - 'a' + 1;
            } else if (ch >= 'A' && ch <= 'Z') {
                // 'A' and 'a' both give id 1, so a shelled tile pairs with the plain ones of its
                // letter.
                t.id = ch - 'A' + 1;
                t.hasCover = true;
                t.coverType = 100;
            } else {
                continue;
            }
            tiles.push_back(t);
        }
    }
    return tiles;
}

void cover(std::vector<BoardTile>& tiles, CellPos cell, int type) {
    // Replaces a cover that is already there; a cell without a tile changes nothing.
    for (BoardTile& t : tiles) {
        if (t.cell == cell) {
            t.hasCover = true;
            t.coverType = type;
        }
    }
}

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

// Taking a fruit's last linkable pair without branching must never change a verdict: compare with
// the full search on many small random boards with blocks, shells, ice and bonus covers.
TEST(LevelSolver, ForcedPairsGiveTheSameVerdictsAsTheFullSearch) {
    tw::random::seed(2024);
    // Gives 0 to n - 1.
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
        // From 0 to 5 blocks, put on the first cells of the shuffled list; the fruits take the
        // cells that follow, so no two tiles share one.
        const int blocks = draw(6);
        for (int b = 0; b < blocks; ++b) {
            BoardTile t;
            t.cell = cells[static_cast<std::size_t>(b)];
            t.type = TileInfo::kFixed;
            t.id = 99;
            tiles.push_back(t);
        }
        const int kinds = 2 + draw(4);
        // With 5 blocks, 15 / 2 gives 7 pairs, less 0 or 1. The pairs never need more than the 20
        // cells, and there are always at least 6 of them.
        const int pairs = (20 - blocks) / 2 - draw(2);
        for (int p = 0; p < pairs; ++p) {
            for (int k = 0; k < 2; ++k) {
                BoardTile t;
                t.cell = cells[static_cast<std::size_t>(blocks + 2 * p + k)];
                // Both tiles of pair p get the same id, so each fruit's count stays even however
                // the pairs fall: 7 pairs over 3 kinds give 3, 2 and 2 pairs.
                t.id = 1 + p % kinds;
                tiles.push_back(t);
            }
        }
        const bool shellPair = draw(3) == 0;
        // The last two tiles pushed are one whole pair. Ids above run from 1 to 5, so 20 makes it
        // a fruit of its own and leaves the other counts even.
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
            // Rolls 0 to 2 give ice and roll 3 a bonus: a quarter and a twelfth of the bare fruits
            // on average.
            const int roll = draw(12);
            if (roll < 3) {
                t.hasCover = true;
                t.coverType = TileInfo::kIce;
            } else if (roll < 4) {
                t.hasCover = true;
                t.coverType = TileInfo::kBonus;
            }
        }
        LevelSolver::Options fast, full;
        // Both searches get the same budget, so the node totals compare like with like.
        fast.maxNodes = full.maxNodes = 300000;
        full.forcedPairs = false;
        const LevelSolver::Result a = LevelSolver(tiles, fast).solve();
        const LevelSolver::Result b = LevelSolver(tiles, full).solve();
        // Unknown means a search hit its budget, which says nothing about the board. Such rounds
        // count neither as compared nor in the node totals.
        if (a.verdict == Verdict::Unknown || b.verdict == Verdict::Unknown) continue;
        ++compared;
        ASSERT_EQ(a.verdict, b.verdict) << "round " << round;
        fastNodes += a.nodes;
        fullNodes += b.nodes;
        (a.verdict == Verdict::Clearable ? clearable : stuck)++;
    }
    // Allows at most 20 of the 400 rounds to run out of budget.
    EXPECT_GE(compared, 380);
    // Agreement means little if nearly all boards end alike, so each verdict has to turn up at
    // least 50 times.
    EXPECT_GE(clearable, 50);
    EXPECT_GE(stuck, 50);
    // The shortcut must also pay off, with fewer nodes over all compared boards together.
    EXPECT_LT(fastNodes, fullNodes);
}

TEST(LevelFile, ReadsCellsAndSkipsBadMembers) {
    Json::Value doc;
    Json::CharReaderBuilder builder;
    std::string errs;
    const std::string text = R"json({"link": {
        "content": {"4": {
            "(2,1)": {"image": "fruit_2.png", "id": 2, "type": 10},
            "(1,2)": {"image": "block.png", "id": 99, "type": 1},
            "(1,1)": {"image": "fruit_3.png", "id": 3, "type": 10, "jg": {"image": "cover_ice.png", "id": 101, "type": 101}},
            "(3,1)": {"image": "fruit_2.png", "id": "2", "type": 10},
            "(3,x)": {"image": "fruit_2.png", "id": 2, "type": 10},
            "(12,3)": {"image": "fruit_2.png", "id": 2, "type": 10},
            "(4,1)": [1, 2],
            "(5,1)": {"image": "fruit_2.png", "id": 2, "type": 10, "jg": {"type": "ice"}}
        }},
        "info": {"contentID": [4, "5", 6], "4": {"type": 2, "time": 90, "startime1": 9, "startime2": 20, "startime3": 40}}
    }})json";
    std::istringstream in(text);
    ASSERT_TRUE(Json::parseFromStream(builder, in, &doc, &errs)) << errs;

    // The "5" is text and not a number, so it is left out of the list.
    EXPECT_EQ(LevelFile::levelNumbers(doc), (std::vector<int>{4, 6}));
    const Level level = LevelFile::readLevel(doc, 4);
    ASSERT_EQ(level.tiles.size(), 3u);
    EXPECT_EQ(level.tiles[0].cell, CellPos(1, 1)); // key text order
    EXPECT_TRUE(level.tiles[0].hasCover);
    EXPECT_EQ(level.tiles[0].coverType, 101);
    EXPECT_EQ(level.tiles[1].cell, CellPos(1, 2));
    EXPECT_EQ(level.tiles[1].type, 1);
    EXPECT_EQ(level.tiles[2].cell, CellPos(2, 1));
    // One problem for each member that was dropped: an id given as text, a key that is no cell, a
    // cell off the grid, an array in place of an object, and a cover whose type is text. The bad
    // cover costs the whole tile, not just the cover.
    EXPECT_EQ(level.problems.size(), 5u);
    EXPECT_EQ(level.placement, 2);
    EXPECT_EQ(level.time, 90);
    EXPECT_EQ(level.starTime3, 40);

    // Level 6 is listed but has neither content nor info, and reads as an empty level with
    // defaults.
    const Level missing = LevelFile::readLevel(doc, 6);
    EXPECT_TRUE(missing.tiles.empty());
    EXPECT_EQ(missing.placement, 1); // no info: tiles stand where stored
    // A document that is not even an object must also give an empty level.
    EXPECT_TRUE(LevelFile::readLevel(Json::Value("not a document"), 1).tiles.empty());

    CellPos c;
    EXPECT_TRUE(LevelFile::parseCell("(3,5)", c));
    EXPECT_EQ(c, CellPos(3, 5));
    // The text has to match from first to last character: trailing characters, missing brackets, a
    // wrong separator and an empty text are each refused.
    for (const char* bad : {"(3,5) ", "(3, 5)x", "3,5", "(3;5)", ""})
        EXPECT_FALSE(LevelFile::parseCell(bad, c)) << bad;
}

TEST(LevelFile, WritesWhatItReadsAndListsALevelOnce) {
    Level level;
    level.number = 3;
    level.tiles = tilesFromMap({"..........", ".aB#......"});
    for (BoardTile& t : level.tiles) t.image = "x.png";
    // Index 1 is the B, second in the row, which tilesFromMap gave a shell.
    level.tiles[1].coverImage = "cover_shell.png";
    level.tiles[1].coverId = 100;
    level.placement = 0; // written as 2, like the editor
    level.time = 60;
    level.starTime1 = 10, level.starTime2 = 20, level.starTime3 = 30;

    Json::Value doc;
    LevelFile::writeLevel(doc, level);
    // Writing again must replace the level and not list its number a second time.
    LevelFile::writeLevel(doc, level);
    EXPECT_EQ(LevelFile::levelNumbers(doc), std::vector<int>{3});
    // A tile without a cover is written with no "jg" member at all, which is how the reader tells
    // the two apart.
    EXPECT_FALSE(doc["link"]["content"]["3"]["(1,1)"].isMember("jg"));
    EXPECT_EQ(doc["link"]["content"]["3"]["(2,1)"]["jg"]["type"].asInt(), 100);

    const Level back = LevelFile::readLevel(doc, 3);
    ASSERT_EQ(back.tiles.size(), 3u);
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.placement, 2);
    EXPECT_EQ(back.starTime2, 20);
    for (std::size_t i = 0; i < 3; ++i) {
        // Comparing by index works because the cells (1,1), (2,1) and (3,1) sort as text in the
        // order they were drawn.
        EXPECT_EQ(back.tiles[i].cell, level.tiles[i].cell);
        EXPECT_EQ(back.tiles[i].type, level.tiles[i].type);
        EXPECT_EQ(back.tiles[i].id, level.tiles[i].id);
        EXPECT_EQ(back.tiles[i].hasCover, level.tiles[i].hasCover);
    }
}

TEST(LevelFile, DealsMovableContentsOverMovableCells) {
    std::vector<BoardTile> tiles = tilesFromMap({
        "..........",
        ".#abcdef..",
        ".ghij.....",
    });
    cover(tiles, CellPos(3, 1), 101); // iced: stays
    std::vector<CellPos> movableCells;
    // Ten letters less the iced b leave 9 movable tiles; that b and the block make up the fixed
    // ones.
    for (const BoardTile& t : tiles)
        if (!t.fixedInDeal()) movableCells.push_back(t.cell);

    tw::random::seed(5);
    const std::vector<BoardTile> dealt = LevelFile::dealTiles(tiles);
    // The same seed again, so shuffling the same list here must repeat the deal's own draws. This
    // holds only while dealTiles shuffles the movable cells in tile order and draws nothing before
    // that.
    tw::random::seed(5);
    std::vector<CellPos> expected = movableCells;
    RandomDeal::randomArray(expected);

    ASSERT_EQ(dealt.size(), tiles.size());
    std::size_t k = 0;
    for (const BoardTile& t : tiles) {
        if (t.fixedInDeal()) continue;
        EXPECT_EQ(dealt[k].id, t.id);          // contents keep their order...
        EXPECT_EQ(dealt[k].cell, expected[k]); // ...and go to the shuffled cells
        ++k;
    }
    // After the loop k is 9, the number of movable tiles, and so the index of the first fixed one.
    EXPECT_EQ(dealt[k].cell, CellPos(1, 1)); // then the fixed cells, in place
    EXPECT_EQ(dealt[k + 1].cell, CellPos(3, 1));
    std::vector<CellPos> cellsAfter;
    for (std::size_t i = 0; i < k; ++i) cellsAfter.push_back(dealt[i].cell);
    // Makes sure that seed 5 really moves something; if the shuffle returned the old order, the
    // checks above would also pass for a deal that does nothing.
    EXPECT_NE(cellsAfter, movableCells);
}

} // namespace
