#pragma once
// One scene of every drawing loop (fills, straight, tinted, scaled, filtered, flipped, clipped and
// added copies, triangles) over a noisy background, drawn with a given raster class: the vector
// loops (SSE2 or NEON) and the same source built without them must give the same bytes.

#include "engine/render/SoftRaster.h"

#include <cstdint>
#include <vector>

namespace tw::test {

struct VectorScene {
    static constexpr int kW = 67, kH = 53; // odd sizes: every row ends in the loops' one-pixel tail

    // Texels with alpha 0, 255 and values between, so that every branch of the blend is taken.
    static std::vector<uint8_t> noise(int w, int h, uint32_t seed) {
        std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            px[i] = static_cast<uint8_t>(seed >> 24);
            if (i % 4 == 3 && (seed & 0x300u) == 0) px[i] = 0;
            if (i % 4 == 3 && (seed & 0x300u) == 0x100u) px[i] = 255;
        }
        return px;
    }

    template <class Raster> static std::vector<uint8_t> draw() {
        std::vector<uint8_t> px = noise(kW, kH, 7);
        const std::vector<uint8_t> tex = noise(19, 13, 11), opaque = [] {
            std::vector<uint8_t> t = noise(16, 16, 13);
            for (std::size_t i = 3; i < t.size(); i += 4) t[i] = 255;
            return t;
        }();
        const SoftTexture soft{tex.data(), 19, 13, true, false}, nearest{tex.data(), 19, 13, false, false};
        const SoftTexture solid{opaque.data(), 16, 16, true, true};
        const Color4B plain{255, 255, 255, 255}, tint{200, 120, 255, 170}, faint{90, 250, 30, 60};
        Raster r;
        r.setTarget(SoftTarget{px.data(), kW, kH, kW * 4});
        r.fillRect(3, 2, 60, 20, Color4B{30, 200, 90, 140}, BlendMode::Alpha);
        r.fillRect(5, 30, 66, 50, Color4B{90, 40, 250, 200}, BlendMode::Additive);
        for (BlendMode mode : {BlendMode::Alpha, BlendMode::Additive})
            for (Color4B c : {plain, tint, faint}) {
                r.copyRect(soft, 0, 0, 19, 13, 1, 1, 20, 14, false, false, c, mode);    // straight
                r.copyRect(soft, 2, 1, 15, 11, 22, 3, 61, 40, false, false, c, mode);   // filtered up
                r.copyRect(soft, 0, 0, 19, 13, 30, 35, 39, 41, true, true, c, mode);    // down, flipped
                r.copyRect(nearest, 0, 0, 19, 13, 4, 20, 45, 52, true, false, c, mode); // nearest
                r.copyRect(solid, 0, 0, 16, 16, 40, 10, 56, 26, false, false, c, mode); // opaque
            }
        const PixelRect clip{9, 7, 41, 33};
        r.setClip(&clip);
        r.copyRect(soft, 0, 0, 19, 13, -5, -3, 70, 60, false, true, tint, BlendMode::Alpha);
        r.fillRect(0, 0, kW, kH, Color4B{250, 10, 10, 77}, BlendMode::Alpha);
        r.setClip(nullptr);
        const Vertex a{2, 50, 0, 0, Color4B{255, 0, 0, 200}}, b{60, 45, 1, 0, Color4B{0, 255, 0, 90}},
            c{30, 5, 0.5f, 1, Color4B{0, 0, 255, 255}};
        r.drawTriangle(&soft, a, b, c, BlendMode::Alpha);
        r.drawTriangle(nullptr, a, c, b, BlendMode::Additive);
        return px;
    }
};

/// The scene drawn by the loops built without their vector steps (ScalarSoftRaster.cpp).
std::vector<uint8_t> drawVectorSceneScalar();

} // namespace tw::test
