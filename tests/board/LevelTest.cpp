// The rules of a level on the Level model alone: no scene, no nodes.

#include "board/Level.h"

#include "board/LinkPath.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Effect = Level::Effect;
using Kind = Level::Answer::Kind;

// A level from rows of the 8 x 8 play area (cells (1,1) .. (8,8)): a letter is a fruit (equal
// letters pair), '#' a block, '.' empty; `covers` puts a cover type on cells.
Level levelOf(const std::vector<std::string>& rows, const std::map<std::pair<int, int>, int>& covers = {}) {
    Level level;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            if (ch == '.') continue;
            const CellPos cell(static_cast<int>(c) + 1, static_cast<int>(r) + 1);
            TileInfo t;
            t.type = ch == '#' ? TileInfo::kFixed : TileInfo::kFruit;
            t.id = ch == '#' ? 0 : ch - 'a' + 1;
            const auto cover = covers.find({cell.x, cell.y});
            if (cover != covers.end()) t.coverType = cover->second;
            EXPECT_TRUE(level.addTile(cell, t));
        }
    return level;
}

std::vector<std::pair<CellPos, Effect>> changesOf(const Level::Answer& a) {
    std::vector<std::pair<CellPos, Effect>> out;
    for (const Level::Change& c : a.changes) out.emplace_back(c.cell, c.effect);
    return out;
}

} // namespace

// A tap selects; a second one pairs when the rule links them, else it becomes the selection.
// Iced tiles and blocks cannot be selected; a tile once removed is an empty cell at once.
TEST(LevelTest, SelectionPairsAndMisses) {
    Level level = levelOf({"ab#a", "b...", "...."}, {{{2, 2}, TileInfo::kIce}});
    EXPECT_EQ(level.select({3, 1}).kind, Kind::Ignored) << "a block";
    EXPECT_EQ(level.select({2, 2}).kind, Kind::Ignored) << "an iced tile";
    EXPECT_EQ(level.select({5, 5}).kind, Kind::Ignored) << "an empty cell";
    EXPECT_EQ(level.select({1, 1}).kind, Kind::Selected);
    EXPECT_EQ(level.select({2, 1}).kind, Kind::Missed) << "another fruit";
    EXPECT_EQ(level.selection(), CellPos(2, 1));
    EXPECT_EQ(level.select({1, 1}).kind, Kind::Missed);
    const Level::Answer a = level.select({4, 1});
    ASSERT_EQ(a.kind, Kind::Paired);
    EXPECT_EQ(a.keyPoints.front(), CellPos(1, 1));
    EXPECT_EQ(a.keyPoints.back(), CellPos(4, 1));
    EXPECT_EQ(changesOf(a),
              (std::vector<std::pair<CellPos, Effect>>{{{1, 1}, Effect::Remove}, {{4, 1}, Effect::Remove}}));
    EXPECT_FALSE(a.cleared) << "the b pair is left";
    EXPECT_EQ(level.tileAt({1, 1}), nullptr);
    EXPECT_FALSE(level.selection().has_value());
    EXPECT_EQ(level.order(),
              (std::vector<int>{CellPos(2, 1).gnp(), CellPos(3, 1).gnp(), CellPos(1, 2).gnp()}));
}

