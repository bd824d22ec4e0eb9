#pragma once
// The generator's pseudo-random numbers: a 32-bit linear congruential sequence. Each picture or
// sound seeds its own, so every build draws the same speckles, sparkles and noise.

#include <cstdint>

namespace assetgen {

class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    // The next number in [0, 1), with 24 bits of resolution.
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.0;
    }
    // The next number in [-1, 1), for noise around zero.
    double nextSigned() { return next() * 2 - 1; }

private:
    uint32_t s_;
};

} // namespace assetgen
