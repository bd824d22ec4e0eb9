#pragma once
// Textured quads laid out in a node's own space (glyphs, nine-slice pieces, a progress bar),
// drawn through the renderer with the node's world transform and tint.
//
// Lifetime: the list keeps plain texture pointers; its owner keeps the textures alive.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderBackend.h"

#include <vector>

namespace tw {

class Renderer;
class Texture2D;

class QuadList {
public:
    struct Quad {
        const Texture2D* tex;
        Rect box;             // node space, y up
        float u0, v0, u1, v1; // texture coordinates of the box's left, top, right and bottom edges
    };

    void clear() { quads_.clear(); }
    /// A quad covering `box` (node space) that shows `src` of `tex` (texture pixels, origin top
    /// left). Empty boxes are left out.
    void add(const Texture2D* tex, const Rect& box, const Rect& src, bool flipX = false, bool flipY = false);
    void draw(Renderer& r, const AffineTransform& world, Color4B color,
              BlendMode blend = BlendMode::Alpha) const;
    const std::vector<Quad>& quads() const { return quads_; }
    std::size_t size() const { return quads_.size(); }
    bool empty() const { return quads_.empty(); }

private:
    std::vector<Quad> quads_;
};

} // namespace tw
