#pragma once
// The one clock that game rules counting whole seconds read; tests and headless runs set it.

#include <cstdint>

namespace tw::clock {

/// Current time in whole seconds since the epoch (the system clock unless overridden).
int64_t seconds();
/// Current time in seconds with fraction.
double now();
/// Replaces the system clock with a manual one starting at `t` seconds.
void setManual(double t);
/// Advances the manual clock (no effect on the system clock).
void advance(double dt);
/// Goes back to the system clock.
void useSystem();
bool isManual();

} // namespace tw::clock
