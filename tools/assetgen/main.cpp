// tarnwick_assetgen <raw-dir> [--wav-dir DIR] [--recipes DIR] [--palette FILE] [--contact-sheet FILE]
//                   [--font-latin FILE] [--font-cjk FILE]
// Draws the game's resources into <raw-dir>.

#include "AssetGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef TW_DEFAULT_FONT_LATIN
#define TW_DEFAULT_FONT_LATIN ""
#endif
#ifndef TW_DEFAULT_FONT_CJK
#define TW_DEFAULT_FONT_CJK ""
#endif

int main(int argc, char** argv) {
    assetgen::GeneratorOptions opt;
    opt.fontLatin = TW_DEFAULT_FONT_LATIN;
    opt.fontCjk = TW_DEFAULT_FONT_CJK;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--wav-dir")
            opt.wavDir = value();
        else if (a == "--recipes")
            opt.recipeDir = value();
        else if (a == "--palette")
            opt.paletteFile = value();
        else if (a == "--contact-sheet")
            opt.contactSheet = value();
        else if (a == "--font-latin")
            opt.fontLatin = value();
        else if (a == "--font-cjk")
            opt.fontCjk = value();
        else if (!a.empty() && a[0] != '-' && opt.rawDir.empty())
            opt.rawDir = a;
        else {
            std::fprintf(stderr,
                         "usage: tarnwick_assetgen <raw-dir> [--wav-dir DIR] [--recipes DIR] "
                         "[--palette FILE] [--contact-sheet FILE] [--font-latin FILE] [--font-cjk FILE]\n");
            return 2;
        }
    }
    if (opt.rawDir.empty() || opt.recipeDir.empty() || opt.paletteFile.empty()) {
        std::fprintf(stderr, "assetgen: need <raw-dir>, --recipes and --palette\n");
        return 2;
    }
    if (opt.wavDir.empty()) opt.wavDir = opt.rawDir / ".." / "assetgen-wav";
    return assetgen::AssetGenerator::run(opt);
}
