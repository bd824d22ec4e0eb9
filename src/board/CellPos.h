#pragma once
// A board cell as whole numbers (column, row), row 0 at the top: the one cell type of the game code,
// from the touched tile through the link rule to the lightning. Grid::centreOf gives its pixel centre.

#include "engine/base/Geometry.h"

#include <cmath>
#include <cstdio>
#include <string>

struct CellPos {
    int x = 0; ///< column
    int y = 0; ///< row

    constexpr CellPos() = default;
    constexpr CellPos(int column, int row) : x(column), y(row) {}

    /// The cell of a Gp, both coordinates truncated; non-finite or absurd values give -1.
    static CellPos fromGp(tw::Point gp) { return CellPos(truncate(gp.x), truncate(gp.y)); }
    /// The cell of a 10-column cell number (column = remainder, row = quotient).
    static constexpr CellPos fromGnp(int gnp) { return CellPos(gnp % 10, gnp / 10); }

    /// The cell as a Gp.
    tw::Point toGp() const { return tw::Point(static_cast<float>(x), static_cast<float>(y)); }
    /// 10 x row + column.
    constexpr int gnp() const { return 10 * y + x; }
    /// True inside columns 0..9 and rows 0..9.
    constexpr bool onGrid() const { return x >= 0 && x < 10 && y >= 0 && y < 10; }
    /// The "(%d,%d)" text of the cell.
    std::string toString() const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "(%d,%d)", x, y);
        return buf;
    }

    constexpr bool operator==(const CellPos& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CellPos& o) const { return !(*this == o); }

private:
    static int truncate(float v) {
        if (!std::isfinite(v) || std::fabs(v) > 1.0e6f) return -1;
        return static_cast<int>(v);
    }
};
