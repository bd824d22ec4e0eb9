/*
 * Draws pictograms with cairo, centred on a given point and measured in fractions of a size s, so
 * that they keep their proportions at other scales. IconPainter::draw sends the coloured icons to
 * painters of their own and the rest to glyph, which finds a row of kGlyphs and runs its shape and
 * extras through a GlyphPen. The steps share the context's current path: shapes add to it, and a
 * stroke or fill uses it up unless told to keep it. Outlines rely on painting order, with a wide
 * dark stroke first and the colour over its inner part.
 */
#include "IconPainter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <utility>

namespace assetgen {
namespace {

// Adds a closed triangle whose flat back is centred on (x, y) and whose tip lies len ahead along
// angle; half is half the width of the back. Cairo's y axis points down, so angles grow clockwise
// on screen. At the origin with angle 0, len 10 and half 4, the tip is (10, 0) and the back joins
// (0, 4) and (0, -4).
void arrowHead(cairo_t* cr, double x, double y, double angle, double len, double half) {
    double ca = std::cos(angle), sa = std::sin(angle);
    cairo_move_to(cr, x + ca * len, y + sa * len);
    cairo_line_to(cr, x - sa * half, y + ca * half);
    cairo_line_to(cr, x + sa * half, y - ca * half);
    cairo_close_path(cr);
}

// One white glyph being drawn, centred at (cx, cy) in a square of size s. Shapes only build the
// path; the glyph strokes or fills it with the soft dark edge, then draws the extras over it.
struct GlyphPen {
    const Canvas& c;
    double cx, cy, s;
    double lw; // line width of the stroked glyphs
    Rgba edge; // the soft dark edge
    // The current context: Canvas::shadow swaps it while a shadow's path is built.
    cairo_t* cr() const { return c.cr(); }
};

// A closed polygon through points given in units of the glyph's size, around its centre.
void polygon(const GlyphPen& g, std::initializer_list<std::pair<double, double>> points) {
    cairo_t* p = g.cr();
    bool first = true;
    for (auto [dx, dy] : points) {
        double x = g.cx + g.s * dx, y = g.cy + g.s * dy;
        // A second move_to would start a new outline and break the polygon into pieces.
        if (first)
            cairo_move_to(p, x, y);
        else
            cairo_line_to(p, x, y);
        first = false;
    }
    cairo_close_path(p);
}

void house(const GlyphPen& g) {
    polygon(g, {{0, -0.38},
                {0.42, -0.02},
                {0.28, -0.02},
                {0.28, 0.36},
                {0.08, 0.36},
                {0.08, 0.12},
                {-0.08, 0.12},
                {-0.08, 0.36},
                {-0.28, 0.36},
                {-0.28, -0.02},
                {-0.42, -0.02}});
}

void openCircle(const GlyphPen& g) {
    cairo_t* p = g.cr();
    // If a current point were left, cairo_arc would first draw a line from it to the start of the
    // arc.
    cairo_new_sub_path(p);
    // Runs clockwise from -27 to 234 degrees, which leaves 99 degrees open across the top for the
    // arrow head.
    cairo_arc(p, g.cx, g.cy, g.s * 0.26, -M_PI * 0.15, M_PI * 1.3);
    cairo_set_line_width(p, g.lw);
}

// The arrow head continues the circle clockwise at its open end (upper right).
void restartHead(const GlyphPen& g) {
    // The angle 1.3 pi and the radius 0.26 repeat the end of the arc in openCircle, so change them
    // together. A quarter turn more gives the tangent: 234 + 90 = 324 degrees, up and to the
    // right, into the gap.
    double s = g.s, a = M_PI * 1.3, hx = g.cx + std::cos(a) * s * 0.26, hy = g.cy + std::sin(a) * s * 0.26;
    arrowHead(g.cr(), hx, hy, a + M_PI / 2, s * 0.22, s * 0.19);
    g.c.stroke(g.edge, s * 0.06, true);
    g.c.fill(hex(0xffffff));
}

void nextArrow(const GlyphPen& g) {
    polygon(g, {{-0.34, -0.1}, {0.02, -0.1}, {0.02, -0.3}, {0.4, 0}, {0.02, 0.3}, {0.02, 0.1}, {-0.34, 0.1}});
}

// A triangle pointing right, scaled by k.
void pointer(const GlyphPen& g, double k) {
    cairo_t* p = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    // With k = 0.8 the triangle spans -0.176 to 0.288 of s across and 0.272 up and down; the
    // points of arrowLeft are nearly its mirror image.
    cairo_move_to(p, cx - s * 0.22 * k, cy - s * 0.34 * k);
    cairo_line_to(p, cx + s * 0.36 * k, cy);
    cairo_line_to(p, cx - s * 0.22 * k, cy + s * 0.34 * k);
    cairo_close_path(p);
}

void play(const GlyphPen& g) {
    pointer(g, 1.0);
}

void arrowRight(const GlyphPen& g) {
    pointer(g, 0.8);
}

void arrowLeft(const GlyphPen& g) {
    polygon(g, {{0.18, -0.27}, {-0.29, 0}, {0.18, 0.27}});
}

// Two triangles pointing right (d = 1) or left (d = -1).
void doubleArrow(const GlyphPen& g, double d) {
    cairo_t* p = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    // off places a triangle and d flips it. For d = 1 the two span -0.34 to 0.03 and 0 to 0.37 of
    // s; for d = -1 they span -0.37 to 0 and -0.03 to 0.34, the exact mirror image.
    for (double off : {-0.17, 0.17}) {
        cairo_move_to(p, cx + s * (off - 0.17 * d), cy - s * 0.25);
        cairo_line_to(p, cx + s * (off + 0.2 * d), cy);
        cairo_line_to(p, cx + s * (off - 0.17 * d), cy + s * 0.25);
        cairo_close_path(p);
    }
}

void doubleLeft(const GlyphPen& g) {
    doubleArrow(g, -1);
}

void doubleRight(const GlyphPen& g) {
    doubleArrow(g, 1);
}

void pauseBars(const GlyphPen& g) {
    double cx = g.cx, cy = g.cy, s = g.s;
    // The bars cover -0.25 to -0.07 and 0.07 to 0.25 of s. To keep the pair centred, the left
    // offset must equal the right one plus the bar width: 0.07 + 0.18 = 0.25.
    g.c.roundedRect(cx - s * 0.25, cy - s * 0.3, s * 0.18, s * 0.6, s * 0.05);
    g.c.roundedRect(cx + s * 0.07, cy - s * 0.3, s * 0.18, s * 0.6, s * 0.05);
}

// Two crossing bars turned by angle a.
void bars(const GlyphPen& g, double a) {
    cairo_t* p = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    for (int k = 0; k < 2; ++k) {
        // The second bar is the first turned by 90 degrees. Both reach 0.3 s either side of the
        // centre, so plus and cross have arms of the same length.
        double ang = a + k * M_PI / 2;
        cairo_move_to(p, cx - std::cos(ang) * s * 0.3, cy - std::sin(ang) * s * 0.3);
        cairo_line_to(p, cx + std::cos(ang) * s * 0.3, cy + std::sin(ang) * s * 0.3);
    }
    cairo_set_line_width(p, g.lw * 1.1);
}

void cross(const GlyphPen& g) {
    bars(g, M_PI / 4);
}

void plus(const GlyphPen& g) {
    bars(g, 0);
}

void questionHook(const GlyphPen& g) {
    cairo_t* p = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    cairo_new_sub_path(p);
    // Starts at the left, goes over the top and stops at 2.35 pi, 63 degrees past a full turn, at
    // the lower right. The line that follows leads back to the middle as the stem.
    cairo_arc(p, cx, cy - s * 0.14, s * 0.18, M_PI * 1.0, M_PI * 2.35);
    cairo_line_to(p, cx, cy + s * 0.12);
    cairo_set_line_width(p, g.lw);
}

void questionDot(const GlyphPen& g) {
    // The dot is a filled disc while the hook is a stroked open line, so it cannot share the
    // hook's path and is painted as an extra.
    g.c.circle(g.cx, g.cy + g.s * 0.32, g.s * 0.08);
    g.c.stroke(g.edge, g.s * 0.06, true);
    g.c.fill(hex(0xffffff));
}

void speaker(const GlyphPen& g) {
    polygon(g, {{-0.36, -0.12}, {-0.2, -0.12}, {0.02, -0.32}, {0.02, 0.32}, {-0.2, 0.12}, {-0.36, 0.12}});
}

void soundWaves(const GlyphPen& g) {
    cairo_t* cr = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    for (int k = 1; k <= 2; ++k) {
        cairo_new_sub_path(cr);
        // The radii come to 0.26 and 0.40 of s, and the arcs open about 50 degrees to either side
        // of straight right. Their centre lies on the speaker's front edge at 0.02 s.
        cairo_arc(cr, cx + s * 0.02, cy, s * (0.12 + 0.14 * k), -M_PI * 0.28, M_PI * 0.28);
        g.c.stroke(g.edge, s * 0.1 + s * 0.05);
        // The edge stroke used up the path, so the same arc is built again for the narrower white
        // line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 0.02, cy, s * (0.12 + 0.14 * k), -M_PI * 0.28, M_PI * 0.28);
        g.c.stroke(hex(0xffffff), s * 0.09);
    }
}

void soundMuted(const GlyphPen& g) {
    cairo_t* cr = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    for (int k = 0; k < 2; ++k) {
        // The sign flips with k: one line goes from -0.14 down to 0.14 of s, the other from 0.14
        // up to -0.14, which crosses them to the right of the speaker.
        cairo_move_to(cr, cx + s * 0.14, cy - s * 0.14 * (k ? -1 : 1));
        cairo_line_to(cr, cx + s * 0.4, cy + s * 0.14 * (k ? -1 : 1));
    }
    g.c.stroke(g.edge, s * 0.15, true);
    g.c.stroke(hex(0xffffff), s * 0.1);
}

void heart(const GlyphPen& g) {
    cairo_t* p = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    cairo_move_to(p, cx, cy + s * 0.36);
    // Runs from the bottom tip up the left side to the notch. The next curve uses the mirrored
    // control points in reverse order, so a change on one side needs its counterpart on the other.
    cairo_curve_to(p, cx - s * 0.5, cy + s * 0.0, cx - s * 0.42, cy - s * 0.42, cx, cy - s * 0.18);
    cairo_curve_to(p, cx + s * 0.42, cy - s * 0.42, cx + s * 0.5, cy + s * 0.0, cx, cy + s * 0.36);
    cairo_close_path(p);
}

void shareDots(const GlyphPen& g) {
    double cx = g.cx, cy = g.cy, s = g.s;
    g.c.circle(cx + s * 0.22, cy - s * 0.24, s * 0.12);
    g.c.circle(cx - s * 0.24, cy, s * 0.12);
    g.c.circle(cx + s * 0.22, cy + s * 0.24, s * 0.12);
}

void shareLines(const GlyphPen& g) {
    cairo_t* cr = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    // These points repeat the dot centres in shareDots. The line has no dark edge, which would
    // show across the white dots already painted.
    cairo_move_to(cr, cx + s * 0.22, cy - s * 0.24);
    cairo_line_to(cr, cx - s * 0.24, cy);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.24);
    g.c.stroke(hex(0xffffff), s * 0.08);
}

void headband(const GlyphPen& g) {
    cairo_t* p = g.cr();
    cairo_new_sub_path(p);
    cairo_arc(p, g.cx, g.cy + g.s * 0.02, g.s * 0.28, M_PI * 1.0, M_PI * 2.0);
    cairo_set_line_width(p, g.lw * 0.8);
}

void headsetCups(const GlyphPen& g) {
    cairo_t* cr = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    for (int k = -1; k <= 1; k += 2) {
        // k is -1 for the left cup and 1 for the right. Their centres are 0.28 s from the middle,
        // the radius of the headband, so they cover its ends.
        g.c.roundedRect(cx + k * s * 0.28 - s * 0.1, cy - s * 0.02, s * 0.2, s * 0.3, s * 0.08);
        g.c.stroke(g.edge, s * 0.06, true);
        g.c.fill(hex(0xffffff));
    }
    cairo_move_to(cr, cx + s * 0.28, cy + s * 0.28);
    cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.42, cx + s * 0.1, cy + s * 0.42, cx, cy + s * 0.42);
    g.c.stroke(hex(0xffffff), s * 0.06);
}

