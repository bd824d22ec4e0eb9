// The level generator and the campaign table: boards follow their layout and recipe, covers go where
// the winning line still works, clocks are well ordered, a seed reproduces a level, and the table
// introduces one cover kind at a time.

#include "LevelReplay.h"

#include "tools/levels/LevelCampaign.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelGenerator.h"
#include "tools/levels/LevelSolver.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace leveltools;
namespace fs = std::filesystem;

namespace {

using Verdict = LevelSolver::Verdict;

// Counts each tile once, under its cover's type when it has a cover and under its own type
// otherwise, so a covered fruit is not counted as a fruit. Callers read the result with [], which
// gives 0 for a type that does not occur.
std::map<int, int> coverCounts(const Level& level) {
    std::map<int, int> n;
    for (const BoardTile& t : level.tiles) n[t.hasCover ? t.coverType : t.type]++;
    return n;
}

TEST(LevelGenerator, FillFollowsTheLayoutAndTheRecipe) {
    LevelRecipe recipe;
    recipe.layout = {"o#oooo", "oooooo", "oo..oo", "oooooo", "oooo#o"}; // 6 x 5 with a hole and 2 blocks
    recipe.kinds = 7;
    recipe.shellPairs = 1;
    // The shell pair takes 2 tiles and the two singles 3 each, 8 in all. Of the 26 fruit cells 18
    // remain, to be shared in even numbers by the other four kinds.
    recipe.shellSingles = 2;
    tw::random::seed(3);
    const Level level = LevelGenerator::fill(9, recipe);
    EXPECT_EQ(level.number, 9);
    EXPECT_EQ(level.placement, 1);
    // Centred: columns 2..7, rows 2..6.
    std::set<std::string> blocks, fruits;
    std::map<int, std::pair<int, int>> byId; // id -> (tiles, shelled tiles)
    for (const BoardTile& t : level.tiles) {
        if (t.type == TileInfo::kFixed) {
            blocks.insert(t.cell.toString());
            continue;
        }
        fruits.insert(t.cell.toString());
        EXPECT_TRUE(t.cell.x >= 2 && t.cell.x <= 7 && t.cell.y >= 2 && t.cell.y <= 6) << t.cell.toString();
        byId[t.id].first++;
        // The condition adds 1 or 0, so second ends as the number of shelled tiles of this fruit.
        byId[t.id].second += t.hasCover && t.coverType == TileInfo::kShell;
    }
    // The layout starts at (2,2), so the # in column 1 of row 0 lands on (3,2) and the one in
    // column 4 of row 4 on (6,6).
    EXPECT_EQ(blocks, (std::set<std::string>{"(3,2)", "(6,6)"}));
    // 6 x 5 cells less 2 holes and 2 blocks.
    EXPECT_EQ(fruits.size(), 26u);
    EXPECT_FALSE(fruits.count("(4,4)") || fruits.count("(5,4)")) << "the layout's hole stays empty";
    EXPECT_EQ(byId.size(), 7u);
    int shellPairs = 0, shellSingles = 0;
    for (const auto& [id, n] : byId) {
        // The number of shelled tiles tells the cases apart: two mean a shelled pair, one means a
        // shelled single, none means a plain fruit that must come in an even number to be cleared
        // in pairs.
        if (n.second == 2) {
            EXPECT_EQ(n.first, 2) << "a shelled pair is its fruit's only tiles";
            ++shellPairs;
        } else if (n.second == 1) {
            EXPECT_EQ(n.first, 3) << "a shelled single has two partners";
            ++shellSingles;
        } else {
            EXPECT_EQ(n.first % 2, 0);
        }
    }
    EXPECT_EQ(shellPairs, 1);
    EXPECT_EQ(shellSingles, 2);
    // Stored in the document's key order.
    for (std::size_t i = 1; i < level.tiles.size(); ++i)
        EXPECT_LT(level.tiles[i - 1].cell.toString(), level.tiles[i].cell.toString());
}

// Solves each random board bare, lets addCovers place covers along that solution, then checks the
// result in two ways: by the order in which cells leave, and by replaying the line move for move
// on the covered board.
TEST(LevelGenerator, CoversFollowTheWinningLine) {
    LevelRecipe recipe;
    recipe.layout = LevelCampaign::layout("great hall, blocks A");
    recipe.kinds = 14;
    recipe.ice = 6;
    recipe.bonus = 2;
    recipe.mystery = 5;
    int boards = 0;
    for (long seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        tw::random::seed(seed);
        Level level = LevelGenerator::fill(20, recipe);
        const LevelSolver::Result plain = LevelSolver(level.tiles).solve();
        // A random fill may have no solution, and then there is no line to place covers along.
        // Such seeds are skipped, and the count after the loop makes sure that enough boards were
        // really tested.
        if (plain.verdict != Verdict::Clearable) continue;
        ++boards;
        LevelGenerator::addCovers(level, plain.line, recipe);
        std::map<int, int> counts = coverCounts(level);
        EXPECT_EQ(counts[TileInfo::kIce], 6);
        EXPECT_EQ(counts[TileInfo::kBonus], 2);
        EXPECT_EQ(counts[TileInfo::kMystery], 5);

        // When each cell leaves along the line.
        std::map<int, std::size_t> leaves;
        // Both cells of a pair get the same move number, so a tile's own partner never counts as
        // leaving before it.
        for (std::size_t m = 0; m < plain.line.size(); ++m)
            for (CellPos c : {plain.line[m].a, plain.line[m].b}) leaves[c.gnp()] = m;
        for (const BoardTile& t : level.tiles) {
            if (!t.hasCover || t.coverType != TileInfo::kIce) continue;
            bool broken = false;
            // The count check comes first because blocks and empty cells have no entry: [] would
            // insert 0 for them, which reads as leaving in the first move and would let badly
            // placed ice pass.
            for (CellPos n : {CellPos(t.cell.x - 1, t.cell.y), CellPos(t.cell.x + 1, t.cell.y),
                              CellPos(t.cell.x, t.cell.y - 1), CellPos(t.cell.x, t.cell.y + 1)})
                broken = broken || (leaves.count(n.gnp()) && leaves[n.gnp()] < leaves[t.cell.gnp()]);
            EXPECT_TRUE(broken) << "ice on " << t.cell.toString() << " has no neighbour leaving before it";
        }
        // Without the bonus covers the old line still clears the iced board, pairing by pairing.
        std::vector<BoardTile> noBonus = level.tiles;
        // Works on a copy and only drops the flag, so the fruit beneath stays and is played as a
        // plain tile.
        for (BoardTile& t : noBonus)
            if (t.hasCover && t.coverType == TileInfo::kBonus) t.hasCover = false;
        LevelReplay game(noBonus);
        for (const LevelSolver::Move& m : plain.line) {
            // The board must offer a pair before each move, not just accept the move, since a dead
            // board in the middle of the line would break the claim that it can be played through.
            // The assertions stop at the first failure because later moves depend on the earlier
            // ones.
            ASSERT_EQ(game.check(), DeadBoardResult::Outcome::PairFound);
            ASSERT_TRUE(game.pair(m.a, m.b)) << m.a.toString() << m.b.toString();
        }
        EXPECT_EQ(game.check(), DeadBoardResult::Outcome::Cleared);
    }
    EXPECT_GE(boards, 4) << "most random fills of this layout are clearable";
}

// Covers the full run from recipe to finished level, then the repeatability of a seed, and last
// two tiny boards: one that cannot take its ice and one that cannot be solved.
TEST(LevelGenerator, MakesProvenLevelsWithAWellOrderedClockFromItsSeed) {
    LevelRecipe recipe;
    recipe.layout = LevelCampaign::layout("arena, blocks B");
    recipe.kinds = 8;
    recipe.shellPairs = 1;
    recipe.ice = 2;
    recipe.mystery = 2;
    const LevelPace pace;
    tw::random::seed(11);
    const LevelGenerator::Output out = LevelGenerator::generate(7, recipe, pace, 50, 20000);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.level.number, 7);
    // Solves the finished level afresh, covers included, instead of relying on the proof that
    // generate returns.
    EXPECT_EQ(LevelSolver(out.level.tiles).solve().verdict, Verdict::Clearable);
    std::map<int, int> counts = coverCounts(out.level);
    EXPECT_EQ(counts[TileInfo::kFixed], 4);
    // One shell pair makes two shelled tiles.
    EXPECT_EQ(counts[TileInfo::kShell], 2);
    EXPECT_EQ(counts[TileInfo::kIce], 2);
    EXPECT_EQ(counts[TileInfo::kMystery], 2);
    EXPECT_GT(out.level.starTime1, 0);
    EXPECT_LT(out.level.starTime1, out.level.starTime2);
    EXPECT_LT(out.level.starTime2, out.level.starTime3);
    EXPECT_LT(out.level.starTime3, out.level.time);

