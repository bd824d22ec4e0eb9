#pragma once
// Pictures of the modal dialogs: the backdrop, the pause board, the level start and results panels
// with their ribbons, star slots, rows and round buttons, the award icons, the results banners,
// the daily bonus panel and day cards, the loading bar, the guide's box, finger and path pieces.

#include "ArtContext.h"

namespace assetgen {

class DialogArt {
public:
    static void build(const ArtContext& ctx);

private:
    static void panels(const ArtContext& ctx);
    static void results(const ArtContext& ctx);
    static void buttons(const ArtContext& ctx);
    static void dailyBonus(const ArtContext& ctx);
    static void guide(const ArtContext& ctx);
    static Canvas backdrop(const ArtContext& ctx);
    static Canvas banner(const ArtContext& ctx, bool won);
    static Canvas basket(const ArtContext& ctx);
    static Canvas finger(const ArtContext& ctx, bool pressed);
    static Canvas sadFruit(const ArtContext& ctx);
};

} // namespace assetgen
