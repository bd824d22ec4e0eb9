// The level document the build generates into its raw resource folder, read as the packer takes it:
// every level proven clearable by the solver and its line replayed on a separate model of the board
// (random bonus picks as the game makes them), level 1 kept as the new-player guide needs it, and the
// campaign's shape: growing boards and fruit kinds, blocks, each cover kind on its own before mixes,
// a clock that tightens.

#include "LevelReplay.h"

#include "tools/levels/LevelFile.h"
#include "tools/levels/LevelSolver.h"

#include "board/BoardShift.h"
#include "board/FairDeal.h"
#include "board/LevelDifficulty.h"
#include "data/LevelData.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace leveltools;

namespace {

const std::string kGenerated = std::string(TW_BUILD_DIR) + "/res-raw/game.json";
const std::string kDocuments = std::string(TW_TEST_DATA_DIR) + "/../../assets/documents";

constexpr int kCoverKinds[] = {TileInfo::kShell, TileInfo::kIce, TileInfo::kBonus, TileInfo::kMystery};

// What a level holds, as the curve checks see it.
struct Shape {
    int width = 0, height = 0; // bounding box of its tiles
    int fruits = 0, blocks = 0;
    std::set<int> kinds;  // fruit ids
    std::set<int> covers; // cover kinds used
    int pairings = 0;     // without bonus help
};

Shape shapeOf(const Level& level) {
    Shape s;
    int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
    for (const BoardTile& t : level.tiles) {
        x0 = std::min(x0, t.cell.x), x1 = std::max(x1, t.cell.x);
        y0 = std::min(y0, t.cell.y), y1 = std::max(y1, t.cell.y);
        if (t.type == TileInfo::kFixed) {
            ++s.blocks;
            continue;
        }
        ++s.fruits;
        s.kinds.insert(t.id);
        if (t.hasCover) s.covers.insert(t.coverType);
    }
    s.width = x1 - x0 + 1;
    s.height = y1 - y0 + 1;
    s.pairings = LevelSolver::pairingsNeeded(level.tiles);
    return s;
}

class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        loaded_ = LevelFile::load(kGenerated, doc_, error);
        if (!loaded_) {
            error_ = error + " (the build writes it with tarnwick_levelgen)";
            return;
        }
        for (int number : LevelFile::levelNumbers(doc_))
            levels_.push_back(LevelFile::readLevel(doc_, number));
    }
    void SetUp() override { ASSERT_TRUE(loaded_) << error_; }

    // The measured difficulty of every level (as tarnwick_levelcheck prints it, on fewer lines),
    // seeded as the generator measures; made once for the tests that need it.
    static const std::vector<LevelDifficulty::Report>& measured() {
        if (measured_.empty())
            for (const Level& level : levels_)
                measured_.push_back(LevelDifficulty::measure(level.tiles, level.placement == 2, 16,
                                                             level.number, level.shift));
        return measured_;
    }

    static inline std::vector<LevelDifficulty::Report> measured_;
    static inline Json::Value doc_;
    static inline bool loaded_ = false;
    static inline std::string error_;
    static inline std::vector<Level> levels_;

    // The campaign's first arc, up to the first shifting level: boards and covers grow to the full
    // board with every cover kind. The shifting boards come after it, smaller again.
    static std::size_t classicCount() {
        std::size_t n = 0;
        while (n < levels_.size() && levels_[n].shift == 0) ++n;
        return n;
    }
};

