#include "LevelCampaign.h"

#include <algorithm>

namespace leveltools {

namespace {

struct NamedLayout {
    const char* name;
    std::vector<std::string> rows;
};

// Blocks shape the paths: pillars and a core are obstacles once the board opens up, gates and edge
// blocks keep tiles from the free ring around the board, columns and frames make rooms.
const std::vector<NamedLayout>& layouts() {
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

struct Row {
    const char* layout;
    int kinds, shellPairs, shellSingles, ice, bonus, mystery;
};

// Levels 2.. in order.
const Row kTable[] = {
    // Plain boards growing from 4 x 4 to 8 x 8; fixed blocks from level 7.
    {"4x4", 4, 0, 0, 0, 0, 0},          // 2
    {"4x4", 5, 0, 0, 0, 0, 0},          // 3
    {"6x4", 6, 0, 0, 0, 0, 0},          // 4
    {"6x4", 7, 0, 0, 0, 0, 0},          // 5
    {"6x6", 7, 0, 0, 0, 0, 0},          // 6
    {"6x6 pillars", 8, 0, 0, 0, 0, 0},  // 7
    {"6x6", 8, 0, 0, 0, 0, 0},          // 8
    {"6x6 core", 9, 0, 0, 0, 0, 0},     // 9
    {"8x6", 9, 0, 0, 0, 0, 0},          // 10
    {"8x6 pillars", 10, 0, 0, 0, 0, 0}, // 11
    {"8x6 gates", 10, 0, 0, 0, 0, 0},   // 12
    {"8x8", 10, 0, 0, 0, 0, 0},         // 13
    {"8x8 pillars", 11, 0, 0, 0, 0, 0}, // 14
    {"8x8 octagon", 11, 0, 0, 0, 0, 0}, // 15
    {"8x8 core", 12, 0, 0, 0, 0, 0},    // 16
    {"8x8 window", 12, 0, 0, 0, 0, 0},  // 17
    {"8x8 columns", 12, 0, 0, 0, 0, 0}, // 18
    // Shells alone.
    {"8x8 window", 12, 1, 0, 0, 0, 0},  // 19
    {"8x8 octagon", 12, 2, 0, 0, 0, 0}, // 20
    {"8x8 pillars", 13, 0, 2, 0, 0, 0}, // 21
    {"8x8 core", 13, 2, 2, 0, 0, 0},    // 22
    {"8x8 gates", 13, 3, 2, 0, 0, 0},   // 23
    // Ice alone.
    {"8x8 octagon", 13, 0, 0, 2, 0, 0}, // 24
    {"8x8", 13, 0, 0, 3, 0, 0},         // 25
    {"8x8 pillars", 14, 0, 0, 4, 0, 0}, // 26
    {"8x8 window", 14, 0, 0, 5, 0, 0},  // 27
    {"8x8 columns", 14, 0, 0, 6, 0, 0}, // 28
    // Bonus covers alone.
    {"8x8", 14, 0, 0, 0, 1, 0},           // 29
    {"8x8 octagon", 14, 0, 0, 0, 1, 0},   // 30
    {"8x8 pillars", 15, 0, 0, 0, 2, 0},   // 31
    {"8x8 core", 15, 0, 0, 0, 2, 0},      // 32
    {"8x8 diagonals", 15, 0, 0, 0, 3, 0}, // 33
    // Mystery covers alone.
    {"8x8 window", 15, 0, 0, 0, 0, 2},   // 34
    {"8x8", 15, 0, 0, 0, 0, 4},          // 35
    {"8x8 pillars", 16, 0, 0, 0, 0, 6},  // 36
    {"8x8 edges", 16, 0, 0, 0, 0, 8},    // 37
    {"8x8 columns", 16, 0, 0, 0, 0, 10}, // 38
    // Two kinds of cover.
    {"8x8 octagon", 16, 2, 0, 3, 0, 0},   // 39
    {"8x8 core", 16, 0, 0, 3, 0, 4},      // 40
    {"8x8 edges", 17, 2, 0, 0, 0, 4},     // 41
    {"8x8 pillars", 17, 0, 0, 0, 1, 6},   // 42
    {"8x8 window", 17, 2, 0, 0, 1, 0},    // 43
    {"8x8 diagonals", 17, 0, 0, 4, 1, 0}, // 44
    {"8x8 gates", 17, 1, 2, 4, 0, 0},     // 45
    {"8x8 frame", 17, 0, 0, 4, 0, 6},     // 46
    {"8x8 columns", 18, 2, 0, 0, 0, 8},   // 47
    {"8x8 cross", 18, 0, 0, 3, 2, 0},     // 48
    // Three kinds.
    {"8x8", 18, 2, 0, 4, 0, 6},           // 49
    {"8x8 octagon", 18, 2, 0, 3, 1, 0},   // 50
    {"8x8 edges", 18, 0, 0, 4, 1, 6},     // 51
    {"8x8 pillars", 19, 2, 0, 0, 1, 8},   // 52
    {"8x8 frame", 19, 1, 2, 5, 0, 6},     // 53
    {"8x8 core", 19, 2, 0, 4, 2, 0},      // 54
    {"8x8 diagonals", 19, 0, 0, 5, 1, 8}, // 55
    {"8x8 window", 19, 3, 0, 4, 0, 8},    // 56
    // All four.
    {"8x8", 20, 2, 0, 3, 1, 6},           // 57
    {"8x8 gates", 20, 2, 0, 4, 1, 6},     // 58
    {"8x8 octagon", 20, 2, 0, 4, 1, 8},   // 59
    {"8x8 cross", 20, 2, 0, 4, 2, 6},     // 60
    {"8x8 columns", 21, 3, 0, 4, 1, 8},   // 61
    {"8x8 edges", 21, 3, 0, 5, 1, 8},     // 62
    {"8x8 frame", 21, 3, 0, 5, 2, 8},     // 63
    {"8x8 diagonals", 22, 3, 0, 6, 2, 8}, // 64
    {"8x8 pillars", 22, 4, 0, 6, 2, 10},  // 65
    {"8x8 core", 22, 4, 0, 6, 2, 10},     // 66
};
constexpr int kTableSize = static_cast<int>(sizeof kTable / sizeof kTable[0]);
static_assert(kTableSize == LevelCampaign::kLevels - 1, "one row per generated level");

} // namespace

std::vector<std::string> LevelCampaign::layout(const std::string& name) {
    for (const NamedLayout& l : layouts())
        if (name == l.name) return l.rows;
    return {};
}

std::vector<std::string> LevelCampaign::layoutNames() {
    std::vector<std::string> names;
    for (const NamedLayout& l : layouts()) names.push_back(l.name);
    return names;
}

LevelRecipe LevelCampaign::recipe(int number) {
    const Row& row = kTable[std::clamp(number - 2, 0, kTableSize - 1)];
    LevelRecipe r;
    r.layoutName = row.layout;
    r.layout = layout(row.layout);
    r.kinds = row.kinds;
    r.shellPairs = row.shellPairs;
    r.shellSingles = row.shellSingles;
    r.ice = row.ice;
    r.bonus = row.bonus;
    r.mystery = row.mystery;
    return r;
}

LevelPace LevelCampaign::pace(int number) {
    const double f = std::clamp((number - 2) / double(kLevels - 2), 0.0, 1.0);
    auto lerp = [f](double a, double b) { return a + (b - a) * f; };
    LevelPace p;
    p.secondsPerPairing = lerp(6.0, 3.4);
    p.threeStarPace = lerp(3.5, 2.2);
    p.twoStarPace = lerp(4.6, 2.9);
    return p;
}

} // namespace leveltools