void downloadArrow(const GlyphPen& g) {
    polygon(g, {{-0.09, -0.36},
                {0.09, -0.36},
                {0.09, -0.04},
                {0.24, -0.04},
                {0, 0.2},
                {-0.24, -0.04},
                {-0.09, -0.04}});
    double cx = g.cx, cy = g.cy, s = g.s;
    // The bar spans 0.24 to 0.36 of s below the centre, a gap of 0.04 under the arrow's tip at
    // 0.2. It joins the arrow's path, so glyph edges and fills both together.
    g.c.roundedRect(cx - s * 0.36, cy + s * 0.24, s * 0.72, s * 0.12, s * 0.04);
}

// A rounded square of side 2 * half; save, dice and pin differ in the corner radius.
void square(const GlyphPen& g, double half, double radius) {
    g.c.roundedRect(g.cx - g.s * half, g.cy - g.s * half, g.s * half * 2, g.s * half * 2, g.s * radius);
}

void disk(const GlyphPen& g) {
    square(g, 0.32, 0.08);
}

void diskLabel(const GlyphPen& g) {
    cairo_t* cr = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    // This panel starts at the top edge of the disk, 0.32 s above the centre, so it depends on the
    // half side given in disk. Its translucent dark colour tints the white underneath.
    cairo_rectangle(cr, cx - s * 0.18, cy - s * 0.32, s * 0.36, s * 0.2);
    g.c.fill(hex(0x3a1e0c, 0.4));
    cairo_rectangle(cr, cx - s * 0.2, cy + s * 0.04, s * 0.4, s * 0.24);
    g.c.fill(hex(0x3a1e0c, 0.25));
}

