/*
 * Draws the fruit tiles, the covers that lie over them and the eraser picture as vector shapes on
 * Cairo canvases. Each fruit is a free function that draws through a pen mapping a 50-unit design
 * box to canvas pixels. A table ties design names to these functions, and fruit() looks a name up,
 * isolates the Cairo state and calls the function found. Layers are painted bottom to top, so the
 * order of calls inside a drawing decides what hides what. Specks and dots come from generators
 * with constant seeds, which keeps the pictures the same from run to run.
 */
#include "FruitPainter.h"

#include "Lcg.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string_view>

namespace assetgen {
namespace {

// The face rectangle in tile pixels: it spans x 2 to 62 and y 2 to 72. The tile, the covers and
// the eraser all build on it, so a cover lines up with the tile below it only while they share
// these values.
constexpr double kFaceX = 2, kFaceY = 2, kFaceW = 60, kFaceH = 70, kFaceR = 11;

// One fruit being drawn. A design is drawn in a box of 50 units centred at (cx, cy); the path and
// shading helpers take design units, x(), y() and len() turn units into canvas pixels.
struct FruitPen {
    // The canvas and palette are held by reference, so a pen must not outlive them; fruit() makes
    // one as a temporary for a single drawing.
    const Canvas& c;
    const Palette& pal;
    // The centre is in canvas pixels, and u is the number of pixels per design unit.
    double cx, cy, u;

    // The current context: Canvas::shadow swaps it while a shadow's path is built.
    cairo_t* cr() const { return c.cr(); }
    // With cx = 32 and u = 0.8, the design x of -22 lands at 32 - 17.6 = 14.4. Line widths passed
    // to stroke() skip this scaling, so outlines keep their pixel width whatever the fruit's size.
    double x(double dx) const { return cx + dx * u; }
    double y(double dy) const { return cy + dy * u; }
    double len(double d) const { return d * u; }

    void mv(double dx, double dy) const { cairo_move_to(cr(), x(dx), y(dy)); }
    void ln(double dx, double dy) const { cairo_line_to(cr(), x(dx), y(dy)); }
    void cv(double x1, double y1, double x2, double y2, double x3, double y3) const {
        cairo_curve_to(cr(), x(x1), y(y1), x(x2), y(y2), x(x3), y(y3));
    }
    // Angles are in radians and grow clockwise on screen, because y points down. Cairo joins an
    // existing current point to the start of the arc with a line; the orange's wedge and the
    // lime's segments rely on that.
    void arc(double dx, double dy, double r, double a0, double a1) const {
        cairo_arc(cr(), x(dx), y(dy), len(r), a0, a1);
    }
    void circ(double dx, double dy, double r) const { c.circle(x(dx), y(dy), len(r)); }
    void ell(double dx, double dy, double rx, double ry) const { c.ellipse(x(dx), y(dy), len(rx), len(ry)); }