// Replays `line` from `tiles` on the model; after a bonus pick the rest is solved anew from the board
// the pick left. Before every pairing the board's check must find a pair (no reshuffle is ever
// needed), and the board ends cleared.
void replay(const std::vector<BoardTile>& tiles, std::vector<LevelSolver::Move> line, const std::string& what,
            int shift) {
    SCOPED_TRACE(what);
    LevelReplay game(tiles, shift);
    LevelSolver::Options options;
    options.shift = shift;
    std::size_t next = 0;
    for (int guard = 0; guard < 200 && next < line.size(); ++guard) {
        ASSERT_EQ(game.check(), DeadBoardResult::Outcome::PairFound) << "pairing " << next;
        const int picks = game.bonusPicks();
        const LevelSolver::Move m = line[next++];
        ASSERT_TRUE(game.pair(m.a, m.b)) << m.a.toString() << " " << m.b.toString() << " do not link";
        if (game.bonusPicks() != picks) {
            const LevelSolver::Result rest = LevelSolver(game.tilesInPlay(), options).solve();
            ASSERT_EQ(rest.verdict, LevelSolver::Verdict::Clearable) << "after a bonus pick: " << rest.reason;
            line = rest.line;
            next = 0;
        }
    }
    EXPECT_EQ(game.check(), DeadBoardResult::Outcome::Cleared);
}

TEST_F(ShippedLevels, EveryLevelIsProvenClearableAndItsLinePlaysOnTheBoard) {
    ASSERT_GE(levels_.size(), 120u);
    for (std::size_t i = 0; i < levels_.size(); ++i) EXPECT_EQ(levels_[i].number, static_cast<int>(i) + 1);
    LevelSolver::Options options;
    options.maxNodes = 200000;
    int dealtLevels = 0;
    for (const Level& level : levels_) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        EXPECT_TRUE(level.problems.empty()) << level.problems.front();
        // A dealt level must hold on every deal the game makes (its fair deal, seeded as a run is),
        // not on one lucky board.
        const bool dealt = level.placement == 2;
        dealtLevels += dealt && level.number > 6;
        options.shift = level.shift;
        for (long deal = 1; deal <= (dealt ? 8 : 1); ++deal) {
            std::vector<BoardTile> tiles = level.tiles;
            if (dealt) {
                tw::random::seed(1700000000L + deal);
                const FairDeal::LevelDeal d =
                    FairDeal::dealLevel(level.tiles, FairDeal::kLevelStart, level.shift);
                ASSERT_TRUE(d.proven) << "deal " << deal << ": not proven in " << d.tries << " tries";
                tiles = d.tiles;
            }
            const LevelSolver::Result proof = LevelSolver(tiles, options).solve();
            ASSERT_EQ(proof.verdict, LevelSolver::Verdict::Clearable)
                << LevelSolver::verdictName(proof.verdict) << ": " << proof.reason;
            const bool bonus = shapeOf(level).covers.count(TileInfo::kBonus) > 0;
            for (long pickSeed = 1; pickSeed <= (bonus ? 4 : 1); ++pickSeed) {
                tw::random::seed(100 + pickSeed);
                replay(tiles, proof.line,
                       "deal " + std::to_string(deal) + ", picks " + std::to_string(pickSeed), level.shift);
            }
        }
    }
    EXPECT_GE(dealtLevels * 3, (static_cast<int>(levels_.size()) - 6) * 2)
        << "most levels after page one are dealt";
}

// The occupied cells of a board (tiles and blocks), and the same with its blocks told apart.
std::string silhouetteOf(const Level& level, bool withBlocks) {
    std::string cells(64, '.');
    for (const BoardTile& t : level.tiles)
        cells[static_cast<std::size_t>((t.cell.y - 1) * 8 + (t.cell.x - 1))] =
            withBlocks && t.type == TileInfo::kFixed ? '#' : 'o';
    return cells;
}

int fruitsOf(const Level& level) {
    return static_cast<int>(std::count_if(level.tiles.begin(), level.tiles.end(),
                                          [](const BoardTile& t) { return t.type == TileInfo::kFruit; }));
}

