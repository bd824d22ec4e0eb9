#pragma once
// The level clock as plain values: the level's time and star times, where the clock stands
// (waiting for the countdown, running, paused, held by the time item, over) and the seconds used,
// in whole seconds of the clock the caller passes in (a pause or a hold does not count). No
// engine: the HUD ticks it every frame and shows it; the board reads it when the level is decided.

#include <algorithm>
#include <cstdint>

class LevelClock {
public:
    enum class State {
        Waiting, ///< made, the countdown has not ended yet
        Running, ///< counting
        Paused,  ///< the pause dialog is open
        Frozen,  ///< the time item holds the clock
        Over,    ///< the level has ended; nothing counts any more
    };

    /// A waiting clock for a level of `time` seconds with the star times 1..3. Until its first
    /// tick the used seconds read as the whole time.
    void reset(int time, int starTime1, int starTime2, int starTime3);

    State state() const { return state_; }
    int levelTime() const { return levelTime_; }
    /// Star time i (1..3); 0 for other indexes.
    int starTime(int i) const { return i >= 1 && i <= 3 ? starTimes_[i - 1] : 0; }
    /// Whole seconds counted as of the last tick.
    int usedSeconds() const { return usedSeconds_; }
    /// Seconds left as of the last tick, 0 once the time has run out.
    int secondsLeft() const { return std::max(0, levelTime_ - usedSeconds_); }

    /// The countdown ended at `now`: the clock runs, or, when a pause or hold began already, will
    /// run once it ends. True when it runs now.
    bool start(int64_t now);
    /// The pause dialog opened at `now` (while running or waiting); false when that changed nothing.
    bool pause(int64_t now);
    /// The pause dialog closed at `now`; true when the clock runs again (it waits when the countdown
    /// had not ended).
    bool resume(int64_t now);
    /// The time item holds a running clock from `now`; false when the clock does not run.
    bool freeze(int64_t now);
    /// Seconds since the hold began.
    int64_t frozenFor(int64_t now) const { return now - freezeStart_; }
    /// The hold ends at `now`; true when the clock runs again.
    bool thaw(int64_t now);
    /// A tick of the running clock at `now`: counts the used seconds; true when the time has run out.
    bool tick(int64_t now);
    /// The level has ended.
    void end() { state_ = State::Over; }

private:
    // Ends a pause or hold (the clock in state `held`) at `now`; true when the clock runs again.
    bool endHold(State held, int64_t now);

    State state_ = State::Waiting;
    int levelTime_ = 0;
    int starTimes_[3] = {0, 0, 0};
    int usedSeconds_ = 0;
    bool started_ = false;
    int64_t startTime_ = 0;
    int64_t holdStart_ = 0;
    int64_t freezeStart_ = 0;
};
