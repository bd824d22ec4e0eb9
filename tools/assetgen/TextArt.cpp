/*
 * Turns the text recipes into PNG images, one per language or a single one for texts that exist in
 * one language only. For each image the recipe's kind string is split at its colons: the first
 * part picks the drawing branch, and later parts carry a colour, state or item. Most branches
 * derive a text size from the image height, build a style with styleFor() and let the text painter
 * shrink the text into a given width and height. That painter returns the size it used, which
 * several branches reuse to measure the text or to draw a second layer that matches the first.
 */
#include "TextArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace assetgen {
namespace {

// Cuts a kind such as "button:green:1" into its parts. An empty string gives an empty list, and
// draw() reads the first part unchecked, so a recipe needs a kind.
std::vector<std::string> splitKind(const std::string& kind) {
    std::vector<std::string> out;
    std::stringstream ss(kind);
    std::string part;
    while (std::getline(ss, part, ':')) out.push_back(part);
    return out;
}

// Splits at the two typed characters backslash and n, not at a real line break. The result has at
// least one entry, even for an empty text, so callers may read the first line and divide by the
// count.
std::vector<std::string> lines(const std::string& t) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == 'n') {
            out.push_back(cur);
            cur.clear();
            ++i;
        } else {
            cur += t[i];
        }
    }
    out.push_back(cur);
    return out;
}

// The UTF-8 characters of a text.
std::vector<std::string> chars(const std::string& t) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < t.size();) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        // The lead byte tells the length of the character: 0xe5 falls below 0xf0 and takes 3
        // bytes. This relies on valid UTF-8 that starts on a lead byte.
        std::size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        out.push_back(t.substr(i, n));
        i += n;
    }
    return out;
}

// The stopwatch stands for "time" and also for any name not listed here.
Icon itemIcon(const std::string& item) {
    if (item == "bomb") return Icon::Bomb;
    if (item == "find") return Icon::Magnifier;
    if (item == "refresh") return Icon::Refresh;
    return Icon::Stopwatch;
}

// Where the dot of an "i" lies, relative to the letter's drawing point, found from its ink.
struct Dot {
    // Stays false when no run of inked rows with a blank row below it was seen; the logo then
    // draws the letter as the font has it.
    bool found = false;
    double cx = 0, cy = 0, r = 0;
};

// Draws a bare "i" on a scratch canvas and scans its pixels. Outline and shadow are switched off,
// since they would fill the gap between dot and stem that the scan looks for. Drawing at x = 0
// makes the columns found relative to the letter's drawing point.
Dot dotOfI(const ArtContext& ctx, const TextStyle& style, double size, double y) {
    TextStyle s = style;
    s.size = size;
    s.align = Align::Left;
    s.outlineWidth = 0;
    s.shadow = {0, 0, 0, 0};
    const int w = static_cast<int>(size * 1.2) + 4, h = static_cast<int>(y + size * 1.5);
    Canvas scratch(w, h);
    ctx.text.draw(scratch, "i", 0, y, s);
    const auto px = scratch.rgba();
    // Inked rows from the top: the first run is the dot, the second the stem.
    int top = -1, bottom = -1, left = w, right = -1;
    for (int row = 0; row < h; ++row) {
        bool ink = false;
        for (int col = 0; col < w; ++col) {
            // The fourth byte of a pixel is its alpha; anything under half covered counts as
            // blank, so soft edges don't bridge the gap.
            if (px[(static_cast<std::size_t>(row) * w + col) * 4 + 3] < 128) continue;
            ink = true;
            if (top >= 0 && bottom < 0) {
                left = std::min(left, col);
                right = std::max(right, col);
            }
            // The very first inked pixel fixes the top row; the check above widens the dot with
            // the pixels that follow.
            if (top < 0) {
                top = row;
                left = std::min(left, col);
                right = std::max(right, col);
            }
        }
        // The first blank row below the ink closes the dot, and stopping here keeps the stem out
        // of its width. bottom is thus one past the last inked row.
        if (top >= 0 && !ink) {
            bottom = row;
            break;
        }
    }
    Dot d;
    if (top < 0 || bottom < 0 || right < left) return d;
    d.found = true;
    // right is the last inked column, so one is added to reach its far edge: columns 3 to 8 give
    // (3 + 8 + 1) / 2 = 6, and a half width of 3.
    d.cx = (left + right + 1) / 2.0;
    d.cy = (top + bottom) / 2.0 - y;
    d.r = std::max(right + 1 - left, bottom - top) / 2.0;
    return d;
}

} // namespace

