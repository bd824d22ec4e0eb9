/*
 * Turns a string into glyph quads cut from a bitmap font's page pictures. A change of text, font
 * or alignment ends in layout(), which rebuilds the quad list and the content size from scratch,
 * while draw() only replays the stored quads. Colour and opacity are read at draw time and need no
 * new layout. The quads hold plain pointers to the textures in pages_, so the two have to change
 * together.
 */
#include "engine/ui/LabelBMFont.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/TextLineBreaker.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace tw {

LabelBMFont::LabelBMFont() {
    anchor_ = Point(0.5f, 0.5f);
}

LabelBMFont* LabelBMFont::create() {
    return createWith<LabelBMFont>();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, TextHAlign alignment) {
    return createWith<LabelBMFont>(&LabelBMFont::initWithString, text, fntFile, alignment);
}

bool LabelBMFont::init() {
    return Node::init();
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, TextHAlign alignment) {
    if (!Node::init()) return false;
    align_ = alignment;
    text_ = text;
    // Comes last so that the one layout() it runs already sees the text and the alignment.
    return setFntFile(fntFile);
}

// Works on locals and assigns the members once nothing can fail any more, so a failure leaves the
// old font and its quads in place.
bool LabelBMFont::setFntFile(const std::string& fntFile) {
    auto cfg = BMFontConfiguration::load(fntFile);
    if (!cfg) return false;
    std::vector<RefPtr<Texture2D>> pages(cfg->getPages().size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& path = cfg->getPages()[i];
        // Keeps a null entry, because glyphs find their page by index.
        if (path.empty()) continue;
        pages[i] = TextureCache::instance().addImage(path);
        if (!pages[i]) {
            logLine("---*** Error: bitmap font %s: page picture %s cannot be loaded ***---", fntFile.c_str(),
                    path.c_str());
            return false;
        }
    }
    fntFile_ = fntFile;
    config_ = std::move(cfg);
    pages_ = std::move(pages);
    // Also drops the old quads, whose textures the assignment to pages_ may have released.
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setAlignment(TextHAlign a) {
    if (a == align_) return;
    align_ = a;
    layout();
}

void LabelBMFont::layout() {
    quads_.clear();
    if (!config_ || text_.empty()) {
        setContentSize(Size());
        return;
    }
    const std::vector<std::string> lines = TextLineBreaker::breakLines(text_, 0.f, {});
    const float lineHeight = config_->getLineHeight();
    const float height = lineHeight * static_cast<float>(lines.size());

    // Walks one line with the pen, calling place(glyph, pen) for each glyph the font has;
    // returns the line's width (its advances and kernings).
    auto walk = [&](const std::string& line, auto&& place) {
        float pen = 0.f;
        char32_t prev = 0;
        for (const Utf8Char& ch : splitUtf8(line)) {
            const BMFontGlyph* g = config_->glyph(ch.cp);
            if (!g) continue; // not in the font: skipped
            // prev is the last glyph placed, so a skipped character does not break the kerning
            // between its neighbours.
            if (prev) pen += config_->kerning(prev, ch.cp);
            place(*g, pen);
            pen += g->xAdvance;
            prev = ch.cp;
        }
        return pen;
    };
    // Alignment needs the widest line, so a first walk only measures and a second one places.
    std::vector<float> widths;
    float width = 0.f;
    for (const std::string& line : lines) {
        widths.push_back(walk(line, [](const BMFontGlyph&, float) {}));
        width = std::max(width, widths.back());
    }
    const float f = align_ == TextHAlign::Left ? 0.f : align_ == TextHAlign::Center ? 0.5f : 1.f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const float top = height - lineHeight * static_cast<float>(li);
        // With a widest line of 100, a line of 60 starts at 0, 20 or 40 for left, centre or right.
        const float dx = (width - widths[li]) * f;
        walk(lines[li], [&](const BMFontGlyph& g, float pen) {
            // yOffset counts down from the line's top: top 40, offset 3 and glyph height 10 put
            // the box's bottom at 27.
            const Rect box(dx + pen + g.xOffset, top - g.yOffset - g.rect.size.height, g.rect.size.width,
                           g.rect.size.height);
            quads_.add(pages_[static_cast<std::size_t>(g.page)].get(), box, g.rect);
        });
    }
    setContentSize(Size(width, height));
}

void LabelBMFont::draw(Renderer& r, const AffineTransform& world) {
    quads_.draw(r, world,
                Color4B{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_});
}

} // namespace tw
