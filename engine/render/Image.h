#pragma once
// A decoded picture: tightly packed 8-bit RGBA rows, top row first.

#include "engine/base/Color.h"

#include <cstdint>
#include <vector>

namespace tw {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes: R, G, B, A

    /// A w x h picture with every pixel set to `fill`.
    static Image filled(int w, int h, Color4B fill = Color4B{0, 0, 0, 0}) {
        Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0) *
                        4);
        for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
            img.rgba[i] = fill.r;
            img.rgba[i + 1] = fill.g;
            img.rgba[i + 2] = fill.b;
            img.rgba[i + 3] = fill.a;
        }
        return img;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

} // namespace tw
