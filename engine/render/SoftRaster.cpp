#include "engine/render/SoftRaster.h"

#include "engine/render/SoftKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tw {
namespace {

// floor(x / 255) for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}

// One source pixel (straight alpha, already tinted and faded) onto `d`, as SDL's software renderer
// blends: "blend" premultiplies the source and keeps the destination behind it, "add" adds it.
inline void blendPixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode mode) {
    if (a == 0) return;
    if (mode == BlendMode::Additive) {
        if (a < 255) {
            r = div255(r * a);
            g = div255(g * a);
            b = div255(b * a);
        }
        d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, d[0] + r));
        d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, d[1] + g));
        d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, d[2] + b));
        return;
    }
    if (a == 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = 255;
        return;
    }
    const uint32_t ia = 255 - a;
    d[0] = static_cast<uint8_t>(div255(r * a) + div255(ia * d[0]));
    d[1] = static_cast<uint8_t>(div255(g * a) + div255(ia * d[1]));
    d[2] = static_cast<uint8_t>(div255(b * a) + div255(ia * d[2]));
    d[3] = static_cast<uint8_t>(a + div255(ia * d[3]));
}

// A texel tinted and faded by `c` (white and opaque leave it as it is).
inline void tinted(const uint8_t* s, Color4B c, bool plain, uint32_t& r, uint32_t& g, uint32_t& b,
                   uint32_t& a) {
    if (plain) {
        r = s[0], g = s[1], b = s[2], a = s[3];
        return;
    }
    r = div255(s[0] * uint32_t(c.r));
    g = div255(s[1] * uint32_t(c.g));
    b = div255(s[2] * uint32_t(c.b));
    a = div255(s[3] * uint32_t(c.a));
}

bool isPlain(Color4B c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// For each destination index, the source index (nearest) or the two neighbours and the weight of
// the second (linear), centres aligned as SDL's stretch does.
void taps(std::vector<SoftTap>& out, int srcStart, int srcLen, int dstLen, int dstFrom, int dstTo, bool flip,
          bool linear) {
    out.resize(static_cast<std::size_t>(std::max(0, dstTo - dstFrom)));
    const double scale = static_cast<double>(srcLen) / static_cast<double>(dstLen);
    for (int k = dstFrom; k < dstTo; ++k) {
        const int i = flip ? dstLen - 1 - k : k;
        SoftTap& t = out[static_cast<std::size_t>(k - dstFrom)];
        if (!linear || srcLen == dstLen) {
            const int s = std::clamp(static_cast<int>((i + 0.5) * scale), 0, srcLen - 1);
            t = {srcStart + s, srcStart + s, 0};
            continue;
        }
        const double f = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(srcLen - 1));
        const int s0 = static_cast<int>(f);
        const int s1 = std::min(s0 + 1, srcLen - 1);
        t = {srcStart + s0, srcStart + s1, static_cast<int>((f - s0) * 256.0 + 0.5)};
    }
}

// `n` source words onto a destination row: "blend" through the kernels (a plain copy when nothing
// shows through), "add" a pixel at a time.
void spanOnto(uint8_t* dst, const uint32_t* src, int n, Color4B c, bool plain, bool opaque, BlendMode mode) {
    if (mode == BlendMode::Additive) {
        for (int k = 0; k < n; ++k, dst += 4) {
            const auto* s = reinterpret_cast<const uint8_t*>(src + k);
            uint32_t r, g, b, a;
            tinted(s, c, plain, r, g, b, a);
            blendPixel(dst, r, g, b, a, mode);
        }
        return;
    }
    auto* d = reinterpret_cast<uint32_t*>(dst);
    if (plain && opaque)
        std::memcpy(d, src, static_cast<std::size_t>(n) * 4);
    else if (plain)
        softKernels().blendRow(d, src, n);
    else
        softKernels().blendTintRow(d, src, n, c);
}

