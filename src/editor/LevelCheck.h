#pragma once
// What the level tools' solver says of a level the designer is about to save: whether it can be
// cleared without a reshuffle and the clock it suggests, the figures tarnwick_levelcheck prints.
// The solver lives with the level tools, so the host installs it (setChecker); without one the
// editor shows that no verdict is available.
//
// A check runs on a worker thread of its own, on a copy of the level document, so a board that
// takes the solver long never stops the frames; the dialog polls it once a frame. Runs that must
// repeat frame for frame (headless, recording, replay) set setSynchronous(true): the check then
// runs at once on the main thread. Destroying a check cancels and joins its worker.

#include "engine/base/Ref.h"

#include <atomic>
#include <functional>
#include <json/json.h>
#include <memory>
#include <string>
#include <thread>

/// The solver's answer on one level.
struct LevelVerdict {
    enum class Kind {
        Unavailable, ///< no solver installed
        Clearable,   ///< cleared without a reshuffle, whatever the bonus covers pick
        Stuck,       ///< every line of play runs into a dead board
        Unknown,     ///< the search ran out of its budget (or was cancelled)
        Invalid,     ///< the board cannot be modelled
    };
    Kind kind = Kind::Unavailable;
    std::string reason; ///< why it is not clearable, when known
    /// The clock the solver's pace suggests for the board (seconds, star thresholds rising).
    int time = 0, starTime1 = 0, starTime2 = 0, starTime3 = 0;
    /// The difficulty as tarnwick_levelcheck measures it over lines of random play (measured: lines > 0).
    int lines = 0;
    double difficulty = 0, deadShare = 0;
    double fastSeconds = 0, typicalSeconds = 0, slowSeconds = 0;
    /// The report line tarnwick_levelcheck prints for the level.
    std::string report;
};

class LevelCheck : public tw::Ref {
public:
    /// Checks level `level` of `doc`; polls `cancel` and gives up (Unknown) once it is set.
    using Checker =
        std::function<LevelVerdict(const Json::Value& doc, int level, const std::atomic<bool>& cancel)>;

    /// Installs the solver (the host does, from the level tools); empty: none.
    static void setChecker(Checker checker);
    /// true: checks run on the caller's thread at start (deterministic runs).
    static void setSynchronous(bool on);

    /// Starts checking level `level` of a copy of `doc`; autoreleased.
    static LevelCheck* start(const Json::Value& doc, int level);
    ~LevelCheck() override;

    /// Whether the verdict is in (always true without a solver).
    bool isDone() const;
    /// The verdict; meaningful once isDone().
    const LevelVerdict& verdict() const { return state_->verdict; }

private:
    struct State {
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};
        LevelVerdict verdict;
    };
    template <class U, class... A> friend U* tw::createWith(A&&...);
    LevelCheck() = default;
    bool init(const Json::Value& doc, int level);

    std::shared_ptr<State> state_;
    std::thread worker_;
};
