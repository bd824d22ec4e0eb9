#pragma once
// Runs the whole generation: loads recipes, palette and typefaces, lets every art group draw into
// the sink, packs the sheets, copies the bundled system font, checks the produced names against the
// required list and writes the contact sheet for review.

#include <filesystem>
#include <string>

namespace assetgen {

struct GeneratorOptions {
    std::filesystem::path rawDir;       // resources are written here
    std::filesystem::path wavDir;       // WAV files for the .mp3 names (encoded by the build)
    std::filesystem::path recipeDir;    // required.txt, texts.txt, tiles.txt
    std::filesystem::path paletteFile;  // palette of named colours
    std::filesystem::path contactSheet; // review picture of all pictures (empty: none)
    std::filesystem::path iconDir;      // the program's desktop icons, one PNG a size (empty: none)
    std::string fontLatin, fontCjk;     // typeface files; fontCjk is also bundled as the system font
};

class AssetGenerator {
public:
    // Returns the process exit code: 0 when every required resource was produced.
    static int run(const GeneratorOptions& opt);
};

} // namespace assetgen
