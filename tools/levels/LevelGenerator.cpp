#include "LevelGenerator.h"

#include "board/BoardShift.h"
#include "board/FairDeal.h"
#include "board/LevelProof.h"
#include "board/LinkBoard.h"
#include "board/RandomDeal.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace leveltools {

namespace {

constexpr int kFruitKinds = 24; // fruit_1.png .. fruit_24.png

BoardTile fruit(CellPos cell, int id) {
    BoardTile t;
    t.cell = cell;
    t.type = TileInfo::kFruit;
    t.id = id;
    t.image = "fruit_" + std::to_string(id) + ".png";
    return t;
}

BoardTile block(CellPos cell) {
    BoardTile t;
    t.cell = cell;
    t.type = TileInfo::kFixed;
    t.id = 99;
    t.image = "block.png";
    return t;
}

void cover(BoardTile& t, int type) {
    static const char* const kImages[] = {"cover_shell.png", "cover_ice.png", "cover_bonus.png",
                                          "cover_mystery.png"};
    t.hasCover = true;
    t.coverType = type;
    t.coverId = type;
    t.coverImage = kImages[type - TileInfo::kShell];
}

} // namespace

int LevelGenerator::fruitCells(const std::vector<std::string>& layout) {
    int n = 0;
    for (const std::string& row : layout) n += static_cast<int>(std::count(row.begin(), row.end(), 'o'));
    return n;
}

Level LevelGenerator::fill(int number, const LevelRecipe& recipe) {
    Level level;
    level.number = number;
    level.placement = 1;

    const int h = std::min(8, static_cast<int>(recipe.layout.size()));
    int w = 0;
    for (int y = 0; y < h; ++y)
        w = std::max(w, static_cast<int>(recipe.layout[static_cast<std::size_t>(y)].size()));
    w = std::min(w, 8);
    const int x0 = 1 + (8 - w) / 2, y0 = 1 + (8 - h) / 2;
    std::vector<CellPos> cells;
    for (int y = 0; y < h; ++y) {
        const std::string& row = recipe.layout[static_cast<std::size_t>(y)];
        for (int x = 0; x < std::min(w, static_cast<int>(row.size())); ++x) {
            const CellPos c(x0 + x, y0 + y);
            if (row[static_cast<std::size_t>(x)] == '#') level.tiles.push_back(block(c));
            if (row[static_cast<std::size_t>(x)] == 'o') cells.push_back(c);
        }
    }

    // Which fruits: a random choice of faces, the shelled fruits first.
    std::vector<int> ids;
    for (int id = 1; id <= kFruitKinds; ++id) ids.push_back(id);
    RandomDeal::randomArray(ids);
    std::vector<BoardTile> fruits;
    std::size_t nextId = 0;
    const std::size_t cellCount = cells.size();
    auto add = [&](int id, bool shelled) {
        BoardTile t = fruit(CellPos(), id);
        if (shelled) cover(t, TileInfo::kShell);
        fruits.push_back(t);
    };
    for (int p = 0; p < recipe.shellPairs && fruits.size() + 2 <= cellCount; ++p) {
        const int id = ids[nextId++];
        add(id, true);
        add(id, true);
    }
    for (int s = 0; s < recipe.shellSingles && fruits.size() + 3 <= cellCount; ++s) {
        const int id = ids[nextId++];
        add(id, true);
        add(id, false);
        add(id, false);
    }
    const std::size_t pairs = (cellCount - fruits.size()) / 2;
    const int plainKinds = std::clamp(recipe.kinds - static_cast<int>(nextId), 1,
                                      std::max(1, kFruitKinds - static_cast<int>(nextId)));
    for (std::size_t p = 0; p < pairs; ++p) {
        const int id = ids[nextId + p % static_cast<std::size_t>(plainKinds)];
        add(id, false);
        add(id, false);
    }
    // Shelled tiles go onto the shape's cover pattern first, the other fruits anywhere.
    RandomDeal::randomArray(cells);
    const auto onPattern = [&](CellPos c) {
        return recipe.shape && ShapeLibrary::onCoverPattern(*recipe.shape, c.x - x0, c.y - y0);
    };
    std::stable_partition(cells.begin(), cells.end(), onPattern);
    std::size_t shelled = 0;
    while (shelled < fruits.size() && fruits[shelled].hasCover) ++shelled;
    std::vector<CellPos> rest(cells.begin() + static_cast<std::ptrdiff_t>(std::min(shelled, cells.size())),
                              cells.end());
    RandomDeal::randomArray(rest);
    std::copy(rest.begin(), rest.end(),
              cells.begin() + static_cast<std::ptrdiff_t>(cells.size() - rest.size()));
    for (std::size_t i = 0; i < fruits.size(); ++i) fruits[i].cell = cells[i];
    level.tiles.insert(level.tiles.end(), fruits.begin(), fruits.end());
    // The document's key order, which is also the order the board reads cells in.
    std::sort(level.tiles.begin(), level.tiles.end(),
              [](const BoardTile& a, const BoardTile& b) { return a.cell.toString() < b.cell.toString(); });
    return level;
}

