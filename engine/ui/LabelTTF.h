#pragma once
// A label in a system font, rendered by the installed text rasterizer (backends().text) into one
// texture: white glyphs tinted by the node's colour, which is the fill colour.
//
// With dimensions, the text wraps at the box width (a width of 0: no wrapping) and sits in the box
// by the two alignments; a height of 0 lets the box grow with the lines. The content size is the
// rendered box in points. Without a rasterizer (or a render backend) the label measures and
// draws nothing; its content size is then the given dimensions.
// Lifetime: the label owns its texture; the rasterizer may come and go.

#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/LabelProtocol.h"

#include <string>

namespace tw {

class LabelTTF : public Node, public LabelProtocol {
public:
    LabelTTF();
    /// An empty label in the default font at 12 points.
    static LabelTTF* create();
    /// One line per '\n'; an empty font name is the default bundled font.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    /// Wrapped in `dimensions` (0 = unbounded on that axis) with the given alignments.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlign hAlignment,
                            TextVAlign vAlignment = TextVAlign::Top);
    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions, TextHAlign hAlignment, TextVAlign vAlignment);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return request_.text; }
    /// Points; values of 0 or below are ignored.
    void setFontSize(float size);
    float getFontSize() const { return request_.fontSize; }
    void setDimensions(const Size& dimensions);
    /// The rendered text; nullptr when nothing was rendered.
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer& r, const AffineTransform& world) override;

private:
    void render();

    TextRequest request_;
    RefPtr<Texture2D> texture_;
};

} // namespace tw
