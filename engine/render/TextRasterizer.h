#pragma once
// What a backend must offer system-font labels: lay a text out in a box and render it as a
// picture of white glyphs whose alpha is the glyph coverage (the label tints it with its colour).

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include <string>

namespace tw {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

/// One text to render.
struct TextRequest {
    std::string text;     // UTF-8; '\n' starts a new line
    std::string fontName; // empty: the default font; else a font file (resource or absolute path) or its stem
    float fontSize = 12.f; // points
    Size dimensions;       // box in points: width 0 = no wrapping, height 0 = as tall as the lines
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    float scale = 1.f; // pixels per point of the picture
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    /// Renders `req` into `out` (RGBA, white, coverage in alpha). The picture is the box: each given
    /// dimension times the scale, the lines' extent for a dimension of 0. Lines wrap at word
    /// boundaries and between CJK characters when a width is given. False (and `out` empty) when
    /// there is nothing to draw or no usable font.
    virtual bool render(const TextRequest& req, Image& out) = 0;
};

} // namespace tw
