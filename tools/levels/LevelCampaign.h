#pragma once
// The shipped campaign: what each level after the guide's level 1 holds. Boards grow from 4 x 4 to
// 8 x 8 with more fruit kinds, fixed blocks come next, then each cover kind on its own (shell, ice,
// bonus, mystery), then mixes of two, three and all four; from the second map page on most levels
// are dealt at random; the clock gets tighter level by level.

#include "LevelGenerator.h"

#include <string>
#include <vector>

namespace leveltools {

class LevelCampaign {
public:
    static constexpr int kLevels = 126; ///< level 1 (the guide's, kept as stored) and 2..126 generated

    /// The recipe of level `number` (2 and up); past the table the last recipe repeats.
    static LevelRecipe recipe(int number);
    /// The clock of level `number`: the slack over the model player's solve times shrinks from the
    /// first levels to the last.
    static LevelPace pace(int number);
    /// The first levels of the campaign's sections: the first page, then each new mechanic (blocks,
    /// more kinds, each cover kind alone, mixes of two, three and four kinds of cover).
    static const std::vector<int>& sectionStarts();
    /// The board layout called `name` ('o' fruit, '#' block, '.' empty); empty when unknown.
    static std::vector<std::string> layout(const std::string& name);
    /// Every layout name, in the order of the table.
    static std::vector<std::string> layoutNames();
};

} // namespace leveltools
