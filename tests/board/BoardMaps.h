#pragma once
// Builds link boards from pictures: ten rows of ten characters, row 0 first.
// '.' empty, 'a'..'z' fruit with id 1..26, '#' fixed block, '~' fruit whose removal has begun.
// The level tiles the solver and the level file read are drawn the same way (tilesFromMap).

#include "board/BoardTile.h"
#include "board/LinkBoard.h"

#include <string>
#include <vector>

inline LinkBoard boardFromMap(const std::vector<std::string>& rows) {
    LinkBoard board;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
            const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            TileInfo tile;
            if (ch >= 'a' && ch <= 'z') {
                tile.id = ch - 'a' + 1;
            } else if (ch == '#') {
                tile.type = TileInfo::kFixed;
                tile.id = 99;
            } else if (ch == '~') {
                tile.id = 98;
                tile.status = TileInfo::kRemoving;
            } else {
                continue;
            }
            board.setTile(10 * y + x, tile);
        }
    }
    return board;
}

// The gnps of every tile on the board in ascending cell order (the tile order the tests use).
inline std::vector<int> tilesInCellOrder(const LinkBoard& board) {
    std::vector<int> order;
    for (int g = 0; g < LinkBoard::kCells; ++g)
        if (board.hasTile(g)) order.push_back(g);
    return order;
}

// A full 8 x 8 board on which no two equal tiles link: a two-fruit chequerboard inside, and on the
// outer ring of tiles each fruit at most once per side, never next to its twin.
inline const std::vector<std::string>& fullDeadBoardMap() {
    static const std::vector<std::string> rows = {
        "..........", ".icdefghj.", ".cabababc.", ".dbababad.", ".eabababe.",
        ".fbababaf.", ".gabababg.", ".hbababah.", ".jcdefghi.", "..........",
    };
    return rows;
}

inline LinkBoard fullDeadBoard() {
    return boardFromMap(fullDeadBoardMap());
}

// Tiles from a picture: 'a'..'z' fruit, '#' block; upper case 'A'..'Z' the same fruit with a shell;
// covers of single cells are added afterwards with `cover`.
inline std::vector<BoardTile> tilesFromMap(const std::vector<std::string>& rows) {
    std::vector<BoardTile> tiles;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
            const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            BoardTile t;
            t.cell = CellPos(x, y);
            if (ch == '#') {
                t.type = 1;
                t.id = 99;
            } else if (ch >= 'a' && ch <= 'z') {
                t.id = ch - 'a' + 1;
            } else if (ch >= 'A' && ch <= 'Z') {
                t.id = ch - 'A' + 1;
                t.hasCover = true;
                t.coverType = 100;
            } else {
                continue;
            }
            tiles.push_back(t);
        }
    }
    return tiles;
}

inline void cover(std::vector<BoardTile>& tiles, CellPos cell, int type) {
    for (BoardTile& t : tiles) {
        if (t.cell == cell) {
            t.hasCover = true;
            t.coverType = type;
        }
    }
}
