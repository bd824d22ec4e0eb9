#pragma once
// Turns a list of picture names into a frame animation (frames shown one after the other with a
// fixed delay) that callers wrap in tw::Animate and run on a sprite. No state.

#include "engine/base/ObjectArray.h"
#include "engine/scene/Animation.h"

class AnimationHelper {
public:
    AnimationHelper() = delete;

    /// `names`: BoxedString sprite-frame names already in the frame cache (nothing is loaded).
    /// An autoreleased animation of those frames in order, `delay` seconds each; names that are
    /// unknown or not strings are skipped with a log line. A null array gives an empty animation.
    static tw::Animation* createWithFrameArray(tw::ObjectArray* names, float delay);
    /// `files`: BoxedString PNG paths. Each is decoded into a texture of its own (not cached; the
    /// frame keeps it) and becomes a frame covering the whole texture. Unreadable files are skipped
    /// with a log line. Decodes every file: meant for a few large single pictures.
    static tw::Animation* createWithFileArray(tw::ObjectArray* files, float delay);
};
