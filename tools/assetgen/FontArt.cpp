#include "FontArt.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// Characters of every bitmap font: digits and what the labels put around them ("x5", "01:15", "x?").
const char kFontChars[] = " %+-/0123456789:?x";

} // namespace

void FontArt::build(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    const Rgba white = hex(0xffffff), cream = hex(0xfff3c4), brown = pal["text_brown"];
    // 1: remaining seconds in the clock capsule (light capsule: dark digits, white edge).
    bitmapFont(ctx, 1, {34, lighter(pal["red_dark"], 0.1), brown, white, 3});
    // 2: coin and item totals on the top bar.
    bitmapFont(ctx, 2, {24, white, cream, pal["outline"], 3});
    // 3: spare white numbers.
    bitmapFont(ctx, 3, {30, white, cream, pal["outline"], 3});
    // 4: owned counts on the red badges of the shop cards.
    bitmapFont(ctx, 4, {18, white, white, pal["red_dark"], 2});
    // 5: award amounts ("x5", "x?") on the results panel.
    bitmapFont(ctx, 5, {21, pal["gold_light"], pal["orange"], pal["outline"], 3});
    // 6: prices on the shop cards' strips.
    bitmapFont(ctx, 6, {19, brown, brown, white, 2});
    // 7: clear time on the results panel.
    bitmapFont(ctx, 7, {30, pal["green_light"], pal["green"], pal["green_dark"], 3});
    // 8: best time.
    bitmapFont(ctx, 8, {26, pal["gold_light"], pal["orange"], pal["outline"], 3});

    // Character maps: the cell size and first character come from required.txt.
    struct MapLook {
        const char* name;
        Look look;
    };
    const MapLook maps[] = {
        {"font_3.png", {0, white, pal["gold_light"], pal["outline"], 3}}, // level number in dialogs
        {"font_5.png", {0, white, cream, pal["orange_dark"], 2}},         // daily coins
        {"font_6.png", {0, pal["orange"], pal["red_dark"], white, 3}},    // time limit
        {"font_9.png", {0, white, cream, pal["purple_dark"], 3}},         // HUD level number
        {"font_10.png", {0, white, cream, pal["outline"], 3}},            // map level buttons
        {"font_1.png", {0, white, cream, pal["red_dark"], 2.5}},          // HUD item counts
        {"tools/font.png", {0, white, cream, pal["blue_dark"], 2.5}},     // editor level number
    };
    for (const auto& m : maps) {
        const RequiredItem* item = ctx.recipes.charMap(m.name);
        if (!item) {
            std::fprintf(stderr, "assetgen: required.txt gives no cell size for %s\n", m.name);
            continue;
        }
        ctx.sink.png(m.name, charMap(ctx, *item, m.look, 11));
    }
}

void FontArt::bitmapFont(const ArtContext& ctx, int number, const Look& look) {
    // Measure every glyph with the Latin face.
    TextStyle st;
    st.size = look.size;
    st.top = look.top;
    st.bottom = look.bottom;
    st.outline = look.outline;
    st.outlineWidth = look.outlineW;
    st.align = Align::Left;
    Canvas probe(4, 4);
    cairo_t* pc = probe.cr();
    ctx.text.useFace(pc, Script::Latin, look.size);
    cairo_font_extents_t fe;
    cairo_font_extents(pc, &fe);
    const int pad = static_cast<int>(std::ceil(look.outlineW)) + 1;
    const int lineH = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad;
    const int base = static_cast<int>(std::lround(pad + fe.ascent));
    struct Glyph {
        char ch;
        int w, advance, x, y;
        double bearing;
    };
    std::vector<Glyph> glyphs;
    for (const char* p = kFontChars; *p; ++p) {
        char s[2] = {*p, 0};
        cairo_text_extents_t e;
        cairo_text_extents(pc, s, &e);
        int w = static_cast<int>(std::ceil(e.x_advance)) + 2 * pad;
        glyphs.push_back({*p, w, static_cast<int>(std::lround(e.x_advance + look.outlineW * 0.6)), 0, 0, 0});
    }
    // Lay the glyphs out in rows of a 256-wide page, 2 px apart.
    const int pageW = 256;
    int x = 2, y = 2;
    for (auto& g : glyphs) {
        if (x + g.w + 2 > pageW) {
            x = 2;
            y += lineH + 2;
        }
        g.x = x;
        g.y = y;
        x += g.w + 2;
    }
    int pageH = y + lineH + 2;
    pageH = (pageH + 3) / 4 * 4;
    Canvas page(pageW, pageH);
    cairo_t* cr = page.cr();
    for (const auto& g : glyphs) {
        if (g.ch == ' ') continue;
        char s[2] = {g.ch, 0};
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.w, lineH);
        cairo_clip(cr);
        ctx.text.useFace(cr, Script::Latin, look.size);
        cairo_move_to(cr, g.x + pad, g.y + base);
        cairo_text_path(cr, s);
        page.stroke(look.outline, look.outlineW * 2, true);
        page.fillVertical(look.top, look.bottom, g.y + pad, g.y + base);
        cairo_restore(cr);
    }
    std::string dir = "font/";
    std::string pageName = std::to_string(number) + ".png";
    ctx.sink.png(dir + pageName, page);
    std::string fnt;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "info face=\"TarnwickDigits%d\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
        "smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n",
        number, static_cast<int>(look.size));
    fnt += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  lineH, base, pageW, pageH);
    fnt += line;
    fnt += "page id=0 file=\"" + pageName + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (const auto& g : glyphs) {
        std::snprintf(
            line, sizeof line,
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=0 xadvance=%d page=0 chnl=15\n",
            static_cast<unsigned char>(g.ch), g.x, g.y, g.w, lineH, -pad + 1, g.advance);
        fnt += line;
    }
    fnt += "kernings count=0\n";
    ctx.sink.text(dir + std::to_string(number) + ".fnt", fnt);
}

Canvas FontArt::charMap(const ArtContext& ctx, const RequiredItem& item, const Look& look, int count) {
    const int cw = item.glyphW, ch = item.glyphH;
    Canvas c(cw * count, ch);
    TextStyle st;
    st.size = ch * 0.92;
    st.top = look.top;
    st.bottom = look.bottom;
    st.outline = look.outline;
    st.outlineWidth = look.outlineW;
    // One size for all glyphs, so the digits line up: fit the widest digit into the cell.
    double maxW = 0, maxH = 0;
    for (int i = 0; i < count; ++i) {
        std::string s(1, static_cast<char>(item.firstChar + i));
        double w = 0, h = 0;
        ctx.text.measure(s, st, st.size, w, h);
        maxW = std::max(maxW, w);
        maxH = std::max(maxH, h);
    }
    double fit = std::min({1.0, (cw - 1) / maxW, (ch - 2) / maxH});
    st.size *= fit;
    st.outlineWidth = look.outlineW * std::max(0.6, fit);
    for (int i = 0; i < count; ++i) {
        std::string s(1, static_cast<char>(item.firstChar + i));
        cairo_save(c.cr());
        cairo_rectangle(c.cr(), i * cw, 0, cw, ch);
        cairo_clip(c.cr());
        // Centre on the digit height so that ':' sits in the middle like the digits.
        ctx.text.draw(c, s, i * cw + cw / 2.0, ch / 2.0, st);
        cairo_restore(c.cr());
    }
    return c;
}

} // namespace assetgen
