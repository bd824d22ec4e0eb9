/*
 * Decides whether a level can be cleared without a reshuffle, by a depth-first search over board
 * states. A state is three 64-bit masks (tiles present, shells left, ice left) whose bit t stands
 * for tiles_[t]; the constructor checks the tiles and builds the lookup tables, which stay fixed
 * afterwards. solve() rules out hopeless levels cheaply, then calls win(), which takes the
 * pairings from movesOf(), expands each one with apply() and recurses into the results. win()
 * shares its memo, winning moves, node count and abort flag with solve(), which resets them before
 * each search and afterwards replays the winning moves into a line of play.
 */
#include "LevelSolver.h"

#include "board/DeadBoardCheck.h"
#include "board/LinkRule.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// t must be 0 to 63, which the constructor's limit on tiles ensures. The 1 is widened first
// because shifting a plain int would fail for the higher tiles.
constexpr uint64_t bit(int t) {
    return uint64_t(1) << t;
}
constexpr int kNoCover = -1;

} // namespace

// Multiplying carries bits only upwards, so the low bits of h depend only on the low bits of the
// masks. The final shift folds high bits down, so that tiles late in the list affect the low bits
// too.
std::size_t LevelSolver::StateHash::operator()(const State& s) const {
    uint64_t h = s.present * 0x9E3779B97F4A7C15ULL;
    h ^= (s.shell + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
    h ^= (s.ice + 0x165667B19E3779F9ULL) * 0xD6E8FEB86659FD93ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

const char* LevelSolver::verdictName(Verdict v) {
    switch (v) {
    case Verdict::Clearable:
        return "clearable";
    case Verdict::Stuck:
        return "stuck";
    case Verdict::Unknown:
        return "unknown";
    default:
        return "invalid";
    }
}

LevelSolver::LevelSolver(const std::vector<LevelTile>& tiles) : LevelSolver(tiles, Options{}) {}

// Stops at the first problem and leaves the tables partly built, so solve() must look at invalid_
// before anything else.
LevelSolver::LevelSolver(const std::vector<LevelTile>& tiles, Options options)
    : tiles_(tiles), options_(options) {
    // Zero is a valid tile index, so empty cells need -1.
    std::fill(std::begin(tileAt_), std::end(tileAt_), -1);
    if (tiles_.size() > 64) {
        invalid_ = "more than 64 tiles";
        return;
    }
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        const CellPos c = tiles_[t].cell;
        // Must come before gnp() is used as an index into tileAt_.
        if (!c.onGrid()) {
            invalid_ = "tile off the grid at " + c.toString();
            return;
        }
        if (tileAt_[c.gnp()] >= 0) {
            invalid_ = "two tiles on " + c.toString();
            return;
        }
        tileAt_[c.gnp()] = static_cast<int>(t);
        if (tiles_[t].type == TileInfo::kFruit) fruitMask_ |= bit(static_cast<int>(t));
    }
    // Neighbours as the board collects them for ice: left, right, up, down.
    for (const LevelTile& tile : tiles_) {
        // Built from the starting layout and never updated, so users of neighbours_ must check
        // that a neighbour is still present.
        std::vector<int> n;
        const CellPos c = tile.cell;
        for (CellPos d :
             {CellPos(c.x - 1, c.y), CellPos(c.x + 1, c.y), CellPos(c.x, c.y - 1), CellPos(c.x, c.y + 1)}) {
            const int t = tileOn(d);
            if (t >= 0) n.push_back(t);
        }
        neighbours_.push_back(n);
    }
}

int LevelSolver::tileOn(CellPos c) const {
    return c.onGrid() ? tileAt_[c.gnp()] : -1;
}

// Only ice is passed on to the link board; a tile under a shell or another cover is placed there
// as uncovered.
LinkBoard LevelSolver::boardOf(const State& s) const {
    LinkBoard board;
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        if (!(s.present & bit(static_cast<int>(t)))) continue;
        const LevelTile& tile = tiles_[t];
        TileInfo info{tile.type, tile.id, TileInfo::kInPlay, TileInfo::kNoCover};
        if (s.ice & bit(static_cast<int>(t))) info.coverType = TileInfo::kIce;
        board.setTile(tile.cell.gnp(), info);
    }
    return board;
}

std::vector<int> LevelSolver::orderOf(const State& s) const {
    std::vector<int> order;
    for (std::size_t t = 0; t < tiles_.size(); ++t)
        if (s.present & bit(static_cast<int>(t))) order.push_back(tiles_[t].cell.gnp());
    return order;
}

