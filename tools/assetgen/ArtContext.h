#pragma once
// Everything an art group needs: the recipes and palette, the painters and the sink. The
// AssetGenerator owns all of them; an ArtContext only borrows them for one run.

#include "FontSet.h"
#include "FruitPainter.h"
#include "IconPainter.h"
#include "Palette.h"
#include "RecipeBook.h"
#include "ResourceSink.h"
#include "TextPainter.h"
#include "UiPainter.h"

namespace assetgen {

struct ArtContext {
    const Palette& pal;
    const RecipeBook& recipes;
    const TextPainter& text;
    const UiPainter& ui;
    const IconPainter& icons;
    const FruitPainter& fruit;
    ResourceSink& sink;
};

} // namespace assetgen
