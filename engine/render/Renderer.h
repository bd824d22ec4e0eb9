#pragma once
// Turns world-space quads and triangles into batched backend draws in window pixels. A frame's draws
// are gathered and sent at its end; a frame that draws exactly what the last one drew (nothing on
// the screen moved, changed or came or went) lets the backend show that frame again, and one that
// differs in a small part redraws only the rectangle around the draws that changed, where the
// backend can.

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
    /// Frames the backend showed again because nothing changed, since the renderer was made.
    long repeatedFrames() const { return repeated_; }
    /// Frames of which only a changed part was redrawn, since the renderer was made.
    long partialFrames() const { return partial_; }
    void flush();

private:
    // One backend call of a frame: a batch of triangles (its vertices and indices in the frame's
    // lists), or a clip (none when `clipOff`).
    struct Command {
        bool isClip, clipOff;
        PixelRect clip;
        TextureId tex;
        BlendMode blend;
        int firstVertex, vertexCount, firstIndex, indexCount;
        bool operator==(const Command& o) const;
    };
    struct Frame {
        Color4B clear{};
        int width = 0, height = 0;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void reset();
        bool sameAs(const Frame& o) const;
    };
    // The frame's draws and clips, each clip cut to `area` when it is given.
    void send(const Frame& f, const PixelRect* area);
    // The pixels the draws that differ between two frames of one size may touch, as a few
    // rectangles that do not overlap; false when the frames have nothing in common to keep.
    static bool changedAreas(const Frame& now, const Frame& before, std::vector<PixelRect>& out);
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
    Frame frame_, last_;
    std::vector<PixelRect> areas_;
    bool haveLast_ = false;
    long repeated_ = 0, partial_ = 0;
};

} // namespace tw
