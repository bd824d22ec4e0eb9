/*
 * Collects textured rectangles and hands them to the renderer in the order they were added. add()
 * turns texture pixels into coordinates once, so draw() only has to transform the corners.
 */
#include "engine/ui/QuadList.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <utility>

namespace tw {

void QuadList::add(const Texture2D* tex, const Rect& box, const Rect& src, bool flipX, bool flipY) {
    if (!tex || box.size.width <= 0 || box.size.height <= 0) return;
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    // Pixels 64 to 96 of a texture 256 wide become u 0.25 to 0.375.
    Quad q{tex, box, src.getMinX() / tw, src.getMinY() / th, src.getMaxX() / tw, src.getMaxY() / th};
    if (flipX) std::swap(q.u0, q.u1);
    if (flipY) std::swap(q.v0, q.v1);
    quads_.push_back(q);
}

void QuadList::draw(Renderer& r, const AffineTransform& world, Color4B color, BlendMode blend) const {
    if (color.a == 0) return;
    for (const Quad& q : quads_) {
        const Rect& b = q.box;
        const Point corners[4] = {
            world.apply({b.getMinX(), b.getMinY()}), world.apply({b.getMaxX(), b.getMinY()}),
            world.apply({b.getMinX(), b.getMaxY()}), world.apply({b.getMaxX(), b.getMaxY()})};
        // Corners start at the bottom left, and v1 is the source's lower edge, so it goes with the
        // box's smallest y.
        const float uv[4][2] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u0, q.v0}, {q.u1, q.v0}};
        r.drawQuad(q.tex, corners, uv, color, blend);
    }
}

} // namespace tw
