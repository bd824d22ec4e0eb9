// tarnwick_levelgen [--levels N] [--seed S] [--max-nodes N] [--attempts N] [--keep doc.json] [--quiet]
//                   [--sheet sheet.png] <out.json>
// Writes the level document: the levels of --keep (listed in its "contentID", numbered 1..k) copied
// as they stand, then levels k+1..N of the campaign, each proven clearable by the solver. Every level
// draws from the process generator seeded with S and its number, so the output depends only on S and
// the campaign. An output file that would not change is left untouched. --sheet also draws the
// contact sheet of every level (board, number, shape, difficulty, clock) into a PNG.
// Exit status: 0 when every level was made, 1 when a level could not be made or proven (nothing is
// written then), 2 on bad input.

#include "ContactSheet.h"
#include "LevelCampaign.h"
#include "LevelFile.h"
#include "LevelGenerator.h"

#include "board/LevelDifficulty.h"
#include "board/LevelProof.h"
#include "data/LevelData.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace leveltools;

namespace {

int usage() {
    std::fprintf(stderr, "usage: tarnwick_levelgen [--levels N] [--seed S] [--max-nodes N] [--attempts N] "
                         "[--keep doc.json] [--quiet] [--sheet sheet.png] <out.json>\n");
    return 2;
}

bool parseLong(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0' && out >= 0;
}

struct Made {
    bool intro;         // stored by its recipe: an introduction that keeps its place
    std::string shape;  // the library shape of its board
    std::string layout; // ... with its block pattern
    LevelGenerator::Output out;
};

struct Placed {
    int fruits;
    std::string shape;
};

int fruitCount(const Level& level) {
    return static_cast<int>(std::count_if(level.tiles.begin(), level.tiles.end(),
                                          [](const BoardTile& t) { return t.type == TileInfo::kFruit; }));
}

// The map page level `number` is on: six levels on the first, ten on each further one.
int pageOf(int number) {
    return number <= 6 ? 0 : (number - 7) / 10 + 1;
}

// Orders a section's levels (introductions first, then by difficulty) so that the climb stays smooth:
// no board has more than half again the tiles of the one before, and a map page shows a shape once.
// Each place takes the first level in that order that keeps both rules, else the first that keeps
// the tile rule, else the smallest board left.
std::vector<Made> smoothClimb(std::vector<Made> order, const std::vector<Placed>& before, int firstNumber) {
    std::vector<Made> out;
    std::vector<Placed> placed = before;
    while (!order.empty()) {
        const int number = firstNumber + static_cast<int>(out.size());
        const int previous = placed.empty() ? 0 : placed.back().fruits;
        auto fits = [&](const Made& m) {
            return previous == 0 || 2 * fruitCount(m.out.level) <= 3 * previous;
        };
        auto fresh = [&](const Made& m) {
            for (std::size_t i = placed.size(); i-- > 0 && pageOf(static_cast<int>(i) + 1) == pageOf(number);)
                if (placed[i].shape == m.shape) return false;
            return true;
        };
        std::size_t pick = order.size();
        const std::size_t intros = static_cast<std::size_t>(
            std::count_if(order.begin(), order.end(), [](const Made& m) { return m.intro; }));
        // Introductions first where one keeps the tile rule.
        const std::size_t to =
            firstNumber != LevelCampaign::sectionStarts().front() &&
                    std::any_of(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(intros), fits)
                ? intros
                : order.size();
        for (std::size_t i = 0; i < to && pick == order.size(); ++i)
            if (fits(order[i]) && fresh(order[i])) pick = i;
        for (std::size_t i = 0; i < to && pick == order.size(); ++i)
            if (fits(order[i])) pick = i;
        if (pick == order.size())
            pick = static_cast<std::size_t>(std::min_element(order.begin(), order.end(),
                                                             [](const Made& a, const Made& b) {
                                                                 return fruitCount(a.out.level) <
                                                                        fruitCount(b.out.level);
                                                             }) -
                                            order.begin());
        placed.push_back(Placed{fruitCount(order[pick].out.level), order[pick].shape});
        out.push_back(std::move(order[pick]));
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // A big board left for the end moves back to the first place between two boards it suits.
    for (std::size_t i = 1; i < out.size(); ++i) {
        auto f = [&](std::size_t k) { return fruitCount(out[k].out.level); };
        if (2 * f(i) <= 3 * f(i - 1)) continue;
        for (std::size_t j = 1; j < i; ++j)
            if (2 * f(i) <= 3 * f(j - 1) && 2 * f(j) <= 3 * f(i) && !out[j].intro) {
                Made m = std::move(out[i]);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(j), std::move(m));
                break;
            }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    long levels = LevelCampaign::kLevels, seed = 1, maxNodes = 20000, attempts = 200;
    bool quiet = false;
    std::string path, keepPath, sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long* number = arg == "--levels"      ? &levels
                       : arg == "--seed"      ? &seed
                       : arg == "--max-nodes" ? &maxNodes
                       : arg == "--attempts"  ? &attempts
                                              : nullptr;
        if (number) {
            if (i + 1 >= argc || !parseLong(argv[++i], *number)) return usage();
        } else if (arg == "--keep" && i + 1 < argc) {
            keepPath = argv[++i];
        } else if (arg == "--sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg.empty() || arg[0] == '-' || !path.empty()) {
            return usage();
        } else {
            path = arg;
        }
    }
    if (path.empty() || levels < 1 || levels > 999 || attempts < 1) return usage();

    const auto t0 = std::chrono::steady_clock::now();
    Json::Value doc(Json::objectValue);
    int kept = 0;
    if (!keepPath.empty()) {
        Json::Value keep;
        std::string error;
        if (!LevelFile::load(keepPath, keep, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        for (int number : LevelFile::levelNumbers(keep)) {
            if (number != kept + 1 || !LevelFile::copyLevel(keep, doc, number)) {
                std::fprintf(stderr, "%s: level %d is not the next of 1..%d with content\n", keepPath.c_str(),
                             number, kept);
                return 2;
            }
            // A kept level ships too, so it needs its proof like the others.
            const Level level = LevelFile::readLevel(keep, number);
            LevelSolver::Options options;
            options.shift = level.shift;
            const LevelSolver::Result proof = LevelSolver(level.tiles, options).solve();
            if (proof.verdict != LevelSolver::Verdict::Clearable) {
                std::fprintf(stderr, "kept level %d is %s: %s\n", number,
                             LevelSolver::verdictName(proof.verdict), proof.reason.c_str());
                return 1;
            }
            ++kept;
        }
        // The kept level 1 is the tutorial board the new-player guide walks through; only it has the guide.
        if (kept > 0) doc["link"]["info"]["1"][LevelData::kGuideKey] = 1;
    }

    // Each section of the campaign is generated whole, then ordered by measured difficulty: its
    // stored introduction levels first, the rest from the easiest to the hardest, so difficulty rises
    // through a section and dips where the next mechanic arrives.
    bool allMade = true;
    long states = 0;
    std::vector<Made> section;
    std::vector<Placed> placed;
    std::vector<ContactSheet::Entry> sheet;
    for (int number = 1; number <= kept; ++number) {
        const Level level = LevelFile::readLevel(doc, number);
        placed.push_back(Placed{fruitCount(level), ""});
        if (!sheetPath.empty())
            sheet.push_back(ContactSheet::Entry{level, "hand-made", "kept",
                                                LevelDifficulty::measure(level.tiles, level.placement == 2,
                                                                         LevelGenerator::kMeasureLines,
                                                                         number, level.shift)
                                                    .score});
    }
    auto flush = [&](int firstNumber) {
        // The first page has no introductions: all its boards are stored and simply ordered.
        const bool firstPage = firstNumber == LevelCampaign::sectionStarts().front();
        std::stable_sort(section.begin(), section.end(), [firstPage](const Made& a, const Made& b) {
            const bool introA = !firstPage && a.intro, introB = !firstPage && b.intro;
            if (introA != introB) return introA;
            return !introA && a.out.difficulty.score < b.out.difficulty.score;
        });
        section = smoothClimb(std::move(section), placed, firstNumber);
        int number = firstNumber;
        for (Made& made : section) {
            placed.push_back(Placed{fruitCount(made.out.level), made.shape});
            LevelGenerator::Output& out = made.out;
            out.level.number = number;
            LevelGenerator::setClock(out.level, out.difficulty, LevelCampaign::pace(number));
            LevelFile::writeLevel(doc, out.level);
            if (!sheetPath.empty())
                sheet.push_back(ContactSheet::Entry{
                    out.level, made.layout, LevelCampaign::sectionOf(number).name, out.difficulty.score});
            if (!quiet) {
                int blocks = 0, covers = 0;
                for (const BoardTile& t : out.level.tiles) {
                    blocks += t.type == TileInfo::kFixed;
                    covers += t.hasCover;
                }
                std::printf(
                    "level %d: %s, %zu fruits, %d blocks, %d covers, %d pairings, time %d (%d/%d/%d), "
                    "%d attempt(s) (%d stuck, %d out of budget), %ld states; %s\n",
                    number, out.level.placement == 2 ? "dealt" : "fixed", out.level.tiles.size() - blocks,
                    blocks, covers, LevelSolver::pairingsNeeded(out.level.tiles), out.level.time,
                    out.level.starTime1, out.level.starTime2, out.level.starTime3, out.attempts, out.stuck,
                    out.unknown, out.statesSearched, LevelProof::difficultyText(out.difficulty).c_str());
            }
            ++number;
        }
        section.clear();
    };
    int sectionFirst = kept + 1;
    for (int number = kept + 1; number <= levels; ++number) {
        const auto& starts = LevelCampaign::sectionStarts();
        if (number > sectionFirst && std::find(starts.begin(), starts.end(), number) != starts.end()) {
            flush(sectionFirst);
            sectionFirst = number;
        }
        const LevelRecipe recipe = LevelCampaign::recipe(number);
        tw::random::seed(seed * 1000003L + number);
        LevelGenerator::Output out = LevelGenerator::generate(number, recipe, LevelCampaign::pace(number),
                                                              static_cast<int>(attempts), maxNodes);
        if (!out.ok) {
            std::fprintf(stderr, "level %d (%s): no clearable board in %d attempts\n", number,
                         recipe.layoutName.c_str(), out.attempts);
            allMade = false;
            continue;
        }
        states += out.statesSearched;
        section.push_back(Made{LevelCampaign::introduces(number),
                               recipe.shape ? recipe.shape->name : recipe.layoutName, recipe.layoutName,
                               std::move(out)});
    }
    flush(sectionFirst);
    if (!allMade) return 1;
    if (!LevelFile::save(path, doc)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }
    if (!sheetPath.empty() && !ContactSheet::write(sheet, sheetPath)) return 2;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("tarnwick_levelgen: %s holds %ld levels: %d kept from %s as they stand, %ld generated; every "
                "one proven clearable (the solver searched %ld board states), in %.1f s\n",
                path.c_str(), levels, kept, kept > 0 ? keepPath.c_str() : "no --keep document", levels - kept,
                states, s);
    return 0;
}
