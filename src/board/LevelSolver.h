#pragma once
// Proves a board clearable under the game's own rules: the link rule, shells (two pairings), ice
// (broken when a neighbour is removed by a pairing), bonus covers (an extra random equal pair, taken
// here as the worst pick), mystery covers (only hide). Depth-first search over pairings with a memo
// of visited states. A board on which no two candidates link counts as lost: the game would reshuffle,
// and a proof must not rely on a lucky deal. Answers "clearable" only with a winning line in hand.
//
// Forced pairs keep the search small: when the last two tiles of a fruit link, pairing them at once
// never spoils a win (their cells only get freer), so the search takes that pair without branching.
// Where that is not certain (a bonus cover on either tile, or broken ice that would widen a pending
// bonus pick) the pair is an ordinary choice.
//
// On a shifting board (Options::shift) the tiles slide after each pairing (BoardShift). The board is
// settled at the start and every slide keeps each line's order, so where the tiles stand follows from
// which are still in play: the state stays the same three masks, the cells are worked out from it.
// Forced pairs are off there: an early pairing moves the other tiles and can spoil a win.
//
// Witness lines (Options::witnessLines) make large open boards finish: a random line of play that
// clears the board is a proof, so lines are tried first and again between slices of the search. A
// line postpones bonus pairings, and at a bonus pick every other pick must be won too (by lines of
// its own); the states of a winning line are remembered as won. Lines draw from a generator of
// their own, so the process generator and the verdict's repeatability are untouched.

#include "board/BoardTile.h"
#include "board/LinkBoard.h"

#include <array>
#include <atomic>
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
        bool forcedPairs = true; ///< take a fruit's last linkable pair without branching (see above)
        int shift = 0;           ///< the level's slide after each pairing (BoardShift), 0 for none
        int witnessLines = 0;    ///< random lines tried as proofs before each slice of the search
        /// When set (from another thread), the search stops at its next state: verdict Unknown.
        const std::atomic<bool>* cancel = nullptr;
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
    LevelSolver(const std::vector<BoardTile>& tiles, Options options);
    /// The same with the default budget.
    explicit LevelSolver(const std::vector<BoardTile>& tiles);

    /// Searches for a winning strategy from the level's start.
    Result solve();

    /// One line of play by a player who pairs at random: each pairing drawn from all those the
    /// player can make, each bonus pick drawn from all it can take (process generator), until the
    /// board is cleared or no pair links.
    struct RandomLine {
        bool cleared = false;        ///< no fruit tile was left
        std::vector<int> pairs;      ///< linkable pairings on offer before each pairing made
        std::vector<int> tiles;      ///< fruit tiles in play before each pairing (iced ones included)
        std::vector<int> hidden;     ///< of them, tiles under a mystery cover
        std::vector<BoardTile> left; ///< the tiles in play at the end, with the covers they wear then
    };
    RandomLine playRandomly();

    /// Display name of a verdict.
    static const char* verdictName(Verdict v);
    /// Pairings a player makes to clear `tiles` without help from bonus covers: half the fruit tiles,
    /// a shelled tile counting twice.
    static int pairingsNeeded(const std::vector<BoardTile>& tiles);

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
    struct Choice {
        int a, b; ///< tile indices, a tapped first
        int rank; ///< smaller is tried first
    };

    /// Where each tile stands in a state: its cell, and the tile on each cell (-1 for none).
    struct Layout {
        std::array<int8_t, 64> cellOf{};
        std::array<int8_t, LinkBoard::kCells> tileOn{};
    };
    Layout layoutOf(const State& s) const;
    LinkBoard boardOf(const State& s, const Layout& at) const;
    std::vector<BoardTile> tilesOf(const State& s) const;
    State startState() const;
    std::vector<int> orderOf(const State& s, const Layout& at) const;
    uint64_t neighboursOf(int t, const Layout& at) const;
    bool win(const State& s);
    /// The exhaustive search from the start, in slices with witness lines between them.
    bool search(const State& start);
    struct Rng {
        uint64_t state;
        uint64_t next();
    };
    // One random line from `from`; true when it wins (see the note above). `depth`: bonus picks
    // proven on the way to here.
    bool witness(const State& from, Rng& rng, int depth);
    // Whether `s` is won: known, or a few lines of its own win it.
    bool wonByLines(const State& s, Rng& rng, int depth);
    bool outOfNodes();
    // The pairings the player can make; `live` tells whether a fruit pair links (the board's dead
    // check), `forced` whether the one returned choice is a forced pair.
    std::vector<Choice> movesOf(const State& s, bool& live, bool& forced, bool allowForced = true) const;
    bool isForced(const State& s, int a, int b) const;
    bool apply(const State& s, int a, int b, std::vector<State>& outcomes) const;
    void pairTile(State& s, int t) const;
    void breakIce(State& s, int t, const Layout& at) const;
    bool bonus(const State& s, int t, const Layout& at, std::vector<State>& out) const;
    void removeTile(State& s, int t) const;
    int coverOf(const State& s, int t) const;
    int tileOn(CellPos c) const;

    std::vector<BoardTile> tiles_;
    Options options_;
    std::vector<uint64_t> neighbourMask_; ///< per tile: tiles on its four neighbour cells
    std::vector<uint64_t> groups_;        ///< per fruit id: the selectable tiles that show it
    int tileAt_[LinkBoard::kCells];
    Layout start_; ///< the layout at the start (of every state without a shift)
    std::unordered_map<State, bool, StateHash> memo_; ///< states already decided
    std::unordered_map<State, std::pair<int, int>, StateHash> winningMove_;
    uint64_t fruitMask_ = 0; ///< tiles of type fruit
    uint64_t bonusMask_ = 0; ///< tiles with a bonus cover
    long nodes_ = 0;
    long sliceEnd_ = 0; ///< the search stops at this many states, to let lines run
    long lineEnd_ = 0;  ///< a witness line and the picks it answers stop at this many states
    bool aborted_ = false;
    std::string invalid_;
};
