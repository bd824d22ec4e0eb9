#pragma once
// The board's 10 x 10 cell grid: where each cell's pixel centre lies in the tile layer's space
// (y upwards). Game code holds cells as CellPos and turns them into pixels only through centreOf.

#include "common/CellPos.h"
#include "engine/base/Geometry.h"

class Grid {
public:
    /// An empty grid (all points zero); assign a constructed grid before use.
    Grid() = default;
    /// Stores the four values; the origin becomes the pixel centre of cell (0, 0).
    Grid(tw::Point size, tw::Point topLeft, float cellWidth, float cellHeight);
    virtual ~Grid() = default;
    Grid(const Grid&) = default;
    Grid& operator=(const Grid&) = default;

    /// The game's grid: 10 x 10 cells of 64 x 81 points, centred on the visible area, row 1 starting
    /// 109 points below its top.
    static Grid forVisibleArea(tw::Point visibleOrigin, tw::Size visibleSize);

    /// Number of columns (size.x truncated).
    int getXMaxGp() const;
    /// Number of rows (size.y truncated).
    int getYMaxGp() const;
    /// Pixel centre of cell (0, 0).
    tw::Point GetOriginGcp() const { return origin_; }
    /// True when 0 <= column <= columns and 0 <= row <= rows (both bounds inclusive).
    bool checkInRange(CellPos cell) const;
    /// Pixel centre of `cell`: x grows with the column, y falls as the row grows (off-grid cells
    /// continue the grid's spacing).
    tw::Point centreOf(CellPos cell) const;

    /// Cell width in points.
    float getCellWidth() const { return cellWidth_; }
    /// Cell height in points.
    float getCellHeight() const { return cellHeight_; }

private:
    tw::Point size_;
    tw::Point topLeft_;
    float cellWidth_ = 0.f;
    float cellHeight_ = 0.f;
    tw::Point origin_;
};
