/*
 * Describes the generated levels as data: a list of named board layouts and a table with one row
 * per level, starting at level 2. recipe() turns a level number into a row, copies its counts and
 * replaces the layout name with the actual rows. pace() does not use the table but slides three
 * factors along a straight line from the first generated level to the last. The position of a row
 * decides its level number, so the table, the section starts and kLevels have to be changed
 * together.
 */
#include "LevelCampaign.h"

#include <algorithm>

namespace leveltools {

namespace {

// One board shape. The name starts with columns x rows, so "8x6" has six strings of eight
// characters. The strings of a layout are equally long.
struct NamedLayout {
    const char* name;
    // Top row first. '#' marks a fixed block, 'o' is an ordinary cell, and '.' occurs only in the
    // octagon's corners and the window's middle. Each layout is symmetrical from left to right and
    // from top to bottom, and has an even number of 'o' cells: the 8x8 frame has 64 - 12 = 52.
    std::vector<std::string> rows;
};

// Blocks shape the paths: pillars and a core are obstacles once the board opens up, gates and edge
// blocks keep tiles from the free ring around the board, columns and frames make rooms.
const std::vector<NamedLayout>& layouts() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<NamedLayout> kLayouts = {
        {"4x4", {"oooo", "oooo", "oooo", "oooo"}},
        {"6x4", {"oooooo", "oooooo", "oooooo", "oooooo"}},
        {"6x6", {"oooooo", "oooooo", "oooooo", "oooooo", "oooooo", "oooooo"}},
        {"6x6 pillars", {"oooooo", "o#oo#o", "oooooo", "oooooo", "o#oo#o", "oooooo"}},
        {"6x6 core", {"oooooo", "oooooo", "oo##oo", "oo##oo", "oooooo", "oooooo"}},
        {"8x6", {"oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"}},
        {"8x6 pillars", {"oooooooo", "oo#oo#oo", "oooooooo", "oooooooo", "oo#oo#oo", "oooooooo"}},
        {"8x6 gates", {"oooooooo", "oooooooo", "#oo##oo#", "#oo##oo#", "oooooooo", "oooooooo"}},
        {"8x8",
         {"oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo"}},
        {"8x8 pillars",
         {"oooooooo", "oooooooo", "oo#oo#oo", "oooooooo", "oooooooo", "oo#oo#oo", "oooooooo", "oooooooo"}},
        {"8x8 octagon",
         {".oooooo.", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo", ".oooooo."}},
        {"8x8 core",
         {"oooooooo", "oooooooo", "oooooooo", "ooo##ooo", "ooo##ooo", "oooooooo", "oooooooo", "oooooooo"}},
        {"8x8 window",
         {"oooooooo", "oooooooo", "oooooooo", "ooo..ooo", "ooo..ooo", "oooooooo", "oooooooo", "oooooooo"}},
        {"8x8 columns",
         {"oooooooo", "oo#oo#oo", "oo#oo#oo", "oooooooo", "oooooooo", "oo#oo#oo", "oo#oo#oo", "oooooooo"}},
        {"8x8 gates",
         {"oooooooo", "oooooooo", "oooooooo", "#oo##oo#", "#oo##oo#", "oooooooo", "oooooooo", "oooooooo"}},
        {"8x8 diagonals",
         {"oooooooo", "o#oooo#o", "oo#oo#oo", "oooooooo", "oooooooo", "oo#oo#oo", "o#oooo#o", "oooooooo"}},
        {"8x8 edges",
         {"ooo##ooo", "oooooooo", "oooooooo", "#oooooo#", "#oooooo#", "oooooooo", "oooooooo", "ooo##ooo"}},
        {"8x8 frame",
         {"oooooooo", "o##oo##o", "o#oooo#o", "oooooooo", "oooooooo", "o#oooo#o", "o##oo##o", "oooooooo"}},
        {"8x8 cross",
         {"oooooooo", "oooooooo", "ooo##ooo", "oo####oo", "oo####oo", "ooo##ooo", "oooooooo", "oooooooo"}},
    };
    return kLayouts;
}

// One level as written in the table. The fields are filled by position and all but the first are
// plain ints, so two swapped numbers still compile and quietly make a different level.
struct Row {
    // Must match a name in layouts() exactly. The compiler does not check it; a misspelled name
    // leaves the recipe with an empty board.
    const char* layout;
    // The numbers in a row follow this order. Level 71, {"8x8 gates", 15, 1, 2, 4, 0, 0, 2}, has
    // 15 kinds, 1 shell pair, 2 single shells, 4 ice, no bonus or mystery covers, and placement 2.
    // In the table, placement 1 goes with the boards stored as made and 2 with those dealt at
    // random.
    int kinds, shellPairs, shellSingles, ice, bonus, mystery, placement;
};

// Levels 2.. in order. Each new mechanic arrives on an easier board than the one before it (fewer
// fruit kinds, few covers) and on two boards stored as made, then the boards are dealt at random.
const Row kTable[] = {
    // Plain boards growing from 4 x 4 to 8 x 8, stored as made on the first page.
    {"4x4", 4, 0, 0, 0, 0, 0, 1}, // 2
    {"4x4", 5, 0, 0, 0, 0, 0, 1}, // 3
    {"6x4", 6, 0, 0, 0, 0, 0, 1}, // 4
    {"6x4", 7, 0, 0, 0, 0, 0, 1}, // 5
    {"6x6", 7, 0, 0, 0, 0, 0, 1}, // 6
    // From the second page on most levels are dealt at random; fixed blocks arrive.
    {"6x6 pillars", 7, 0, 0, 0, 0, 0, 2},  // 7
    {"6x6", 8, 0, 0, 0, 0, 0, 2},          // 8
    {"6x6 core", 8, 0, 0, 0, 0, 0, 2},     // 9
    {"8x6", 9, 0, 0, 0, 0, 0, 2},          // 10
    {"8x6 pillars", 9, 0, 0, 0, 0, 0, 2},  // 11
    {"8x6 gates", 10, 0, 0, 0, 0, 0, 2},   // 12
    {"8x8", 10, 0, 0, 0, 0, 0, 2},         // 13
    {"8x8 pillars", 11, 0, 0, 0, 0, 0, 2}, // 14
    {"8x8 octagon", 11, 0, 0, 0, 0, 0, 2}, // 15
    {"8x8 core", 12, 0, 0, 0, 0, 0, 2},    // 16
    {"8x8 window", 12, 0, 0, 0, 0, 0, 2},  // 17
    {"8x8 columns", 12, 0, 0, 0, 0, 0, 2}, // 18
    // Full boards with more fruit kinds and obstacles.
    {"8x8 diagonals", 13, 0, 0, 0, 0, 0, 2}, // 19
    {"8x8 edges", 13, 0, 0, 0, 0, 0, 2},     // 20
    {"8x8 gates", 14, 0, 0, 0, 0, 0, 2},     // 21
    {"8x8 frame", 14, 0, 0, 0, 0, 0, 2},     // 22
    {"8x8 cross", 14, 0, 0, 0, 0, 0, 2},     // 23
    {"8x8 columns", 15, 0, 0, 0, 0, 0, 2},   // 24
    {"8x8 diagonals", 15, 0, 0, 0, 0, 0, 2}, // 25
    {"8x8 frame", 16, 0, 0, 0, 0, 0, 2},     // 26
    // Shells alone (a dip: fewer kinds while the cover is new).
    {"8x8 window", 11, 1, 0, 0, 0, 0, 1},  // 27
    {"8x8 octagon", 11, 2, 0, 0, 0, 0, 1}, // 28
    {"8x8", 12, 2, 0, 0, 0, 0, 2},         // 29
    {"8x8 pillars", 12, 0, 2, 0, 0, 0, 2}, // 30
    {"8x8 core", 13, 2, 2, 0, 0, 0, 2},    // 31
    {"8x8 gates", 13, 3, 0, 0, 0, 0, 2},   // 32
    {"8x8 edges", 14, 3, 2, 0, 0, 0, 2},   // 33
    {"8x8 columns", 14, 4, 0, 0, 0, 0, 2}, // 34
    {"8x8 frame", 15, 3, 2, 0, 0, 0, 2},   // 35
    {"8x8 cross", 15, 4, 2, 0, 0, 0, 2},   // 36
    // Ice alone.
    {"8x8 octagon", 11, 0, 0, 2, 0, 0, 1},   // 37
    {"8x8", 11, 0, 0, 3, 0, 0, 1},           // 38
    {"8x8 pillars", 12, 0, 0, 3, 0, 0, 2},   // 39
    {"8x8 window", 12, 0, 0, 4, 0, 0, 2},    // 40
    {"8x8 columns", 13, 0, 0, 4, 0, 0, 2},   // 41
    {"8x8 core", 13, 0, 0, 5, 0, 0, 2},      // 42
    {"8x8 diagonals", 14, 0, 0, 5, 0, 0, 2}, // 43
    {"8x8 gates", 14, 0, 0, 6, 0, 0, 2},     // 44
    {"8x8 edges", 15, 0, 0, 6, 0, 0, 2},     // 45
    {"8x8 frame", 15, 0, 0, 6, 0, 0, 2},     // 46
    // Bonus covers alone.
    {"8x8", 12, 0, 0, 0, 1, 0, 1},           // 47
    {"8x8 octagon", 12, 0, 0, 0, 1, 0, 1},   // 48
    {"8x8 pillars", 13, 0, 0, 0, 2, 0, 2},   // 49
    {"8x8 core", 13, 0, 0, 0, 2, 0, 2},      // 50
    {"8x8 diagonals", 14, 0, 0, 0, 2, 0, 2}, // 51
    {"8x8 columns", 14, 0, 0, 0, 3, 0, 2},   // 52
    {"8x8 edges", 15, 0, 0, 0, 3, 0, 2},     // 53
    {"8x8 frame", 16, 0, 0, 0, 3, 0, 2},     // 54
    // Mystery covers alone.
    {"8x8 window", 12, 0, 0, 0, 0, 2, 1},     // 55
    {"8x8", 12, 0, 0, 0, 0, 4, 1},            // 56
    {"8x8 pillars", 13, 0, 0, 0, 0, 4, 2},    // 57
    {"8x8 edges", 13, 0, 0, 0, 0, 6, 2},      // 58
    {"8x8 columns", 14, 0, 0, 0, 0, 6, 2},    // 59
    {"8x8 octagon", 14, 0, 0, 0, 0, 8, 2},    // 60
    {"8x8 gates", 15, 0, 0, 0, 0, 8, 2},      // 61
    {"8x8 diagonals", 15, 0, 0, 0, 0, 10, 2}, // 62
    {"8x8 cross", 16, 0, 0, 0, 0, 10, 2},     // 63
    {"8x8 frame", 16, 0, 0, 0, 0, 12, 2},     // 64
    // Two kinds of cover.
    {"8x8 octagon", 13, 2, 0, 3, 0, 0, 1},   // 65
    {"8x8 core", 13, 0, 0, 3, 0, 4, 1},      // 66
    {"8x8 edges", 14, 2, 0, 0, 0, 4, 2},     // 67
    {"8x8 pillars", 14, 0, 0, 0, 1, 6, 2},   // 68
    {"8x8 window", 14, 2, 0, 0, 1, 0, 2},    // 69
    {"8x8 diagonals", 15, 0, 0, 4, 1, 0, 2}, // 70
    {"8x8 gates", 15, 1, 2, 4, 0, 0, 2},     // 71
    {"8x8 frame", 15, 0, 0, 4, 0, 6, 2},     // 72
    {"8x8 columns", 15, 2, 0, 0, 0, 8, 2},   // 73
    {"8x8 cross", 16, 0, 0, 3, 2, 0, 2},     // 74
    {"8x8", 16, 3, 0, 4, 0, 0, 2},           // 75
    {"8x8 octagon", 16, 0, 0, 5, 0, 6, 2},   // 76
    {"8x8 edges", 16, 3, 0, 0, 0, 8, 2},     // 77
    {"8x8 pillars", 17, 0, 0, 0, 2, 8, 2},   // 78
    {"8x8 core", 17, 3, 0, 0, 1, 0, 2},      // 79
    {"8x8 diagonals", 17, 0, 0, 5, 2, 0, 2}, // 80
    {"8x8 gates", 17, 2, 2, 5, 0, 0, 2},     // 81
    {"8x8 frame", 18, 0, 0, 5, 0, 8, 2},     // 82
    {"8x8 columns", 18, 3, 0, 0, 0, 10, 2},  // 83
    {"8x8 cross", 18, 0, 0, 4, 2, 0, 2},     // 84
    // Three kinds of cover.
    {"8x8", 14, 2, 0, 3, 0, 4, 1},           // 85
    {"8x8 octagon", 14, 2, 0, 3, 1, 0, 1},   // 86
    {"8x8 edges", 15, 0, 0, 4, 1, 6, 2},     // 87
    {"8x8 pillars", 15, 2, 0, 0, 1, 6, 2},   // 88
    {"8x8 frame", 15, 1, 2, 4, 0, 6, 2},     // 89
    {"8x8 core", 16, 2, 0, 4, 1, 0, 2},      // 90
    {"8x8 diagonals", 16, 0, 0, 5, 1, 8, 2}, // 91
    {"8x8 window", 16, 3, 0, 4, 0, 8, 2},    // 92
    {"8x8 gates", 17, 2, 0, 4, 1, 0, 2},     // 93
    {"8x8 columns", 17, 3, 0, 0, 1, 8, 2},   // 94
    {"8x8", 17, 3, 0, 4, 0, 8, 2},           // 95
    {"8x8 octagon", 17, 2, 0, 5, 1, 0, 2},   // 96
    {"8x8 edges", 18, 0, 0, 5, 2, 8, 2},     // 97
    {"8x8 pillars", 18, 3, 0, 0, 2, 8, 2},   // 98
    {"8x8 frame", 18, 2, 2, 5, 0, 8, 2},     // 99
    {"8x8 core", 19, 3, 0, 5, 2, 0, 2},      // 100
    {"8x8 diagonals", 19, 0, 0, 6, 2, 8, 2}, // 101
    {"8x8 window", 19, 4, 0, 5, 0, 8, 2},    // 102
    {"8x8 cross", 19, 3, 0, 5, 2, 0, 2},     // 103
    {"8x8 columns", 20, 4, 0, 0, 2, 10, 2},  // 104
    // All four kinds of cover.
    {"8x8", 16, 2, 0, 3, 1, 6, 1},            // 105
    {"8x8 gates", 16, 2, 0, 4, 1, 6, 1},      // 106
    {"8x8 octagon", 17, 2, 0, 4, 1, 8, 2},    // 107
    {"8x8 cross", 17, 2, 0, 4, 2, 6, 2},      // 108
    {"8x8 columns", 18, 3, 0, 4, 1, 8, 2},    // 109
    {"8x8 edges", 18, 3, 0, 5, 1, 8, 2},      // 110
    {"8x8 frame", 18, 3, 0, 5, 2, 8, 2},      // 111
    {"8x8 diagonals", 19, 3, 0, 5, 2, 8, 2},  // 112
    {"8x8 pillars", 19, 3, 0, 5, 2, 10, 2},   // 113
    {"8x8 core", 19, 4, 0, 5, 2, 10, 2},      // 114
    {"8x8 window", 20, 3, 0, 6, 2, 8, 2},     // 115
    {"8x8", 20, 4, 0, 5, 2, 10, 2},           // 116
    {"8x8 gates", 20, 4, 0, 6, 2, 10, 2},     // 117
    {"8x8 octagon", 21, 3, 0, 6, 2, 10, 2},   // 118
    {"8x8 cross", 21, 4, 0, 6, 2, 10, 2},     // 119
    {"8x8 columns", 21, 4, 0, 6, 2, 10, 2},   // 120
    {"8x8 edges", 22, 4, 0, 6, 2, 10, 2},     // 121
    {"8x8 frame", 22, 4, 0, 6, 2, 10, 2},     // 122
    {"8x8 diagonals", 22, 4, 0, 6, 2, 10, 2}, // 123
    {"8x8 pillars", 22, 4, 0, 6, 2, 12, 2},   // 124
    {"8x8 core", 22, 4, 0, 6, 2, 12, 2},      // 125
    {"8x8 window", 22, 4, 0, 6, 2, 12, 2},    // 126
};
// Counted from the array itself, so a new row is included without further edits.
constexpr int kTableSize = static_cast<int>(sizeof kTable / sizeof kTable[0]);
// Level 1 has no row, hence the minus one: 125 rows belong to levels 2 to 126. Adding or removing
// a row without changing kLevels stops the build. The check covers the number of rows only, not
// their order or the level numbers written beside them.
static_assert(kTableSize == LevelCampaign::kLevels - 1, "one row per generated level");

} // namespace

// The first level of each group in the table, in rising order, where a group is a run of rows
// under one heading comment.
const std::vector<int>& LevelCampaign::sectionStarts() {
    // Kept by hand and not derived from the table. One more row among the ice levels, which start
    // at 37, would move the bonus levels from 47 to 48, and every later start would need the same
    // step.
    static const std::vector<int> kStarts = {2, 7, 19, 27, 37, 47, 55, 65, 85, 105};
    return kStarts;
}

// Returns a copy of the rows, so the caller may change it without touching the shared list.
std::vector<std::string> LevelCampaign::layout(const std::string& name) {
    // A plain search from the front; with two layouts of the same name the first would win.
    for (const NamedLayout& l : layouts())
        if (name == l.name) return l.rows;
    // An unknown name is not reported as an error. The caller recognises it by the empty result.
    return {};
}

// The names come in the order of the list, and each of them is accepted by layout().
std::vector<std::string> LevelCampaign::layoutNames() {
    std::vector<std::string> names;
    for (const NamedLayout& l : layouts()) names.push_back(l.name);
    return names;
}

LevelRecipe LevelCampaign::recipe(int number) {
    // Level 2 is row 0, so level 27 reads row 25: "8x8 window" with 11 kinds and one shell pair.
    // Numbers outside the campaign do not fail but take the nearest end: 1 or less gives the first
    // row, and anything above 126 gives the last.
    const Row& row = kTable[std::clamp(number - 2, 0, kTableSize - 1)];
    LevelRecipe r;
    // The name is stored beside the rows it stands for, so a user of the recipe can show the name
    // without searching for it.
    r.layoutName = row.layout;
    // Resolved here, so whoever receives the recipe gets the finished board and needs no second
    // lookup.
    r.layout = layout(row.layout);
    r.kinds = row.kinds;
    r.shellPairs = row.shellPairs;
    r.shellSingles = row.shellSingles;
    r.ice = row.ice;
    r.bonus = row.bonus;
    r.mystery = row.mystery;
    r.placement = row.placement;
    return r;
}

// The three factors shrink as the level number grows, so later levels get less slack. Covers and
// fruit kinds play no part, only the number does.
LevelPace LevelCampaign::pace(int number) {
    // Runs from 0 at level 2 to 1 at level kLevels and is clamped outside that range. The cast to
    // double matters: with whole numbers the division would give 0 for every level before the
    // last.
    const double f = std::clamp((number - 2) / double(kLevels - 2), 0.0, 1.0);
    // Returns a at the first generated level and b at the last.
    auto lerp = [f](double a, double b) { return a + (b - a) * f; };
    LevelPace p;
    // Halfway, at level 64, f is 62 / 124 = 0.5, which gives 1.5 for slow, 1.15 for fast and 1.3
    // for typical. Fast is below typical and typical below slow at both ends, and since all three
    // change in a straight line, that order holds for every level. New end values should keep it.
    p.slowSlack = lerp(1.8, 1.2);
    p.fastSlack = lerp(1.3, 1.0);
    p.typicalSlack = lerp(1.5, 1.1);
    return p;
}

} // namespace leveltools
