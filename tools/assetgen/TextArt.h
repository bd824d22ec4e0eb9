#pragma once
// The language-dependent pictures of texts.txt: headings, labels, text buttons, item cards, the
// logo and the help card, drawn once with the English and once with the Chinese text.

#include "ArtContext.h"

namespace assetgen {

class TextArt {
public:
    static void build(const ArtContext& ctx);
    // Draws one recipe's picture with the given text (exposed for reuse by other groups).
    static Canvas draw(const ArtContext& ctx, const TextRecipe& r, const std::string& text);

private:
    static TextStyle styleFor(const std::string& text, double size, const Rgba& fill, const Rgba& outline,
                              double outlineW);
};

} // namespace assetgen
