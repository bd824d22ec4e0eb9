#pragma once
// Fair deals: a level dealt at random (placement 2) is dealt again until the solver proves the board
// clearable without a reshuffle, and a reshuffle (of a dead board or by the refresh item) prefers a
// board the solver proves clearable, beyond the rule that it must hold a linkable pair. Both retries
// are bounded by a number of tries and, per try, a number of solver states: the bound is counted in
// states rather than clock time so that a seed always gives the same board (replays stay exact); the
// benchmark bench_fair_deal measures what the bound costs in time on the hardest shipped levels.

#include "board/BoardTile.h"
#include "board/LinkBoard.h"

#include <vector>

class FairDeal {
public:
    /// How hard one deal or reshuffle tries.
    struct Budget {
        int tries = 1;        ///< deals drawn at most
        long nodesPerTry = 0; ///< solver states per deal before it counts as not proven
    };
    /// The bound of the deal at level start (worst case about 30000 solver states, some 25 ms on a
    /// desktop) and of a reshuffle during play (about 8000 states, within one frame).
    static constexpr Budget kLevelStart{12, 2500};
    static constexpr Budget kReshuffle{8, 1000};

    struct LevelDeal {
        std::vector<int> order;       ///< movable content k goes to the cell of movable[order[k]]
        std::vector<BoardTile> tiles; ///< the board dealt: the movable tiles, then the fixed ones
        int tries = 0;                ///< deals drawn
        bool proven = false;          ///< the solver proved the kept deal clearable
        long nodes = 0;               ///< solver states over all tries
    };
    /// One deal of the movable contents over the movable cells (one draw per movable tile), without
    /// a check.
    static LevelDeal dealOnce(const std::vector<BoardTile>& movable, const std::vector<BoardTile>& fixed);
    /// Deals until the solver proves the board clearable (sliding by `shift` after each pairing, see
    /// BoardShift); when no try is proven, the last deal stays.
    static LevelDeal dealLevel(const std::vector<BoardTile>& movable, const std::vector<BoardTile>& fixed,
                               Budget budget = kLevelStart, int shift = 0);
    /// The same for the tiles of a level in the document's key order (split by BoardTile::fixedInDeal).
    static LevelDeal dealLevel(const std::vector<BoardTile>& tilesInKeyOrder, Budget budget = kLevelStart,
                               int shift = 0);

    struct Reshuffle {
        std::vector<int> candidates; ///< cells of the tiles that move, in tile order
        std::vector<int> targets;    ///< the new cell of candidates[k]
        int tries = 0;               ///< reshuffles drawn
        bool hasPair = false;        ///< the kept board has a linkable pair
        bool proven = false;         ///< the solver proved the kept board clearable
        long nodes = 0;              ///< solver states over all tries
    };
    /// A reshuffle of the fruit tiles in play without ice (`tileOrder` lists the board's tiles in
    /// container order): drawn until one is proven clearable; otherwise the last one with a linkable
    /// pair, otherwise the last one. A board on which no reshuffle can make a pair is drawn once.
    static Reshuffle reshuffle(const LinkBoard& board, const std::vector<int>& tileOrder,
                               Budget budget = kReshuffle, int shift = 0);
    /// The tiles in play on `board`, in `tileOrder`, with the covers they wear now: what the solver
    /// needs to decide the rest of the level (faces and cover pictures are left empty).
    static std::vector<BoardTile> tilesInPlay(const LinkBoard& board, const std::vector<int>& tileOrder);
};
