/*
 * Checks how tiles slide within the inner 8 x 8 cells of the board, in three ways that complement
 * each other. Hand-drawn pictures pin the result for one board with blocks and covers, a naive
 * one-step simulation serves as the reference on random boards, and a small map fixes the exact
 * list of moves. Cells are numbered 10 * row + column throughout. The pictures go through the
 * overload that changes a LinkBoard, the other checks through the one that returns moves for a
 * cell array.
 */
#include "board/BoardShift.h"

#include "BoardMaps.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A board picture as the slide moves it: letters are tiles (upper case wear an ice cover, '*' a
// bonus cover), '#' blocks, '.' empty.
std::vector<std::string> slidPicture(std::vector<std::string> rows, int shift) {
    // rows must hold ten strings of ten characters, since both loops index it directly.
    LinkBoard board;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (ch == '.') continue;
            TileInfo t;
            t.id = ch; // the picture's character, so the result can be drawn back
            // A block keeps '#' as its id too, so it is drawn back the same way as the tiles.
            if (ch == '#') t.type = TileInfo::kFixed;
            if (ch >= 'A' && ch <= 'Z') t.coverType = TileInfo::kIce;
            if (ch == '*') t.coverType = TileInfo::kBonus;
            board.setTile(10 * y + x, t);
        }
    }
    BoardShift::slide(board, shift);
    for (int g = 0; g < LinkBoard::kCells; ++g) {
        const TileInfo* t = board.tileAt(g);
        // out refers into rows, the function's own copy, so the input picture is overwritten with
        // the result; an empty cell has to write '.' to wipe a tile that left it.
        char& out = rows[static_cast<std::size_t>(g / 10)][static_cast<std::size_t>(g % 10)];
        out = t ? static_cast<char>(t->id) : '.';
        // The cover travels with its tile.
        if (t && t->coverType == TileInfo::kIce) {
            EXPECT_TRUE(out >= 'A' && out <= 'Z');
        }
        if (t && t->coverType == TileInfo::kBonus) {
            EXPECT_EQ(out, '*');
        }
    }
    return rows;
}

// The slide as a player sees it, one step at a time: a tile steps into the empty inner cell ahead of
// it until none can. Slower, but plainly right.
BoardShift::Cells stepwise(BoardShift::Cells cells, int shift) {
    // Puts the next cell in nx and ny and returns whether a step that way is allowed at all; the
    // caller still has to check that the cell is empty.
    auto ahead = [shift](int x, int y, int& nx, int& ny) {
        nx = x;
        ny = y;
        switch (shift) {
        case BoardShift::kDown:
            ++ny;
            break;
        case BoardShift::kUp:
            --ny;
            break;
        case BoardShift::kLeft:
            --nx;
            break;
        case BoardShift::kRight:
            ++nx;
            break;
        case BoardShift::kToMiddleRow:
            // Rows 1 to 4 head down and rows 5 to 8 head up: a tile in row 2 goes to row 3, one in
            // row 7 to row 6.
            ny += y <= 4 ? 1 : -1;
            break;
        case BoardShift::kToMiddleColumn:
            nx += x <= 4 ? 1 : -1;
            break;
        default:
            return false;
        }
        // A half never crosses the middle.
        if (shift == BoardShift::kToMiddleRow && (y == 4 || y == 5)) return false;
        if (shift == BoardShift::kToMiddleColumn && (x == 4 || x == 5)) return false;
        // Ring cells are no targets, so a tile sliding down stops in row 8.
        return nx >= 1 && nx <= 8 && ny >= 1 && ny <= 8;
    };
    // One pass is not enough: sliding down, a tile in row 1 is blocked by one in row 2 when it is
    // visited, and can follow only in the next pass, after that one has moved on. The loop ends
    // because a given tile always steps the same way, so no step is undone.
    for (bool moved = true; moved;) {
        moved = false;
        for (int y = 1; y <= 8; ++y) {
            for (int x = 1; x <= 8; ++x) {
                int nx = 0, ny = 0;
                auto& here = cells[static_cast<std::size_t>(10 * y + x)];
                if (here != BoardShift::Cell::Tile || !ahead(x, y, nx, ny)) continue;
                auto& there = cells[static_cast<std::size_t>(10 * ny + nx)];
                if (there != BoardShift::Cell::Empty) continue;
                there = here;
                here = BoardShift::Cell::Empty;
                moved = true;
            }
        }
    }
    return cells;
}

// Column 6 shows the rules together: sliding down, c and D from rows 1 and 2 pile up in rows 3 and
// 4 on the block in row 5, while m below it drops from row 7 to row 8.
const std::vector<std::string> kBoard = {
    "..........", //
    ".a..b.c...", //
    "...#..D...", //
    ".e.......f", //
    "..g.h*....", //
    ".I....#j..", //
    "...k......", //
    ".l#...m.n.", //
    "....o.....", //
    "p.........", // the ring's tiles never move
};

