/*
 * Checks how a grid turns a column and row into the pixel centre of a cell. Rows are counted
 * downwards while pixel y grows upwards, so each further row lowers y by one cell height. The
 * grids are built from a visible screen area, from explicit points and a cell size, or by default,
 * and the range check and copying are covered too.
 */
#include "board/Grid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Grid gameGrid() {
    return Grid::forVisibleArea(tw::Point(0, 0), tw::Size(640, 960));
}

TEST(Grid, RangeCheckIsInclusive) {
    const Grid grid = gameGrid();
    // The maximum itself still counts as in range, so 11 is the first value refused.
    EXPECT_EQ(grid.getXMaxGp(), 10);
    EXPECT_EQ(grid.getYMaxGp(), 10);
    EXPECT_TRUE(grid.checkInRange(CellPos(0, 0)));
    EXPECT_TRUE(grid.checkInRange(CellPos(10, 10)));
    EXPECT_FALSE(grid.checkInRange(CellPos(11, 0)));
    EXPECT_FALSE(grid.checkInRange(CellPos(0, -1)));
}

TEST(Grid, PixelCentresOfTheGameGrid) {
    const Grid grid = gameGrid();
    EXPECT_EQ(grid.GetOriginGcp(), tw::Point(32, 891.5f));
    EXPECT_EQ(grid.centreOf(CellPos(0, 0)), grid.GetOriginGcp());
    EXPECT_EQ(grid.centreOf(CellPos(1, 1)), grid.GetOriginGcp() + tw::Point(64, -81));
    EXPECT_EQ(grid.getCellWidth(), 64.f);
    EXPECT_EQ(grid.getCellHeight(), 81.f);

    // The visible origin shifts everything; a wider screen keeps the columns centred.
    const Grid wide = Grid::forVisibleArea(tw::Point(10, 20), tw::Size(720, 960));
    // x comes to 82: the 80 extra pixels of width add 40 on the left, then come the visible
    // origin's 10 and half a cell, 32. y is the game grid's 891.5 plus 20.
    EXPECT_EQ(wide.GetOriginGcp(), tw::Point(10 + 360 - 320 + 32, 20 + 960 - 109 + 81 - 40.5f));
    EXPECT_EQ(Grid(tw::Point(10, 10), tw::Point(100, 500), 64, 81).GetOriginGcp(), tw::Point(132, 459.5f));
}

// centreOf neither clamps nor rejects a cell: column -1 gives 32 - 64 = -32. Cell (9,9) gives 32 +
// 9 * 64 = 608 and 891.5 - 9 * 81 = 162.5.
TEST(Grid, CellCentresFollowTheColumnsAndRows) {
    struct Case {
        Grid grid;
        CellPos cell;
        tw::Point centre;
    };
    const Grid shifted(tw::Point(10, 10), tw::Point(100, 500), 64, 81);
    const Case cases[] = {
        {gameGrid(), {0, 0}, {32, 891.5f}},
        {gameGrid(), {9, 9}, {608, 162.5f}},
        {gameGrid(), {7, 8}, {480, 243.5f}},
        {gameGrid(), {3, 2}, {224, 729.5f}},
        {gameGrid(), {-1, 0}, {-32, 891.5f}},
        {gameGrid(), {10, 10}, {672, 81.5f}}, // off the grid
        {shifted, {0, 0}, {132, 459.5f}},
        {shifted, {2, 1}, {260, 378.5f}},
        {Grid(), {5, 5}, {0, 0}}, // a grid not yet set puts every cell on its origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toString());
        EXPECT_EQ(c.grid.centreOf(c.cell), c.centre);
    }
}

TEST(Grid, CopiesAreIndependentValues) {
    Grid a = gameGrid();
    Grid b;
    EXPECT_EQ(b.centreOf(CellPos(9, 9)), tw::Point(0, 0));
    b = a;
    // Resetting a after the copy would change b's centres too if the two shared state.
    a = Grid();
    EXPECT_EQ(b.centreOf(CellPos(9, 9)), tw::Point(608, 162.5f));
    EXPECT_EQ(a.GetOriginGcp(), tw::Point(0, 0));
}

} // namespace
