/*
 * Draws the engine's textured triangles along one of two paths, chosen in the constructor from the
 * renderer's flags. On a hardware renderer the textures live in SDL and a draw becomes one
 * SDL_RenderGeometryRaw call. On SDL's software renderer the textures stay in memory as images and
 * raster_ writes the pixels, into the owned surface or into frame_, which softPresent copies to
 * the window. A frame goes from beginFrame or beginPartialFrame through the draws to endFrame,
 * which presents it and resets the per-frame flags. Repeated and partial frames build on the
 * pixels the last frame left in memory, so whatever makes those stale must refuse them.
 */
#include "engine/backend/sdl/SdlRenderBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/BackendSlot.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace tw {

// drawGeometry passes the address of the first colour with the vertex stride and SDL reads the
// bytes in place, so a Color4B of another size would shift what SDL sees.
static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");
static_assert(offsetof(Vertex, u) == 2 * sizeof(float), "uv follows xy in a vertex");

namespace {

// Texture ids are unique in the process, so an id kept past its backend (a cache that outlived
// a headless run) never names a texture of the next backend.
std::atomic<TextureId> g_nextTexture{1};

// 0 stands for "no texture" in drawTriangles and for failure in createTexture, so when the counter
// wraps round to it, that number is dropped and the next one taken.
TextureId newTextureId() {
    TextureId id = g_nextTexture.fetch_add(1);
    if (id == 0) id = g_nextTexture.fetch_add(1);
    return id;
}

SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Draw errors repeat every frame; the first few are enough to see what went wrong.
constexpr int kMaxLoggedErrors = 20;

} // namespace

// soft_ is settled here once, before any texture exists: createTexture stores either pixels or an
// SDL texture by it, and the draws expect the same kind. If SDL gives no renderer info, soft_
// stays false and drawing goes through SDL.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool presents)
    : renderer_(renderer), presents_(presents), partialFrames_(presents) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) soft_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createOffscreen(int width, int height) {
    // At the upper limit a surface takes 16384 x 16384 x 4 bytes, which is 1 GiB and still fits an
    // int.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        logLine("render: bad off-screen size %dx%d", width, height);
        return nullptr;
    }
    // RGBA32 means the bytes lie as r, g, b, a in memory on either byte order, the layout of
    // Image::rgba, so readTarget can copy rows without converting them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logLine("render: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logLine("render: cannot create the software renderer: %s", SDL_GetError());
        // The renderer does not own the surface it draws into, so the surface has to be freed
        // separately on this way out.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto backend = std::make_unique<SdlRenderBackend>(renderer, false);
    // From here the backend's destructor frees both. The constructor has no part in this ownership
    // because the window host hands it a renderer that it keeps.
    backend->ownedSurface_ = surface;
    backend->ownsRenderer_ = true;
    return backend;
}

// Textures go before the renderer, since SDL_DestroyRenderer frees the textures still attached to
// it and destroying them afterwards would touch freed memory. The surface goes last because the
// software renderer points into it. A renderer passed in by the caller is left alive.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, t] : textures_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    if (present_) SDL_DestroyTexture(present_);
    textures_.clear();
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (ownedSurface_) SDL_FreeSurface(ownedSurface_);
}

TextureId SdlRenderBackend::createTexture(Image img, bool linearFilter) {
    // Four bytes a pixel are required, so a 2x2 image must bring 16. The width is widened first so
    // that the product is not computed in int.
    if (img.empty() || img.rgba.size() != static_cast<std::size_t>(img.width) * img.height * 4) {
        logLine("render: texture from a malformed image (%dx%d, %zu bytes)", img.width, img.height,
                img.rgba.size());
        return 0;
    }
    if (soft_) {
        bool opaque = true;
        // Looks at the alpha bytes, 3, 7, 11 and so on, and stops at the first below 255.
        // hidesArea relies on this flag to say that nothing shows through.
        for (std::size_t i = 3; i < img.rgba.size() && opaque; i += 4) opaque = img.rgba[i] == 255;
        TextureId id = newTextureId();
        const int w = img.width, h = img.height;
        textures_[id] =
            Texture{nullptr,      w,      h, SDL_BLENDMODE_BLEND, Color4B{255, 255, 255, 255}, std::move(img),
                    linearFilter, opaque, id};
        return id;
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!tex) {
        logLine("render: cannot create a %dx%d texture: %s", img.width, img.height, SDL_GetError());
        return 0;
    }
    // The pixels are uploaded this once and not kept; the record below gets an empty Image. The
    // row length is width * 4 because Image rows are packed.
    if (SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4) != 0) {
        logLine("render: cannot upload a %dx%d texture: %s", img.width, img.height, SDL_GetError());
        SDL_DestroyTexture(tex);
        return 0;
    }
    // The record stored below repeats this blend mode and a white modulation, which is what a new
    // SDL texture has. drawTriangles and setMod compare with the record and skip the SDL call when
    // nothing changes, so the two must start out equal.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    TextureId id = newTextureId();
    textures_[id] =
        Texture{tex,     img.width,    img.height, SDL_BLENDMODE_BLEND, Color4B{255, 255, 255, 255},
                Image(), linearFilter, false};
    return id;
}

