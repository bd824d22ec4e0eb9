/*
 * Turns the options into a folder of resources and an exit code. The inputs load first, the
 * painters are built on them, and one ArtContext hands these and the sink to each art group in
 * turn. What the groups produced is then read back from the sink for the required-name check, the
 * contact sheet and the printed totals.
 */
#include "AssetGenerator.h"

#include "AppIconArt.h"
#include "ArtContext.h"
#include "BoardArt.h"
#include "ContactSheet.h"
#include "DialogArt.h"
#include "EditorArt.h"
#include "EffectArt.h"
#include "FontArt.h"
#include "HudArt.h"
#include "MenuArt.h"
#include "SoundArt.h"
#include "TextArt.h"

#include <chrono>
#include <cstdio>

namespace assetgen {

int AssetGenerator::run(const GeneratorOptions& opt) {
    auto t0 = std::chrono::steady_clock::now();
    Palette pal;
    RecipeBook recipes;
    FontSet fonts;
    // The || chain stops at the first load that fails, before the sink exists or anything is
    // drawn.
    if (!pal.load(opt.paletteFile) || !recipes.load(opt.recipeDir) || !fonts.load(opt.fontLatin, opt.fontCjk))
        return 1;
    TextPainter text(fonts);
    UiPainter ui(pal);
    IconPainter icons(pal);
    FruitPainter fruit(pal);
    ResourceSink sink(opt.rawDir, opt.wavDir);
    // Holds references only, so the locals above must outlive each build call.
    ArtContext ctx{pal, recipes, text, ui, icons, fruit, sink};

    BoardArt::build(ctx);
    TextArt::build(ctx);
    HudArt::build(ctx);
    EffectArt::build(ctx);
    FontArt::build(ctx);
    DialogArt::build(ctx);
    MenuArt::build(ctx);
    EditorArt::build(ctx);
    SoundArt::build(ctx);

    sink.writeSheets();
    sink.copy("fonts/default.ttc", opt.fontCjk);

    // Missing names are counted, not fatal here, so one run lists them all. An item with both
    // flags counts twice per name: three absent names add 6.
    int missing = 0;
    for (const auto& item : recipes.required()) {
        for (const auto& name : RecipeBook::expand(item)) {
            if (item.asFile && !sink.hasFile(name)) {
                std::fprintf(stderr, "assetgen: missing file %s\n", name.c_str());
                ++missing;
            }
            if (item.asFrame && !sink.hasFrame(name)) {
                std::fprintf(stderr, "assetgen: missing sheet frame %s\n", name.c_str());
                ++missing;
            }
        }
    }
    if (!opt.contactSheet.empty() && !ContactSheet::write(sink.thumbs(), text, opt.contactSheet)) return 1;
    if (!opt.iconDir.empty() && !AppIconArt::writeAll(pal, fruit, opt.iconDir)) return 1;
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("tarnwick_assetgen: drew %zu pictures and the sounds into %zu resource files in %s (small "
                "pictures share sheets)%s, in %.1f s\n",
                sink.thumbs().size(), sink.files().size(), opt.rawDir.string().c_str(),
                opt.iconDir.empty() ? "" : ", and the program's icons", secs);
    // Tested after the summary, so a run can print its totals and still return 1.
    if (!pal.complete() || !sink.ok()) return 1;
    if (missing > 0) {
        std::fprintf(stderr, "assetgen: %d required resources missing\n", missing);
        return 1;
    }
    return 0;
}

} // namespace assetgen
