// tarnwick_packer <raw-dir> [<raw-dir>...] <out-dir>
//
// Copies each raw resource tree into out-dir in its packaged form (see data/ResourcePacker.h):
// .png/.jpg pictures, config.json and tools/tools_init.json scrambled, game.json compressed,
// everything else (sheets, font texts, sounds, fonts) copied raw. Later trees win where two hold
// the same path. Outputs that would not change are left untouched. Exit status 1 on any error.

#include "data/ResourcePacker.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <raw-dir> [<raw-dir>...] <out-dir>\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[argc - 1];
    bool ok = true;
    for (int i = 1; i < argc - 1; ++i) {
        ResourcePacker::Report report;
        bool treeOk = ResourcePacker::packTree(argv[i], outDir, report);
        for (const std::string& e : report.errors) std::fprintf(stderr, "tarnwick_packer: %s\n", e.c_str());
        std::printf("%s: %d scrambled, %d compressed, %d raw, %d up to date, %d skipped\n", argv[i],
                    report.scrambled, report.compressed, report.raw, report.unchanged, report.skipped);
        ok = ok && treeOk;
    }
    return ok ? 0 : 1;
}
