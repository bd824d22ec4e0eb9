// tarnwick_levelgen [--levels N] [--seed S] [--max-nodes N] <out.json>
// Writes a level document of N levels of rising difficulty, each proven clearable by the solver.
// Exit status: 0 when every level was made, 1 when some recipe found no clearable board, 2 on bad input.

#include "LevelFile.h"
#include "LevelGenerator.h"

#include "engine/base/Random.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: tarnwick_levelgen [--levels N] [--seed S] [--max-nodes N] <out.json>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long levels = 30, seed = 1, maxNodes = 200000;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if ((!std::strcmp(arg, "--levels") || !std::strcmp(arg, "--seed") ||
             !std::strcmp(arg, "--max-nodes")) &&
            i + 1 < argc) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || v < 0) return usage();
            (!std::strcmp(arg, "--levels") ? levels : !std::strcmp(arg, "--seed") ? seed : maxNodes) = v;
        } else if (arg[0] == '-' || !path.empty()) {
            return usage();
        } else {
            path = arg;
        }
    }
    if (path.empty() || levels < 1 || levels > 999) return usage();

    tw::random::seed(seed);
    Json::Value doc(Json::objectValue);
    bool allMade = true;
    const std::vector<LevelRecipe> recipes = LevelGenerator::campaign(static_cast<int>(levels));
    for (std::size_t k = 0; k < recipes.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        const LevelGenerator::Output out = LevelGenerator::generate(number, recipes[k], 50, maxNodes);
        if (!out.ok) {
            std::fprintf(stderr, "level %d: no clearable board in %d attempts\n", number, out.attempts);
            allMade = false;
            continue;
        }
        LevelFile::writeLevel(doc, out.level);
        std::printf("level %d: %zu tiles, %zu pairings, time %d, %d attempt(s), %ld states\n", number,
                    out.level.tiles.size(), out.proof.line.size(), out.level.time, out.attempts,
                    out.proof.nodes);
    }
    if (!LevelFile::save(path, doc)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }
    return allMade ? 0 : 1;
}
