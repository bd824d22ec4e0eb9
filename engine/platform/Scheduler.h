#pragma once
// Per-frame and delayed calls of member functions. Calls of a paused target wait; a node pauses
// itself while it is off the stage, so nothing of it runs before it is on the stage.

#include "engine/base/Ref.h"

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tw {

using SEL_SCHEDULE = void (Ref::*)(float);
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

class Scheduler {
public:
    /// Calls target->*sel every `interval` seconds (0: every frame), `repeat` more times after the
    /// first (kRepeatForever: until cancelled), the first time after `delay`. Rescheduling an existing
    /// (target, sel) updates its interval and restarts it.
    void schedule(Ref* target, SEL_SCHEDULE sel, float interval, unsigned repeat, float delay, bool paused);
    void unschedule(Ref* target, SEL_SCHEDULE sel);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(Ref* target, SEL_SCHEDULE sel) const;
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;
    /// Advances every timer of an unpaused target by dt seconds, in the order they were scheduled.
    void update(float dt);

private:
    struct Timer {
        Ref* target;
        SEL_SCHEDULE sel;
        float interval;
        unsigned repeat;
        float delay;
        double elapsed;
        unsigned executed;
        bool useDelay;
        bool alive;
    };
    std::vector<std::shared_ptr<Timer>> timers_;
    std::unordered_map<Ref*, bool> paused_;
    bool updating_ = false;
};

} // namespace tw
