/*
 * Paints each widget as a stack of shapes on the canvas, from back to front: mostly a shadow, a
 * dark rim, a gradient slightly inside it and a pale gloss. Every layer sets its path first and
 * then fills or strokes it, and a clip is wrapped in save and restore so that it does not reach
 * the next layer. Buttons, ribbons, badges and insets derive their shades from the caller's
 * colour, while panels take theirs from the palette or from fixed values. Nothing is kept between
 * calls except the palette reference.
 */
#include "UiPainter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Rgba UiPainter::greyed(const Rgba& c) {
    // Brightness is weighted by channel, then squeezed into 0.35 to 0.80 so that neither black nor
    // white survives. Pure red gives 0.3, then 0.35 + 0.135 = 0.485; blue is cut by 2% for a
    // slightly warm grey.
    double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    l = 0.35 + l * 0.45;
    return {l, l, l * 0.98, c.a};
}

Box UiPainter::button(const Canvas& c, Box b, double radius, Rgba base, int state) const {
    cairo_t* cr = c.cr();
    // Comes first because the rim, lip and face shades below are all derived from base.
    if (state == kDisabled) base = greyed(base);
    double depth = std::max(3.0, b.h * 0.09);
    // A pressed face moves down by 65% of the lip, so the whole stays inside b. With b.h = 100 the
    // depth is 9 and the sink 5.85, which leaves 3.15 of the lip visible.
    double sink = state == kPressed ? depth * 0.65 : 0;
    Rgba rim = darker(base, 0.5);
    // Shadow under the whole button.
    c.shadow([&]() { c.roundedRect(b.x + 1, b.y + depth, b.w - 2, b.h - depth, radius); }, 0,
             state == kPressed ? 1.5 : 3, state == kPressed ? 3 : 6, hex(0x000000, 0.32));
    // Lip (the button's side).
    c.roundedRect(b.x, b.y + depth, b.w, b.h - depth, radius);
    c.fill(rim);
    c.roundedRect(b.x + 1.5, b.y + depth, b.w - 3, b.h - depth - 1.5, radius - 1);
    c.fill(darker(base, 0.22));
    // Face.
    Box f{b.x, b.y + sink, b.w, b.h - depth};
    c.roundedRect(f.x, f.y, f.w, f.h, radius);
    c.fill(rim);
    // The smaller shape leaves a 2 pixel ring of the rim colour around the face.
    c.roundedRect(f.x + 2, f.y + 2, f.w - 4, f.h - 4, radius - 2);
    Rgba top = lighter(base, state == kPressed ? 0.15 : 0.38);
    Rgba bottom = state == kPressed ? darker(base, 0.12) : base;
    c.fillVertical(top, bottom, f.y, f.y + f.h);
    // Gloss on the upper half.
    cairo_save(cr);
    c.roundedRect(f.x + 2, f.y + 2, f.w - 4, f.h - 4, radius - 2);
    // Keeps the gloss within the rounded corners of the face.
    cairo_clip(cr);
    c.roundedRect(f.x + f.h * 0.12, f.y + 3, f.w - f.h * 0.24, f.h * 0.42, std::max(1.0, radius * 0.7));
    c.fillVertical(hex(0xffffff, state == kPressed ? 0.2 : 0.5), hex(0xffffff, 0.04), f.y + 3,
                   f.y + f.h * 0.45);
    cairo_restore(cr);
    // The box is taken from the sunk face, so content placed in it moves down with a pressed
    // button.
    return {f.x + 3, f.y + 3, f.w - 6, f.h - 6};
}

