/*
 * Lays out text with cairo and paints it as one path. Both measuring and drawing split the text
 * into lines and set the face through the same helpers, so the sizes that draw() fits against
 * match what it paints. draw() measures, shrinks the size if a limit is exceeded, measures again,
 * then paints shadow, outline and gradient fill from back to front. The painter holds only a
 * reference to its fonts.
 */
#include "TextPainter.h"

#include <algorithm>
#include <vector>

namespace assetgen {
namespace {

// Breaks at a real newline and also at the two characters backslash and 'n'. Other backslashes
// stay in the text.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            out.push_back(cur);
            cur.clear();
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back(cur);
            cur.clear();
            ++i;
        } else {
            cur += text[i];
        }
    }
    // Runs even when cur is empty, so the result has at least one entry and measure() can read
    // lines[0]. "a\n" gives "a" and "".
    out.push_back(cur);
    return out;
}

} // namespace

// The script is taken from the whole text, so all its lines share one face.
void TextPainter::selectFace(cairo_t* cr, const std::string& text, double size) const {
    useFace(cr, FontSet::scriptOf(text), size);
}

void TextPainter::useFace(cairo_t* cr, Script script, double size) const {
    cairo_set_font_face(cr, fonts_.face(script));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    // Without hinted metrics the extents are not rounded to whole pixels, so widths shrink
    // smoothly with the size.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

void TextPainter::measure(const std::string& text, const TextStyle& style, double size, double& w,
                          double& h) const {
    // Nothing is painted here; the tiny surface only provides a context to measure with.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    cairo_t* cr = cairo_create(s);
    selectFace(cr, text, size);
    auto lines = splitLines(text);
    w = 0;
    for (const auto& l : lines) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, l.c_str(), &e);
        w = std::max(w, e.width);
    }
    if (lines.size() == 1) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, lines[0].c_str(), &e);
        h = e.height;
    } else {
        // Three lines at size 32 and spacing 1.25 give 32 * 1.25 * 2 + 32 = 112.
        h = size * style.lineSpacing * (lines.size() - 1) + size;
    }
    double grow = 2 * (style.outlineWidth + style.bold);
    w += grow;
    h += grow;
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

double TextPainter::draw(const Canvas& c, const std::string& text, double x, double cy, const TextStyle& st,
                         double maxW, double maxH) const {
    double size = st.size, w = 0, h = 0;
    measure(text, st, size, w, h);
    double fit = 1.0;
    if (maxW > 0 && w > maxW) fit = std::min(fit, maxW / w);
    if (maxH > 0 && h > maxH) fit = std::min(fit, maxH / h);
    if (fit < 1.0) {
        // With w = 200 and maxW = 100, fit is 0.5 and the size is multiplied by 0.49, a little
        // under the exact ratio.
        size *= fit * 0.98;
        measure(text, st, size, w, h);
    }
    cairo_t* cr = c.cr();
    cairo_save(cr);
    selectFace(cr, text, size);
    auto lines = splitLines(text);
    // Build the whole block as one path (used for the shadow, the outline and the fill).
    auto buildPath = [&]() {
        cairo_t* p = c.cr();
        selectFace(p, text, size);
        double lineH = size * st.lineSpacing;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            cairo_text_extents_t e;
            cairo_text_extents(p, lines[i].c_str(), &e);
            double baseline;
            if (lines.size() == 1) {
                // Centres the ink on cy: with y_bearing -20 and height 24 the baseline is cy + 8,
                // and the ink runs from cy - 12 to cy + 12.
                baseline = cy - (e.y_bearing + e.height / 2);
            } else {
                cairo_font_extents_t fe;
                cairo_font_extents(p, &fe);
                double blockTop = cy - (lineH * (lines.size() - 1) + size) / 2;
                baseline = blockTop + i * lineH + size * 0.82;
            }
            // Taking off the bearing puts the edge of the ink, not the glyph origin, at x.
            double lx = x - e.x_bearing;
            if (st.align == Align::Center) lx = x - e.width / 2 - e.x_bearing;
            if (st.align == Align::Right) lx = x - e.width - e.x_bearing;
            cairo_move_to(p, lx, baseline);
            cairo_text_path(p, lines[i].c_str());
        }
    };
    double top = cy - h / 2, bottom = cy + h / 2;
    if (st.shadow.a > 0) {
        c.shadow([&]() { buildPath(); }, 0, st.shadowDy, st.shadowBlur, st.shadow,
                 (st.outlineWidth + st.bold) * 2);
    }
    cairo_new_path(cr);
    buildPath();
    // A stroke is centred on the glyph edge, so the width is doubled. The path must survive this
    // call for the steps below.
    if (st.outlineWidth > 0) c.stroke(st.outline, (st.outlineWidth + st.bold) * 2, true);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(pat, 0, st.top.r, st.top.g, st.top.b, st.top.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, st.bottom.r, st.bottom.g, st.bottom.b, st.bottom.a);
    cairo_set_source(cr, pat);
    if (st.bold > 0) {
        cairo_set_line_width(cr, st.bold * 2);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
    return size;
}

} // namespace assetgen
