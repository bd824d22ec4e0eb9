#include "board/LevelSolver.h"

#include "board/BoardShift.h"
#include "board/DeadBoardCheck.h"
#include "board/LinkRule.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <bit>
#include <map>
#include <tuple>

namespace {

constexpr uint64_t bit(int t) {
    return uint64_t(1) << t;
}
constexpr int kNoCover = -1;

} // namespace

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

int LevelSolver::pairingsNeeded(const std::vector<BoardTile>& tiles) {
    int units = 0;
    for (const BoardTile& t : tiles) {
        if (t.type != TileInfo::kFruit) continue;
        units += (t.hasCover && t.coverType == TileInfo::kShell) ? 2 : 1;
    }
    return units / 2;
}

LevelSolver::LevelSolver(const std::vector<BoardTile>& tiles) : LevelSolver(tiles, Options{}) {}

LevelSolver::LevelSolver(const std::vector<BoardTile>& tiles, Options options)
    : tiles_(tiles), options_(options) {
    std::fill(std::begin(tileAt_), std::end(tileAt_), -1);
    if (tiles_.size() > 64) {
        invalid_ = "more than 64 tiles";
        return;
    }
    if (options_.shift != BoardShift::kNone) {
        // A shifting board starts settled, as the game shows it.
        LinkBoard board;
        for (const BoardTile& tile : tiles_)
            if (tile.cell.onGrid()) board.setTile(tile.cell.gnp(), TileInfo{tile.type, tile.id});
        BoardShift::Cells cells = BoardShift::cellsOf(board);
        std::array<int, LinkBoard::kCells> moved{};
        for (int g = 0; g < LinkBoard::kCells; ++g) moved[static_cast<std::size_t>(g)] = g;
        BoardShift::apply(moved, BoardShift::slide(cells, options_.shift), -1);
        std::array<int, LinkBoard::kCells> newCell{};
        newCell.fill(-1);
        for (int g = 0; g < LinkBoard::kCells; ++g)
            if (moved[static_cast<std::size_t>(g)] >= 0)
                newCell[static_cast<std::size_t>(moved[static_cast<std::size_t>(g)])] = g;
        for (BoardTile& tile : tiles_)
            if (tile.cell.onGrid() && newCell[static_cast<std::size_t>(tile.cell.gnp())] >= 0)
                tile.cell = CellPos::fromGnp(newCell[static_cast<std::size_t>(tile.cell.gnp())]);
    }
    std::map<int, uint64_t> byId;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int t = static_cast<int>(i);
        const BoardTile& tile = tiles_[i];
        const CellPos c = tile.cell;
        if (!c.onGrid()) {
            invalid_ = "tile off the grid at " + c.toString();
            return;
        }
        if (tileAt_[c.gnp()] >= 0) {
            invalid_ = "two tiles on " + c.toString();
            return;
        }
        tileAt_[c.gnp()] = t;
        if (tile.type == TileInfo::kFruit) fruitMask_ |= bit(t);
        if (tile.hasCover && tile.coverType == TileInfo::kBonus) bonusMask_ |= bit(t);
        // Blocks can never be tapped; every other tile can pair with a fruit of its id.
        if (tile.type != TileInfo::kFixed) byId[tile.id] |= bit(t);
    }
    for (const auto& [id, mask] : byId) groups_.push_back(mask);
    // The neighbour cells whose removal breaks a tile's ice.
    for (const BoardTile& tile : tiles_) {
        uint64_t n = 0;
        const CellPos c = tile.cell;
        for (CellPos d :
             {CellPos(c.x - 1, c.y), CellPos(c.x + 1, c.y), CellPos(c.x, c.y - 1), CellPos(c.x, c.y + 1)}) {
            const int t = tileOn(d);
            if (t >= 0) n |= bit(t);
        }
        neighbourMask_.push_back(n);
    }
    start_.tileOn.fill(-1);
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        start_.cellOf[t] = static_cast<int8_t>(tiles_[t].cell.gnp());
        start_.tileOn[static_cast<std::size_t>(tiles_[t].cell.gnp())] = static_cast<int8_t>(t);
    }
}

