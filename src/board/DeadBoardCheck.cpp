/*
 * Decides whether a board is cleared, still has a linkable pair or is dead, and deals a dead one
 * again. The check gathers the free fruit tiles and tests pairs of equal id. Its candidate list
 * then feeds the reshuffle, which permutes those cells among themselves, and the result is applied
 * to the board and the tile order together.
 */
#include "board/DeadBoardCheck.h"

#include "board/LinkReach.h"
#include "board/RandomDeal.h"

#include <array>

DeadBoardResult DeadBoardCheck::checkIsLink(const LinkBoard& board, std::span<const int> tileOrder) {
    DeadBoardResult result;
    std::array<int, LinkBoard::kCells> candidateIds{};
    std::array<bool, LinkBoard::kCells> seen{};
    for (int gnp : tileOrder) {
        const TileInfo* tile = board.tileAt(gnp);
        // A cell listed twice must count once, or a tile could be paired with itself.
        if (!tile || seen[static_cast<std::size_t>(gnp)]) continue;
        seen[static_cast<std::size_t>(gnp)] = true;
        if (tile->type != TileInfo::kFruit || tile->status != TileInfo::kInPlay) continue;
        ++result.inPlay;
        // An iced fruit has already been counted, so it keeps the board from being cleared, but it
        // cannot be half of a pair.
        if (tile->coverType == TileInfo::kIce) continue;
        // Written before the push, while size() is still the new candidate's index, so that
        // candidateIds[k] belongs to candidates[k].
        candidateIds[result.candidates.size()] = tile->id;
        result.candidates.push_back(gnp);
    }
    if (result.inPlay == 0) {
        result.outcome = DeadBoardResult::Outcome::Cleared;
        return result;
    }

    // Every candidate's reach once; a pair of equal fruits then links or not in a few bit operations
    // (the board does not change during the check).
    const int n = static_cast<int>(result.candidates.size());
    std::array<LinkReach, LinkBoard::kCells> reach;
    for (int k = 0; k < n; ++k)
        reach[static_cast<std::size_t>(k)] =
            LinkReach(board, CellPos::fromGnp(result.candidates[static_cast<std::size_t>(k)]));
    bool twins = false;
    for (int i = 0; i + 1 < n; ++i) {
        const int id = candidateIds[static_cast<std::size_t>(i)];
        const LinkReach& a = reach[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < n; ++j) {
            // Pairs with different ids count too: for ids 5, 7, 5 where the two fives link, the
            // search ends at 2.
            ++result.searches;
            if (candidateIds[static_cast<std::size_t>(j)] != id) continue;
            twins = true;
            const LinkReach& b = reach[static_cast<std::size_t>(j)];
            if (LinkReach::links(board, a, b)) {
                result.outcome = DeadBoardResult::Outcome::PairFound;
                result.first = a.cell();
                result.second = b.cell();
                return result;
            }
        }
    }

    result.outcome = DeadBoardResult::Outcome::Dead;
    // Also true when fewer than two candidates exist, for example when every fruit left is iced.
    result.hopeless = !twins;
    return result;
}

std::vector<int> DeadBoardCheck::reshuffle(const std::vector<int>& candidates) {
    std::vector<int> targets = candidates;
    RandomDeal::randomArray(targets);
    return targets;
}

void DeadBoardCheck::applyReshuffle(LinkBoard& board, std::vector<int>& tileOrder,
                                    const std::vector<int>& candidates, const std::vector<int>& targets) {
    // Maps old cell to new cell, with -1 for cells that do not move. Each order entry is looked up
    // once, so swapping 12 and 15 cannot turn 12 into 15 and back again.
    std::array<int, LinkBoard::kCells> renamed;
    renamed.fill(-1);
    // A longer list is cut to the shorter one, so every move has both ends.
    const std::size_t count = candidates.size() < targets.size() ? candidates.size() : targets.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (LinkBoard::validGnp(candidates[k])) renamed[static_cast<std::size_t>(candidates[k])] = targets[k];
    }
    board.moveTiles(std::span<const int>(candidates.data(), count),
                    std::span<const int>(targets.data(), count));
    for (int& gnp : tileOrder) {
        if (LinkBoard::validGnp(gnp) && renamed[static_cast<std::size_t>(gnp)] >= 0) {
            gnp = renamed[static_cast<std::size_t>(gnp)];
        }
    }
}

DeadBoardResult DeadBoardCheck::checkAndReshuffle(LinkBoard& board, std::vector<int>& tileOrder) {
    DeadBoardResult result = checkIsLink(board, tileOrder);
    if (result.outcome == DeadBoardResult::Outcome::Dead) {
        // The returned result still describes the board before the reshuffle: the outcome stays
        // Dead and candidates holds the old cells. Another check is needed to learn whether a pair
        // links now.
        applyReshuffle(board, tileOrder, result.candidates, reshuffle(result.candidates));
    }
    return result;
}