    // Shadow, outline and shaded fill of a closed shape built by path, lit around (dx, dy).
    void body(const std::function<void()>& path, const Rgba& base, double dx, double dy, double r) const {
        // The centre and radius only place the light and do not affect the shape, so a design may
        // aim them at its bulge, as the pear does with (0, 6).
        double px = x(dx), py = y(dy), pr = len(r);
        // The path callback runs here and once more below, so it must give the same shape each
        // time and must fetch cr() when called rather than keep a context from earlier.
        c.shadow(path, 0, 2.5, 4, hex(0x000000, 0.3), 3);
        cairo_new_path(cr());
        path();
        // The stroke keeps the path, and the fill then covers its inner half: of 3.4 px about 1.7
        // px stay visible outside the shape.
        c.stroke(pal["outline"], 3.4, true);
        // The bright spot sits up and left of the centre, about 0.53 radii away, well inside the
        // outer circle of 1.25 radii. The colour runs from lighter through the base at 0.45 to
        // darker at the rim, and the last colour continues beyond it.
        cairo_pattern_t* p =
            cairo_pattern_create_radial(px - pr * 0.35, py - pr * 0.4, pr * 0.05, px, py, pr * 1.25);
        Rgba l = lighter(base, 0.45), d = darker(base, 0.35);
        // These stops carry no alpha, so a body is opaque even if its base colour is not.
        cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
        cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
        cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
        cairo_set_source(cr(), p);
        cairo_fill(cr());
        // The context keeps its own reference to the pattern as its source; this gives up only
        // ours.
        cairo_pattern_destroy(p);
    }
    // A white highlight ellipse turned by angle.
    void shine(double dx, double dy, double rx, double ry, double angle, double alpha = 0.75) const {
        cairo_save(cr());
        // The origin moves to the highlight's centre before the turn, so the ellipse rotates about
        // itself and not about the canvas corner. Positive angles tilt clockwise.
        cairo_translate(cr(), x(dx), y(dy));
        cairo_rotate(cr(), angle);
        c.ellipse(0, 0, len(rx), len(ry));
        c.fill(hex(0xffffff, alpha));
        cairo_restore(cr());
    }
    // A leaf of the given length growing from (dx, dy) in the direction angle.
    void leaf(double dx, double dy, double size, double angle) const {
        double l = len(size);
        cairo_save(cr());
        // The leaf is built along the positive x axis from its base at the origin, then turned. An
        // angle of -0.5 points right and up, -2.7 points left and slightly up.
        cairo_translate(cr(), x(dx), y(dy));
        cairo_rotate(cr(), angle);
        cairo_move_to(cr(), 0, 0);
        cairo_curve_to(cr(), l * 0.3, -l * 0.45, l * 0.8, -l * 0.4, l, 0);
        cairo_curve_to(cr(), l * 0.8, l * 0.4, l * 0.3, l * 0.45, 0, 0);
        cairo_close_path(cr());
        c.stroke(pal["outline"], 2.6, true);
        // The gradient limits are in the turned space, so the shading runs across the leaf
        // whatever its direction.
        c.fillVertical(pal["leaf_light"], pal["leaf"], -l * 0.4, l * 0.4);
        cairo_move_to(cr(), l * 0.1, 0);
        cairo_line_to(cr(), l * 0.8, 0);
        c.stroke(withAlpha(pal["leaf_dark"], 0.8), 1.2);
        cairo_restore(cr());
    }
    // A stem curving from (x0, y0) to (x1, y1).
    void stem(double x0, double y0, double x1, double y1) const {
        double px0 = x(x0), py0 = y(y0), px1 = x(x1), py1 = y(y1);
        cairo_move_to(cr(), px0, py0);
        // The control points lie straight above or below the two ends at about half height, so the
        // stem leaves its start vertically and bends in the middle.
        cairo_curve_to(cr(), px0, (py0 + py1) / 2, px1, (py0 + py1) / 2 + 1, px1, py1);
        c.stroke(pal["outline"], 5.4, true);
        // The thinner stroke over the 5.4 px one leaves a dark border of 1.4 px on either side.
        c.stroke(pal["stem"], 2.6);
    }
};

// The outline starts at the dip in the top, which is also where the stem begins. The stem goes
// first so that the body covers its lower end; leaf and highlight lie on top.
void apple(const FruitPen& f) {
    auto path = [&]() {
        f.mv(0, -13);
        f.cv(6, -20, 22, -19, 22, -3);
        f.cv(22, 12, 12, 22, 4, 21);
        f.cv(2, 20, -2, 20, -4, 21);
        f.cv(-12, 22, -22, 12, -22, -3);
        f.cv(-22, -19, -6, -20, 0, -13);
        cairo_close_path(f.cr());
    };
    f.stem(0, -13, 3, -22);
    f.body(path, f.pal["fruit_apple"], 0, 0, 22);
    f.leaf(2, -17, 13, -0.5);
    f.shine(-11, -7, 5, 8, 0.4);
}

// The light is centred on the belly at y = 6 instead of the box centre, so the narrow neck falls
// towards the upper part of the shading.
void pear(const FruitPen& f) {
    auto path = [&]() {
        f.mv(0, -20);
        f.cv(7, -20, 9, -12, 9, -6);
        f.cv(9, 0, 19, 4, 19, 12);
        f.cv(19, 22, 9, 25, 0, 25);
        f.cv(-9, 25, -19, 22, -19, 12);
        f.cv(-19, 4, -9, 0, -9, -6);
        f.cv(-9, -12, -7, -20, 0, -20);
        cairo_close_path(f.cr());
    };
    f.stem(0, -19, -2, -26);
    f.body(path, f.pal["fruit_pear"], 0, 6, 20);
    f.leaf(-1, -23, 11, -0.2);
    f.shine(-9, 6, 4, 8, 0.3);
}

// The round body comes first, then the peel dots, and the wedge after them, since its pale fill
// has to hide the dots beneath it.
void orange(const FruitPen& f) {
    auto path = [&]() { f.circ(0, 2, 21); };
    f.body(path, f.pal["fruit_orange"], 0, 2, 21);
    // The constant seed repeats the same dots on every call. Angle and distance are drawn in that
    // order, and swapping them would change the pattern.
    Lcg r{7};
    for (int i = 0; i < 26; ++i) {
        double a = r.next() * 2 * M_PI, rr = 4 + r.next() * 14;
        f.circ(std::cos(a) * rr, 2 + std::sin(a) * rr, 0.9);
    }
    // All the dots are filled as one path, so their colour is laid on in a single step.
    f.c.fill(withAlpha(darker(f.pal["fruit_orange"], 0.3), 0.5));
    // A wedge cut out of the lower right shows the pale segments: a mark of its own beside the
    // other round fruits, whatever colours the eye sees.
    f.mv(0, 2);
    // The arc starts from the current point at the centre, which adds the first straight side;
    // closing the path adds the second. The angles 0.15 to 1.45 cover roughly 9 to 83 degrees, the
    // lower right quarter.
    f.arc(0, 2, 21, 0.15, 1.45);
    cairo_close_path(f.cr());
    f.c.stroke(f.pal["outline"], 2.6, true);
    f.c.fill(hex(0xfff6dc));
    // The three dividing lines sit around 0.8, the middle of the wedge, at steps of 0.32.
    for (double a : {0.48, 0.8, 1.12}) {
        cairo_move_to(f.cr(), f.x(std::cos(a) * 3), f.y(2) + f.len(std::sin(a) * 3));
        cairo_line_to(f.cr(), f.x(std::cos(a) * 17), f.y(2) + f.len(std::sin(a) * 17));
    }
    f.c.stroke(withAlpha(f.pal["fruit_orange"], 0.9), 2.2);
    f.circ(0, -16, 2.4);
    f.c.fill(f.pal["leaf_dark"]);
    f.leaf(1, -18, 12, -0.35);
    f.shine(-9, -7, 6, 4, -0.6);
}

void lemon(const FruitPen& f) {
    cairo_save(f.cr());
    // The helpers return absolute canvas positions, so turning the design needs three steps: move
    // to the pivot, rotate, then take the design centre back off. The design point (0, 0) ends up
    // at (0, 2), with the lemon turned about 20 degrees anticlockwise.
    cairo_translate(f.cr(), f.x(0), f.y(2));
    cairo_rotate(f.cr(), -0.35);
    cairo_translate(f.cr(), -f.cx, -f.cy);
    auto path = [&]() {
        f.mv(-24, 0);
        f.cv(-22, -3, -20, -15, 0, -15);
        f.cv(20, -15, 22, -3, 24, 0);
        f.cv(22, 3, 20, 15, 0, 15);
        f.cv(-20, 15, -22, 3, -24, 0);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_lemon"], 0, 0, 22);
    f.shine(-6, -7, 9, 3, 0.0);
    // Two leaves on the stem end set the lemon's outline apart from the star fruit's.
    f.leaf(20, -3, 15, -1.2);
    f.leaf(20, -3, 12, -0.2);
    cairo_restore(f.cr());
}

// The seeds are painted over the finished body, and the crown after them, so its leaves overlap
// the shoulders of the berry.
void strawberry(const FruitPen& f) {
    auto path = [&]() {
        f.mv(0, 24);
        f.cv(-8, 20, -21, 6, -21, -6);
        f.cv(-21, -16, -12, -17, 0, -14);
        f.cv(12, -17, 21, -16, 21, -6);
        f.cv(21, 6, 8, 20, 0, 24);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_strawberry"], 0, 0, 22);
    Rgba seed = f.pal["fruit_strawberry_seed"];
    // The first element names the type of the list; the bare braces after it take that type, so
    // the first entry must stay a std::pair.
    for (auto [x, y] : {std::pair{-12.0, -6.0},
                        {-4.0, -8.0},
                        {5.0, -7.0},
                        {13.0, -5.0},
                        {-9.0, 3.0},
                        {0.0, 1.0},
                        {9.0, 3.0},
                        {-4.0, 10.0},
                        {5.0, 10.0},
                        {0.0, 17.0},
                        {-15.0, -1.0},
                        {15.0, 0.0}}) {
        f.ell(x, y, 1.3, 2.0);
        f.c.fill(seed);
    }
    // Leafy crown fanning out from the top.
    for (double a : {-2.75, -2.2, -1.57, -0.94, -0.39}) f.leaf(0, -14, 10, a);
    f.shine(-11, -5, 3.5, 6, 0.4);
}

// Both stems meet at (4, -22), where the leaf is attached. Their lower ends lie inside the two
// circles, so the berries have to be drawn after them to cover the ends.
void cherry(const FruitPen& f) {
    f.mv(-10, 6);
    f.cv(-8, -8, 0, -16, 4, -22);
    f.mv(11, 9);
    f.cv(10, -6, 7, -14, 4, -22);
    f.c.stroke(f.pal["outline"], 5, true);
    f.c.stroke(f.pal["leaf_dark"], 2.4);
    f.leaf(4, -22, 13, -0.3);
    f.body([&]() { f.circ(-10, 12, 11); }, f.pal["fruit_cherry"], -10, 12, 11);
    f.body([&]() { f.circ(11, 14, 11); }, f.pal["fruit_cherry"], 11, 14, 11);
    f.shine(-14, 8, 2.5, 4, 0.5);
    f.shine(7, 10, 2.5, 4, 0.5);
}

void grapes(const FruitPen& f) {
    f.stem(0, -16, 2, -25);
    f.leaf(2, -21, 14, -0.2);
    // The berries run from the top row down, and each one brings its own shadow and outline. A
    // later berry therefore overlaps the ones above it, and reordering the rows changes which lie
    // in front.
    const double pts[][2] = {{-13, -10}, {0, -11}, {13, -10}, {-7, 0}, {7, 0}, {-14, 2},
                             {14, 2},    {0, 10},  {-8, 11},  {8, 11}, {0, 20}};
    for (auto& p : pts) {
        f.body([&]() { f.circ(p[0], p[1], 7.8); }, f.pal["fruit_grape"], p[0], p[1], 8);
        f.shine(p[0] - 3, p[1] - 3, 1.8, 2.6, 0.5, 0.7);
    }
}

// After the curved body come a cap at either end and a ridge line that follows the inner bend; the
// highlight is last.
void banana(const FruitPen& f) {
    auto path = [&]() {
        f.mv(-20, -16);
        f.cv(-24, 4, -10, 20, 14, 18);
        f.cv(20, 17, 24, 12, 23, 10);
        f.cv(8, 12, -10, 4, -13, -16);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_banana"], 0, 4, 22);
    f.circ(-17, -17, 3.2);
    f.c.fill(f.pal["stem"]);
    f.circ(22, 12, 2.6);
    f.c.fill(f.pal["outline"]);
    f.mv(-15, -8);
    f.cv(-14, 6, -2, 13, 14, 14);
    f.c.stroke(withAlpha(darker(f.pal["fruit_banana"], 0.3), 0.8), 1.6);
    f.shine(-16, 0, 2.2, 7, -0.3);
}

// The slice is built from three nested shapes with a common flat top at y = -8: the rind, a pale
// layer and the flesh. At the top their half-widths are 24, 20 and 18, which leaves 4 units of
// rind and 2 units of pale layer on either side. The flat vertical shading is why it does not use
// body().
void watermelon(const FruitPen& f) {
    auto rind = [&]() {
        f.mv(-24, -8);
        f.cv(-24, 12, -12, 22, 0, 22);
        f.cv(12, 22, 24, 12, 24, -8);
        cairo_close_path(f.cr());
    };
    f.c.shadow(rind, 0, 2.5, 4, hex(0x000000, 0.3), 3);
    rind();
    f.c.stroke(f.pal["outline"], 3.4, true);
    f.c.fillVertical(f.pal["fruit_melon_rind"], darker(f.pal["fruit_melon_rind"], 0.3), f.y(-8), f.y(22));
    f.mv(-20, -8);
    f.cv(-20, 9, -10, 17, 0, 17);
    f.cv(10, 17, 20, 9, 20, -8);
    cairo_close_path(f.cr());
    f.c.fill(hex(0xf6ffe6));
    f.mv(-18, -8);
    f.cv(-18, 7, -9, 15, 0, 15);
    f.cv(9, 15, 18, 7, 18, -8);
    cairo_close_path(f.cr());
    f.c.fillVertical(lighter(f.pal["fruit_melon"], 0.25), f.pal["fruit_melon"], f.y(-8), f.y(15));
    // The inner fills reach up to y = -8 and cover the lower half of the top outline, so this edge
    // is stroked again over them.
    f.mv(-24, -8);
    f.ln(24, -8);
    f.c.stroke(f.pal["outline"], 3.4);
    for (auto [x, y] : {std::pair{-10.0, -2.0}, {0.0, 0.0}, {10.0, -2.0}, {-5.0, 6.0}, {5.0, 6.0}}) {
        f.ell(x, y, 1.5, 2.4);
        f.c.fill(f.pal["outline"]);
    }
    f.shine(-12, -4, 4, 1.6, 0.0, 0.6);
}

// The leaves go first, with their bases at y = -9. The body's ellipse reaches up to 6 - 18 = -12,
// so it hides them.
void pineapple(const FruitPen& f) {
    for (int i = -2; i <= 2; ++i) {
        double a = -M_PI / 2 + i * 0.38;
        cairo_save(f.cr());
        cairo_translate(f.cr(), f.x(0), f.y(-9));
        cairo_rotate(f.cr(), a);
        cairo_move_to(f.cr(), 0, f.len(-3));
        // The middle leaf is the longest, 19 units against 15, and its tip reaches y = -9 - 19 =
        // -28, where the gradient below begins.
        cairo_curve_to(f.cr(), f.len(8), f.len(-2), f.len(14), f.len(-1), f.len(i == 0 ? 19 : 15), 0);
        cairo_curve_to(f.cr(), f.len(14), f.len(1), f.len(8), f.len(2), 0, f.len(3));
        cairo_close_path(f.cr());
        // Restoring drops the rotation but not the path, because Cairo keeps the path outside the
        // saved state. The gradient of the fill therefore runs straight down the screen for every
        // leaf instead of turning with it.
        cairo_restore(f.cr());
        f.c.stroke(f.pal["outline"], 2.6, true);
        f.c.fillVertical(f.pal["leaf_light"], f.pal["leaf_dark"], f.y(-28), f.y(-9));
    }
    auto path = [&]() { f.ell(0, 6, 16, 18); };
    f.body(path, f.pal["fruit_pineapple"], 0, 6, 18);
    cairo_save(f.cr());
    // The clip cuts the crossing lines at the skin. They run far past it on purpose: at mid-height
    // line k passes x = 7k, so k from -5 to 5 spans -35 to 35 while the body is only 16 units wide
    // each way.
    path();
    cairo_clip(f.cr());
    for (int k = -5; k <= 5; ++k) {
        f.mv(k * 7 - 18, -14);
        f.ln(k * 7 + 18, 26);
        f.mv(k * 7 + 18, -14);
        f.ln(k * 7 - 18, 26);
    }
    f.c.stroke(withAlpha(darker(f.pal["fruit_pineapple"], 0.45), 0.8), 1.4);
    cairo_restore(f.cr());
    f.shine(-8, -1, 3, 6, 0.3, 0.6);
}

// The crease is drawn over the body from top to bottom, and the leaf comes last, pointing left
// over the stem.
void plum(const FruitPen& f) {
    auto path = [&]() {
        f.mv(0, -18);
        f.cv(14, -20, 19, -4, 17, 8);
        f.cv(15, 20, 6, 24, 0, 24);
        f.cv(-8, 24, -17, 18, -17, 4);
        f.cv(-17, -10, -10, -18, 0, -18);
        cairo_close_path(f.cr());
    };
    f.stem(0, -17, 3, -24);
    f.body(path, f.pal["fruit_plum"], 0, 3, 20);
    f.mv(0, -16);
    f.cv(5, -6, 5, 10, 1, 22);
    f.c.stroke(withAlpha(darker(f.pal["fruit_plum"], 0.5), 0.8), 1.6);
    f.shine(-9, -4, 3.5, 7, 0.25);
    f.leaf(2, -21, 16, -2.7);
}

void peach(const FruitPen& f) {
    auto path = [&]() {
        f.mv(4, -17);
        f.cv(14, -21, 22, -10, 21, 2);
        f.cv(20, 16, 10, 22, 0, 22);
        f.cv(-12, 22, -22, 14, -22, 0);
        f.cv(-22, -14, -10, -20, 4, -17);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_peach"], 0, 2, 22);
    // A deep blush on one cheek: the peach's own mark beside the orange.
    cairo_save(f.cr());
    // The blush circle reaches x = 11 + 15 = 26, past the skin at about 21, so it is clipped to
    // the fruit. Its colour fades to nothing at the circle's edge.
    path();
    cairo_clip(f.cr());
    f.circ(11, 8, 15);
    f.c.fillRadial(withAlpha(hex(0xd04a30), 0.6), withAlpha(hex(0xc0283a), 0.0), f.x(11), f.y(8), f.len(15));
    cairo_restore(f.cr());
    f.mv(4, -16);
    f.cv(-4, -8, -5, 8, 2, 20);
    f.c.stroke(withAlpha(darker(f.pal["fruit_peach"], 0.35), 0.9), 1.8);
    f.leaf(4, -17, 14, -0.6);
    f.leaf(3, -17, 10, -2.4);
    f.shine(-11, -4, 4.5, 7, 0.35, 0.55);
}

void kiwi(const FruitPen& f) {
    auto path = [&]() { f.circ(0, 1, 22); };
    f.body(path, f.pal["fruit_kiwi_skin"], 0, 1, 22);
    f.circ(0, 1, 18.5);
    f.c.fillRadial(lighter(f.pal["fruit_kiwi"], 0.45), f.pal["fruit_kiwi"], f.x(0), f.y(1), f.len(18.5));
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        f.mv(std::cos(a) * 5, 1 + std::sin(a) * 5);
        f.ln(std::cos(a) * 16, 1 + std::sin(a) * 16);
    }
    f.c.stroke(withAlpha(hex(0xffffff), 0.35), 1.1);
    f.ell(0, 1, 6, 4.5);
    f.c.fill(hex(0xfdfbe0));
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * M_PI / 14;
        f.ell(std::cos(a) * 9, 1 + std::sin(a) * 8, 1.2, 1.8);
        f.c.fill(f.pal["outline"]);
    }
    f.shine(-9, -9, 5, 2, -0.7, 0.5);
}

void mango(const FruitPen& f) {
    cairo_save(f.cr());
    // The same turn about a pivot as in the lemon, here clockwise by 0.5.
    cairo_translate(f.cr(), f.x(0), f.y(2));
    cairo_rotate(f.cr(), 0.5);
    cairo_translate(f.cr(), -f.cx, -f.cy);
    auto path = [&]() {
        f.mv(-4, -22);
        f.cv(10, -24, 20, -12, 18, 4);
        f.cv(16, 18, 6, 22, -2, 22);
        f.cv(-14, 22, -20, 10, -14, 0);
        f.cv(-10, -6, -16, -20, -4, -22);
        cairo_close_path(f.cr());
    };
    // The skin needs three colours, which body() cannot give, so its shadow and outline steps are
    // repeated here with the same numbers. A change to the look in body() has to be made here too.
    f.c.shadow(path, 0, 2.5, 4, hex(0x000000, 0.3), 3);
    path();
    f.c.stroke(f.pal["outline"], 3.4, true);
    // The gradient is created while the rotation is active, so it runs along the turned fruit.
    cairo_pattern_t* p = cairo_pattern_create_linear(f.x(-16), f.y(-20), f.x(16), f.y(20));
    Rgba a = f.pal["fruit_mango_red"], b = f.pal["fruit_mango"], g = f.pal["fruit_mango_green"];
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(p, 1, g.r, g.g, g.b);
    cairo_set_source(f.cr(), p);
    cairo_fill(f.cr());
    cairo_pattern_destroy(p);
    f.shine(-3, -12, 6, 3, -0.3, 0.6);
    cairo_restore(f.cr());
}

// The two lower berries come first and the upper one overlaps them. Each is finished with its star
// and highlight before the next begins, so an overlap hides those marks as well.
void blueberry(const FruitPen& f) {
    const double pts[][2] = {{-10, 8}, {10, 8}, {0, -9}};
    for (auto& p : pts) {
        f.body([&]() { f.circ(p[0], p[1], 12); }, f.pal["fruit_blueberry"], p[0], p[1], 12);
        f.c.star(f.x(p[0]), f.y(p[1] - 4), f.len(4.2), f.len(1.8), 5, 0);
        f.c.fill(darker(f.pal["fruit_blueberry"], 0.55));
        f.shine(p[0] - 5, p[1] + 2, 2.4, 3.4, 0.4, 0.5);
    }
}

// The flesh repeats the skin's outline a few units further in, which leaves the skin as a rim. The
// pit goes through body(), so it gets an outline and a shadow of its own on the flesh.
void avocado(const FruitPen& f) {
    auto path = [&]() {
        f.mv(0, -22);
        f.cv(8, -22, 10, -12, 12, -4);
        f.cv(16, 6, 18, 22, 0, 23);
        f.cv(-18, 22, -16, 6, -12, -4);
        f.cv(-10, -12, -8, -22, 0, -22);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_avocado_skin"], 0, 0, 22);
    f.mv(0, -18);
    f.cv(6, -18, 7, -10, 9, -3);
    f.cv(13, 5, 14, 19, 0, 19);
    f.cv(-14, 19, -13, 5, -9, -3);
    f.cv(-7, -10, -6, -18, 0, -18);
    cairo_close_path(f.cr());
    f.c.fillRadial(lighter(f.pal["fruit_avocado"], 0.5), f.pal["fruit_avocado"], f.x(0), f.y(6), f.len(18));
    f.body([&]() { f.circ(0, 7, 7.5); }, f.pal["fruit_avocado_pit"], 0, 7, 7.5);
    f.shine(-2.5, 4, 2, 1.4, -0.5, 0.6);
}

void starfruit(const FruitPen& f) {
    auto path = [&]() {
        cairo_new_sub_path(f.cr());
        for (int i = 0; i < 10; ++i) {
            // Even corners are tips at radius 24, odd ones are notches at 12, with 36 degrees
            // between neighbours. The first corner is the top tip at (0, -22).
            double r = (i % 2 == 0) ? 24 : 12;
            double a = -M_PI / 2 + i * M_PI / 5;
            if (i == 0)
                f.mv(std::cos(a) * r, 2 + std::sin(a) * r);
            else
                f.ln(std::cos(a) * r, 2 + std::sin(a) * r);
        }
        cairo_close_path(f.cr());
    };
    f.c.shadow(path, 0, 2.5, 4, hex(0x000000, 0.3), 3);
    path();
    // The join style is part of the Cairo state, so it remains in force until fruit() restores the
    // context.
    cairo_set_line_join(f.cr(), CAIRO_LINE_JOIN_ROUND);
    f.c.stroke(f.pal["outline"], 5, true);
    // This second stroke widens the star in its own colour by 1.1 px, leaving about 1.4 px of the
    // dark outline showing. Both strokes keep the path for the fill.
    f.c.stroke(f.pal["fruit_starfruit"], 2.2, true);
    f.c.fillRadial(lighter(f.pal["fruit_starfruit"], 0.5), f.pal["fruit_starfruit"], f.x(0), f.y(2),
                   f.len(22));
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        f.mv(0, 2);
        f.ln(std::cos(a) * 17, 2 + std::sin(a) * 17);
    }
    f.c.stroke(withAlpha(darker(f.pal["fruit_starfruit"], 0.35), 0.8), 1.4);
    f.c.star(f.x(0), f.y(2), f.len(4), f.len(2), 5, 0);
    f.c.fill(hex(0xfffbe0));
}

void dragonfruit(const FruitPen& f) {
    auto path = [&]() { f.ell(0, 3, 17, 20); };
    // Scales reach out of the body like little green-tipped flames.
    for (int i = 0; i < 9; ++i) {
        // The scales fan out to 2.2 radians on either side of the top, which leaves the bottom
        // free; the odd ones are shifted a little to break the regularity.
        double a = -M_PI / 2 + (i - 4) * 0.55 + (i % 2) * 0.1;
        // The roots lie on an ellipse of 15 by 18, inside the body's 17 by 20, so the body drawn
        // afterwards covers them. The tips lie on a wider ellipse and 0.35 back in angle, which
        // makes the scales lean.
        double bx = std::cos(a) * 15, by = 3 + std::sin(a) * 18;
        double tx = std::cos(a - 0.35) * 25, ty = 3 + std::sin(a - 0.35) * 26;
        f.mv(bx - std::sin(a) * 4, by + std::cos(a) * 4);
        f.ln(tx, ty);
        f.ln(bx + std::sin(a) * 4, by - std::cos(a) * 4);
        cairo_close_path(f.cr());
        f.c.stroke(f.pal["outline"], 2.6, true);
        f.c.fill(f.pal["leaf_light"]);
    }
    f.body(path, f.pal["fruit_dragon"], 0, 3, 20);
    for (int i = 0; i < 5; ++i) {
        double a = M_PI / 2 + (i - 2) * 0.6;
        double bx = std::cos(a) * 10, by = 3 + std::sin(a) * 12 - 6;
        f.mv(bx - 4, by + 2);
        f.cv(bx - 2, by - 4, bx + 2, by - 4, bx + 4, by + 2);
        f.c.stroke(withAlpha(f.pal["leaf_light"], 0.9), 2);
    }
    f.shine(-8, -6, 3.5, 7, 0.35, 0.55);
}

void raspberry(const FruitPen& f) {
    auto path = [&]() {
        f.mv(0, 23);
        f.cv(-12, 22, -19, 6, -18, -6);
        f.cv(-17, -16, 17, -16, 18, -6);
        f.cv(19, 6, 12, 22, 0, 23);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_raspberry"], 0, 2, 20);
    cairo_save(f.cr());
    path();
    cairo_clip(f.cr());
    for (int row = 0; row < 6; ++row)
        for (int col = -4; col <= 4; ++col) {
            // Odd rows shift by about half the column step of 6.5. With a radius of 3.6
            // neighbouring beads overlap, and the clip trims the outer ones to the berry.
            double x = col * 6.5 + (row % 2) * 3.2, y = -10 + row * 6;
            f.circ(x, y, 3.6);
            f.c.stroke(withAlpha(darker(f.pal["fruit_raspberry"], 0.4), 0.7), 1.1, true);
            f.c.fill(withAlpha(lighter(f.pal["fruit_raspberry"], 0.25), 0.5));
            f.circ(x - 1.2, y - 1.2, 0.9);
            f.c.fill(hex(0xffffff, 0.7));
        }
    cairo_restore(f.cr());
    // The four leaves spread evenly about the vertical at -1.05, -0.35, 0.35 and 1.05 radians, so
    // none stands straight up.
    for (int i = 0; i < 4; ++i) f.leaf(0, -12, 10, -M_PI / 2 + (i - 1.5) * 0.7);
}

void lime(const FruitPen& f) {
    // A half-moon slice lying flat: its straight top edge tells it from the round kiwi.
    auto path = [&]() {
        cairo_new_sub_path(f.cr());
        // With y pointing down, the arc from 0 to pi is the lower half of the circle, and closing
        // it gives the straight top edge.
        f.arc(0, -4, 23, 0, M_PI);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_lime_rind"], 0, 4, 22);
    cairo_new_sub_path(f.cr());
    f.arc(0, -4, 19.5, 0, M_PI);
    cairo_close_path(f.cr());
    f.c.fill(hex(0xf4ffe0));
    for (int i = 0; i < 4; ++i) {
        // Each segment takes a quarter of the half circle less 0.09 at both ends, for example 0.09
        // to about 0.70 for the first. The pale layer below shows through the gaps. The inner
        // corner sits 2.5 units out from the centre.
        double a0 = i * M_PI / 4 + 0.09, a1 = (i + 1) * M_PI / 4 - 0.09;
        cairo_move_to(f.cr(), f.x(std::cos((a0 + a1) / 2) * 2.5),
                      f.y(-4) + f.len(std::sin((a0 + a1) / 2) * 2.5));
        f.arc(0, -4, 17, a0, a1);
        cairo_close_path(f.cr());
        f.c.fillRadial(lighter(f.pal["fruit_lime"], 0.4), f.pal["fruit_lime"], f.x(0), f.y(-4), f.len(17));
    }
    // The fills above run up to the cut edge and cover part of its outline, so it is drawn again.
    f.mv(-23, -4);
    f.ln(23, -4);
    f.c.stroke(f.pal["outline"], 3.4);
    f.shine(-12, 8, 4, 1.6, 0.6, 0.5);
}

void fig(const FruitPen& f) {
    auto path = [&]() {
        f.mv(0, -23);
        f.cv(4, -23, 5, -14, 9, -8);
        f.cv(16, 0, 20, 8, 18, 14);
        f.cv(15, 23, -15, 23, -18, 14);
        f.cv(-20, 8, -16, 0, -9, -8);
        f.cv(-5, -14, -4, -23, 0, -23);
        cairo_close_path(f.cr());
    };
    f.stem(0, -22, 2, -27);
    f.body(path, f.pal["fruit_fig"], 0, 5, 21);
    // The middle rib, k = 0, is a straight line; the outer two bow to the left and right,
    // following the belly.
    for (int k = -1; k <= 1; ++k) {
        f.mv(k * 2, -18);
        f.cv(k * 8, -4, k * 12, 8, k * 9, 19);
    }
    f.c.stroke(withAlpha(lighter(f.pal["fruit_fig"], 0.35), 0.7), 1.3);
    f.shine(-9, 3, 3, 6, 0.3, 0.55);
}

void pomegranate(const FruitPen& f) {
    auto path = [&]() {
        // Circle and crown are parts of one path. The crown's foot at y = -13 lies inside the
        // circle, whose edge at x = 7 is near -14.7, so the two overlap and are outlined and
        // shaded as one body.
        f.circ(0, 4, 20);
        f.mv(-7, -13);
        f.ln(-9, -22);
        f.ln(-4, -18);
        f.ln(0, -24);
        f.ln(4, -18);
        f.ln(9, -22);
        f.ln(7, -13);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_pomegranate"], 0, 4, 21);
    f.mv(-7, -13);
    f.ln(7, -13);
    f.c.stroke(withAlpha(darker(f.pal["fruit_pomegranate"], 0.5), 0.8), 1.4);
    f.shine(-9, -3, 4, 7, 0.4, 0.6);
    f.circ(7, 12, 2);
    f.c.fill(hex(0xffffff, 0.35));
}

// The outer shell is drawn first, then the rim and the white flesh as ellipses centred on its top
// edge at y = -4. The fibres stay at y = 4 or lower at their start, on the shell's side.
void coconut(const FruitPen& f) {
    auto path = [&]() {
        f.mv(-23, -4);
        f.cv(-23, 14, -12, 22, 0, 22);
        f.cv(12, 22, 23, 14, 23, -4);
        cairo_close_path(f.cr());
    };
    f.body(path, f.pal["fruit_coconut"], 0, 8, 22);
    f.ell(0, -4, 23, 9);
    f.c.stroke(f.pal["outline"], 3.4, true);
    f.c.fill(f.pal["fruit_coconut"]);
    f.ell(0, -4, 19, 6.5);
    f.c.fillRadial(hex(0xffffff), hex(0xf1ead8), f.x(0), f.y(-5), f.len(19));
    Lcg r{11};
    for (int i = 0; i < 14; ++i) {
        double x = -18 + r.next() * 36, y = 4 + r.next() * 14;
        f.mv(x, y);
        f.ln(x + 3, y + 1);
    }
    f.c.stroke(withAlpha(lighter(f.pal["fruit_coconut"], 0.35), 0.9), 1.1);
    f.shine(-6, -6, 6, 1.6, 0.0, 0.6);
}

void pumpkin(const FruitPen& f) {
    f.stem(0, -11, 3, -20);
    // Ribs from the outside in; the middle one is lightest.
    const double lobes[][2] = {{-13, 11}, {13, 11}, {-6, 10}, {6, 10}, {0, 8.5}};
    for (const auto& l : lobes) {
        double x = l[0], rx = l[1];
        // The exact comparison with zero works because x is copied straight from the table. The
        // middle lobe comes last, so it lies over the others, and the outlines of the separate
        // lobes form the grooves.
        Rgba col = x == 0 ? lighter(f.pal["fruit_pumpkin"], 0.1) : f.pal["fruit_pumpkin"];
        f.body([&]() { f.ell(x, 5, rx, 16); }, col, x, 5, 14);
    }
    f.leaf(2, -13, 12, -0.4);
    f.shine(-2, -2, 2, 5, 0.0, 0.55);
}

// The fruit designs by the names of tiles.txt: a new fruit is one row here and its drawing above.
struct FruitDesign {
    std::string_view name;
    void (*draw)(const FruitPen&);
};

// The table is searched from the top, so of two rows with the same name only the first would be
// used.
constexpr FruitDesign kFruits[] = {
    {"apple", apple},
    {"pear", pear},
    {"orange", orange},
    {"lemon", lemon},
    {"strawberry", strawberry},
    {"cherry", cherry},
    {"grapes", grapes},
    {"banana", banana},
    {"watermelon", watermelon},
    {"pineapple", pineapple},
    {"plum", plum},
    {"peach", peach},
    {"kiwi", kiwi},
    {"mango", mango},
    {"blueberry", blueberry},
    {"avocado", avocado},
    {"starfruit", starfruit},
    {"dragonfruit", dragonfruit},
    {"raspberry", raspberry},
    {"lime", lime},
    {"fig", fig},
    {"pomegranate", pomegranate},
    {"coconut", coconut},
    {"pumpkin", pumpkin},
};

} // namespace

Canvas FruitPainter::tile(bool selected) const {
    Canvas c(kTileW, kTileH);
    drawTile(c, selected);
    return c;
}

// Paints into a canvas of the caller at fixed positions near its origin. Of the tile's side, the
// part below y = 72 stays visible, down to 2 + 7 + 70 = 79, once the face lies over it.
void FruitPainter::drawTile(const Canvas& c, bool selected) const {
    cairo_t* cr = c.cr();
    Rgba edge = selected ? pal_["orange_dark"] : pal_["tile_edge"];
    // Lip (side of the tile) and a soft shadow under it.
    c.shadow([&]() { c.roundedRect(kFaceX, kFaceY + 6, kFaceW, kFaceH + 2, kFaceR); }, 0, 1, 3,
             hex(0x000000, 0.35));
    c.roundedRect(kFaceX, kFaceY + 7, kFaceW, kFaceH, kFaceR);
    c.fill(darker(edge, 0.25));
    c.roundedRect(kFaceX + 1.5, kFaceY + 7, kFaceW - 3, kFaceH - 1.5, kFaceR - 1);
    c.fillVertical(edge, darker(edge, 0.15), kFaceY + 7, kFaceY + 7 + kFaceH);
    // Face.
    c.roundedRect(kFaceX, kFaceY, kFaceW, kFaceH, kFaceR);
    c.fill(darker(edge, 0.1));
    // The inset of 1.5 px leaves the darker fill just below visible as a thin rim round the face.
    c.roundedRect(kFaceX + 1.5, kFaceY + 1.5, kFaceW - 3, kFaceH - 3, kFaceR - 1.5);
    if (selected)
        c.fillVertical(pal_["select_top"], pal_["select_bottom"], kFaceY, kFaceY + kFaceH);
    else
        c.fillVertical(pal_["tile_top"], pal_["tile_bottom"], kFaceY, kFaceY + kFaceH);
    cairo_save(cr);
    // The clip holds the gloss inside the face; it fades out over 14 px, from y = 5 to y = 19.
    c.roundedRect(kFaceX + 1.5, kFaceY + 1.5, kFaceW - 3, kFaceH - 3, kFaceR - 1.5);
    cairo_clip(cr);
    c.roundedRect(kFaceX + 5, kFaceY + 3, kFaceW - 10, 14, 7);
    c.fillVertical(hex(0xffffff, 0.7), hex(0xffffff, 0.0), kFaceY + 3, kFaceY + 17);
    cairo_restore(cr);
    if (selected) {
        // A bright ring makes the chosen tile obvious at a glance, also without colour vision.
        c.roundedRect(kFaceX + 3, kFaceY + 3, kFaceW - 6, kFaceH - 6, kFaceR - 3);
        c.stroke(hex(0xffffff, 0.95), 2.5);
        c.roundedRect(kFaceX + 5.5, kFaceY + 5.5, kFaceW - 11, kFaceH - 11, kFaceR - 5);
        c.stroke(withAlpha(pal_["orange"], 0.9), 2);
        // These are canvas pixels, placed evenly about the face's centre at (32, 37).
        for (auto [x, y] : {std::pair{10.0, 10.0}, {54.0, 10.0}, {10.0, 64.0}, {54.0, 64.0}}) {
            c.star(x, y, 4.5, 1.6, 4, 0);
            c.fill(hex(0xffffff));
        }
    }
}

// The fruit is drawn without a tile under it. It goes to a local canvas first, so with an unknown
// design the caller's canvas stays as it was.
bool FruitPainter::face(const std::string& design, Canvas& out) const {
    Canvas c(kTileW, kTileH);
    if (!fruit(c, design, kFruitX, kFruitY, kFruitSize)) return false;
    out = std::move(c);
    return true;
}

// Draws a design centred at (cx, cy) in a box of s pixels, so s = 40 gives 0.8 pixels per unit. An
// unknown name draws nothing and returns false.
bool FruitPainter::fruit(const Canvas& c, const std::string& design, double cx, double cy, double s) const {
    const auto* found = std::ranges::find(kFruits, std::string_view(design), &FruitDesign::name);
    bool known = found != std::end(kFruits);
    cairo_save(c.cr());
    // Saving the state does not save the path, so anything the caller left in it is dropped here;
    // otherwise it would become part of the first stroke.
    cairo_new_path(c.cr());
    if (known) found->draw(FruitPen{c, pal_, cx, cy, s / 50.0});
    cairo_restore(c.cr());
    return known;
}

// Builds one cover on a canvas of its own, chosen by an exact name. The caller's canvas is
// replaced only at the end, so an unknown name returns false and leaves it alone.
bool FruitPainter::cover(const std::string& design, Canvas& out) const {
    Canvas c(kTileW, kTileH);
    cairo_t* cr = c.cr();
    const Box f{kFaceX, kFaceY, kFaceW, kFaceH};
    if (design == "stone") {
        // The fixed block is a face of its own: a stone slab over the whole tile.
        c.roundedRect(f.x, f.y + 6, f.w, f.h + 1, kFaceR);
        c.fill(darker(pal_["stone"], 0.45));
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        c.fill(darker(pal_["stone"], 0.5));
        c.roundedRect(f.x + 1.5, f.y + 1.5, f.w - 3, f.h - 3, kFaceR - 1.5);
        c.fillVertical(lighter(pal_["stone"], 0.3), darker(pal_["stone"], 0.1), f.y, f.y + f.h);
        Lcg r{5};
        cairo_save(cr);
        c.roundedRect(f.x + 1.5, f.y + 1.5, f.w - 3, f.h - 3, kFaceR - 1.5);
        cairo_clip(cr);
        for (int i = 0; i < 22; ++i) {
            // The draws in a fixed order, the one x86-64 builds used: the order a call evaluates its
            // arguments in is the compiler's, and arm64's differs.
            const double rad = 1 + r.next() * 2.5, y = f.y + r.next() * f.h, x = f.x + r.next() * f.w;
            c.circle(x, y, rad);
            c.fill(withAlpha(darker(pal_["stone"], 0.25), 0.5));
        }
        // Bricks.
        for (double y : {f.y + 24, f.y + 47}) {
            cairo_move_to(cr, f.x, y);
            cairo_line_to(cr, f.x + f.w, y);
        }
        // The upright joints are staggered: at 30 in the top and bottom rows, at 16 and 44 in the
        // middle one. All joints form one path and share a single stroke.
        cairo_move_to(cr, f.x + 30, f.y);
        cairo_line_to(cr, f.x + 30, f.y + 24);
        cairo_move_to(cr, f.x + 16, f.y + 24);
        cairo_line_to(cr, f.x + 16, f.y + 47);
        cairo_move_to(cr, f.x + 44, f.y + 24);
        cairo_line_to(cr, f.x + 44, f.y + 47);
        cairo_move_to(cr, f.x + 30, f.y + 47);
        cairo_line_to(cr, f.x + 30, f.y + f.h);
        c.stroke(withAlpha(darker(pal_["stone"], 0.5), 0.8), 2.2);
        cairo_restore(cr);
        c.roundedRect(f.x + 4, f.y + 3, f.w - 8, 10, 5);
        c.fillVertical(hex(0xffffff, 0.45), hex(0xffffff, 0.0), f.y + 3, f.y + 13);
        // A little padlock says "cannot be moved".
        c.circle(f.x + f.w / 2, f.y + f.h / 2 + 1, 11);
        c.fill(withAlpha(darker(pal_["stone"], 0.45), 0.65));
        cairo_new_sub_path(cr);
        // From pi to 2 pi the arc is the upper half of the circle, the shackle; its ends meet the
        // top edge of the lock's body.
        cairo_arc(cr, f.x + f.w / 2, f.y + f.h / 2 - 2, 4.2, M_PI, 2 * M_PI);
        c.stroke(hex(0xf2f2f2), 2.4);
        c.roundedRect(f.x + f.w / 2 - 6, f.y + f.h / 2 - 2, 12, 9, 2);
        c.fill(hex(0xf2f2f2));
    } else if (design == "shell") {
        // A cracked nut shell around the edge; the fruit still shows through the middle.
        auto ring = [&]() {
            c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
            c.roundedRect(f.x + 11, f.y + 13, f.w - 22, f.h - 26, 9);
        };
        // Under the even-odd rule the inner rectangle is a hole in the outer one. It leaves an
        // opening of 38 by 44 px, with bands of 11 px at the sides and 13 px above and below.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        c.shadow(ring, 0, 1.5, 3, hex(0x000000, 0.35));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ring();
        c.stroke(pal_["outline"], 2.6, true);
        c.fillVertical(lighter(pal_["shell"], 0.25), darker(pal_["shell"], 0.2), f.y, f.y + f.h);
        cairo_save(cr);
        ring();
        // Clipping follows the fill rule too, so the specks land on the ring and not in the
        // opening.
        cairo_clip(cr);
        Lcg r{3};
        for (int i = 0; i < 40; ++i) {
            // The separate declarations fix the order of the draws; rearranging them gives a
            // different set of specks.
            const double ry = 1 + r.next() * 1.5, rx = 1.5 + r.next() * 2, y = f.y + r.next() * f.h,
                         x = f.x + r.next() * f.w;
            c.ellipse(x, y, rx, ry);
            c.fill(withAlpha(darker(pal_["shell"], 0.35), 0.55));
        }
        c.roundedRect(f.x + 3, f.y + 2, f.w - 6, 8, 4);
        c.fill(hex(0xffffff, 0.3));
        cairo_restore(cr);
        // The state was saved while even-odd was active, so the restore above brings that rule
        // back and it has to be reset by hand.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // Cracks into the middle.
        const double cracks[][4] = {{8, 8, 16, 17}, {56, 10, 48, 18}, {10, 66, 17, 58}, {54, 64, 46, 57}};
        for (auto& k : cracks) {
            // The table holds canvas positions, and the -2 cancels the face's offset. The first
            // crack starts at (8, 8), kinks at (16, 13.5) and ends at (16, 17).
            cairo_move_to(cr, f.x + k[0] - 2, f.y + k[1] - 2);
            cairo_line_to(cr, f.x + (k[0] + k[2]) / 2 + 2, f.y + (k[1] + k[3]) / 2 - 1);
            cairo_line_to(cr, f.x + k[2] - 2, f.y + k[3] - 2);
        }
        c.stroke(pal_["outline"], 1.6);
        c.roundedRect(f.x + 11, f.y + 13, f.w - 22, f.h - 26, 9);
        c.stroke(withAlpha(darker(pal_["shell"], 0.45), 0.9), 1.6);
    } else if (design == "ice") {
        // A frozen pane: a frosted band round the edge with a crisp blue rim reads as ice at a
        // glance; the middle stays thin, so the fruit's dark outline shows through in any colour
        // vision.
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        c.fillVertical(withAlpha(pal_["ice_light"], 0.18), withAlpha(pal_["ice"], 0.3), f.y, f.y + f.h);
        cairo_save(cr);
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        cairo_clip(cr);
        // Three slanting bands of light, 8 px wide, move 40 px to the right over the height of the
        // pane. The outer ones begin or end beyond the pane, and the clip cuts them off.
        for (double k : {-12.0, 6.0, 30.0}) {
            cairo_move_to(cr, f.x + k, f.y + f.h);
            cairo_line_to(cr, f.x + k + 40, f.y);
            cairo_line_to(cr, f.x + k + 48, f.y);
            cairo_line_to(cr, f.x + k + 8, f.y + f.h);
            cairo_close_path(cr);
        }
        c.fill(hex(0xffffff, 0.16));
        // The frosted band, brighter at the top, with rime flakes along it.
        constexpr double kBand = 5;
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        c.roundedRect(f.x + kBand, f.y + kBand, f.w - 2 * kBand, f.h - 2 * kBand, kFaceR - kBand / 2);
        c.fillVertical(hex(0xffffff, 0.85), withAlpha(pal_["ice"], 0.75), f.y, f.y + f.h);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        Lcg r{11};
        for (int i = 0; i < 26; ++i) {
            // Round the band: a point on the edge, pulled a little inwards.
            const double t = r.next(), in = 1.5 + r.next() * 3.5, rad = 0.8 + r.next() * 1.3;
            // The edge is unrolled into one length of 2 * (60 + 70) = 260 and walked clockwise
            // from the top left. For t = 0.4, d is 104: past the top's 60 but below 130, so the
            // point is on the right side at y = 2 + 104 - 60 = 46.
            const double per = 2 * (f.w + f.h), d = t * per;
            double x = 0, y = 0;
            if (d < f.w)
                x = f.x + d, y = f.y + in;
            else if (d < f.w + f.h)
                x = f.x + f.w - in, y = f.y + d - f.w;
            else if (d < 2 * f.w + f.h)
                x = f.x + f.w - (d - f.w - f.h), y = f.y + f.h - in;
            else
                x = f.x + in, y = f.y + f.h - (d - 2 * f.w - f.h);
            c.circle(x, y, rad);
            c.fill(hex(0xffffff, 0.95));
        }
        // Frost creeping in from the corners.
        for (auto [x, y] :
             {std::pair{f.x, f.y}, {f.x + f.w, f.y}, {f.x, f.y + f.h}, {f.x + f.w, f.y + f.h}}) {
            c.circle(x, y, 17);
            c.fillRadial(hex(0xffffff, 0.9), hex(0xffffff, 0.0), x, y, 17);
        }
        cairo_restore(cr);
        // The band's inner edge, and the pane's rim.
        c.roundedRect(f.x + kBand, f.y + kBand, f.w - 2 * kBand, f.h - 2 * kBand, kFaceR - kBand / 2);
        c.stroke(withAlpha(pal_["blue_dark"], 0.35), 1);
        c.roundedRect(f.x + 0.75, f.y + 0.75, f.w - 1.5, f.h - 1.5, kFaceR - 0.75);
        c.stroke(withAlpha(pal_["blue_dark"], 0.95), 2);
        cairo_move_to(cr, f.x + 40, f.y + 44);
        cairo_line_to(cr, f.x + 47, f.y + 50);
        cairo_line_to(cr, f.x + 45, f.y + 58);
        cairo_move_to(cr, f.x + 47, f.y + 50);
        cairo_line_to(cr, f.x + 55, f.y + 48);
        c.stroke(hex(0xffffff, 0.9), 1.4);
        c.star(f.x + 12, f.y + 12, 5, 1.5, 4, 0);
        c.fill(hex(0xffffff));
    } else if (design == "bonus") {
        // A blue-and-white striped frame with sparkles and a lightning badge (unlike the gold of a
        // selected tile): removing it takes one more pair along.
        c.roundedRect(f.x + 1.5, f.y + 1.5, f.w - 3, f.h - 3, kFaceR - 1);
        c.stroke(pal_["outline"], 6);
        // The first stroke used up the path, so it is built again. The 3.6 px stripe over the 6 px
        // outline leaves 1.2 px of dark border on each side.
        c.roundedRect(f.x + 1.5, f.y + 1.5, f.w - 3, f.h - 3, kFaceR - 1);
        cairo_pattern_t* p = cairo_pattern_create_linear(f.x, f.y, f.x + f.w, f.y + f.h);
        Rgba a = hex(0xffffff), b = pal_["blue"];
        // Thirteen stops alternate between white and blue and start and end with white.
        // Neighbouring stops blend, so the stripes have soft edges.
        for (int i = 0; i <= 12; ++i) {
            const Rgba& col = i % 2 ? b : a;
            cairo_pattern_add_color_stop_rgb(p, i / 12.0, col.r, col.g, col.b);
        }
        cairo_set_source(cr, p);
        // The width is set and the path stroked directly, because the source here is a pattern and
        // not a single colour.
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        for (auto [x, y, r] : {std::tuple{8.0, 64.0, 4.0}, {10.0, 14.0, 3.0}, {54.0, 62.0, 3.5}}) {
            // A slightly larger dark star under the white one serves as its outline.
            c.star(x, y, r + 1.5, r * 0.4 + 0.6, 4, 0);
            c.fill(pal_["outline"]);
            c.star(x, y, r, r * 0.35, 4, 0);
            c.fill(hex(0xffffff));
        }
        double bx = 50, by = 13;
        c.circle(bx, by, 10);
        c.stroke(pal_["outline"], 2.5, true);
        c.fillVertical(lighter(pal_["blue"], 0.3), pal_["blue_dark"], by - 10, by + 10);
        cairo_move_to(cr, bx + 2, by - 8);
        cairo_line_to(cr, bx - 5, by + 1);
        cairo_line_to(cr, bx - 0.5, by + 1);
        cairo_line_to(cr, bx - 2, by + 8);
        cairo_line_to(cr, bx + 5, by - 1.5);
        cairo_line_to(cr, bx + 0.5, by - 1.5);
        cairo_close_path(cr);
        c.stroke(pal_["outline"], 1.6, true);
        c.fill(hex(0xffffff));
    } else if (design == "mystery") {
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        c.fill(darker(pal_["purple"], 0.45));
        c.roundedRect(f.x + 1.5, f.y + 1.5, f.w - 3, f.h - 3, kFaceR - 1.5);
        c.fillVertical(lighter(pal_["purple"], 0.3), darker(pal_["purple"], 0.15), f.y, f.y + f.h);
        cairo_save(cr);
        c.roundedRect(f.x + 1.5, f.y + 1.5, f.w - 3, f.h - 3, kFaceR - 1.5);
        cairo_clip(cr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 6; ++x) {
                // Odd rows shift by half the column step of 11. The last row and the shifted last
                // column run past the face, where the clip removes them.
                c.circle(f.x + 5 + x * 11 + (y % 2) * 5.5, f.y + 4 + y * 10, 1.6);
                c.fill(hex(0xffffff, 0.18));
            }
        c.roundedRect(f.x + 5, f.y + 3, f.w - 10, 12, 6);
        c.fillVertical(hex(0xffffff, 0.45), hex(0xffffff, 0.0), f.y + 3, f.y + 15);
        cairo_restore(cr);
        double qx = f.x + f.w / 2, qy = f.y + f.h / 2 - 5;
        auto q = [&]() {
            cairo_new_sub_path(c.cr());
            // The arc runs from the left over the top to 54 degrees below the right, and the line
            // then leads back to the centre as the tail of the question mark.
            cairo_arc(c.cr(), qx, qy - 4, 9, M_PI * 1.0, M_PI * 2.3);
            cairo_line_to(c.cr(), qx, qy + 10);
        };
        c.shadow(q, 0, 2, 3, hex(0x000000, 0.4), 7);
        q();
        c.stroke(darker(pal_["purple"], 0.55), 10);
        // The plain stroke before this cleared the path, so the mark is built again; white at 6 px
        // over 10 px leaves a 2 px border.
        q();
        c.stroke(hex(0xffffff), 6);
        c.circle(qx, qy + 19, 4.5);
        c.stroke(darker(pal_["purple"], 0.55), 3, true);
        c.fill(hex(0xffffff));
    } else {
        return false;
    }
    out = std::move(c);
    return true;
}

Canvas FruitPainter::eraser() const {
    Canvas c(kTileW, kTileH);
    cairo_t* cr = c.cr();
    c.roundedRect(kFaceX + 2, kFaceY + 2, kFaceW - 4, kFaceH - 4, kFaceR);
    // The fill keeps the path so that the dashed border can follow the same rectangle.
    c.fill(hex(0xffffff, 0.5), true);
    double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    c.stroke(pal_["red_dark"], 2);
    // Dashing is part of the context's state; without this reset the cross below would be dashed
    // as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    double x = kTileW / 2.0, y = 38;
    for (int k = 0; k < 2; ++k) {
        // The two bars lie at 45 and 135 degrees and cross at (x, y), each reaching 15 px either
        // way. They share one path, so the dark border surrounds the whole cross and does not cut
        // through its middle.
        double a = M_PI / 4 + k * M_PI / 2;
        cairo_move_to(cr, x - std::cos(a) * 15, y - std::sin(a) * 15);
        cairo_line_to(cr, x + std::cos(a) * 15, y + std::sin(a) * 15);
    }
    c.stroke(pal_["outline"], 10, true);
    c.stroke(pal_["red"], 6);
    return c;
}

} // namespace assetgen
