#pragma once
// The two typefaces of the art: DejaVu Sans Bold for Latin text and WenQuanYi Micro Hei for Chinese.
// Loaded once through FreeType from font files; the Cairo font faces live as long as the FontSet.

#include <cairo.h>

#include <string>

namespace assetgen {

enum class Script { Latin, Cjk };

class FontSet {
public:
    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Loads both font files; false (with a message on stderr) if either cannot be opened.
    bool load(const std::string& latinPath, const std::string& cjkPath);
    // The face for a script; valid after a successful load.
    cairo_font_face_t* face(Script s) const { return s == Script::Latin ? latin_ : cjk_; }
    // Latin for pure ASCII text, Cjk as soon as the text holds any other character.
    static Script scriptOf(const std::string& utf8);

private:
    cairo_font_face_t* latin_ = nullptr;
    cairo_font_face_t* cjk_ = nullptr;
};

} // namespace assetgen
