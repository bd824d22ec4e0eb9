/*
 * Draws into a caller's RGBA pixel buffer: clears it, fills rectangles, copies texture rectangles
 * with scaling and flipping, and rasterizes triangles. setTarget comes first, as it stores the
 * buffer's description and opens the clip to all of it; setClip then narrows the box that the
 * draws, but not clear, are cut to. copyRect turns each axis into a table of taps and drawTriangle
 * steps texel coordinates along a span, and both feed blendRow, which tints and blends a row.
 * Spans of one colour without a texture go to fillRect. The SSE2 and NEON loops must match the
 * word arithmetic exactly, because that arithmetic finishes each row.
 */
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include "engine/render/SoftRasterNeon.h"
#endif

namespace tw {
namespace {

// floor(x / 255) for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) {
    // Exact without a divide: 200 * 128 = 25600 gives 100. The product can pass 2^31, so it has to
    // stay unsigned.
    return (x * 0x8081u) >> 23;
}

// One source pixel (straight alpha, already tinted and faded) onto `d`, as SDL's software renderer
// blends: "blend" premultiplies the source and keeps the destination behind it, "add" adds it.
inline void blendPixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode mode) {
    // A clear source changes nothing in either mode.
    if (a == 0) return;
    if (mode == BlendMode::Additive) {
        // The source is scaled by its alpha before it is added: 200 at alpha 128 adds 100. The
        // destination's alpha is left alone in this mode.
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
    // Both shares are floored, and together they never exceed 255, so the cast cannot wrap.
    // Flooring twice can lose one: 200 at alpha 128 over 200 gives 100 + 99 = 199.
    d[0] = static_cast<uint8_t>(div255(r * a) + div255(ia * d[0]));
    d[1] = static_cast<uint8_t>(div255(g * a) + div255(ia * d[1]));
    d[2] = static_cast<uint8_t>(div255(b * a) + div255(ia * d[2]));
    d[3] = static_cast<uint8_t>(a + div255(ia * d[3]));
}

// A texel tinted and faded by `c` (white and opaque leave it as it is).
inline void tinted(const uint8_t* s, Color4B c, bool plain, uint32_t& r, uint32_t& g, uint32_t& b,
                   uint32_t& a) {
    // Multiplying by 255 and dividing by 255 returns the same value, so the shortcut gives the
    // same texel as the long way.
    if (plain) {
        r = s[0], g = s[1], b = s[2], a = s[3];
        return;
    }
    r = div255(s[0] * uint32_t(c.r));
    g = div255(s[1] * uint32_t(c.g));
    b = div255(s[2] * uint32_t(c.b));
    a = div255(s[3] * uint32_t(c.a));
}

// Lets callers skip the tint, and is one of the conditions for copying rows outright in copyRect.
bool isPlain(Color4B c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// Scaled sampling along one axis: for each destination index, the source index (nearest) or the two
// neighbours and the weight of the second in 1/256 (linear), centres aligned as SDL's stretch does.
struct Tap {
    // i0 and i1 are absolute texel indices in the texture, with the source rectangle's start
    // already added. w1 can reach 256, which selects i1 alone.
    int i0, i1, w1;
};

// dstLen is the full destination length and dstFrom to dstTo the visible part of it, so clipping
// picks taps without altering the scale. srcLen and dstLen must be above zero, as copyRect makes
// sure.
void taps(std::vector<Tap>& out, int srcStart, int srcLen, int dstLen, int dstFrom, int dstTo, bool flip,
          bool linear) {
    // Resizing keeps the vector's storage, so a table that is reused seldom allocates.
    out.resize(static_cast<std::size_t>(std::max(0, dstTo - dstFrom)));
    const double scale = static_cast<double>(srcLen) / static_cast<double>(dstLen);
    for (int k = dstFrom; k < dstTo; ++k) {
        // The mirror is taken over the full length, not the visible part, so a clipped flipped
        // sprite still shows the right texels: with dstLen 10, index 0 reads position 9.
        const int i = flip ? dstLen - 1 - k : k;
        Tap& t = out[static_cast<std::size_t>(k - dstFrom)];
        if (!linear || srcLen == dstLen) {
            // Samples at the pixel's centre: stretching 4 texels to 8 pixels, pixel 3 falls at 3.5
            // * 0.5 = 1.75 and takes texel 1.
            const int s = std::clamp(static_cast<int>((i + 0.5) * scale), 0, srcLen - 1);
            t = {srcStart + s, srcStart + s, 0};
            continue;
        }
        // The 0.5 taken off turns a position into a distance from texel centres. Stretching 2
        // texels to 4 pixels gives -0.25, 0.25, 0.75 and 1.25, clamped to 0 and 1 at the ends, so
        // the weights are 0, 64, 192 and 0.
        const double f = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(srcLen - 1));
        const int s0 = static_cast<int>(f);
        // Stops at the rectangle's last texel, so a sprite in a shared texture does not blend with
        // its neighbour.
        const int s1 = std::min(s0 + 1, srcLen - 1);
        t = {srcStart + s0, srcStart + s1, static_cast<int>((f - s0) * 256.0 + 0.5)};
    }
}

// Weight 0 returns a and 256 returns b exactly. The 128 rounds to nearest, so 10 and 20 at weight
// 64 give 13.
inline uint32_t lerp8(uint32_t a, uint32_t b, uint32_t w) {
    return (a * (256 - w) + b * w + 128) >> 8;
}

// Pixels as 32-bit words: R in the low byte, A in the high one (RGBA bytes on a little-endian CPU).
// Two channels at once: floor(x / 255) in each 16-bit lane, exact for lane values below 65535.
inline uint32_t div255x2(uint32_t x) {
    // The sum in a lane is at most 65025 + 1 + 254 = 65280, so the low lane never carries into the
    // high one.
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The same arithmetic as blendPixel's "blend", a word at a time.
inline uint32_t blendWord(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t ia = 255 - a;
    // Red and blue share one multiply, sitting 16 bits apart with room for a product each; green
    // and alpha are done on their own.
    const uint32_t rb = div255x2((s & 0x00FF00FFu) * a) + div255x2((d & 0x00FF00FFu) * ia);
    const uint32_t g = div255(((s >> 8) & 0xFFu) * a) + div255(((d >> 8) & 0xFFu) * ia);
    const uint32_t da = a + div255((d >> 24) * ia);
    return rb | (g << 8) | (da << 24);
}

// A texel word tinted and faded by `c`.
inline uint32_t tintWord(uint32_t s, Color4B c) {
    // Each quotient fits in 8 bits, so the channels can be joined with OR.
    return div255((s & 0xFFu) * c.r) | (div255(((s >> 8) & 0xFFu) * c.g) << 8) |
           (div255(((s >> 16) & 0xFFu) * c.b) << 16) | (div255((s >> 24) * c.a) << 24);
}

#if defined(__SSE2__)
// Four pixels at once, exactly as blendWord and tintWord: 16-bit lanes, floor(x / 255) as
// (x + 1 + (x >> 8)) >> 8. The source's alpha byte is set to 255 before the multiply, so the
// result's alpha is a + d.a * (255 - a) / 255 like the other channels' formula gives.
inline __m128i div255x8(__m128i x) {
    // For 25600 this is (25600 + 1 + 100) >> 8 = 100, the same as div255.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

inline __m128i blend4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    // Two shift-and-OR steps repeat the alpha in all four bytes of its pixel, ready to be unpacked
    // beside the colour bytes.
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i so = _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i al = _mm_unpacklo_epi8(a, zero), ah = _mm_unpackhi_epi8(a, zero);
    const __m128i lo =
        _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(so, zero), al)),
                      div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k255, al))));
    const __m128i hi =
        _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(so, zero), ah)),
                      div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k255, ah))));
    // The unpacks split the pixels into a low and a high pair, and this pack joins them in the
    // same order; no value is above 255, so none is cut.
    return _mm_packus_epi16(lo, hi);
}

