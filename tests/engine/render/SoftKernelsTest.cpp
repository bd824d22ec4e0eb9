// Every instruction set's row loops give the portable loops' pixels bit for bit, over rows long and
// short enough to reach both the wide loops and their tails.

#include "engine/render/SoftKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tw;

namespace {

// Words whose alpha is often 0 or 255 (the loops' shortcuts) and otherwise anything.
std::vector<uint32_t> randomWords(std::mt19937& rng, int n) {
    std::vector<uint32_t> v(static_cast<std::size_t>(n));
    for (uint32_t& w : v) {
        // The mask clears the alpha byte so that the OR below can set it: a pick of 0 gives alpha
        // 0, 1 gives 255, and 2 or 3 draw any byte. About half the words therefore reach a
        // shortcut.
        w = rng() & 0x00FFFFFFu;
        const uint32_t pick = rng() % 4;
        w |= (pick == 0 ? 0u : pick == 1 ? 255u : rng() & 0xFFu) << 24;
    }
    return v;
}

} // namespace

TEST(SoftKernelsTest, EverySetMatchesThePortableLoops) {
    const SoftKernels& ref = *softKernelsPortable();
    std::vector<const SoftKernels*> sets;
    // A name this build lacks gives null and is passed over, so only the sets present are
    // compared.
    for (const char* name : {"sse2", "avx2", "neon"})
        if (const SoftKernels* k = softKernelsNamed(name)) sets.push_back(k);
    if (sets.empty()) GTEST_SKIP() << "this build has the portable loops only";
    // The fixed seed repeats the same inputs on every run; adding or reordering a draw changes all
    // the later ones.
    std::mt19937 rng(7);
    for (const SoftKernels* k : sets) {
        SCOPED_TRACE(k->name);
        // Lengths on both sides of 4, 8 and 16 leave different tails: 17 is 16 + 1, 15 is 8 + 7.
        // With 0 the vectors are empty, so a loop must touch no pixel.
        for (int n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 33, 100}) {
            SCOPED_TRACE(n);
            const std::vector<uint32_t> src = randomWords(rng, n), dst = randomWords(rng, n);
            // Braces evaluate left to right, which fixes the order of the four draws. The OR with
            // 1 keeps the tint's alpha odd, so it is never 0.
            const Color4B tint{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                               static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng() | 1)};
            // The row loops write over their destination, so each side starts from its own copy of
            // dst.
            std::vector<uint32_t> a = dst, b = dst;
            ref.blendRow(a.data(), src.data(), n);
            k->blendRow(b.data(), src.data(), n);
            EXPECT_EQ(a, b) << "blend";
            a = dst, b = dst;
            ref.blendTintRow(a.data(), src.data(), n, tint);
            k->blendTintRow(b.data(), src.data(), n, tint);
            EXPECT_EQ(a, b) << "tinted blend";
            for (bool additive : {false, true})
                for (uint8_t alpha : {uint8_t(255), tint.a}) {
                    a = dst, b = dst;
                    const Color4B fill{tint.r, tint.g, tint.b, alpha};
                    ref.fillRow(a.data(), n, fill, additive);
                    k->fillRow(b.data(), n, fill, additive);
                    EXPECT_EQ(a, b) << "fill, additive " << additive << ", alpha " << int(alpha);
                }
            // A texel row of 40, sampled at taps that reach both ends (the last one twice).
            const std::vector<uint32_t> row = randomWords(rng, 40);
            std::vector<SoftTap> taps(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const int i0 = static_cast<int>(rng() % 40);
                // For i0 = 39 the second index stays 39 instead of reading past the row. The
                // weight runs from 0 to 256 inclusive, hence the modulus 257.
                taps[static_cast<std::size_t>(i)] = {i0, std::min(i0 + 1, 39), static_cast<int>(rng() % 257)};
            }
            std::vector<uint32_t> outA(static_cast<std::size_t>(n)), outB(static_cast<std::size_t>(n));
            ref.lerpColumns(outA.data(), row.data(), taps.data(), n);
            k->lerpColumns(outB.data(), row.data(), taps.data(), n);
            EXPECT_EQ(outA, outB) << "columns";
            const uint32_t w = rng() % 257;
            // Here src and dst are both inputs, blended by one weight for the whole row.
            ref.lerpRows(outA.data(), src.data(), dst.data(), n, w);
            k->lerpRows(outB.data(), src.data(), dst.data(), n, w);
            EXPECT_EQ(outA, outB) << "rows";
        }
    }
}
