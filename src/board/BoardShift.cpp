/*
 * Works out which tiles slide where when a board closes its gaps in one direction. The board is
 * first reduced to empty, tile and block cells, then each of the eight inner lines is packed as
 * one run, or as two when the tiles gather at the middle. The resulting moves are a plain list,
 * and only the overload taking a LinkBoard changes a board with them.
 */
#include "board/BoardShift.h"

namespace {

constexpr int kFirst = 1, kLast = 8, kMiddle = 4; // the inner area; halves 1..4 and 5..8

int gnpOf(bool columns, int line, int along) {
    return columns ? 10 * along + line : 10 * line + along;
}

// Closes the gaps of one run of a line, walked from the end the tiles pack against: each tile goes to
// the nearest free cell towards that end; a block starts a new part behind it.
void packRun(const BoardShift::Cells& cells, bool columns, int line, int from, int to,
             std::vector<BoardShift::Move>& moves) {
    const int step = to > from ? 1 : -1;
    // next is the cell the next tile found will take, and it never lies ahead of along. Packing
    // from 8 to 1 with tiles on 8, 5 and 2 and a block on 4 leaves 8 alone, moves 5 to 7, resets
    // next to 3 at the block and moves 2 to 3.
    int next = from;
    for (int along = from; along != to + step; along += step) {
        const int gnp = gnpOf(columns, line, along);
        switch (cells[static_cast<std::size_t>(gnp)]) {
        case BoardShift::Cell::Block:
            next = along + step;
            break;
        case BoardShift::Cell::Tile:
            if (next != along) moves.push_back({gnp, gnpOf(columns, line, next)});
            next += step;
            break;
        case BoardShift::Cell::Empty:
            break;
        }
    }
}

} // namespace

std::vector<BoardShift::Move> BoardShift::slide(const Cells& cells, int shift) {
    std::vector<Move> moves;
    const bool columns = shift == kDown || shift == kUp || shift == kToMiddleRow;
    for (int line = kFirst; line <= kLast; ++line) {
        switch (shift) {
        case kDown:
        case kRight:
            packRun(cells, columns, line, kLast, kFirst, moves);
            break;
        case kUp:
        case kLeft:
            packRun(cells, columns, line, kFirst, kLast, moves);
            break;
        case kToMiddleRow:
        case kToMiddleColumn:
            // Each half packs outwards from its own middle cell, so a tile on 2 can reach 4 but
            // never crosses to 5.
            packRun(cells, columns, line, kMiddle, kFirst, moves);
            packRun(cells, columns, line, kMiddle + 1, kLast, moves);
            break;
        default:
            return moves;
        }
    }
    return moves;
}

BoardShift::Cells BoardShift::cellsOf(const LinkBoard& board) {
    Cells cells{};
    for (int gnp = 0; gnp < LinkBoard::kCells; ++gnp) {
        const TileInfo* t = board.tileAt(gnp);
        if (!t || t->status != TileInfo::kInPlay) continue;
        cells[static_cast<std::size_t>(gnp)] = t->type == TileInfo::kFixed ? Cell::Block : Cell::Tile;
    }
    return cells;
}

std::vector<BoardShift::Move> BoardShift::slide(LinkBoard& board, int shift) {
    std::vector<Move> moves = slide(cellsOf(board), shift);
    std::vector<int> from, to;
    for (const Move& m : moves) {
        from.push_back(m.from);
        to.push_back(m.to);
    }
    // A cell can be both source and target: with tiles on 6 and 7 of a column sliding down to an
    // empty 8, 6 goes to the cell that 7 leaves. Both lists are therefore handed over in one call,
    // matched by index.
    board.moveTiles(from, to);
    return moves;
}

const char* BoardShift::name(int shift) {
    switch (shift) {
    case kDown:
        return "down";
    case kUp:
        return "up";
    case kLeft:
        return "left";
    case kRight:
        return "right";
    case kToMiddleRow:
        return "to the middle row";
    case kToMiddleColumn:
        return "to the middle column";
    default:
        return "none";
    }
}
