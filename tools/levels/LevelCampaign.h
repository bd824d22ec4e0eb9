#pragma once
// The shipped campaign: what each level after the guide's level 1 holds. It runs in sections, each
// bringing one mechanic and drawing its boards from one family of the shape library: small boards
// first, then blocks, more fruit kinds, each cover kind on its own (shell, ice, bonus, mystery), then
// mixes of two, three and all four, then
// shifting boards: two introductions per direction, then shifting boards with covers. From the second map
// page on most levels are dealt at random; the clock gets tighter level by level. Sections are data: a new
// one is appended to the list.

#include "LevelGenerator.h"
#include "ShapeLibrary.h"

#include <string>
#include <vector>

namespace leveltools {

/// Covered fruits of each kind on a board (LevelRecipe's counts).
struct CoverCounts {
    int shellPairs = 0, shellSingles = 0, ice = 0, bonus = 0, mystery = 0;
};

/// One section of the campaign.
struct CampaignSection {
    std::string name;   ///< what arrives, for reports and the contact sheet
    std::string family; ///< the shape family its boards come from
    int levels = 0;
    int stored = 0;                 ///< its first levels are stored as made (introductions); all: every one
    std::vector<int> blockPatterns; ///< block patterns of its boards (0 none, 1, 2), used in this order
    int kindsFrom = 6, kindsTo = 6; ///< fruit kinds on its first and last boards
    CoverCounts from, to;           ///< covers on its first and last boards
    /// Which cover kinds each board takes, in turn ('s' shell, 'i' ice, 'b' bonus, 'm' mystery); empty
    /// for every kind whose count is above zero.
    std::vector<std::string> mixes;
    /// Every this many levels after the introductions one more is stored as made, so that its covers
    /// stand where the shape's pattern puts them (a dealt level deals its covers anew); 0 for none.
    int storedEvery = 0;
    /// The directions its boards' tiles slide in after each pairing (BoardShift), in turn; empty for
    /// boards that stay put.
    std::vector<int> shifts;
};

class LevelCampaign {
public:
    static constexpr int kLevels = 232; ///< level 1 (the guide's, kept as stored) and 2..232 generated
    /// The clock tightens from level 2 to this level and stays as tight after it.
    static constexpr int kPacedLevels = 200;

    /// The sections in order; the first begins at level 2.
    static const std::vector<CampaignSection>& sections();
    /// The recipe of level `number` (2 and up); past the last section its last recipe repeats.
    static LevelRecipe recipe(int number);
    /// The clock of level `number`: the slack over the model player's solve times shrinks from the
    /// first levels to the last.
    static LevelPace pace(int number);
    /// The first level of each section.
    static const std::vector<int>& sectionStarts();
    /// The section level `number` belongs to (the last one past the end).
    static const CampaignSection& sectionOf(int number);
    /// Whether level `number` is one of its section's introductions (its first, stored levels).
    static bool introduces(int number);
    /// A layout of the shape library by the name reports give it (ShapeLibrary::layoutName); empty
    /// when unknown.
    static std::vector<std::string> layout(const std::string& name);
    /// Every layout name the sections use, in campaign order.
    static std::vector<std::string> layoutNames();
};

} // namespace leveltools
