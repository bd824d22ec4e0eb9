/*
 * Filters the given gnps to eligible fruit, shuffles them and scans for two with one id; the board
 * is only read.
 */
#include "board/BonusPair.h"

#include "board/RandomDeal.h"

#include <vector>

std::optional<std::pair<int, int>> BonusPair::pick(const LinkBoard& board, std::span<const int> tileOrder) {
    std::vector<int> eligible;
    for (int gnp : tileOrder) {
        const TileInfo* tile = board.tileAt(gnp);
        if (tile && tile->type == TileInfo::kFruit && tile->status == TileInfo::kInPlay &&
            tile->coverType != TileInfo::kIce)
            eligible.push_back(gnp);
    }
    if (eligible.size() < 2) return std::nullopt;
    RandomDeal::randomArray(eligible);
    for (std::size_t i = 0; i + 1 < eligible.size(); ++i) {
        // No null check is needed, as only gnps with a tile were collected. With shuffled ids 5,
        // 7, 7, 5, i = 0 pairs with j = 3, ahead of the two 7s.
        const int id = board.tileAt(eligible[i])->id;
        for (std::size_t j = i + 1; j < eligible.size(); ++j) {
            if (board.tileAt(eligible[j])->id == id) return std::make_pair(eligible[i], eligible[j]);
        }
    }
    return std::nullopt;
}
