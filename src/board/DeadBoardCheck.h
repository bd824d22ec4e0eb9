#pragma once
// The board's periodic check: is the level cleared, is there still a pair that links, and if not,
// which tile moves to which cell in the reshuffle. Pure: the board layer applies the moves to its
// sprites, and the level tools run the same rule.

#include "board/LinkBoard.h"
#include "common/CellPos.h"

#include <span>
#include <vector>

/// What one check found.
struct DeadBoardResult {
    enum class Outcome {
        Cleared,   ///< no fruit tile in play is left
        PairFound, ///< a linkable pair exists (first, second)
        Dead,      ///< tiles in play but no linkable pair: reshuffle
    };
    Outcome outcome = Outcome::Cleared;
    int inPlay = 0;              ///< fruit tiles in play (iced ones included)
    std::vector<int> candidates; ///< gnps of the fruit tiles in play without ice, in tile order
    CellPos first, second;       ///< the first linkable pair, when found (A = first)
    int searches = 0;            ///< pairs of candidates tried
    bool hopeless = false;       ///< no two candidates share an id: no reshuffle can make a pair
};

class DeadBoardCheck {
public:
    /// One check over the tiles in `tileOrder` (gnps of the board's tiles in container order; empty
    /// cells are skipped): pairs (i, j), i < j, of candidates are tried until the first links by the
    /// link rule (worked out from each candidate's LinkReach).
    static DeadBoardResult checkIsLink(const LinkBoard& board, std::span<const int> tileOrder);
    /// The reshuffle of a dead board: result[k] is the new cell of the tile on candidates[k] (the
    /// candidate list shuffled with the board's shuffle; draws candidates.size() values).
    static std::vector<int> reshuffle(const std::vector<int>& candidates);
    /// Moves the tiles of `candidates` to `targets` on the board and renames them in `tileOrder`, which
    /// keeps its order (tiles keep their covers; the tiles not listed stay where they are).
    static void applyReshuffle(LinkBoard& board, std::vector<int>& tileOrder,
                               const std::vector<int>& candidates, const std::vector<int>& targets);
    /// One frame of the check as the board runs it: check, and reshuffle when dead.
    static DeadBoardResult checkAndReshuffle(LinkBoard& board, std::vector<int>& tileOrder);
};
