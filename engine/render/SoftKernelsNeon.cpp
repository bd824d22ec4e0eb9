// The software renderer's row loops with ARM's NEON: four pixels at once, the same arithmetic as
// the portable set in 16-bit lanes, its loops finishing each row's last pixels.

#include "engine/render/SoftKernels.h"

#if defined(__ARM_NEON)
#include "engine/render/SoftRasterNeon.h"

namespace tw {
namespace {

// Four source pixels onto d: clear ones leave it, opaque ones replace it.
inline void blendStore(uint32_t* d, uint8x16_t s) {
    // Returning here saves both the read and the write of the destination.
    if (neon::allClear(s)) return;
    auto* dp = reinterpret_cast<uint8_t*>(d);
    // Only the chosen arm is evaluated, so opaque pixels are stored without loading what lies
    // under them.
    vst1q_u8(dp, neon::allOpaque(s) ? s : neon::blend4(vld1q_u8(dp), s));
}

// Loading the words as bytes puts the channels in R, G, B, A order on a little-endian CPU, the
// order the tint and fill lanes use.
inline uint8x16_t load4(const uint32_t* s) {
    return vld1q_u8(reinterpret_cast<const uint8_t*>(s));
}

void blendRow(uint32_t* d, const uint32_t* s, int n) {
    int k = 0;
    for (; k + 4 <= n; k += 4) blendStore(d + k, load4(s + k));
    // The 0 to 3 pixels left go to the portable loop; a row shorter than four goes there whole.
    softKernelsPortable()->blendRow(d + k, s + k, n - k);
}

void blendTintRow(uint32_t* d, const uint32_t* s, int n, Color4B c) {
    // The tint vector is built once per row. The tail call takes c itself, as the portable loop
    // does its own tinting.
    const uint8x8_t c8 = neon::tintColour(c.r, c.g, c.b, c.a);
    int k = 0;
    for (; k + 4 <= n; k += 4) blendStore(d + k, neon::tint4(load4(s + k), c8));
    softKernelsPortable()->blendTintRow(d + k, s + k, n - k, c);
}

// (l * (256 - w) + r * w + 128) >> 8 in 16-bit lanes; every sum stays below 65536.
inline uint16x8_t lerp16(uint16x8_t l, uint16x8_t r, uint16x8_t w, uint16x8_t iw) {
    // Adding 128 rounds to nearest: 10 and 20 with weight 64 give 1920 + 1280 + 128 = 3328, which
    // shifts down to 13.
    return vshrq_n_u16(vaddq_u16(vmlaq_u16(vmulq_u16(l, iw), r, w), vdupq_n_u16(128)), 8);
}

// Two pixels' column lerps (lanes 0-3 the first).
inline uint16x8_t columns2(const uint32_t* src, const SoftTap& a, const SoftTap& b) {
    // Tap indices count texels, so they are multiplied by 4 to step through bytes.
    const auto* p = reinterpret_cast<const uint8_t*>(src);
    const uint16x8_t l = vmovl_u8(neon::twoWords(p + 4 * a.i0, p + 4 * b.i0));
    const uint16x8_t r = vmovl_u8(neon::twoWords(p + 4 * a.i1, p + 4 * b.i1));
    // The first four lanes carry a's weight and the last four b's, matching the order in which the
    // texels were loaded.
    const uint16x8_t w =
        vcombine_u16(vdup_n_u16(static_cast<uint16_t>(a.w1)), vdup_n_u16(static_cast<uint16_t>(b.w1)));
    return lerp16(l, r, w, vsubq_u16(vdupq_n_u16(256), w));
}

void lerpColumns(uint32_t* out, const uint32_t* src, const SoftTap* tx, int n) {
    int k = 0;
    // Each round takes four taps, two per columns2 call. The lerps never exceed 255, so the
    // saturating narrow leaves them unchanged.
    for (; k + 4 <= n; k += 4)
        vst1q_u8(reinterpret_cast<uint8_t*>(out + k),
                 vcombine_u8(vqmovn_u16(columns2(src, tx[k], tx[k + 1])),
                             vqmovn_u16(columns2(src, tx[k + 2], tx[k + 3]))));
    // tx moves on with out, but src stays, because taps index from the start of the row.
    softKernelsPortable()->lerpColumns(out + k, src, tx + k, n - k);
}

void lerpRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t wy) {
    const uint16x8_t w = vdupq_n_u16(static_cast<uint16_t>(wy));
    // The two weights always add up to 256, so weight 0 returns row a exactly and 256 returns row
    // b.
    const uint16x8_t iw = vsubq_u16(vdupq_n_u16(256), w);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const uint8x16_t p = load4(a + k), q = load4(b + k);
        const uint16x8_t lo = lerp16(vmovl_u8(vget_low_u8(p)), vmovl_u8(vget_low_u8(q)), w, iw);
        const uint16x8_t hi = lerp16(vmovl_u8(vget_high_u8(p)), vmovl_u8(vget_high_u8(q)), w, iw);
        vst1q_u8(reinterpret_cast<uint8_t*>(out + k), vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi)));
    }
    softKernelsPortable()->lerpRows(out + k, a + k, b + k, n - k, wy);
}

void fillRow(uint32_t* w, int n, Color4B c, bool additive) {
    const uint32_t a = c.a, ia = 255 - a;
    uint32_t r = c.r, g = c.g, b = c.b;
    // Premultiplies the colour once for the row, with the same floored division as the portable
    // set.
    if (a < 255) r = (r * a * 0x8081u) >> 23, g = (g * a * 0x8081u) >> 23, b = (b * a * 0x8081u) >> 23;
    int k = 0;
    if (additive) {
        // Saturating byte adds are min(255, d + s); the alpha byte adds nothing.
        const uint8x16_t add = vreinterpretq_u8_u32(vdupq_n_u32(r | (g << 8) | (b << 16)));
        for (; k + 4 <= n; k += 4) {
            auto* p = reinterpret_cast<uint8_t*>(w + k);
            vst1q_u8(p, vqaddq_u8(vld1q_u8(p), add));
        }
    } else if (a < 255) {
        // The four channel shares twice over, one 16-bit lane each, so that one vector covers two
        // pixels.
        const uint16_t s4[8] = {static_cast<uint16_t>(r), static_cast<uint16_t>(g), static_cast<uint16_t>(b),
                                static_cast<uint16_t>(a), static_cast<uint16_t>(r), static_cast<uint16_t>(g),
                                static_cast<uint16_t>(b), static_cast<uint16_t>(a)};
        const uint16x8_t src = vld1q_u16(s4);
        const uint8x8_t ia8 = vdup_n_u8(static_cast<uint8_t>(ia));
        for (; k + 4 <= n; k += 4) {
            auto* p = reinterpret_cast<uint8_t*>(w + k);
            vst1q_u8(p, neon::fillBlend4(vld1q_u8(p), src, ia8));
        }
    }
    // An opaque fill reaches this with k still 0 and is done whole by the portable loop. c is
    // passed unmultiplied, since that loop premultiplies it.
    softKernelsPortable()->fillRow(w + k, n - k, c, additive);
}

const SoftKernels kNeon{"neon", blendRow, blendTintRow, lerpColumns, lerpRows, fillRow};

} // namespace

// The build guard is the only condition here; unlike the AVX2 set, the processor is not asked at
// run time.
const SoftKernels* softKernelsNeon() {
    return &kNeon;
}

} // namespace tw

#else

namespace tw {
// Null makes the selection pass over NEON in builds without it.
const SoftKernels* softKernelsNeon() {
    return nullptr;
}
} // namespace tw

#endif