    // The same seed makes the same level; another seed another one.
    tw::random::seed(11);
    // The first run has used up random numbers, so the seed is set again just before this call;
    // without that the two levels would start from different states.
    const LevelGenerator::Output again = LevelGenerator::generate(7, recipe, pace, 50, 20000);
    tw::random::seed(12);
    const LevelGenerator::Output other = LevelGenerator::generate(7, recipe, pace, 50, 20000);
    // Comparing the written documents compares what is stored about a level in one step, tiles and
    // clock alike.
    Json::Value a, b, c;
    LevelFile::writeLevel(a, out.level);
    LevelFile::writeLevel(b, again.level);
    LevelFile::writeLevel(c, other.level);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // Ice needs a neighbour that leaves first: a lone pair stays plain rather than frozen for good.
    LevelRecipe lonePair;
    // The two tiles leave in the same move, so neither has a neighbour that goes earlier. The
    // recipe's ice count is therefore an upper wish: it asks for 2, gets 0, and the level still
    // counts as made.
    lonePair.layout = {"oo"};
    lonePair.kinds = 1;
    lonePair.ice = 2;
    const LevelGenerator::Output plain = LevelGenerator::generate(3, lonePair, pace, 3, 1000);
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(coverCounts(plain.level)[TileInfo::kIce], 0);

