// The level clock on its own: what counts as used time through pauses, holds and the countdown.

#include "board/LevelClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using State = LevelClock::State;

// A 60 s level (star times 10, 20, 40) started at t = 100.
LevelClock started() {
    LevelClock c;
    c.reset(60, 10, 20, 40);
    EXPECT_TRUE(c.start(100));
    return c;
}

} // namespace

TEST(LevelClockTest, UsedSecondsLeaveOutPausesAndHolds) {
    struct Case {
        std::string what;
        std::function<void(LevelClock&)> run;
        int used; // at the tick at t = 130
    };
    const std::vector<Case> cases = {
        {"running", [](LevelClock&) {}, 30},
        {"paused 110..115",
         [](LevelClock& c) {
             c.pause(110);
             c.resume(115);
         },
         25},
        {"held 110..120",
         [](LevelClock& c) {
             c.freeze(110);
             c.thaw(120);
         },
         20},
        {"a clock set back in the pause",
         [](LevelClock& c) {
             c.pause(110);
             c.resume(105);
         },
         30},
    };
    for (const Case& k : cases) {
        LevelClock c = started();
        k.run(c);
        ASSERT_EQ(c.state(), State::Running) << k.what;
        EXPECT_FALSE(c.tick(130)) << k.what;
        EXPECT_EQ(c.usedSeconds(), k.used) << k.what;
        EXPECT_EQ(c.secondsLeft(), 60 - k.used) << k.what;
    }
}

TEST(LevelClockTest, ThePauseAndTheCountdownDecideWhenItRuns) {
    LevelClock c;
    c.reset(60, 10, 20, 40);
    EXPECT_EQ(c.usedSeconds(), 60) << "before its first tick the whole time reads as used";
    EXPECT_FALSE(c.freeze(90)) << "the time item holds only a running clock";
    // A pause during the countdown resumes to waiting; the countdown's end during a pause starts
    // the clock only when the pause ends, counting from then.
    ASSERT_TRUE(c.pause(95));
    EXPECT_FALSE(c.resume(97));
    EXPECT_EQ(c.state(), State::Waiting);
    ASSERT_TRUE(c.pause(98));
    EXPECT_FALSE(c.start(100));
    EXPECT_TRUE(c.resume(104));
    EXPECT_FALSE(c.tick(110));
    EXPECT_EQ(c.usedSeconds(), 6);
    // Out of time at the first tick past the level's time; then nothing changes it.
    EXPECT_FALSE(c.tick(164));
    EXPECT_TRUE(c.tick(165));
    EXPECT_EQ(c.secondsLeft(), 0);
    c.end();
    EXPECT_FALSE(c.start(170));
    EXPECT_FALSE(c.pause(170));
    EXPECT_EQ(c.state(), State::Over);
}