// c16 carries r, g, b, a for two pixels, in the order of the unpacked bytes.
inline __m128i tint4(__m128i s, __m128i c16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c16));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c16));
    return _mm_packus_epi16(lo, hi);
}
#endif

// One destination row from `n` texels fetched by `texel(k)`: "blend" a word at a time (four with
// SSE2 or NEON, fetched by `texel4(k)`), "add" by bytes.
template <class Fetch, class Fetch4>
inline void blendRow(uint8_t* dst, int n, Fetch texel, [[maybe_unused]] Fetch4 texel4, Color4B c, bool plain,
                     BlendMode mode) {
    // Adding goes through blendPixel one pixel at a time, since only that function holds the rule
    // for it here.
    if (mode == BlendMode::Additive) {
        for (int k = 0; k < n; ++k, dst += 4) {
            uint32_t w = texel(k);
            if (!plain) w = tintWord(w, c);
            blendPixel(dst, w & 0xFFu, (w >> 8) & 0xFFu, (w >> 16) & 0xFFu, w >> 24, mode);
        }
        return;
    }
    // The row is handled as 32-bit words, so dst has to point at a whole pixel in memory suitable
    // for them.
    auto* d = reinterpret_cast<uint32_t*>(dst);
    int k = 0;
#if defined(__SSE2__)
    const __m128i c16 = _mm_setr_epi16(c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a);
    for (; k + 4 <= n; k += 4) {
        __m128i s = texel4(k);
        if (!plain) s = tint4(s, c16);
        // Alpha is read after the tint, because fading can turn a faint texel clear: alpha 1 at
        // fade 128 becomes 0.
        const __m128i a = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue; // all clear
        auto* dp = reinterpret_cast<__m128i*>(d + k);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
            _mm_storeu_si128(dp, s); // all opaque
            continue;
        }
        _mm_storeu_si128(dp, blend4(_mm_loadu_si128(dp), s));
    }
