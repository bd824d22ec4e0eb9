// Speed of the link rule on full boards: one search, the worst dead-board check (a full 8 x 8 board
// on which no equal pair links), and a textbook turn-counting breadth-first search as a baseline:
// for one pair, and for the dead-board check one search from each tile over all its partners.

#include "board/DeadBoardCheck.h"
#include "board/LinkRule.h"
#include "tests/board/BoardMaps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Percent of one 60 Hz frame that one iteration took, from the wall time since `start`.
double framePercent(std::chrono::steady_clock::time_point start, benchmark::IterationCount iterations) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return iterations > 0 ? 100.0 * seconds / static_cast<double>(iterations) / kFrameSeconds : 0.0;
}

// 64 tiles, 344 equal pairs, none of them linkable: every one of the 2016 pairs is searched.
LinkBoard deadBoard() {
    return fullDeadBoard();
}

// 64 tiles of one fruit: the pairing rule lets every pair through to the path search.
LinkBoard sameFruitBoard() {
    std::vector<std::string> rows(10, "..........");
    for (int y = 1; y <= 8; ++y) rows[static_cast<std::size_t>(y)] = ".aaaaaaaa.";
    return boardFromMap(rows);
}

std::vector<int> tileOrder(const LinkBoard& board) {
    std::vector<int> order;
    for (int g = 0; g < LinkBoard::kCells; ++g)
        if (board.hasTile(g)) order.push_back(g);
    return order;
}

std::vector<std::pair<CellPos, CellPos>> allPairs(const LinkBoard& board) {
    std::vector<std::pair<CellPos, CellPos>> pairs;
    const std::vector<int> order = tileOrder(board);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j)
            pairs.emplace_back(CellPos::fromGnp(order[i]), CellPos::fromGnp(order[j]));
    return pairs;
}

// The baseline: breadth-first search over (cell, heading) with the number of turns made, relaxing a
// state whenever it is reached with fewer turns; a path may turn at most twice. Made fair: the queue
// is a fixed array on the stack and the best-turns table is kept between queries and invalidated by
// a generation stamp, so a query neither allocates nor clears 400 entries.
class BfsLink {
public:
    bool operator()(const LinkBoard& board, CellPos a, CellPos b) {
        static constexpr int dx[4] = {1, -1, 0, 0};
        static constexpr int dy[4] = {0, 0, 1, -1};
        struct State {
            int8_t x, y, dir, turns;
        };
        if (++generation_ == 0) {
            stamp_.fill(0);
            generation_ = 1;
        }
        // A state enters the queue at most once per number of turns (0, 1, 2), plus the four starts.
        std::array<State, LinkBoard::kCells * 4 * 3 + 4> queue;
        std::size_t head = 0, tail = 0;
        for (int d = 0; d < 4; ++d)
            queue[tail++] = {static_cast<int8_t>(a.x), static_cast<int8_t>(a.y), static_cast<int8_t>(d), 0};
        while (head < tail) {
            const State s = queue[head++];
            for (int d = 0; d < 4; ++d) {
                const int turns = s.turns + (d != s.dir ? 1 : 0);
                if (turns > 2) continue;
                const int nx = s.x + dx[d], ny = s.y + dy[d];
                if (nx == b.x && ny == b.y) return true;
                if (!board.isFree(nx, ny)) continue;
                const auto k = static_cast<std::size_t>((10 * ny + nx) * 4 + d);
                if (stamp_[k] == generation_ && turns >= best_[k]) continue;
                stamp_[k] = generation_;
                best_[k] = static_cast<int8_t>(turns);
                queue[tail++] = {static_cast<int8_t>(nx), static_cast<int8_t>(ny), static_cast<int8_t>(d),
                                 static_cast<int8_t>(turns)};
            }
        }
        return false;
    }

private:
    std::array<int8_t, LinkBoard::kCells * 4> best_{};
    std::array<uint32_t, LinkBoard::kCells * 4> stamp_{};
    uint32_t generation_ = 0;
};

bool bfsLink(const LinkBoard& board, CellPos a, CellPos b) {
    static BfsLink search;
    return search(board, a, b);
}

