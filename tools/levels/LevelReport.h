#pragma once
// A level designer's report on one level of a level document: whether the solver clears it
// without a reshuffle (a dealt level: on each of a sample of the game's fair deals), how hard it is,
// what the board holds, its clock and the clock the campaign's pace suggests
// for such a board. tarnwick_levelcheck prints it; the level editor's save dialog shows it.

#include "LevelFile.h"
#include "LevelSolver.h"

#include "board/LevelProof.h"
#include "editor/LevelCheck.h"

#include <json/json.h>

#include <map>
#include <string>

namespace leveltools {

class LevelReport {
public:
    /// The sample tarnwick_levelcheck and the editor's dialog both take, so their figures agree.
    static constexpr int kDeals = 32;
    static constexpr int kLines = 64;
    /// Random lines of play the proof of the board as stored tries as witnesses (LevelSolver).
    static constexpr int kWitnessLines = 64;
    /// Reads level `number` of `doc` and runs the solver on it.
    /// A dealt level (placement 2) is proven on `deals` of the game's fair deals; `lines` lines of
    /// random play measure its difficulty (none when 0), from which the clock is suggested.
    static LevelReport make(const Json::Value& doc, int number,
                            const LevelSolver::Options& options = LevelSolver::Options{}, int deals = kDeals,
                            int lines = kLines);

    /// The report line tarnwick_levelcheck prints for the level.
    std::string line() const;
    /// The level editor's verdict: the solver's answer and the suggested clock.
    LevelVerdict verdict() const;
    /// Makes the level editor's save dialog ask this report (with the default budget, cancellable).
    static void installInEditor();

    Level level;               ///< the level as read
    LevelSolver::Result proof; ///< the solver's answer on the board as stored
    LevelProof::Report check;  ///< the verdict over the game's deals, and the measured difficulty
    Level suggested;           ///< the level with the clock its board suggests
    std::size_t kinds = 0;     ///< distinct fruit ids
    int blocks = 0;            ///< fixed blocks
    std::map<int, int> covers; ///< cover type -> count
};

} // namespace leveltools
