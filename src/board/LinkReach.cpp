#include "board/LinkReach.h"

#include <algorithm>
#include <bit>

namespace {

// Bits lo..hi, both included (an empty mask when lo > hi).
constexpr unsigned bitsFromTo(int lo, int hi) {
    return lo > hi ? 0u : ((2u << hi) - 1u) & ~((1u << lo) - 1u);
}

// The free run of bit `at` in a line of `cells` whose set bits block: its first and last index.
void freeRun(unsigned blocked, int at, int cells, int8_t& lo, int8_t& hi) {
    const unsigned below = blocked & ((1u << at) - 1u);
    const unsigned above = blocked & ~((2u << at) - 1u);
    lo = static_cast<int8_t>(below ? std::bit_width(below) : 0);
    hi = static_cast<int8_t>(above ? std::countr_zero(above) - 1 : cells - 1);
}

// Some line of `lines` (a bit mask) is free from `from` to `to` (both included) in `masks`.
template <class MaskOf> bool someLineFree(unsigned lines, int from, int to, MaskOf maskOf) {
    const unsigned span = bitsFromTo(std::min(from, to), std::max(from, to));
    for (; lines; lines &= lines - 1)
        if ((maskOf(std::countr_zero(lines)) & span) == 0) return true;
    return false;
}

} // namespace

LinkReach::LinkReach(const LinkBoard& board, CellPos cell)
    : x_(static_cast<int8_t>(cell.x)), y_(static_cast<int8_t>(cell.y)) {
    freeRun(board.rowMask(cell.y), cell.x, LinkBoard::kCols, left_, right_);
    freeRun(board.colMask(cell.x), cell.y, LinkBoard::kRows, top_, bottom_);
}

bool LinkReach::links(const LinkBoard& board, const LinkReach& a, const LinkReach& b) {
    if (a.x_ == b.x_ && a.y_ == b.y_) return false; // a tile never links with itself
    // No turn: B is next to A's free run along their common line.
    if (a.y_ == b.y_ && (b.x_ > a.x_ ? a.right_ >= b.x_ - 1 : a.left_ <= b.x_ + 1)) return true;
    if (a.x_ == b.x_ && (b.y_ > a.y_ ? a.bottom_ >= b.y_ - 1 : a.top_ <= b.y_ + 1)) return true;
    // One turn: the corner on A's column and B's row, or on A's row and B's column.
    if (a.x_ != b.x_ && a.y_ != b.y_) {
        if (b.y_ >= a.top_ && b.y_ <= a.bottom_ && a.x_ >= b.left_ && a.x_ <= b.right_) return true;
        if (b.x_ >= a.left_ && b.x_ <= a.right_ && a.y_ >= b.top_ && a.y_ <= b.bottom_) return true;
    }
    // Two turns: a middle row that both columns reach (neither tile's own row), free from A's column
    // to B's; or a middle column that both rows reach, free from A's row to B's.
    if (a.x_ != b.x_) {
        const unsigned rows = bitsFromTo(std::max(a.top_, b.top_), std::min(a.bottom_, b.bottom_)) &
                              ~(1u << a.y_) & ~(1u << b.y_);
        if (someLineFree(rows, a.x_, b.x_, [&](int r) { return board.rowMask(r); })) return true;
    }
    if (a.y_ != b.y_) {
        const unsigned cols = bitsFromTo(std::max(a.left_, b.left_), std::min(a.right_, b.right_)) &
                              ~(1u << a.x_) & ~(1u << b.x_);
        if (someLineFree(cols, a.y_, b.y_, [&](int c) { return board.colMask(c); })) return true;
    }
    return false;
}
