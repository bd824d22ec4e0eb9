#pragma once
// How hard a level is, measured by playing it: many lines of play by a player who pairs at random
// among the pairings on offer (the game's own rules through the solver; dealt levels dealt as the
// game deals them, dead boards reshuffled by the game's pair rule). From them: the share of lines
// that meet a dead board, the pairings on offer on average, and the solve time of a model player who
// needs longer to spot a pair the fewer pairs a board offers. The level tools print these figures,
// the level generator steers the campaign by them and sets the star times from the solve times.

#include "board/BoardTile.h"

#include <vector>

class LevelDifficulty {
public:
    struct Report {
        int lines = 0;           ///< lines of play measured
        double deadShare = 0;    ///< share of lines that met a dead board at least once
        double averagePairs = 0; ///< linkable pairings on offer before a pairing, over all pairings
        double reshuffles = 0;   ///< dead boards met per line
        int fruits = 0, blocks = 0;
        int shells = 0, ice = 0, bonus = 0, mystery = 0; ///< covered tiles by kind
        double dealsProven = 1;    ///< dealt levels: share of single deals the game's check proves
        double fastSeconds = 0;    ///< model solve time that a quarter of the lines beat
        double typicalSeconds = 0; ///< median model solve time
        double slowSeconds = 0;    ///< model solve time that nine lines in ten beat
        double score = 0;          ///< the one difficulty figure (see score())
    };

    /// Measures `tilesInKeyOrder` (dealt: placement 2) over `lines` lines of play. Reseeds the process
    /// generator with `seed`, so a seed repeats the figures. `shift`: the level's slide (BoardShift).
    static Report measure(const std::vector<BoardTile>& tilesInKeyOrder, bool dealt, int lines, long seed,
                          int shift = 0);
    /// Seconds the model player needs to spot and tap one pair on a board with `tiles` fruit tiles in
    /// play, `hidden` of them under mystery covers, and `pairs` linkable pairings on offer.
    static double pairSeconds(int tiles, int hidden, int pairs);
    /// Seconds the model player loses to a reshuffle (looking the new board over).
    static constexpr double kReshuffleSeconds = 3.0;
    /// The difficulty figure: 100 x the dead share, plus the model's seconds per pairing beyond the
    /// quickest possible (a full look at each of few pairs), plus the covers' extra work.
    static double score(const Report& r);
};
