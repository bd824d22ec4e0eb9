#pragma once
// Pictures of the in-game HUD: top bar with the clock capsule, pause button and time bar with its
// star marks, the freeze effect, the level badge, the four item buttons and the bottom strip.

#include "ArtContext.h"

namespace assetgen {

class HudArt {
public:
    static void build(const ArtContext& ctx);

private:
    static Canvas itemButton(const ArtContext& ctx, Icon icon, const Rgba& base, int state);
    static Canvas stars(const ArtContext& ctx, int count);
};

} // namespace assetgen