// Every tile cell that a path of at most three straight segments through free cells reaches from
// `a`: one breadth-first search over (cell, heading) with the turns made, as BfsLink's (and as fair:
// no allocation, no table cleared per search).
std::array<bool, LinkBoard::kCells> reachedFrom(const LinkBoard& board, CellPos a) {
    static constexpr int dx[4] = {1, -1, 0, 0};
    static constexpr int dy[4] = {0, 0, 1, -1};
    struct State {
        int8_t x, y, dir, turns;
    };
    std::array<bool, LinkBoard::kCells> reached{};
    // The best-turns table is kept between searches and invalidated by a generation stamp.
    static std::array<int8_t, LinkBoard::kCells * 4> best{};
    static std::array<uint32_t, LinkBoard::kCells * 4> stamp{};
    static uint32_t generation = 0;
    if (++generation == 0) {
        stamp.fill(0);
        generation = 1;
    }
    std::array<State, LinkBoard::kCells * 4 * 3 + 4> queue;
    std::size_t head = 0, tail = 0;
    for (int d = 0; d < 4; ++d)
        queue[tail++] = {static_cast<int8_t>(a.x), static_cast<int8_t>(a.y), static_cast<int8_t>(d), 0};
    while (head < tail) {
        const State s = queue[head++];
        for (int d = 0; d < 4; ++d) {
            const int turns = s.turns + (d != s.dir ? 1 : 0);
            if (turns > 2) continue;
            const int nx = s.x + dx[d], ny = s.y + dy[d];
            if (nx < 0 || ny < 0 || nx >= LinkBoard::kCols || ny >= LinkBoard::kRows) continue;
            if (!board.isFree(nx, ny)) {
                reached[static_cast<std::size_t>(10 * ny + nx)] = true;
                continue;
            }
            const auto k = static_cast<std::size_t>((10 * ny + nx) * 4 + d);
            if (stamp[k] == generation && turns >= best[k]) continue;
            stamp[k] = generation;
            best[k] = static_cast<int8_t>(turns);
            queue[tail++] = {static_cast<int8_t>(nx), static_cast<int8_t>(ny), static_cast<int8_t>(d),
                             static_cast<int8_t>(turns)};
        }
    }
    return reached;
}

// The dead-board check with the baseline in place of the link rule: one search from each tile with a
// later partner (the pairing rule first), then every such partner looked up in what it reached.
// Negative: a pair links (minus the searches made); else the searches of a dead board.
int bfsDeadBoardCheck(const LinkBoard& board, const std::vector<int>& order) {
    const LinkRule rule(board);
    int searches = 0;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        const CellPos a = CellPos::fromGnp(order[i]);
        bool searched = false;
        std::array<bool, LinkBoard::kCells> reached{};
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const CellPos b = CellPos::fromGnp(order[j]);
            if (!rule.isLinkPlus(a, b)) continue;
            if (!searched) {
                reached = reachedFrom(board, a);
                searched = true;
                ++searches;
            }
            if (reached[static_cast<std::size_t>(order[j])]) return -searches;
        }
    }
    return searches;
}

// Boards as a game meets them: full 8 x 8 boards of `kinds` fruits in pairs with a share of the
// pairs taken away (mid-game), and dead ones (no equal pair links) found among random boards.
std::vector<LinkBoard> randomBoards(int count, bool dead) {
    std::mt19937 rng(dead ? 99u : 7u);
    std::vector<LinkBoard> boards;
    for (int attempt = 0; static_cast<int>(boards.size()) < count && attempt < 200000; ++attempt) {
        const int kinds = dead ? 26 : 6 + static_cast<int>(rng() % 12);
        std::vector<char> cells;
        for (int k = 0; k < 32; ++k) cells.insert(cells.end(), 2, static_cast<char>('a' + k % kinds));
        std::shuffle(cells.begin(), cells.end(), rng);
        // Mid-game: 20 to 80 percent of the pairs gone; dead boards: few gone.
        const int gone = dead ? static_cast<int>(rng() % 8) : 6 + static_cast<int>(rng() % 20);
        std::vector<std::string> rows(10, "..........");
        for (int k = 0; k < 64; ++k)
            rows[static_cast<std::size_t>(1 + k / 8)][static_cast<std::size_t>(1 + k % 8)] =
                cells[static_cast<std::size_t>(k)];
        for (int g = 0; g < gone; ++g) {
            const char fruit =
                static_cast<char>('a' + static_cast<int>(rng() % static_cast<unsigned>(kinds)));
            int taken = 0;
            for (std::string& r : rows)
                for (char& ch : r)
                    if (ch == fruit && taken < 2) ch = '.', ++taken;
        }
        LinkBoard board = boardFromMap(rows);
        const bool isDead =
            DeadBoardCheck::checkIsLink(board, tileOrder(board)).outcome == DeadBoardResult::Outcome::Dead;
        if (isDead == dead) boards.push_back(board);
    }
    return boards;
}

bool baselineAgrees(const LinkBoard& board) {
    const LinkRule rule(board);
    for (const auto& [a, b] : allPairs(board))
        if (rule.isLink(a, b) != (rule.isLinkPlus(a, b) && bfsLink(board, a, b))) return false;
    return true;
}

