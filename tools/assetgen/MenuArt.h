#pragma once
// Pictures outside the board: the studio splash, the title screen with its side buttons, and the
// level map: page backgrounds, trail overlays through the level positions, level buttons, small
// stars, the closing page's picture and the scenery sprites.

#include "ArtContext.h"

namespace assetgen {

class MenuArt {
public:
    static void build(const ArtContext& ctx);

private:
    static Canvas splash(const ArtContext& ctx);
    /// The page's icon at size x size: an apple on the title's green. Maskable: the green reaches
    /// every edge and the apple keeps to the middle 60 %, which any mask shape leaves whole.
    static Canvas appIcon(const ArtContext& ctx, int size, bool maskable);
    static Canvas titleBackground(const ArtContext& ctx);
    static Canvas titleSun();
    static Canvas pageBackground(const ArtContext& ctx, int page);
    static Canvas overlay(const ArtContext& ctx, int set);
    static Canvas levelButton(const ArtContext& ctx, bool open);
    static Canvas closingPicture(const ArtContext& ctx);
    static void tree(const Canvas& c, const ArtContext& ctx, double x, double y, double s, const Rgba& fruit);
    static void cloud(const Canvas& c, double x, double y, double s, double alpha);
};

} // namespace assetgen
