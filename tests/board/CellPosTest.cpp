#include "board/CellPos.h"

#include "data/PointStrExt.h"

#include <gtest/gtest.h>

namespace {

// The board names a cell as text only in "TouchPositionMsg"; the guide reads it back, as the level
// reader reads the keys of a level file.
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
        EXPECT_EQ(c.cell.toString(), PointStrExt::positionToStringInt(c.cell.toGp()));
        EXPECT_EQ(CellPos::fromGp(PointStrExt::stringToPositionInt(c.text)), c.cell);
        int col = 99, row = 99;
        ASSERT_TRUE(PointStrExt::stringToCell(c.text, col, row));
        EXPECT_EQ(CellPos(col, row), c.cell);
    }
}

} // namespace
