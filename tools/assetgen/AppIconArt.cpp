#include "AppIconArt.h"

#include "ImageFile.h"

#include <string>

namespace assetgen {

const std::vector<int>& AppIconArt::sizes() {
    static const std::vector<int> kSizes{64, 128, 256, 512};
    return kSizes;
}

Canvas AppIconArt::draw(const Palette& pal, const FruitPainter& fruit, int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double u = size / 64.0; // the icon is laid out in a 64-unit box
    cairo_scale(cr, u, u);
    // Background: a rounded square of the title's sky with a strip of the map's grass.
    c.roundedRect(2, 2, 60, 60, 13);
    c.fillVertical(pal["sky_top"], pal["sky_bottom"], 2, 62);
    cairo_save(cr);
    c.roundedRect(2, 2, 60, 60, 13);
    cairo_clip(cr);
    c.ellipse(32, 70, 46, 22);
    c.fillVertical(pal["grass"], pal["grass_dark"], 48, 70);
    cairo_restore(cr);
    c.roundedRect(2, 2, 60, 60, 13);
    c.stroke(withAlpha(pal["blue_dark"], 0.35), 1.2);
    // One board tile with its apple, as the board draws them, scaled into the middle.
    const double scale = 0.64;
    cairo_save(cr);
    cairo_translate(cr, 32 - FruitPainter::kTileW * scale / 2, 33 - FruitPainter::kTileH * scale / 2);
    cairo_scale(cr, scale, scale);
    c.shadow([&]() { c.roundedRect(2, 6, 60, 74, 11); }, 0, 2 * u, 3 * u, hex(0x000000, 0.35));
    fruit.drawTile(c, false);
    fruit.fruit(c, "apple", FruitPainter::kFruitX, FruitPainter::kFruitY, FruitPainter::kFruitSize);
    cairo_restore(cr);
    return c;
}

bool AppIconArt::writeAll(const Palette& pal, const FruitPainter& fruit, const std::filesystem::path& dir) {
    for (int size : sizes()) {
        std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (!ImageFile::savePng(draw(pal, fruit, size), dir / name)) return false;
    }
    return true;
}

} // namespace assetgen
