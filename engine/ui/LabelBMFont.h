#pragma once
// A label drawn with a bitmap font (AngelCode BMFont text ".fnt" and its page pictures).
//
// The content size is the text's extent: the widest line's advances (kerning included) by the
// number of lines times the font's line height. Characters the font lacks are skipped; '\n'
// starts a new line, and lines are aligned against the widest one. Tinted by the node's colour.
// Lifetime: the label retains its page textures (loaded through the texture cache).

#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/LabelProtocol.h"
#include "engine/ui/QuadList.h"

#include <memory>
#include <string>
#include <vector>

namespace tw {

class LabelBMFont : public Node, public LabelProtocol {
public:
    LabelBMFont();
    /// A label without a font (draws nothing until setFntFile).
    static LabelBMFont* create();
    /// nullptr (and a log line) when the font file or one of its pages cannot be loaded.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               TextHAlign alignment = TextHAlign::Left);
    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fntFile, TextHAlign alignment);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    /// Switches the font; false (font unchanged) when it cannot be loaded.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    /// How lines of a multi-line text line up (left by default).
    void setAlignment(TextHAlign a);
    /// The font's line height (0 without a font).
    float getLineHeight() const { return config_ ? config_->getLineHeight() : 0.f; }
    /// The glyph quads of the current text, in the label's space (tests and hit checks).
    const QuadList& glyphQuads() const { return quads_; }

    void draw(Renderer& r, const AffineTransform& world) override;

private:
    void layout();

    std::string text_;
    std::string fntFile_;
    TextHAlign align_ = TextHAlign::Left;
    std::shared_ptr<const BMFontConfiguration> config_;
    std::vector<RefPtr<Texture2D>> pages_;
    QuadList quads_;
};

} // namespace tw
