#pragma once
// The extra pair a bonus cover removes: any two fruit tiles in play, not iced, with the same fruit,
// picked at random (no path is needed). Pure; the board removes the pair and chains further bonuses.

#include "board/LinkBoard.h"

#include <optional>
#include <span>
#include <utility>

class BonusPair {
public:
    /// Picks the pair among the tiles of `tileOrder` (gnps in container order): the eligible tiles are
    /// shuffled with the board's shuffle (drawing one value per eligible tile, none when fewer than two)
    /// and the first i, then the first j > i with the same id, are returned as gnps (i first).
    /// Nothing when no two eligible tiles share an id.
    static std::optional<std::pair<int, int>> pick(const LinkBoard& board, std::span<const int> tileOrder);
};
