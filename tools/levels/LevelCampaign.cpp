#include "LevelCampaign.h"

#include <algorithm>
#include <cmath>

namespace leveltools {

namespace {

// Each section brings one mechanic on boards of its own family; where a new mechanic arrives the
// boards get easier again (fewer fruit kinds, few covers) and its first two are stored as made.
// clang-format off
// name, family, levels, stored introductions, block patterns, fruit kinds first..last, covers on the
// first and last boards (shell pairs, shelled singles, ice, bonus, mystery), cover mixes, stored every,
// directions the tiles slide in.
const std::vector<CampaignSection> kSections = {
    {"small plain boards", "small", 5, 5, {0}, 4, 7, {}, {}, {}, 0, {}},
    {"fixed blocks", "rooms", 20, 0, {1, 2}, 6, 10, {}, {}, {}, 0, {}},
    {"more fruit kinds", "letters", 14, 0, {0, 1}, 10, 14, {}, {}, {}, 0, {}},
    {"shells", "stars", 20, 2, {0, 1, 2}, 9, 12, {1, 0, 0, 0, 0}, {3, 2, 0, 0, 0}, {}, 5, {}},
    {"ice", "rings", 20, 2, {0, 1, 2}, 13, 18, {0, 0, 3, 0, 0}, {0, 0, 9, 0, 0}, {}, 5, {}},
    {"bonus covers", "hearts", 16, 2, {0, 1, 2}, 14, 19, {0, 0, 0, 1, 0}, {0, 0, 0, 3, 0}, {}, 5, {}},
    {"mystery covers", "things", 20, 2, {0, 1, 2}, 15, 20, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 14}, {}, 5, {}},
    {"two kinds of cover", "islands", 24, 2, {0, 1, 2}, 15, 21, {2, 0, 3, 1, 4}, {3, 2, 5, 2, 10},
     {"si", "im", "sm", "bm", "sb", "ib"}, 5, {}},
    {"three kinds of cover", "patterns", 30, 2, {0, 1, 2}, 17, 23, {2, 0, 3, 1, 4}, {4, 2, 6, 2, 10},
     {"sim", "sib", "ibm", "sbm"}, 5, {}},
    {"all four kinds of cover", "stairs", 30, 2, {0, 1, 2}, 19, 24, {2, 0, 3, 1, 6}, {4, 0, 6, 2, 12},
     {"sibm"}, 5, {}},
    {"tiles slide down", "falls", 2, 2, {0, 1}, 4, 5, {}, {}, {}, 0, {1}},
    {"tiles slide up", "rises", 2, 2, {0, 1}, 4, 5, {}, {}, {}, 0, {2}},
    {"tiles slide left", "leftward", 2, 2, {0, 1}, 5, 6, {}, {}, {}, 0, {3}},
    {"tiles slide right", "rightward", 2, 2, {0, 1}, 5, 6, {}, {}, {}, 0, {4}},
    {"tiles slide to the middle row", "middle rows", 2, 2, {0, 1}, 5, 6, {}, {}, {}, 0, {5}},
    {"tiles slide to the middle column", "middle columns", 2, 2, {0, 1}, 5, 6, {}, {}, {}, 0, {6}},
    {"sliding tiles with covers", "currents", 20, 2, {0, 1, 2}, 7, 12, {1, 0, 1, 0, 2}, {2, 0, 3, 1, 6},
     {"sm", "im", "bm", "si"}, 5, {1, 3, 2, 4, 5, 6}},
};
// clang-format on

constexpr int kFirstLevel = 2; // level 1 is the guide's

int lerp(int a, int b, double f) {
    return static_cast<int>(std::lround(a + (b - a) * f));
}

// The boards of a section in the order its levels take them: every shape with the first block
// pattern, then every shape with the next one, so a shape comes back only after the whole family.
std::vector<std::pair<const Shape*, int>> boardsOf(const CampaignSection& section) {
    std::vector<std::pair<const Shape*, int>> boards;
    for (int pattern : section.blockPatterns)
        for (const Shape* shape : ShapeLibrary::family(section.family))
            if (ShapeLibrary::blockPatterns(*shape) >= pattern) boards.emplace_back(shape, pattern);
    return boards;
}

} // namespace

const std::vector<CampaignSection>& LevelCampaign::sections() {
    return kSections;
}

const std::vector<int>& LevelCampaign::sectionStarts() {
    static const std::vector<int> kStarts = [] {
        std::vector<int> starts;
        int first = kFirstLevel;
        for (const CampaignSection& s : kSections) {
            starts.push_back(first);
            first += s.levels;
        }
        return starts;
    }();
    return kStarts;
}

const CampaignSection& LevelCampaign::sectionOf(int number) {
    const std::vector<int>& starts = sectionStarts();
    std::size_t i = 0;
    while (i + 1 < starts.size() && number >= starts[i + 1]) ++i;
    return kSections[i];
}