LevelSolver::Layout LevelSolver::layoutOf(const State& s) const {
    if (options_.shift == BoardShift::kNone) return start_;
    // The tiles in play slide from their start cells as if every pairing so far had come at once.
    BoardShift::Cells cells{};
    std::array<int8_t, LinkBoard::kCells> tileOn;
    tileOn.fill(-1);
    for (uint64_t m = s.present; m; m &= m - 1) {
        const int t = std::countr_zero(m);
        const int g = start_.cellOf[static_cast<std::size_t>(t)];
        cells[static_cast<std::size_t>(g)] = tiles_[static_cast<std::size_t>(t)].type == TileInfo::kFixed
                                                 ? BoardShift::Cell::Block
                                                 : BoardShift::Cell::Tile;
        tileOn[static_cast<std::size_t>(g)] = static_cast<int8_t>(t);
    }
    BoardShift::apply(tileOn, BoardShift::slide(cells, options_.shift), int8_t(-1));
    Layout at;
    at.tileOn = tileOn;
    at.cellOf = start_.cellOf;
    for (int g = 0; g < LinkBoard::kCells; ++g)
        if (tileOn[static_cast<std::size_t>(g)] >= 0)
            at.cellOf[static_cast<std::size_t>(tileOn[static_cast<std::size_t>(g)])] = static_cast<int8_t>(g);
    return at;
}

// The tiles on the four cells beside tile t.
uint64_t LevelSolver::neighboursOf(int t, const Layout& at) const {
    if (options_.shift == BoardShift::kNone) return neighbourMask_[static_cast<std::size_t>(t)];
    const CellPos c = CellPos::fromGnp(at.cellOf[static_cast<std::size_t>(t)]);
    uint64_t n = 0;
    for (CellPos d :
         {CellPos(c.x - 1, c.y), CellPos(c.x + 1, c.y), CellPos(c.x, c.y - 1), CellPos(c.x, c.y + 1)})
        if (d.onGrid() && at.tileOn[static_cast<std::size_t>(d.gnp())] >= 0)
            n |= bit(at.tileOn[static_cast<std::size_t>(d.gnp())]);
    return n;
}

int LevelSolver::tileOn(CellPos c) const {
    return c.onGrid() ? tileAt_[c.gnp()] : -1;
}

LinkBoard LevelSolver::boardOf(const State& s, const Layout& at) const {
    LinkBoard board;
    for (uint64_t m = s.present; m; m &= m - 1) {
        const int t = std::countr_zero(m);
        const BoardTile& tile = tiles_[static_cast<std::size_t>(t)];
        TileInfo info{tile.type, tile.id, TileInfo::kInPlay, TileInfo::kNoCover};
        if (s.ice & bit(t)) info.coverType = TileInfo::kIce;
        board.setTile(at.cellOf[static_cast<std::size_t>(t)], info);
    }
    return board;
}

std::vector<int> LevelSolver::orderOf(const State& s, const Layout& at) const {
    std::vector<int> order;
    for (std::size_t t = 0; t < tiles_.size(); ++t)
        if (s.present & bit(static_cast<int>(t))) order.push_back(at.cellOf[t]);
    return order;
}

// The cover a tile wears now: shells and ice are gone once broken, other covers stay until removal.
int LevelSolver::coverOf(const State& s, int t) const {
    const BoardTile& tile = tiles_[static_cast<std::size_t>(t)];
    if (!tile.hasCover) return kNoCover;
    if (tile.coverType == TileInfo::kShell) return (s.shell & bit(t)) ? TileInfo::kShell : kNoCover;
    if (tile.coverType == TileInfo::kIce) return (s.ice & bit(t)) ? TileInfo::kIce : kNoCover;
    return tile.coverType;
}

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

