#pragma once
// The engine's render backend on an SDL_Renderer: textures and tinted triangles through
// SDL_RenderGeometry. The window host draws through it to the screen, the headless host to an
// in-memory surface; both run exactly this code.

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftRaster.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tw {

class SdlRenderBackend : public RenderBackend {
public:
    /// Draws through `renderer`, which the caller owns and keeps alive longer than this backend.
    /// `presents`: endFrame shows the frame on screen (a window); otherwise the target keeps it.
    SdlRenderBackend(SDL_Renderer* renderer, bool presents);
    /// An off-screen backend over an in-memory RGBA surface of w x h pixels that it owns
    /// (SDL's software renderer; needs no display). Null on failure.
    static std::unique_ptr<SdlRenderBackend> createOffscreen(int width, int height);
    /// Destroys every texture it made (and the surface and renderer of an off-screen backend).
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    TextureId createTexture(Image img, bool linearFilter) override;
    void destroyTexture(TextureId tex) override;
    void setTextureFilter(TextureId tex, bool linear) override;
    int pixelWidth() const override;
    int pixelHeight() const override;
    void beginFrame(Color4B clear) override;
    void drawTriangles(TextureId tex, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void setClipRect(const PixelRect* rect) override;
    void endFrame() override;
    /// Off-screen: reads the target. Window: the copy kept at the last endFrame while capturing is on.
    bool readPixels(Image& out) override;
    /// Drawn in software, the last frame is still in memory: shown again as it is (presented again
    /// only after the window was exposed). Other renderers draw every frame.
    bool repeatLastFrame() override;
    /// Drawn in software: the areas are cleared and redrawn over the last frame in memory, and in a
    /// window only they are presented anew. Off by default off-screen, where a screenshot's every
    /// pixel then comes from one whole drawing.
    bool beginPartialFrame(Color4B clear, const PixelRect* areas, int count) override;
    /// Drawn in software: an upright quad of an opaque texture, untinted, over all of `area`.
    bool hidesArea(TextureId tex, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   BlendMode blend, const PixelRect& area) override;
    /// Partial frames on or off (on for a window, off for an off-screen target by default).
    void setPartialFrames(bool on) { partialFrames_ = on; }
    /// The window's contents were lost (covered, restored): the next repeated frame presents again.
    void windowExposed() { exposed_ = true; }

    /// A window's back buffer is gone after presenting, so endFrame copies each frame first while
    /// this is on (costs a read-back per frame). Off-screen backends never need it.
    void setCaptureFrames(bool on) { capture_ = on; }
    /// True when it draws with the engine's own loops (SDL's software renderer underneath).
    bool drawsInSoftware() const { return soft_; }
    /// Number of live textures (leak checks in tests).
    std::size_t textureCount() const { return textures_.size(); }
    /// Number of frames finished by endFrame.
    long framesFinished() const { return framesFinished_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    struct Texture {
        SDL_Texture* tex; // null when drawn in software
        int width, height;
        int blend;    // SDL_BlendMode last set on it
        Color4B mod;  // colour and alpha modulation last set on it
        Image pixels; // drawn in software: the picture itself
        bool linear;
        bool opaque; // software: no texel has alpha below 255
        TextureId id = 0;
    };
    // An axis-aligned quad with one colour and an unrotated texture rectangle.
    struct RectQuad {
        float x0, y0, x1, y1; // window pixels, x0 < x1, y0 < y1
        float u0, v0, u1, v1; // texture coordinates at (x0,y0) and (x1,y1); reversed when flipped
        Color4B color;
    };
    static bool rectFromTriangles(const Vertex* v, int vertexCount, const int* tri, RectQuad& out);
    bool drawRect(Texture* t, const RectQuad& q, BlendMode blend);
    // The pixels and texels drawRect copies for a quad: false when it leaves the quad to the triangles.
    struct RectPlace {
        int x0, y0, x1, y1;
        int sx, sy, sw, sh;
    };
    static bool placeRect(const Texture* t, const RectQuad& q, RectPlace& out);
    void drawGeometry(Texture* t, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);
    void setMod(Texture& t, Color4B c);
    bool readTarget(Image& out);
    // Software drawing: the target's pixels for this frame, one quad or triangle at a time.
    bool softBegin();
    void softDraw(Texture* t, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                  BlendMode blend);
    void softPresent(bool partial = false);

    SDL_Renderer* renderer_;
    bool presents_;
    // On SDL's software renderer the engine draws itself (SoftRaster): SDL's blitter is slow for
    // fades, tints, blended fills and turned sprites. Off-screen it draws straight into the surface;
    // in a window into frame_, which endFrame shows through one streaming texture.
    bool soft_ = false;
    SoftRaster raster_;
    bool filterChanged_ = false; // a texture drawn last frame may now sample differently
    bool exposed_ = false;
    bool partialFrames_ = false;
    bool partial_ = false; // this frame redraws partAreas_ only
    std::vector<PixelRect> partAreas_;
    std::vector<uint8_t> frame_;
    int frameW_ = 0, frameH_ = 0;
    SDL_Texture* present_ = nullptr;
    std::vector<int> scratch_, pending_;
    SDL_Surface* ownedSurface_ = nullptr; // off-screen target (owned with the renderer)
    bool ownsRenderer_ = false;
    bool capture_ = false;
    bool inFrame_ = false;
    long framesFinished_ = 0;
    int drawBlend_ = -1; // SDL_BlendMode of the renderer for untextured triangles
    int errorsLogged_ = 0;
    Image captured_;
    bool haveCaptured_ = false;
    std::unordered_map<TextureId, Texture> textures_;
};

/// Installs a backend drawing through `renderer` (see the constructor) as backends().render, in
/// place of the one installed before (the window host calls this).
SdlRenderBackend* installSdlRenderBackend(SDL_Renderer* renderer, bool presents);
/// Installs an off-screen backend of width x height pixels (the headless host); null and nothing
/// installed when it cannot be made.
SdlRenderBackend* installSdlRenderBackend(int width, int height);
/// Uninstalls it (if it is still the installed one) and destroys it with its textures.
void uninstallSdlRenderBackend();

} // namespace tw
