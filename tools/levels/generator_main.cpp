// tarnwick_levelgen [--levels N] [--seed S] [--max-nodes N] [--attempts N] [--keep doc.json] [--quiet]
//                   <out.json>
// Writes the level document: the levels of --keep (listed in its "contentID", numbered 1..k) copied
// as they stand, then levels k+1..N of the campaign, each proven clearable by the solver. Every level
// draws from the process generator seeded with S and its number, so the output depends only on S and
// the campaign. An output file that would not change is left untouched.
// Exit status: 0 when every level was made, 1 when a level could not be made or proven (nothing is
// written then), 2 on bad input.

#include "LevelCampaign.h"
#include "LevelFile.h"
#include "LevelGenerator.h"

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
                         "[--keep doc.json] [--quiet] <out.json>\n");
    return 2;
}

bool parseLong(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0' && out >= 0;
}

} // namespace

int main(int argc, char** argv) {
    long levels = LevelCampaign::kLevels, seed = 1, maxNodes = 20000, attempts = 200;
    bool quiet = false;
    std::string path, keepPath;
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
            const LevelSolver::Result proof = LevelSolver(level.tiles).solve();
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
    struct Made {
        bool intro; // stored by its recipe: an introduction that keeps its place
        LevelGenerator::Output out;
    };
    std::vector<Made> section;
    auto flush = [&](int firstNumber) {
        // The first page has no introductions: all its boards are stored and simply ordered.
        const bool firstPage = firstNumber == LevelCampaign::sectionStarts().front();
        std::stable_sort(section.begin(), section.end(), [firstPage](const Made& a, const Made& b) {
            const bool introA = !firstPage && a.intro, introB = !firstPage && b.intro;
            if (introA != introB) return introA;
            return !introA && a.out.difficulty.score < b.out.difficulty.score;
        });
        int number = firstNumber;
        for (Made& made : section) {
            LevelGenerator::Output& out = made.out;
            out.level.number = number;
            LevelGenerator::setClock(out.level, out.difficulty, LevelCampaign::pace(number));
            LevelFile::writeLevel(doc, out.level);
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
        section.push_back(Made{recipe.placement != 2, std::move(out)});
    }
    flush(sectionFirst);
    if (!allMade) return 1;
    if (!LevelFile::save(path, doc)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("tarnwick_levelgen: %ld levels (%d kept), %ld states searched, %.1f s\n", levels, kept,
                states, s);
    return 0;
}
