// The software renderer's row loops with AVX2: eight pixels at once, the same arithmetic as the
// portable set in 16-bit lanes. Built with AVX2 enabled for this file alone and used only where the
// processor has it, so it calls nothing inline from other headers (the linker could keep its copy).

#include "engine/render/SoftKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace tw {
namespace {

// The largest product passed in is 255 * 255 = 65025; adding 1 and 254 makes 65280, which still
// fits a 16-bit lane and shifts down to 255.
inline __m256i div255x16(__m256i x) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

inline __m256i blend8(__m256i d, __m256i s) {
    const __m256i zero = _mm256_setzero_si256();
    // Copies each pixel's alpha into all four of its bytes, 0x00000080 becoming 0x00008080 and
    // then 0x80808080, so that every channel lane is multiplied by its own pixel's alpha.
    __m256i a = _mm256_srli_epi32(s, 24);
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 8));
    a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    // With the source's alpha byte forced to 255, the alpha lane yields 255 * a / 255 = a plus the
    // destination's share, so one formula serves all four channels.
    const __m256i so = _mm256_or_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i al = _mm256_unpacklo_epi8(a, zero), ah = _mm256_unpackhi_epi8(a, zero);
    const __m256i lo = _mm256_add_epi16(
        div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(so, zero), al)),
        div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(k255, al))));
    const __m256i hi = _mm256_add_epi16(
        div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(so, zero), ah)),
        div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(k255, ah))));
    // The unpacks and this pack both work inside each 128-bit half, so the pixels return to their
    // original order. The sums are at most 255, so the saturation changes nothing.
    return _mm256_packus_epi16(lo, hi);
}

// c16 must hold r, g, b, a in the order of the unpacked bytes, repeated for every pixel. A factor
// of 255 returns its channel unchanged.
inline __m256i tint8(__m256i s, __m256i c16) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), c16));
    const __m256i hi = div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), c16));
    return _mm256_packus_epi16(lo, hi);
}

inline void blendStore(uint32_t* d, __m256i s) {
    // Both shortcuts give what blend8 would give for alpha 0 and alpha 255, so they save work
    // without changing a pixel. A group that mixes alphas takes the full blend.
    const __m256i a = _mm256_srli_epi32(s, 24);
    // The mask has one bit per byte, so -1 means that all 32 bytes, and so all eight alphas,
    // matched.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256())) == -1) return;
    auto* dp = reinterpret_cast<__m256i*>(d);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255))) == -1) {
        _mm256_storeu_si256(dp, s);
        return;
    }
    _mm256_storeu_si256(dp, blend8(_mm256_loadu_si256(dp), s));
}

void blendRow(uint32_t* d, const uint32_t* s, int n) {
    int k = 0;
    for (; k + 8 <= n; k += 8) blendStore(d + k, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k)));
    // The 0 to 7 pixels left go to the SSE2 loop, which takes four if it can and passes the rest
    // to the portable one. The SSE2 table must therefore exist in any build that uses this set.
    softKernelsSse2()->blendRow(d + k, s + k, n - k);
}

void blendTintRow(uint32_t* d, const uint32_t* s, int n, Color4B c) {
    const __m256i c16 =
        _mm256_setr_epi16(c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a);
    int k = 0;
    for (; k + 8 <= n; k += 8)
        blendStore(d + k, tint8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k)), c16));
    softKernelsSse2()->blendTintRow(d + k, s + k, n - k, c);
}

// w and iw add up to 256, so the sum is at most 255 * 256 + 128 = 65408 and fits an unsigned lane;
// the shift must be the logical one, as the top bit may be set.
inline __m256i lerp16(__m256i l, __m256i r, __m256i w, __m256i iw) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(l, iw), _mm256_mullo_epi16(r, w)),
                         _mm256_set1_epi16(128)),
        8);
}

