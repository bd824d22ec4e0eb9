/*
 * Plain colour values that default to white, opaque where they carry alpha: bytes run from 0 to
 * 255, and 1 is full strength in the float form.
 */
#pragma once
// Byte and float colours.

#include <cstdint>

namespace tw {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    // Derived from == so that the two cannot disagree.
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

namespace colors {
inline constexpr Color3B white{255, 255, 255};
inline constexpr Color3B black{0, 0, 0};
inline constexpr Color3B gray{166, 166, 166};
} // namespace colors

} // namespace tw
