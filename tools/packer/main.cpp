// tarnwick_packer <raw-dir> [<raw-dir>...] <out-dir>
// tarnwick_packer --levels <level-file> <game.json or resource dir>
//
// Copies each raw resource tree into out-dir in its packaged form (see data/ResourcePacker.h):
// .png/.jpg pictures, config.json and tools/tools_init.json scrambled, game.json compressed,
// everything else (sheets, font texts, sounds, fonts) copied raw. Later trees win where two hold
// the same path. Outputs that would not change are left untouched. Exit status 1 on any error.
//
// With --levels it turns the level editor's plain level file into the packaged (compressed)
// game.json that the game reads: written to the path given, or as game.json into a folder given.
// Exit status 2 when the level file is not a level document, 1 when the output cannot be written.

#include "data/ResourcePacker.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int packLevels(const std::string& levelFile, const std::string& out) {
    std::string written, error;
    int levels = 0;
    switch (ResourcePacker::packLevelFile(levelFile, out, written, levels, error)) {
    case ResourcePacker::LevelPack::Ok:
        std::printf("%s: %d levels packed into %s\n", levelFile.c_str(), levels, written.c_str());
        return 0;
    case ResourcePacker::LevelPack::NotALevelFile:
        std::fprintf(stderr, "tarnwick_packer: %s\n", error.c_str());
        return 2;
    case ResourcePacker::LevelPack::WriteFailed:
        break;
    }
    std::fprintf(stderr, "tarnwick_packer: %s\n", error.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && !std::strcmp(argv[1], "--levels")) return packLevels(argv[2], argv[3]);
    if (argc < 3 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: %s <raw-dir> [<raw-dir>...] <out-dir>\n"
                     "       %s --levels <level-file> <game.json or resource dir>\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string outDir = argv[argc - 1];
    bool ok = true;
    for (int i = 1; i < argc - 1; ++i) {
        ResourcePacker::Report report;
        bool treeOk = ResourcePacker::packTree(argv[i], outDir, report);
        for (const std::string& e : report.errors) std::fprintf(stderr, "tarnwick_packer: %s\n", e.c_str());
        // What each count means, in the line itself: whoever reads a build's output sees it there.
        std::printf(
            "tarnwick_packer: %s into %s: %d written (%d pictures and documents scrambled, %d compressed "
            "(game.json), %d copied as they are), %d already up to date, %d notes or hidden files left "
            "out\n",
            argv[i], outDir.c_str(), report.scrambled + report.compressed + report.raw, report.scrambled,
            report.compressed, report.raw, report.unchanged, report.skipped);
        ok = ok && treeOk;
    }
    return ok ? 0 : 1;
}
