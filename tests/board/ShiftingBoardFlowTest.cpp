// A shifting level on the board layer: after a pairing (and a bomb, and a bonus cover's extra pair)
// the tiles glide to the cells the slide gives them, the next tap is taken on those cells, and the
// level plays by touches to its end. A first play shows the direction's hint before the countdown.

#include "BoardSceneTest.h"

#include "board/BoardShift.h"
#include "play/ReadyGoLayer.h"

#include <gtest/gtest.h>

namespace {

using namespace boardtest;

class ShiftingBoardFlowTest : public BoardSceneTest {
protected:
    // The level of levelValue, its tiles sliding in direction `shift`.
    void useShiftingMap(const std::vector<std::string>& rows, const std::map<std::string, int>& covers,
                        int shift) {
        Json::Value doc = levelValue(2, rows, covers);
        doc["link"]["info"]["2"]["shift"] = shift;
        useLevel(doc, 2);
    }
    // Past the hint and the countdown.
    void settleWithHint() { stepSeconds(ReadyGoLayer::kHintSeconds + 1.4); }
    // True when the board's tiles stand where the slide leaves them.
    bool settled(int shift) const {
        return BoardShift::slide(BoardShift::cellsOf(board_->getLevel().board()), shift).empty();
    }
};

// Column 1 slides down: a block at row 4 holds the tiles above it; b's ice breaks beside the pair.
const std::vector<std::string> kColumn = {"a.......", "b.......", "c.......", "#.......",
                                          "c.......", "d.......", "e.......", "fbadef.."};

TEST_F(ShiftingBoardFlowTest, APairSlidesTheTilesAboveItTheBlockHoldsAndTheNextTapTakesTheNewCells) {
    useShiftingMap(kColumn, {{"(1,2)", TileInfo::kIce}}, BoardShift::kDown);
    makeBoard();
    settleWithHint();
    LinkSprite* a = tile(1, 1);
    ASSERT_NE(a, nullptr);

    // c over c round the block: both go, the ice beside breaks, a and b fall onto the block.
    tapCell(1, 3);
    tapCell(1, 5);
    EXPECT_EQ(tile(1, 1), nullptr);
    EXPECT_EQ(tile(1, 2), a) << "the model moves at once";
    ASSERT_NE(tile(1, 3), nullptr);
    EXPECT_EQ(tile(1, 3)->linkId(), 2);
    EXPECT_EQ(tile(1, 3)->coverType(), 0) << "the ice broke before the slide";
    EXPECT_EQ(tile(1, 4)->linkType(), TileInfo::kFixed);
    EXPECT_EQ(tile(1, 5), nullptr) << "nothing passes the block";
    EXPECT_TRUE(settled(BoardShift::kDown));

    // The glide takes about 0.2 s and ends on the new cell.
    const tw::Point rest = board_->getGrid().centreOf(CellPos(1, 2));
    stepSeconds(0.1);
    EXPECT_GT(a->getPosition().distance(rest), 1.f);
    stepSeconds(0.2);
    EXPECT_LT(a->getPosition().distance(rest), 0.5f);

    // b now stands on (1,3) and pairs from there.
    tapCell(1, 3);
    tapCell(2, 8);
    EXPECT_EQ(tile(1, 3), a);
}

TEST_F(ShiftingBoardFlowTest, TheBombAndABonusCoversPairSlideTheBoardToo) {
    useShiftingMap(
        {"........", "........", "........", "........", "ab......", "cd......", "dc......", "ba......"},
        {{"(1,5)", TileInfo::kBonus}}, BoardShift::kUp);
    makeBoard();
    settleWithHint();
    EXPECT_NE(tile(1, 1), nullptr) << "the board starts settled upwards";
    EXPECT_TRUE(settled(BoardShift::kUp));
    const int before = static_cast<int>(board_->getLevel().order().size());
    // The bomb takes the first linkable pair, the bonus a among it; its extra pair goes too, and the
    // board closes up once for all four.
    postInt("PropsMsg", 1);
    EXPECT_EQ(static_cast<int>(board_->getLevel().order().size()), before - 4);
    EXPECT_TRUE(settled(BoardShift::kUp));
    stepSeconds(1.0);
    EXPECT_EQ(statusCount(3), 0);
}

TEST_F(ShiftingBoardFlowTest, AShiftingLevelPlayedByTouchesToItsResults) {
    useShiftingMap(
        {"..ab....", "..ba....", "..cd....", "..dc....", "...#....", "..ef....", "..fe....", "..gg...."},
        {{"(4,2)", TileInfo::kIce}}, BoardShift::kToMiddleColumn);
    makeBoard();
    settleWithHint();
    int pairs = 0;
    for (int guard = 0; guard < 40 && statusCount(3) == 0; ++guard) {
        const auto order = board_->getLevel().order();
        bool tapped = false;
        for (std::size_t i = 0; i < order.size() && !tapped; ++i)
            for (std::size_t j = i + 1; j < order.size() && !tapped; ++j) {
                const CellPos a = CellPos::fromGnp(order[i]), b = CellPos::fromGnp(order[j]);
                if (!board_->isLink(a, b, nullptr)) continue;
                tapCell(a.x, a.y);
                tapCell(b.x, b.y);
                tapped = true;
                ++pairs;
                EXPECT_TRUE(settled(BoardShift::kToMiddleColumn));
            }
        step(45);
    }
    EXPECT_EQ(statusCount(3), 1);
    EXPECT_EQ(pairs, 7);
}

} // namespace
