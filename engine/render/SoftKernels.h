#pragma once
// The software renderer's row loops, one set per instruction set (portable C++; SSE2 and AVX2 on
// x86; NEON on arm64), picked once for the processor at hand, each set one file filling the same
// table. Every set gives the same pixels as the portable one, bit for bit.
//
// Pixels are 32-bit words, R in the low byte and A in the high one (RGBA bytes on a little-endian
// CPU), straight alpha; "blend" is SDL's software renderer's: source premultiplied, destination kept
// behind it, each product divided by 255 and rounded down.

#include "engine/base/Color.h"

#include <cstdint>

namespace tw {

/// Scaled sampling along one axis: the source index (nearest) or the two neighbours and the weight
/// of the second in 1/256 (linear).
struct SoftTap {
    int i0, i1, w1;
};

struct SoftKernels {
    const char* name;
    /// d[k] = s[k] "blended" over d[k], k < n.
    void (*blendRow)(uint32_t* d, const uint32_t* s, int n);
    /// The same with every source word tinted and faded by `c` first.
    void (*blendTintRow)(uint32_t* d, const uint32_t* s, int n, Color4B c);
    /// Bilinear sampling in two passes, each lerp rounded to nearest: out[k] = src at the column tap
    /// tx[k], the two texels mixed by its weight (1/256 towards the second), then
    /// out[k] = a[k] and b[k] mixed by `w` (1/256 towards b) for two such rows.
    void (*lerpColumns)(uint32_t* out, const uint32_t* src, const SoftTap* tx, int n);
    void (*lerpRows)(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t w);
    /// n pixels of d filled with `c`, blended ("add" when `additive`; c.a > 0).
    void (*fillRow)(uint32_t* d, int n, Color4B c, bool additive);
};

/// The fastest set this processor runs; TW_SOFT_KERNELS=portable|sse2|avx2|neon picks one by name (when
/// the processor runs it) to compare them.
const SoftKernels& softKernels();
/// The set of that name, or null when this build or processor lacks it.
const SoftKernels* softKernelsNamed(const char* name);

// Each instruction set's table; null where the build or the processor lacks it.
const SoftKernels* softKernelsPortable();
const SoftKernels* softKernelsSse2();
const SoftKernels* softKernelsAvx2();
const SoftKernels* softKernelsNeon();

} // namespace tw
