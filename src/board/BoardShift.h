#pragma once
// Shifting boards: after each pairing the tiles of the inner 8 x 8 area slide in the level's
// direction until every gap closes. A fixed block never moves and splits its line into parts that
// close separately; a tile's cover moves with it. Pure: the board layer moves its sprites by the
// moves, the solver and the level tools their tiles.

#include "board/LinkBoard.h"

#include <array>
#include <cstdint>
#include <vector>

class BoardShift {
public:
    static constexpr int kNone = 0;           ///< no slide (a level without "shift")
    static constexpr int kDown = 1;           ///< columns close downwards
    static constexpr int kUp = 2;             ///< columns close upwards
    static constexpr int kLeft = 3;           ///< rows close leftwards
    static constexpr int kRight = 4;          ///< rows close rightwards
    static constexpr int kToMiddleRow = 5;    ///< top half down, bottom half up
    static constexpr int kToMiddleColumn = 6; ///< left half right, right half left
    static constexpr int kDirections = 7;     ///< values 0..6

    /// What stands on a cell as the slide sees it.
    enum class Cell : uint8_t { Empty, Tile, Block };
    using Cells = std::array<Cell, LinkBoard::kCells>;
    struct Move {
        int from = 0, to = 0; ///< cell numbers
        bool operator==(const Move&) const = default;
    };

    /// The tiles that move, each from its cell to the one it comes to rest on; none for kNone or a
    /// value out of range. Cells outside columns and rows 1..8 never move and never take a tile.
    static std::vector<Move> slide(const Cells& cells, int shift);
    /// The cells of `board`: blocks stay, tiles in play move, tiles whose removal has begun are gone.
    static Cells cellsOf(const LinkBoard& board);
    /// Moves the values of `board` by `moves` (all at once); the cells left behind become `empty`.
    template <class T>
    static void apply(std::array<T, LinkBoard::kCells>& board, const std::vector<Move>& moves,
                      const T& empty) {
        std::array<T, LinkBoard::kCells> before = board;
        for (const Move& m : moves) board[static_cast<std::size_t>(m.from)] = empty;
        for (const Move& m : moves)
            board[static_cast<std::size_t>(m.to)] = before[static_cast<std::size_t>(m.from)];
    }

    /// Slides the tiles of `board` (removed tiles already taken off) and returns the moves.
    static std::vector<Move> slide(LinkBoard& board, int shift);

    /// True for the values 0..6.
    static constexpr bool valid(int shift) { return shift >= 0 && shift < kDirections; }
    /// "down", "up", "left", "right", "to the middle row", "to the middle column"; "none" otherwise.
    static const char* name(int shift);
};