TEST_F(ShippedLevels, ManyShapesNoLayoutTwiceAndASmoothClimbInTiles) {
    ASSERT_GE(levels_.size(), 200u);
    std::map<std::string, int> silhouettes, layouts;
    for (const Level& level : levels_) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        silhouettes[silhouetteOf(level, false)]++;
        const auto [at, fresh] = layouts.emplace(silhouetteOf(level, true), level.number);
        EXPECT_TRUE(fresh) << "the board and blocks of level " << at->second;
        if (level.number > 1) {
            const Level& before = levels_[static_cast<std::size_t>(level.number - 2)];
            EXPECT_LE(2 * fruitsOf(level), 3 * fruitsOf(before)) << "more than half again the tiles";
            EXPECT_LE(2 * level.tiles.size(), 3 * before.tiles.size()) << "more than half again the cells";
        }
    }
    EXPECT_GE(silhouettes.size(), 60u);
    // A map page (six levels on the first, ten on the others) shows its boards in many shapes.
    for (std::size_t from = 6; from + 10 <= levels_.size(); from += 10) {
        std::set<std::string> shapes;
        for (std::size_t i = from; i < from + 10; ++i) shapes.insert(silhouetteOf(levels_[i], false));
        EXPECT_GE(shapes.size(), 7u) << "page of levels " << from + 1 << "..";
    }
}

TEST_F(ShippedLevels, TilesFacesAndClocksAreWellFormed) {
    for (const Level& level : levels_) {
        SCOPED_TRACE("level " + std::to_string(level.number));
        std::map<int, int> units; // a shelled tile needs two partners
        for (const BoardTile& t : level.tiles) {
            EXPECT_TRUE(t.cell.x >= 1 && t.cell.x <= 8 && t.cell.y >= 1 && t.cell.y <= 8)
                << t.cell.toString();
            if (t.type == TileInfo::kFixed) {
                EXPECT_EQ(t.image, "block.png");
                EXPECT_FALSE(t.hasCover);
                continue;
            }
            ASSERT_EQ(t.type, TileInfo::kFruit);
            EXPECT_EQ(t.image, "fruit_" + std::to_string(t.id) + ".png");
            EXPECT_TRUE(t.id >= 1 && t.id <= 24);
            if (t.hasCover) {
                static const std::map<int, std::string> kImages = {{100, "cover_shell.png"},
                                                                   {101, "cover_ice.png"},
                                                                   {102, "cover_bonus.png"},
                                                                   {103, "cover_mystery.png"}};
                ASSERT_TRUE(kImages.count(t.coverType)) << t.coverType;
                EXPECT_EQ(t.coverImage, kImages.at(t.coverType));
                EXPECT_EQ(t.coverId, t.coverType);
            }
            units[t.id] += (t.hasCover && t.coverType == TileInfo::kShell) ? 2 : 1;
        }
        for (const auto& [id, n] : units) EXPECT_EQ(n % 2, 0) << "fruit " << id;
        EXPECT_TRUE(0 < level.starTime1 && level.starTime1 < level.starTime2 &&
                    level.starTime2 < level.starTime3 && level.starTime3 < level.time)
            << level.starTime1 << " " << level.starTime2 << " " << level.starTime3 << " " << level.time;
    }
}

TEST_F(ShippedLevels, LevelOneIsTheGuidesBoardAndItsPairsLinkInTurn) {
    Json::Value seed, config;
    std::string error;
    ASSERT_TRUE(LevelFile::load(kDocuments + "/game.json", seed, error)) << error;
    ASSERT_TRUE(LevelFile::load(kDocuments + "/config.json", config, error)) << error;
    // Kept exactly as stored, tiles standing where they are (the guide points at cells).
    EXPECT_EQ(doc_["link"]["content"]["1"], seed["link"]["content"]["1"]);
    Json::Value tutorial = seed["link"]["info"]["1"];
    tutorial[LevelData::kGuideKey] = 1; // the one level the new-player guide runs on
    EXPECT_EQ(doc_["link"]["info"]["1"], tutorial);
    for (const std::string& key : doc_["link"]["info"].getMemberNames())
        if (key != "1" && doc_["link"]["info"][key].isObject()) {
            EXPECT_FALSE(doc_["link"]["info"][key].isMember(LevelData::kGuideKey)) << key;
        }
    ASSERT_FALSE(levels_.empty());
    EXPECT_NE(levels_[0].placement, 2);

    // The guide's four pairs, in order, each link by the game's rule when its turn comes.
    LevelReplay game(levels_[0].tiles);
    const Json::Value& guide = config["nsGuide"];
    for (int s = 1; s <= 4; ++s) {
        const Json::Value& points = guide[std::to_string(s)];
        ASSERT_TRUE(points.isArray() && points.size() >= 2) << s;
        CellPos first, last;
        ASSERT_TRUE(LevelFile::parseCell(points[0].asString(), first));
        ASSERT_TRUE(LevelFile::parseCell(points[points.size() - 1].asString(), last));
        EXPECT_TRUE(game.pair(first, last)) << "guide pair " << s;
    }
}

