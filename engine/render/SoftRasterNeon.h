#pragma once
// The software drawing loops' four-pixel steps for ARM's NEON, included by SoftKernelsNeon.cpp alone.
// Each gives exactly the bytes of the word-at-a-time arithmetic there (and of the SSE2 steps):
// 16-bit lanes, floor(x / 255) as (x + 1 + (x >> 8)) >> 8, straight alpha.

#include <arm_neon.h>

#include <cstdint>
#include <cstring>

namespace tw::neon {

inline uint16x8_t div255x8(uint16x8_t x) {
    return vshrq_n_u16(vaddq_u16(vaddq_u16(x, vdupq_n_u16(1)), vshrq_n_u16(x, 8)), 8);
}

inline uint32x4_t alphas(uint8x16_t s) {
    return vshrq_n_u32(vreinterpretq_u32_u8(s), 24);
}

inline bool allClear(uint8x16_t s) {
    return vmaxvq_u32(alphas(s)) == 0;
}

inline bool allOpaque(uint8x16_t s) {
    return vminvq_u32(alphas(s)) == 255;
}

/// Four straight-alpha pixels `s` over `d`, as blendWord: the source's alpha byte counts as 255 in
/// the multiply, so the result's alpha is a + d.a * (255 - a) / 255.
inline uint8x16_t blend4(uint8x16_t d, uint8x16_t s) {
    const uint8x16_t a = vreinterpretq_u8_u32(vmulq_n_u32(alphas(s), 0x01010101u));
    const uint8x16_t ia = vmvnq_u8(a); // 255 - a in every byte
    const uint8x16_t so = vorrq_u8(s, vreinterpretq_u8_u32(vdupq_n_u32(0xFF000000u)));
    const uint16x8_t lo = vaddq_u16(div255x8(vmull_u8(vget_low_u8(so), vget_low_u8(a))),
                                    div255x8(vmull_u8(vget_low_u8(d), vget_low_u8(ia))));
    const uint16x8_t hi = vaddq_u16(div255x8(vmull_high_u8(so, a)), div255x8(vmull_high_u8(d, ia)));
    return vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi));
}

/// The channels of `c` twice (r, g, b, a, r, g, b, a), for tint4.
inline uint8x8_t tintColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t c[8] = {r, g, b, a, r, g, b, a};
    return vld1_u8(c);
}

/// Four texels tinted and faded, as tintWord.
inline uint8x16_t tint4(uint8x16_t s, uint8x8_t c) {
    const uint16x8_t lo = div255x8(vmull_u8(vget_low_u8(s), c));
    const uint16x8_t hi = div255x8(vmull_u8(vget_high_u8(s), c));
    return vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi));
}

/// A fill's "blend" of four pixels: the source's share `src` (r, g, b, a premultiplied, twice) plus
/// the destination times 255 - a (`ia` in every byte).
inline uint8x16_t fillBlend4(uint8x16_t d, uint16x8_t src, uint8x8_t ia) {
    const uint16x8_t lo = vaddq_u16(src, div255x8(vmull_u8(vget_low_u8(d), ia)));
    const uint16x8_t hi = vaddq_u16(src, div255x8(vmull_u8(vget_high_u8(d), ia)));
    return vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi));
}

inline uint8x8_t twoWords(const uint8_t* a, const uint8_t* b) {
    uint32_t w[2];
    std::memcpy(&w[0], a, 4);
    std::memcpy(&w[1], b, 4);
    return vreinterpret_u8_u32(vld1_u32(w));
}

/// One bilinear sample in 16-bit lanes: texels `a0`, `a1` of the upper row and `b0`, `b1` of the
/// lower, `wx` towards the second column and `wy` towards the lower row, in 1/256. Each lerp's sum
/// stays below 65536, so no lane overflows.
inline uint16x4_t bilinear1(const uint8_t* a0, const uint8_t* a1, const uint8_t* b0, const uint8_t* b1,
                            uint16_t wx, uint16_t wy) {
    const uint16x8_t left = vmovl_u8(twoWords(a0, b0)); // lanes 0-3 upper row, 4-7 lower row
    const uint16x8_t right = vmovl_u8(twoWords(a1, b1));
    const uint16x8_t h =
        vshrq_n_u16(vaddq_u16(vmlaq_n_u16(vmulq_n_u16(left, static_cast<uint16_t>(256 - wx)), right, wx),
                              vdupq_n_u16(128)),
                    8);
    return vshr_n_u16(vadd_u16(vmla_n_u16(vmul_n_u16(vget_low_u16(h), static_cast<uint16_t>(256 - wy)),
                                          vget_high_u16(h), wy),
                               vdup_n_u16(128)),
                      8);
}

inline uint8x16_t pack4(uint16x4_t a, uint16x4_t b, uint16x4_t c, uint16x4_t d) {
    return vcombine_u8(vqmovn_u16(vcombine_u16(a, b)), vqmovn_u16(vcombine_u16(c, d)));
}

inline uint8x16_t words4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t w[4] = {a, b, c, d};
    return vreinterpretq_u8_u32(vld1q_u32(w));
}

} // namespace tw::neon
