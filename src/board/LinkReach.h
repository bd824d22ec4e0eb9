#pragma once
// How far a tile sees straight along its row and its column through free cells, and from two such
// reaches the link rule's answer for a pair that may be paired: a path of at most two turns exists
// exactly when one of the few corner or middle-line conditions below holds, so the answer takes a
// handful of bit operations instead of a search. The dead-board check asks it for every pair of a
// board that does not change meanwhile, and works each tile's reach out once.

#include "board/LinkBoard.h"
#include "common/CellPos.h"

#include <cstdint>

class LinkReach {
public:
    LinkReach() = default;
    /// The reach of the tile on `cell` (on the grid) of `board`.
    LinkReach(const LinkBoard& board, CellPos cell);

    /// True when a path of at most three straight legs through free cells joins the tiles of `a`
    /// and `b` of `board`: LinkRule::isLink's answer for a pair it may pair (never for one cell).
    static bool links(const LinkBoard& board, const LinkReach& a, const LinkReach& b);

    CellPos cell() const { return CellPos(x_, y_); }

private:
    // The free run around the tile, own cell included: columns left_..right_ of its row, rows
    // top_..bottom_ of its column.
    int8_t x_ = 0, y_ = 0;
    int8_t left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};
