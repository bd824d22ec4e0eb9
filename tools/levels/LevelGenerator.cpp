#include "LevelGenerator.h"

#include "board/LinkBoard.h"
#include "board/RandomDeal.h"

#include <algorithm>
#include <string>

namespace {

LevelTile fruit(CellPos cell, int id) {
    LevelTile t;
    t.cell = cell;
    t.type = TileInfo::kFruit;
    t.id = id;
    t.image = "fruit_" + std::to_string(id) + ".png";
    return t;
}

void cover(LevelTile& t, int type) {
    static const char* const kImages[] = {"cover_shell.png", "cover_ice.png", "cover_bonus.png",
                                          "cover_mystery.png"};
    t.hasCover = true;
    t.coverType = type;
    t.coverId = type;
    t.coverImage = kImages[type - TileInfo::kShell];
}

} // namespace

Level LevelGenerator::draw(int number, const LevelRecipe& recipe) {
    Level level;
    level.number = number;
    level.placement = 1;
    const int w = std::clamp(recipe.width, 1, 8), h = std::clamp(recipe.height, 1, 8);
    const int x0 = 1 + (8 - w) / 2, y0 = 1 + (8 - h) / 2;
    std::vector<CellPos> cells;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) cells.emplace_back(x, y);
    RandomDeal::randomArray(cells);

    const int blocks = std::clamp(recipe.blocks, 0, static_cast<int>(cells.size()));
    for (int b = 0; b < blocks; ++b) {
        LevelTile t;
        t.cell = cells[static_cast<std::size_t>(b)];
        t.type = TileInfo::kFixed;
        t.id = 99;
        t.image = "block.png";
        level.tiles.push_back(t);
    }
    const int pairs = (static_cast<int>(cells.size()) - blocks) / 2;
    const int kinds = std::clamp(recipe.kinds, 1, 24);
    std::vector<LevelTile> fruits;
    for (int p = 0; p < pairs; ++p) {
        const int id = 1 + p % kinds;
        fruits.push_back(fruit(cells[static_cast<std::size_t>(blocks + 2 * p)], id));
        fruits.push_back(fruit(cells[static_cast<std::size_t>(blocks + 2 * p + 1)], id));
    }
    // Shells go on both tiles of a pair, so every fruit keeps an even number of pairings to make.
    for (int p = 0; p < std::min(recipe.shellPairs, pairs); ++p) {
        cover(fruits[static_cast<std::size_t>(2 * p)], TileInfo::kShell);
        cover(fruits[static_cast<std::size_t>(2 * p + 1)], TileInfo::kShell);
    }
    std::vector<int> bare;
    for (std::size_t i = 0; i < fruits.size(); ++i)
        if (!fruits[i].hasCover) bare.push_back(static_cast<int>(i));
    RandomDeal::randomArray(bare);
    std::size_t next = 0;
    for (auto [count, type] :
         {std::pair{recipe.ice, TileInfo::kIce}, std::pair{recipe.bonus, TileInfo::kBonus},
          std::pair{recipe.mystery, TileInfo::kMystery}}) {
        for (int k = 0; k < count && next < bare.size(); ++k)
            cover(fruits[static_cast<std::size_t>(bare[next++])], type);
    }
    level.tiles.insert(level.tiles.end(), fruits.begin(), fruits.end());
    std::sort(level.tiles.begin(), level.tiles.end(),
              [](const LevelTile& a, const LevelTile& b) { return a.cell.toString() < b.cell.toString(); });

    const int pairings = pairs + std::min(recipe.shellPairs, pairs);
    level.time = recipe.baseTime + recipe.secondsPerPairing * pairings;
    level.starTime1 = level.time * 10 / 100;
    level.starTime2 = level.time * 25 / 100;
    level.starTime3 = level.time * 45 / 100;
    return level;
}

LevelGenerator::Output LevelGenerator::generate(int number, const LevelRecipe& recipe, int maxAttempts,
                                                long maxNodes) {
    Output out;
    for (out.attempts = 1; out.attempts <= maxAttempts; ++out.attempts) {
        out.level = draw(number, recipe);
        LevelSolver::Options options;
        options.maxNodes = maxNodes;
        out.proof = LevelSolver(out.level.tiles, options).solve();
        if (out.proof.verdict == LevelSolver::Verdict::Clearable) {
            out.ok = true;
            return out;
        }
    }
    out.attempts = maxAttempts;
    return out;
}

std::vector<LevelRecipe> LevelGenerator::campaign(int count) {
    // The opening levels teach one thing each: bigger boards, then blocks, shells, ice, bonus, mystery.
    std::vector<LevelRecipe> opening = {
        {4, 4, 4, 0, 0, 0, 0, 0},  {6, 4, 6, 0, 0, 0, 0, 0},  {6, 6, 8, 0, 0, 0, 0, 0},
        {6, 6, 9, 2, 0, 0, 0, 0},  {6, 6, 9, 0, 1, 0, 0, 0},  {8, 6, 10, 0, 0, 2, 0, 0},
        {8, 6, 10, 0, 0, 0, 2, 0}, {8, 6, 12, 0, 0, 0, 0, 4},
    };
    std::vector<LevelRecipe> recipes;
    for (int k = 0; k < count; ++k) {
        if (k < static_cast<int>(opening.size())) {
            recipes.push_back(opening[static_cast<std::size_t>(k)]);
            continue;
        }
        const int step = k - static_cast<int>(opening.size());
        LevelRecipe r;
        r.width = 8;
        r.height = step < 4 ? 7 : 8;
        r.kinds = std::min(24, 12 + step / 2);
        r.blocks = (step % 3) * 2;
        r.shellPairs = 1 + step / 6;
        r.ice = std::min(6, 1 + step / 4);
        r.bonus = step % 2;
        r.mystery = std::min(8, 2 + step / 3);
        r.secondsPerPairing = std::max(2, 4 - step / 10);
        recipes.push_back(r);
    }
    return recipes;
}
