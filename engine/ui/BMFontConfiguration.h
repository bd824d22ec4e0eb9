#pragma once
// A parsed AngelCode BMFont text file (".fnt"): line height, page pictures, glyphs and kerning.
// Parsed configurations are cached by path for the life of the process (or until purged);
// they hold page paths, not textures, so they survive a change of render backend.

#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {

struct BMFontGlyph {
    Rect rect;            // in the page picture, pixels, origin top left
    float xOffset = 0.f;  // from the pen to the glyph's left edge
    float yOffset = 0.f;  // from the line's top down to the glyph's top edge
    float xAdvance = 0.f; // pen movement after the glyph
    int page = 0;
};

class BMFontConfiguration {
public:
    /// The font of a ".fnt" file (read raw: font texts are packaged unscrambled); nullptr and a
    /// log line when it is missing or malformed. Page paths are relative to the file's folder.
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
    /// Parses ".fnt" text, joining page files to `folder` (empty or ending in '/'). nullptr when
    /// malformed, with the reason in `error`.
    static std::shared_ptr<BMFontConfiguration> parse(std::string_view text, const std::string& folder,
                                                      std::string* error = nullptr);
    /// Forgets every cached configuration.
    static void purgeCache();

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    /// Page picture paths by page id (empty where the file names no such page).
    const std::vector<std::string>& getPages() const { return pages_; }
    /// The glyph of a code point; nullptr when the font lacks it.
    const BMFontGlyph* glyph(char32_t cp) const;
    /// Extra pen movement between two characters (0 when none is listed).
    float kerning(char32_t first, char32_t second) const;

private:
    float lineHeight_ = 0.f;
    float base_ = 0.f;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, BMFontGlyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;
};

} // namespace tw
