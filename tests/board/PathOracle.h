#pragma once
// An exhaustive, order-free answer to "is there a path of at most three straight legs": every path of
// that shape runs A -> (A.x, r) -> (B.x, r) -> B for some row r, or A -> (c, A.y) -> (c, B.y) -> B for
// some column c, legs of length zero allowed. Used to check the ordered search of the link rule.

#include "board/LinkBoard.h"
#include "board/LinkPath.h"

#include <cstdlib>

// Every cell after `from` up to and including `to` is free (`to` excluded when it is the target).
inline bool legFree(const LinkBoard& board, CellPos from, CellPos to, bool includeTo) {
    const int dx = (to.x > from.x) - (to.x < from.x);
    const int dy = (to.y > from.y) - (to.y < from.y);
    CellPos c = from;
    while (c != to) {
        c = CellPos(c.x + dx, c.y + dy);
        if (c == to && !includeTo) break;
        if (!board.isFree(c.x, c.y)) return false;
    }
    return true;
}

inline bool polylineFree(const LinkBoard& board, CellPos a, CellPos p, CellPos q, CellPos b) {
    return p.onGrid() && q.onGrid() && legFree(board, a, p, true) && legFree(board, p, q, true) &&
           legFree(board, q, b, false);
}

inline bool pathExists(const LinkBoard& board, CellPos a, CellPos b) {
    if (a == b) return false;
    for (int r = 0; r < LinkBoard::kRows; ++r)
        if (polylineFree(board, a, CellPos(a.x, r), CellPos(b.x, r), b)) return true;
    for (int c = 0; c < LinkBoard::kCols; ++c)
        if (polylineFree(board, a, CellPos(c, a.y), CellPos(c, b.y), b)) return true;
    return false;
}

// The path runs from a to b in unit steps through free cells, turns only where a cell is listed
// twice, turns at most twice and never reverses.
inline bool isValidPath(const LinkBoard& board, CellPos a, CellPos b, const LinkPath& path) {
    if (path.size() < 2 || path[0] != a || path[path.size() - 1] != b) return false;
    int corners = 0;
    int dirX = 0, dirY = 0;
    for (int i = 1; i < path.size(); ++i) {
        const CellPos p = path[i - 1], q = path[i];
        if (p == q) {
            if (i == 1 || i == path.size() - 1) return false;
            ++corners;
            continue;
        }
        if (std::abs(p.x - q.x) + std::abs(p.y - q.y) != 1) return false;
        const int dx = q.x - p.x, dy = q.y - p.y;
        const bool cornerBefore = i >= 2 && path[i - 1] == path[i - 2];
        if (i > 1 && !cornerBefore && (dx != dirX || dy != dirY)) return false; // turn without a corner
        if (cornerBefore && ((dx == dirX && dy == dirY) || (dx == -dirX && dy == -dirY))) return false;
        dirX = dx;
        dirY = dy;
        if (q != b && !board.isFree(q.x, q.y)) return false;
    }
    return corners <= 2;
}