void LevelSolver::breakIce(State& s, int t, const Layout& at) const {
    s.ice &= ~(neighboursOf(t, at) & s.present);
}

// Every board the bonus cover of tile t can leave: any equal pair of free fruits, chained through
// further bonus covers; ice breaks beside the cells the tiles held before the slide (`at`). False when
// the outcomes exceed the budget.
bool LevelSolver::bonus(const State& s, int t, const Layout& at, std::vector<State>& out) const {
    if (coverOf(s, t) != TileInfo::kBonus) {
        out.push_back(s);
        return true;
    }
    std::vector<int> eligible;
    for (uint64_t m = s.present & fruitMask_ & ~s.ice; m; m &= m - 1) eligible.push_back(std::countr_zero(m));
    bool any = false;
    for (std::size_t i = 0; i < eligible.size(); ++i) {
        for (std::size_t j = i + 1; j < eligible.size(); ++j) {
            const int p = eligible[i], q = eligible[j];
            if (tiles_[static_cast<std::size_t>(p)].id != tiles_[static_cast<std::size_t>(q)].id) continue;
            any = true;
            State base = s;
            removeTile(base, p);
            removeTile(base, q);
            breakIce(base, p, at);
            breakIce(base, q, at);
            // The chain runs through the first tile's bonus, then the second's; both orders can come up.
            const bool bothBonus = coverOf(s, p) == TileInfo::kBonus && coverOf(s, q) == TileInfo::kBonus;
            for (int order = 0; order < (bothBonus ? 2 : 1); ++order) {
                const int first = order == 0 ? p : q, second = order == 0 ? q : p;
                std::vector<State> mid;
                if (!bonus(base, first, at, mid)) return false;
                for (const State& m : mid)
                    if (!bonus(m, second, at, out)) return false;
                if (static_cast<int>(out.size()) > options_.maxOutcomes) return false;
            }
        }
    }
    if (!any) out.push_back(s);
    return true;
}

bool LevelSolver::apply(const State& s, int a, int b, std::vector<State>& outcomes) const {
    const Layout at = layoutOf(s);
    State next = s;
    pairTile(next, a);
    pairTile(next, b);
    breakIce(next, a, at);
    breakIce(next, b, at);
    std::vector<State> afterA;
    if (!bonus(next, a, at, afterA)) return false;
    outcomes.clear();
    for (const State& m : afterA)
        if (!bonus(m, b, at, outcomes)) return false;
    std::sort(outcomes.begin(), outcomes.end(), [](const State& x, const State& y) {
        return std::tie(x.present, x.shell, x.ice) < std::tie(y.present, y.shell, y.ice);
    });
    outcomes.erase(std::unique(outcomes.begin(), outcomes.end()), outcomes.end());
    return static_cast<int>(outcomes.size()) <= options_.maxOutcomes;
}

// A linkable pair that may be taken without trying the others: the last two selectable tiles of
// their fruit, both plain fruit or both shelled, neither with a bonus cover. Any win from here pairs
// these two with each other at some point; pairing them first only frees their cells sooner, so the
// same win still works. Breaking ice sooner could only hurt by offering a pending bonus pick one more
// pair, so with bonus covers in play the pair must also break no ice.
bool LevelSolver::isForced(const State& s, int a, int b) const {
    if (options_.shift != BoardShift::kNone) return false;
    if (!(fruitMask_ & bit(a)) || !(fruitMask_ & bit(b))) return false;
    if (((s.shell >> a) & 1) != ((s.shell >> b) & 1)) return false;
    if ((bonusMask_ & bit(a)) || (bonusMask_ & bit(b))) return false;
    if (bonusMask_ & s.present) {
        const uint64_t around =
            neighbourMask_[static_cast<std::size_t>(a)] | neighbourMask_[static_cast<std::size_t>(b)];
        if (around & s.ice & s.present) return false;
    }
    return true;
}