void LevelGenerator::addCovers(Level& level, const std::vector<LevelSolver::Move>& line,
                               const LevelRecipe& recipe) {
    // When each tile leaves the board along the line: at its last pairing (a shelled tile's second).
    std::map<int, int> leaves; // gnp -> index of the pairing
    for (std::size_t m = 0; m < line.size(); ++m)
        for (CellPos c : {line[m].a, line[m].b}) leaves[c.gnp()] = static_cast<int>(m);
    auto leavesAt = [&](CellPos c) {
        const auto it = leaves.find(c.gnp());
        return it == leaves.end() ? -1 : it->second;
    };
    std::vector<std::size_t> plain;
    for (std::size_t i = 0; i < level.tiles.size(); ++i)
        if (level.tiles[i].type == TileInfo::kFruit && !level.tiles[i].hasCover &&
            leavesAt(level.tiles[i].cell) >= 0)
            plain.push_back(i);
    RandomDeal::randomArray(plain);
    // The shape's cover pattern first: ice on a ring's inner edge, covers along a star's diagonals.
    const auto onPattern = [&](std::size_t i) {
        const CellPos c = level.tiles[i].cell;
        return recipe.shape && ShapeLibrary::onCoverPattern(*recipe.shape, c.x - 1, c.y - 1);
    };
    std::stable_partition(plain.begin(), plain.end(), onPattern);

    // Ice only where a neighbour leaves earlier along the line, so the line still breaks it in time.
    int ice = recipe.ice;
    for (std::size_t k = 0; k < plain.size() && ice > 0; ++k) {
        BoardTile& t = level.tiles[plain[k]];
        const int at = leavesAt(t.cell);
        bool broken = false;
        for (CellPos n : {CellPos(t.cell.x - 1, t.cell.y), CellPos(t.cell.x + 1, t.cell.y),
                          CellPos(t.cell.x, t.cell.y - 1), CellPos(t.cell.x, t.cell.y + 1)}) {
            const int when = leavesAt(n);
            broken = broken || (when >= 0 && when < at);
        }
        if (!broken) continue;
        cover(t, TileInfo::kIce);
        --ice;
    }
    // Bonus covers on tiles that leave late along the line: few tiles are left for the extra pick.
    std::vector<std::size_t> late;
    for (std::size_t i : plain)
        if (!level.tiles[i].hasCover) late.push_back(i);
    std::stable_sort(late.begin(), late.end(), [&](std::size_t x, std::size_t y) {
        return leavesAt(level.tiles[x].cell) > leavesAt(level.tiles[y].cell);
    });
    const std::size_t lateCount =
        std::min(late.size(), static_cast<std::size_t>(std::max(2 * recipe.bonus, 8)));
    std::vector<std::size_t> lastOnes(late.begin(), late.begin() + static_cast<std::ptrdiff_t>(lateCount));
    RandomDeal::randomArray(lastOnes);
    std::stable_partition(lastOnes.begin(), lastOnes.end(), onPattern);
    for (int b = 0; b < recipe.bonus && b < static_cast<int>(lastOnes.size()); ++b)
        cover(level.tiles[lastOnes[static_cast<std::size_t>(b)]], TileInfo::kBonus);
    int mystery = recipe.mystery;
    for (std::size_t k = 0; k < plain.size() && mystery > 0; ++k) {
        BoardTile& t = level.tiles[plain[k]];
        if (t.hasCover) continue;
        cover(t, TileInfo::kMystery);
        --mystery;
    }
}

void LevelGenerator::settle(std::vector<BoardTile>& tiles, int shift) {
    if (shift == BoardShift::kNone) return;
    LinkBoard board;
    std::array<int, LinkBoard::kCells> index;
    index.fill(-1);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        board.setTile(tiles[i].cell.gnp(), TileInfo{tiles[i].type, tiles[i].id});
        index[static_cast<std::size_t>(tiles[i].cell.gnp())] = static_cast<int>(i);
    }
    for (const BoardShift::Move& m : BoardShift::slide(BoardShift::cellsOf(board), shift))
        tiles[static_cast<std::size_t>(index[static_cast<std::size_t>(m.from)])].cell =
            CellPos::fromGnp(m.to);
}