void die(const GlyphPen& g) {
    square(g, 0.3, 0.12);
}

void diePips(const GlyphPen& g) {
    // The first element names std::pair because the list's type is deduced from it; the plain
    // braces after it could not supply one.
    for (auto [dx, dy] : {std::pair{-0.15, -0.15}, {0.15, 0.15}, {0.0, 0.0}, {0.15, -0.15}, {-0.15, 0.15}}) {
        g.c.circle(g.cx + dx * g.s, g.cy + dy * g.s, g.s * 0.055);
        g.c.fill(hex(0x3a1e0c, 0.6));
    }
}

void board(const GlyphPen& g) {
    square(g, 0.3, 0.04);
}

void boardGrid(const GlyphPen& g) {
    cairo_t* cr = g.cr();
    double cx = g.cx, cy = g.cy, s = g.s;
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1 + i * s * 0.1);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.1 + i * s * 0.1);
        cairo_move_to(cr, cx - s * 0.1 + i * s * 0.1, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.1 + i * s * 0.1, cy + s * 0.3);
    }
    // One stroke paints the whole grid, since translucent lines stroked one by one would look
    // darker where they cross.
    g.c.stroke(hex(0x3a1e0c, 0.45), s * 0.035);
}

// Tells glyph whether the path left by a shape is the border of an area or the middle of a thick
// line.
enum class GlyphLook { Fill, Stroke };

