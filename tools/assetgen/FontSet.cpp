#include "FontSet.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace assetgen {

FontSet::~FontSet() {
    // Cairo may keep a face alive after we drop it; the FT faces are released when it does.
    if (latin_) cairo_font_face_destroy(latin_);
    if (cjk_) cairo_font_face_destroy(cjk_);
}

namespace {

cairo_font_face_t* openFace(FT_Library lib, const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", path.c_str());
        return nullptr;
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    static const cairo_user_data_key_t key{};
    // Hand the FT face to Cairo: it is closed when Cairo drops the font face.
    cairo_font_face_set_user_data(cf, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    return cf;
}

// One FreeType library for the process: Cairo's font cache may hold faces of it until exit.
FT_Library freetype() {
    static FT_Library lib = nullptr;
    if (!lib && FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
}

} // namespace

bool FontSet::load(const std::string& latinPath, const std::string& cjkPath) {
    FT_Library lib = freetype();
    if (!lib) {
        std::fprintf(stderr, "assetgen: FreeType does not start\n");
        return false;
    }
    latin_ = openFace(lib, latinPath);
    cjk_ = openFace(lib, cjkPath);
    return latin_ && cjk_;
}

Script FontSet::scriptOf(const std::string& utf8) {
    for (unsigned char c : utf8)
        if (c >= 0x80) return Script::Cjk;
    return Script::Latin;
}

} // namespace assetgen
