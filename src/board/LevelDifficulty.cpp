#include "board/LevelDifficulty.h"

#include "board/DeadBoardCheck.h"
#include "board/FairDeal.h"
#include "board/LevelSolver.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxReshuffles = 8; // a line that needs more gives up (the clock would run out)

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

} // namespace

double LevelDifficulty::pairSeconds(int tiles, int hidden, int pairs) {
    // A tap of each tile, then a scan: about one tile looked at per (tiles / pairs) before a partner
    // that links is found, a hidden tile costing a second look.
    return 0.9 + 0.45 * static_cast<double>(tiles + hidden) / static_cast<double>(2 * std::max(pairs, 0) + 1);
}

double LevelDifficulty::score(const Report& r) {
    const int pairings = std::max(1, r.fruits / 2);
    const double perPairing = r.typicalSeconds / pairings;
    return 100.0 * r.deadShare + 10.0 * std::max(0.0, perPairing - 0.9) + 0.5 * r.blocks + 1.0 * r.shells +
           1.5 * r.ice + 1.0 * r.bonus + 0.5 * r.mystery;
}

LevelDifficulty::Report LevelDifficulty::measure(const std::vector<BoardTile>& tilesInKeyOrder, bool dealt,
                                                 int lines, long seed, int shift) {
    Report report;
    for (const BoardTile& t : tilesInKeyOrder) {
        if (t.type == TileInfo::kFixed) ++report.blocks;
        if (t.type != TileInfo::kFruit) continue;
        ++report.fruits;
        if (!t.hasCover) continue;
        report.shells += t.coverType == TileInfo::kShell;
        report.ice += t.coverType == TileInfo::kIce;
        report.bonus += t.coverType == TileInfo::kBonus;
        report.mystery += t.coverType == TileInfo::kMystery;
    }
    tw::random::seed(seed);
    std::vector<double> seconds;
    long pairsOffered = 0, pairingsMade = 0;
    int deadLines = 0, reshuffles = 0, provenDeals = 0;
    for (int l = 0; l < lines; ++l) {
        std::vector<BoardTile> tiles = tilesInKeyOrder;
        if (dealt) {
            const FairDeal::LevelDeal deal = FairDeal::dealLevel(tiles, FairDeal::kLevelStart, shift);
            provenDeals += deal.proven && deal.tries == 1;
            tiles = deal.tiles;
        }
        double time = 0;
        bool metDead = false;
        for (int r = 0; r <= kMaxReshuffles; ++r) {
            LevelSolver::Options options;
            options.forcedPairs = false;
            options.shift = shift;
            const LevelSolver::RandomLine line = LevelSolver(tiles, options).playRandomly();
            for (std::size_t k = 0; k < line.pairs.size(); ++k) {
                time += pairSeconds(line.tiles[k], line.hidden[k], line.pairs[k]);
                pairsOffered += line.pairs[k];
                ++pairingsMade;
            }
            if (line.cleared) break;
            // A dead board: the game reshuffles it (FairDeal), and the player looks it over again.
            metDead = true;
            ++reshuffles;
            time += kReshuffleSeconds;
            LinkBoard board;
            std::vector<int> order;
            for (const BoardTile& t : line.left) {
                board.setTile(t.cell.gnp(), TileInfo{t.type, t.id, TileInfo::kInPlay,
                                                     t.hasCover ? t.coverType : TileInfo::kNoCover});
                order.push_back(t.cell.gnp());
            }
            // The game's reshuffle with its pair rule; its solver preference is left out here, which
            // keeps a measure of a hard level fast and can only make the level look harder.
            const FairDeal::Reshuffle shuffle =
                FairDeal::reshuffle(board, order, FairDeal::Budget{FairDeal::kReshuffle.tries, 0}, shift);
            tiles = line.left;
            for (BoardTile& t : tiles) {
                for (std::size_t k = 0; k < shuffle.candidates.size(); ++k)
                    if (shuffle.candidates[k] == t.cell.gnp()) {
                        t.cell = CellPos::fromGnp(shuffle.targets[k]);
                        break;
                    }
            }
        }
        deadLines += metDead;
        seconds.push_back(time);
    }
    report.lines = lines;
    if (lines > 0) {
        report.deadShare = static_cast<double>(deadLines) / lines;
        report.reshuffles = static_cast<double>(reshuffles) / lines;
        if (dealt) report.dealsProven = static_cast<double>(provenDeals) / lines;
    }
    report.averagePairs =
        pairingsMade ? static_cast<double>(pairsOffered) / static_cast<double>(pairingsMade) : 0;
    report.fastSeconds = percentile(seconds, 0.25);
    report.typicalSeconds = percentile(seconds, 0.5);
    report.slowSeconds = percentile(seconds, 0.9);
    report.score = score(report);
    return report;
}