TEST_F(ShippedLevels, BoardsAndFruitKindsGrowFromSmallToFull) {
    ASSERT_GE(levels_.size(), 120u);
    std::vector<Shape> shapes;
    for (std::size_t i = 0; i < classicCount(); ++i) shapes.push_back(shapeOf(levels_[i]));
    // From level 2 on (level 1 is the guide's hand-made board) the first page stays small, and the
    // campaign runs up to full 8 x 8 boards with many fruit kinds.
    for (std::size_t i = 1; i < 6; ++i) EXPECT_LE(shapes[i].fruits, 40) << "level " << i + 1;
    auto meanKinds = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(shapes[i].kinds.size());
        return sum / static_cast<double>(to - from);
    };
    const std::size_t n = shapes.size();
    EXPECT_LT(meanKinds(1, 6), meanKinds(6, 26));
    EXPECT_LT(meanKinds(6, 26), meanKinds(n - 20, n));
    const Shape& last = shapes.back();
    EXPECT_EQ(last.width, 8);
    EXPECT_EQ(last.height, 8);
    EXPECT_GE(meanKinds(n - 20, n), 15.0);
    int eightByEight = 0;
    for (const Shape& s : shapes) eightByEight += s.width == 8 && s.height == 8;
    EXPECT_GE(eightByEight, static_cast<int>(shapes.size()) / 2);
}

TEST_F(ShippedLevels, DifficultyRisesWithADipWhereEachMechanicArrives) {
    std::vector<double> score;
    for (std::size_t i = 0; i < classicCount(); ++i) score.push_back(measured()[i].score);
    const std::size_t n = score.size();
    auto mean = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += score[i];
        return sum / static_cast<double>(to - from);
    };
    // Rising: each third of the campaign is harder on average than the one before, by a margin.
    for (std::size_t k = 1; k < 3; ++k)
        EXPECT_GT(mean(k * n / 3, (k + 1) * n / 3), mean((k - 1) * n / 3, k * n / 3) + 5)
            << "third " << k + 1;
    // A dip: the first level of each cover kind is easier than the level before it.
    std::set<int> seen;
    for (std::size_t i = 1; i < n; ++i) {
        const Shape s = shapeOf(levels_[i]);
        bool fresh = false;
        for (int kind : s.covers) fresh = fresh || seen.insert(kind).second;
        if (fresh) {
            EXPECT_LT(score[i], score[i - 1]) << "level " << i + 1;
        }
    }
}