#elif defined(__ARM_NEON)
    const uint8x8_t c8 = neon::tintColour(c.r, c.g, c.b, c.a);
    for (; k + 4 <= n; k += 4) {
        uint8x16_t s = texel4(k);
        if (!plain) s = neon::tint4(s, c8);
        if (neon::allClear(s)) continue;
        auto* dp = reinterpret_cast<uint8_t*>(d + k);
        // The destination is loaded only when the pixels need mixing.
        vst1q_u8(dp, neon::allOpaque(s) ? s : neon::blend4(vld1q_u8(dp), s));
    }
#endif
    // k carries on from the vector loop, so this does the last 0 to 3 pixels, or the whole row
    // where there is no vector loop. Testing `plain` outside the loops keeps it out of the
    // per-pixel work.
    if (plain) {
        for (; k < n; ++k) d[k] = blendWord(d[k], texel(k));
    } else {
        for (; k < n; ++k) d[k] = blendWord(d[k], tintWord(texel(k), c));
    }
}

// Four texels fetched one by one.
template <class Fetch> inline auto gather4(Fetch texel) {
    // The fetcher is captured by value, so the returned function stays usable after gather4 ends.
    return [texel](int k) {
#if defined(__SSE2__)
        // texel(k) goes to the lowest lane, so the stored pixels keep their order in memory.
        return _mm_setr_epi32(static_cast<int>(texel(k)), static_cast<int>(texel(k + 1)),
                              static_cast<int>(texel(k + 2)), static_cast<int>(texel(k + 3)));
#elif defined(__ARM_NEON)
        return neon::words4(texel(k), texel(k + 1), texel(k + 2), texel(k + 3));
#else
        // Never called in such a build, as blendRow uses its four-pixel fetcher only in the vector
        // loops; it is here so that the template compiles.
        return texel(k);
#endif
    };
}

template <class Fetch>
inline void blendRow(uint8_t* dst, int n, Fetch texel, Color4B c, bool plain, BlendMode mode) {
    // For texels that do not lie side by side, as in nearest scaling and triangle spans; each is
    // looked up singly and then blended in groups.
    blendRow(dst, n, texel, gather4(texel), c, plain, mode);
}

// Linear sampling between two texel rows, `wy` (1/256) towards the second, at the column taps `tx`.
struct Bilinear {
    // s0 and s1 point to the starts of whole texture rows, since the taps count from the texture's
    // left edge.
    const uint8_t *s0, *s1;
    const Tap* tx;
    uint32_t wy;

    // Mixes along x in each row first and then between the rows, rounding each time. With 0 and
    // 100 above, 100 and 100 below, wx 128 and wy 64, the rows give 50 and 100 and the result is
    // 63. Doing y first could round differently, so the vector versions keep this order.
    uint32_t operator()(int k) const {
        const uint32_t wx = static_cast<uint32_t>(tx[k].w1);
        const uint8_t *p00 = s0 + 4 * tx[k].i0, *p01 = s0 + 4 * tx[k].i1;
        const uint8_t *p10 = s1 + 4 * tx[k].i0, *p11 = s1 + 4 * tx[k].i1;
        uint32_t w = 0;
        for (int ch = 0; ch < 4; ++ch)
            w |= lerp8(lerp8(p00[ch], p01[ch], wx), lerp8(p10[ch], p11[ch], wx), wy) << (8 * ch);
        return w;
    }
#if defined(__SSE2__)
    // The same arithmetic in 16-bit lanes: each lerp's sum is below 65536, so no lane overflows.
    __m128i one(int k) const {
        const __m128i zero = _mm_setzero_si128();
        // memcpy reads the four bytes without asking for any alignment of the pointer.
        auto word = [](const uint8_t* p) {
            int w;
            std::memcpy(&w, p, 4);
            return _mm_cvtsi32_si128(w);
        };
        const Tap& t = tx[k];
        // Lanes 0-3 the upper texel row, 4-7 the lower one.
        const __m128i left =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(word(s0 + 4 * t.i0), word(s1 + 4 * t.i0)), zero);
        const __m128i right =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(word(s0 + 4 * t.i1), word(s1 + 4 * t.i1)), zero);
        const __m128i wx = _mm_set1_epi16(static_cast<short>(t.w1));
        const __m128i k128 = _mm_set1_epi16(128);
        const __m128i h = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(_mm_set1_epi16(256), wx)),
                                        _mm_mullo_epi16(right, wx)),
                          k128),
            8);
        // Shifting h down by 8 bytes brings the lower row's mixed texel to lanes 0-3, below the
        // upper row's, so the second lerp mixes the two. Lanes 4-7 of the result mean nothing.
        const __m128i wv = _mm_set1_epi16(static_cast<short>(wy));
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(h, _mm_sub_epi16(_mm_set1_epi16(256), wv)),
                                        _mm_mullo_epi16(_mm_srli_si128(h, 8), wv)),
                          k128),
            8); // lanes 0-3
    }
    __m128i four(int k) const {
        // Joins the low halves of two results, which drops the unused upper lanes of one().
        const __m128i ab = _mm_unpacklo_epi64(one(k), one(k + 1));
        const __m128i cd = _mm_unpacklo_epi64(one(k + 2), one(k + 3));
        return _mm_packus_epi16(ab, cd);
    }
