#pragma once
// Immediate drawing for a node's draw override: a current colour, a current line width and
// straight lines, given in the node's own coordinates.
//
//     void LightLayer::draw(tw::Renderer& r, const tw::AffineTransform& world) {
//         tw::DrawHook pen(r, world);
//         pen.drawColor4B(255, 255, 255, 200);
//         pen.lineWidth(5);
//         pen.drawLine(a, b);
//     }
//
// A line is a quad of the line width centred on the segment, with butt ends. The end points go
// through the node's transform; the width is in world (design) points, whatever the node's scale.
// Lifetime: a hook lives for one draw call; it keeps a reference to the renderer.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace tw {

class Renderer;

class DrawHook {
public:
    /// Draws through `r` with `world` mapping the node's coordinates to world space.
    DrawHook(Renderer& r, const AffineTransform& world);

    /// Colour of the lines drawn from now on (default opaque white); alpha blends.
    void drawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void drawColor4B(const Color4B& c) { color_ = c; }
    const Color4B& getDrawColor() const { return color_; }
    /// Width of the lines drawn from now on, in design points (default 1; negative counts as 0).
    void lineWidth(float w);

    /// A straight line from `from` to `to` (node coordinates); a zero-length line draws nothing.
    void drawLine(const Point& from, const Point& to);

private:
    Renderer& renderer_;
    AffineTransform world_;
    Color4B color_{255, 255, 255, 255};
    float width_ = 1.f;
};

} // namespace tw
