/*
 * Keeps timers in scheduling order and, on each update, adds the frame time to those whose target
 * is not paused, calling the ones that are due. Cancelling marks a timer dead; the list is
 * compacted at once outside an update, or at the end of the running one. Targets are plain
 * pointers that are not retained, so a target must be unscheduled before it is destroyed.
 */
#include "engine/platform/Scheduler.h"

#include <algorithm>

namespace tw {
namespace {
constexpr double kEps = 1e-4; // frame sums of 1/60 s must not miss a deadline by rounding
}

void Scheduler::schedule(Ref* target, SEL_SCHEDULE sel, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!target || !sel) return;
    // The paused argument counts only for a target with no entry yet; a later schedule call keeps
    // the current pause state.
    if (!paused_.count(target)) paused_[target] = paused;
    for (auto& t : timers_) {
        if (t->alive && t->target == target && t->sel == sel) {
            t->interval = interval;
            t->repeat = repeat;
            t->delay = delay;
            t->useDelay = delay > 0.f;
            t->elapsed = 0;
            t->executed = 0;
            return;
        }
    }
    timers_.push_back(
        std::make_shared<Timer>(Timer{target, sel, interval, repeat, delay, 0.0, 0, delay > 0.f, true}));
}

void Scheduler::unschedule(Ref* target, SEL_SCHEDULE sel) {
    for (auto& t : timers_)
        if (t->alive && t->target == target && t->sel == sel) t->alive = false;
    // Erasing during an update would shift the entries that its index loop is still walking.
    if (!updating_)
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->alive; }),
                      timers_.end());
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& t : timers_)
        if (t->target == target) t->alive = false;
    // Forgetting the pause state lets the next schedule call for this target set it anew.
    paused_.erase(target);
    if (!updating_)
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->alive; }),
                      timers_.end());
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->alive = false;
    paused_.clear();
    if (!updating_) timers_.clear();
}

bool Scheduler::isScheduled(Ref* target, SEL_SCHEDULE sel) const {
    for (auto& t : timers_)
        if (t->alive && t->target == target && t->sel == sel) return true;
    return false;
}

void Scheduler::pauseTarget(Ref* target) {
    paused_[target] = true;
}
void Scheduler::resumeTarget(Ref* target) {
    paused_[target] = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto it = paused_.find(target);
    return it != paused_.end() && it->second;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Timers added during this pass start on the next frame.
    std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Holds the timer itself, since a called method may schedule another and make the vector
        // reallocate.
        std::shared_ptr<Timer> t = timers_[i];
        if (!t->alive || isTargetPaused(t->target)) continue;
        t->elapsed += dt;
        bool fire = false;
        float passed = 0;
        if (t->useDelay) {
            // With a delay of 0.5, an elapsed sum of 0.49995 already fires, because the tolerance
            // lifts it to 0.50005.
            if (t->elapsed + kEps >= t->delay) {
                fire = true;
                passed = static_cast<float>(t->elapsed);
                t->useDelay = false;
                t->elapsed = 0;
            }
        } else if (t->elapsed + kEps >= t->interval) {
            fire = true;
            passed = static_cast<float>(t->elapsed);
            t->elapsed = 0;
        }
        if (!fire) continue;
        // executed still counts only earlier calls here: with repeat 2 the calls see 0, 1 and 2,
        // so the third is the last.
        bool last = t->repeat != kRepeatForever && t->executed >= t->repeat;
        ++t->executed;
        if (last) t->alive = false; // a call that reschedules itself creates a fresh timer
        Ref* target = t->target;
        (target->*(t->sel))(passed);
    }
    updating_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->alive; }),
                  timers_.end());
}

} // namespace tw