// What a pair does under each cover, and the ice it breaks on the four neighbours of both tiles.
TEST(LevelTest, CoversAndIce) {
    struct Case {
        const char* name;
        int cover;
        Effect first;
        bool staysInPlay;
    };
    const Case cases[] = {
        {"shell", TileInfo::kShell, Effect::CrackShell, true},
        {"mystery", TileInfo::kMystery, Effect::UncoverRemove, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level = levelOf({"a.a", "c..", "..."}, {{{1, 1}, c.cover}, {{1, 2}, TileInfo::kIce}});
        level.select({1, 1});
        const Level::Answer a = level.select({3, 1});
        ASSERT_EQ(a.kind, Kind::Paired);
        EXPECT_EQ(changesOf(a),
                  (std::vector<std::pair<CellPos, Effect>>{
                      {{1, 1}, c.first}, {{3, 1}, Effect::Remove}, {{1, 2}, Effect::BreakIce}}));
        ASSERT_NE(level.tileAt({1, 2}), nullptr);
        EXPECT_EQ(level.tileAt({1, 2})->coverType, TileInfo::kNoCover) << "the ice is gone";
        EXPECT_EQ(level.tileAt({1, 1}) != nullptr, c.staysInPlay);
        if (c.staysInPlay) {
            EXPECT_EQ(level.tileAt({1, 1})->coverType, TileInfo::kNoCover);
            EXPECT_EQ(level.tileAt({1, 1})->status, TileInfo::kInPlay);
        }
    }
}

// A bonus cover gives one more pair of equal fruits anywhere, and a bonus under that pair chains;
// the last pair clears the board.
TEST(LevelTest, BonusPairsChainToTheClear) {
    tw::random::seed(7);
    Level level = levelOf({"a..a", "b..b", "c..c"}, {{{1, 1}, TileInfo::kBonus},
                                                     {{1, 2}, TileInfo::kBonus},
                                                     {{4, 2}, TileInfo::kBonus},
                                                     {{1, 3}, TileInfo::kBonus},
                                                     {{4, 3}, TileInfo::kBonus}});
    level.select({1, 1});
    const Level::Answer a = level.select({4, 1});
    ASSERT_EQ(a.kind, Kind::Paired);
    EXPECT_EQ(a.changes.size(), 6u) << "the a pair, then the b and c pairs as bonuses";
    EXPECT_EQ(a.changes[0].effect, Effect::UncoverRemove);
    for (std::size_t k = 2; k < a.changes.size(); ++k)
        EXPECT_EQ(a.changes[k].effect, Effect::BonusRemove) << k;
    EXPECT_TRUE(a.cleared);
    EXPECT_TRUE(level.cleared());
    EXPECT_TRUE(level.order().empty());
    EXPECT_EQ(level.check().outcome, DeadBoardResult::Outcome::Cleared);
}

// The bomb takes the first linkable pair; a dead board is dealt again into one with a pair, the
// tiles keeping their deal order and the blocks and iced tiles their cells.
TEST(LevelTest, BombAndReshuffle) {
    Level level = levelOf({"ab", "ab", "c#"}, {{{1, 3}, TileInfo::kIce}});
    const auto pair = level.firstPair();
    ASSERT_TRUE(pair.has_value());
    const Level::Answer bomb = level.bomb();
    ASSERT_EQ(bomb.kind, Kind::Paired);
    EXPECT_EQ(bomb.changes[0].effect, Effect::BombRemove);
    EXPECT_EQ(bomb.changes[0].cell, pair->first);
    EXPECT_EQ(bomb.changes[1].cell, pair->second);

    tw::random::seed(3);
    Level dead = levelOf({"ab#...", "#.#...", "ba#..."});
    ASSERT_EQ(dead.check().outcome, DeadBoardResult::Outcome::Dead);
    const std::vector<int> before = dead.order();
    const FairDeal::Reshuffle r = dead.reshuffle();
    EXPECT_TRUE(r.hasPair);
    EXPECT_EQ(dead.check().outcome, DeadBoardResult::Outcome::PairFound);
    ASSERT_EQ(dead.order().size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        const auto moved = std::find(r.candidates.begin(), r.candidates.end(), before[k]);
        const int expected = moved == r.candidates.end()
                                 ? before[k]
                                 : r.targets[static_cast<std::size_t>(moved - r.candidates.begin())];
        EXPECT_EQ(dead.order()[k], expected) << k;
        EXPECT_NE(dead.board().tileAt(dead.order()[k]), nullptr);
    }
    EXPECT_EQ(dead.tileAt({3, 1})->type, TileInfo::kFixed) << "a block stays";
}