    // Two fruits walled in by blocks never link: the generator gives up after its attempts.
    LevelRecipe walled;
    // The fruits stand in columns 1 and 3 with a block between them and blocks all round, so no
    // shuffle can help. The last proof stays in the output, which lets a caller see why generation
    // failed.
    walled.layout = {"#####", "#o#o#", "#####"};
    walled.kinds = 1;
    const LevelGenerator::Output none = LevelGenerator::generate(3, walled, pace, 3, 1000);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.attempts, 3);
    EXPECT_EQ(none.proof.verdict, Verdict::Stuck);
}

// Feeds setClock with made-up measurements, so no board has to be generated or solved here.
TEST(LevelGenerator, ClockThresholdsFollowTheMeasuredSolveTimesAndStayOrdered) {
    // Measured solve times (fast, typical, slow) against paces, also absurd ones.
    struct Case {
        double fast, typical, slow;
        LevelPace pace;
    } cases[] = {
        {10, 11, 15, {1.8, 1.3, 1.5}},   {80, 88, 100, {1.2, 1.0, 1.1}},
        {80, 88, 100, {0.1, 9.0, 12.0}}, // star paces slower than the clock
        {0, 0, 0, {0.0, 0.0, 0.0}},      {40, 45, 60, {30.0, 1.0, 1.0}},
    };
    for (const Case& c : cases) {
        // Names the failing case by its slow solve time.
        SCOPED_TRACE(c.slow);
        LevelDifficulty::Report measured;
        measured.fastSeconds = c.fast;
        measured.typicalSeconds = c.typical;
        measured.slowSeconds = c.slow;
        Level level;
        LevelGenerator::setClock(level, measured, c.pace);
        // The clock comes in steps of five seconds.
        EXPECT_EQ(level.time % 5, 0);
        // The slow solve times its slack, plus ten seconds, is the least a player gets; the 0.01
        // absorbs floating-point error. With all measurements and paces zero, the clock must still
        // be at least 10.
        EXPECT_GE(level.time, 10 + c.slow * c.pace.slowSlack - 0.01);
        // Strict order has to survive even the all-zero case, where three different whole numbers
        // must fit between 0 and the clock although the measurements offer nothing to tell them
        // apart.
        EXPECT_TRUE(0 < level.starTime1 && level.starTime1 < level.starTime2 &&
                    level.starTime2 < level.starTime3 && level.starTime3 < level.time)
            << level.starTime1 << " " << level.starTime2 << " " << level.starTime3 << " " << level.time;
    }
    // A slower measured solve gets more time; three stars ask for the fast solve.
    LevelDifficulty::Report quick, slow;
    quick.fastSeconds = 20, quick.typicalSeconds = 25, quick.slowSeconds = 30;
    slow.fastSeconds = 60, slow.typicalSeconds = 70, slow.slowSeconds = 90;
    Level a, b;
    LevelGenerator::setClock(a, quick, LevelPace{});
    LevelGenerator::setClock(b, slow, LevelPace{});
    EXPECT_LT(a.time, b.time);
    // Star times count seconds left, so the clock less starTime3 is the time a player may use for
    // three stars: the fast solve of 60 seconds times the slack. A slack of 1.5, for example,
    // would allow 90 seconds.
    EXPECT_EQ(b.time - b.starTime3, static_cast<int>(std::lround(60 * LevelPace{}.fastSlack)));
}

