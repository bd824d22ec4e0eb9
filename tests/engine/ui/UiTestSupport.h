#pragma once
// Helpers of the widget tests: pictures painted in code and written as PNG files, and pixel
// reads from the last headless frame in design coordinates (640x960, one pixel per point).

#include "engine/base/Color.h"
#include "engine/platform/Backends.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace uitest {

inline tw::Image blank(int w, int h, tw::Color4B c = {0, 0, 0, 0}) {
    return tw::Image::filled(w, h, c);
}

/// Fills a rectangle of the picture (pixels, origin top left).
inline void fill(tw::Image& img, int x0, int y0, int w, int h, tw::Color4B c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

/// Writes the picture as a PNG through the installed codec; the path on success.
inline std::string savePng(const tw::Image& img, const std::string& path) {
    tw::ImageCodec* codec = tw::backends().images;
    EXPECT_TRUE(codec && codec->savePng(img, path.c_str())) << path;
    return path;
}

/// The colour of the design-space pixel whose lower-left corner is (x, y).
inline tw::Color4B at(const tw::Image& frame, int x, int y) {
    const uint8_t* p = frame.pixel(x, frame.height - 1 - y);
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(tw::Color4B a, tw::Color4B b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string str(tw::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

} // namespace uitest