Box UiPainter::roundButton(const Canvas& c, double cx, double cy, double r, Rgba base, int state) const {
    cairo_t* cr = c.cr();
    if (state == kDisabled) base = greyed(base);
    double depth = std::max(3.0, r * 0.16);
    double sink = state == kPressed ? depth * 0.65 : 0;
    Rgba rim = darker(base, 0.5);
    // Face and lip are set half the depth above and below cy, which centres the pair. With r = 50
    // the depth is 8, and the button spans cy - 54 to cy + 54.
    double fy = cy - depth / 2;
    c.shadow([&]() { c.circle(cx, fy + depth, r); }, 0, state == kPressed ? 1.5 : 3,
             state == kPressed ? 3 : 6, hex(0x000000, 0.32));
    c.circle(cx, fy + depth, r);
    c.fill(rim);
    c.circle(cx, fy + depth, r - 1.5);
    c.fill(darker(base, 0.22));
    double y = fy + sink;
    c.circle(cx, y, r);
    c.fill(rim);
    c.circle(cx, y, r - 2);
    c.fillVertical(lighter(base, state == kPressed ? 0.15 : 0.4),
                   state == kPressed ? darker(base, 0.12) : base, y - r, y + r);
    cairo_save(cr);
    c.circle(cx, y, r - 2);
    cairo_clip(cr);
    c.ellipse(cx, y - r * 0.45, r * 0.72, r * 0.42);
    c.fillVertical(hex(0xffffff, state == kPressed ? 0.2 : 0.5), hex(0xffffff, 0.03), y - r, y);
    cairo_restore(cr);
    // A square of side 1.5 r that follows the sink. Its corners lie about 1.06 r from the centre,
    // just past the circle.
    return {cx - r * 0.75, y - r * 0.75, r * 1.5, r * 1.5};
}

