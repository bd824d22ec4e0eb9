#pragma once
// A label drawn from a character map: one picture of fixed-size glyphs in rows, left to right
// and top to bottom, the first of them showing `startCharMap`.
//
// Every byte of the text takes one glyph cell, cells `charSpacing` apart (0 by default; negative
// draws the glyphs of a map with wide cells closer), so the content size is (length x item width
// + the spacings, item height); a byte with no glyph in the picture leaves its cell empty. Tinted by the
// node's colour. Lifetime: the label retains its texture (loaded through the texture cache).

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/LabelProtocol.h"
#include "engine/ui/QuadList.h"

#include <string>

namespace tw {

class LabelAtlas : public Node, public LabelProtocol {
public:
    LabelAtlas();
    /// nullptr (and a log line) when the picture cannot be loaded or an item size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    virtual bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap);

    void setString(const std::string& text) override;
    /// Room between two glyph cells (negative: they overlap); lays the text out again.
    void setCharSpacing(float spacing);
    const std::string& getString() const override { return text_; }
    Texture2D* getTexture() const { return texture_.get(); }
    const QuadList& glyphQuads() const { return quads_; }

    void draw(Renderer& r, const AffineTransform& world) override;

private:
    void layout();

    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0, itemHeight_ = 0;
    int startChar_ = 0;
    float spacing_ = 0.f;
    QuadList quads_;
};

} // namespace tw
