#pragma once
// Turns world-space quads and triangles into batched backend draws in window pixels.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderBackend.h"

#include <vector>

namespace tw {

class Texture2D;

class Renderer {
public:
    /// World (design) point to window pixel, set by the director each frame: pixels per point, and
    /// the pixel row (from the top) of world y = 0, the window's height when the view starts at y = 0.
    void setViewport(float scaleX, float scaleY, float pixelHeight);
    void beginFrame(RenderBackend* backend, Color4B clear);
    void endFrame();

    /// A textured quad; corners in world space: bottom-left, bottom-right, top-left, top-right;
    /// uv per corner in the same order. `tex` null draws a plain colour.
    void drawQuad(const Texture2D* tex, const Point corners[4], const float uv[4][2], Color4B color,
                  BlendMode blend = BlendMode::Alpha);
    /// Plain or textured triangles in world space (three points each), one colour.
    void drawTriangles(const Texture2D* tex, const std::vector<Point>& pts, const std::vector<Point>& uvs,
                       Color4B color, BlendMode blend = BlendMode::Alpha);
    /// Restricts drawing to a world rectangle (intersected with the current one) until popClip.
    void pushClip(const Rect& worldRect);
    void popClip();
    /// Draw calls sent to the backend in the current frame.
    int drawCallCount() const { return drawCalls_; }
    void flush();

private:
    void applyClip();
    void use(const Texture2D* tex, BlendMode blend);
    Vertex toVertex(const Point& p, float u, float v, Color4B c) const;

    RenderBackend* be_ = nullptr;
    float sx_ = 1, sy_ = 1, ph_ = 960;
    TextureId tex_ = 0;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
};

} // namespace tw