// The white glyphs: a new one is one row here, its shape above and, if it has any, its extras.
struct GlyphDesign {
    Icon icon;
    GlyphLook look;
    // Must add to the path without painting, because glyph runs it twice: once for the shadow and
    // once for the picture.
    void (*shape)(const GlyphPen&);
    // Runs once, after the shape is painted, and does its own stroking and filling; null if the
    // shape is enough.
    void (*extras)(const GlyphPen&);
};

// A cog of eight teeth with a hole through its middle (drawn the other way round, so it stays open).
void gear(const GlyphPen& g) {
    cairo_t* p = g.cr();
    const double cx = g.cx, cy = g.cy, s = g.s;
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 4; ++i) {
        // Four corners per tooth give 32 points, 11.25 degrees apart. The half step back centres
        // the first tooth on 0 degrees, with its outer corners at -5.625 and 5.625.
        const double a = (i - 0.5) * std::numbers::pi / (kTeeth * 2);
        // Two corners on the outer radius, then two on the inner: i = 2 and 3 form the valley
        // before the next tooth, which is centred on 45 degrees.
        const double r = s * ((i % 4 == 0 || i % 4 == 1) ? 0.42 : 0.32);
        if (i == 0)
            cairo_move_to(p, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(p, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(p);
    cairo_new_sub_path(p);
    // Under cairo's default winding rule the cog counts 1 and this reversed circle -1, so the
    // middle sums to 0 and stays unfilled. A circle in the cog's own direction would make 2 and be
    // filled.
    cairo_arc_negative(p, cx, cy, s * 0.13, 2 * std::numbers::pi, 0);
    cairo_close_path(p);
}

// Rows are found by icon and not by position, so their order need not follow the enum. A shape may
// serve several rows, as speaker does with two different extras.
constexpr GlyphDesign kGlyphs[] = {
    {Icon::Home, GlyphLook::Fill, house, nullptr},
    {Icon::Restart, GlyphLook::Stroke, openCircle, restartHead},
    {Icon::Next, GlyphLook::Fill, nextArrow, nullptr},
    {Icon::Play, GlyphLook::Fill, play, nullptr},
    {Icon::Pause, GlyphLook::Fill, pauseBars, nullptr},
    {Icon::Close, GlyphLook::Stroke, cross, nullptr},
    {Icon::Question, GlyphLook::Stroke, questionHook, questionDot},
    {Icon::SoundOn, GlyphLook::Fill, speaker, soundWaves},
    {Icon::SoundOff, GlyphLook::Fill, speaker, soundMuted},
    {Icon::Heart, GlyphLook::Fill, heart, nullptr},
    {Icon::Share, GlyphLook::Fill, shareDots, shareLines},
    {Icon::Headset, GlyphLook::Stroke, headband, headsetCups},
    {Icon::Download, GlyphLook::Fill, downloadArrow, nullptr},
    {Icon::ArrowLeft, GlyphLook::Fill, arrowLeft, nullptr},
    {Icon::ArrowRight, GlyphLook::Fill, arrowRight, nullptr},
    {Icon::DoubleLeft, GlyphLook::Fill, doubleLeft, nullptr},
    {Icon::DoubleRight, GlyphLook::Fill, doubleRight, nullptr},
    {Icon::Plus, GlyphLook::Stroke, plus, nullptr},
    {Icon::Save, GlyphLook::Fill, disk, diskLabel},
    {Icon::Dice, GlyphLook::Fill, die, diePips},
    {Icon::Pin, GlyphLook::Fill, board, boardGrid},
    {Icon::Gear, GlyphLook::Fill, gear, nullptr},
};

} // namespace

void IconPainter::draw(const Canvas& c, Icon icon, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    // Keeps clips, turns, colours and line widths set by a painter away from the caller. Cairo
    // does not save the path with them: the next line drops one the caller left unfinished, and
    // the restore does not bring it back.
    cairo_save(cr);
    cairo_new_path(cr);
    switch (icon) {
    case Icon::Coin:
        coin(c, cx, cy, s);
        break;
    case Icon::Bomb:
        bomb(c, cx, cy, s);
        break;
    case Icon::Magnifier:
        magnifier(c, cx, cy, s);
        break;
    case Icon::Refresh:
        refresh(c, cx, cy, s);
        break;
    case Icon::Stopwatch:
        stopwatch(c, cx, cy, s);
        break;
    case Icon::Gift:
        gift(c, cx, cy, s);
        break;
    case Icon::Star:
        star(c, cx, cy, s * 0.47, pal_["gold_light"], pal_["gold_dark"], s * 0.05);
        break;
    case Icon::StarGray:
        star(c, cx, cy, s * 0.47, pal_["gray_light"], pal_["gray_dark"], s * 0.05);
        break;
    case Icon::Lock:
        lock(c, cx, cy, s);
        break;
    case Icon::Check:
        check(c, cx, cy, s);
        break;
    case Icon::Snowflake:
        snowflake(c, cx, cy, s, pal_["ice_light"], s * 0.07);
        break;
    // An icon without a case ends up here, so a new white glyph needs no change to this switch.
    default:
        glyph(c, icon, cx, cy, s);
        break;
    }
    cairo_restore(cr);
}

// Also called without draw, and it does not clear the path first, so the caller must not leave one
// behind. ow is the outline's visible width: with r = 12.5 and ow = 1.4 the stroke is 2.8 wide,
// the gradient covers its inner half and 1.4 shows outside.
void IconPainter::star(const Canvas& c, double cx, double cy, double r, const Rgba& light, const Rgba& dark,
                       double ow) const {
    cairo_t* cr = c.cr();
    c.shadow([&]() { c.star(cx, cy + r * 0.05, r, r * 0.48, 5, 0); }, 0, r * 0.1, r * 0.2,
             hex(0x000000, 0.3));
    c.star(cx, cy + r * 0.05, r, r * 0.48, 5, 0);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillVertical(light, dark, cy - r, cy + r);
    // Bevel: a smaller, lighter star on the upper half.
    cairo_save(cr);
    c.star(cx, cy + r * 0.05, r, r * 0.48, 5, 0);
    // Clipping uses up the star's path and confines the light star and the highlight to it. The
    // restore below lifts the clip, which would otherwise cut off later drawing.
    cairo_clip(cr);
    c.star(cx - r * 0.05, cy - r * 0.08, r * 0.62, r * 0.3, 5, 0);
    c.fill(withAlpha(lighter(light, 0.6), 0.55));
    c.ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.22, r * 0.12);
    c.fill(hex(0xffffff, 0.75));
    cairo_restore(cr);
}