// Pairings the player can make: a free fruit first, then a selectable tile of the same id (not a
// block, not iced) that the link rule joins. Fruits down to their last two tiles are looked at first,
// since a forced pair among them ends the search of this state at once.
std::vector<LevelSolver::Choice> LevelSolver::movesOf(const State& s, bool& live, bool& forced,
                                                      bool allowForced) const {
    const Layout at = layoutOf(s);
    const LinkBoard board = boardOf(s, at);
    const LinkRule rule(board);
    std::vector<Choice> choices;
    live = false;
    forced = false;
    int group[64];
    for (int pass = 0; pass < 2; ++pass) {
        for (uint64_t mask : groups_) {
            const uint64_t inPlay = mask & s.present;
            const int n = std::popcount(inPlay);
            if (n < 2 || (pass == 0) != (n == 2)) continue;
            int k = 0;
            for (uint64_t m = inPlay; m; m &= m - 1) group[k++] = std::countr_zero(m);
            for (int i = 0; i < n; ++i) {
                for (int j = i + 1; j < n; ++j) {
                    int a = group[i], b = group[j];
                    if ((s.ice & bit(a)) || (s.ice & bit(b))) continue;
                    const bool fa = fruitMask_ & bit(a), fb = fruitMask_ & bit(b);
                    if (!fa && !fb) continue; // the first tile of a pair must be a fruit
                    if (!fa) std::swap(a, b);
                    if (!rule.isLink(CellPos::fromGnp(at.cellOf[static_cast<std::size_t>(a)]),
                                     CellPos::fromGnp(at.cellOf[static_cast<std::size_t>(b)])))
                        continue;
                    // A fruit pair that links is what the board's dead check looks for.
                    if (fa && fb) live = true;
                    if (allowForced && options_.forcedPairs && n == 2 && isForced(s, a, b)) {
                        forced = true;
                        return {Choice{a, b, 0}};
                    }
                    const bool shelled = (s.shell & bit(a)) || (s.shell & bit(b));
                    const bool withBonus = (bonusMask_ & bit(a)) || (bonusMask_ & bit(b));
                    choices.push_back(
                        Choice{a, b, (withBonus ? 8 : 0) + (n == 2 ? 0 : 2) + (shelled ? 1 : 0)});
                }
            }
        }
    }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& x, const Choice& y) { return x.rank < y.rank; });
    return choices;
}

bool LevelSolver::win(const State& s) {
    if ((s.present & fruitMask_) == 0) return true; // cleared
    if (const auto it = memo_.find(s); it != memo_.end()) return it->second;
    bool live = false, forced = false;
    const std::vector<Choice> moves = movesOf(s, live, forced);
    if (!live) return memo_[s] = false; // dead: the game would reshuffle
    if (++nodes_ > sliceEnd_ || (options_.cancel && options_.cancel->load(std::memory_order_relaxed))) {
        aborted_ = true;
        return false;
    }
    std::vector<State> outcomes;
    for (const Choice& move : moves) {
        if (!apply(s, move.a, move.b, outcomes)) {
            aborted_ = true;
            return false;
        }
        if (outcomes.size() == 1 && outcomes.front() == s) continue; // a pairing that changes nothing
        bool all = true;
        for (const State& o : outcomes) {
            if (!win(o)) {
                all = false;
                break;
            }
        }
        if (aborted_) return false;
        if (all) {
            memo_[s] = true;
            winningMove_[s] = {move.a, move.b};
            return true;
        }
        if (forced) break; // the forced pair decides this state
    }
    memo_[s] = false;
    return false;
}

uint64_t LevelSolver::Rng::next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

bool LevelSolver::outOfNodes() {
    return nodes_ >= options_.maxNodes ||
           (options_.cancel && options_.cancel->load(std::memory_order_relaxed));
}