// Walks the levels in order while carrying two things along: the cover kinds met so far and the
// fruit kinds of the level before. Both are updated only after the checks that compare against
// them.
TEST(LevelCampaign, TableIsBuildableAndIntroducesOneCoverKindAtATime) {
    std::set<int> seen;
    int previousKinds = 0;
    for (int number = 2; number <= LevelCampaign::kLevels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const LevelRecipe r = LevelCampaign::recipe(number);
        ASSERT_FALSE(r.layout.empty()) << r.layoutName;
        ASSERT_LE(r.layout.size(), 8u);
        for (const std::string& row : r.layout) ASSERT_LE(row.size(), 8u);
        const int cells = LevelGenerator::fruitCells(r.layout);
        // A shelled pair uses 2 cells and a shelled single 3, itself and its two partners; the
        // remaining cells are filled with plain pairs.
        const int shellTiles = 2 * r.shellPairs + 3 * r.shellSingles;
        EXPECT_EQ((cells - shellTiles) % 2, 0) << "fruit cells pair up";
        // Each single takes three cells, so an odd number of them would leave an odd rest on an
        // even board: 26 cells less 3 is 23, which cannot pair up.
        EXPECT_EQ(r.shellSingles % 2, 0);
        EXPECT_FALSE(r.shellSingles > 0 && r.bonus > 0)
            << "a bonus pick could strand a shelled single's partner";
        EXPECT_LE(r.kinds, 24);
        // Fruit kinds only drop where a section (a new mechanic) begins, or where a small board holds
        // no more pairs than that.
        const auto& starts = LevelCampaign::sectionStarts();
        // The most kinds a board can hold is one for each plain pair and one for each shelled pair
        // or single. With 26 cells, 1 pair and 2 singles that is 18 / 2 + 3 = 12.
        const int mostKinds = (cells - shellTiles) / 2 + r.shellPairs + r.shellSingles;
        EXPECT_LE(r.kinds, mostKinds);
        // Level numbers at which a section begins are exempt; elsewhere a drop is accepted only
        // when the board is already full of different kinds.
        if (std::find(starts.begin(), starts.end(), number) == starts.end()) {
            EXPECT_TRUE(r.kinds >= previousKinds || r.kinds == mostKinds) << r.kinds << " " << previousKinds;
        }
        // Ice, bonus and mystery covers together may not outnumber the plain pairs.
        EXPECT_LE(r.ice + r.bonus + r.mystery, (cells - shellTiles) / 2);
        previousKinds = r.kinds;

        const std::map<int, int> kinds = {{TileInfo::kShell, r.shellPairs + r.shellSingles},
                                          {TileInfo::kIce, r.ice},
                                          {TileInfo::kBonus, r.bonus},
                                          {TileInfo::kMystery, r.mystery}};
        int used = 0, fresh = 0;
        for (const auto& [kind, n] : kinds) {
            // Each comparison adds 1 or 0: used counts the cover kinds in this level, fresh those
            // that no earlier level had.
            used += n > 0;
            fresh += n > 0 && !seen.count(kind);
        }
        if (fresh > 0) {
            EXPECT_EQ(used, 1) << "a new cover kind comes alone";
            // ...and in the fixed order shell, ice, bonus, mystery.
            const int expected = TileInfo::kShell + static_cast<int>(seen.size());
            // The expected kind is found by arithmetic, which needs the four cover types to be
            // consecutive numbers starting at kShell: with two kinds seen it is kShell + 2. As
            // fresh is above 0, fewer than four have been seen, so the lookup finds its entry.
            EXPECT_GT(kinds.at(expected), 0) << "the next new kind should be " << expected;
        }
        for (const auto& [kind, n] : kinds)
            if (n > 0) seen.insert(kind);
    }
    // All four cover kinds must have turned up by the last level.
    EXPECT_EQ(seen.size(), 4u);
    // Past the table the last recipe carries on; unknown layouts are empty.
    EXPECT_EQ(LevelCampaign::recipe(LevelCampaign::kLevels + 5).layoutName,
              LevelCampaign::recipe(LevelCampaign::kLevels).layoutName);
    EXPECT_TRUE(LevelCampaign::layout("no such layout").empty());
    for (const std::string& name : LevelCampaign::layoutNames()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LevelGenerator::fruitCells(LevelCampaign::layout(name)) % 2, 0);
    }
    // The clock tightens steadily.
    for (int number = 3; number <= LevelCampaign::kLevels; ++number) {
        // Starts at 3 because each level is compared with the one before and the table begins at
        // 2. Equal values are allowed; only a looser clock fails.
        EXPECT_LE(LevelCampaign::pace(number).slowSlack, LevelCampaign::pace(number - 1).slowSlack);
        EXPECT_LE(LevelCampaign::pace(number).fastSlack, LevelCampaign::pace(number - 1).fastSlack);
    }
    // From the second map page on, most levels are dealt at random.
    int dealt = 0;
    for (int number = 7; number <= LevelCampaign::kLevels; ++number)
        dealt += LevelCampaign::recipe(number).placement == 2;
    // Two thirds without fractions. Levels 7 and up number kLevels - 6, so 200 levels would give
    // 194, of which at least 130 must be dealt (390 against 388).
    EXPECT_GE(dealt * 3, (LevelCampaign::kLevels - 6) * 2);
}