#elif defined(__ARM_NEON)
    // The four neighbours go in as upper left, upper right, lower left and lower right.
    uint16x4_t one(int k) const {
        const Tap& t = tx[k];
        return neon::bilinear1(s0 + 4 * t.i0, s0 + 4 * t.i1, s1 + 4 * t.i0, s1 + 4 * t.i1,
                               static_cast<uint16_t>(t.w1), static_cast<uint16_t>(wy));
    }
    uint8x16_t four(int k) const {
        return neon::pack4(one(k), one(k + 1), one(k + 2), one(k + 3));
    }
#endif
};
} // namespace

// The description is copied but the pixels are not, so the buffer must outlive the drawing. t_ is
// set before the clip because setClip reads the new width and height; any earlier clip is lost.
void SoftRaster::setTarget(const SoftTarget& target) {
    t_ = target;
    setClip(nullptr);
}

void SoftRaster::setClip(const PixelRect* rect) {
    // Starts from the whole target each time, so a new clip replaces the last one instead of being
    // cut to it, and null simply removes it.
    cx0_ = 0, cy0_ = 0, cx1_ = t_.width, cy1_ = t_.height;
    if (!rect) return;
    cx0_ = std::clamp(rect->x, 0, t_.width);
    cy0_ = std::clamp(rect->y, 0, t_.height);
    // The right edge is measured from the rectangle's own x, not from the clamped one: x = -10
    // with w = 30 leaves 0 to 20. cx0_ must be set first, as it is the lower bound here, so a
    // rectangle outside the target gives an empty box and never a reversed one.
    cx1_ = std::clamp(rect->x + std::max(0, rect->w), cx0_, t_.width);
    cy1_ = std::clamp(rect->y + std::max(0, rect->h), cy0_, t_.height);
}

// Writes the whole target whatever the clip is, and replaces alpha too, with no blending.
void SoftRaster::clear(Color4B c) {
    const uint32_t w = uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
    if (t_.height <= 0 || t_.width <= 0) return;
    // One row word by word, the others copied from it (the copy is the library's fast one).
    auto* first = reinterpret_cast<uint32_t*>(t_.pixels);
    std::fill(first, first + t_.width, w);
    // Rows start pitch bytes apart but only width * 4 bytes are copied, so any padding after a row
    // is left untouched.
    for (int y = 1; y < t_.height; ++y)
        std::memcpy(t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch, first,
                    static_cast<std::size_t>(t_.width) * 4);
}

// x1 and y1 are exclusive, so rectangles that share an edge do not overlap.
void SoftRaster::fillRect(int x0, int y0, int x1, int y1, Color4B c, BlendMode mode) {
    x0 = std::max(x0, cx0_), y0 = std::max(y0, cy0_);
    x1 = std::min(x1, cx1_), y1 = std::min(y1, cy1_);
    // Covers empty and reversed rectangles as well as those wholly outside the clip; past this
    // point n is at least 1.
    if (x0 >= x1 || y0 >= y1 || c.a == 0) return;
    // The source's share of every pixel is the same: work it out once.
    const uint32_t a = c.a, ia = 255 - a;
    uint32_t r = c.r, g = c.g, b = c.b;
    // For red 255 at alpha 128 the share is 128, and over a red of 100 the blend below gives 128 +
    // 49 = 177.
    if (a < 255) r = div255(r * a), g = div255(g * a), b = div255(b * a);
    const int n = x1 - x0;
#if defined(__SSE2__)
    // The shares in 16-bit lanes for two pixels, with the plain alpha in the fourth, so that the
    // sum there is a + d.a * (255 - a) / 255.
    const __m128i srcLo = _mm_setr_epi16(static_cast<short>(r), static_cast<short>(g), static_cast<short>(b),
                                         static_cast<short>(a), static_cast<short>(r), static_cast<short>(g),
                                         static_cast<short>(b), static_cast<short>(a));
    const __m128i ia16 = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i addW = _mm_set1_epi32(static_cast<int>(r | (g << 8) | (b << 16)));
#elif defined(__ARM_NEON)
    const uint16x8_t srcLo = vmovl_u8(neon::tintColour(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                                       static_cast<uint8_t>(b), static_cast<uint8_t>(a)));
    const uint8x8_t ia8 = vdup_n_u8(static_cast<uint8_t>(ia));
    const uint8x16_t addW = vreinterpretq_u8_u32(vdupq_n_u32(r | (g << 8) | (b << 16)));
#endif
    for (int y = y0; y < y1; ++y) {
        // The row offset is worked out in ptrdiff_t, so a large buffer does not overflow an int.
        uint8_t* d = t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * x0;
        auto* w = reinterpret_cast<uint32_t*>(d);
        int k = 0;
        if (mode == BlendMode::Additive) {
#if defined(__SSE2__)
            // Saturating byte adds are min(255, d + s); the alpha byte adds nothing.
            for (; k + 4 <= n; k += 4) {
                auto* p = reinterpret_cast<__m128i*>(w + k);
                _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), addW));
            }
