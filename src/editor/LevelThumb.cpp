/*
 * Draws a board as a small texture, one pixel to a cell. make() starts from a transparent square
 * and sets the pixel of each cell in range to what colourOf() gives, which is a hue worked out
 * from the fruit's id, blended with a tint when ice or a shell covers it.
 */
#include "editor/LevelThumb.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <cmath>
#include <utility>

namespace {
// Hues a golden-ratio step apart, so neighbouring ids never look alike.
tw::Color4B hueOf(int id) {
    // Id 1 gives 0.748034 * 6 = 4.488, so sector 4 with x = 0.488, which comes out as the colour
    // 147, 60, 240.
    const double h = std::fmod(0.13 + 0.618034 * id, 1.0) * 6.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    // Channels run from 60 to 240, so no hue comes out black or fully saturated.
    auto level = [](double v) { return static_cast<uint8_t>(60 + 180 * v); };
    return tw::Color4B{level(r), level(g), level(b), 255};
}

tw::Color4B mix(tw::Color4B a, tw::Color4B b) {
    // The sums are made as int, so two bright channels do not wrap: (200 + 210) / 2 = 205.
    return tw::Color4B{static_cast<uint8_t>((a.r + b.r) / 2), static_cast<uint8_t>((a.g + b.g) / 2),
                       static_cast<uint8_t>((a.b + b.b) / 2), 255};
}
} // namespace

tw::Color4B LevelThumb::colourOf(const LevelCell& cell) {
    if (cell.tile.type == kTileBlock) return tw::Color4B{70, 70, 80, 255};
    if (cell.tile.type != kTileFruit) return tw::Color4B{0, 0, 0, 0};
    tw::Color4B c = hueOf(cell.tile.id);
    if (cell.hasCover && cell.cover.type == kCoverIce) c = mix(c, tw::Color4B{210, 240, 255, 255});
    if (cell.hasCover && cell.cover.type == kCoverShell) c = mix(c, tw::Color4B{120, 80, 40, 255});
    return c;
}

tw::Texture2D* LevelThumb::make(const std::vector<LevelCell>& cells) {
    const int n = LevelData::kMaxCell - LevelData::kMinCell + 1;
    tw::Image img = tw::Image::filled(n, n, tw::Color4B{0, 0, 0, 0});
    for (const LevelCell& c : cells) {
        const int x = c.col - LevelData::kMinCell, y = c.row - LevelData::kMinCell;
        // Keeps pixel() inside the image when a cell lies outside the board's range.
        if (x < 0 || y < 0 || x >= n || y >= n) continue;
        const tw::Color4B colour = colourOf(c);
        uint8_t* p = img.pixel(x, y); // row 1 is the top row, as the board shows it
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = colour.a;
    }
    return tw::Texture2D::createWithImage(std::move(img), false);
}
