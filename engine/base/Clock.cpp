/*
 * Answers from a stored time while the manual flag is set and from the system clock otherwise.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace tw::clock {
namespace {
bool g_manual = false;
double g_time = 0.0;
} // namespace

double now() {
    if (g_manual) return g_time;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t seconds() {
    // Floor rounds down before the epoch too: -0.5 gives -1, where a plain cast gives 0.
    return static_cast<int64_t>(std::floor(now()));
}

void setManual(double t) {
    g_manual = true;
    g_time = t;
}

void advance(double dt) {
    if (g_manual) g_time += dt;
}

void useSystem() {
    g_manual = false;
}
bool isManual() {
    return g_manual;
}

} // namespace tw::clock