bool LevelSolver::witness(const State& from, Rng& rng, int depth) {
    std::vector<std::pair<State, std::pair<int, int>>> path;
    std::vector<State> outcomes;
    State s = from;
    for (;;) {
        if ((s.present & fruitMask_) == 0) break; // cleared
        if (const auto it = memo_.find(s); it != memo_.end()) {
            if (!it->second) return false;
            break; // joins a known win
        }
        if (++nodes_ > lineEnd_ || outOfNodes()) return false;
        bool live = false, forced = false;
        const std::vector<Choice> moves = movesOf(s, live, forced);
        if (!live) {
            memo_[s] = false; // dead: the game would reshuffle
            return false;
        }
        // Bonus pairings wait until nothing else is on offer: late, a bonus has few picks to answer.
        std::size_t plain = 0;
        while (plain < moves.size() && moves[plain].rank < 8) ++plain;
        const Choice& move = moves[rng.next() % (plain > 0 ? plain : moves.size())];
        if (!apply(s, move.a, move.b, outcomes) || (outcomes.size() == 1 && outcomes.front() == s))
            return false;
        const State next = outcomes[rng.next() % outcomes.size()];
        if (outcomes.size() > 1) {
            const std::vector<State> others = outcomes; // the recursion below reuses nothing of ours
            for (const State& o : others)
                if (!(o == next) && !wonByLines(o, rng, depth + 1)) return false;
        }
        path.push_back({s, {move.a, move.b}});
        s = next;
    }
    for (const auto& [state, move] : path) {
        memo_[state] = true;
        winningMove_[state] = move;
    }
    return true;
}

bool LevelSolver::wonByLines(const State& s, Rng& rng, int depth) {
    constexpr int kTries = 3;
    for (int k = 0; k < kTries; ++k) {
        if ((s.present & fruitMask_) == 0) return true;
        if (const auto it = memo_.find(s); it != memo_.end()) return it->second;
        if (witness(s, rng, depth)) return true;
    }
    return false;
}

bool LevelSolver::search(const State& start) {
    if (options_.witnessLines <= 0) {
        sliceEnd_ = options_.maxNodes;
        return win(start);
    }
    Rng rng{0x2545F4914F6CDD1DULL ^ static_cast<uint64_t>(tiles_.size())};
    // One line with the bonus picks it answers may take this many states.
    const long perLine = std::max(5000L, options_.maxNodes / 64);
    long slice = 20000;
    // Batches of lines still tried once the search has given up on a bonus pick of too many outcomes.
    int batchesLeft = -1;
    for (;;) {
        for (int k = 0; k < options_.witnessLines && !outOfNodes(); ++k) {
            lineEnd_ = nodes_ + perLine;
            if (witness(start, rng, 0)) return true;
        }
        if (outOfNodes() || batchesLeft == 0) {
            aborted_ = true;
            return false;
        }
        if (batchesLeft > 0) {
            --batchesLeft;
            continue;
        }
        // The search resumes where the last slice stopped: what it decided is in the memo.
        sliceEnd_ = std::min(options_.maxNodes, nodes_ + slice);
        aborted_ = false;
        const bool won = win(start);
        if (!aborted_ || outOfNodes()) return won;
        if (nodes_ <= sliceEnd_) batchesLeft = 4; // too many outcomes: lines alone from here
        slice *= 2;
    }
}

LevelSolver::State LevelSolver::startState() const {
    State start;
    for (std::size_t t = 0; t < tiles_.size(); ++t) {
        const BoardTile& tile = tiles_[t];
        start.present |= bit(static_cast<int>(t));
        if (tile.hasCover && tile.coverType == TileInfo::kShell) start.shell |= bit(static_cast<int>(t));
        if (tile.hasCover && tile.coverType == TileInfo::kIce) start.ice |= bit(static_cast<int>(t));
    }
    return start;
}