void IconPainter::coin(const Canvas& c, double cx, double cy, double s) const {
    // Radius and outline together reach 0.44 + 0.05 = 0.49 of s, just inside the icon's square.
    double r = s * 0.44, ow = s * 0.05;
    c.shadow([&]() { c.circle(cx, cy, r); }, 0, s * 0.04, s * 0.08, hex(0x000000, 0.3));
    c.circle(cx, cy, r);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillVertical(pal_["gold_light"], pal_["gold_dark"], cy - r, cy + r);
    c.circle(cx, cy, r * 0.74);
    c.stroke(withAlpha(pal_["gold_dark"], 0.9), s * 0.05);
    c.star(cx, cy + r * 0.04, r * 0.45, r * 0.2, 5, 0);
    c.fillVertical(lighter(pal_["gold_light"], 0.5), pal_["gold"], cy - r * 0.45, cy + r * 0.45);
    c.ellipse(cx - r * 0.38, cy - r * 0.5, r * 0.26, r * 0.13);
    c.fill(hex(0xffffff, 0.8));
}

void IconPainter::bomb(const Canvas& c, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    // The body sits left of and below the icon's centre to make room for the fuse, which ends
    // about 0.41 s right of and 0.38 s above that centre.
    double r = s * 0.34, bx = cx - s * 0.05, by = cy + s * 0.08, ow = s * 0.05;
    // Fuse.
    cairo_move_to(cr, bx + r * 0.55, by - r * 0.75);
    cairo_curve_to(cr, bx + r * 0.9, by - r * 1.3, bx + r * 1.3, by - r * 1.0, bx + r * 1.35, by - r * 1.35);
    c.stroke(pal_["outline"], s * 0.09, true);
    c.stroke(pal_["wood"], s * 0.045);
    c.shadow([&]() { c.circle(bx, by, r); }, 0, s * 0.04, s * 0.08, hex(0x000000, 0.3));
    // Cap.
    cairo_save(cr);
    // The cap is built in a moved and turned frame, and its gradient heights are measured there,
    // so the fill has to come before the restore. The body is painted later and overlaps the cap's
    // foot.
    cairo_translate(cr, bx + r * 0.55, by - r * 0.7);
    cairo_rotate(cr, M_PI / 4);
    c.roundedRect(-r * 0.28, -r * 0.22, r * 0.56, r * 0.4, r * 0.08);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillVertical(hex(0x9aa4b5), hex(0x566073), -r * 0.22, r * 0.2);
    cairo_restore(cr);
    c.circle(bx, by, r);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillRadial(hex(0x6c7488), hex(0x1e2130), bx - r * 0.35, by - r * 0.35, r * 1.4);
    c.ellipse(bx - r * 0.38, by - r * 0.42, r * 0.26, r * 0.16);
    c.fill(hex(0xffffff, 0.7));
    // Spark.
    double sx = bx + r * 1.35, sy = by - r * 1.35;
    // sx and sy repeat the end point of the fuse curve, so the two must change together.
    c.star(sx, sy, s * 0.15, s * 0.06, 6, 0.2);
    c.fill(hex(0xffe14d));
    c.star(sx, sy, s * 0.08, s * 0.035, 6, 0.5);
    c.fill(hex(0xff7a1a));
}