void BM_IsLinkFullBoardMixedFruits(benchmark::State& state) {
    const LinkBoard board = deadBoard();
    const LinkRule rule(board);
    const auto pairs = allPairs(board);
    std::size_t k = 0;
    for (auto _ : state) {
        LinkPath path;
        const auto& [a, b] = pairs[k];
        benchmark::DoNotOptimize(rule.isLink(a, b, path));
        if (++k == pairs.size()) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsLinkFullBoardMixedFruits);

void BM_IsLinkFullBoardSameFruit(benchmark::State& state) {
    const LinkBoard board = sameFruitBoard();
    const LinkRule rule(board);
    const auto pairs = allPairs(board);
    std::size_t k = 0;
    int linked = 0;
    for (auto _ : state) {
        LinkPath path;
        const auto& [a, b] = pairs[k];
        const bool ok = rule.isLink(a, b, path);
        benchmark::DoNotOptimize(ok);
        linked += ok ? 1 : 0;
        if (++k == pairs.size()) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["linked_share"] = static_cast<double>(linked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IsLinkFullBoardSameFruit);

void BM_BfsFullBoardSameFruit(benchmark::State& state) {
    const LinkBoard board = sameFruitBoard();
    const auto pairs = allPairs(board);
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[k];
        benchmark::DoNotOptimize(bfsLink(board, a, b));
        if (++k == pairs.size()) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BfsFullBoardSameFruit);

void BM_DeadBoardCheckWorst(benchmark::State& state) {
    const LinkBoard board = deadBoard();
    const std::vector<int> order = tileOrder(board);
    int searches = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const DeadBoardResult r = DeadBoardCheck::checkIsLink(board, order);
        if (r.outcome != DeadBoardResult::Outcome::Dead) {
            state.SkipWithError("the benchmark board is not dead");
            break;
        }
        searches = r.searches;
        benchmark::DoNotOptimize(searches);
    }
    state.counters["searches"] = searches;
    state.counters["frame_percent"] = framePercent(start, state.iterations());
}
BENCHMARK(BM_DeadBoardCheckWorst)->Unit(benchmark::kMicrosecond);

void BM_DeadBoardCheckWorstBfs(benchmark::State& state) {
    const LinkBoard board = deadBoard();
    const std::vector<int> order = tileOrder(board);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(bfsDeadBoardCheck(board, order));
    state.counters["frame_percent"] = framePercent(start, state.iterations());
}
BENCHMARK(BM_DeadBoardCheckWorstBfs)->Unit(benchmark::kMicrosecond);

// Both checks timed side by side on a set of boards; "bfs_over_rule" is the baseline's time divided
// by the link rule's. The two checks are first checked to give every board the same outcome.
// state.range(0): 0 the bench's dead board, 1 random mid-game boards, 2 random dead boards.
void BM_DeadBoardCheckRatio(benchmark::State& state) {
    std::vector<LinkBoard> boards;
    if (state.range(0) == 0) boards.push_back(deadBoard());
    if (state.range(0) == 1) boards = randomBoards(400, false);
    if (state.range(0) == 2) boards = randomBoards(50, true);
    if (boards.empty() || !baselineAgrees(deadBoard()) || !baselineAgrees(sameFruitBoard())) {
        state.SkipWithError("no boards, or the baseline and the link rule disagree");
        return;
    }
    std::vector<std::vector<int>> orders;
    for (const LinkBoard& b : boards) {
        orders.push_back(tileOrder(b));
        const bool ruleDead =
            DeadBoardCheck::checkIsLink(b, orders.back()).outcome == DeadBoardResult::Outcome::Dead;
        if (ruleDead != (bfsDeadBoardCheck(b, orders.back()) >= 0)) {
            state.SkipWithError("the baseline and the link rule disagree on a board");
            return;
        }
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration rule{}, bfs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (std::size_t i = 0; i < boards.size(); ++i)
            benchmark::DoNotOptimize(DeadBoardCheck::checkIsLink(boards[i], orders[i]).searches);
        const auto t1 = Clock::now();
        for (std::size_t i = 0; i < boards.size(); ++i)
            benchmark::DoNotOptimize(bfsDeadBoardCheck(boards[i], orders[i]));
        const auto t2 = Clock::now();
        rule += t1 - t0;
        bfs += t2 - t1;
    }
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["bfs_over_rule"] =
        std::chrono::duration<double>(bfs).count() / std::chrono::duration<double>(rule).count();
}
BENCHMARK(BM_DeadBoardCheckRatio)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgNames({"boards"})
    ->Unit(benchmark::kMillisecond);

} // namespace