// The cover a tile wears now: shells and ice are gone once broken, other covers stay until removal.
int LevelSolver::coverOf(const State& s, int t) const {
    const LevelTile& tile = tiles_[static_cast<std::size_t>(t)];
    if (!tile.hasCover) return kNoCover;
    if (tile.coverType == TileInfo::kShell) return (s.shell & bit(t)) ? TileInfo::kShell : kNoCover;
    if (tile.coverType == TileInfo::kIce) return (s.ice & bit(t)) ? TileInfo::kIce : kNoCover;
    return tile.coverType;
}

// Clears the cover bits along with the tile, so that boards with the same tiles left compare equal
// and share one memo entry.
void LevelSolver::removeTile(State& s, int t) const {
    s.present &= ~bit(t);
    s.shell &= ~bit(t);
    s.ice &= ~bit(t);
}

// What a successful pairing does to one of its tiles.
void LevelSolver::pairTile(State& s, int t) const {
    if (!(s.present & bit(t))) return;
    if (s.shell & bit(t)) {
        s.shell &= ~bit(t); // the shell goes, the tile stays in play
        return;
    }
    const int cover = coverOf(s, t);
    if (cover == kNoCover || cover == TileInfo::kBonus || cover == TileInfo::kMystery) removeTile(s, t);
    // Any other cover: the pairing leaves the tile as it is.
}

// Works from the cell of t whether or not t is still there: a pairing that only cracks a shell
// breaks the ice beside it too.
void LevelSolver::breakIce(State& s, int t) const {
    for (int n : neighbours_[static_cast<std::size_t>(t)])
        if ((s.present & bit(n)) && (s.ice & bit(n))) s.ice &= ~bit(n);
}

// Every board the bonus cover of tile t can leave: any equal pair of free fruits, chained through
// further bonus covers. False when the outcomes exceed the budget.
bool LevelSolver::bonus(const State& s, int t, std::vector<State>& out) const {
    // coverOf() does not ask whether the tile is present, so a tile that has just been removed
    // still reports its bonus here. Callers rely on this, as they remove the tile first.
    if (coverOf(s, t) != TileInfo::kBonus) {
        out.push_back(s);
        return true;
    }
    std::vector<int> eligible;
    for (std::size_t e = 0; e < tiles_.size(); ++e) {
        const int i = static_cast<int>(e);
        if ((s.present & bit(i)) && !(s.ice & bit(i)) && tiles_[e].type == TileInfo::kFruit)
            eligible.push_back(i);
    }
    bool any = false;
    // Takes each pair once and ignores the link rule. Three free fruits of one id, say tiles 0, 1
    // and 2, give the pairs 0-1, 0-2 and 1-2. The recursion ends because each step removes two
    // tiles.
    for (std::size_t i = 0; i < eligible.size(); ++i) {
        for (std::size_t j = i + 1; j < eligible.size(); ++j) {
            const int p = eligible[i], q = eligible[j];
            if (tiles_[static_cast<std::size_t>(p)].id != tiles_[static_cast<std::size_t>(q)].id) continue;
            any = true;
            State base = s;
            // removeTile() rather than pairTile(): a bonus takes a shelled fruit whole, not just
            // its shell.
            removeTile(base, p);
            removeTile(base, q);
            breakIce(base, p);
            breakIce(base, q);
            // The chain runs through the first tile's bonus, then the second's; both orders can come up.
            const bool bothBonus = coverOf(s, p) == TileInfo::kBonus && coverOf(s, q) == TileInfo::kBonus;
            for (int order = 0; order < (bothBonus ? 2 : 1); ++order) {
                const int first = order == 0 ? p : q, second = order == 0 ? q : p;
                std::vector<State> mid;
                if (!bonus(base, first, mid)) return false;
                for (const State& m : mid)
                    if (!bonus(m, second, out)) return false;
                // out also holds what earlier calls added, and duplicates are not merged yet, so
                // the limit can be reached with fewer distinct boards.
                if (static_cast<int>(out.size()) > options_.maxOutcomes) return false;
            }
        }
    }
    // With no pair to take, the bonus leaves the board as it is, so a successful call adds at
    // least one state.
    if (!any) out.push_back(s);
    return true;
}