#elif defined(__ARM_NEON)
            for (; k + 4 <= n; k += 4) {
                auto* p = reinterpret_cast<uint8_t*>(w + k);
                vst1q_u8(p, vqaddq_u8(vld1q_u8(p), addW));
            }
#endif
            // Finishes the row from where the vector loop stopped; the fourth byte is skipped, so
            // alpha is kept.
            for (uint8_t* q = d + 4 * k; k < n; ++k, q += 4) {
                q[0] = static_cast<uint8_t>(std::min<uint32_t>(255, q[0] + r));
                q[1] = static_cast<uint8_t>(std::min<uint32_t>(255, q[1] + g));
                q[2] = static_cast<uint8_t>(std::min<uint32_t>(255, q[2] + b));
            }
        } else if (a == 255) {
            // An opaque colour hides what was there, so nothing has to be read.
            std::fill(w, w + n, uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | 0xFF000000u);
        } else {
            // The blend of blendWord with the source's share fixed.
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            for (; k + 4 <= n; k += 4) {
                auto* p = reinterpret_cast<__m128i*>(w + k);
                const __m128i dv = _mm_loadu_si128(p);
                const __m128i lo =
                    _mm_add_epi16(srcLo, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), ia16)));
                const __m128i hi =
                    _mm_add_epi16(srcLo, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), ia16)));
                _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
            }
#elif defined(__ARM_NEON)
            for (; k + 4 <= n; k += 4) {
                auto* p = reinterpret_cast<uint8_t*>(w + k);
                vst1q_u8(p, neon::fillBlend4(vld1q_u8(p), srcLo, ia8));
            }
#endif
            const uint32_t srb = r | (b << 16);
            for (; k < n; ++k) {
                const uint32_t dw = w[k];
                // Each share of the source and of the destination together stay within 255, so red
                // cannot carry towards blue.
                const uint32_t rb = srb + div255x2((dw & 0x00FF00FFu) * ia);
                const uint32_t gg = g + div255(((dw >> 8) & 0xFFu) * ia);
                const uint32_t da = a + div255((dw >> 24) * ia);
                w[k] = rb | (gg << 8) | (da << 24);
            }
        }
    }
}