void LevelGenerator::setClock(Level& level, const LevelDifficulty::Report& measured, const LevelPace& pace) {
    const int pairings = LevelSolver::pairingsNeeded(level.tiles);
    const double clock =
        std::max(10.0 + measured.slowSeconds * pace.slowSlack, pace.clockPerPairing * pairings);
    const int time = std::max(20, 5 * static_cast<int>(std::ceil(clock / 5.0)));
    // Three stars never ask for less than two seconds a pairing (more on a new player's first boards).
    const double fast =
        std::max(measured.fastSeconds * pace.fastSlack, std::max(2.0, pace.threeStarPerPairing) * pairings);
    int three = time - static_cast<int>(std::lround(fast));
    int two = time - static_cast<int>(std::lround(measured.typicalSeconds * pace.typicalSlack));
    three = std::clamp(three, 3, time - 1);
    // The three thresholds stay a fifth of the clock apart where they can, so the star marks on the
    // HUD's time bar never crowd each other and each star asks for a clearly better solve.
    const int gap = std::max(1, time / 5);
    two = std::clamp(std::min(two, three - gap), 2, three - 1);
    const int one = std::clamp(std::min(time / 10, two - gap), 1, two - 1);
    level.time = time;
    level.starTime1 = one;
    level.starTime2 = two;
    level.starTime3 = three;
}

LevelGenerator::Output LevelGenerator::generate(int number, const LevelRecipe& recipe, const LevelPace& pace,
                                                int maxAttempts, long maxNodes) {
    Output out;
    LevelSolver::Options options;
    options.maxNodes = maxNodes;
    options.shift = recipe.shift;
    // The checks below reseed the process generator: each attempt starts from a seed of its own.
    const long base = tw::random::next31();
    for (out.attempts = 1; out.attempts <= maxAttempts; ++out.attempts) {
        tw::random::seed(base * 7919L + out.attempts);
        // A board of fruits (and shells) first; the other covers follow its winning line.
        out.level = fill(number, recipe);
        out.level.shift = recipe.shift;
        settle(out.level.tiles, recipe.shift);
        out.proof = LevelSolver(out.level.tiles, options).solve();
        out.statesSearched += out.proof.nodes;
        if (out.proof.verdict == LevelSolver::Verdict::Clearable &&
            recipe.ice + recipe.bonus + recipe.mystery > 0) {
            addCovers(out.level, out.proof.line, recipe);
            out.proof = LevelSolver(out.level.tiles, options).solve();
            out.statesSearched += out.proof.nodes;
        }
        // A dealt recipe whose deals keep failing is made as a stored board in the second half of the
        // attempts.
        const bool dealt = recipe.placement == 2 && out.attempts <= (maxAttempts + 1) / 2;
        if (out.proof.verdict == LevelSolver::Verdict::Clearable && dealt) {
            // Dealt at random: the game's own check must prove every sampled deal, and most deals
            // must pass at the first try so that the bound of tries is never the whole story.
            out.level.placement = 2;
            constexpr int kFirstTries = 12;
            int firstTry = 0;
            for (int k = 1; k <= kFirstTries; ++k) {
                tw::random::seed(1000 + k);
                firstTry +=
                    FairDeal::dealLevel(out.level.tiles,
                                        FairDeal::Budget{1, FairDeal::kLevelStart.nodesPerTry}, recipe.shift)
                        .proven;
            }
            if (firstTry * 3 < kFirstTries * 2 ||
                !LevelProof::check(out.level.tiles, true, kProofDeals, 0, recipe.shift).clearable) {
                out.proof.verdict = LevelSolver::Verdict::Stuck;
                out.proof.reason = "deals not clearable often enough";
            }
        }
        if (out.proof.verdict == LevelSolver::Verdict::Clearable) {
            out.difficulty =
                LevelDifficulty::measure(out.level.tiles, dealt, kMeasureLines, number, recipe.shift);
            setClock(out.level, out.difficulty, pace);
            out.ok = true;
            return out;
        }
        ++(out.proof.verdict == LevelSolver::Verdict::Unknown ? out.unknown : out.stuck);
    }
    out.attempts = maxAttempts;
    return out;
}

} // namespace leveltools