std::vector<BoardTile> LevelSolver::tilesOf(const State& s) const {
    const Layout at = layoutOf(s);
    std::vector<BoardTile> out;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int t = static_cast<int>(i);
        if (!(s.present & bit(t))) continue;
        BoardTile tile = tiles_[i];
        tile.cell = CellPos::fromGnp(at.cellOf[i]);
        const int cover = coverOf(s, t);
        tile.hasCover = cover != kNoCover;
        if (!tile.hasCover) {
            tile.coverType = 0;
            tile.coverId = 0;
            tile.coverImage.clear();
        }
        out.push_back(tile);
    }
    return out;
}

LevelSolver::RandomLine LevelSolver::playRandomly() {
    RandomLine line;
    if (!invalid_.empty()) return line;
    State s = startState();
    std::vector<State> outcomes;
    for (;;) {
        if ((s.present & fruitMask_) == 0) {
            line.cleared = true;
            return line;
        }
        bool live = false, forced = false;
        const std::vector<Choice> moves = movesOf(s, live, forced, false);
        if (!live || moves.empty()) break;
        int tilesNow = 0, hiddenNow = 0;
        for (uint64_t m = s.present & fruitMask_; m; m &= m - 1) {
            ++tilesNow;
            hiddenNow += coverOf(s, std::countr_zero(m)) == TileInfo::kMystery;
        }
        line.pairs.push_back(static_cast<int>(moves.size()));
        line.tiles.push_back(tilesNow);
        line.hidden.push_back(hiddenNow);
        const Choice& move =
            moves[static_cast<std::size_t>(tw::random::next31() % static_cast<long>(moves.size()))];
        if (!apply(s, move.a, move.b, outcomes) || outcomes.empty()) break;
        const State next =
            outcomes[static_cast<std::size_t>(tw::random::next31() % static_cast<long>(outcomes.size()))];
        if (next == s) break; // a pairing that changes nothing: the player would be stuck on it
        s = next;
    }
    line.left = tilesOf(s);
    return line;
}

LevelSolver::Result LevelSolver::solve() {
    Result result;
    if (!invalid_.empty()) {
        result.reason = invalid_;
        return result;
    }
    const State start = startState();
    memo_.clear();
    winningMove_.clear();
    nodes_ = 0;
    aborted_ = false;

    for (const BoardTile& tile : tiles_) {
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
    const bool anyBonus = bonusMask_ != 0;
    std::map<int, std::pair<int, bool>> units; // id -> (units, has shells or non-fruit partners)
    for (const BoardTile& tile : tiles_) {
        if (tile.type == TileInfo::kFixed) continue;
        auto& u = units[tile.id];
        if (tile.type != TileInfo::kFruit) {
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

    const bool won = search(start);
    result.nodes = nodes_;
    if (aborted_) {
        result.verdict = Verdict::Unknown;
        result.reason =
            options_.cancel && options_.cancel->load() ? "search cancelled" : "search budget exhausted";
        return result;
    }
    if (!won) {
        result.verdict = Verdict::Stuck;
        const LinkBoard board = boardOf(start, start_);
        result.reason = DeadBoardCheck::checkIsLink(board, orderOf(start, start_)).outcome ==
                                DeadBoardResult::Outcome::Dead
                            ? "no pair links at the start"
                            : "every line of play ends on a board without a linkable pair";
        return result;
    }
    result.verdict = Verdict::Clearable;
    State s = start;
    std::vector<State> outcomes;
    for (auto it = winningMove_.find(s); it != winningMove_.end(); it = winningMove_.find(s)) {
        const auto [a, b] = it->second;
        const Layout at = layoutOf(s);
        result.line.push_back(Move{CellPos::fromGnp(at.cellOf[static_cast<std::size_t>(a)]),
                                   CellPos::fromGnp(at.cellOf[static_cast<std::size_t>(b)])});
        apply(s, a, b, outcomes);
        s = outcomes.front();
    }
    return result;
}
