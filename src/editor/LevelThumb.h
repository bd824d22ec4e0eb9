#pragma once
// A level's board as a picture of 8 x 8 pixels, one per cell, for the level list: each fruit kind
// its own colour, a block dark grey, a shell or ice tinting its tile, an empty cell clear. Drawn
// scaled up with crisp edges; the list keeps the textures of the pages it shows.

#include "data/LevelData.h"

#include "engine/base/Color.h"

#include <vector>

namespace tw {
class Texture2D;
}

class LevelThumb {
public:
    /// The texture of a board; nullptr without a render backend.
    static tw::Texture2D* make(const std::vector<LevelCell>& cells);
    /// The colour a cell is drawn in.
    static tw::Color4B colourOf(const LevelCell& cell);
};