TextStyle TextArt::styleFor(const std::string& text, double size, const Rgba& fill, const Rgba& outline,
                            double outlineW) {
    TextStyle st;
    st.size = size;
    st.top = lighter(fill, 0.25);
    st.bottom = fill;
    st.outline = outline;
    st.outlineWidth = outlineW;
    // The Chinese face has no bold weight: thicken its strokes a little.
    if (FontSet::scriptOf(text) == Script::Cjk) st.bold = std::max(0.5, size * 0.025);
    return st;
}

void TextArt::build(const ArtContext& ctx) {
    for (const auto& r : ctx.recipes.texts()) {
        // A "-" in one language marks a text that needs no translation: one file without a suffix
        // is written. Otherwise the EN and CH files share the stem.
        bool enOnly = r.zh == "-", zhOnly = r.en == "-";
        if (enOnly || zhOnly) {
            ctx.sink.png(r.stem + ".png", draw(ctx, r, enOnly ? r.en : r.zh));
        } else {
            ctx.sink.png(r.stem + "EN.png", draw(ctx, r, r.en));
            ctx.sink.png(r.stem + "CH.png", draw(ctx, r, r.zh));
        }
    }
}

Canvas TextArt::draw(const ArtContext& ctx, const TextRecipe& r, const std::string& text) {
    const Palette& pal = ctx.pal;
    // Handled ahead of the other kinds because its canvas width depends on the text, while they
    // all draw on a canvas of the recipe's full size.
    if (splitKind(r.kind)[0] == "label_fit") {
        // A label cut to its text: pieces of a sentence that the game lines up and centres. With a
        // look ("label_fit:green", ":gold") it wears the outlined look of the figure beside it.
        const double h = r.height;
        const auto look = splitKind(r.kind);
        TextStyle st = styleFor(text, h * 0.62, pal["text_brown"], hex(0xffffff, 0.9), 2.5);
        if (look.size() > 1 && look[1] == "green")
            st = styleFor(text, h * 0.62, pal["green"], pal["green_dark"], 3);
        if (look.size() > 1 && look[1] == "gold")
            st = styleFor(text, h * 0.62, pal["orange"], pal["outline"], 3);
        // Replaces the light top that styleFor() derived from the fill. Any look other than green
        // gets the light gold.
        if (look.size() > 1) st.top = look[1] == "green" ? pal["green_light"] : pal["gold_light"];
        // This canvas is thrown away; drawing on it serves to learn the size at which the text
        // fits.
        Canvas probe(r.width, r.height);
        const double used = ctx.text.draw(probe, text, r.width / 2.0, h / 2, st, r.width - 8, h - 4);
        double tw = 0, th = 0;
        ctx.text.measure(text, st, used, tw, th);
        // Leaves 4 pixels on either side of the text, up to the recipe's width: a measured 100.3
        // becomes 101 + 8 = 109.
        const int w = std::min(r.width, static_cast<int>(std::ceil(tw)) + 8);
        Canvas c(w, r.height);
        st.size = used;
        ctx.text.draw(c, text, w / 2.0, h / 2, st);
        return c;
    }
    const double w = r.width, h = r.height;
    Canvas c(r.width, r.height);
    cairo_t* cr = c.cr();
    auto kind = splitKind(r.kind);
    const std::string& k = kind[0];
    Rgba brown = pal["text_brown"];

    if (k == "title") {
        Rgba base = pal[kind.size() > 1 ? kind[1] : "gold"];
        // The title is two layers: a wide dark outline with the shadow, then the same text with a
        // thin white outline on top, so a dark rim remains around the white one.
        TextStyle outer = styleFor(text, h * 0.7, lighter(base, 0.2), darker(base, 0.6), 6);
        outer.top = lighter(base, 0.7);
        outer.bottom = base;
        outer.shadow = hex(0x000000, 0.4);
        outer.shadowDy = 4;
        outer.shadowBlur = 5;
        double used = ctx.text.draw(c, text, w / 2, h / 2, outer, w - 16, h - 12);
        TextStyle inner = outer;
        // The second layer takes the size the first was fitted to. Fitted on its own, with a
        // thinner outline, it could come out at another size and no longer line up.
        inner.size = used;
        inner.outline = hex(0xffffff);
        inner.outlineWidth = 2;
        inner.shadow = {0, 0, 0, 0};
        ctx.text.draw(c, text, w / 2, h / 2, inner);
    } else if (k == "label" || k == "label_r" || k == "label_l" || k == "label_light") {
        bool light = k == "label_light";
        TextStyle st = styleFor(text, h * 0.62, light ? hex(0xffffff) : brown,
                                light ? pal["outline"] : hex(0xffffff, 0.9), light ? 3 : 2.5);
        if (light) {
            st.shadow = hex(0x000000, 0.35);
            st.shadowDy = 2;
        }
        // Side-aligned labels keep 4 pixels from their edge, and the width limit of w - 8 keeps
        // the same margin opposite: in a 200 wide image, right-aligned text ends at 196 and may
        // start at 4.
        double x = w / 2;
        if (k == "label_r") {
            st.align = Align::Right;
            x = w - 4;
        } else if (k == "label_l") {
            st.align = Align::Left;
            x = 4;
        }
        ctx.text.draw(c, text, x, h / 2, st, w - 8, h - 4);
    } else if (k == "heading") {
        TextStyle st = styleFor(text, h * 0.6, brown, hex(0xffffff), 3);
        double used = ctx.text.draw(c, text, w / 2, h / 2, st, w - 90, h - 6);
        double tw = 0, th = 0;
        ctx.text.measure(text, st, used, tw, th);
        // Mirrors a line and a star on both sides, starting 10 pixels from the measured text. With
        // w = 300 and text 100 wide, the right line runs from 210 to 240 and its star sits at 246.
        for (int side = -1; side <= 1; side += 2) {
            double x0 = w / 2 + side * (tw / 2 + 10), x1 = w / 2 + side * (tw / 2 + 40);
            cairo_move_to(cr, x0, h / 2);
            cairo_line_to(cr, x1, h / 2);
            c.stroke(withAlpha(pal["panel_edge"], 0.9), 3);
            c.star(x1 + side * 6, h / 2, 6, 2.5, 4, 0);
            c.fill(pal["gold"]);
        }
    } else if (k == "toast") {
        ctx.ui.panel(c, {6, 6, w - 12, h - 16}, 20, PanelStyle::Dark);
        ctx.icons.draw(c, Icon::Coin, 44, (h - 10) / 2 + 1, 44);
        TextStyle st = styleFor(text, h * 0.32, hex(0xffffff), hex(0x000000, 0.0), 0);
        st.top = hex(0xffffff);
        st.bottom = hex(0xffe7a8);
        // The centre is moved 30 pixels right to make room for the coin: at w = 400 it is 230, and
        // text of the full 300 starts at 80.
        ctx.text.draw(c, text, (w + 60) / 2, (h - 10) / 2 + 1, st, w - 100, h - 30);
    } else if (k == "bubble") {
        // A speech bubble pointing right, at the service button.
        auto shape = [&]() {
            // The body ends at w - 22 and the tail starts at w - 30, so the two overlap by 8
            // pixels and read as one shape once filled.
            c.roundedRect(4, 6, w - 26, h - 16, (h - 16) / 2);
            cairo_move_to(c.cr(), w - 30, h / 2 - 11);
            cairo_line_to(c.cr(), w - 3, h / 2 - 1);
            cairo_line_to(c.cr(), w - 30, h / 2 + 9);
            cairo_close_path(c.cr());
        };
        c.shadow(shape, 0, 3, 5, hex(0x000000, 0.3));
        shape();
        // The stroke keeps the path for the fill, which then covers the inner half of the line and
        // the edges inside the overlap. Filling first would leave those visible.
        c.stroke(pal["orange_dark"], 5, true);
        c.fill(hex(0xffffff));
        TextStyle st = styleFor(text, h * 0.38, brown, hex(0xffffff), 0);
        // Centred on the body without the tail: it spans 4 to w - 22, so at w = 222 the middle is
        // 102.
        ctx.text.draw(c, text, (w - 22) / 2 + 2, h / 2 - 1, st, w - 50, h - 26);
    } else if (k == "tap") {
        TextStyle st = styleFor(text, h * 0.62, hex(0xffffff), pal["green_dark"], 6);
        st.top = hex(0xffffff);
        st.bottom = hex(0xfff3b0);
        st.shadow = hex(0x000000, 0.4);
        st.shadowDy = 4;
        st.shadowBlur = 6;
        ctx.text.draw(c, text, w / 2, h / 2, st, w - 20, h - 10);
    } else if (k == "logo") {
        auto ls = lines(text);
        // Line 1: the name, each letter in the colour of a fruit.
        const char* fruitCols[] = {"fruit_apple",     "fruit_orange", "fruit_lemon",      "fruit_lime_rind",
                                   "fruit_blueberry", "fruit_grape",  "fruit_strawberry", "fruit_mango"};
        auto letters = chars(ls[0]);
        TextStyle probe = styleFor(ls[0], h * 0.5, hex(0xffffff), pal["outline"], 7);
        double tw = 0, th = 0;
        ctx.text.measure(ls[0], probe, probe.size, tw, th);
        // The whole name is measured once and shrunk if it is wider than w - 30; a short name is
        // not enlarged.
        double size = probe.size * std::min(1.0, (w - 30) / tw);
        // Letters are drawn one by one to colour them separately, so their advances are worked out
        // here: measured width without outline plus a gap of 8% of the size. A space gets a fixed
        // 30% of the size. The sum centres the row.
        std::vector<double> widths;
        double total = 0;
        for (const auto& l : letters) {
            double lw = 0, lh = 0;
            TextStyle s = probe;
            s.outlineWidth = 0;
            ctx.text.measure(l, s, size, lw, lh);
            if (l == " ") lw = size * 0.3;
            widths.push_back(lw + size * 0.08);
            total += lw + size * 0.08;
        }
        double x = (w - total) / 2, y = h * 0.36;
        // Measured at the final size and height, so its offsets can be added straight to each
        // letter's position.
        const Dot tittle = dotOfI(ctx, probe, size, y);
        // Drawn in two passes so the thick outlines sit behind every letter.
        for (int pass = 0; pass < 2; ++pass) {
            double xx = x;
            for (std::size_t i = 0; i < letters.size(); ++i) {
                Rgba col = pal[fruitCols[i % 8]];
                TextStyle s = probe;
                s.size = size;
                s.align = Align::Left;
                // Neighbouring letters sit 2% of the height above and below the line, 4 pixels at
                // h = 200. It must be the same in both passes or the colours would leave their
                // outlines.
                double bob = (i % 2 ? 1 : -1) * h * 0.02;
                if (pass == 0) {
                    // The back layer has fill and outline in one colour, giving a solid
                    // silhouette.
                    s.top = s.bottom = pal["outline"];
                    s.outline = pal["outline"];
                    s.outlineWidth = 9;
                    s.shadow = hex(0x000000, 0.35);
                    s.shadowDy = 6;
                    s.shadowBlur = 6;
                } else {
                    s.top = lighter(col, 0.55);
                    s.bottom = col;
                    s.outline = hex(0xffffff);
                    s.outlineWidth = 3.5;
                }
                if (letters[i] == "i" && tittle.found) {
                    // The font's dot sits so close to the stem that the outlines fuse it into an
                    // "l": draw the stem without its dot and a round dot well above it.
                    ctx.text.draw(c, "\u0131", xx, y + bob, s);
                    // The dot is lifted by a further 12% of the size, 12 pixels at size 100. The
                    // margins of 9 and 3.5 added to its radius below repeat the outline widths of
                    // the letters in each pass.
                    const double dr = tittle.r, dx = xx + tittle.cx, dy = y + bob + tittle.cy - size * 0.12;
                    if (pass == 0) {
                        c.circle(dx, dy + 3, dr + 9);
                        c.fill(withAlpha(pal["outline"], 0.9));
                    } else {
                        c.circle(dx, dy, dr + 3.5);
                        c.fill(hex(0xffffff));
                        c.circle(dx, dy, dr);
                        c.fillVertical(s.top, s.bottom, dy - dr, dy + dr);
                    }
                } else {
                    ctx.text.draw(c, letters[i], xx, y + bob, s);
                }
                xx += widths[i];
            }
        }
        // Line 2: the subtitle on a green ribbon.
        if (ls.size() > 1) {
            Box rb{w * 0.14, h * 0.64, w * 0.72, h * 0.3};
            ctx.ui.ribbon(c, rb, pal["green"]);
            TextStyle s = styleFor(ls[1], rb.h * 0.5, hex(0xffffff), pal["green_dark"], 3);
            // The text sits a little above the middle of the ribbon's box: at a box height of 60
            // it is centred 23.4 down, not 30.
            ctx.text.draw(c, ls[1], w / 2, rb.y + (rb.h - rb.h * 0.22) / 2, s, rb.w * 0.62, rb.h * 0.7);
        }
    } else if (k == "stamp") {
        // Moving the origin to the centre before turning makes the stamp tilt about its middle, by
        // about 10 degrees anticlockwise. All coordinates up to the restore are therefore measured
        // from the centre.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.18);
        c.roundedRect(-w / 2 + 6, -h / 2 + 6, w - 12, h - 12, 6);
        c.fill(hex(0xffffff, 0.75), true);
        c.stroke(pal["red"], 3);
        c.roundedRect(-w / 2 + 9.5, -h / 2 + 9.5, w - 19, h - 19, 4);
        c.stroke(withAlpha(pal["red"], 0.8), 1.2);
        TextStyle st = styleFor(text, h * 0.42, pal["red"], hex(0xffffff, 0), 0);
        ctx.text.draw(c, text, 0, 0, st, w - 22, h - 20);
        cairo_restore(cr);
    } else if (k == "sign") {
        TextStyle st = styleFor(text, h * 0.38, brown, hex(0xffffff), 3.5);
        st.lineSpacing = 1.15;
        ctx.text.draw(c, text, w / 2, h / 2, st, w - 10, h - 6);
    } else if (k == "day") {
        TextStyle st = styleFor(text, h * 0.72, hex(0xffffff), pal["orange_dark"], 2.5);
        ctx.text.draw(c, text, w / 2, h / 2, st, w - 4, h - 2);
    } else if (k == "help") {
        auto ls = lines(text);
        const char* items[] = {"bomb", "find", "refresh", "time"};
        // Rows share the height evenly: four lines in 400 pixels give rows of 100, with centres at
        // 50, 150, 250 and 350.
        double rowH = h / ls.size();
        // One text size for every row: the largest that fits the longest row.
        double size = rowH * 0.3;
        for (const auto& l : ls) {
            Canvas probe(r.width, r.height);
            TextStyle st = styleFor(l, rowH * 0.3, brown, hex(0xffffff, 0), 0);
            st.align = Align::Left;
            // Keeps the smallest fitted size of all rows. The limit w - 98 is the text's start at
            // 82 plus a right margin of 16.
            size = std::min(size, ctx.text.draw(probe, l, 82, rowH / 2, st, w - 98, rowH - 16));
        }
        for (std::size_t i = 0; i < ls.size(); ++i) {
            double cy = rowH * (i + 0.5);
            ctx.ui.inset(c, {4, cy - rowH / 2 + 5, w - 8, rowH - 10}, 14, pal["panel_top"], 0.9);
            // Icons follow the order of the lines, not their words, so the recipe's text must list
            // the items in this order; a fifth line would start again with the bomb.
            ctx.icons.draw(c, itemIcon(items[i % 4]), 42, cy, rowH * 0.62);
            TextStyle st = styleFor(ls[i], size, brown, hex(0xffffff, 0), 0);
            st.align = Align::Left;
            ctx.text.draw(c, ls[i], 82, cy, st);
        }
    } else if (k == "level_ch") {
        // The two characters stand apart; the level number shows between them.
        auto cs = chars(text);
        TextStyle st = styleFor(text, h * 0.72, hex(0xffffff), pal["outline"], 4);
        st.top = hex(0xffffff);
        st.bottom = pal["gold_light"];
        st.shadow = hex(0x000000, 0.35);
        st.shadowDy = 3;
        // Uses the first and last characters only: one character is drawn at the left alone, and
        // any between the ends are left out. At h = 60 they are centred 33 pixels from the edges.
        if (!cs.empty()) ctx.text.draw(c, cs.front(), h * 0.55, h / 2, st);
        if (cs.size() > 1) ctx.text.draw(c, cs.back(), w - h * 0.55, h / 2, st);
    } else if (k == "plaque_r") {
        TextStyle st = styleFor(text, h * 0.66, hex(0xffffff), pal["outline"], 4);
        st.top = hex(0xffffff);
        st.bottom = pal["gold_light"];
        st.shadow = hex(0x000000, 0.35);
        st.shadowDy = 3;
        st.align = Align::Right;
        ctx.text.draw(c, text, w - 6, h / 2, st, w - 10, h - 4);
    } else if (k == "button") {
        Rgba base = pal[kind.size() > 1 ? kind[1] : "green"];
        // The optional third part is a number; atoi turns text without leading digits into 0.
        int state = kind.size() > 2 ? std::atoi(kind[2].c_str()) : kNormal;
        // The painter returns the box of the button's face, and the text is centred and fitted in
        // that rather than in the whole image.
        Box face = ctx.ui.button(c, {3, 3, w - 6, h - 8}, (h - 8) * 0.38, base, state);
        // A disabled button's text outline comes from the greyed colour, so no trace of the bright
        // base remains around the letters.
        Rgba edge = darker(state == kDisabled ? UiPainter::greyed(base) : base, 0.55);
        TextStyle st = styleFor(text, face.h * 0.56, hex(0xffffff), edge, 3);
        st.top = hex(0xffffff);
        st.bottom = state == kDisabled ? hex(0xe8e8e8) : hex(0xfff5d8);
        ctx.text.draw(c, text, face.cx(), face.cy() + 1, st, face.w - 16, face.h - 6);
    } else if (k == "card") {
        // Item card of the shop: name on top, the item in the middle, the price strip below.
        std::string item = kind.size() > 1 ? kind[1] : "bomb";
        ctx.ui.button(c, {3, 3, w - 6, h - 8}, 16, pal["panel_top"], kNormal);
        // The card is laid out in fixed pixels: this band spans 7 to 29, which puts the name's
        // centre at 18.
        c.roundedRect(9, 7, w - 18, 22, 10);
        c.fillVertical(lighter(pal["orange"], 0.3), pal["orange"], 7, 29);
        TextStyle st = styleFor(text, 15, hex(0xffffff), pal["orange_dark"], 2);
        ctx.text.draw(c, text, w / 2, 18, st, w - 24, 18);
        ctx.icons.draw(c, itemIcon(item), w / 2, 60, 50);
        // Price strip: the game writes the price at (40, 27) from the lower left.
        ctx.ui.inset(c, {9, h - 27 - 13, w - 18, 26}, 12, pal["panel_bottom"], 1.0);
        ctx.icons.draw(c, Icon::Coin, 24, h - 27, 20);
    } else {
        // An unknown kind is reported but doesn't stop the run: the empty canvas is returned and
        // build() still writes it under the recipe's name.
        std::fprintf(stderr, "assetgen: texts.txt: unknown kind %s for %s\n", r.kind.c_str(), r.stem.c_str());
    }
    return c;
}

} // namespace assetgen
