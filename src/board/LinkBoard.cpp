/*
 * Each cell is held twice: as a tile record with an occupied flag, and as one bit in its row mask
 * and one in its column mask. Changes to occupancy or status write the record first and then call
 * refreshMasks, which derives both bits from it. Cover changes skip that step, since a cover has
 * no say in whether a cell blocks.
 */
#include "board/LinkBoard.h"

#include "engine/base/Log.h"

#include <vector>

void LinkBoard::setTile(int gnp, const TileInfo& tile) {
    if (!validGnp(gnp)) {
        tw::logLine("---*** LinkBoard: cell %d is off the board ***---", gnp);
        return;
    }
    tiles_[static_cast<std::size_t>(gnp)] = tile;
    occupied_[static_cast<std::size_t>(gnp)] = true;
    refreshMasks(gnp);
}

void LinkBoard::removeTile(int gnp) {
    if (!validGnp(gnp)) return;
    tiles_[static_cast<std::size_t>(gnp)] = TileInfo();
    occupied_[static_cast<std::size_t>(gnp)] = false;
    refreshMasks(gnp);
}

void LinkBoard::setLinkStatus(int gnp, int status) {
    if (!hasTile(gnp)) return;
    tiles_[static_cast<std::size_t>(gnp)].status = status;
    refreshMasks(gnp);
}

void LinkBoard::setCoverType(int gnp, int coverType) {
    if (!hasTile(gnp)) return;
    tiles_[static_cast<std::size_t>(gnp)].coverType = coverType;
}

void LinkBoard::moveTiles(std::span<const int> from, std::span<const int> to) {
    struct Moved {
        int to;
        bool occupied;
        TileInfo tile;
    };
    const std::size_t count = from.size() < to.size() ? from.size() : to.size();
    // Sources are all copied before any cell is emptied, and emptied before any is filled. With
    // from {3, 7} and to {7, 3} the two tiles therefore swap instead of one overwriting the other.
    std::vector<Moved> moved;
    moved.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (!validGnp(from[k]) || !validGnp(to[k])) continue;
        const auto f = static_cast<std::size_t>(from[k]);
        moved.push_back({to[k], occupied_[f], tiles_[f]});
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (validGnp(from[k]) && validGnp(to[k])) removeTile(from[k]);
    }
    for (const Moved& m : moved) {
        // An empty source writes nothing, so it does not clear a tile standing on its target.
        if (m.occupied) setTile(m.to, m.tile);
    }
}

void LinkBoard::clear() {
    *this = LinkBoard();
}

const TileInfo* LinkBoard::tileAt(int gnp) const {
    return hasTile(gnp) ? &tiles_[static_cast<std::size_t>(gnp)] : nullptr;
}

int LinkBoard::tileCount() const {
    int n = 0;
    for (bool o : occupied_) n += o ? 1 : 0;
    return n;
}

void LinkBoard::refreshMasks(int gnp) {
    // Cell 42 gives x = 2 and y = 4: bit 2 of row mask 4 and bit 4 of column mask 2.
    const int x = gnp % kCols;
    const int y = gnp / kCols;
    const auto i = static_cast<std::size_t>(gnp);
    const bool blocked = occupied_[i] && tiles_[i].status != TileInfo::kRemoving;
    auto& row = rowBlocked_[static_cast<std::size_t>(y)];
    auto& col = colBlocked_[static_cast<std::size_t>(x)];
    const auto rowBit = static_cast<uint16_t>(1u << x);
    const auto colBit = static_cast<uint16_t>(1u << y);
    row = static_cast<uint16_t>(blocked ? (row | rowBit) : (row & ~rowBit));
    col = static_cast<uint16_t>(blocked ? (col | colBit) : (col & ~colBit));
}
