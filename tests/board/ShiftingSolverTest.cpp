/*
 * Plays small random boards to the end by brute force and compares the outcome with the verdict of
 * LevelSolver. The test deals tiles into a 4 x 4 square, hands them to the solver as dealt and to
 * Oracle after the opening slide. Oracle::win tries the linkable pairs of a position and recurs on
 * the board that Oracle::after returns. When both sides call a board clearable, the solver's moves
 * are replayed through the same Oracle::after, so search and replay share one set of rules.
 */
#include "board/BoardShift.h"
#include "board/LevelSolver.h"
#include "board/LinkRule.h"

#include "BoardMaps.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The game's rules played out on the board itself, every pairing tried: a pair links, its tiles go,
// ice beside them breaks, then the tiles slide. A board without a linkable fruit pair is lost.
struct Oracle {
    int shift;
    // Results by position text. The direction is not part of the key, so one Oracle serves one
    // shift only.
    std::map<std::string, bool> memo;

    // One character per cell in cell order: '.' for an empty one, else '0' plus the id, plus 40
    // under ice. Fruit 1 gives '1' and iced fruit 1 gives 'Y', so positions that differ only in
    // ice stay apart. The ids used here, 1 to 3 and 99, do not collide.
    static std::string key(const LinkBoard& b) {
        std::string k;
        for (int g = 0; g < LinkBoard::kCells; ++g) {
            const TileInfo* t = b.tileAt(g);
            k += t ? static_cast<char>('0' + t->id + (t->coverType == TileInfo::kIce ? 40 : 0)) : '.';
        }
        return k;
    }

    // Takes the board by value, so the caller's position stays intact for its next try. The ice is
    // broken around the old cells before the slide moves the neighbours away.
    static LinkBoard after(LinkBoard b, int a, int c, int shift) {
        b.removeTile(a);
        b.removeTile(c);
        for (int g : {a, c}) {
            const CellPos p = CellPos::fromGnp(g);
            for (CellPos n : {CellPos(p.x - 1, p.y), CellPos(p.x + 1, p.y), CellPos(p.x, p.y - 1),
                              CellPos(p.x, p.y + 1)}) {
                // The grid test comes before gnp(), which does not clamp: (10,3) would give 40, a
                // cell of the next row.
                const TileInfo* t = n.onGrid() ? b.tileAt(n.gnp()) : nullptr;
                if (t && t->coverType == TileInfo::kIce) b.setCoverType(n.gnp(), TileInfo::kNoCover);
            }
        }
        BoardShift::slide(b, shift);
        return b;
    }

    // Depth-first search that ends because each move takes two fruits away. Blocks are not
    // counted, so a board with only blocks left is won, and one with fruits but no playable pair
    // is lost.
    bool win(const LinkBoard& b) {
        const std::string k = key(b);
        if (const auto it = memo.find(k); it != memo.end()) return it->second;
        std::vector<int> fruits;
        for (int g = 0; g < LinkBoard::kCells; ++g)
            if (b.tileAt(g) && b.tileAt(g)->type == TileInfo::kFruit) fruits.push_back(g);
        if (fruits.empty()) return memo[k] = true;
        const LinkRule rule(b);
        bool won = false;
        for (std::size_t i = 0; i < fruits.size() && !won; ++i)
            for (std::size_t j = i + 1; j < fruits.size() && !won; ++j) {
                const TileInfo *p = b.tileAt(fruits[i]), *q = b.tileAt(fruits[j]);
                if (p->id != q->id || p->coverType == TileInfo::kIce || q->coverType == TileInfo::kIce)
                    continue;
                if (!rule.isLink(CellPos::fromGnp(fruits[i]), CellPos::fromGnp(fruits[j]))) continue;
                won = win(after(b, fruits[i], fruits[j], shift));
            }
        return memo[k] = won;
    }
};