TEST(ShapeLibrary, ShapesAreEightByEightEvenSymmetricAsNamedAndOfTheirOwn) {
    std::set<std::string> names;
    std::set<std::vector<std::string>> silhouettes;
    for (const Shape& s : ShapeLibrary::all()) {
        SCOPED_TRACE(s.name);
        // insert reports false in second when the name is already in the set, so this catches
        // duplicates as they come.
        EXPECT_TRUE(names.insert(s.name).second) << "a name of its own";
        // An assertion, not an expectation, since the checks below read cells by row and column up
        // to 7.
        ASSERT_EQ(s.rows.size(), 8u);
        std::vector<std::string> silhouette;
        for (const std::string& row : s.rows) {
            ASSERT_EQ(row.size(), 8u);
            EXPECT_EQ(row.find_first_not_of(".oab#"), std::string::npos) << row;
            std::string cells = row;
            // Fruit, pattern and block letters all become x, so two shapes that differ only in
            // their markings count as the same silhouette.
            for (char& c : cells) c = c == '.' ? '.' : 'x';
            silhouette.push_back(cells);
        }
        EXPECT_TRUE(silhouettes.insert(silhouette).second) << "a silhouette of its own";
        EXPECT_TRUE(ShapeLibrary::hasSymmetry(s, s.symmetry)) << ShapeLibrary::symmetryName(s.symmetry);
        // Every block pattern leaves an even count of fruit cells, and blocks stand on the silhouette.
        for (int pattern = 0; pattern <= ShapeLibrary::blockPatterns(s); ++pattern) {
            // The bound is inclusive and pattern 0 is a layout too, so a shape has one more layout
            // than its count of block patterns.
            const std::vector<std::string> rows = ShapeLibrary::layout(s, pattern);
            EXPECT_EQ(LevelGenerator::fruitCells(rows) % 2, 0) << "pattern " << pattern;
            EXPECT_GE(LevelGenerator::fruitCells(rows), 20);
        }
        int onPattern = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) onPattern += ShapeLibrary::onCoverPattern(s, x, y);
        EXPECT_GE(onPattern, 4) << "room for covers on the shape's pattern";
    }
    EXPECT_GE(silhouettes.size(), 60u);
    // A declared symmetry is checked, not assumed: a heart does not turn.
    const Shape* heart = ShapeLibrary::find("heart");
    ASSERT_NE(heart, nullptr);
    EXPECT_TRUE(ShapeLibrary::hasSymmetry(*heart, Symmetry::Mirror));
    // The same heart passes one symmetry and fails another, which shows that the rows themselves
    // are examined.
    EXPECT_FALSE(ShapeLibrary::hasSymmetry(*heart, Symmetry::Flip));
    EXPECT_EQ(ShapeLibrary::find("no such shape"), nullptr);
    // A ring's inside is its inner edge, next to the hole.
    const Shape* ring = ShapeLibrary::find("ring");
    ASSERT_NE(ring, nullptr);
    // In row 3 of the ring, column 0 is the outer edge, column 1 the inner edge and column 3 the
    // hole; only the inner edge belongs to the cover pattern.
    EXPECT_TRUE(ShapeLibrary::onCoverPattern(*ring, 1, 3));
    EXPECT_FALSE(ShapeLibrary::onCoverPattern(*ring, 0, 3));
    EXPECT_FALSE(ShapeLibrary::onCoverPattern(*ring, 3, 3)) << "the hole itself";
}