// An unknown id, 0 included, is ignored. raster_ is told to forget the id while the entry still
// exists, because erasing it frees the pixels that software draws point to.
void SdlRenderBackend::destroyTexture(TextureId tex) {
    auto it = textures_.find(tex);
    if (it == textures_.end()) return;
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    raster_.forgetTexture(tex);
    textures_.erase(it);
}

void SdlRenderBackend::setTextureFilter(TextureId tex, bool linear) {
    auto it = textures_.find(tex);
    if (it == textures_.end()) return;
    // The last frame in memory was sampled with the old filter. Until endFrame clears this flag,
    // repeatLastFrame and beginPartialFrame refuse, which forces a whole drawing.
    if (it->second.linear != linear) filterChanged_ = true;
    it->second.linear = linear;
    if (it->second.tex)
        SDL_SetTextureScaleMode(it->second.tex, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// Counts output pixels, which on a high-DPI window can be more than the window's own size. The
// result is 0 when SDL writes no size.
int SdlRenderBackend::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderBackend::beginFrame(Color4B clear) {
    inFrame_ = true;
    if (soft_ && softBegin()) {
        raster_.nextFrame();
        raster_.clear(clear);
        return;
    }
    // A clip left from the previous frame would otherwise cut this frame's draws; SDL_RenderClear
    // itself ignores the clip.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// Checks the input for both paths and cuts the count down to whole triangles, so 8 indices become
// 6. With indices the vertex count stays as it is, since an index may name any vertex. Texture 0
// draws plain colour, while an unknown id skips the draw.
void SdlRenderBackend::drawTriangles(TextureId tex, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0) return;
    if (!indices) {
        vertexCount -= vertexCount % 3;
        if (vertexCount <= 0) return;
    } else {
        indexCount -= indexCount % 3;
        if (indexCount <= 0) return;
    }

    Texture* t = nullptr;
    if (tex != 0) {
        auto it = textures_.find(tex);
        if (it == textures_.end()) {
            // This counter is shared with drawGeometry and is not reset, so both kinds of error
            // together write at most 20 lines in the backend's life.
            if (errorsLogged_++ < kMaxLoggedErrors)
                logLine("render: draw with unknown texture %u skipped", tex);
            return;
        }
        t = &it->second;
    }
    if (soft_) {
        softDraw(t, vertices, vertexCount, indices, indexCount, blend);
        return;
    }
    int mode = sdlBlend(blend);
    // SDL keeps one blend mode per texture and another on the renderer for untextured geometry, so
    // the last value set is remembered in two places. drawBlend_ starts at -1, which matches no
    // mode, so the first untextured draw sets it.
    if (t) {
        if (t->blend != mode) {
            SDL_SetTextureBlendMode(t->tex, static_cast<SDL_BlendMode>(mode));
            t->blend = mode;
        }
    } else if (drawBlend_ != mode) {
        SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(mode));
        drawBlend_ = mode;
    }
    drawGeometry(t, vertices, vertexCount, indices, indices ? indexCount : 0);
}

// Walks the index list and tries six indices at a time as an upright rectangle, which raster_
// fills or copies whole; failing that it draws one triangle and tries again three indices on. With
// nine indices, a lone triangle and then a quad, k goes 0, 3, 9. The count must be a multiple of
// three, which drawTriangles sees to.
void SdlRenderBackend::softDraw(Texture* t, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    const int* idx = indices;
    int n = indexCount;
    // Without indices the vertices are used in order, so 0, 1, 2 and so on are written out to let
    // one loop serve both cases. scratch_ is a member so that its memory is reused between draws.
    if (!idx) {
        scratch_.resize(static_cast<std::size_t>(vertexCount));
        for (int k = 0; k < vertexCount; ++k) scratch_[k] = k;
        idx = scratch_.data();
        n = vertexCount;
    }
    SoftTexture st;
    if (t) st = SoftTexture{t->pixels.rgba.data(), t->width, t->height, t->linear, t->opaque, t->id};
    for (int k = 0; k < n;) {
        RectQuad q;
        if (k + 6 <= n && rectFromTriangles(vertices, vertexCount, idx + k, q) && drawRect(t, q, blend)) {
            k += 6;
            continue;
        }
        const int a = idx[k], b = idx[k + 1], c = idx[k + 2];
        // A triangle with an index outside the vertex array is dropped and the rest of the draw
        // goes on.
        if (a >= 0 && b >= 0 && c >= 0 && a < vertexCount && b < vertexCount && c < vertexCount)
            raster_.drawTriangle(t ? &st : nullptr, vertices[a], vertices[b], vertices[c], blend);
        k += 3;
    }
}

// Recognises two triangles that together form an upright, evenly coloured rectangle. It takes the
// bounding box of the six vertices, gives each vertex a corner number, and then checks that the
// triangles split the box along a diagonal and that the texture is not turned. False means "draw
// as triangles", not an error.
bool SdlRenderBackend::rectFromTriangles(const Vertex* v, int vertexCount, const int* tri, RectQuad& out) {
    constexpr float kPosEps = 1e-3f, kUvEps = 1e-6f;
    const Vertex* p[6];
    for (int k = 0; k < 6; ++k) {
        if (tri[k] < 0 || tri[k] >= vertexCount) return false;
        p[k] = &v[tri[k]];
    }
    float minX = p[0]->x, maxX = p[0]->x, minY = p[0]->y, maxY = p[0]->y;
    for (const Vertex* q : p) {
        // RectQuad has room for a single colour, so a gradient goes to the triangles.
        if (!(q->color == p[0]->color)) return false;
        minX = std::min(minX, q->x), maxX = std::max(maxX, q->x);
        minY = std::min(minY, q->y), maxY = std::max(maxY, q->y);
    }
    // With no width or height a vertex would be on both sides at once and the corner numbers would
    // mean nothing.
    if (maxX - minX < kPosEps || maxY - minY < kPosEps) return false;
    // Every vertex on a corner; corner code: bit 0 right, bit 1 bottom.
    int corner[6];
    for (int k = 0; k < 6; ++k) {
        bool l = std::fabs(p[k]->x - minX) < kPosEps, r = std::fabs(p[k]->x - maxX) < kPosEps;
        bool t = std::fabs(p[k]->y - minY) < kPosEps, b = std::fabs(p[k]->y - maxY) < kPosEps;
        if (!(l || r) || !(t || b)) return false;
        corner[k] = (r ? 1 : 0) | (b ? 2 : 0);
    }
    // Two triangles of three different corners that share a diagonal cover the rectangle exactly.
    int maskA = 0, maskB = 0;
    // Each mask has one bit per corner touched. Corners 0, 1, 2 and 1, 3, 2 give 0b0111 and
    // 0b1110: three bits each, 0xF together, and 0b0110 in common.
    for (int k = 0; k < 3; ++k) maskA |= 1 << corner[k], maskB |= 1 << corner[k + 3];
    auto bits = [](int m) { return ((m >> 0) & 1) + ((m >> 1) & 1) + ((m >> 2) & 1) + ((m >> 3) & 1); };
    if (bits(maskA) != 3 || bits(maskB) != 3 || (maskA | maskB) != 0xF) return false;
    int shared = maskA & maskB;
    // The allowed pairs are top-left with bottom-right (0b1001) and top-right with bottom-left
    // (0b0110). Corners 0, 1, 2 with 0, 1, 3 share the top edge, 0b0011; those triangles overlap
    // and leave part of the box bare.
    if (shared != 0b1001 && shared != 0b0110) return false;
    // The texture rectangle must be upright: u follows x only, v follows y only.
    float u[2] = {0, 0}, vv[2] = {0, 0};
    bool haveU[2] = {false, false}, haveV[2] = {false, false};
    for (int k = 0; k < 6; ++k) {
        // The first vertex in a column sets its u and the first in a row sets its v; later ones
        // must agree. A quarter-turned picture has two different u values in one column and fails
        // here.
        int cx = corner[k] & 1, cy = corner[k] >> 1;
        if (haveU[cx] && std::fabs(u[cx] - p[k]->u) > kUvEps) return false;
        if (haveV[cy] && std::fabs(vv[cy] - p[k]->v) > kUvEps) return false;
        u[cx] = p[k]->u, haveU[cx] = true;
        vv[cy] = p[k]->v, haveV[cy] = true;
    }
    // u[0] belongs to the left edge and u[1] to the right, whatever their order, so a mirrored
    // quad keeps u0 > u1 and drawRect can see the flip.
    out = RectQuad{minX, minY, maxX, maxY, u[0], vv[0], u[1], vv[1], p[0]->color};
    return true;
}

// Turns a quad into whole pixels and texels. If one quad ends at x 20.5 and the next starts there,
// both edges round to 21, so pixel 20 belongs to the first and pixel 21 to the second.
bool SdlRenderBackend::placeRect(const Texture* t, const RectQuad& q, RectPlace& out) {
    // Both edges rounded the same way, so quads that meet leave no gap and do not overlap.
    auto px = [](float f) { return static_cast<int>(std::floor(f + 0.5f)); };
    // Pixel and texel numbers far beyond any screen or texture do not fit an int: the triangles,
    // which take floats, draw (or clip) such a quad.
    auto fits = [](float f) { return std::isfinite(f) && std::fabs(f) < 16777216.f; };
    if (!fits(q.x0) || !fits(q.y0) || !fits(q.x1) || !fits(q.y1)) return false;
    if (t && (!fits(q.u0 * t->width) || !fits(q.u1 * t->width) || !fits(q.v0 * t->height) ||
              !fits(q.v1 * t->height)))
        return false;
    out = RectPlace{px(q.x0), px(q.y0), px(q.x1), px(q.y1), 0, 0, 0, 0};
    // A quad that rounds to no pixels still counts as placed, and drawRect then reports it as done
    // without drawing.
    if (!t || out.x1 <= out.x0 || out.y1 <= out.y0) return true;
    // Sorting the edges gives a positive size for a flipped quad too: u from 0.75 to 0.25 on a
    // texture 64 wide gives su0 16 and su1 48, so sx is 16 and sw 32. The direction is lost here;
    // drawRect takes it from the quad again.
    float su0 = std::min(q.u0, q.u1) * t->width, su1 = std::max(q.u0, q.u1) * t->width;
    float sv0 = std::min(q.v0, q.v1) * t->height, sv1 = std::max(q.v0, q.v1) * t->height;
    out.sx = px(su0), out.sy = px(sv0), out.sw = px(su1) - out.sx, out.sh = px(sv1) - out.sy;
    // Less than a texel, or beyond the texture: left to the triangles.
    return out.sw > 0 && out.sh > 0 && out.sx >= 0 && out.sy >= 0 && out.sx + out.sw <= t->width &&
           out.sy + out.sh <= t->height;
}

// True means the quad is dealt with, even if no pixel was touched, and softDraw then skips its six
// indices. False leaves them to the triangles.
bool SdlRenderBackend::drawRect(Texture* t, const RectQuad& q, BlendMode blend) {
    RectPlace r;
    if (!placeRect(t, q, r)) return false;
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return true; // covers no pixel centre
    if (!t) {
        raster_.fillRect(r.x0, r.y0, r.x1, r.y1, q.color, blend);
        return true;
    }
    const SoftTexture st{t->pixels.rgba.data(), t->width, t->height, t->linear, t->opaque, t->id};
    raster_.copyRect(st, r.sx, r.sy, r.sw, r.sh, r.x0, r.y0, r.x1, r.y1, q.u0 > q.u1, q.v0 > q.v1, q.color,
                     blend);
    return true;
}

bool SdlRenderBackend::hidesArea(TextureId tex, const Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount, BlendMode blend, const PixelRect& area) {
    // False here means only "not known to hide it". Additive blending lets what lies below show
    // through, and on a hardware renderer the answer is false whatever the arguments.
    if (!soft_ || tex == 0 || blend != BlendMode::Alpha || !indices) return false;
    auto it = textures_.find(tex);
    if (it == textures_.end() || !it->second.opaque) return false;
    const Color4B plain{255, 255, 255, 255};
    // Quads are looked for at every sixth index and one of them must cover the area alone; two
    // that cover it together do not count. Going through placeRect gives the same rounded edges
    // that drawRect fills.
    for (int k = 0; k + 6 <= indexCount; k += 6) {
        RectQuad q;
        RectPlace r;
        if (!rectFromTriangles(vertices, vertexCount, indices + k, q) || !(q.color == plain) ||
            !placeRect(&it->second, q, r))
            continue;
        if (r.x0 <= area.x && r.y0 <= area.y && r.x1 >= area.x + area.w && r.y1 >= area.y + area.h)
            return true;
    }
    return false;
}

void SdlRenderBackend::drawGeometry(Texture* t, const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount) {
    if (t) setMod(*t, Color4B{255, 255, 255, 255}); // vertex colours carry the tint
    // Taking the address of the first vertex needs at least one, which drawTriangles has checked.
    // SDL steps through the array by the stride, so nothing is copied or split up here.
    const float* xy = &vertices[0].x;
    const float* uv = &vertices[0].u;
    const auto* color = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const int stride = static_cast<int>(sizeof(Vertex));
    int rc = SDL_RenderGeometryRaw(renderer_, t ? t->tex : nullptr, xy, stride, color, stride,
                                   t ? uv : nullptr, stride, vertexCount, indices, indices ? indexCount : 0,
                                   indices ? sizeof(int) : 0);
    if (rc != 0 && errorsLogged_++ < kMaxLoggedErrors) logLine("render: draw failed: %s", SDL_GetError());
}

void SdlRenderBackend::setMod(Texture& t, Color4B c) {
    if (t.mod == c) return;
    SDL_SetTextureColorMod(t.tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.tex, c.a);
    t.mod = c;
}

void SdlRenderBackend::setClipRect(const PixelRect* rect) {
    if (soft_) {
        raster_.setClip(rect);
        return;
    }
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL treats a negative size as "no clip"; an empty rectangle must hide everything instead.
    SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::endFrame() {
    // Comes before the pixels are captured or shown below.
    if (soft_) raster_.finishFrame();
    if (soft_ && presents_) {
        // The copy must be taken before presenting in the hardware case, where the back buffer is
        // undefined afterwards; the software case keeps the same order.
        if (capture_) haveCaptured_ = readTarget(captured_);
        // After an exposure the window no longer holds the old picture around the redrawn areas,
        // so the whole of frame_ is shown even though the frame was partial.
        softPresent(partial_ && !exposed_);
    } else if (soft_) {
        // The surface already holds the frame.
    } else if (presents_) {
        if (capture_) haveCaptured_ = readTarget(captured_);
        SDL_RenderPresent(renderer_);
    } else {
        // SDL queues its draw commands; without a present, the flush is what makes them reach the
        // target.
        SDL_RenderFlush(renderer_);
    }
    inFrame_ = false;
    partial_ = false;
    filterChanged_ = false;
    exposed_ = false;
    ++framesFinished_;
}

// Counts a frame without drawing one. False asks the caller to draw: nothing is in memory yet, the
// pixels are not kept in software, or a filter change has made them stale.
bool SdlRenderBackend::repeatLastFrame() {
    if (!soft_ || framesFinished_ == 0 || filterChanged_) return false;
    if (presents_ && exposed_) {
        if (!present_) return false;
        softPresent();
    }
    exposed_ = false;
    ++framesFinished_;
    return true;
}

bool SdlRenderBackend::readPixels(Image& out) {
    if (presents_) {
        if (!haveCaptured_) return false;
        out = captured_;
        return true;
    }
    // Mid-frame the target holds half a frame; before the first frame it holds none.
    if (inFrame_ || framesFinished_ == 0) return false;
    return readTarget(out);
}

bool SdlRenderBackend::readTarget(Image& out) {
    if (soft_) {
        // The source is the owned surface when off-screen and frame_ in a window. Surface rows may
        // be padded, so rows are copied one by one by pitch into the packed image. out changes
        // only on success.
        const uint8_t* src =
            ownedSurface_ ? static_cast<const uint8_t*>(ownedSurface_->pixels) : frame_.data();
        const int w = ownedSurface_ ? ownedSurface_->w : frameW_,
                  h = ownedSurface_ ? ownedSurface_->h : frameH_;
        const int pitch = ownedSurface_ ? ownedSurface_->pitch : frameW_ * 4;
        if (!src || w <= 0 || h <= 0) return false;
        Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(img.rgba.data() + static_cast<std::size_t>(y) * w * 4,
                        src + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(w) * 4);
        out = std::move(img);
        return true;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
        logLine("render: cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    out = std::move(img);
    return true;
}

// Points raster_ at this frame's pixels. It runs again for each frame because a resize replaces
// frame_'s contents and may move its memory.
bool SdlRenderBackend::softBegin() {
    if (ownedSurface_) {
        raster_.setTarget(SoftTarget{static_cast<uint8_t*>(ownedSurface_->pixels), ownedSurface_->w,
                                     ownedSurface_->h, ownedSurface_->pitch});
        return true;
    }
    // A window: the frame is drawn in memory at the renderer's output size.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // A new size brings a new texture and a zeroed frame_, which loses the last picture. If the
    // texture cannot be made, present_ stays null and the next frame tries again.
    if (w != frameW_ || h != frameH_ || !present_) {
        if (present_) SDL_DestroyTexture(present_);
        present_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!present_) {
            logLine("render: cannot create the %dx%d frame texture: %s", w, h, SDL_GetError());
            return false;
        }
        // The finished frame replaces what is in the window; blending would let the alpha left in
        // frame_ mix old pixels in.
        SDL_SetTextureBlendMode(present_, SDL_BLENDMODE_NONE);
        frame_.assign(static_cast<std::size_t>(w) * h * 4, 0);
        frameW_ = w;
        frameH_ = h;
    }
    raster_.setTarget(SoftTarget{frame_.data(), frameW_, frameH_, frameW_ * 4});
    return true;
}

void SdlRenderBackend::softPresent(bool partial) {
    if (!present_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (partial) {
        // The window keeps what it showed: only the redrawn areas are copied to it.
        for (const PixelRect& a : partAreas_) {
            if (a.w <= 0 || a.h <= 0) continue;
            const SDL_Rect r{a.x, a.y, a.w, a.h};
            // The source starts at the area's first pixel: for x 10, y 2 in a frame 100 wide that
            // is (2 * 100 + 10) * 4 = 840 bytes in. The areas must lie inside the frame, as they
            // are used unclipped.
            SDL_UpdateTexture(present_, &r,
                              frame_.data() + (static_cast<std::size_t>(r.y) * frameW_ + r.x) * 4,
                              frameW_ * 4);
            SDL_RenderCopy(renderer_, present_, &r, &r);
        }
    } else {
        SDL_UpdateTexture(present_, nullptr, frame_.data(), frameW_ * 4);
        SDL_RenderCopy(renderer_, present_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

// False means that no frame was begun and the caller has to draw a whole one with beginFrame. On
// success the areas are kept, since endFrame presents by them.
bool SdlRenderBackend::beginPartialFrame(Color4B clear, const PixelRect* areas, int count) {
    if (!soft_ || !partialFrames_ || framesFinished_ == 0 || filterChanged_) return false;
    // The size is compared before softBegin, which would answer a changed size by wiping the very
    // frame that is to be kept.
    if (!ownedSurface_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != frameW_ || h != frameH_ || !present_)
            return false;
    }
    if (!softBegin()) return false;
    inFrame_ = true;
    partial_ = true;
    partAreas_.assign(areas, areas + count);
    raster_.nextFrame();
    // The clear colour's alpha is raised to 255 so that the fill covers the old pixels completely
    // instead of blending with them.
    for (const PixelRect& a : partAreas_)
        raster_.fillRect(a.x, a.y, a.x + a.w, a.y + a.h, Color4B{clear.r, clear.g, clear.b, 255},
                         BlendMode::Alpha);
    return true;
}

namespace {
// The slot is made on first use, which avoids depending on the order in which static objects are
// set up. It is tied to the render entry of Backends.
BackendSlot<SdlRenderBackend, RenderBackend*>& slot() {
    static BackendSlot<SdlRenderBackend, RenderBackend*> s(&Backends::render);
    return s;
}
} // namespace

SdlRenderBackend* installSdlRenderBackend(SDL_Renderer* renderer, bool presents) {
    return slot().install(std::make_unique<SdlRenderBackend>(renderer, presents));
}

SdlRenderBackend* installSdlRenderBackend(int width, int height) {
    return slot().install(SdlRenderBackend::createOffscreen(width, height));
}

void uninstallSdlRenderBackend() {
    slot().uninstall();
}

} // namespace tw