void IconPainter::magnifier(const Canvas& c, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    double r = s * 0.25, gx = cx - s * 0.08, gy = cy - s * 0.08;
    // The handle starts 0.85 r right of and below the lens centre. Along the diagonal that is 1.2
    // r, just past the dark rim at 1.18 r.
    double hx0 = gx + r * 0.85, hy0 = gy + r * 0.85, hx1 = cx + s * 0.4, hy1 = cy + s * 0.4;
    c.shadow(
        [&]() {
            c.circle(gx, gy, r * 1.2);
            // Asks for c.cr() again, because the cr held above would send these lines to the
            // picture and not to the shadow. The handle is a line without area, which is why the
            // shadow call also passes a width.
            cairo_move_to(c.cr(), hx0, hy0);
            cairo_line_to(c.cr(), hx1, hy1);
        },
        0, s * 0.04, s * 0.08, hex(0x000000, 0.3), s * 0.16);
    cairo_move_to(cr, hx0, hy0);
    cairo_line_to(cr, hx1, hy1);
    c.stroke(pal_["outline"], s * 0.2, true);
    c.stroke(pal_["wood"], s * 0.12);
    cairo_move_to(cr, hx0 + s * 0.03, hy0 + s * 0.01);
    cairo_line_to(cr, hx1 - s * 0.03, hy1 - s * 0.05);
    c.stroke(withAlpha(lighter(pal_["wood"], 0.4), 0.8), s * 0.03);
    // Discs laid over one another leave the rings: a dark rim 0.1 r wide, a gold band of 0.26 r
    // and a dark line of 0.06 r around the glass.
    c.circle(gx, gy, r * 1.18);
    c.fill(pal_["outline"]);
    c.circle(gx, gy, r * 1.08);
    c.fillVertical(pal_["gold_light"], pal_["orange"], gy - r, gy + r);
    c.circle(gx, gy, r * 0.82);
    c.fill(pal_["outline"]);
    c.circle(gx, gy, r * 0.76);
    c.fillRadial(hex(0xeaf9ff), hex(0x8fd3f5), gx - r * 0.3, gy - r * 0.3, r * 1.1);
    cairo_arc(cr, gx, gy, r * 0.52, M_PI * 1.1, M_PI * 1.45);
    c.stroke(hex(0xffffff, 0.95), s * 0.05);
}

void IconPainter::refresh(const Canvas& c, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    double r = s * 0.3, lw = s * 0.11;
    // Two arrows chasing each other round a circle.
    auto arcs = [&]() {
        for (int k = 0; k < 2; ++k) {
            // The second arrow is the first turned by 180 degrees. An arc sweeps 0.72 pi, about
            // 130 degrees, which leaves about 50 for its head before the other arc starts.
            double a0 = k == 0 ? M_PI * 1.05 : M_PI * 0.05;
            cairo_new_sub_path(c.cr());
            cairo_arc(c.cr(), cx, cy, r, a0, a0 + M_PI * 0.72);
        }
    };
    auto heads = [&](double grow) {
        for (int k = 0; k < 2; ++k) {
            // Repeats the start and sweep used in arcs; if they differ, the heads come off the
            // ends of the arcs.
            double a1 = (k == 0 ? M_PI * 1.05 : M_PI * 0.05) + M_PI * 0.72;
            double hx = cx + r * std::cos(a1), hy = cy + r * std::sin(a1);
            // grow moves the tip and the sides outwards while the back stays on the arc's end. For
            // s = 100 the green head is 16 long and 14 to each side, the dark one 21 and 19.
            arrowHead(c.cr(), hx, hy, a1 + M_PI / 2, s * 0.16 + grow, s * 0.14 + grow);
        }
    };
    c.shadow([&]() { heads(s * 0.05); }, 0, s * 0.04, s * 0.08, hex(0x000000, 0.3));
    // Both dark layers go down before the green ones. A dark head painted after the green arcs
    // would cut across them.
    arcs();
    c.stroke(pal_["outline"], lw + s * 0.09);
    heads(s * 0.05);
    c.fill(pal_["outline"]);
    arcs();
    c.stroke(pal_["green"], lw);
    heads(0);
    c.fill(pal_["green"]);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r - lw * 0.22, M_PI * 1.15, M_PI * 1.5);
    c.stroke(hex(0xffffff, 0.6), lw * 0.3);
}