// Steps through the sections with one running level number that starts at 2, so each section's
// levels must follow directly on those of the section before.
TEST(LevelCampaign, SectionsTakeTheirBoardsFromTheirOwnFamilyWithoutRepeats) {
    std::set<std::string> layouts, families;
    int level = 2;
    for (const CampaignSection& section : LevelCampaign::sections()) {
        SCOPED_TRACE(section.name);
        EXPECT_EQ(LevelCampaign::sectionOf(level).name, section.name);
        EXPECT_TRUE(families.insert(section.family).second) << "a family of its own";
        for (int k = 0; k < section.levels; ++k, ++level) {
            const LevelRecipe r = LevelCampaign::recipe(level);
            // Introductions are stored, and so is every storedEvery-th level after them.
            EXPECT_EQ(LevelCampaign::introduces(level), k < section.stored) << level;
            // The first test keeps the remainder from dividing by zero when a section stores
            // nothing further. With stored 3 and storedEvery 5, k = 7 is the first such level, as
            // (7 - 3 + 1) % 5 is 0, and k = 12 the next.
            const bool shown = section.storedEvery > 0 && k >= section.stored &&
                               (k - section.stored + 1) % section.storedEvery == 0;
            // Checked both ways: placement 1 must appear at exactly these levels and nowhere else
            // in the section.
            EXPECT_EQ(r.placement == 1, k < section.stored || shown) << level;
            ASSERT_NE(r.shape, nullptr);
            EXPECT_EQ(r.shape->family, section.family);
            EXPECT_TRUE(layouts.insert(r.layoutName).second) << r.layoutName << " used twice";
            EXPECT_EQ(LevelCampaign::layout(r.layoutName), r.layout);
        }
    }
    // The counter ends one past the last level, so the sections together cover 2 to kLevels with
    // no gap and nothing left over.
    EXPECT_EQ(level - 1, LevelCampaign::kLevels);
    EXPECT_GE(LevelCampaign::kLevels, 200);
}

