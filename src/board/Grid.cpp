/*
 * Turns cells into pixel centres by stepping from the centre of cell (0, 0), which the constructor
 * derives once from the top left corner.
 */
#include "board/Grid.h"

Grid::Grid(tw::Point size, tw::Point topLeft, float cellWidth, float cellHeight)
    : size_(size), topLeft_(topLeft), cellWidth_(cellWidth), cellHeight_(cellHeight),
      origin_(topLeft.x + cellWidth * 0.5f, topLeft.y - cellHeight * 0.5f) {}

Grid Grid::forVisibleArea(tw::Point visibleOrigin, tw::Size visibleSize) {
    // 320 is half of ten 64-point columns. For a 640 x 960 area at (0, 0) the corner is (0, 932),
    // so row 1 starts at 851, 109 below the top.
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

bool Grid::checkInRange(CellPos cell) const {
    const float x = static_cast<float>(cell.x), y = static_cast<float>(cell.y);
    return x >= 0.f && x <= size_.x && y >= 0.f && y <= size_.y;
}

tw::Point Grid::centreOf(CellPos cell) const {
    const float x = static_cast<float>(cell.x), y = static_cast<float>(cell.y);
    return tw::Point(x * cellWidth_ + origin_.x, origin_.y - y * cellHeight_);
}
