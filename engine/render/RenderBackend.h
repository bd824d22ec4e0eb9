#pragma once
// What a backend must offer the engine's renderer: textures and textured triangles in window pixels.
//
// Coordinates given to the backend are window pixels with the origin at the top left; the
// engine's renderer has already transformed, tinted and faded every vertex.

#include "engine/base/Color.h"
#include "engine/render/Image.h"

#include <cstdint>

namespace tw {

using TextureId = uint32_t; // 0 means "no texture" (plain coloured triangles)

struct Vertex {
    float x, y;    // window pixels, origin top left
    float u, v;    // texture coordinates 0..1
    Color4B color; // tint and opacity, not premultiplied
};

enum class BlendMode { Alpha, Additive };

struct PixelRect {
    int x, y, w, h; // window pixels, origin top left
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Uploads an RGBA image; 0 on failure. A backend that keeps the pixels takes them over, so a
    /// caller done with its image hands it over with std::move instead of having it copied.
    virtual TextureId createTexture(Image img, bool linearFilter) = 0;
    virtual void destroyTexture(TextureId tex) = 0;
    /// Nearest (false) or linear (true) sampling for this texture.
    virtual void setTextureFilter(TextureId tex, bool linear) = 0;
    /// Size of the drawing surface in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    /// Starts a frame cleared to `clear`.
    virtual void beginFrame(Color4B clear) = 0;
    /// Draws indexed triangles (indices may be null: every three vertices make one).
    virtual void drawTriangles(TextureId tex, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    /// Limits drawing to a rectangle; null removes the limit.
    virtual void setClipRect(const PixelRect* rect) = 0;
    /// Ends the frame (presents it in a window).
    virtual void endFrame() = 0;
    /// Shows the last finished frame again instead of drawing the same frame afresh; false when the
    /// backend no longer holds it (it is then drawn). The renderer asks only when every draw,
    /// clip, texture and the surface's size are as in that frame.
    virtual bool repeatLastFrame() { return false; }
    /// Starts a frame that redraws only `areas` (`count` rectangles that do not overlap) over the
    /// last finished frame, cleared to `clear` there (every clip the renderer then sets lies inside
    /// one of them); false when the backend cannot (the renderer then draws the whole frame).
    virtual bool beginPartialFrame(Color4B clear, const PixelRect* areas, int count) {
        (void)clear;
        (void)areas;
        (void)count;
        return false;
    }
    /// Whether this draw (as drawTriangles would take it) paints every pixel of `area` with opaque
    /// texels, so that nothing drawn there before it can show: the renderer then leaves out what
    /// comes before it. False when unsure.
    virtual bool hidesArea(TextureId tex, const Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount, BlendMode blend, const PixelRect& area) {
        (void)tex, (void)vertices, (void)vertexCount, (void)indices, (void)indexCount, (void)blend,
            (void)area;
        return false;
    }
    /// The pixels of the last finished frame; false when the backend cannot read them.
    virtual bool readPixels(Image& out) = 0;
};

/// Decodes and encodes pictures (PNG, JPEG) for the texture cache and screenshots.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    /// Decodes PNG or JPEG bytes; false on a corrupt or unknown picture.
    virtual bool decode(const uint8_t* data, std::size_t len, Image& out) = 0;
    /// Writes a PNG; false on failure.
    virtual bool savePng(const Image& img, const char* path) = 0;
};

} // namespace tw