void UiPainter::panel(const Canvas& c, Box b, double radius, PanelStyle style) const {
    cairo_t* cr = c.cr();
    switch (style) {
    case PanelStyle::Cream:
    case PanelStyle::Sky: {
        bool sky = style == PanelStyle::Sky;
        Rgba edge = sky ? pal_["blue"] : pal_["panel_edge"];
        c.shadow([&]() { c.roundedRect(b.x, b.y, b.w, b.h, radius); }, 0, 6, 14, hex(0x000000, 0.35));
        c.roundedRect(b.x, b.y, b.w, b.h, radius);
        c.fill(darker(edge, 0.45));
        c.roundedRect(b.x + 2, b.y + 2, b.w - 4, b.h - 4, radius - 2);
        c.fillVertical(lighter(edge, 0.3), edge, b.y, b.y + b.h);
        // The border is 3% of the shorter side but at least 6: a 400 x 300 panel gets 9, a 100 x
        // 100 one gets 6.
        double in = std::max(6.0, std::min(b.w, b.h) * 0.03);
        Box i{b.x + in, b.y + in, b.w - 2 * in, b.h - 2 * in};
        // The lower bound keeps the inner radius positive when the border is wider than the corner
        // radius.
        c.roundedRect(i.x, i.y, i.w, i.h, std::max(2.0, radius - in));
        c.fill(darker(edge, 0.3));
        c.roundedRect(i.x + 1.5, i.y + 1.5, i.w - 3, i.h - 3, std::max(2.0, radius - in - 1.5));
        c.fillVertical(sky ? pal_["sky_bottom"] : pal_["panel_top"],
                       sky ? pal_["sky_top"] : pal_["panel_bottom"], i.y, i.y + i.h);
        // A faint pattern of dots keeps large panels from looking flat.
        cairo_save(cr);
        c.roundedRect(i.x + 1.5, i.y + 1.5, i.w - 3, i.h - 3, std::max(2.0, radius - in - 1.5));
        cairo_clip(cr);
        // Rows and dots are 22 apart, and every second row is shifted by 11. The loops only add
        // circles; one fill afterwards paints them all.
        for (double y = i.y + 12; y < i.y + i.h; y += 22)
            for (double x = i.x + 12 + (static_cast<int>((y - i.y) / 22) % 2) * 11; x < i.x + i.w; x += 22)
                c.circle(x, y, 2.2);
        c.fill(hex(0xffffff, sky ? 0.18 : 0.28));
        // The gloss band is a fifth of the inner height, capped at 40: an inner height of 100
        // gives 20, and 300 gives 40.
        c.roundedRect(i.x + 4, i.y + 4, i.w - 8, std::min(40.0, i.h * 0.2), std::max(2.0, radius - in - 4));
        c.fillVertical(hex(0xffffff, 0.45), hex(0xffffff, 0.0), i.y + 4, i.y + 4 + std::min(40.0, i.h * 0.2));
        cairo_restore(cr);
        break;
    }
    case PanelStyle::Wood: {
        c.shadow([&]() { c.roundedRect(b.x, b.y, b.w, b.h, radius); }, 0, 4, 10, hex(0x000000, 0.35));
        c.roundedRect(b.x, b.y, b.w, b.h, radius);
        c.fill(pal_["outline"]);
        c.roundedRect(b.x + 2.5, b.y + 2.5, b.w - 5, b.h - 5, radius - 2);
        c.fillVertical(lighter(pal_["wood"], 0.2), pal_["wood_dark"], b.y, b.y + b.h);
        cairo_save(cr);
        c.roundedRect(b.x + 2.5, b.y + 2.5, b.w - 5, b.h - 5, radius - 2);
        cairo_clip(cr);
        // Grain.
        for (int i = 0; i < 9; ++i) {
            // Nine lines, from 12% to 92% of the height.
            double y = b.y + b.h * (0.12 + 0.1 * i);
            cairo_move_to(cr, b.x, y);
            // Each grain line is a shallow wave of 2 pixels up and down, drawn in steps of 20. The
            // term i * 37 shifts the phase so that neighbouring lines do not run parallel.
            for (double x = b.x; x <= b.x + b.w; x += 20)
                cairo_line_to(cr, x, y + 2.0 * std::sin((x + i * 37) * 0.03));
        }
        c.stroke(withAlpha(pal_["wood_dark"], 0.35), 1.2);
        c.roundedRect(b.x + 6, b.y + 4, b.w - 12, b.h * 0.35, radius * 0.6);
        c.fillVertical(hex(0xffffff, 0.35), hex(0xffffff, 0.0), b.y + 4, b.y + 4 + b.h * 0.35);
        cairo_restore(cr);
        // Stroked after the restore, since the clip would cut off the outer half of the line.
        c.roundedRect(b.x + 2.5, b.y + 2.5, b.w - 5, b.h - 5, radius - 2);
        c.stroke(withAlpha(lighter(pal_["wood"], 0.5), 0.6), 1.5);
        break;
    }
    case PanelStyle::Dark:
        c.shadow([&]() { c.roundedRect(b.x, b.y, b.w, b.h, radius); }, 0, 4, 10, hex(0x000000, 0.35));
        c.roundedRect(b.x, b.y, b.w, b.h, radius);
        c.fillVertical(hex(0x4a2f1c, 0.92), hex(0x2b190d, 0.92), b.y, b.y + b.h);
        c.roundedRect(b.x + 2, b.y + 2, b.w - 4, b.h - 4, radius - 2);
        c.stroke(hex(0xffd98a, 0.8), 2);
        break;
    case PanelStyle::Glass:
        c.roundedRect(b.x, b.y, b.w, b.h, radius);
        // The last argument keeps the path, which the stroke below uses again.
        c.fillVertical(hex(0xffffff, 0.55), hex(0xffffff, 0.25), b.y, b.y + b.h, true);
        c.stroke(hex(0xffffff, 0.8), 2);
        break;
    }
}

void UiPainter::inset(const Canvas& c, Box b, double radius, Rgba tint, double alpha) const {
    cairo_t* cr = c.cr();
    c.roundedRect(b.x, b.y, b.w, b.h, radius);
    c.fill(withAlpha(darker(tint, 0.35), alpha));
    cairo_save(cr);
    c.roundedRect(b.x, b.y, b.w, b.h, radius);
    cairo_clip(cr);
    // Starting 3 pixels lower leaves a strip of the darker shade along the top, which makes the
    // area look sunken.
    c.roundedRect(b.x + 1, b.y + 3, b.w - 2, b.h - 3, radius);
    c.fill(withAlpha(tint, alpha * 0.9));
    cairo_restore(cr);
    // For a box on whole coordinates, the half pixel offset puts the 1 pixel line onto single
    // pixels instead of across two.
    c.roundedRect(b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, radius);
    c.stroke(hex(0xffffff, 0.5), 1);
}

