#include "board/LinkRule.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Bits lo+1 .. hi-1 (the cells strictly between two ends on one line).
uint16_t innerBits(int lo, int hi) {
    const unsigned below = (1u << hi) - 1u;
    const unsigned upTo = (1u << (lo + 1)) - 1u;
    return static_cast<uint16_t>(below & ~upTo);
}

int legLength(CellPos p, CellPos q) {
    return std::abs(p.x - q.x) + std::abs(p.y - q.y) + 1;
}

// Appends P .. Q, both ends included, walking from P towards Q. The caller has checked the room.
void appendLeg(LinkPath& list, CellPos p, CellPos q) {
    const int dx = (q.x > p.x) - (q.x < p.x);
    const int dy = (q.y > p.y) - (q.y < p.y);
    for (CellPos c = p;; c = CellPos(c.x + dx, c.y + dy)) {
        list.push(c);
        if (c == q) break;
    }
}

bool haveRoom(const LinkPath& list, int cells) {
    if (list.room() >= cells) return true;
    tw::logLine("---*** LinkRule: path list full ***---");
    return false;
}

} // namespace

bool LinkRule::isLinkPlus(CellPos a, CellPos b) const {
    if (!a.onGrid() || !b.onGrid()) return false;
    const TileInfo* ta = board_.tileAt(a.gnp());
    const TileInfo* tb = board_.tileAt(b.gnp());
    if (!ta || !tb) return false;
    if (ta->type != TileInfo::kFruit) return false;
    if (ta->id != tb->id) return false;
    if (ta->status != TileInfo::kInPlay || tb->status != TileInfo::kInPlay) return false;
    return ta->coverType != TileInfo::kIce && tb->coverType != TileInfo::kIce;
}

bool LinkRule::segmentFree(CellPos p, CellPos q, bool checkP, bool checkQ) const {
    if (!p.onGrid() || !q.onGrid() || p == q) return false;
    if (p.y == q.y) {
        uint16_t mask = innerBits(std::min(p.x, q.x), std::max(p.x, q.x));
        if (checkP) mask = static_cast<uint16_t>(mask | (1u << p.x));
        if (checkQ) mask = static_cast<uint16_t>(mask | (1u << q.x));
        return (board_.rowMask(p.y) & mask) == 0;
    }
    if (p.x == q.x) {
        uint16_t mask = innerBits(std::min(p.y, q.y), std::max(p.y, q.y));
        if (checkP) mask = static_cast<uint16_t>(mask | (1u << p.y));
        if (checkQ) mask = static_cast<uint16_t>(mask | (1u << q.y));
        return (board_.colMask(p.x) & mask) == 0;
    }
    return false;
}

bool LinkRule::threeFree(CellPos a, CellPos p, CellPos q, CellPos b) const {
    return segmentFree(a, p, false, true) && segmentFree(p, q, true, true) && segmentFree(q, b, true, false);
}

bool LinkRule::oneLine(CellPos p, CellPos q, LinkPath& list, bool checkP, bool checkQ) const {
    if (!segmentFree(p, q, checkP, checkQ)) return false;
    if (!haveRoom(list, legLength(p, q))) return false;
    appendLeg(list, p, q);
    return true;
}

bool LinkRule::twoLine(CellPos a, CellPos b, LinkPath& list) const {
    if (a.x == b.x || a.y == b.y) return false;
    // Both legs are tested before anything is appended, so a half-free corner leaves no trace.
    for (CellPos k : {CellPos(a.x, b.y), CellPos(b.x, a.y)}) {
        if (segmentFree(a, k, false, true) && segmentFree(k, b, true, false)) {
            if (!haveRoom(list, legLength(a, k) + legLength(k, b))) return false;
            appendLeg(list, a, k);
            appendLeg(list, k, b);
            return true;
        }
    }
    return false;
}

bool LinkRule::threeLinePlus(CellPos a, CellPos p, CellPos q, CellPos b, LinkPath& list) const {
    list.clear();
    if (!threeFree(a, p, q, b)) return false;
    appendLeg(list, a, p);
    appendLeg(list, p, q);
    appendLeg(list, q, b);
    return true;
}

bool LinkRule::threeLine(CellPos a, CellPos b, LinkPath& list) const {
    list.clear();
    return threeFind(a, b, &list);
}

