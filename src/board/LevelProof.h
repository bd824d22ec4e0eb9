#pragma once
// The designer's verdict on one level, as tarnwick_levelcheck prints it: is it clearable without a
// reshuffle (for a level dealt at random: on every one of a sample of the game's own fair deals,
// seeded 1..deals), why not, and how hard it is (LevelDifficulty). Reseeds the process generator.

#include "board/BoardTile.h"
#include "board/LevelDifficulty.h"
#include "board/LevelSolver.h"

#include <string>
#include <vector>

class LevelProof {
public:
    struct Report {
        LevelSolver::Verdict verdict = LevelSolver::Verdict::Invalid; ///< of the board as stored
        std::string reason;                                           ///< why not clearable, when known
        bool clearable = false; ///< stored board (placement 1) or every sampled deal (placement 2) proven
        int deals = 0;          ///< game deals tried (placement 2)
        int dealsProven = 0;    ///< of them, proven clearable by the game's check
        int mostTries = 0;      ///< the most tries the game's check took on one of them
        LevelDifficulty::Report difficulty;
    };
    /// Checks the tiles of a level in the document's key order; `dealt` for placement 2. `lines` lines
    /// of play measure the difficulty (none when 0).
    /// `shift`: the level's slide after each pairing (BoardShift), 0 for none.
    static Report check(const std::vector<BoardTile>& tilesInKeyOrder, bool dealt, int deals, int lines,
                        int shift = 0);
    /// The same with the solver's answer on the board as stored already in hand.
    static Report check(const LevelSolver::Result& stored, const std::vector<BoardTile>& tilesInKeyOrder,
                        bool dealt, int deals, int lines, int shift = 0);
    /// "clearable without a reshuffle", "clearable on 32 of 32 game deals", "stuck: <reason>", ...
    static std::string verdictText(const Report& r);
    /// "difficulty 31.2 (dead boards 12% of random lines, 5.1 pairs on offer, ...)".
    static std::string difficultyText(const LevelDifficulty::Report& d);
};
