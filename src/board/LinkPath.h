#pragma once
// The cells of one link path, from the first tile to the second, each corner listed twice (once as the
// end of a leg, once as the start of the next). Fixed capacity, no allocation: the dead-board check
// builds thousands of these per frame.

#include "common/CellPos.h"

#include <array>
#include <vector>

class LinkPath {
public:
    /// More than the longest path the link rule builds (three legs of at most ten cells).
    static constexpr int kCapacity = 32;

    /// Number of cells held.
    int size() const { return size_; }
    /// True when no cell is held.
    bool empty() const { return size_ == 0; }
    /// Room left for further cells.
    int room() const { return kCapacity - size_; }
    /// Drops every cell.
    void clear() { size_ = 0; }
    /// Keeps the first n cells (n <= size()).
    void truncate(int n);
    /// Appends a cell; false (and nothing appended) when the path is full.
    bool push(CellPos cell);
    /// Cell i, 0 <= i < size().
    const CellPos& operator[](int i) const { return cells_[static_cast<std::size_t>(i)]; }
    /// First cell, for range loops; valid until the path changes.
    const CellPos* begin() const { return cells_.data(); }
    /// One past the last cell.
    const CellPos* end() const { return cells_.data() + size_; }

    /// The points the lightning joins: the first cell, every cell equal to its successor (the corners),
    /// then the last cell. Empty for an empty path.
    std::vector<CellPos> keyPoints() const;
    /// The cells as a vector (tests, tools).
    std::vector<CellPos> toVector() const { return std::vector<CellPos>(begin(), end()); }

    /// Same cells in the same order.
    bool operator==(const LinkPath& o) const;

private:
    std::array<CellPos, kCapacity> cells_{};
    int size_ = 0;
};
