/*
 * Matches wanted frames against the frames a run reaches: take saves a frame's pictures as it
 * comes, and reportMissed, called after the run, tells of those past its end.
 */
#include "FrameShots.h"

#include "engine/base/Log.h"

#include <algorithm>

bool FrameShots::take(long k, const std::function<bool(const std::string& path)>& save) {
    bool ok = true;
    for (const auto& [frame, path] : shots_) {
        if (frame != k) continue;
        if (save(path)) {
            written_.push_back(path);
        } else {
            tw::tellLine("tarnwick: cannot save frame %ld as %s", k, path.c_str());
            // No early return here, so the frame's other files are still tried.
            ok = false;
        }
    }
    return ok;
}

bool FrameShots::reportMissed(long lastRun) const {
    bool ok = true;
    for (const auto& [frame, path] : shots_) {
        if (frame <= lastRun) continue;
        tw::tellLine("tarnwick: frame %ld never ran (the run stopped after frame %ld): no %s", frame, lastRun,
                     path.c_str());
        ok = false;
    }
    return ok;
}

long FrameShots::lastFrame() const {
    long last = 0;
    // The pairs come in any order, hence the search.
    for (const auto& s : shots_) last = std::max(last, s.first);
    return last;
}