// Ice is broken before the bonuses run, so fruits freed by this very pairing can be taken by them.
// When this returns false, outcomes must not be used.
bool LevelSolver::apply(const State& s, int a, int b, std::vector<State>& outcomes) const {
    State next = s;
    pairTile(next, a);
    pairTile(next, b);
    breakIce(next, a);
    breakIce(next, b);
    std::vector<State> afterA;
    if (!bonus(next, a, afterA)) return false;
    outcomes.clear();
    for (const State& m : afterA)
        if (!bonus(m, b, outcomes)) return false;
    // unique() merges only adjacent equals, hence the sort. It also makes the first outcome the
    // same on each call, which solve() needs when it replays a move.
    std::sort(outcomes.begin(), outcomes.end(), [](const State& x, const State& y) {
        return std::tie(x.present, x.shell, x.ice) < std::tie(y.present, y.shell, y.ice);
    });
    outcomes.erase(std::unique(outcomes.begin(), outcomes.end()), outcomes.end());
    return static_cast<int>(outcomes.size()) <= options_.maxOutcomes;
}

// Pairings the player can make: a free fruit first, then a selectable tile of the same id (not a
// block, not iced) that the link rule joins. Pairs whose removal can only help come first.
std::vector<LevelSolver::Move> LevelSolver::movesOf(const State& s, const LinkBoard& board,
                                                    bool& live) const {
    const LinkRule rule(board);
    std::vector<std::pair<int, Move>> ranked;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int a = static_cast<int>(i);
        if (!(s.present & bit(a)) || (s.ice & bit(a)) || tiles_[i].type != TileInfo::kFruit) continue;
        int sameId = 0;
        for (std::size_t k = 0; k < tiles_.size(); ++k)
            if ((s.present & bit(static_cast<int>(k))) && tiles_[k].id == tiles_[i].id) ++sameId;
        for (std::size_t j = 0; j < tiles_.size(); ++j) {
            const int b = static_cast<int>(j);
            if (b == a || !(s.present & bit(b)) || tiles_[j].type == TileInfo::kFixed) continue;
            // Only fruit pairs are skipped. With fruits 3 and 7 the move is listed once, as 3-7,
            // but a non-fruit tile 3 must still be accepted for fruit 7, since the outer loop
            // never starts from it.
            if (tiles_[j].type == TileInfo::kFruit && b < a) continue; // fruit pairs link both ways alike
            if (tiles_[j].id != tiles_[i].id || !rule.isLink(tiles_[i].cell, tiles_[j].cell)) continue;
            // A fruit pair that links is what the board's dead check looks for.
            live = live || tiles_[j].type == TileInfo::kFruit;
            const bool shelled = (s.shell & bit(a)) || (s.shell & bit(b));
            // The last two tiles of an id rank 0, or 1 if either has a shell; with more of that id
            // left the ranks are 2 and 3. The rank changes only the order of the search, not which
            // moves are tried.
            const int rank = (sameId == 2 ? 0 : 2) + (shelled ? 1 : 0);
            ranked.push_back({rank, Move{tiles_[i].cell, tiles_[j].cell}});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Move> moves;
    for (const auto& r : ranked) moves.push_back(r.second);
    return moves;
}

// True means the board can be cleared whatever the bonuses take. False is a proof only while
// aborted_ is unset.
bool LevelSolver::win(const State& s) {
    // Tiles other than fruits may remain, and a level without fruits counts as cleared at once.
    if ((s.present & fruitMask_) == 0) return true; // cleared
    if (const auto it = memo_.find(s); it != memo_.end()) return it->second;
    const LinkBoard board = boardOf(s);
    bool live = false;
    const std::vector<Move> moves = movesOf(s, board, live);
    // This holds even if moves is not empty: a fruit that could pair with a non-fruit tile does
    // not keep the board alive.
    if (!live) return memo_[s] = false; // dead: the game would reshuffle
    // Cleared, remembered and dead boards are not counted. With maxNodes 2, the third board to be
    // expanded aborts the search.
    if (++nodes_ > options_.maxNodes) {
        aborted_ = true;
        return false;
    }
    std::vector<State> outcomes;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        const int a = tileOn(moves[m].a), b = tileOn(moves[m].b);
        if (!apply(s, a, b, outcomes)) {
            aborted_ = true;
            return false;
        }
        // Other pairings clear at least one bit, so the recursion must end; this one would call
        // win() on the same state for ever.
        if (outcomes.size() == 1 && outcomes.front() == s) continue; // a pairing that changes nothing
        bool all = true;
        // The player cannot choose what a bonus takes, so one losing outcome out of three is
        // enough to reject the move.
        for (const State& o : outcomes) {
            if (!win(o)) {
                all = false;
                break;
            }
        }
        // Leaves before anything is stored, since a search cut short proves nothing about this
        // state.
        if (aborted_) return false;
        if (all) {
            memo_[s] = true;
            winningMove_[s] = {a, b};
            return true;
        }
    }
    memo_[s] = false;
    return false;
}

