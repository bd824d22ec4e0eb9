/*
 * Converts between cell numbers, (column, row) points and pixel centres, using the size, cell
 * measures and origin set at construction. Rows count downwards while pixel y grows upwards, so
 * the row offset is subtracted.
 */
#include "board/Grid.h"

#include "engine/base/Log.h"

#include <cmath>
#include <cstdlib>

Grid::Grid(tw::Point size, tw::Point topLeft, float cellWidth, float cellHeight)
    : size_(size), topLeft_(topLeft), cellWidth_(cellWidth), cellHeight_(cellHeight),
      origin_(topLeft.x + cellWidth * 0.5f, topLeft.y - cellHeight * 0.5f) {}

Grid Grid::forVisibleArea(tw::Point visibleOrigin, tw::Size visibleSize) {
    // The added 81 makes room for row 0 above row 1: on a 640 x 960 area at (0, 0) the corner is
    // (0, 932) and row 1 starts at 851, which is 109 below the top.
    tw::Point topLeft(visibleOrigin.x + visibleSize.width * 0.5f - 320.f,
                      visibleOrigin.y + visibleSize.height - 109.f + 81.f);
    return Grid(tw::Point(10.f, 10.f), topLeft, 64.f, 81.f);
}

int Grid::getXMaxGp() const {
    return static_cast<int>(size_.x);
}

int Grid::getYMaxGp() const {
    return static_cast<int>(size_.y);
}

bool Grid::checkGpInRange(tw::Point gp) const {
    return gp.x >= 0.f && gp.x <= size_.x && gp.y >= 0.f && gp.y <= size_.y;
}

int Grid::GpToGnp(tw::Point gp) const {
    // Both bounds are inclusive, so (10, 2) passes without a log line and yields 30, the same
    // number as (0, 3).
    if (!checkGpInRange(gp)) tw::logLine("error : GP across");
    float n = size_.x * gp.y + gp.x;
    // Converting a float outside the int range is undefined; such input names no cell at all.
    if (!std::isfinite(n) || std::fabs(n) > 1.0e9f) return -1;
    return static_cast<int>(n);
}

tw::Point Grid::GnpToGp(int gnp) const {
    int columns = getXMaxGp();
    if (columns <= 0) return tw::Point();
    std::div_t d = std::div(gnp, columns);
    return tw::Point(static_cast<float>(d.rem), static_cast<float>(d.quot));
}

tw::Point Grid::GpToGCP(tw::Point gp) const {
    return tw::Point(gp.x * cellWidth_ + origin_.x, origin_.y - gp.y * cellHeight_);
}
