#pragma once
// System-font text through SDL_ttf: fonts are found through the file loader or by absolute path,
// read from their files as SDL_ttf needs them and kept open per (file, pixel size); lines are
// broken by the engine's line breaker and each is rendered blended (anti-aliased) into one white
// picture.
//
// Font names: empty is the default font, "fonts/default.ttc" in the resources, or else a system
// WenQuanYi Micro Hei or DejaVu Sans; a name that is a font file (resource or absolute path) is
// that file; another name is looked up as "fonts/<name>.ttf" and "<name>.ttf", then falls back to
// the default font.

#include "engine/render/TextRasterizer.h"

#include <cstdint>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace tw {

class TtfTextRasterizer : public TextRasterizer {
public:
    /// Starts SDL_ttf (reference-counted by SDL_ttf itself); ok() tells whether that worked.
    TtfTextRasterizer();
    /// Closes every font and stops SDL_ttf.
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    bool ok() const { return ok_; }
    bool render(const TextRequest& req, Image& out) override;

    /// The full path of the font file a name stands for; empty when no font file can be found.
    std::string resolveFont(const std::string& fontName) const;
    /// Fonts kept open (tests).
    std::size_t openFontCount() const { return fonts_.size(); }

    /// Pictures are capped at this many pixels on each side (hostile or runaway dimensions).
    static constexpr int kMaxPictureSide = 4096;
    /// Fonts kept open at most; the cache starts afresh when it is full.
    static constexpr std::size_t kMaxOpenFonts = 24;

private:
    TTF_Font* font(const std::string& path, int pixelSize);
    void closeAll();

    bool ok_ = false;
    std::unordered_map<std::string, TTF_Font*> fonts_; // key: path + '#' + size
    std::unordered_map<std::string, bool> warned_;     // font names already reported missing
};

/// Installs the process-wide SDL_ttf rasterizer as backends().text, made on the first call and
/// kept (with its open fonts) until uninstalled (hosts call this).
TtfTextRasterizer* installTtfTextRasterizer();
/// Uninstalls and destroys it (if it is the installed one).
void uninstallTtfTextRasterizer();

} // namespace tw