bool LevelCampaign::introduces(int number) {
    const CampaignSection& section = sectionOf(number);
    const int start = sectionStarts()[static_cast<std::size_t>(&section - kSections.data())];
    return number >= start && number - start < section.stored;
}

std::vector<std::string> LevelCampaign::layout(const std::string& name) {
    for (const CampaignSection& section : kSections)
        for (const auto& [shape, pattern] : boardsOf(section))
            if (ShapeLibrary::layoutName(*shape, pattern) == name)
                return ShapeLibrary::layout(*shape, pattern);
    for (const Shape& shape : ShapeLibrary::all())
        for (int pattern = 0; pattern <= ShapeLibrary::blockPatterns(shape); ++pattern)
            if (ShapeLibrary::layoutName(shape, pattern) == name) return ShapeLibrary::layout(shape, pattern);
    return {};
}

std::vector<std::string> LevelCampaign::layoutNames() {
    std::vector<std::string> names;
    for (int number = kFirstLevel; number <= kLevels; ++number) names.push_back(recipe(number).layoutName);
    return names;
}

LevelRecipe LevelCampaign::recipe(int number) {
    const std::vector<int>& starts = sectionStarts();
    number = std::clamp(number, kFirstLevel, kLevels);
    const CampaignSection& section = sectionOf(number);
    const std::size_t index = static_cast<std::size_t>(&section - kSections.data());
    const int k = number - starts[index];
    const double f = section.levels > 1 ? k / double(section.levels - 1) : 0.0;

    const std::vector<std::pair<const Shape*, int>> boards = boardsOf(section);
    const auto& [shape, pattern] = boards[static_cast<std::size_t>(k) % boards.size()];
    LevelRecipe r;
    r.shape = shape;
    r.blockPattern = pattern;
    r.layoutName = ShapeLibrary::layoutName(*shape, pattern);
    r.layout = ShapeLibrary::layout(*shape, pattern);
    const bool shown = section.storedEvery > 0 && k >= section.stored &&
                       (k - section.stored) % section.storedEvery == section.storedEvery - 1;
    r.placement = k < section.stored || shown ? 1 : 2;
    r.kinds = lerp(section.kindsFrom, section.kindsTo, f);
    r.shift =
        section.shifts.empty() ? 0 : section.shifts[static_cast<std::size_t>(k) % section.shifts.size()];

    // Covers rise through the section, fewer on a small board; a mixed section's boards take their
    // cover kinds in turn.
    const int cells = LevelGenerator::fruitCells(r.layout);
    const double size = std::min(1.0, cells / 44.0);
    auto count = [&](int from, int to, char kind) {
        const std::string mix = section.mixes.empty()
                                    ? std::string("sibm")
                                    : section.mixes[static_cast<std::size_t>(k) % section.mixes.size()];
        if (mix.find(kind) == std::string::npos) return 0;
        const int n = lerp(from, to, f);
        return n > 0 ? std::max(1, static_cast<int>(std::lround(n * size))) : 0;
    };
    r.shellPairs = count(section.from.shellPairs, section.to.shellPairs, 's');
    r.ice = count(section.from.ice, section.to.ice, 'i');
    r.bonus = count(section.from.bonus, section.to.bonus, 'b');
    r.mystery = count(section.from.mystery, section.to.mystery, 'm');
    // Shelled singles come in twos, never beside bonus covers (a bonus pick could strand a partner).
    r.shellSingles = r.bonus > 0 || r.shellPairs == 0
                         ? 0
                         : 2 * (lerp(section.from.shellSingles, section.to.shellSingles, f) / 2);
    // Covers stay on at most half the plain fruits: the mystery covers give way first.
    const int room = (cells - 2 * r.shellPairs - 3 * r.shellSingles) / 2;
    r.mystery = std::max(0, std::min(r.mystery, room - r.ice - r.bonus));
    r.ice = std::min(r.ice, room - r.bonus - r.mystery);
    r.kinds = std::min(r.kinds,
                       (cells - 2 * r.shellPairs - 3 * r.shellSingles) / 2 + r.shellPairs + r.shellSingles);
    return r;
}

LevelPace LevelCampaign::pace(int number) {
    const double f = std::clamp((number - 2) / double(kPacedLevels - 2), 0.0, 1.0);
    auto lerp = [f](double a, double b) { return a + (b - a) * f; };
    LevelPace p;
    p.slowSlack = lerp(1.8, 1.2);
    p.fastSlack = lerp(1.3, 1.0);
    p.typicalSlack = lerp(1.5, 1.1);
    // The first page is a new player's: level 2's three stars take a brisk three seconds a pairing
    // and its clock six, easing towards the campaign's pace by the second page.
    if (number <= 6) {
        const double g = (number - 2) / 4.0;
        p.threeStarPerPairing = 3.0 - 0.6 * g;
        p.clockPerPairing = 6.0 - 2.0 * g;
    }
    return p;
}

} // namespace leveltools
