#pragma once
// What the board of a running level shows a reader, read only: the level's model, where each tile
// is drawn (design points), whether tiles are still gliding to their cells, and how the level
// stands (the clock, over, its stars, the results on show). Bots, the web probe and the flows read
// the board through it, never through its nodes.
//
// Lifetime: a value that names the board; valid while the board is on the stage.

#include "board/Level.h"
#include "common/CellPos.h"
#include "engine/base/Geometry.h"

#include <optional>
#include <utility>
#include <vector>

class GameLayer;
class GameOverLayer;

class BoardView {
public:
    explicit BoardView(const GameLayer& board) : board_(&board) {}

    /// The board it reads (its identity: a fresh board is another one).
    const GameLayer* board() const { return board_; }
    const Level& level() const;

    /// The centre of the tile on `cell` as drawn now, in design points; none without a tile there.
    std::optional<tw::Point> tileAt(CellPos cell) const;
    /// The fruit tiles a player can pair now (in play, without ice), in deal order.
    std::vector<CellPos> playable() const;
    /// The fruit tiles still in play, covered or not.
    int fruitsInPlay() const;
    /// Whether the tiles on a and b are the same fruit and the link rule joins them.
    bool links(CellPos a, CellPos b) const;
    /// The first linkable pair, in deal order: the one the find item shows.
    std::optional<std::pair<CellPos, CellPos>> firstPair() const { return level().firstPair(); }
    /// A tile a player can pair still glides to its cell (a shifting level's slide or a re-deal).
    bool settling() const;

    /// The level's clock (the HUD shows it).
    const LevelClock& clock() const { return level().clock(); }

    /// The level has ended (cleared, out of time or unpairable).
    bool over() const;
    /// Stars of the ended level (0 to 3); -1 until its results.
    int stars() const;
    /// The results screen over the board (banner or panel), or null.
    GameOverLayer* results() const;

private:
    const GameLayer* board_;
};
