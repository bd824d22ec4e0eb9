#pragma once
// Proves a level clearable under the game's own rules: the link rule, shells (two pairings), ice
// (broken when a neighbour is removed by a pairing), bonus covers (an extra random equal pair, taken
// here as the worst pick), mystery covers (only hide). Depth-first search over pairings with a memo
// of visited states. A board on which no two candidates link counts as lost: the game would reshuffle,
// and a proof must not rely on a lucky deal. Answers "clearable" only with a winning line in hand.

#include "LevelFile.h"

#include "board/LinkBoard.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class LevelSolver {
public:
    enum class Verdict {
        Clearable, ///< every bonus pick leaves a winning continuation
        Stuck,     ///< no winning strategy found by the complete search
        Unknown,   ///< the node budget ran out
        Invalid,   ///< the level cannot be modelled (too many tiles, two tiles on a cell)
    };
    struct Options {
        long maxNodes = 2000000; ///< states expanded before giving up
        int maxOutcomes = 4096;  ///< bonus outcomes of one pairing before giving up
    };
    struct Move {
        CellPos a, b; ///< first and second tile tapped
    };
    struct Result {
        Verdict verdict = Verdict::Invalid;
        std::vector<Move> line; ///< a winning line (first bonus outcome followed), when clearable
        long nodes = 0;         ///< states expanded
        std::string reason;     ///< why the level is not clearable, when known
    };

    /// A solver for the board given by `tiles` (cells must be distinct, at most 64 tiles).
    LevelSolver(const std::vector<LevelTile>& tiles, Options options);
    /// The same with the default budget.
    explicit LevelSolver(const std::vector<LevelTile>& tiles);

    /// Searches for a winning strategy from the level's start.
    Result solve();

    /// Display name of a verdict.
    static const char* verdictName(Verdict v);

private:
    struct State {
        uint64_t present = 0; ///< tiles still in play
        uint64_t shell = 0;   ///< tiles whose shell is still on
        uint64_t ice = 0;     ///< tiles whose ice is still on
        bool operator==(const State&) const = default;
    };
    struct StateHash {
        std::size_t operator()(const State& s) const;
    };

    LinkBoard boardOf(const State& s) const;
    std::vector<int> orderOf(const State& s) const;
    bool win(const State& s);
    std::vector<Move> movesOf(const State& s, const LinkBoard& board, bool& live) const;
    bool apply(const State& s, int a, int b, std::vector<State>& outcomes) const;
    void pairTile(State& s, int t) const;
    void breakIce(State& s, int t) const;
    bool bonus(const State& s, int t, std::vector<State>& out) const;
    void removeTile(State& s, int t) const;
    int coverOf(const State& s, int t) const;
    int tileOn(CellPos c) const;

    std::vector<LevelTile> tiles_;
    Options options_;
    std::vector<std::vector<int>> neighbours_;
    int tileAt_[LinkBoard::kCells];
    std::unordered_map<State, bool, StateHash> memo_; ///< states already decided
    std::unordered_map<State, std::pair<int, int>, StateHash> winningMove_;
    uint64_t fruitMask_ = 0; ///< tiles of type fruit
    long nodes_ = 0;
    bool aborted_ = false;
    std::string invalid_;
};
