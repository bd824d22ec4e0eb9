#pragma once
// A bot that plays the game through its real screens by touches only, as a player would: the
// title, the map (an open level), the start dialog (sometimes buying an item), the board (pairs
// that the game's own link rule joins, a share of deliberate mistakes, items, pauses, and now and
// then a level lost by waiting out the clock), the results screen, the next level and back to the
// map. It reads the screen through the game's PlayDriver and answers only with touch events, which go
// through the host's recorder like a player's, so an autoplayed run can be recorded and replayed.
//
// Its choices come from its own generator seeded once (never the game's), so a headless autoplay
// run repeats exactly.

#include "InputEvent.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>

class BoardView;
class PlayDriver;

struct AutoPlayOptions {
    double mistakes = 0.1;      ///< share of pair attempts that tap a pair the link rule refuses
    double losses = 0.1;        ///< share of levels lost on purpose by waiting out the clock
    double thinkSeconds = 0.75; ///< seconds the bot looks at the board before it taps each pair
    uint64_t seed = 1;          ///< seed of the bot's own choices
};

class AutoPlayer {
public:
    /// What the bot did so far.
    struct Stats {
        long taps = 0, pairs = 0, mistakes = 0, itemsBought = 0, itemsUsed = 0, pauses = 0;
        long levelsWon = 0, levelsLost = 0, levelsStarted = 0, stuck = 0;
    };

    explicit AutoPlayer(AutoPlayOptions options);

    /// Looks at the screen before frame `frame` and delivers the touches the bot makes then;
    /// calls `before` with each event just before it is delivered (the recorder). Returns how many.
    int deliverFrame(long frame, const std::function<void(const InputEvent&)>& before = {});
    const Stats& stats() const { return stats_; }
    /// One line summing up the stats, for the log at the end of a run.
    std::string summary() const;

    /// SIGINT and SIGTERM end an autoplayed run after its current frame, so that it leaves the
    /// way a closed window does (leak checks and the save file included).
    static void stopOnSignals();
    /// Set by those signals.
    static bool stopRequested();

private:
    // Schedules a tap at `at` (down before frame `frame`, up before the next frame).
    void tap(long frame, tw::Point at);
    // One decision from what is on screen; returns frames to wait before the next.
    long decide(long frame);
    long onBoard(long frame, const PlayDriver& d);
    long playPair(long frame, const BoardView& board, bool mistake);
    bool chance(double p);
    // Frames from one pair to the next: the think time.
    long thinkFrames() const;
    int pick(int n);

    AutoPlayOptions opt_;
    std::mt19937_64 rng_;
    std::deque<InputEvent> queue_;
    long nextDecision_ = 1;
    Stats stats_;
    // The board being played: the bot notices a fresh board by its address, by a start dialog
    // before it, or by its results having gone after they were counted.
    const void* board_ = nullptr;
    bool loseThisLevel_ = false;
    bool resultCounted_ = false;
    bool panelLogged_ = false;
    long boardSince_ = 0;
    // Watchdog: a screen that does not change for long gets a tap elsewhere.
    std::string lastScreen_;
    long screenSince_ = 0;
};
