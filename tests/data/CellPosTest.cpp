#include "common/CellPos.h"

#include "data/PointStrExt.h"

#include <gtest/gtest.h>

namespace {

// A cell is written as text in level files, log lines and the tools' output; the level reader and
// the guide read it back.
TEST(CellPos, TextFormReadsBackAsTheSameCell) {
    struct Case {
        CellPos cell;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0}, "(0,0)"}, {{3, 2}, "(3,2)"}, {{9, 9}, "(9,9)"}, {{-1, 0}, "(-1,0)"}, {{10, 12}, "(10,12)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.cell.toString(), c.text);
        int col = 99, row = 99;
        ASSERT_TRUE(PointStrExt::stringToCell(c.text, col, row));
        EXPECT_EQ(CellPos(col, row), c.cell);
    }
}

// The cell number tags a cell's nodes: 10 x row + column, and back by truncating division.
TEST(CellPos, CellNumbersConvertBothWays) {
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(CellPos(x, y).gnp(), 10 * y + x);
            EXPECT_EQ(CellPos::fromGnp(10 * y + x), CellPos(x, y));
        }
    EXPECT_EQ(CellPos(10, 3).gnp(), 40); // column 10 runs into the next row: no clamping
    EXPECT_EQ(CellPos::fromGnp(-13), CellPos(-3, -1));
}

} // namespace
