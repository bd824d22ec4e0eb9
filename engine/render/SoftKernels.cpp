/*
 * Blends, samples and fills rows of 32-bit pixels one at a time in plain C++, and chooses the set
 * of row loops the process will use. The first call of softKernels() runs pick(), which tries a
 * name from the environment, then the vector sets, then the portable one; later calls return the
 * same table. The SSE2 and NEON sets hand the portable loops the pixels left over at a row's end,
 * so a change to the arithmetic here must be made in those sets too, or pixels would differ within
 * one row.
 */
#include "engine/render/SoftKernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tw {
namespace {

// floor(x / 255) for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) {
    // The product needs unsigned 32 bits: 65535 * 0x8081 is 2155904895, more than a signed int
    // holds.
    return (x * 0x8081u) >> 23;
}

// Two channels at once: floor(x / 255) in each 16-bit lane, exact for lane values below 65535.
inline uint32_t div255x2(uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t blendWord(uint32_t d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    const uint32_t ia = 255 - a;
    // The two floored shares never add up to more than 255, so no lane carries into the next: 200
    // at alpha 128 over 100 gives 100 + 49 = 149.
    const uint32_t rb = div255x2((s & 0x00FF00FFu) * a) + div255x2((d & 0x00FF00FFu) * ia);
    const uint32_t g = div255(((s >> 8) & 0xFFu) * a) + div255(((d >> 8) & 0xFFu) * ia);
    const uint32_t da = a + div255((d >> 24) * ia);
    return rb | (g << 8) | (da << 24);
}

inline uint32_t tintWord(uint32_t s, Color4B c) {
    return div255((s & 0xFFu) * c.r) | (div255(((s >> 8) & 0xFFu) * c.g) << 8) |
           (div255(((s >> 16) & 0xFFu) * c.b) << 16) | (div255((s >> 24) * c.a) << 24);
}

// w runs from 0 (all a) to 256 (all b); anything larger would wrap 256 - w.
inline uint32_t lerp8(uint32_t a, uint32_t b, uint32_t w) {
    return (a * (256 - w) + b * w + 128) >> 8;
}

void blendRow(uint32_t* d, const uint32_t* s, int n) {
    for (int k = 0; k < n; ++k) d[k] = blendWord(d[k], s[k]);
}

void blendTintRow(uint32_t* d, const uint32_t* s, int n, Color4B c) {
    for (int k = 0; k < n; ++k) d[k] = blendWord(d[k], tintWord(s[k], c));
}

// Four channels of two words mixed, each rounded: (a * (256 - w) + b * w + 128) >> 8.
inline uint32_t lerpWord(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) out |= lerp8((p >> sh) & 0xFFu, (q >> sh) & 0xFFu, w) << sh;
    return out;
}

void lerpColumns(uint32_t* out, const uint32_t* src, const SoftTap* tx, int n) {
    for (int k = 0; k < n; ++k)
        out[k] = lerpWord(src[tx[k].i0], src[tx[k].i1], static_cast<uint32_t>(tx[k].w1));
}

void lerpRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t w) {
    for (int k = 0; k < n; ++k) out[k] = lerpWord(a[k], b[k], w);
}

void fillRow(uint32_t* w, int n, Color4B c, bool additive) {
    const uint32_t a = c.a, ia = 255 - a;
    uint32_t r = c.r, g = c.g, b = c.b;
    // At alpha 255 the division would return each channel unchanged, so it is skipped.
    if (a < 255) r = div255(r * a), g = div255(g * a), b = div255(b * a);
    if (additive) {
        for (int k = 0; k < n; ++k) {
            const uint32_t dw = w[k];
            const uint32_t dr = std::min<uint32_t>(255, (dw & 0xFFu) + r);
            const uint32_t dg = std::min<uint32_t>(255, ((dw >> 8) & 0xFFu) + g);
            const uint32_t db = std::min<uint32_t>(255, ((dw >> 16) & 0xFFu) + b);
            w[k] = dr | (dg << 8) | (db << 16) | (dw & 0xFF000000u);
        }
        return;
    }
    if (a == 255) {
        std::fill(w, w + n, r | (g << 8) | (b << 16) | 0xFF000000u);
        return;
    }
    const uint32_t srb = r | (b << 16);
    for (int k = 0; k < n; ++k) {
        const uint32_t dw = w[k];
        const uint32_t rb = srb + div255x2((dw & 0x00FF00FFu) * ia);
        const uint32_t gg = g + div255(((dw >> 8) & 0xFFu) * ia);
        const uint32_t da = a + div255((dw >> 24) * ia);
        w[k] = rb | (gg << 8) | (da << 24);
    }
}

const SoftKernels kPortable{"portable", blendRow, blendTintRow, lerpColumns, lerpRows, fillRow};

const SoftKernels& pick() {
    // A name that is unknown, or whose set is not available, falls through to the automatic
    // choice.
    if (const char* want = std::getenv("TW_SOFT_KERNELS"))
        if (const SoftKernels* k = softKernelsNamed(want)) return *k;
    if (const SoftKernels* k = softKernelsAvx2()) return *k;
    if (const SoftKernels* k = softKernelsSse2()) return *k;
    if (const SoftKernels* k = softKernelsNeon()) return *k;
    return kPortable;
}

} // namespace

const SoftKernels* softKernelsPortable() {
    return &kPortable;
}

const SoftKernels& softKernels() {
    // The environment is read on the first call only; changing the variable later has no effect.
    static const SoftKernels& chosen = pick();
    return chosen;
}

const SoftKernels* softKernelsNamed(const char* name) {
    // The null check skips sets that are not available; `name` itself must not be null.
    for (const SoftKernels* k :
         {softKernelsPortable(), softKernelsSse2(), softKernelsAvx2(), softKernelsNeon()})
        if (k && std::strcmp(k->name, name) == 0) return k;
    return nullptr;
}

} // namespace tw