// The source rectangle is in texels and is not checked against the texture here, so it must lie
// inside it. The destination runs from x0, y0 up to but not including x1, y1, and may reach
// outside the clip.
void SoftRaster::copyRect(const SoftTexture& tex, int sx, int sy, int sw, int sh, int x0, int y0, int x1,
                          int y1, bool flipX, bool flipY, Color4B c, BlendMode mode) {
    // Sizes before clipping: the scale depends on the whole destination, not on the part that
    // shows.
    const int dw = x1 - x0, dh = y1 - y0;
    // Beyond skipping work, this keeps zero lengths away from the division and the clamps in taps.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || c.a == 0) return;
    const int X0 = std::max(x0, cx0_), Y0 = std::max(y0, cy0_);
    const int X1 = std::min(x1, cx1_), Y1 = std::min(y1, cy1_);
    if (X0 >= X1 || Y0 >= Y1) return;
    const bool plain = isPlain(c);
    // At equal size every pixel centre falls on a texel centre, so linear filtering would change
    // nothing and the cheaper path is taken.
    const bool linear = tex.linear && (sw != dw || sh != dh);
    // A row copied as it is needs no column taps.
    const bool straight = !linear && sw == dw && !flipX;
    // Kept between calls to reuse their storage, one pair per thread. Their contents last only
    // until the next copyRect on that thread.
    static thread_local std::vector<Tap> cols, rows;
    // Taps cover just the visible columns, counted from the unclipped edge: a copy from x0 = -5 to
    // 15 on an unclipped target makes taps for 5 to 19 of a length of 20.
    if (!straight) taps(cols, sx, sw, dw, X0 - x0, X1 - x0, flipX, linear);
    // Needed by the straight path too, as rows may be scaled or flipped when columns are not.
    taps(rows, sy, sh, dh, Y0 - y0, Y1 - y0, flipY, linear);
    // Texture rows are taken to follow one another without padding, unlike the target's, which
    // have their own pitch.
    const std::ptrdiff_t texPitch = static_cast<std::ptrdiff_t>(tex.width) * 4;
    const int n = X1 - X0;
    for (int y = Y0; y < Y1; ++y) {
        const Tap& ty = rows[static_cast<std::size_t>(y - Y0)];
        const uint8_t* s0 = tex.rgba + ty.i0 * texPitch;
        uint8_t* d = t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * X0;
        if (straight) {
            // Skips as many texels as the clip cut off on the left.
            const uint32_t* from = reinterpret_cast<const uint32_t*>(s0) + (sx + (X0 - x0));
            // A raw copy is right only when blending would replace every pixel, so tex.opaque must
            // mean that each texel's alpha is 255.
            if (plain && mode == BlendMode::Alpha && tex.opaque) {
                std::memcpy(d, from, static_cast<std::size_t>(n) * 4);
                continue;
            }
            blendRow(
                d, n, [from](int k) { return from[k]; },
                [from]([[maybe_unused]] int k) {
#if defined(__SSE2__)
                    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
#elif defined(__ARM_NEON)
                    return vld1q_u8(reinterpret_cast<const uint8_t*>(from + k));
#else
                    return from[k];
#endif
                },
                c, plain, mode);
            continue;
        }
        if (!linear) {
            const auto* row = reinterpret_cast<const uint32_t*>(s0);
            const Tap* tx = cols.data();
            // Nearest taps have i0 equal to i1 and no weight, so one lookup per pixel is enough.
            blendRow(
                d, n, [row, tx](int k) { return row[tx[k].i0]; }, c, plain, mode);
            continue;
        }
        // ty names two texture rows and their mix. On the source's last row both are the same, so
        // nothing below it is read.
        const Bilinear bilinear{s0, tex.rgba + ty.i1 * texPitch, cols.data(), static_cast<uint32_t>(ty.w1)};
        // Passing four() avoids building each group from four separate scalar lookups.
        blendRow(
            d, n, bilinear,
            [&bilinear]([[maybe_unused]] int k) {
#if defined(__SSE2__)
                return bilinear.four(k);
#elif defined(__ARM_NEON)
                return bilinear.four(k);
#else
                return bilinear(k);
#endif
            },
            c, plain, mode);
    }
}