void UiPainter::ribbon(const Canvas& c, Box b, Rgba base) const {
    cairo_t* cr = c.cr();
    // The body gives up the fold height at the bottom, and the tails hang lower by the same
    // amount. With b.h = 100 the fold is 22, the body covers 0 to 78 and the tails 22 to 100.
    double tail = b.h * 0.55, fold = b.h * 0.22;
    double bodyY = b.y, bodyH = b.h - fold;
    auto tails = [&]() {
        // k is -1 for the left tail and 1 for the right one, so the same formulas mirror the
        // shape.
        for (int k = -1; k <= 1; k += 2) {
            double x0 = k < 0 ? b.x : b.x + b.w;
            double xi = x0 - k * tail;
            cairo_move_to(cr, xi, bodyY + fold);
            cairo_line_to(cr, x0, bodyY + fold);
            // The middle point lies inward of the outer edge and cuts the notch into the tail.
            cairo_line_to(cr, x0 + k * (-tail * 0.35), bodyY + fold + bodyH / 2);
            cairo_line_to(cr, x0, bodyY + fold + bodyH);
            cairo_line_to(cr, xi, bodyY + fold + bodyH);
            cairo_close_path(cr);
        }
    };
    c.shadow(
        [&]() {
            c.roundedRect(b.x + tail * 0.6, bodyY, b.w - tail * 1.2, bodyH, 6);
            tails();
        },
        0, 4, 8, hex(0x000000, 0.3));
    // Tails go first so that the body covers their inner ends.
    tails();
    // The outline is stroked before the fill, which then covers its inner half.
    c.stroke(pal_["outline"], 3, true);
    c.fill(darker(base, 0.25));
    // Folds.
    for (int k = -1; k <= 1; k += 2) {
        // Each triangle joins the lower corner of the body to the lower inner corner of the tail,
        // so the ribbon seems to turn behind itself.
        double xe = k < 0 ? b.x + tail : b.x + b.w - tail;
        cairo_move_to(cr, xe, bodyY + bodyH);
        cairo_line_to(cr, xe + k * tail * 0.4, bodyY + bodyH);
        cairo_line_to(cr, xe, bodyY + bodyH + fold);
        cairo_close_path(cr);
        c.fill(darker(base, 0.55));
    }
    c.roundedRect(b.x + tail * 0.6, bodyY, b.w - tail * 1.2, bodyH, 6);
    c.stroke(pal_["outline"], 3, true);
    c.fillVertical(lighter(base, 0.35), base, bodyY, bodyY + bodyH);
    cairo_rectangle(cr, b.x + tail * 0.6 + 6, bodyY + 4, b.w - tail * 1.2 - 12, bodyH * 0.3);
    c.fill(hex(0xffffff, 0.28));
    cairo_move_to(cr, b.x + tail * 0.6 + 4, bodyY + bodyH - 6);
    cairo_line_to(cr, b.x + b.w - tail * 0.6 - 4, bodyY + bodyH - 6);
    c.stroke(hex(0xffffff, 0.35), 1.5);
}

void UiPainter::badge(const Canvas& c, double cx, double cy, double r, Rgba base) const {
    c.shadow([&]() { c.circle(cx, cy, r); }, 0, 1.5, 3, hex(0x000000, 0.35));
    c.circle(cx, cy, r);
    c.fill(hex(0xffffff));
    // Leaves a 2 pixel white ring.
    c.circle(cx, cy, r - 2);
    c.fillVertical(lighter(base, 0.3), darker(base, 0.1), cy - r, cy + r);
    c.ellipse(cx, cy - r * 0.45, r * 0.55, r * 0.28);
    c.fill(hex(0xffffff, 0.35));
}

} // namespace assetgen