LevelSolver::Result LevelSolver::solve() {
    Result result;
    if (!invalid_.empty()) {
        result.reason = invalid_;
        return result;
    }
    State start;
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        const LevelTile& tile = tiles_[t];
        start.present |= bit(static_cast<int>(t));
        if (tile.hasCover && tile.coverType == TileInfo::kShell) start.shell |= bit(static_cast<int>(t));
        if (tile.hasCover && tile.coverType == TileInfo::kIce) start.ice |= bit(static_cast<int>(t));
    }
    memo_.clear();
    winningMove_.clear();
    nodes_ = 0;
    aborted_ = false;

    for (const LevelTile& tile : tiles_) {
        const bool stays = tile.hasCover && tile.coverType != TileInfo::kShell &&
                           tile.coverType != TileInfo::kIce && tile.coverType != TileInfo::kBonus &&
                           tile.coverType != TileInfo::kMystery;
        if (tile.type == TileInfo::kFruit && stays) {
            result.verdict = Verdict::Stuck;
            result.reason = "fruit at " + tile.cell.toString() + " has a cover no pairing removes";
            return result;
        }
    }

    // Each pairing uses two "units" of a fruit (a shelled tile holds two). Without other tiles of the
    // same id to pair with, and without a bonus that may take a shelled tile whole, an odd count of
    // units always leaves a tile behind.
    bool anyBonus = false;
    for (const LevelTile& tile : tiles_)
        anyBonus = anyBonus || (tile.hasCover && tile.coverType == TileInfo::kBonus);
    // Three plain fruits make 3 units, which is odd and so stuck. One shelled and two plain make 2
    // + 1 + 1 = 4, which only means that the search must decide.
    std::map<int, std::pair<int, bool>> units; // id -> (units, has shells or non-fruit partners)
    for (const LevelTile& tile : tiles_) {
        if (tile.type == TileInfo::kFixed) continue;
        auto& u = units[tile.id];
        if (tile.type != TileInfo::kFruit) {
            // Such a partner uses up a single unit of the fruit, so an odd count no longer proves
            // anything.
            u.second = true;
            continue;
        }
        const bool shelled = tile.hasCover && tile.coverType == TileInfo::kShell;
        u.first += shelled ? 2 : 1;
        if (shelled && anyBonus) u.second = true;
    }
    for (const auto& [id, u] : units) {
        if (!u.second && u.first % 2 != 0) {
            result.verdict = Verdict::Stuck;
            result.reason = "fruit " + std::to_string(id) + " needs " + std::to_string(u.first) +
                            " tile pairings' worth of partners, an odd number";
            return result;
        }
    }

    const bool won = win(start);
    result.nodes = nodes_;
    // Tested before won, because win() also returns false when it gives up.
    if (aborted_) {
        result.verdict = Verdict::Unknown;
        result.reason = "search budget exhausted";
        return result;
    }
    if (!won) {
        result.verdict = Verdict::Stuck;
        const LinkBoard board = boardOf(start);
        result.reason =
            DeadBoardCheck::checkIsLink(board, orderOf(start)).outcome == DeadBoardResult::Outcome::Dead
                ? "no pair links at the start"
                : "every line of play ends on a board without a linkable pair";
        return result;
    }
    result.verdict = Verdict::Clearable;
    State s = start;
    std::vector<State> outcomes;
    // Ends at a cleared board, for which win() stores no move. Where a bonus has several outcomes
    // the line follows the first, so it shows one possible course of play.
    for (auto it = winningMove_.find(s); it != winningMove_.end(); it = winningMove_.find(s)) {
        const auto [a, b] = it->second;
        result.line.push_back(
            Move{tiles_[static_cast<std::size_t>(a)].cell, tiles_[static_cast<std::size_t>(b)].cell});
        // The result can be ignored: win() stored this move only after the same call had
        // succeeded.
        apply(s, a, b, outcomes);
        s = outcomes.front();
    }
    return result;
}
