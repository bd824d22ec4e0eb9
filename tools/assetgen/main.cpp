// tarnwick_assetgen <raw-dir> [--wav-dir DIR] [--recipes DIR] [--palette FILE] [--contact-sheet FILE]
//                   [--icons DIR] [--font-latin FILE] [--font-cjk FILE]
// Draws the game's resources into <raw-dir>.
// tarnwick_assetgen --sheet-of DIR --contact-sheet FILE: a review sheet of the PNG pictures in DIR
// (the screen gallery's).

#include "AssetGenerator.h"
#include "ContactSheet.h"
#include "FontSet.h"
#include "TextPainter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef TW_DEFAULT_FONT_LATIN
// Used only when the build does not define a typeface path; --font-latin replaces either one.
#define TW_DEFAULT_FONT_LATIN ""
#endif
#ifndef TW_DEFAULT_FONT_CJK
#define TW_DEFAULT_FONT_CJK ""
#endif

// Reads the options, then either makes a sheet of an existing folder or runs the generator.
// Returns 2 for wrong or missing arguments, 1 when the folder's sheet cannot be made, and
// otherwise whatever the generator returns.
int main(int argc, char** argv) {
    assetgen::GeneratorOptions opt;
    std::string sheetOf;
    // Set before the arguments are read, so that a typeface given on the command line wins.
    opt.fontLatin = TW_DEFAULT_FONT_LATIN;
    opt.fontCjk = TW_DEFAULT_FONT_CJK;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option. It advances the loop's own i, so the value
        // is not read again as an option, and it ends the program when nothing follows.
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
        else if (a == "--icons")
            opt.iconDir = value();
        else if (a == "--font-latin")
            opt.fontLatin = value();
        else if (a == "--font-cjk")
            opt.fontCjk = value();
        else if (a == "--sheet-of")
            sheetOf = value();
        else if (!a.empty() && a[0] != '-' && opt.rawDir.empty())
            opt.rawDir = a;
        else {
            // Also reached by a second bare argument, since only the first one is taken as the raw
            // folder.
            std::fprintf(stderr, "usage: tarnwick_assetgen <raw-dir> [--wav-dir DIR] [--recipes DIR] "
                                 "[--palette FILE] [--contact-sheet FILE] [--icons DIR] [--font-latin FILE] "
                                 "[--font-cjk FILE]\n");
            return 2;
        }
    }
    // Sheet mode comes before the checks below because it needs neither a raw folder nor recipes
    // nor a palette.
    if (!sheetOf.empty()) {
        assetgen::FontSet fonts;
        if (opt.contactSheet.empty() || !fonts.load(opt.fontLatin, opt.fontCjk)) {
            std::fprintf(stderr, "assetgen: --sheet-of needs --contact-sheet and the typefaces\n");
            return 2;
        }
        // The painter keeps a reference to the fonts, so they are declared first and live until
        // the sheet is written.
        assetgen::TextPainter text(fonts);
        if (!assetgen::ContactSheet::writeFolder(sheetOf, text, opt.contactSheet, 300)) {
            std::fprintf(stderr, "assetgen: no sheet of %s\n", sheetOf.c_str());
            return 1;
        }
        return 0;
    }
    if (opt.rawDir.empty() || opt.recipeDir.empty() || opt.paletteFile.empty()) {
        std::fprintf(stderr, "assetgen: need <raw-dir>, --recipes and --palette\n");
        return 2;
    }
    // By default the sounds go into a folder beside the raw one, not inside it: out/raw gives
    // out/raw/../assetgen-wav.
    if (opt.wavDir.empty()) opt.wavDir = opt.rawDir / ".." / "assetgen-wav";
    return assetgen::AssetGenerator::run(opt);
}