// Shells are placed by fill and ice by addCovers, so both steps must prefer the shape's pattern
// for the count at the end to hold.
TEST(LevelGenerator, ShellsAndCoversGoOntoTheShapesPatternFirst) {
    const Shape* ring = ShapeLibrary::find("ring");
    ASSERT_NE(ring, nullptr);
    LevelRecipe recipe;
    recipe.shape = ring;
    recipe.layout = ShapeLibrary::layout(*ring, 0);
    recipe.kinds = 12;
    recipe.shellPairs = 2;
    recipe.ice = 3;
    int checked = 0;
    for (long seed = 1; seed <= 6; ++seed) {
        tw::random::seed(seed);
        Level level = LevelGenerator::fill(40, recipe);
        const LevelSolver::Result plain = LevelSolver(level.tiles).solve();
        if (plain.verdict != Verdict::Clearable) continue;
        LevelGenerator::addCovers(level, plain.line, recipe);
        ++checked;
        int covers = 0, onPattern = 0;
        for (const BoardTile& t : level.tiles)
            if (t.hasCover) {
                ++covers;
                // The eight-wide layout starts at cell (1,1) of the board, so taking 1 off each
                // coordinate gives the position within the shape.
                onPattern += ShapeLibrary::onCoverPattern(*ring, t.cell.x - 1, t.cell.y - 1);
            }
        // Two shell pairs cover 4 tiles and the ice 3 more.
        EXPECT_EQ(covers, 7);
        // Shells always; ice where a neighbour leaves first along the line, which the inner edge
        // nearly always offers.
        EXPECT_GE(onPattern, 6) << "seed " << seed;
    }
    EXPECT_GE(checked, 3);
}

TEST(LevelFile, SavesOnlyWhatChangedAndCopiesKeptLevelsVerbatim) {
    const fs::path dir = fs::temp_directory_path() / ("tw_levelfile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "levels.json").string();
    Json::Value doc;
    doc["link"]["info"]["contentID"].append(1);
    ASSERT_TRUE(LevelFile::save(path, doc));
    const auto stamp = fs::last_write_time(path);
    // Setting the time back an hour makes a rewrite show even where file times are coarse; two
    // saves in quick succession could otherwise carry the same time.
    fs::last_write_time(path, stamp - std::chrono::hours(1));
    ASSERT_TRUE(LevelFile::save(path, doc));
    EXPECT_EQ(fs::last_write_time(path), stamp - std::chrono::hours(1)) << "same text: file untouched";
    doc["link"]["info"]["contentID"].append(2);
    ASSERT_TRUE(LevelFile::save(path, doc));
    EXPECT_NE(fs::last_write_time(path), stamp - std::chrono::hours(1));
    Json::Value back;
    std::string error;
    ASSERT_TRUE(LevelFile::load(path, back, error)) << error;
    // The list [1, 2] has no gap, so load has nothing to renumber and the document comes back
    // equal.
    EXPECT_EQ(back, doc);
    // A missing directory is reported as false, not created.
    EXPECT_FALSE(LevelFile::save((dir / "missing" / "x.json").string(), doc));
    fs::remove_all(dir);

    Json::Value from;
    std::istringstream in(
        R"json({"link": {"content": {"1": {"(3,2)": {"image": "odd.png", "id": 1, "type": 10, "extra": true}}},
        "info": {"1": {"type": 1, "time": 180, "startime1": 30, "startime2": 60, "startime3": 100, "note": "x"},
                 "contentID": [1]}}})json");
    Json::CharReaderBuilder builder;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &from, &error)) << error;
    Json::Value to;
    // Copying twice must overwrite the level and leave its number in the list once, as the check
    // on levelNumbers confirms.
    ASSERT_TRUE(LevelFile::copyLevel(from, to, 1));
    ASSERT_TRUE(LevelFile::copyLevel(from, to, 1));
    // The "extra" and "note" members and the odd picture name must come through as they are, so
    // the copy has to take the JSON itself.
    EXPECT_EQ(to["link"]["content"]["1"], from["link"]["content"]["1"]);
    EXPECT_EQ(to["link"]["info"]["1"], from["link"]["info"]["1"]);
    EXPECT_EQ(LevelFile::levelNumbers(to), std::vector<int>{1});
    // Level 2 is not in the source, so there is nothing to copy and the call says so.
    EXPECT_FALSE(LevelFile::copyLevel(from, to, 2));
}

} // namespace
