#pragma once
// The campaign on one picture for a designer: every level's board as a thumbnail (fruits coloured by
// kind, blocks, the four covers) with its number, shape name, difficulty and clock, one row per map
// page, each section on a tint of its own with its name at its first level.

#include "LevelFile.h"

#include <string>
#include <vector>

namespace leveltools {

class ContactSheet {
public:
    struct Entry {
        Level level;
        std::string shape;   ///< the board's shape name
        std::string section; ///< the campaign section it belongs to
        double difficulty = 0;
    };

    /// Writes the sheet of `entries` (in level order) as a PNG; false with a message on stderr when
    /// it cannot be written.
    static bool write(const std::vector<Entry>& entries, const std::string& path);
    /// Map pages: the first holds six levels, every further one ten.
    static constexpr int kFirstPageLevels = 6;
    static constexpr int kPageLevels = 10;
};

} // namespace leveltools