TEST_F(ShippedLevels, BlocksComeFirstThenEachCoverAloneThenMixes) {
    std::vector<Shape> shapes;
    for (std::size_t i = 0; i < classicCount(); ++i) shapes.push_back(shapeOf(levels_[i]));
    std::map<int, std::size_t> first; // cover kind -> index of its first level
    std::size_t firstBlocks = shapes.size(), withBlocks = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        for (int kind : shapes[i].covers) first.emplace(kind, i);
        if (shapes[i].blocks > 0) {
            firstBlocks = std::min(firstBlocks, i);
            ++withBlocks;
        }
    }
    for (int kind : kCoverKinds) ASSERT_TRUE(first.count(kind)) << "cover " << kind << " never used";
    EXPECT_LT(firstBlocks, first[TileInfo::kShell]) << "blocks come before any cover";
    EXPECT_GE(withBlocks, shapes.size() / 3);

    // Shell, then ice, then bonus, then mystery; from each one's first level until the next kind
    // arrives (and for at least two levels) it is the only cover on the board.
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t from = first[kCoverKinds[k]];
        if (k > 0) {
            EXPECT_LT(first[kCoverKinds[k - 1]], from) << "cover " << kCoverKinds[k] << " comes too early";
        }
        const std::size_t until = k < 3 ? first[kCoverKinds[k + 1]] : from + 2;
        EXPECT_GE(until, from + 2) << "cover " << kCoverKinds[k] << " needs levels of its own";
        for (std::size_t i = from; i < until && i < shapes.size(); ++i)
            EXPECT_EQ(shapes[i].covers, std::set<int>{kCoverKinds[k]}) << "level " << i + 1;
    }
    for (std::size_t i = 0; i < first[TileInfo::kShell]; ++i) EXPECT_TRUE(shapes[i].covers.empty()) << i + 1;
    // Mixes follow, up to all four kinds on the last boards.
    int mixed = 0;
    for (const Shape& s : shapes) mixed += s.covers.size() >= 2;
    EXPECT_GE(mixed, 10);
    EXPECT_EQ(shapes.back().covers.size(), 4u);
}

// The shifting arc: at least 30 levels after the first one, in at least four directions, each direction
// brought in by two stored levels in a row before the boards mix directions and covers.
TEST_F(ShippedLevels, ShiftingBoardsComeLastEachDirectionIntroducedTwice) {
    const std::size_t from = classicCount();
    ASSERT_LT(from, levels_.size());
    EXPECT_GE(levels_.size() - from, 30u);
    std::map<int, int> stored;
    std::set<int> directions;
    int covered = 0;
    for (std::size_t i = from; i < levels_.size(); ++i) {
        const Level& level = levels_[i];
        SCOPED_TRACE("level " + std::to_string(level.number));
        EXPECT_TRUE(level.shift >= 1 && level.shift <= 6) << level.shift;
        directions.insert(level.shift);
        if (level.placement == 1 && shapeOf(level).covers.empty()) ++stored[level.shift];
        covered += !shapeOf(level).covers.empty();
        // Stored as the game shows it: already settled, so the first slide moves nothing.
        LinkBoard board;
        for (const BoardTile& t : level.tiles) board.setTile(t.cell.gnp(), TileInfo{t.type, t.id});
        EXPECT_TRUE(BoardShift::slide(BoardShift::cellsOf(board), level.shift).empty());
    }
    EXPECT_GE(directions.size(), 4u);
    for (int d : directions) EXPECT_GE(stored[d], 2) << "direction " << d;
    EXPECT_GE(covered, 10);
}

TEST_F(ShippedLevels, TheClockFollowsTheMeasuredSolveTimesAndTightens) {
    ASSERT_GE(levels_.size(), 40u);
    const std::vector<LevelDifficulty::Report>& m = measured();
    double early = 0, late = 0; // time limit over the typical model solve
    const std::size_t n = levels_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Level& level = levels_[i];
        SCOPED_TRACE("level " + std::to_string(level.number));
        const int pairings = std::max(1, LevelSolver::pairingsNeeded(level.tiles));
        // The clock covers a typical solve; three stars never ask for less than two seconds a pairing.
        if (i > 0) {
            EXPECT_GE(level.time, m[i].typicalSeconds);
        }
        EXPECT_GE(level.time - level.starTime3, 2 * pairings - 1);
        EXPECT_LE(level.time, 300);
        if (i >= 1 && i <= 20) early += level.time / std::max(1.0, m[i].typicalSeconds);
        if (i >= n - 20) late += level.time / std::max(1.0, m[i].typicalSeconds);
    }
    EXPECT_LT(late, early) << "the slack over the solve time shrinks";
}

} // namespace