void IconPainter::stopwatch(const Canvas& c, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    // The dial is centred 0.07 s low to make room for the crown, whose top is at cy - 0.43 s.
    // Crown and side button are painted before the body, so its outline covers their feet.
    double r = s * 0.34, wy = cy + s * 0.07, ow = s * 0.05;
    c.shadow([&]() { c.circle(cx, wy, r); }, 0, s * 0.04, s * 0.08, hex(0x000000, 0.3));
    // Crown and side button.
    c.roundedRect(cx - s * 0.08, wy - r - s * 0.16, s * 0.16, s * 0.12, s * 0.03);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fill(pal_["blue"]);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.78, wy - r * 0.78);
    cairo_rotate(cr, M_PI / 4);
    c.roundedRect(-s * 0.05, -s * 0.07, s * 0.1, s * 0.1, s * 0.02);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fill(pal_["blue"]);
    cairo_restore(cr);
    c.circle(cx, wy, r);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillVertical(pal_["ice_light"], pal_["blue"], wy - r, wy + r);
    c.circle(cx, wy, r * 0.76);
    c.fillRadial(hex(0xffffff), hex(0xd9f3ff), cx - r * 0.2, wy - r * 0.2, r);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // The marks at i = 0, 3, 6 and 9 start nearer the centre and are longer. All twelve end at
        // 0.7 r, inside the dial's radius of 0.76 r.
        double r0 = i % 3 == 0 ? r * 0.55 : r * 0.62;
        cairo_move_to(cr, cx + std::cos(a) * r0, wy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.7, wy + std::sin(a) * r * 0.7);
    }
    c.stroke(pal_["blue_dark"], s * 0.025);
    cairo_move_to(cr, cx, wy);
    cairo_line_to(cr, cx, wy - r * 0.5);
    cairo_move_to(cr, cx, wy);
    cairo_line_to(cr, cx + r * 0.35, wy + r * 0.1);
    c.stroke(pal_["outline"], s * 0.05);
    c.circle(cx, wy, s * 0.035);
    c.fill(pal_["red"]);
    c.ellipse(cx - r * 0.42, wy - r * 0.55, r * 0.22, r * 0.1);
    c.fill(hex(0xffffff, 0.8));
}

void IconPainter::gift(const Canvas& c, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    double ow = s * 0.05, bw = s * 0.7, bh = s * 0.46, bx = cx - bw / 2, by = cy - s * 0.08;
    c.shadow([&]() { c.roundedRect(bx, by - s * 0.12, bw, bh + s * 0.12, s * 0.05); }, 0, s * 0.04, s * 0.08,
             hex(0x000000, 0.3));
    // Bow loops.
    for (int k = -1; k <= 1; k += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + k * s * 0.12, by - s * 0.18);
        cairo_rotate(cr, k * 0.5);
        c.ellipse(0, 0, s * 0.13, s * 0.08);
        // The path outlives the restore, so the turned ellipse is still there for the stroke and
        // fill below. k mirrors both the place and the tilt of the loop.
        cairo_restore(cr);
        c.stroke(pal_["outline"], ow * 2, true);
        c.fill(pal_["yellow"]);
    }
    c.roundedRect(bx, by, bw, bh, s * 0.05);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillVertical(pal_["red"], pal_["red_dark"], by, by + bh);
    // The lid stands out 0.04 s on either side and reaches 0.03 s down over the box, so it has to
    // be painted after the box to hide its upper edge.
    c.roundedRect(bx - s * 0.04, by - s * 0.12, bw + s * 0.08, s * 0.15, s * 0.04);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillVertical(lighter(pal_["red"], 0.25), pal_["red"], by - s * 0.12, by + s * 0.03);
    cairo_rectangle(cr, cx - s * 0.07, by - s * 0.12, s * 0.14, bh + s * 0.12);
    c.fillVertical(pal_["yellow"], pal_["gold"], by, by + bh);
    // The knot goes over the loops, lid and ribbon, and hides the place where the loops meet.
    c.circle(cx, by - s * 0.17, s * 0.06);
    c.stroke(pal_["outline"], ow * 1.6, true);
    c.fill(pal_["gold"]);
    cairo_rectangle(cr, bx + s * 0.04, by - s * 0.09, bw * 0.35, s * 0.03);
    c.fill(hex(0xffffff, 0.5));
}

