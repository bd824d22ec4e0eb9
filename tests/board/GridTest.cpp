#include "board/Grid.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// Collects log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        previous_ = tw::setLogSink([this](const std::string& line) { lines.push_back(line); });
        tw::setLogToStderr(false);
    }
    ~LogCapture() {
        tw::setLogSink(previous_);
        tw::setLogToStderr(true);
    }
    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

Grid gameGrid() {
    return Grid::forVisibleArea(tw::Point(0, 0), tw::Size(640, 960));
}

TEST(Grid, GnpAndGpConvertBothWays) {
    const Grid grid = gameGrid();
    struct Case {
        float x, y;
        int gnp;
        bool logs;
    };
    const Case cases[] = {
        {7, 3, 37, false}, {0, 0, 0, false},        {9, 9, 99, false},
        {1, 8, 81, false}, {10, 3, 40, false}, // column 10 passes the inclusive range check, no clamping
        {11, 3, 41, true}, {3, 10, 103, false},     {3, 11, 113, true},
        {-1, 3, 29, true}, {2.9f, 4.7f, 49, false}, // computed as 10 * 4.7 + 2.9 = 49.9, truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ")");
        LogCapture log;
        EXPECT_EQ(grid.GpToGnp(tw::Point(c.x, c.y)), c.gnp);
        if (c.logs) {
            EXPECT_EQ(log.lines, std::vector<std::string>{"error : GP across"});
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
    EXPECT_EQ(grid.GnpToGp(37), tw::Point(7, 3));
    EXPECT_EQ(grid.GnpToGp(40), tw::Point(0, 4));
    EXPECT_EQ(grid.GnpToGp(5), tw::Point(5, 0));
    EXPECT_EQ(grid.GnpToGp(-13), tw::Point(-3, -1)); // truncating division, no check
}

TEST(Grid, EveryCellSurvivesTheRoundTrip) {
    const Grid grid = gameGrid();
    LogCapture log;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const tw::Point gp(static_cast<float>(x), static_cast<float>(y));
            const int gnp = grid.GpToGnp(gp);
            EXPECT_EQ(gnp, 10 * y + x);
            EXPECT_EQ(grid.GnpToGp(gnp), gp);
        }
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST(Grid, RangeCheckIsInclusive) {
    const Grid grid = gameGrid();
    EXPECT_EQ(grid.getXMaxGp(), 10);
    EXPECT_EQ(grid.getYMaxGp(), 10);
    EXPECT_TRUE(grid.checkGpInRange(tw::Point(0, 0)));
    EXPECT_TRUE(grid.checkGpInRange(tw::Point(10, 10)));
    EXPECT_FALSE(grid.checkGpInRange(tw::Point(10.5f, 0)));
    EXPECT_FALSE(grid.checkGpInRange(tw::Point(0, -0.5f)));
}

TEST(Grid, PixelCentresOfTheGameGrid) {
    const Grid grid = gameGrid();
    EXPECT_EQ(grid.GetOriginGcp(), tw::Point(32, 891.5f));
    EXPECT_EQ(grid.GpToGCP(tw::Point(0, 0)), grid.GetOriginGcp());
    EXPECT_EQ(grid.GpToGCP(tw::Point(1, 1)), grid.GetOriginGcp() + tw::Point(64, -81));
    EXPECT_EQ(grid.GpToGCP(tw::Point(9, 9)), tw::Point(608, 162.5f));
    EXPECT_EQ(grid.getCellWidth(), 64.f);
    EXPECT_EQ(grid.getCellHeight(), 81.f);

    // The visible origin shifts everything; a wider screen keeps the columns centred.
    const Grid wide = Grid::forVisibleArea(tw::Point(10, 20), tw::Size(720, 960));
    EXPECT_EQ(wide.GetOriginGcp(), tw::Point(10 + 360 - 320 + 32, 20 + 960 - 109 + 81 - 40.5f));
    EXPECT_EQ(Grid(tw::Point(10, 10), tw::Point(100, 500), 64, 81).GetOriginGcp(), tw::Point(132, 459.5f));
}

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
    EXPECT_EQ(b.GnpToGp(37), tw::Point(0, 0)); // a grid without columns answers, never divides by 0
    b = a;
    a = Grid();
    EXPECT_EQ(b.GpToGCP(tw::Point(9, 9)), tw::Point(608, 162.5f));
    EXPECT_EQ(a.GetOriginGcp(), tw::Point(0, 0));
}

TEST(Grid, AbsurdInputNamesNoCell) {
    const Grid grid = gameGrid();
    LogCapture log;
    EXPECT_EQ(grid.GpToGnp(tw::Point(1e30f, 0)), -1);
    EXPECT_EQ(grid.GpToGnp(tw::Point(std::nanf(""), 0)), -1);
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
