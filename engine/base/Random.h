#pragma once
// The process's 48-bit linear congruential generator (the classic drand48 family), so that
// a given seed deals the same boards on every platform.

#include <cstdint>

namespace tw::random {

/// Seeds the generator: state = (seed << 16) | 0x330E.
void seed(long value);
/// Next non-negative 31-bit draw.
long next31();
/// Next double in [0, 1).
double nextDouble();
/// Raw 48-bit state, for tests and replays.
uint64_t state();

} // namespace tw::random
