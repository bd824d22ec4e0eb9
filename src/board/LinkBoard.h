#pragma once
// The link rule's view of the 10 x 10 board: what stands on each cell, plus row and column bit masks
// of the cells that block a path, kept up to date on every change so a straight segment is tested with
// one mask operation. The board layer builds one from its tiles for every search; the solver, from its state.

#include <array>
#include <cstdint>
#include <span>

/// What the link rule needs to know of one tile.
struct TileInfo {
    static constexpr int kFruit = 10;  ///< link "type" of a fruit tile
    static constexpr int kFixed = 1;   ///< link "type" of a fixed block
    static constexpr int kNoCover = 0; ///< coverType when the tile has no cover
    static constexpr int kShell = 100; ///< cover "type" values
    static constexpr int kIce = 101;
    static constexpr int kBonus = 102;
    static constexpr int kMystery = 103;
    static constexpr int kInPlay = 0;   ///< link status of a tile in play
    static constexpr int kRemoving = 1; ///< link status of a tile whose removal has begun

    int type = kFruit;        ///< link "type"
    int id = 0;               ///< link "id": equal ids are the same fruit
    int status = kInPlay;     ///< link status
    int coverType = kNoCover; ///< cover "type", kNoCover without a cover

    bool operator==(const TileInfo&) const = default;
};

class LinkBoard {
public:
    static constexpr int kCols = 10;             ///< columns 0..9, ring included
    static constexpr int kRows = 10;             ///< rows 0..9, ring included
    static constexpr int kCells = kCols * kRows; ///< cell numbers 0..99

    /// An empty board: every cell free.
    LinkBoard() = default;

    /// Places (or replaces) the tile on cell gnp; out-of-range gnps are logged and ignored.
    void setTile(int gnp, const TileInfo& tile);
    /// Empties cell gnp (the tile has left the board).
    void removeTile(int gnp);
    /// Sets the link status of the tile on gnp; nothing on an empty cell.
    void setLinkStatus(int gnp, int status);
    /// Sets the cover type of the tile on gnp (kNoCover once the cover is gone); nothing on an empty cell.
    void setCoverType(int gnp, int coverType);
    /// Moves the tile of cell from[k] to cell to[k] for every k at once (a permutation of cells, as a
    /// reshuffle makes); pairs beyond the shorter list are ignored. Cells left behind end up empty.
    void moveTiles(std::span<const int> from, std::span<const int> to);
    /// Empties every cell.
    void clear();

    /// True when a tile stands on gnp (in play or being removed).
    bool hasTile(int gnp) const { return validGnp(gnp) && occupied_[static_cast<std::size_t>(gnp)]; }
    /// The tile on gnp, or nullptr for an empty or off-grid cell. Valid until the next change.
    const TileInfo* tileAt(int gnp) const;
    /// True when cell (x, y) lets a path through: no tile, or a tile whose removal has begun (status 1).
    /// Cells off the 10 x 10 grid are never free, so no path leaves the grid.
    bool isFree(int x, int y) const {
        return x >= 0 && x < kCols && y >= 0 && y < kRows &&
               !(rowBlocked_[static_cast<std::size_t>(y)] >> x & 1u);
    }
    /// Bit x set when cell (x, row) blocks a path.
    uint16_t rowMask(int row) const { return rowBlocked_[static_cast<std::size_t>(row)]; }
    /// Bit y set when cell (column, y) blocks a path.
    uint16_t colMask(int column) const { return colBlocked_[static_cast<std::size_t>(column)]; }
    /// Number of occupied cells.
    int tileCount() const;

    /// True for the cell numbers of the grid, 0..99.
    static constexpr bool validGnp(int gnp) { return gnp >= 0 && gnp < kCells; }

private:
    void refreshMasks(int gnp);

    std::array<TileInfo, kCells> tiles_{};
    std::array<bool, kCells> occupied_{};
    std::array<uint16_t, kRows> rowBlocked_{};
    std::array<uint16_t, kCols> colBlocked_{};
};
