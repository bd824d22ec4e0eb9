#pragma once
// Lists of numbered sprite-frame names ("lk_0.png", "lk_1.png", ...) for the board's frame animations.

#include "engine/base/ObjectArray.h"
#include "engine/scene/Animation.h"

class FrameNames {
public:
    FrameNames() = delete;

    /// An autoreleased array of BoxedString: `format` (one %d) with 0 .. count - 1.
    static tw::ObjectArray* numbered(const char* format, int count);
    /// The frame animation of those names, `delay` seconds each (unknown frames skipped, logged).
    static tw::Animation* animation(const char* format, int count, float delay);
};
