#pragma once
// The shipped campaign: what each level after the guide's level 1 holds. Boards grow from 4 x 4 to
// 8 x 8 with more fruit kinds, fixed blocks come next, then each cover kind on its own (shell, ice,
// bonus, mystery), then mixes of two, three and all four; the clock gets tighter level by level.

#include "LevelGenerator.h"

#include <string>
#include <vector>

namespace leveltools {

class LevelCampaign {
public:
    static constexpr int kLevels = 66; ///< level 1 (the guide's, kept as stored) and 2..66 generated

    /// The recipe of level `number` (2 and up); past the table the last recipe repeats.
    static LevelRecipe recipe(int number);
    /// The clock of level `number`: from 6 s per pairing (3 stars at 3.5 s) on level 2 down to
    /// 3.4 s (3 stars at 2.2 s) on the last level.
    static LevelPace pace(int number);
    /// The board layout called `name` ('o' fruit, '#' block, '.' empty); empty when unknown.
    static std::vector<std::string> layout(const std::string& name);
    /// Every layout name, in the order of the table.
    static std::vector<std::string> layoutNames();
};

} // namespace leveltools