bool LinkRule::threeFind(CellPos a, CellPos b, LinkPath* list) const {
    if (!a.onGrid() || !b.onGrid()) return false;
    constexpr int X = LinkBoard::kCols;
    constexpr int Y = LinkBoard::kRows;

    // A candidate middle row r needs (A.x, r) reachable straight from A and (B.x, r) straight from B,
    // so only rows inside both tiles' free vertical runs can hold; likewise for middle columns. Lines
    // outside these ranges would fail anyway, so skipping them leaves the path found unchanged and lets
    // a walled-in tile fail at once.
    const Span rows = vertical(a).meet(vertical(b));
    const Span cols = horizontal(a).meet(horizontal(b));
    if (rows.empty() && cols.empty()) return false;
    auto found = [&](CellPos p, CellPos q) {
        if (!threeFree(a, p, q, b)) return false;
        if (list) threeLinePlus(a, p, q, b, *list);
        return true;
    };
    auto tryRow = [&](int r) { return rows.has(r) && found(CellPos(a.x, r), CellPos(b.x, r)); };
    auto tryCol = [&](int c) { return cols.has(c) && found(CellPos(c, a.y), CellPos(c, b.y)); };

    // Inner horizontal middles, then inner vertical middles, both in increasing order.
    for (int r = std::min(a.y, b.y) + 1; r < std::max(a.y, b.y); ++r)
        if (tryRow(r)) return true;
    for (int c = std::min(a.x, b.x) + 1; c < std::max(a.x, b.x); ++c)
        if (tryCol(c)) return true;

    // Outward detours, nearest side of A first; a stable sort keeps ties in the order left, up, right,
    // down. Each scan starts on A's own line (which fails at once) and ends on the ring.
    enum Side { kLeft, kUp, kRight, kDown };
    const std::array<int, 4> distance = {a.x, a.y, X - 1 - a.x, Y - 1 - a.y};
    std::array<int, 4> order = {kLeft, kUp, kRight, kDown};
    std::stable_sort(order.begin(), order.end(), [&](int s, int t) { return distance[s] < distance[t]; });
    for (int side : order) {
        switch (side) {
        case kLeft:
            for (int c = a.x; c >= 0; --c)
                if (tryCol(c)) return true;
            break;
        case kUp:
            for (int r = a.y; r >= 0; --r)
                if (tryRow(r)) return true;
            break;
        case kRight:
            for (int c = a.x; c < X; ++c)
                if (tryCol(c)) return true;
            break;
        default:
            for (int r = a.y; r < Y; ++r)
                if (tryRow(r)) return true;
            break;
        }
    }
    return false;
}

LinkRule::Span LinkRule::vertical(CellPos c) const {
    Span s{c.y, c.y, c.y};
    while (s.lo > 0 && board_.isFree(c.x, s.lo - 1)) --s.lo;
    while (s.hi < LinkBoard::kRows - 1 && board_.isFree(c.x, s.hi + 1)) ++s.hi;
    return s;
}

LinkRule::Span LinkRule::horizontal(CellPos c) const {
    Span s{c.x, c.x, c.x};
    while (s.lo > 0 && board_.isFree(s.lo - 1, c.y)) --s.lo;
    while (s.hi < LinkBoard::kCols - 1 && board_.isFree(s.hi + 1, c.y)) ++s.hi;
    return s;
}

bool LinkRule::isLink(CellPos a, CellPos b, LinkPath& list) const {
    list.clear();
    if (!isLinkPlus(a, b)) return false;
    if (oneLine(a, b, list, false, false) || twoLine(a, b, list) || threeLine(a, b, list)) return true;
    list.clear();
    return false;
}

bool LinkRule::isLink(CellPos a, CellPos b) const {
    // The same strategies as above, without building the path.
    if (!isLinkPlus(a, b)) return false;
    if (segmentFree(a, b, false, false)) return true;
    if (a.x != b.x && a.y != b.y) {
        for (CellPos k : {CellPos(a.x, b.y), CellPos(b.x, a.y)})
            if (segmentFree(a, k, false, true) && segmentFree(k, b, true, false)) return true;
    }
    return threeFind(a, b, nullptr);
}