void SoftRaster::drawTriangle(const SoftTexture* tex, const Vertex& va, const Vertex& vb, const Vertex& vc,
                              BlendMode mode) {
    const Vertex* v[3] = {&va, &vb, &vc};
    // Twice the signed area of p, q and the point: zero on the line through p and q, with opposite
    // signs on its two sides.
    auto edgeAt = [](const Vertex& p, const Vertex& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    // A NaN or infinite value would spoil the comparisons and the conversions to int below, so the
    // triangle is dropped.
    for (const Vertex* p : v)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->u) || !std::isfinite(p->v))
            return;
    float area = edgeAt(*v[0], *v[1], v[2]->x, v[2]->y);
    // Written as a negated test so that a NaN area, possible when huge coordinates overflow, is
    // dropped along with the flat ones. It also keeps 1 / area finite.
    if (!(std::fabs(area) > 1e-6f)) return;
    // Swapping two corners makes the area positive, so inside means positive for all edges and
    // either winding is drawn.
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const float minX = std::min({v[0]->x, v[1]->x, v[2]->x}), maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
    const float minY = std::min({v[0]->y, v[1]->y, v[2]->y}), maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
    // Bounds far outside the target are clamped before they become ints.
    auto toPixel = [](float f) { return static_cast<int>(std::clamp(f, -1.f, 65536.f)); };
    // The upper bound is exclusive, hence the + 1: x from 2.3 to 5.6 gives columns 2 to 6. Cutting
    // to the clip here keeps every later write inside it.
    const int bx0 = std::max(cx0_, toPixel(std::floor(minX))),
              bx1 = std::min(cx1_, toPixel(std::ceil(maxX)) + 1);
    const int by0 = std::max(cy0_, toPixel(std::floor(minY))),
              by1 = std::min(cy1_, toPixel(std::ceil(maxY)) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;

    // Edge k is opposite vertex k. A pixel centre exactly on an edge belongs to the triangle only on
    // its top or left edges, so the two triangles of a quad never both draw their shared diagonal.
    struct Edge {
        float w, dx, dy; // value at (bx0 + 0.5, row centre), steps per pixel in x and y
        bool topLeft;
    } e[3];
    for (int k = 0; k < 3; ++k) {
        // Edge k runs between the other two corners, so its value is zero along that side and
        // equals the full area at vertex k, which makes w_k / area the weight of vertex k.
        const Vertex& p = *v[(k + 1) % 3];
        const Vertex& q = *v[(k + 2) % 3];
        // These are the derivatives of edgeAt in x and y, so moving by a pixel is a single
        // addition.
        e[k].dx = -(q.y - p.y);
        e[k].dy = q.x - p.x;
        e[k].w = edgeAt(p, q, static_cast<float>(bx0) + 0.5f, static_cast<float>(by0) + 0.5f);
        // With y pointing down and a positive area, an edge that goes up is a left one and a level
        // edge that goes right is a top one. Two neighbouring triangles run along their shared
        // side in opposite directions, so only one of them owns it.
        e[k].topLeft = (q.y - p.y) < 0 || ((q.y - p.y) == 0 && (q.x - p.x) > 0);
    }
    const float inv = 1.f / area;
    // Attributes are affine in screen space: value = sum of w_k * attr_k / area.
    auto plane = [&](float a0, float a1, float a2, float& at, float& ddx, float& ddy) {
        // Gives the value at the centre of pixel (bx0, by0) and its change per pixel in x and y;
        // the rows below count from that same corner.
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
    // The colour planes are filled only when the corners differ, and must be read only then.
    if (!oneColor) {
        plane(v[0]->color.r, v[1]->color.r, v[2]->color.r, col[0], cdx[0], cdy[0]);
        plane(v[0]->color.g, v[1]->color.g, v[2]->color.g, col[1], cdx[1], cdy[1]);
        plane(v[0]->color.b, v[1]->color.b, v[2]->color.b, col[2], cdx[2], cdy[2]);
        plane(v[0]->color.a, v[1]->color.a, v[2]->color.a, col[3], cdx[3], cdy[3]);
    }
    // Turns u and v into texels; without a texture the sizes are not used.
    const float tw = tex ? static_cast<float>(tex->width) : 0.f,
                th = tex ? static_cast<float>(tex->height) : 0.f;
    const bool plain = oneColor && isPlain(c0);

    for (int y = by0; y < by1; ++y) {
        const float dyRows = static_cast<float>(y - by0);
        float w[3];
        // Worked out from the first row each time instead of adding row by row, so rounding errors
        // do not build up down the triangle.
        for (int k = 0; k < 3; ++k) w[k] = e[k].w + e[k].dy * dyRows;
        // The span where every edge is non-negative, widened by a pixel; the tests below decide.
        float lo = static_cast<float>(bx0), hi = static_cast<float>(bx1);
        bool empty = false;
        // Solves w + dx * t >= 0 for each edge: a rising edge bounds the span on the left, a
        // falling one on the right, and a level one accepts or rejects the whole row. With w = -3
        // and dx = 2 the crossing is at 1.5, so the search starts at 0 and the trim moves on to
        // pixel 2.
        for (int k = 0; k < 3; ++k) {
            if (e[k].dx > 0)
                lo = std::max(lo, static_cast<float>(bx0) + (-w[k] / e[k].dx) - 1.f);
            else if (e[k].dx < 0)
                hi = std::min(hi, static_cast<float>(bx0) + (-w[k] / e[k].dx) + 1.f);
            else if (w[k] < 0 || (w[k] == 0 && !e[k].topLeft))
                empty = true;
        }
        if (empty || lo >= hi) continue;
        // Held within the bounds, so that the widening cannot step outside the clip.
        int xs = std::max(bx0, static_cast<int>(std::floor(lo)));
        int xe = std::min(bx1, static_cast<int>(std::ceil(hi)));
        // Trim the widened span to the pixels inside (a triangle's row is one run).
        auto inside = [&](int x) {
            const float dx = static_cast<float>(x - bx0);
            for (int k = 0; k < 3; ++k) {
                const float wk = w[k] + e[k].dx * dx;
                // The negated form treats a value that is not a number as outside.
                if (!(wk > 0 || (wk == 0 && e[k].topLeft))) return false;
            }
            return true;
        };
        while (xs < xe && !inside(xs)) ++xs;
        while (xe > xs && !inside(xe - 1)) --xe;
        // A thin triangle can cross a row without covering any pixel centre.
        if (xs >= xe) continue;
        const float sx = static_cast<float>(xs - bx0);
        if (oneColor && tex) {
            // The common case, a turned or skewed sprite: texel coordinates in 16.16 fixed point.
            const float u0 = (u + udy * dyRows + udx * sx) * tw, v0 = (vv + vdy * dyRows + vdx * sx) * th;
            // Floor, not a plain cast, so that slightly negative coordinates round down like the
            // rest. 64 bits are needed since texel 32768 is already 2^31 in this format.
            const auto U0 = static_cast<int64_t>(std::floor(u0 * 65536.f)),
                       V0 = static_cast<int64_t>(std::floor(v0 * 65536.f));
            // The step is constant along the row because the mapping is affine. Starting at texel
            // 32 with a step of half a texel, k = 3 gives 33.5 and so texel 33.
            const auto dU = static_cast<int64_t>(udx * tw * 65536.f),
                       dV = static_cast<int64_t>(vdx * th * 65536.f);
            const int wMax = tex->width - 1, hMax = tex->height - 1;
            const auto* texels = reinterpret_cast<const uint32_t*>(tex->rgba);
            const int texW = tex->width;
            auto texel = [=](int k) {
                // Coordinates outside the texture repeat its border texel instead of wrapping
                // round, which also keeps the read in bounds when rounding overshoots an edge.
                const int tx = std::clamp(static_cast<int>((U0 + dU * k) >> 16), 0, wMax);
                const int ty = std::clamp(static_cast<int>((V0 + dV * k) >> 16), 0, hMax);
                return texels[static_cast<std::ptrdiff_t>(ty) * texW + tx];
            };
            // k counts from xs, and the starting coordinates already include that offset.
            blendRow(t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * xs, xe - xs, texel, c0,
                     plain, mode);
            continue;
        }
        if (oneColor) {
            // A span of one row; fillRect's own clipping changes nothing here, as the span is
            // already inside the box.
            fillRect(xs, y, xe, y + 1, c0, mode);
            continue;
        }
        // From here the corners have different colours, and each pixel gets its own tint.
        float w0 = w[0] + e[0].dx * sx, w1 = w[1] + e[1].dx * sx, w2 = w[2] + e[2].dx * sx;
        float uu = u + udy * dyRows + udx * sx, vvv = vv + vdy * dyRows + vdx * sx;
        float cc[4] = {0, 0, 0, 0};
        if (!oneColor)
            for (int k = 0; k < 4; ++k) cc[k] = col[k] + cdy[k] * dyRows + cdx[k] * sx;
        uint8_t* d = t_.pixels + static_cast<std::ptrdiff_t>(y) * t_.pitch + 4 * xs;
        for (int x = xs; x < xe; ++x, d += 4) {
            // The edge values are now running sums and may differ slightly from those the trim
            // used, so each pixel is tested again.
            const bool in = (w0 > 0 || (w0 == 0 && e[0].topLeft)) && (w1 > 0 || (w1 == 0 && e[1].topLeft)) &&
                            (w2 > 0 || (w2 == 0 && e[2].topLeft));
            if (in) {
                Color4B c = c0;
                // Clamped before the 0.5 is added, so the largest value is 255.5 and still becomes
                // 255; interpolation can stray a little past 0 or 255.
                if (!oneColor)
                    c = Color4B{static_cast<uint8_t>(std::clamp(cc[0], 0.f, 255.f) + 0.5f),
                                static_cast<uint8_t>(std::clamp(cc[1], 0.f, 255.f) + 0.5f),
                                static_cast<uint8_t>(std::clamp(cc[2], 0.f, 255.f) + 0.5f),
                                static_cast<uint8_t>(std::clamp(cc[3], 0.f, 255.f) + 0.5f)};
                if (tex) {
                    // Floor and clamp follow the same rule as the fixed-point path, with the
                    // border texel standing in for anything beyond the edge.
                    const int tx = std::clamp(static_cast<int>(std::floor(uu * tw)), 0, tex->width - 1);
                    const int ty = std::clamp(static_cast<int>(std::floor(vvv * th)), 0, tex->height - 1);
                    const uint8_t* s = tex->rgba + (static_cast<std::ptrdiff_t>(ty) * tex->width + tx) * 4;
                    uint32_t r, g, b, a;
                    tinted(s, c, plain, r, g, b, a);
                    // The texel is tinted first, so the blend sees the faded alpha and not the
                    // texture's own.
                    blendPixel(d, r, g, b, a, mode);
                } else {
                    blendPixel(d, c.r, c.g, c.b, c.a, mode);
                }
            }
            // Stepped for skipped pixels as well, so that the sums stay in line with x.
            w0 += e[0].dx, w1 += e[1].dx, w2 += e[2].dx;
            uu += udx, vvv += vdx;
            if (!oneColor)
                for (int k = 0; k < 4; ++k) cc[k] += cdx[k];
        }
    }
}

} // namespace tw