struct Case {
    int shift;
    std::vector<std::string> expected;
};

class BoardShiftCases : public testing::TestWithParam<Case> {};

// The compared pictures show only ids; the covers are judged by the expectations inside
// slidPicture.
TEST_P(BoardShiftCases, ClosesEveryGapAgainstBlocksAndEdgesCoversTravelling) {
    EXPECT_EQ(slidPicture(kBoard, GetParam().shift), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Directions, BoardShiftCases,
    testing::Values(
        Case{BoardShift::kNone, {"..........", ".a..b.c...", "...#..D...", ".e.......f", "..g.h*....", ".I....#j..", "...k......", ".l#...m.n.", "....o.....", "p........."}},
        Case{BoardShift::kDown, {"..........", "..........", "...#......", "......c..f", "......D...", ".a....#...", ".eg.b.....", ".I#.h.....", ".l.ko*mjn.", "p........."}},
        Case{BoardShift::kUp, {"..........", ".ag.b*cjn.", ".e.#h.D...", ".I.ko....f", ".l........", "......#...", "......m...", "..#.......", "..........", "p........."}},
        Case{BoardShift::kLeft, {"..........", ".abc......", "...#D.....", ".e.......f", ".gh*......", ".I....#j..", ".k........", ".l#mn.....", ".o........", "p........."}},
        Case{BoardShift::kRight, {"..........", "......abc.", "...#....D.", "........ef", "......gh*.", ".....I#.j.", "........k.", ".l#....mn.", "........o.", "p........."}},
        Case{BoardShift::kToMiddleRow, {"..........", "..........", "...#......", ".a..b.c..f", ".eg.h*D...", ".I.ko.#jn.", ".l....m...", "..#.......", "..........", "p........."}},
        Case{BoardShift::kToMiddleColumn, {"..........", "...abc....", "...#.D....", "....e....f", "...gh*....", "....I.#j..", "....k.....", ".l#..mn...", "....o.....", "p........."}}),
    [](const testing::TestParamInfo<Case>& p) { return std::to_string(p.param.shift); });
// clang-format on

// Every direction on many random boards agrees with the stepwise slide, and a slid board slides no
// more.
TEST(BoardShift, AgreesWithTheStepwiseSlideOnRandomBoards) {
    // A fixed seed gives the same boards on each run, so the round named in a failure can be
    // reproduced.
    tw::random::seed(29);
    for (int round = 0; round < 300; ++round) {
        BoardShift::Cells cells{};
        for (int y = 1; y <= 8; ++y)
            for (int x = 1; x <= 8; ++x) {
                // 0 to 3 give a tile, 4 a block and 5 to 9 an empty cell, so about half the board
                // is free to slide into.
                const long r = tw::random::next31() % 10;
                cells[static_cast<std::size_t>(10 * y + x)] = r < 4   ? BoardShift::Cell::Tile
                                                              : r < 5 ? BoardShift::Cell::Block
                                                                      : BoardShift::Cell::Empty;
            }
        for (int shift = 1; shift < BoardShift::kDirections; ++shift) {
            BoardShift::Cells slid = cells;
            // The moves are worked out from cells but applied to the copy, so stepwise and the
            // next direction start from the same board.
            BoardShift::apply(slid, BoardShift::slide(cells, shift), BoardShift::Cell::Empty);
            ASSERT_EQ(slid, stepwise(cells, shift)) << "round " << round << ", direction " << shift;
            EXPECT_TRUE(BoardShift::slide(slid, shift).empty());
        }
    }
    // Out of range: no slide.
    BoardShift::Cells one{};
    // Cell 11 is column 1, row 1, where a tile has room to slide, so an empty result shows that
    // the direction was refused, not that nothing could move.
    one[11] = BoardShift::Cell::Tile;
    EXPECT_TRUE(BoardShift::slide(one, 7).empty());
    EXPECT_TRUE(BoardShift::slide(one, -1).empty());
}

// Tiles being removed count as gone: the tiles behind them close up over their cells.
TEST(BoardShift, TilesBeingRemovedLeaveTheirCells) {
    const LinkBoard board =
        boardFromMap({"..........", ".a........", ".~........", ".#........", ".b........", ".~........",
                      "..........", "..........", "..........", ".........."});
    const std::vector<BoardShift::Move> moves =
        BoardShift::slide(BoardShift::cellsOf(board), BoardShift::kDown);
    // b falls from row 4 to row 8, the last inner row, and a from row 1 only to row 2, above the
    // block in row 3. Comparing vectors fixes the order as well: here the tile nearer the bottom
    // comes first.
    EXPECT_EQ(moves, (std::vector<BoardShift::Move>{{41, 81}, {11, 21}}));
}

} // namespace
