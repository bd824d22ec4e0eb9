#pragma once
// One occupied cell of a level as the solver, the fair deal and the level tools see it: the cell,
// the tile's face and kind, and its cover.

#include "common/CellPos.h"

#include <string>

struct BoardTile {
    CellPos cell;
    std::string image;
    int type = 10;
    int id = 0;
    bool hasCover = false; ///< a "jg" member exists
    std::string coverImage;
    int coverType = 0;
    int coverId = 0;

    /// Fixed cells keep their place in a random deal: blocks and iced tiles.
    bool fixedInDeal() const { return type == 1 || (hasCover && coverType == 101); }
};
