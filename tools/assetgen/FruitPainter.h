#pragma once
// Tile art: the tile backgrounds (normal and selected), the fruit faces (each with its own outline
// shape, so they differ without colour), the fixed stone block and the four covers.

#include "Canvas.h"
#include "Palette.h"

#include <string>

namespace assetgen {

class FruitPainter {
public:
    static constexpr int kTileW = 64; // one board cell
    static constexpr int kTileH = 81;

    // The palette must outlive the painter.
    explicit FruitPainter(const Palette& p) : pal_(p) {}

    // Tile background; selected gives the highlighted look.
    Canvas tile(bool selected) const;
    // The same drawn into c in its current transform, in a kTileW x kTileH box at the origin.
    void drawTile(const Canvas& c, bool selected) const;
    // Centre of a face's fruit in the tile's box, and the fruit's size there.
    static constexpr double kFruitX = kTileW / 2.0, kFruitY = 38, kFruitSize = 50;
    // A face picture of tile size for the named design (see tiles.txt); false for an unknown design.
    bool face(const std::string& design, Canvas& out) const;
    // Draws one fruit design centred at (cx, cy) in a box of size s (used by faces and illustrations).
    bool fruit(const Canvas& c, const std::string& design, double cx, double cy, double s) const;
    // Cover pictures of tile size: shell, ice, bonus, mystery.
    bool cover(const std::string& design, Canvas& out) const;
    // The eraser entry of the editor palettes.
    Canvas eraser() const;

private:
    const Palette& pal_;
};

} // namespace assetgen
