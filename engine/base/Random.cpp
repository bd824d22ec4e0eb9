/*
 * Steps one shared 48-bit state and derives both integer and floating-point draws from it, so each
 * draw of either kind advances the same sequence.
 */
#include "engine/base/Random.h"

namespace tw::random {
namespace {
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
constexpr uint64_t kA = 0x5DEECE66DULL;
constexpr uint64_t kC = 0xB;
uint64_t g_state = 0x1234ABCD330EULL;

uint64_t step() {
    g_state = (kA * g_state + kC) & kMask;
    return g_state;
}
} // namespace

void seed(long value) {
    // Seed 1 gives state 0x1330E.
    g_state = ((static_cast<uint64_t>(value) << 16) | 0x330E) & kMask;
}
long next31() {
    // Dropping 17 of 48 bits leaves 31.
    return static_cast<long>(step() >> 17);
}
double nextDouble() {
    return static_cast<double>(step()) / static_cast<double>(uint64_t(1) << 48);
}
uint64_t state() {
    return g_state;
}

} // namespace tw::random
