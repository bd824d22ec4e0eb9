#include "board/LevelClock.h"

void LevelClock::reset(int time, int starTime1, int starTime2, int starTime3) {
    *this = LevelClock();
    levelTime_ = time;
    usedSeconds_ = time;
    starTimes_[0] = starTime1;
    starTimes_[1] = starTime2;
    starTimes_[2] = starTime3;
}

bool LevelClock::endHold(State held, int64_t now) {
    if (state_ != held) return false;
    // The start moves on by the hold's length; a clock set back during it leaves the start alone.
    if (holdStart_ <= now) startTime_ += now - holdStart_;
    // A hold that began during the countdown goes back to waiting: the clock has not started yet.
    state_ = started_ ? State::Running : State::Waiting;
    return state_ == State::Running;
}

bool LevelClock::start(int64_t now) {
    if (state_ == State::Over) return false;
    startTime_ = now;
    started_ = true;
    if (state_ == State::Paused || state_ == State::Frozen) {
        // Held already: the hold counts from now and the clock starts when it ends.
        holdStart_ = now;
        return false;
    }
    state_ = State::Running;
    return true;
}

bool LevelClock::pause(int64_t now) {
    if (state_ != State::Running && state_ != State::Waiting) return false;
    holdStart_ = now;
    state_ = State::Paused;
    return true;
}

bool LevelClock::resume(int64_t now) {
    return endHold(State::Paused, now);
}

bool LevelClock::freeze(int64_t now) {
    if (state_ != State::Running) return false;
    holdStart_ = freezeStart_ = now;
    state_ = State::Frozen;
    return true;
}

bool LevelClock::thaw(int64_t now) {
    return endHold(State::Frozen, now);
}

bool LevelClock::tick(int64_t now) {
    const int64_t used = now - startTime_;
    usedSeconds_ = static_cast<int>(used);
    return used > levelTime_;
}
