#pragma once
// The numeric fonts: AngelCode text-format bitmap fonts "font/1.fnt" to "font/8.fnt" with their page
// pictures, and the fixed-cell character maps whose cell sizes and first characters come from
// required.txt.

#include "ArtContext.h"

namespace assetgen {

class FontArt {
public:
    static void build(const ArtContext& ctx);

private:
    struct Look {
        double size;
        Rgba top, bottom, outline;
        double outlineW;
    };
    static void bitmapFont(const ArtContext& ctx, int number, const Look& look);
    static Canvas charMap(const ArtContext& ctx, const RequiredItem& item, const Look& look, int count);
};

} // namespace assetgen
