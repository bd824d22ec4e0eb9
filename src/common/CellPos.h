#pragma once
// A board cell as whole numbers (column, row), row 0 at the top: the one cell type of the game code,
// from the touched tile and the editor's cells through the link rule to the lightning and the guide.
// Grid::centreOf gives its pixel centre. toString writes the "(c,r)" text of level files, log lines
// and tools' output; PointStrExt::stringToCell reads it back.

#include <cstdio>
#include <string>

struct CellPos {
    int x = 0; ///< column
    int y = 0; ///< row

    constexpr CellPos() = default;
    constexpr CellPos(int column, int row) : x(column), y(row) {}

    /// The cell of a 10-column cell number (column = remainder, row = quotient, truncating).
    static constexpr CellPos fromGnp(int gnp) { return CellPos(gnp % 10, gnp / 10); }

    /// 10 x row + column: the cell number that tags a cell's nodes.
    constexpr int gnp() const { return 10 * y + x; }
    /// True inside columns 0..9 and rows 0..9.
    constexpr bool onGrid() const { return x >= 0 && x < 10 && y >= 0 && y < 10; }
    /// The "(%d,%d)" text of the cell, e.g. "(3,5)".
    std::string toString() const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "(%d,%d)", x, y);
        return buf;
    }

    constexpr bool operator==(const CellPos& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CellPos& o) const { return !(*this == o); }
};
