#pragma once
// Makes levels: fills a centred region of the board with pairs of fruits, blocks and covers as a
// recipe asks, and keeps only boards the solver proves clearable (stored layout, placement 1, so the
// proof holds for the board the player gets). Random draws come from the process generator, so a seed
// reproduces a whole campaign.

#include "LevelFile.h"
#include "LevelSolver.h"

#include <vector>

/// What one level should hold.
struct LevelRecipe {
    int width = 6, height = 6; ///< region of tiles, centred on columns and rows 1..8
    int kinds = 6;             ///< fruit ids 1..kinds
    int blocks = 0;            ///< fixed blocks inside the region
    int shellPairs = 0;        ///< pairs of equal fruits that both wear a shell
    int ice = 0, bonus = 0, mystery = 0;
    int baseTime = 20; ///< seconds, plus secondsPerPairing for every pairing needed
    int secondsPerPairing = 4;
};

class LevelGenerator {
public:
    struct Output {
        bool ok = false;
        Level level;
        LevelSolver::Result proof;
        int attempts = 0;
    };

    /// Draws boards for `recipe` until one is proven clearable (at most maxAttempts).
    static Output generate(int number, const LevelRecipe& recipe, int maxAttempts, long maxNodes);
    /// Recipes of rising difficulty; each cover kind first appears on its own.
    static std::vector<LevelRecipe> campaign(int count);
    /// One random board for `recipe` (not checked).
    static Level draw(int number, const LevelRecipe& recipe);
};
