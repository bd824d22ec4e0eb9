// The software renderer's row loops with SSE2: four pixels at once, the same arithmetic as the
// portable set in 16-bit lanes, its loops finishing each row's last pixels.

#include "engine/render/SoftKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace tw {
namespace {

// floor(x / 255) in 16-bit lanes as (x + 1 + (x >> 8)) >> 8, exact below 65535.
inline __m128i div255x8(__m128i x) {
    // For 25600 this is (25600 + 1 + 100) >> 8 = 100. The largest product, 65025, sums to 65280
    // and still fits; 65535 itself would wrap to a wrong result.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The source's alpha byte is set to 255 before the multiply, so the result's alpha is
// a + d.a * (255 - a) / 255 as the other channels' formula gives.
inline __m128i blend4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    // Spreads each alpha over its pixel's four bytes, 0x00000080 to 0x80808080, so that after
    // unpacking every channel lane has its own pixel's alpha as the factor.
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i so = _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i al = _mm_unpacklo_epi8(a, zero), ah = _mm_unpackhi_epi8(a, zero);
    // The low 16 bits of each product are the whole product, since 255 * 255 fits. The source and
    // destination shares are floored separately, as in the portable blend; dividing their sum once
    // would give other pixels.
    const __m128i lo =
        _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(so, zero), al)),
                      div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k255, al))));
    const __m128i hi =
        _mm_add_epi16(div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(so, zero), ah)),
                      div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k255, ah))));
    // Each sum is at most 255, so the saturating pack only narrows and puts the four pixels back
    // in order.
    return _mm_packus_epi16(lo, hi);
}

// c16 holds r, g, b, a twice, one factor for each unpacked byte; a factor of 255 leaves its
// channel unchanged.
inline __m128i tint4(__m128i s, __m128i c16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c16));
    const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c16));
    return _mm_packus_epi16(lo, hi);
}

// Four source words onto d: clear ones leave it, opaque ones replace it.
inline void blendStore(uint32_t* d, __m128i s) {
    const __m128i a = _mm_srli_epi32(s, 24);
    // The mask has one bit for each of the 16 bytes, so 0xFFFF means that all four alphas matched.
    // One differing pixel sends the group on to the next test or the full blend.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) return;
    auto* dp = reinterpret_cast<__m128i*>(d);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(dp, s);
        return;
    }
    // blend4 also gives exact results for clear and opaque pixels, so a mixed group needs no
    // special care.
    _mm_storeu_si128(dp, blend4(_mm_loadu_si128(dp), s));
}

void blendRow(uint32_t* d, const uint32_t* s, int n) {
    int k = 0;
    // Loads and stores are the unaligned kind, as a row may start at any pixel.
    for (; k + 4 <= n; k += 4) blendStore(d + k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k)));
    // The 0 to 3 pixels left over; the portable loop does nothing when the count is 0.
    softKernelsPortable()->blendRow(d + k, s + k, n - k);
}

void blendTintRow(uint32_t* d, const uint32_t* s, int n, Color4B c) {
    // The arguments run from the lowest lane up, which matches R in the lowest byte of a pixel.
    const __m128i c16 = _mm_setr_epi16(c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a);
    int k = 0;
    for (; k + 4 <= n; k += 4)
        blendStore(d + k, tint4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k)), c16));
    softKernelsPortable()->blendTintRow(d + k, s + k, n - k, c);
}

// w and iw must add up to 256. The sum then peaks at 65408, which needs the lane's top bit, so the
// shift is the logical one.
inline __m128i lerp16(__m128i l, __m128i r, __m128i w, __m128i iw) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(l, iw), _mm_mullo_epi16(r, w)), _mm_set1_epi16(128)), 8);
}

