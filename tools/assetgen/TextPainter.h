#pragma once
// Draws styled text (gradient fill, outline, soft shadow) into a Canvas with the FontSet's faces.
// The script, and so the face, is chosen from the text itself; lines are split at '\n'.

#include "Canvas.h"
#include "FontSet.h"

#include <string>

namespace assetgen {

enum class Align { Center, Left, Right };

struct TextStyle {
    double size = 32;
    Rgba top{1, 1, 1, 1};
    Rgba bottom{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0; // pixels outside the glyph edge
    Rgba shadow{0, 0, 0, 0};
    double shadowDy = 2;
    double shadowBlur = 3;
    double bold = 0; // extra stroke in the fill colour, for faces without a bold weight
    double lineSpacing = 1.25;
    Align align = Align::Center;
};

class TextPainter {
public:
    // The FontSet must outlive the painter.
    explicit TextPainter(const FontSet& fonts) : fonts_(fonts) {}

    // Draws text with its block centred vertically at cy; horizontally centred on x (Center), starting
    // at x (Left) or ending at x (Right). Shrinks the size so the block fits maxW x maxH (0 = no limit).
    // Returns the size actually used.
    double draw(const Canvas& c, const std::string& text, double x, double cy, const TextStyle& style,
                double maxW = 0, double maxH = 0) const;
    // Width and height of the text block at the given size (ink width, line-box height).
    void measure(const std::string& text, const TextStyle& style, double size, double& w, double& h) const;

    // Sets the face of a script, the size and unhinted grey antialiasing on a context.
    void useFace(cairo_t* cr, Script script, double size) const;
    const FontSet& fonts() const { return fonts_; }

private:
    void selectFace(cairo_t* cr, const std::string& text, double size) const;
    const FontSet& fonts_;
};

} // namespace assetgen