void IconPainter::lock(const Canvas& c, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    double ow = s * 0.05, bw = s * 0.6, bh = s * 0.44, by = cy - s * 0.05;
    c.shadow([&]() { c.roundedRect(cx - bw / 2, by, bw, bh, s * 0.08); }, 0, s * 0.04, s * 0.08,
             hex(0x000000, 0.3));
    cairo_new_sub_path(cr);
    // An upper half circle centred on the body's top edge. Its open ends are hidden by the body,
    // which is therefore painted afterwards.
    cairo_arc(cr, cx, by, s * 0.2, M_PI, 2 * M_PI);
    // An open line gets its outline from a wider stroke underneath: 0.24 s below 0.14 s leaves
    // 0.05 s dark on either side.
    c.stroke(pal_["outline"], s * 0.14 + ow * 2, true);
    c.stroke(pal_["gray_light"], s * 0.14);
    c.roundedRect(cx - bw / 2, by, bw, bh, s * 0.08);
    c.stroke(pal_["outline"], ow * 2, true);
    c.fillVertical(pal_["gold_light"], pal_["gold_dark"], by, by + bh);
    c.circle(cx, by + bh * 0.42, s * 0.06);
    // The slot begins at 0.45 of the body's height, inside the circle centred at 0.42, so one fill
    // merges them into a keyhole.
    cairo_move_to(cr, cx - s * 0.035, by + bh * 0.45);
    cairo_line_to(cr, cx + s * 0.035, by + bh * 0.45);
    cairo_line_to(cr, cx + s * 0.02, by + bh * 0.78);
    cairo_line_to(cr, cx - s * 0.02, by + bh * 0.78);
    cairo_close_path(cr);
    c.fill(pal_["outline"]);
    cairo_rectangle(cr, cx - bw / 2 + s * 0.06, by + s * 0.05, bw - s * 0.12, s * 0.05);
    c.fill(hex(0xffffff, 0.45));
}

void IconPainter::check(const Canvas& c, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    double r = s * 0.44;
    c.shadow([&]() { c.circle(cx, cy, r); }, 0, s * 0.04, s * 0.08, hex(0x000000, 0.3));
    c.circle(cx, cy, r);
    c.stroke(pal_["outline"], s * 0.08, true);
    c.fillVertical(pal_["green_light"], pal_["green_dark"], cy - r, cy + r);
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.02);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.38);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.35);
    // Keeps the path for the white line on top; (0.2 - 0.12) / 2 leaves 0.04 s of dark green on
    // either side.
    c.stroke(pal_["green_dark"], s * 0.2, true);
    c.stroke(hex(0xffffff), s * 0.12);
}

void IconPainter::snowflake(const Canvas& c, double cx, double cy, double s, const Rgba& col,
                            double lw) const {
    cairo_t* cr = c.cr();
    double r = s * 0.42;
    // Draws through the cr taken above, which suits the direct strokes here. To build a shadow it
    // would have to call c.cr() itself, as the other painters do.
    auto path = [&]() {
        for (int i = 0; i < 6; ++i) {
            // The arms are 60 degrees apart, and the quarter turn back points the first one
            // straight up.
            double a = i * M_PI / 3 - M_PI / 2;
            double ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, ex, ey);
            for (double t : {0.55, 0.78}) {
                double px = cx + std::cos(a) * r * t, py = cy + std::sin(a) * r * t;
                // The pair of branches at 0.55 of the arm is 0.24 r long and the pair at 0.78 is
                // 0.16 r, so the flake tapers towards its tips.
                double b = r * (t > 0.6 ? 0.16 : 0.24);
                for (int k = -1; k <= 1; k += 2) {
                    double aa = a + k * M_PI / 4;
                    cairo_move_to(cr, px, py);
                    cairo_line_to(cr, px + std::cos(aa) * b, py + std::sin(aa) * b);
                }
            }
        }
    };
    path();
    c.stroke(withAlpha(pal_["blue_dark"], 0.8), lw * 2.2);
    // Built again because the dark stroke used up the path. That stroke is 2.2 lw wide, so 0.6 lw
    // of it shows on either side of the coloured line.
    path();
    c.stroke(col, lw);
}

void IconPainter::glyph(const Canvas& c, Icon icon, double cx, double cy, double s) const {
    const auto* found = std::ranges::find(kGlyphs, icon, &GlyphDesign::icon);
    // An icon with no row is skipped silently, before a shadow or path is made.
    if (found == std::end(kGlyphs)) return;
    // Shapes are built as strokes (thick lines) or fills; both get a soft dark edge and a shadow.
    const GlyphPen g{c, cx, cy, s, s * 0.14, hex(0x3a1e0c, 0.45)};
    bool stroked = found->look == GlyphLook::Stroke;
    auto build = [&]() { found->shape(g); };
    // The last argument is the line width of the shadow. A stroked glyph passes 0.14 + 0.04 = 0.18
    // of s, as its path alone has no thickness; a filled one adds just 0.04.
    c.shadow(build, 0, s * 0.05, s * 0.08, hex(0x000000, 0.3), stroked ? g.lw + s * 0.04 : s * 0.04);
    cairo_new_path(c.cr());
    build();
    if (stroked) {
        // For s = 100, a stroke of 20 under one of 14 leaves an edge of 3 on either side. A filled
        // glyph shows the same 3, the outer half of its stroke of 6.
        c.stroke(g.edge, g.lw + s * 0.06, true);
        c.stroke(hex(0xffffff), g.lw);
    } else {
        c.stroke(g.edge, s * 0.06, true);
        c.fill(hex(0xffffff));
    }
    // The path is used up by now, so extras start afresh and land on top of the white.
    if (found->extras) found->extras(g);
}

} // namespace assetgen
