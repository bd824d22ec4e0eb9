/*
 * Deals tiles at random and lets the solver judge each draw, within a budget of tries and of
 * solver states per try. A level deal shuffles the cells of the movable tiles, adds the fixed ones
 * and stops at the first proven board. A reshuffle plays each draw out on a copy of the board,
 * asks the dead-board check for a pair first and only then runs the solver through tilesInPlay.
 * The caller's board is never changed; it gets back the targets to apply.
 */
#include "board/FairDeal.h"

#include "board/DeadBoardCheck.h"
#include "board/LevelSolver.h"
#include "board/RandomDeal.h"

#include <algorithm>

namespace {

// Runs the solver on `tiles` within `nodes` states; true when it proves them clearable.
bool proven(const std::vector<BoardTile>& tiles, long nodes, int shift, long& spent) {
    LevelSolver::Options options;
    options.maxNodes = nodes;
    options.shift = shift;
    const LevelSolver::Result r = LevelSolver(tiles, options).solve();
    // States are added whatever the verdict, so the caller's total covers failed tries too.
    spent += r.nodes;
    return r.verdict == LevelSolver::Verdict::Clearable;
}

} // namespace

FairDeal::LevelDeal FairDeal::dealOnce(const std::vector<BoardTile>& movable,
                                       const std::vector<BoardTile>& fixed) {
    LevelDeal deal;
    deal.order = RandomDeal::randomOrder(static_cast<int>(movable.size()));
    deal.tiles = movable;
    // Contents stay at index k and only cells change hands: with order {2, 0, 1}, tile 0 takes the
    // cell of movable[2]. Cells are read from movable because those in deal.tiles are being
    // overwritten.
    for (std::size_t k = 0; k < movable.size(); ++k)
        deal.tiles[k].cell = movable[static_cast<std::size_t>(deal.order[k])].cell;
    deal.tiles.insert(deal.tiles.end(), fixed.begin(), fixed.end());
    deal.tries = 1;
    return deal;
}

FairDeal::LevelDeal FairDeal::dealLevel(const std::vector<BoardTile>& movable,
                                        const std::vector<BoardTile>& fixed, Budget budget, int shift) {
    LevelDeal deal;
    long nodes = 0;
    // At least one deal is drawn even for a budget of 0 tries, so the result always holds a board.
    for (int t = 1; t <= std::max(1, budget.tries); ++t) {
        deal = dealOnce(movable, fixed);
        deal.tries = t;
        deal.proven = proven(deal.tiles, budget.nodesPerTry, shift, nodes);
        if (deal.proven) break;
    }
    // Each try replaces the whole deal, so the running total is kept apart and stored only here.
    deal.nodes = nodes;
    return deal;
}

FairDeal::LevelDeal FairDeal::dealLevel(const std::vector<BoardTile>& tilesInKeyOrder, Budget budget,
                                        int shift) {
    std::vector<BoardTile> movable, fixed;
    // Both groups keep their key order, which the indexes in LevelDeal::order rely on.
    for (const BoardTile& t : tilesInKeyOrder) (t.fixedInDeal() ? fixed : movable).push_back(t);
    return dealLevel(movable, fixed, budget, shift);
}

std::vector<BoardTile> FairDeal::tilesInPlay(const LinkBoard& board, const std::vector<int>& tileOrder) {
    std::vector<BoardTile> tiles;
    for (int gnp : tileOrder) {
        const TileInfo* info = board.tileAt(gnp);
        if (!info || info->status != TileInfo::kInPlay) continue;
        BoardTile t;
        t.cell = CellPos::fromGnp(gnp);
        t.type = info->type;
        t.id = info->id;
        t.hasCover = info->coverType != TileInfo::kNoCover;
        t.coverType = info->coverType;
        t.coverId = info->coverType;
        tiles.push_back(t);
    }
    return tiles;
}

FairDeal::Reshuffle FairDeal::reshuffle(const LinkBoard& board, const std::vector<int>& tileOrder,
                                        Budget budget, int shift) {
    const DeadBoardResult now = DeadBoardCheck::checkIsLink(board, tileOrder);
    Reshuffle out;
    out.candidates = now.candidates;
    // Without two equal candidates no deal can make a pair: one draw, as the board always makes.
    const int tries = now.hopeless || out.candidates.size() < 2 ? 1 : std::max(1, budget.tries);
    std::vector<int> withPair;
    for (int t = 1; t <= tries; ++t) {
        out.targets = DeadBoardCheck::reshuffle(out.candidates);
        out.tries = t;
        // Every try starts from the untouched board and order, because the targets are relative to
        // the original candidates.
        LinkBoard next = board;
        std::vector<int> order = tileOrder;
        DeadBoardCheck::applyReshuffle(next, order, out.candidates, out.targets);
        if (DeadBoardCheck::checkIsLink(next, order).outcome != DeadBoardResult::Outcome::PairFound) continue;
        withPair = out.targets;
        // With 0 states per try the solver is skipped and all tries are drawn, the last one with a
        // pair being kept.
        if (budget.nodesPerTry > 0 &&
            proven(tilesInPlay(next, order), budget.nodesPerTry, shift, out.nodes)) {
            out.proven = true;
            out.hasPair = true;
            return out;
        }
    }
    // A later draw without a pair may have overwritten the targets; if none had a pair, the last
    // draw stays.
    if (!withPair.empty()) {
        out.targets = withPair;
        out.hasPair = true;
    }
    return out;
}
