#pragma once
// One level's board as plain values, and the rules of play on it: the tiles (fruit or block, their
// cover, in play or being removed) in the order they were dealt, the selection, a tap answered by
// the link rule (what covers do to a pair, ice broken next to it, bonus pairs chained), the bomb,
// the first linkable pair, the dead-board check and reshuffles with fair deals, and the level's
// clock. No nodes, no engine: the board layer shows what each call answers.
//
// A removed tile leaves the model at once: for every rule a tile whose removal has begun is an
// empty cell, so its animation is the view's business only.

#include "board/BoardShift.h"
#include "board/DeadBoardCheck.h"
#include "board/FairDeal.h"
#include "board/LevelClock.h"
#include "board/LinkBoard.h"
#include "common/CellPos.h"

#include <optional>
#include <utility>
#include <vector>

class LinkPath;

class Level {
public:
    /// What a rule did to one tile, in the order it happened.
    enum class Effect {
        Remove,        ///< paired without a cover: removed
        UncoverRemove, ///< paired under a bonus or mystery cover: the cover goes, the tile is removed
        CrackShell,    ///< paired under a shell: the shell cracks, the tile stays in play
        BreakIce,      ///< next to a pair: its ice breaks, the tile stays
        BonusRemove,   ///< removed as the pair a bonus cover gives
        BombRemove,    ///< removed by the bomb
    };
    struct Change {
        CellPos cell;
        Effect effect;
    };
    /// What a tap (or an item) came to.
    struct Answer {
        enum class Kind {
            Ignored,  ///< no tile that can be selected there
            Selected, ///< the first tile of a pair
            Missed,   ///< a second tile that does not link: it is the selection now
            Paired,   ///< the two tiles linked (or the bomb took a pair)
        };
        Kind kind = Kind::Ignored;
        std::vector<CellPos> keyPoints;       ///< a pair's path: first tile, corners, second tile
        std::vector<Change> changes;          ///< what the rules did, in order
        bool cleared = false;                 ///< no fruit tile is left in play
        std::vector<BoardShift::Move> slides; ///< on a shifting level: the tiles that slid after it
    };

    /// The neighbours a pair breaks ice on are those with columns 0..maxX and rows 0..maxY.
    explicit Level(int maxX = LinkBoard::kCols - 1, int maxY = LinkBoard::kRows - 1)
        : maxX_(maxX), maxY_(maxY) {}

    /// Deals `tile` onto `cell` (in play); false when the cell is off the grid or holds a tile already.
    bool addTile(CellPos cell, TileInfo tile);

    /// The level's slide after each pairing (BoardShift's 0..6; 0, the default, for a board that
    /// stays put): pairs, the bomb and reshuffles follow it.
    void setShift(int shift) { shift_ = BoardShift::valid(shift) ? shift : BoardShift::kNone; }
    int shift() const { return shift_; }
    /// Slides the tiles as the shift says (a dealt board starts settled); what moved where.
    std::vector<BoardShift::Move> settle();
    /// A tap on `cell`: the selection, or a pair with the selected tile and all it sets off.
    Answer select(CellPos cell);
    /// The bomb: the first linkable pair removed without a path, and all it sets off.
    Answer bomb();
    /// The first linkable pair among the fruit tiles in play without ice, in deal order.
    std::optional<std::pair<CellPos, CellPos>> firstPair() const;
    /// The clear and dead-board check of the board as it stands.
    DeadBoardResult check() const;
    /// Deals the fruit tiles in play without ice again (see FairDeal) and moves them; the selection
    /// keeps naming its cell. What moved where, for the view.
    FairDeal::Reshuffle reshuffle();
    /// Whether the rule links the tiles on a and b; on success `path` holds the path.
    bool isLink(CellPos a, CellPos b, LinkPath& path) const;

    const LinkBoard& board() const { return board_; }
    /// The cells of the tiles on the board, in deal order.
    const std::vector<int>& order() const { return order_; }
    /// The tile on `cell`, or nullptr (also off the grid).
    const TileInfo* tileAt(CellPos cell) const;
    const std::optional<CellPos>& selection() const { return selection_; }
    /// No fruit tile left in play.
    bool cleared() const;
    /// The level's clock: the HUD ticks and shows it, the board reads it when the level is decided.
    LevelClock& clock() { return clock_; }
    const LevelClock& clock() const { return clock_; }

private:
    void link(CellPos cell, Answer& out);
    void breakIceAround(CellPos a, CellPos b, Answer& out);
    void bonus(CellPos cell, Answer& out);
    void removeAs(CellPos cell, Effect effect, Answer& out);
    // Takes the tiles whose removal began during this answer off the board.
    void finish(Answer& out);

    int maxX_, maxY_;
    int shift_ = BoardShift::kNone;
    LinkBoard board_;
    std::vector<int> order_;
    std::optional<CellPos> selection_;
    LevelClock clock_;
};
