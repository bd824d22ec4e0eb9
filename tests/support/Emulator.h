#pragma once
// A cross build's tests run under a user-mode emulator (qemu-aarch64), and CTest tells them so with
// TW_EMULATED. There a program cannot start another program of its own architecture (no binfmt
// handler on the build machine), so the tests that run themselves again in a child skip.

#include <cstdlib>

namespace emulator {

inline bool active() {
    const char* e = std::getenv("TW_EMULATED");
    return e && *e;
}

} // namespace emulator
