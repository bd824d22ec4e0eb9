#pragma once
// One input of a run as the host records and replays it: a touch phase, the back key, another
// key, the mouse wheel, or the window going to the background and coming back, with the frame
// before which it arrived.

#include "engine/base/Geometry.h"

enum class InputKind {
    Began,      // touch `id` went down at `at`
    Moved,      // touch `id` moved to `at`
    Ended,      // touch `id` was lifted at `at`
    Cancelled,  // touch `id` was cancelled at `at`
    Back,       // the back key
    Background, // the application went to the background
    Foreground, // ... and came back
    Key,        // key `id` (tw::KeyPress::packed()) with the pointer at `at`
    Wheel,      // the mouse wheel turned `id` notches (up positive) with the pointer at `at`
};

struct InputEvent {
    long frame = 1; // delivered just before this frame runs (the first frame of a run is 1)
    InputKind kind = InputKind::Back;
    int id = 0;   // touch id: 0 the mouse, 1 and up fingers; the key; the wheel's notches
    tw::Point at; // design point, y up (touches, and the pointer of a key or the wheel)

    /// Whether the kind carries a touch id and a point.
    bool isTouch() const {
        return kind == InputKind::Began || kind == InputKind::Moved || kind == InputKind::Ended ||
               kind == InputKind::Cancelled;
    }
    /// Whether the kind carries an id and a point (touches, keys, the wheel).
    bool hasPoint() const { return isTouch() || kind == InputKind::Key || kind == InputKind::Wheel; }
    bool operator==(const InputEvent& o) const {
        return frame == o.frame && kind == o.kind &&
               (!hasPoint() || (id == o.id && at.x == o.at.x && at.y == o.at.y));
    }
};