LinkBoard boardOf(const std::vector<BoardTile>& tiles) {
    LinkBoard b;
    for (const BoardTile& t : tiles)
        b.setTile(t.cell.gnp(), TileInfo{t.type, t.id, TileInfo::kInPlay, t.hasCover ? t.coverType : 0});
    return b;
}

// Small random boards with blocks and ice, settled in the direction as the game starts them: the
// solver's verdict agrees with the full search on each, and its winning line plays out on the board.
TEST(ShiftingSolver, AgreesWithAFullSearchOfTheBoardInEveryDirection) {
    tw::random::seed(2929);
    int clearable = 0, stuck = 0;
    for (int round = 0; round < 240; ++round) {
        // The 240 rounds give each of the directions 1 to 6 forty boards.
        const int shift = 1 + round % 6;
        std::vector<BoardTile> tiles;
        std::vector<int> cells;
        for (int y = 3; y <= 6; ++y)
            for (int x = 3; x <= 6; ++x) cells.push_back(10 * y + x);
        // A shuffle of the 16 cell indices; dealing from its front puts no two tiles on one cell.
        const std::vector<int> order = [&] {
            std::vector<int> o(cells.size());
            for (std::size_t i = 0; i < o.size(); ++i) o[i] = static_cast<int>(i);
            for (std::size_t i = o.size(); i-- > 1;)
                std::swap(o[i], o[static_cast<std::size_t>(tw::random::next31()) % (i + 1)]);
            return o;
        }();
        // At most 5 pairs and 2 blocks, 12 tiles in all, so k stays within the 16 cells.
        const int pairs = 3 + static_cast<int>(tw::random::next31() % 3);
        const int blocks = static_cast<int>(tw::random::next31() % 3);
        std::size_t k = 0;
        for (int p = 0; p < pairs; ++p)
            for (int twin = 0; twin < 2; ++twin) {
                BoardTile t;
                t.cell = CellPos::fromGnp(cells[static_cast<std::size_t>(order[k++])]);
                // From the fourth pair on an id repeats, giving four tiles of one fruit, where the
                // choice of partners can decide the game.
                t.id = 1 + p % 3;
                if (tw::random::next31() % 6 == 0) {
                    t.hasCover = true;
                    t.coverType = TileInfo::kIce;
                }
                tiles.push_back(t);
            }
        for (int b = 0; b < blocks; ++b) {
            BoardTile t;
            t.cell = CellPos::fromGnp(cells[static_cast<std::size_t>(order[k++])]);
            t.type = TileInfo::kFixed;
            t.id = 99;
            tiles.push_back(t);
        }
        // Settle the board first, as the game does at the start.
        LinkBoard start = boardOf(tiles);
        BoardShift::slide(start, shift);
        LevelSolver::Options options;
        options.shift = shift;
        const LevelSolver::Result r = LevelSolver(tiles, options).solve();
        Oracle oracle{shift, {}};
        const bool won = oracle.win(start);
        ASSERT_NE(r.verdict, LevelSolver::Verdict::Unknown);
        ASSERT_EQ(r.verdict == LevelSolver::Verdict::Clearable, won) << "round " << round;
        if (!won) {
            ++stuck;
            continue;
        }
        ++clearable;
        LinkBoard b = start;
        // The cells of a move refer to the board as it stands after the earlier moves and their
        // slides, so b must be brought up to date before the next one is checked.
        for (const LevelSolver::Move& m : r.line) {
            ASSERT_TRUE(LinkRule(b).isLink(m.a, m.b))
                << "round " << round << ": " << m.a.toString() << m.b.toString();
            b = Oracle::after(b, m.a.gnp(), m.b.gnp(), shift);
        }
        for (int g = 0; g < LinkBoard::kCells; ++g)
            ASSERT_FALSE(b.tileAt(g) && b.tileAt(g)->type == TileInfo::kFruit) << "round " << round;
    }
    // Both verdicts come up, or the comparison would say little.
    EXPECT_GT(clearable, 40);
    EXPECT_GT(stuck, 20);
}

} // namespace
