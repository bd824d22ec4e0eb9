#pragma once
// The screen sizes the whole-game benchmarks run at: the design's size, a tall phone and a large
// one (the screen drawn at 1, 2.4 and 3.3 times the design's pixels), one result row each.

#include <benchmark/benchmark.h>

inline void atScreenSizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 960})->Args({1080, 2340})->Args({1440, 3200})->ArgNames({"w", "h"});
}
