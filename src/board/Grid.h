#pragma once
// The board's 10 x 10 cell grid and its three coordinate kinds:
// Gnp (cell number = columns x row + column), Gp ((column, row) as a point, row 0 at the top)
// and Gcp (pixel centre of a cell in the tile layer's space, y upwards). Game code holds cells as
// CellPos and turns them into pixels only through centreOf.

#include "board/CellPos.h"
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
    /// True when 0 <= x <= columns and 0 <= y <= rows (both bounds inclusive).
    bool checkGpInRange(tw::Point gp) const;
    /// Cell number columns x row + column, truncated; logs "error : GP across" when out of range but
    /// still computes the number (no clamping). Non-finite or huge input gives -1.
    int GpToGnp(tw::Point gp) const;
    /// (gnp mod columns, gnp div columns), truncating division; (0, 0) on a grid without columns.
    tw::Point GnpToGp(int gnp) const;
    /// Pixel centre of a cell: x grows with the column, y falls as the row grows.
    tw::Point GpToGCP(tw::Point gp) const;
    /// Pixel centre of `cell` (off-grid cells continue the grid's spacing).
    tw::Point centreOf(CellPos cell) const { return GpToGCP(cell.toGp()); }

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