// Scaled rows of one copy's texels at its column taps: nearest, or bilinear in two passes, the
// texel rows mixed along x kept for the next destination row (an enlarged picture's rows share them).
class RowSampler {
public:
    RowSampler(const SoftTexture& tex, const SoftTap* cols, int n, bool linear)
        : texels_(reinterpret_cast<const uint32_t*>(tex.rgba)), width_(tex.width), cols_(cols), n_(n),
          linear_(linear) {
        static thread_local std::vector<uint32_t> mixed[2];
        for (int s = 0; s < 2; ++s) {
            if (mixed[s].size() < static_cast<std::size_t>(n)) mixed[s].resize(static_cast<std::size_t>(n));
            mixed_[s] = mixed[s].data();
        }
    }
    // The destination row of texel row tap `ty` into `out`.
    void row(uint32_t* out, const SoftTap& ty) {
        if (!linear_) {
            const uint32_t* src = texelRow(ty.i0);
            for (int k = 0; k < n_; ++k) out[k] = src[cols_[k].i0];
            return;
        }
        const uint32_t* a = mixedRow(ty.i0, ty.i1);
        const uint32_t* b = mixedRow(ty.i1, ty.i0);
        softKernels().lerpRows(out, a, b, n_, static_cast<uint32_t>(ty.w1));
    }

private:
    const uint32_t* texelRow(int i) const { return texels_ + static_cast<std::ptrdiff_t>(i) * width_; }
    // Texel row `i` mixed at the columns, in the slot that does not hold row `keep`.
    const uint32_t* mixedRow(int i, int keep) {
        for (int s = 0; s < 2; ++s)
            if (rowOf_[s] == i) return mixed_[s];
        const int s = rowOf_[0] == keep ? 1 : 0;
        softKernels().lerpColumns(mixed_[s], texelRow(i), cols_, n_);
        rowOf_[s] = i;
        return mixed_[s];
    }

    const uint32_t* texels_;
    int width_;
    const SoftTap* cols_;
    int n_;
    bool linear_;
    uint32_t* mixed_[2] = {nullptr, nullptr};
    int rowOf_[2] = {-1, -1};
};

std::vector<uint32_t>& rowBuffer(int n) {
    static thread_local std::vector<uint32_t> row;
    if (row.size() < static_cast<std::size_t>(n)) row.resize(static_cast<std::size_t>(n));
    return row;
}

} // namespace

void SoftRaster::setTarget(const SoftTarget& target) {
    t_ = target;
    setClip(nullptr);
}

void SoftRaster::nextFrame() {
    scaled_.setBudget(std::max<std::size_t>(8u << 20, 2u * static_cast<std::size_t>(std::max(0, t_.width)) *
                                                          static_cast<std::size_t>(std::max(0, t_.height)) *
                                                          4));
    scaled_.nextFrame();
}

void SoftRaster::setClip(const PixelRect* rect) {
    cx0_ = 0, cy0_ = 0, cx1_ = t_.width, cy1_ = t_.height;
    if (!rect) return;
    cx0_ = std::clamp(rect->x, 0, t_.width);
    cy0_ = std::clamp(rect->y, 0, t_.height);
    cx1_ = std::clamp(rect->x + std::max(0, rect->w), cx0_, t_.width);
    cy1_ = std::clamp(rect->y + std::max(0, rect->h), cy0_, t_.height);
}

void SoftRaster::clear(Color4B c) {
    // Cleared when the first drawing shows what is behind it: a frame that starts with an opaque
    // picture over the whole target (a background) never writes the clear colour.
    pendingClear_ = true;
    clearColor_ = c;
}

void SoftRaster::finishFrame() {
    settle(false, 0, 0, 0, 0);
}

void SoftRaster::settle(bool opaque, int x0, int y0, int x1, int y1) {
    if (!pendingClear_) return;
    pendingClear_ = false;
    if (opaque && x0 <= 0 && y0 <= 0 && x1 >= t_.width && y1 >= t_.height) return;
    const Color4B c = clearColor_;
    const uint32_t w = uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
    if (t_.height <= 0 || t_.width <= 0) return;
    // One row word by word, the others copied from it (the copy is the library's fast one).
    auto* first = reinterpret_cast<uint32_t*>(t_.pixels);
    std::fill(first, first + t_.width, w);
    for (int y = 1; y < t_.height; ++y)
        std::memcpy(t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch, first,
                    static_cast<std::size_t>(t_.width) * 4);
}

void SoftRaster::fillRect(int x0, int y0, int x1, int y1, Color4B c, BlendMode mode) {
    x0 = std::max(x0, cx0_), y0 = std::max(y0, cy0_);
    x1 = std::min(x1, cx1_), y1 = std::min(y1, cy1_);
    if (x0 >= x1 || y0 >= y1 || c.a == 0) return;
    settle(c.a == 255 && mode == BlendMode::Alpha, x0, y0, x1, y1);
    const SoftKernels& k = softKernels();
    for (int y = y0; y < y1; ++y)
        k.fillRow(reinterpret_cast<uint32_t*>(t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch) + x0,
                  x1 - x0, c, mode == BlendMode::Additive);
}

