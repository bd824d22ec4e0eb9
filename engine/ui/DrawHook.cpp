/*
 * Turns a segment between two points in node coordinates into one untextured quad for the
 * renderer. Both ends go through the transform first and the thickness is added afterwards, so the
 * width isn't scaled with the node.
 */
#include "engine/ui/DrawHook.h"

#include "engine/render/Renderer.h"

#include <cmath>

namespace tw {

DrawHook::DrawHook(Renderer& r, const AffineTransform& world) : renderer_(r), world_(world) {}

void DrawHook::drawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    color_ = Color4B{r, g, b, a};
}

void DrawHook::lineWidth(float w) {
    // A NaN width fails this comparison too and is stored as 0, which makes drawLine return early.
    width_ = w > 0.f ? w : 0.f;
}

void DrawHook::drawLine(const Point& from, const Point& to) {
    if (width_ <= 0.f) return;
    const Point a = world_.apply(from), b = world_.apply(to);
    const Point d = b - a;
    const float len = d.length();
    if (len <= 0.f) return;
    // Half the width along the segment's normal, in world space.
    const Point n = Point(-d.y, d.x) * (width_ * 0.5f / len);
    // Both ends on one side of the segment, then both on the other. From (0,0) to (10,0) at width
    // 4, n is (0,2), giving (0,-2), (10,-2), (0,2), (10,2).
    const Point corners[4] = {a - n, b - n, a + n, b + n};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    renderer_.drawQuad(nullptr, corners, uv, color_);
}

} // namespace tw
