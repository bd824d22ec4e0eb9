// What the game's fair deal costs where the player meets it: the deal-and-check when a dealt level
// starts, and a reshuffle during play (dead board or refresh item) with its tries, on the hardest
// shipped levels (the dealt levels whose deals the check turns down most often). Each run walks
// seeds 1..64; the counters give the mean and the worst tries and the worst single call in ms and in
// percent of a 60 Hz frame. Baselines: one plain deal and one plain reshuffle without the solver (what
// the board did before), and the bound's worst case, a level no deal can clear.

#include "board/DeadBoardCheck.h"
#include "board/FairDeal.h"
#include "board/LevelSolver.h"
#include "engine/base/Random.h"
#include "tools/levels/LevelFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using leveltools::Level;
using leveltools::LevelFile;

namespace {

constexpr int kSeeds = 64;
constexpr double kFrameMs = 1000.0 / 60.0;

const std::vector<Level>& shipped() {
    static const std::vector<Level> levels = [] {
        std::vector<Level> out;
        Json::Value doc;
        std::string error;
        if (!LevelFile::load(std::string(TW_BUILD_DIR) + "/res-raw/game.json", doc, error)) return out;
        for (int n : LevelFile::levelNumbers(doc)) out.push_back(LevelFile::readLevel(doc, n));
        return out;
    }();
    return levels;
}

// The dealt levels ranked by how many deals the check turns down on seeds 1..kSeeds, hardest first.
const std::vector<const Level*>& hardest() {
    static const std::vector<const Level*> ranked = [] {
        std::vector<std::pair<int, const Level*>> tries;
        for (const Level& l : shipped()) {
            if (l.placement != 2) continue;
            int total = 0;
            for (int s = 1; s <= kSeeds; ++s) {
                tw::random::seed(s);
                total += FairDeal::dealLevel(l.tiles).tries;
            }
            tries.emplace_back(total, &l);
        }
        std::stable_sort(tries.begin(), tries.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<const Level*> out;
        for (const auto& [t, l] : tries) out.push_back(l);
        return out;
    }();
    return ranked;
}

struct Worst {
    double ms = 0;
    int tries = 0;
    void take(double m, int t) {
        if (m > ms) ms = m, tries = t;
    }
};

void report(benchmark::State& state, const Level& level, const Worst& worst, long triesTotal, long calls) {
    state.SetLabel("level " + std::to_string(level.number));
    state.counters["tries_mean"] = calls ? static_cast<double>(triesTotal) / static_cast<double>(calls) : 0;
    state.counters["worst_ms"] = worst.ms;
    state.counters["worst_tries"] = worst.tries;
    state.counters["worst_frame_percent"] = 100.0 * worst.ms / kFrameMs;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The deal at level start, as GameLayer::readData makes it.
void BM_LevelStartDeal(benchmark::State& state) {
    const auto& ranked = hardest();
    if (ranked.size() <= static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("no such dealt level (the build writes res-raw/game.json)");
        return;
    }
    const Level& level = *ranked[static_cast<std::size_t>(state.range(0))];
    Worst worst;
    long tries = 0, calls = 0;
    for (auto _ : state) {
        tw::random::seed(1 + calls % kSeeds);
        const auto t0 = std::chrono::steady_clock::now();
        const FairDeal::LevelDeal deal = FairDeal::dealLevel(level.tiles);
        worst.take(msSince(t0), deal.tries);
        tries += deal.tries;
        ++calls;
        benchmark::DoNotOptimize(deal.order.data());
    }
    report(state, level, worst, tries, calls);
}
BENCHMARK(BM_LevelStartDeal)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Baseline: one plain deal, no check.
void BM_LevelStartPlainDeal(benchmark::State& state) {
    if (hardest().empty()) {
        state.SkipWithError("no dealt level");
        return;
    }
    const Level& level = *hardest().front();
    long calls = 0;
    for (auto _ : state) {
        tw::random::seed(1 + calls++ % kSeeds);
        benchmark::DoNotOptimize(LevelFile::dealTiles(level.tiles).data());
    }
    state.SetLabel("level " + std::to_string(level.number));
}
BENCHMARK(BM_LevelStartPlainDeal)->Unit(benchmark::kMicrosecond);

// The bound's worst case: an odd count of every fruit, so every try is turned down.
void BM_LevelStartNeverClearable(benchmark::State& state) {
    if (hardest().empty()) {
        state.SkipWithError("no dealt level");
        return;
    }
    Level level = *hardest().front();
    for (BoardTile& t : level.tiles)
        if (t.type == TileInfo::kFruit && t.cell.x == 1) t.id = 50 + t.cell.y; // unmatched fruits
    Worst worst;
    long tries = 0, calls = 0;
    for (auto _ : state) {
        tw::random::seed(1 + calls % kSeeds);
        const auto t0 = std::chrono::steady_clock::now();
        const FairDeal::LevelDeal deal = FairDeal::dealLevel(level.tiles);
        worst.take(msSince(t0), deal.tries);
        tries += deal.tries;
        ++calls;
    }
    report(state, level, worst, tries, calls);
}
BENCHMARK(BM_LevelStartNeverClearable)->Unit(benchmark::kMicrosecond);

// A board met in play: the level dealt, then half of the solver's line paired.
struct MidGame {
    LinkBoard board;
    std::vector<int> order;
};
MidGame midGame(const Level& level, long seed) {
    tw::random::seed(seed);
    const FairDeal::LevelDeal deal = FairDeal::dealLevel(level.tiles);
    const LevelSolver::Result proof = LevelSolver(deal.tiles).solve();
    // Cells paired once in the first half of the line: plain tiles leave, shells come off.
    std::vector<int> paired;
    for (std::size_t k = 0; k < proof.line.size() / 2; ++k) {
        paired.push_back(proof.line[k].a.gnp());
        paired.push_back(proof.line[k].b.gnp());
    }
    MidGame g;
    for (const BoardTile& t : deal.tiles) {
        const int gnp = t.cell.gnp();
        const bool wasPaired = std::count(paired.begin(), paired.end(), gnp) > 0;
        const bool shelled = t.hasCover && t.coverType == TileInfo::kShell;
        if (wasPaired && !shelled) continue;
        const int cover = !t.hasCover || (wasPaired && shelled) ? TileInfo::kNoCover : t.coverType;
        g.board.setTile(gnp, TileInfo{t.type, t.id, TileInfo::kInPlay, cover});
        g.order.push_back(gnp);
    }
    return g;
}

void BM_Reshuffle(benchmark::State& state) {
    const auto& ranked = hardest();
    if (ranked.size() <= static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("no such dealt level");
        return;
    }
    const Level& level = *ranked[static_cast<std::size_t>(state.range(0))];
    std::vector<MidGame> boards;
    for (long s = 1; s <= 16; ++s) boards.push_back(midGame(level, s));
    Worst worst;
    long tries = 0, calls = 0, proven = 0;
    for (auto _ : state) {
        const MidGame& g = boards[static_cast<std::size_t>(calls % 16)];
        tw::random::seed(1 + calls % kSeeds);
        const auto t0 = std::chrono::steady_clock::now();
        const FairDeal::Reshuffle r = FairDeal::reshuffle(g.board, g.order);
        worst.take(msSince(t0), r.tries);
        tries += r.tries;
        proven += r.proven;
        ++calls;
    }
    report(state, level, worst, tries, calls);
    state.counters["proven_share"] = calls ? static_cast<double>(proven) / static_cast<double>(calls) : 0;
}
BENCHMARK(BM_Reshuffle)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Baseline: the plain reshuffle with its pair check, no solver.
void BM_ReshufflePlain(benchmark::State& state) {
    if (hardest().empty()) {
        state.SkipWithError("no dealt level");
        return;
    }
    const MidGame g = midGame(*hardest().front(), 1);
    long calls = 0;
    for (auto _ : state) {
        tw::random::seed(1 + calls++ % kSeeds);
        LinkBoard board = g.board;
        std::vector<int> order = g.order;
        const DeadBoardResult r = DeadBoardCheck::checkIsLink(board, order);
        DeadBoardCheck::applyReshuffle(board, order, r.candidates, DeadBoardCheck::reshuffle(r.candidates));
        benchmark::DoNotOptimize(DeadBoardCheck::checkIsLink(board, order).outcome);
    }
    state.SetLabel("level " + std::to_string(hardest().front()->number));
}
BENCHMARK(BM_ReshufflePlain)->Unit(benchmark::kMicrosecond);

} // namespace
