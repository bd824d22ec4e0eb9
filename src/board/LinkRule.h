#pragma once
// The link rule: two tiles may be removed together when they show the same fruit and a path of at
// most three straight legs (two turns) joins them through free cells of the 10 x 10 grid. The search
// tries strategies in a fixed order, which decides the path shown when several exist; it does not look
// for the shortest one. Pure: it reads a LinkBoard and never changes it.

#include "board/LinkBoard.h"
#include "board/LinkPath.h"
#include "common/CellPos.h"

#include <algorithm>

class LinkRule {
public:
    /// A rule over `board`, which must outlive this object (it is read on every call, never copied).
    explicit LinkRule(const LinkBoard& board) : board_(board) {}

    /// Is this cell free for a path: no tile, or a tile whose removal has begun. Off-grid: not free.
    bool isLink(CellPos cell) const { return board_.isFree(cell.x, cell.y); }
    /// May these two tiles be paired at all: both cells hold a tile, A's type is fruit, equal ids,
    /// both in play, neither iced.
    bool isLinkPlus(CellPos a, CellPos b) const;
    /// Is the straight segment P-Q free (cells strictly between must be free, P and Q only when their
    /// flag is set). On success appends the cells from P to Q to `list`; on failure appends nothing.
    /// Fails for P = Q, for cells sharing neither column nor row, off-grid ends, or a list without room.
    bool oneLine(CellPos p, CellPos q, LinkPath& list, bool checkP, bool checkQ) const;
    /// Is there a one-turn path, corner (A.x, B.y) tried before (B.x, A.y). On success appends
    /// A .. corner, corner .. B; on failure `list` is unchanged.
    bool twoLine(CellPos a, CellPos b, LinkPath& list) const;
    /// Is the path A-P-Q-B free, both corners included. Empties `list`; on success it holds
    /// A .. P, P .. Q, Q .. B; on failure it stays empty.
    bool threeLinePlus(CellPos a, CellPos p, CellPos q, CellPos b, LinkPath& list) const;
    /// Is there a two-turn path: inner rows, inner columns, then the outward detours ordered by A's
    /// distance to each side (ties: left, up, right, down). On success `list` holds the path found;
    /// on failure it is empty.
    bool threeLine(CellPos a, CellPos b, LinkPath& list) const;
    /// The whole rule: isLinkPlus, then oneLine, twoLine, threeLine in this order. `list` is replaced:
    /// on success it holds the path from A to B (corners twice), on failure it is empty.
    bool isLink(CellPos a, CellPos b, LinkPath& list) const;
    /// The whole rule without the path.
    bool isLink(CellPos a, CellPos b) const;

private:
    // Lines lo..hi reachable straight from a tile (its own line excluded from use), or their overlap.
    struct Span {
        int lo, hi;
        int own1, own2 = -1;
        bool empty() const {
            const int inside = (own1 >= lo && own1 <= hi) + (own2 != own1 && own2 >= lo && own2 <= hi);
            return hi - lo + 1 - inside <= 0;
        }
        bool has(int v) const { return v >= lo && v <= hi && v != own1 && v != own2; }
        Span meet(const Span& o) const { return {std::max(lo, o.lo), std::min(hi, o.hi), own1, o.own1}; }
    };
    Span vertical(CellPos c) const;
    Span horizontal(CellPos c) const;
    bool segmentFree(CellPos p, CellPos q, bool checkP, bool checkQ) const;
    bool threeFree(CellPos a, CellPos p, CellPos q, CellPos b) const;
    // threeLine's search; writes the path only when `list` is given.
    bool threeFind(CellPos a, CellPos b, LinkPath* list) const;

    const LinkBoard& board_;
};