// Eight pixels: the taps' indices and weights gathered from the tap array (three ints each), the two
// texels of each gathered from the row, then the lerps in 16-bit lanes (the in-lane unpacks keep
// pixels 0, 1, 4, 5 in the low half and 2, 3, 6, 7 in the high one; the pack puts them back in order).
void lerpColumns(uint32_t* out, const uint32_t* src, const SoftTap* tx, int n) {
    static_assert(sizeof(SoftTap) == 3 * sizeof(int), "taps are gathered as three ints each");
    const __m256i zero = _mm256_setzero_si256(), k256 = _mm256_set1_epi16(256);
    // Offsets in ints from one tap to the next. Starting at t, t + 1 and t + 2 they pick out i0,
    // i1 and w1 of eight taps.
    const __m256i stride = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
    const auto* s = reinterpret_cast<const int*>(src);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const int* t = &tx[k].i0;
        const __m256i i0 = _mm256_i32gather_epi32(t, stride, 4);
        const __m256i i1 = _mm256_i32gather_epi32(t + 1, stride, 4);
        const __m256i w32 = _mm256_i32gather_epi32(t + 2, stride, 4);
        // The gathers read src at whatever the taps say, so each index must lie inside the row.
        const __m256i p = _mm256_i32gather_epi32(s, i0, 4), q = _mm256_i32gather_epi32(s, i1, 4);
        // Each pixel's weight in its four channel lanes.
        const __m256i wlo32 = _mm256_unpacklo_epi32(w32, w32), whi32 = _mm256_unpackhi_epi32(w32, w32);
        // A weight is at most 256 and leaves the upper 16 bits of its word empty, so the shifted
        // copy fills them: 64 goes from 0x00000040 to 0x00400040.
        const __m256i wlo = _mm256_or_si256(wlo32, _mm256_slli_epi32(wlo32, 16));
        const __m256i whi = _mm256_or_si256(whi32, _mm256_slli_epi32(whi32, 16));
        const __m256i lo = lerp16(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero), wlo,
                                  _mm256_sub_epi16(k256, wlo));
        const __m256i hi = lerp16(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero), whi,
                                  _mm256_sub_epi16(k256, whi));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(lo, hi));
    }
    // src is not advanced with out and tx, because the taps hold indices from the row's start.
    softKernelsSse2()->lerpColumns(out + k, src, tx + k, n - k);
}

void lerpRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t wy) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w = _mm256_set1_epi16(static_cast<short>(wy));
    const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
        const __m256i lo = lerp16(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero), w, iw);
        const __m256i hi = lerp16(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero), w, iw);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(lo, hi));
    }
    softKernelsSse2()->lerpRows(out + k, a + k, b + k, n - k, wy);
}

void fillRow(uint32_t* w, int n, Color4B c, bool additive) {
    const uint32_t a = c.a, ia = 255 - a;
    uint32_t r = c.r, g = c.g, b = c.b;
    // The division by 255 is written out, in line with the rule of calling nothing inline from
    // elsewhere.
    if (a < 255) r = (r * a * 0x8081u) >> 23, g = (g * a * 0x8081u) >> 23, b = (b * a * 0x8081u) >> 23;
    int k = 0;
    if (additive) {
        // The top byte of addW is 0, so the destination's alpha stays as it is, and the byte adds
        // stop at 255 as the portable minimum does.
        const __m256i addW = _mm256_set1_epi32(static_cast<int>(r | (g << 8) | (b << 16)));
        for (; k + 8 <= n; k += 8) {
            auto* p = reinterpret_cast<__m256i*>(w + k);
            _mm256_storeu_si256(p, _mm256_adds_epu8(_mm256_loadu_si256(p), addW));
        }
    } else if (a < 255) {
        const auto sr = static_cast<short>(r), sg = static_cast<short>(g), sb = static_cast<short>(b),
                   sa = static_cast<short>(a);
        // The source's share is the same for every pixel and is worked out once: 200 at alpha 64
        // gives 50, and over 100 the result is 50 + 74 = 124.
        const __m256i src = _mm256_setr_epi16(sr, sg, sb, sa, sr, sg, sb, sa, sr, sg, sb, sa, sr, sg, sb, sa);
        const __m256i ia16 = _mm256_set1_epi16(static_cast<short>(ia));
        const __m256i zero = _mm256_setzero_si256();
        for (; k + 8 <= n; k += 8) {
            auto* p = reinterpret_cast<__m256i*>(w + k);
            const __m256i dv = _mm256_loadu_si256(p);
            const __m256i lo =
                _mm256_add_epi16(src, div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), ia16)));
            const __m256i hi =
                _mm256_add_epi16(src, div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), ia16)));
            _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
        }
    }
    // An opaque fill enters neither branch above, so k is still 0 and the whole row is passed on.
    // c goes down as it came, since the next set premultiplies it itself.
    softKernelsSse2()->fillRow(w + k, n - k, c, additive);
}

const SoftKernels kAvx2{"avx2", blendRow, blendTintRow, lerpColumns, lerpRows, fillRow};

} // namespace

// Building this file with AVX2 says nothing about the processor it runs on, so the processor is
// asked before the table is handed out.
const SoftKernels* softKernelsAvx2() {
    return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
}

} // namespace tw

#else

namespace tw {
// Null makes pick() and softKernelsNamed() pass over this set.
const SoftKernels* softKernelsAvx2() {
    return nullptr;
}
} // namespace tw

#endif
