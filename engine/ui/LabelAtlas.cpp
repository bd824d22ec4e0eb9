/*
 * Shows text by mapping each byte to a cell of a fixed grid picture. initWithString loads the
 * picture and stores the cell size, then layout rebuilds the quads and the content size; a changed
 * text or spacing runs layout again, while draw only replays the quads with the current colour and
 * opacity.
 */
#include "engine/ui/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

namespace tw {

LabelAtlas::LabelAtlas() {
    anchor_ = Point(0.5f, 0.5f);
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    return createWith<LabelAtlas>(&LabelAtlas::initWithString, text, charMapFile, itemWidth, itemHeight,
                                  startCharMap);
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (!Node::init()) return false;
    // Must come before layout, which divides by both sizes.
    if (itemWidth <= 0 || itemHeight <= 0) {
        logLine("---*** Error: character map %s: bad glyph size %dx%d ***---", charMapFile.c_str(), itemWidth,
                itemHeight);
        return false;
    }
    Texture2D* tex = TextureCache::instance().addImage(charMapFile);
    if (!tex) return false; // the cache has logged why
    texture_ = tex;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startCharMap;
    text_ = text;
    layout();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelAtlas::layout() {
    quads_.clear();
    // Whole cells only: a partial column or row at the picture's edge is ignored. Without a
    // texture the division is skipped, as the sizes may still be 0.
    const int cols = texture_ ? texture_->getPixelsWide() / itemWidth_ : 0;
    const int rows = texture_ ? texture_->getPixelsHigh() / itemHeight_ : 0;
    const float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 positive where char is signed. With startChar_ 48 and 5
        // columns, '7' (55) gives index 7: column 2, row 1.
        const int index = static_cast<unsigned char>(text_[i]) - startChar_;
        if (index < 0 || cols <= 0 || index >= cols * rows) continue; // no glyph: an empty cell
        const Rect src(static_cast<float>(index % cols) * w, static_cast<float>(index / cols) * h, w, h);
        // Placed by i, not by the number of quads, so skipped bytes keep their room.
        quads_.add(texture_.get(), Rect(static_cast<float>(i) * (w + spacing_), 0, w, h), src);
    }
    const float n = static_cast<float>(text_.size());
    // Spacing counts between cells only: 3 bytes of width 16 at spacing -2 give 48 - 4 = 44.
    setContentSize(Size(n > 0 ? n * w + (n - 1) * spacing_ : 0.f, h));
}

void LabelAtlas::draw(Renderer& r, const AffineTransform& world) {
    quads_.draw(r, world,
                Color4B{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_});
}

void LabelAtlas::setCharSpacing(float spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    layout();
}

} // namespace tw
