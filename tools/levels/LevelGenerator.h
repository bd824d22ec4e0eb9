#pragma once
// Makes levels: deals pairs of fruits over the cells of a layout (fixed blocks where the layout has
// them), proves the board clearable, puts covers on some fruits along the winning line found, and
// keeps the board only if the solver proves it again with its covers (stored layout, placement 1, so
// the proof holds for the board the player gets). Random draws come from the process generator, so a
// seed reproduces a level.

#include "LevelFile.h"
#include "LevelSolver.h"

#include <string>
#include <vector>

namespace leveltools {

/// What one level should hold.
struct LevelRecipe {
    /// Rows of the board, centred on columns and rows 1..8: 'o' a fruit, '#' a fixed block,
    /// anything else an empty cell. At most 8 rows of at most 8 cells.
    std::vector<std::string> layout;
    std::string layoutName; ///< for reports
    int kinds = 6;          ///< different fruits on the board (shelled ones included)
    int shellPairs = 0;     ///< fruits shown by exactly two tiles, both shelled
    /// Fruits shown by three tiles, one of them shelled: its two partners pair with it in turn.
    /// Kept even so the tile count stays even. Never combined with bonus covers: a bonus pick could
    /// take the shelled tile with one partner and strand the other.
    int shellSingles = 0;
    int ice = 0, bonus = 0, mystery = 0; ///< covered fruits of each kind
};

/// Clock of a level: its time limit and the remaining times that win two and three stars.
struct LevelPace {
    double secondsPerPairing = 6; ///< time limit: 20 s plus this per pairing's worth of work
    double threeStarPace = 3;     ///< seconds per pairing that still win three stars
    double twoStarPace = 4.5;     ///< seconds per pairing that still win two stars
};

class LevelGenerator {
public:
    struct Output {
        bool ok = false;
        Level level;
        LevelSolver::Result proof;
        int attempts = 0;           ///< boards drawn
        int stuck = 0, unknown = 0; ///< boards turned down: proven stuck, or out of budget
        long statesSearched = 0;    ///< solver states over all attempts
    };

    /// Draws boards for `recipe` until one is proven clearable (at most maxAttempts), and sets its
    /// clock from `pace`.
    static Output generate(int number, const LevelRecipe& recipe, const LevelPace& pace, int maxAttempts,
                           long maxNodes);
    /// One random board of `recipe`'s fruits, blocks and shells (not checked; no other covers, no clock).
    static Level fill(int number, const LevelRecipe& recipe);
    /// Puts `recipe`'s ice, bonus and mystery covers on plain fruits of `level` along `line`, a winning
    /// line of the board without them: ice only next to a tile that leaves earlier on the line, bonus
    /// covers on tiles among the last to leave. The line stays a winning line (bonus picks aside).
    static void addCovers(Level& level, const std::vector<LevelSolver::Move>& line,
                          const LevelRecipe& recipe);
    /// Sets time and star times: the work is the pairings plus half a pairing per iced or mystery
    /// tile; time = 20 s + work x secondsPerPairing (rounded up to 5 s); a star threshold is the time
    /// left after working at its pace. Always 0 < startime1 < startime2 < startime3 < time.
    static void setClock(Level& level, const LevelPace& pace);
    /// Fruit cells a layout holds ('o').
    static int fruitCells(const std::vector<std::string>& layout);
};

} // namespace leveltools
