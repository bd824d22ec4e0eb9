#pragma once
// A level designer's report on one level of a level document: whether the solver clears it
// without a reshuffle, what the board holds, its clock and the clock the campaign's pace suggests
// for such a board. tarnwick_levelcheck prints it; the level editor's save dialog shows it.

#include "LevelFile.h"
#include "LevelSolver.h"

#include "editor/LevelCheck.h"

#include <json/json.h>

#include <map>
#include <string>

namespace leveltools {

class LevelReport {
public:
    /// Reads level `number` of `doc` and runs the solver on it.
    static LevelReport make(const Json::Value& doc, int number,
                            const LevelSolver::Options& options = LevelSolver::Options{});

    /// The report line tarnwick_levelcheck prints for the level.
    std::string line() const;
    /// The level editor's verdict: the solver's answer and the suggested clock.
    LevelVerdict verdict() const;
    /// Makes the level editor's save dialog ask this report (with the default budget, cancellable).
    static void installInEditor();

    Level level;               ///< the level as read
    LevelSolver::Result proof; ///< the solver's answer
    Level suggested;           ///< the level with the clock its board suggests
    std::size_t kinds = 0;     ///< distinct fruit ids
    int blocks = 0;            ///< fixed blocks
    std::map<int, int> covers; ///< cover type -> count
};

} // namespace leveltools
