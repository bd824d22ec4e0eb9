// tarnwick_solver [--level N] [--deals K] [--max-nodes N] [--moves] <levels.json>
// Proves each level of a plain level document clearable by the game's rules. Levels dealt at random
// (placement 2) are tried on K of the game's fair deals (seeds 1..K), each checked as the game
// does. Exit status: 0 when every level (and every deal tried) is clearable, 1 otherwise, 2 on bad
// input.

#include "LevelFile.h"
#include "LevelSolver.h"

#include "board/FairDeal.h"
#include "engine/base/Random.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace leveltools;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tarnwick_solver [--level N] [--deals K] [--max-nodes N] [--moves] <levels.json>\n");
    return 2;
}

// Accepts only text that is a decimal number to its last character: "12" passes, while "12x" and
// an empty string fail. A minus sign gets through here, so the caller has to reject negative
// values itself.
bool parseInt(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text;
}

} // namespace

int main(int argc, char** argv) {
    // Level 0 stands for no filter, so every listed level is checked unless --level names one.
    long onlyLevel = 0, deals = 5, maxNodes = 2000000;
    bool showMoves = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An option given as the last argument has no value to read; it fails this test and ends
        // in the usage message through the '-' branch below.
        if ((!std::strcmp(arg, "--level") || !std::strcmp(arg, "--deals") ||
             !std::strcmp(arg, "--max-nodes")) &&
            i + 1 < argc) {
            long v = 0;
            // The index moves on to the value while arg still points at the option's name, which
            // the assignment below needs to choose its target.
            if (!parseInt(argv[++i], v) || v < 0) return usage();
            (!std::strcmp(arg, "--level") ? onlyLevel : !std::strcmp(arg, "--deals") ? deals : maxNodes) = v;
        } else if (!std::strcmp(arg, "--moves")) {
            showMoves = true;
        } else if (arg[0] == '-' || !path.empty()) {
            return usage();
        } else {
            path = arg;
        }
    }
    if (path.empty()) return usage();

    Json::Value doc;
    std::string error;
    if (!LevelFile::load(path, doc, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const std::vector<int> numbers = LevelFile::levelNumbers(doc);
    // Without this stop an empty list would skip the loop and exit with 0, as if everything had
    // been proven.
    if (numbers.empty()) {
        std::fprintf(stderr, "%s lists no levels\n", path.c_str());
        return 2;
    }

    bool allClear = true;
    for (int number : numbers) {
        if (onlyLevel != 0 && number != onlyLevel) continue;
        const Level level = LevelFile::readLevel(doc, number);
        for (const std::string& p : level.problems) std::printf("level %d: warning: %s\n", number, p.c_str());
        const bool dealt = level.placement == 2;
        // A fixed board needs one try. A dealt level gets at least one even with --deals 0, so it
        // can't pass untested.
        const long tries = dealt ? (deals > 0 ? deals : 1) : 1;
        int proven = 0;
        for (long k = 1; k <= tries; ++k) {
            std::vector<BoardTile> tiles = level.tiles;
            if (dealt) {
                // Reseeding before each deal makes deal k depend on k alone, not on the levels or
                // deals that ran earlier, so a reported deal can be repeated.
                tw::random::seed(k);
                tiles = FairDeal::dealLevel(level.tiles, FairDeal::kLevelStart, level.shift)
                            .tiles; // the game's fair deal
            }
            LevelSolver::Options options;
            options.maxNodes = maxNodes;
            options.shift = level.shift;
            LevelSolver solver(tiles, options);
            // The clock covers the search only; dealing and setting up the solver are left out.
            const auto t0 = std::chrono::steady_clock::now();
            const LevelSolver::Result r = solver.solve();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (r.verdict == LevelSolver::Verdict::Clearable) ++proven;
            // The temporary deal label lives until the whole printf statement ends, so its c_str()
            // stays valid for the call.
            std::printf("level %d%s: %s, %zu tiles, %zu pairings, %ld states, %.1f ms%s%s\n", number,
                        dealt ? (" deal " + std::to_string(k)).c_str() : "",
                        LevelSolver::verdictName(r.verdict), tiles.size(), r.line.size(), r.nodes, ms,
                        r.reason.empty() ? "" : ": ", r.reason.c_str());
            if (showMoves) {
                for (const LevelSolver::Move& m : r.line)
                    std::printf("    %s %s\n", m.a.toString().c_str(), m.b.toString().c_str());
            }
        }
        // One deal short is enough to fail the run: 4 proven of 5 gives exit status 1.
        if (proven < tries) allClear = false;
        if (dealt) std::printf("level %d: %d of %ld deals clearable\n", number, proven, tries);
    }
    return allClear ? 0 : 1;
}
