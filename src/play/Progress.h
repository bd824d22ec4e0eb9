#pragma once
// The player's progress over the save: the one way a level's outcome reaches data.json. A won
// play is recorded the frame it is decided (the board cleared), before any banner, and is on disk
// when recordWin returns, so closing or killing the game during the results loses nothing; the
// results screen only shows the outcome it is handed.
//
// Lifetime: a small value over the store it is made with (the shell hands the board one over the
// game's store; a test makes one over its own); the store must outlive it.

#include "play/LevelRecords.h"

class GlobalData;

class Progress {
public:
    explicit Progress(GlobalData& store) : store_(&store) {}

    /// Records a won play of `level` (`stars` 1..3) that took `usedSeconds`: best time, best stars,
    /// the awards the best star count reaches, the next level opened and the coins, in one save that
    /// is written before this returns. `draw` is asked once, only when the third award is granted.
    LevelRecords::Outcome recordWin(int level, int usedSeconds, int stars, const LevelRecords::Draw& draw);
    /// The best star count stored for `level` (0 for none or an unreadable record).
    int bestStars(int level) const;

private:
    GlobalData* store_;
};