void SoftRaster::copyRect(const SoftTexture& tex, int sx, int sy, int sw, int sh, int x0, int y0, int x1,
                          int y1, bool flipX, bool flipY, Color4B c, BlendMode mode) {
    const int dw = x1 - x0, dh = y1 - y0;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || c.a == 0) return;
    const int X0 = std::max(x0, cx0_), Y0 = std::max(y0, cy0_);
    const int X1 = std::min(x1, cx1_), Y1 = std::min(y1, cy1_);
    if (X0 >= X1 || Y0 >= Y1) return;
    const bool plain = isPlain(c);
    settle(plain && tex.opaque && mode == BlendMode::Alpha, X0, Y0, X1, Y1);
    const bool scaled = sw != dw || sh != dh;
    const bool linear = tex.linear && scaled;
    const int n = X1 - X0;
    if (scaled && tex.id != 0) {
        // Drawn at this scale before: the copy kept scaled is drawn as it is. What is kept is the
        // part on the target, whatever the clip, so a redraw of a changed part finds it too.
        const int VX0 = std::max(x0, 0), VY0 = std::max(y0, 0);
        const int VX1 = std::min(x1, t_.width), VY1 = std::min(y1, t_.height);
        const int vw = VX1 - VX0;
        const SoftScaleCache::Key key{
            tex.id,   sx, sy,        sw,
            sh,       dw, dh,        VX0 - x0,
            VY0 - y0, vw, VY1 - VY0, (flipX ? 1u : 0u) | (flipY ? 2u : 0u) | (linear ? 4u : 0u)};
        const uint32_t* pre = scaled_.find(key, [&](uint32_t* out) {
            std::vector<SoftTap> visibleCols, visibleRows;
            taps(visibleCols, sx, sw, dw, VX0 - x0, VX1 - x0, flipX, linear);
            taps(visibleRows, sy, sh, dh, VY0 - y0, VY1 - y0, flipY, linear);
            RowSampler sampler(tex, visibleCols.data(), vw, linear);
            for (int y = VY0; y < VY1; ++y)
                sampler.row(out + static_cast<std::ptrdiff_t>(y - VY0) * vw,
                            visibleRows[static_cast<std::size_t>(y - VY0)]);
        });
        if (pre) {
            for (int y = Y0; y < Y1; ++y)
                spanOnto(t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * X0,
                         pre + static_cast<std::ptrdiff_t>(y - VY0) * vw + (X0 - VX0), n, c, plain,
                         tex.opaque, mode);
            return;
        }
    }
    // A row copied as it is needs no column taps.
    const bool straight = !scaled && !flipX;
    static thread_local std::vector<SoftTap> cols, rows;
    if (!straight) taps(cols, sx, sw, dw, X0 - x0, X1 - x0, flipX, linear);
    taps(rows, sy, sh, dh, Y0 - y0, Y1 - y0, flipY, linear);
    std::vector<uint32_t>& row = rowBuffer(n);
    RowSampler sampler(tex, cols.data(), n, linear);
    for (int y = Y0; y < Y1; ++y) {
        const SoftTap& ty = rows[static_cast<std::size_t>(y - Y0)];
        uint8_t* d = t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * X0;
        if (straight) {
            const auto* from = reinterpret_cast<const uint32_t*>(tex.rgba) +
                               static_cast<std::ptrdiff_t>(ty.i0) * tex.width + (sx + (X0 - x0));
            spanOnto(d, from, n, c, plain, tex.opaque, mode);
            continue;
        }
        sampler.row(row.data(), ty);
        spanOnto(d, row.data(), n, c, plain, tex.opaque, mode);
    }
}

