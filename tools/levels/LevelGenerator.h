#pragma once
// Makes levels: deals pairs of fruits over the cells of a layout (fixed blocks where the layout has
// them), proves the board clearable, puts covers on some fruits along the winning line found, and
// keeps the board only if the solver proves it again with its covers (stored layout, placement 1, so
// the proof holds for the board the player gets). Shells and covers go onto the cells of the shape's
// cover pattern first. Random draws come from the process generator, so a seed reproduces a level.

#include "LevelFile.h"
#include "LevelSolver.h"
#include "ShapeLibrary.h"

#include "board/LevelDifficulty.h"

#include <string>
#include <vector>

namespace leveltools {

/// What one level should hold.
struct LevelRecipe {
    /// Rows of the board, centred on columns and rows 1..8: 'o' a fruit, '#' a fixed block,
    /// anything else an empty cell. At most 8 rows of at most 8 cells.
    std::vector<std::string> layout;
    std::string layoutName; ///< for reports
    /// The library shape the layout was drawn from (its block pattern `blockPattern`), whose cover
    /// pattern the shells and covers follow first; none for a layout of its own.
    const Shape* shape = nullptr;
    int blockPattern = 0;
    int kinds = 6;      ///< different fruits on the board (shelled ones included)
    int shellPairs = 0; ///< fruits shown by exactly two tiles, both shelled
    /// Fruits shown by three tiles, one of them shelled: its two partners pair with it in turn.
    /// Kept even so the tile count stays even. Never combined with bonus covers: a bonus pick could
    /// take the shelled tile with one partner and strand the other.
    int shellSingles = 0;
    int ice = 0, bonus = 0, mystery = 0; ///< covered fruits of each kind
    int placement = 1;                   ///< info "type": 2 deals the level at random at each start
    int shift = 0;                       ///< info "shift": the tiles' slide after each pairing
};

/// Clock of a level, from the model player's measured solve times (LevelDifficulty): the time limit
/// leaves room over a slow solve, three stars take a fast one, two stars a typical one.
struct LevelPace {
    double slowSlack = 1.5;    ///< time limit: 10 s plus this times the slow solve time
    double fastSlack = 1.1;    ///< three stars: solved within this times the fast solve time
    double typicalSlack = 1.3; ///< two stars: solved within this times the typical solve time
    /// A new player's first boards: three stars never ask for less than this many seconds a pairing,
    /// and the clock gives at least `clockPerPairing` seconds a pairing.
    double threeStarPerPairing = 2.0;
    double clockPerPairing = 0.0;
};

class LevelGenerator {
public:
    struct Output {
        bool ok = false;
        Level level;
        LevelSolver::Result proof;
        LevelDifficulty::Report difficulty;
        int attempts = 0;           ///< boards drawn
        int stuck = 0, unknown = 0; ///< boards turned down: proven stuck, or out of budget
        long statesSearched = 0;    ///< solver states over all attempts
    };

    /// Draws boards for `recipe` until one is proven clearable (at most maxAttempts; a dealt level on
    /// each of kProofDeals game deals, most of them at the first try), measures it and sets its clock
    /// from `pace`.
    static Output generate(int number, const LevelRecipe& recipe, const LevelPace& pace, int maxAttempts,
                           long maxNodes);
    /// One random board of `recipe`'s fruits, blocks and shells (not checked; no other covers, no clock).
    static Level fill(int number, const LevelRecipe& recipe);
    /// Puts `recipe`'s ice, bonus and mystery covers on plain fruits of `level` along `line`, a winning
    /// line of the board without them: ice only next to a tile that leaves earlier on the line, bonus
    /// covers on tiles among the last to leave. The line stays a winning line (bonus picks aside).
    static void addCovers(Level& level, const std::vector<LevelSolver::Move>& line,
                          const LevelRecipe& recipe);
    /// Sets time and star times from the measured solve times: time = 10 s + slow x slowSlack
    /// (rounded up to 5 s); startime3 = time - fast x fastSlack, startime2 = time - typical x
    /// typicalSlack, startime1 a tenth of the time; thresholds a fifth of the time apart where they
    /// can be. Always 0 < startime1 < startime2 < startime3 < time.
    static void setClock(Level& level, const LevelDifficulty::Report& measured, const LevelPace& pace);
    /// Lines of random play that measure a level.
    static constexpr int kMeasureLines = 32;
    /// Game deals a dealt level must pass, each proven clearable by the game's check.
    static constexpr int kProofDeals = 16;
    /// Moves the tiles of a shifting level to where its first slide would put them, as the game
    /// shows the board from the start.
    static void settle(std::vector<BoardTile>& tiles, int shift);
    /// Fruit cells a layout holds ('o').
    static int fruitCells(const std::vector<std::string>& layout);
};

} // namespace leveltools
