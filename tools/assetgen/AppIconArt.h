#pragma once
// The program's icon for the desktop's menus: one of the game's own tiles with its apple over a
// rounded square of sky, drawn afresh at every size (not scaled from one picture), so the small
// sizes stay sharp.

#include "Canvas.h"
#include "FruitPainter.h"
#include "Palette.h"

#include <filesystem>
#include <vector>

namespace assetgen {

class AppIconArt {
public:
    // The sizes installed into the desktop's icon theme.
    static const std::vector<int>& sizes();
    // The icon at size x size pixels.
    static Canvas draw(const Palette& pal, const FruitPainter& fruit, int size);
    // Writes DIR/<size>x<size>.png for every size; false (reported on stderr) on failure.
    static bool writeAll(const Palette& pal, const FruitPainter& fruit, const std::filesystem::path& dir);
};

} // namespace assetgen