void SoftRaster::drawTriangle(const SoftTexture* tex, const Vertex& va, const Vertex& vb, const Vertex& vc,
                              BlendMode mode) {
    const Vertex* v[3] = {&va, &vb, &vc};
    auto edgeAt = [](const Vertex& p, const Vertex& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    for (const Vertex* p : v)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->u) || !std::isfinite(p->v))
            return;
    float area = edgeAt(*v[0], *v[1], v[2]->x, v[2]->y);
    if (!(std::fabs(area) > 1e-6f)) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const float minX = std::min({v[0]->x, v[1]->x, v[2]->x}), maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
    const float minY = std::min({v[0]->y, v[1]->y, v[2]->y}), maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
    // Bounds far outside the target are clamped before they become ints.
    auto toPixel = [](float f) { return static_cast<int>(std::clamp(f, -1.f, 65536.f)); };
    const int bx0 = std::max(cx0_, toPixel(std::floor(minX))),
              bx1 = std::min(cx1_, toPixel(std::ceil(maxX)) + 1);
    const int by0 = std::max(cy0_, toPixel(std::floor(minY))),
              by1 = std::min(cy1_, toPixel(std::ceil(maxY)) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;
    settle(false, 0, 0, 0, 0);

    // Edge k is opposite vertex k. A pixel centre exactly on an edge belongs to the triangle only on
    // its top or left edges, so the two triangles of a quad never both draw their shared diagonal.
    struct Edge {
        float w, dx, dy; // value at (bx0 + 0.5, row centre), steps per pixel in x and y
        bool topLeft;
    } e[3];
    for (int k = 0; k < 3; ++k) {
        const Vertex& p = *v[(k + 1) % 3];
        const Vertex& q = *v[(k + 2) % 3];
        e[k].dx = -(q.y - p.y);
        e[k].dy = q.x - p.x;
        e[k].w = edgeAt(p, q, static_cast<float>(bx0) + 0.5f, static_cast<float>(by0) + 0.5f);
        e[k].topLeft = (q.y - p.y) < 0 || ((q.y - p.y) == 0 && (q.x - p.x) > 0);
    }
    const float inv = 1.f / area;
    // Attributes are affine in screen space: value = sum of w_k * attr_k / area.
    auto plane = [&](float a0, float a1, float a2, float& at, float& ddx, float& ddy) {
        at = (e[0].w * a0 + e[1].w * a1 + e[2].w * a2) * inv;
        ddx = (e[0].dx * a0 + e[1].dx * a1 + e[2].dx * a2) * inv;
        ddy = (e[0].dy * a0 + e[1].dy * a1 + e[2].dy * a2) * inv;
    };
    const bool oneColor = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    const Color4B c0 = v[0]->color;
    float u, udx, udy, vv, vdx, vdy;
    plane(v[0]->u, v[1]->u, v[2]->u, u, udx, udy);
    plane(v[0]->v, v[1]->v, v[2]->v, vv, vdx, vdy);
    float col[4], cdx[4], cdy[4];
    if (!oneColor) {
        plane(v[0]->color.r, v[1]->color.r, v[2]->color.r, col[0], cdx[0], cdy[0]);
        plane(v[0]->color.g, v[1]->color.g, v[2]->color.g, col[1], cdx[1], cdy[1]);
        plane(v[0]->color.b, v[1]->color.b, v[2]->color.b, col[2], cdx[2], cdy[2]);
        plane(v[0]->color.a, v[1]->color.a, v[2]->color.a, col[3], cdx[3], cdy[3]);
    }
    const float tw = tex ? static_cast<float>(tex->width) : 0.f,
                th = tex ? static_cast<float>(tex->height) : 0.f;
    const bool plain = oneColor && isPlain(c0);

    for (int y = by0; y < by1; ++y) {
        const float dyRows = static_cast<float>(y - by0);
        float w[3];
        for (int k = 0; k < 3; ++k) w[k] = e[k].w + e[k].dy * dyRows;
        // The span where every edge is non-negative, widened by a pixel; the tests below decide.
        float lo = static_cast<float>(bx0), hi = static_cast<float>(bx1);
        bool empty = false;
        for (int k = 0; k < 3; ++k) {
            if (e[k].dx > 0)
                lo = std::max(lo, static_cast<float>(bx0) + (-w[k] / e[k].dx) - 1.f);
            else if (e[k].dx < 0)
                hi = std::min(hi, static_cast<float>(bx0) + (-w[k] / e[k].dx) + 1.f);
            else if (w[k] < 0 || (w[k] == 0 && !e[k].topLeft))
                empty = true;
        }
        if (empty || lo >= hi) continue;
        int xs = std::max(bx0, static_cast<int>(std::floor(lo)));
        int xe = std::min(bx1, static_cast<int>(std::ceil(hi)));
        // Trim the widened span to the pixels inside (a triangle's row is one run).
        auto inside = [&](int x) {
            const float dx = static_cast<float>(x - bx0);
            for (int k = 0; k < 3; ++k) {
                const float wk = w[k] + e[k].dx * dx;
                if (!(wk > 0 || (wk == 0 && e[k].topLeft))) return false;
            }
            return true;
        };
        while (xs < xe && !inside(xs)) ++xs;
        while (xe > xs && !inside(xe - 1)) --xe;
        if (xs >= xe) continue;
        const float sx = static_cast<float>(xs - bx0);
        if (oneColor && tex) {
            // The common case, a turned or skewed sprite: texel coordinates in 16.16 fixed point.
            const float u0 = (u + udy * dyRows + udx * sx) * tw, v0 = (vv + vdy * dyRows + vdx * sx) * th;
            const auto U0 = static_cast<int64_t>(std::floor(u0 * 65536.f)),
                       V0 = static_cast<int64_t>(std::floor(v0 * 65536.f));
            const auto dU = static_cast<int64_t>(udx * tw * 65536.f),
                       dV = static_cast<int64_t>(vdx * th * 65536.f);
            const int wMax = tex->width - 1, hMax = tex->height - 1;
            const auto* texels = reinterpret_cast<const uint32_t*>(tex->rgba);
            const int texW = tex->width, n = xe - xs;
            std::vector<uint32_t>& row = rowBuffer(n);
            for (int k = 0; k < n; ++k) {
                const int tx = std::clamp(static_cast<int>((U0 + dU * k) >> 16), 0, wMax);
                const int ty = std::clamp(static_cast<int>((V0 + dV * k) >> 16), 0, hMax);
                row[static_cast<std::size_t>(k)] = texels[static_cast<std::ptrdiff_t>(ty) * texW + tx];
            }
            spanOnto(t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * xs, row.data(), n, c0, plain,
                     tex->opaque, mode);
            continue;
        }
        if (oneColor) {
            fillRect(xs, y, xe, y + 1, c0, mode);
            continue;
        }
        float w0 = w[0] + e[0].dx * sx, w1 = w[1] + e[1].dx * sx, w2 = w[2] + e[2].dx * sx;
        float uu = u + udy * dyRows + udx * sx, vvv = vv + vdy * dyRows + vdx * sx;
        float cc[4] = {0, 0, 0, 0};
        if (!oneColor)
            for (int k = 0; k < 4; ++k) cc[k] = col[k] + cdy[k] * dyRows + cdx[k] * sx;
        uint8_t* d = t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * xs;
        for (int x = xs; x < xe; ++x, d += 4) {
            const bool in = (w0 > 0 || (w0 == 0 && e[0].topLeft)) && (w1 > 0 || (w1 == 0 && e[1].topLeft)) &&
                            (w2 > 0 || (w2 == 0 && e[2].topLeft));
            if (in) {
                Color4B c = c0;
                if (!oneColor)
                    c = Color4B{static_cast<uint8_t>(std::clamp(cc[0], 0.f, 255.f) + 0.5f),
                                static_cast<uint8_t>(std::clamp(cc[1], 0.f, 255.f) + 0.5f),
                                static_cast<uint8_t>(std::clamp(cc[2], 0.f, 255.f) + 0.5f),
                                static_cast<uint8_t>(std::clamp(cc[3], 0.f, 255.f) + 0.5f)};
                if (tex) {
                    const int tx = std::clamp(static_cast<int>(std::floor(uu * tw)), 0, tex->width - 1);
                    const int ty = std::clamp(static_cast<int>(std::floor(vvv * th)), 0, tex->height - 1);
                    const uint8_t* s = tex->rgba + (static_cast<std::ptrdiff_t>(ty) * tex->width + tx) * 4;
                    uint32_t r, g, b, a;
                    tinted(s, c, plain, r, g, b, a);
                    blendPixel(d, r, g, b, a, mode);
                } else {
                    blendPixel(d, c.r, c.g, c.b, c.a, mode);
                }
            }
            w0 += e[0].dx, w1 += e[1].dx, w2 += e[2].dx;
            uu += udx, vvv += vdx;
            if (!oneColor)
                for (int k = 0; k < 4; ++k) cc[k] += cdx[k];
        }
    }
}

} // namespace tw
