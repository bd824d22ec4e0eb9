#pragma once
// Pictures of the board screen: tile backgrounds, faces, block and covers (from tiles.txt), the
// background, the freeze and time-up overlays, the countdown words and the lightning star.

#include "ArtContext.h"

namespace assetgen {

class BoardArt {
public:
    static void build(const ArtContext& ctx);

private:
    static Canvas background(const ArtContext& ctx);
    static Canvas freezeOverlay(const ArtContext& ctx);
    static Canvas timeUpOverlay(const ArtContext& ctx);
    static Canvas word(const ArtContext& ctx, const char* text, int w, int h, Rgba base);
};

} // namespace assetgen