// Two pixels' column lerps in 16-bit lanes (lanes 0-3 the first); every sum stays below 65536.
inline __m128i columns2(const uint32_t* src, const SoftTap& a, const SoftTap& b) {
    const __m128i zero = _mm_setzero_si128();
    // Puts two texels side by side and widens their bytes to 16 bits: lanes 0-3 hold p, lanes 4-7
    // hold q.
    auto pair = [zero](uint32_t p, uint32_t q) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p)),
                                                    _mm_cvtsi32_si128(static_cast<int>(q))),
                                 zero);
    };
    const auto wa = static_cast<short>(a.w1), wb = static_cast<short>(b.w1);
    // Each tap's weight fills the four lanes of its own pixel, so two pixels with different
    // weights share one lerp.
    const __m128i w = _mm_setr_epi16(wa, wa, wa, wa, wb, wb, wb, wb);
    return lerp16(pair(src[a.i0], src[b.i0]), pair(src[a.i1], src[b.i1]), w,
                  _mm_sub_epi16(_mm_set1_epi16(256), w));
}

void lerpColumns(uint32_t* out, const uint32_t* src, const SoftTap* tx, int n) {
    int k = 0;
    for (; k + 4 <= n; k += 4)
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + k),
            _mm_packus_epi16(columns2(src, tx[k], tx[k + 1]), columns2(src, tx[k + 2], tx[k + 3])));
    // out and tx move on by the pixels done; src stays at the row's start, from which the taps
    // count.
    softKernelsPortable()->lerpColumns(out + k, src, tx + k, n - k);
}

void lerpRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    // One weight serves the whole row. It runs from 0 to 256 and so fits a signed 16-bit lane.
    const __m128i w = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        const __m128i lo = lerp16(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), w, iw);
        const __m128i hi = lerp16(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), w, iw);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
    softKernelsPortable()->lerpRows(out + k, a + k, b + k, n - k, wy);
}

void fillRow(uint32_t* w, int n, Color4B c, bool additive) {
    const uint32_t a = c.a, ia = 255 - a;
    uint32_t r = c.r, g = c.g, b = c.b;
    // Premultiplied once, for both modes; at alpha 255 the channels would come out unchanged.
    if (a < 255) r = (r * a * 0x8081u) >> 23, g = (g * a * 0x8081u) >> 23, b = (b * a * 0x8081u) >> 23;
    int k = 0;
    if (additive) {
        // Saturating byte adds are min(255, d + s); the alpha byte adds nothing.
        const __m128i addW = _mm_set1_epi32(static_cast<int>(r | (g << 8) | (b << 16)));
        for (; k + 4 <= n; k += 4) {
            auto* p = reinterpret_cast<__m128i*>(w + k);
            _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), addW));
        }
    } else if (a < 255) {
        // Lane by lane this is the source's part of the result, with alpha itself in the fourth
        // lane. Only the destination's part has to be worked out for each pixel.
        const __m128i src = _mm_setr_epi16(
            static_cast<short>(r), static_cast<short>(g), static_cast<short>(b), static_cast<short>(a),
            static_cast<short>(r), static_cast<short>(g), static_cast<short>(b), static_cast<short>(a));
        // 255 - a scales the destination: with alpha 64, a channel of 100 keeps 100 * 191 / 255,
        // floored to 74.
        const __m128i ia16 = _mm_set1_epi16(static_cast<short>(ia));
        const __m128i zero = _mm_setzero_si128();
        for (; k + 4 <= n; k += 4) {
            auto* p = reinterpret_cast<__m128i*>(w + k);
            const __m128i dv = _mm_loadu_si128(p);
            const __m128i lo =
                _mm_add_epi16(src, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), ia16)));
            const __m128i hi =
                _mm_add_epi16(src, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), ia16)));
            _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
        }
    }
    // Also the whole of an opaque fill, as neither loop above runs for it. c is the caller's
    // colour, since the portable loop premultiplies on its own.
    softKernelsPortable()->fillRow(w + k, n - k, c, additive);
}

// The entries follow the field order of SoftKernels, so a new field there needs an entry here in
// the same place.
const SoftKernels kSse2{"sse2", blendRow, blendTintRow, lerpColumns, lerpRows, fillRow};

} // namespace

// AVX2's loops call through this pointer without a null test, so they depend on this branch being
// the one built.
const SoftKernels* softKernelsSse2() {
    return &kSse2;
}

} // namespace tw

#else

namespace tw {
// Null tells the selection that this build has no SSE2 set.
const SoftKernels* softKernelsSse2() {
    return nullptr;
}
} // namespace tw

#endif
