#pragma once
// Pixels are handled as 32-bit words with R in the low byte, so this assumes a little-endian CPU.
//
// The engine's own drawing loops for software rendering: tinted, faded, scaled, flipped and turned
// textured quads and plain fills into an RGBA memory target, blended as SDL's software renderer
// blends (straight alpha, "blend" and "add"). SDL's software blitter takes a slow generic path for
// every blended fill and every copy with a tint or a fade, and turns sprites through a temporary
// surface; these loops do each in one pass over the covered pixels. Upright copies drawn at one scale
// in frame after frame are kept scaled (SoftScaleCache); the row loops are SoftKernels'.

#include "engine/base/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SoftScaleCache.h"

#include <cstdint>

namespace tw {

/// RGBA bytes (R, G, B, A in memory order), rows `pitch` bytes apart.
struct SoftTarget {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

/// A texture's straight-alpha RGBA pixels, tightly packed.
struct SoftTexture {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    bool linear = true;  // scaled upright copies are filtered bilinearly, as SDL does
    bool opaque = false; // every texel has alpha 255 (untinted copies are plain row copies)
    uint32_t id = 0;     // the backend's texture id, naming its scaled copies; 0 keeps none
};

class SoftRaster {
public:
    void setTarget(const SoftTarget& target);
    /// A new frame begins: scaled copies not drawn for a while are dropped. Also sets the budget of
    /// scaled copies for a target of this size.
    void nextFrame();
    /// The texture is gone: its scaled copies go too.
    void forgetTexture(uint32_t id) { scaled_.forgetTexture(id); }
    SoftScaleCache& scaledCopies() { return scaled_; }
    /// Limits drawing to a rectangle of the target; null removes the limit.
    void setClip(const PixelRect* rect);
    /// Clears the target to `c` (done with the frame's first drawing, or by finishFrame).
    void clear(Color4B c);
    /// Ends a frame: every pixel of the target is written.
    void finishFrame();
    /// Fills window pixels [x0, x1) x [y0, y1) with `c` (its alpha blends).
    void fillRect(int x0, int y0, int x1, int y1, Color4B c, BlendMode mode);
    /// Copies the texel rectangle (sx, sy, sw, sh) of `tex` onto [x0, x1) x [y0, y1), scaled to fit,
    /// mirrored per flag, tinted and faded by `c`. Texel rectangle within the texture.
    void copyRect(const SoftTexture& tex, int sx, int sy, int sw, int sh, int x0, int y0, int x1, int y1,
                  bool flipX, bool flipY, Color4B c, BlendMode mode);
    /// One triangle; `tex` null draws the vertex colours. Textures are sampled at the nearest texel.
    /// Pixels whose centres lie inside are drawn; edges shared by two triangles draw each pixel once.
    void drawTriangle(const SoftTexture* tex, const Vertex& a, const Vertex& b, const Vertex& c,
                      BlendMode mode);

private:
    // Writes a pending clear unless the drawing about to happen is opaque over the whole target.
    void settle(bool opaque, int x0, int y0, int x1, int y1);

    SoftTarget t_;
    SoftScaleCache scaled_;
    bool pendingClear_ = false;
    Color4B clearColor_{};
    int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0; // clip, [x0, x1) x [y0, y1)
};

} // namespace tw
