#include "FruitPainter.h"

#include "Lcg.h"

#include <cmath>
#include <map>

namespace assetgen {
namespace {

constexpr double kFaceX = 2, kFaceY = 2, kFaceW = 60, kFaceH = 70, kFaceR = 11;

} // namespace

Canvas FruitPainter::tile(bool selected) const {
    Canvas c(kTileW, kTileH);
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
    c.roundedRect(kFaceX + 1.5, kFaceY + 1.5, kFaceW - 3, kFaceH - 3, kFaceR - 1.5);
    if (selected)
        c.fillVertical(pal_["select_top"], pal_["select_bottom"], kFaceY, kFaceY + kFaceH);
    else
        c.fillVertical(pal_["tile_top"], pal_["tile_bottom"], kFaceY, kFaceY + kFaceH);
    cairo_save(cr);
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
        for (auto [x, y] : {std::pair{10.0, 10.0}, {54.0, 10.0}, {10.0, 64.0}, {54.0, 64.0}}) {
            c.star(x, y, 4.5, 1.6, 4, 0);
            c.fill(hex(0xffffff));
        }
    }
    return c;
}

void FruitPainter::body(const Canvas& c, const std::function<void()>& path, const Rgba& base, double cx,
                        double cy, double r) const {
    cairo_t* cr = c.cr();
    c.shadow(path, 0, 2.5, 4, hex(0x000000, 0.3), 3);
    cairo_new_path(cr);
    path();
    c.stroke(pal_["outline"], 3.4, true);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.25);
    Rgba l = lighter(base, 0.45), d = darker(base, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void FruitPainter::shine(const Canvas& c, double x, double y, double rx, double ry, double angle,
                         double alpha) const {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    c.ellipse(0, 0, rx, ry);
    c.fill(hex(0xffffff, alpha));
    cairo_restore(cr);
}

void FruitPainter::leaf(const Canvas& c, double x, double y, double len, double angle) const {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    auto path = [&]() {
        cairo_move_to(c.cr(), 0, 0);
        cairo_curve_to(c.cr(), len * 0.3, -len * 0.45, len * 0.8, -len * 0.4, len, 0);
        cairo_curve_to(c.cr(), len * 0.8, len * 0.4, len * 0.3, len * 0.45, 0, 0);
        cairo_close_path(c.cr());
    };
    path();
    c.stroke(pal_["outline"], 2.6, true);
    c.fillVertical(pal_["leaf_light"], pal_["leaf"], -len * 0.4, len * 0.4);
    cairo_move_to(cr, len * 0.1, 0);
    cairo_line_to(cr, len * 0.8, 0);
    c.stroke(withAlpha(pal_["leaf_dark"], 0.8), 1.2);
    cairo_restore(cr);
}

void FruitPainter::stem(const Canvas& c, double x0, double y0, double x1, double y1) const {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2 + 1, x1, y1);
    c.stroke(pal_["outline"], 5.4, true);
    c.stroke(pal_["stem"], 2.6);
}

bool FruitPainter::face(const std::string& design, Canvas& out) const {
    Canvas c(kTileW, kTileH);
    if (!fruit(c, design, kTileW / 2.0, 38, 50)) return false;
    out = std::move(c);
    return true;
}

bool FruitPainter::fruit(const Canvas& c, const std::string& d, double cx, double cy, double s) const {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    const double u = s / 50.0; // designs are drawn on a 50-unit box
    auto P = [&](double x, double y) { return std::pair{cx + x * u, cy + y * u}; };
    auto mv = [&](double x, double y) {
        auto [a, b] = P(x, y);
        cairo_move_to(c.cr(), a, b);
    };
    auto ln = [&](double x, double y) {
        auto [a, b] = P(x, y);
        cairo_line_to(c.cr(), a, b);
    };
    auto cv = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        auto [a1, b1] = P(x1, y1);
        auto [a2, b2] = P(x2, y2);
        auto [a3, b3] = P(x3, y3);
        cairo_curve_to(c.cr(), a1, b1, a2, b2, a3, b3);
    };
    auto circ = [&](double x, double y, double r) { c.circle(cx + x * u, cy + y * u, r * u); };
    auto ell = [&](double x, double y, double rx, double ry) {
        c.ellipse(cx + x * u, cy + y * u, rx * u, ry * u);
    };
    bool known = true;

    if (d == "apple") {
        auto path = [&]() {
            mv(0, -13);
            cv(6, -20, 22, -19, 22, -3);
            cv(22, 12, 12, 22, 4, 21);
            cv(2, 20, -2, 20, -4, 21);
            cv(-12, 22, -22, 12, -22, -3);
            cv(-22, -19, -6, -20, 0, -13);
            cairo_close_path(c.cr());
        };
        stem(c, cx, cy - 13 * u, cx + 3 * u, cy - 22 * u);
        body(c, path, pal_["fruit_apple"], cx, cy, 22 * u);
        leaf(c, cx + 2 * u, cy - 17 * u, 13 * u, -0.5);
        shine(c, cx - 11 * u, cy - 7 * u, 5 * u, 8 * u, 0.4);
    } else if (d == "pear") {
        auto path = [&]() {
            mv(0, -20);
            cv(7, -20, 9, -12, 9, -6);
            cv(9, 0, 19, 4, 19, 12);
            cv(19, 22, 9, 25, 0, 25);
            cv(-9, 25, -19, 22, -19, 12);
            cv(-19, 4, -9, 0, -9, -6);
            cv(-9, -12, -7, -20, 0, -20);
            cairo_close_path(c.cr());
        };
        stem(c, cx, cy - 19 * u, cx - 2 * u, cy - 26 * u);
        body(c, path, pal_["fruit_pear"], cx, cy + 6 * u, 20 * u);
        leaf(c, cx - 1 * u, cy - 23 * u, 11 * u, -0.2);
        shine(c, cx - 9 * u, cy + 6 * u, 4 * u, 8 * u, 0.3);
    } else if (d == "orange") {
        auto path = [&]() { circ(0, 2, 21); };
        body(c, path, pal_["fruit_orange"], cx, cy + 2 * u, 21 * u);
        Lcg r{7};
        for (int i = 0; i < 26; ++i) {
            double a = r.next() * 2 * M_PI, rr = 4 + r.next() * 14;
            circ(std::cos(a) * rr, 2 + std::sin(a) * rr, 0.9);
        }
        c.fill(withAlpha(darker(pal_["fruit_orange"], 0.3), 0.5));
        // A wedge cut out of the lower right shows the pale segments: a mark of its own beside the
        // other round fruits, whatever colours the eye sees.
        cairo_move_to(cr, cx, cy + 2 * u);
        cairo_arc(cr, cx, cy + 2 * u, 21 * u, 0.15, 1.45);
        cairo_close_path(cr);
        c.stroke(pal_["outline"], 2.6, true);
        c.fill(hex(0xfff6dc));
        for (double a : {0.48, 0.8, 1.12}) {
            cairo_move_to(cr, cx + std::cos(a) * 3 * u, cy + 2 * u + std::sin(a) * 3 * u);
            cairo_line_to(cr, cx + std::cos(a) * 17 * u, cy + 2 * u + std::sin(a) * 17 * u);
        }
        c.stroke(withAlpha(pal_["fruit_orange"], 0.9), 2.2);
        circ(0, -16, 2.4);
        c.fill(pal_["leaf_dark"]);
        leaf(c, cx + 1 * u, cy - 18 * u, 12 * u, -0.35);
        shine(c, cx - 9 * u, cy - 7 * u, 6 * u, 4 * u, -0.6);
    } else if (d == "lemon") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy + 2 * u);
        cairo_rotate(cr, -0.35);
        cairo_translate(cr, -cx, -cy);
        auto path = [&]() {
            mv(-24, 0);
            cv(-22, -3, -20, -15, 0, -15);
            cv(20, -15, 22, -3, 24, 0);
            cv(22, 3, 20, 15, 0, 15);
            cv(-20, 15, -22, 3, -24, 0);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_lemon"], cx, cy, 22 * u);
        shine(c, cx - 6 * u, cy - 7 * u, 9 * u, 3 * u, 0.0);
        // Two leaves on the stem end set the lemon's outline apart from the star fruit's.
        leaf(c, cx + 20 * u, cy - 3 * u, 15 * u, -1.2);
        leaf(c, cx + 20 * u, cy - 3 * u, 12 * u, -0.2);
        cairo_restore(cr);
    } else if (d == "strawberry") {
        auto path = [&]() {
            mv(0, 24);
            cv(-8, 20, -21, 6, -21, -6);
            cv(-21, -16, -12, -17, 0, -14);
            cv(12, -17, 21, -16, 21, -6);
            cv(21, 6, 8, 20, 0, 24);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_strawberry"], cx, cy, 22 * u);
        Rgba seed = pal_["fruit_strawberry_seed"];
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
            ell(x, y, 1.3, 2.0);
            c.fill(seed);
        }
        // Leafy crown fanning out from the top.
        for (double a : {-2.75, -2.2, -1.57, -0.94, -0.39}) leaf(c, cx, cy - 14 * u, 10 * u, a);
        shine(c, cx - 11 * u, cy - 5 * u, 3.5 * u, 6 * u, 0.4);
    } else if (d == "cherry") {
        cairo_move_to(cr, cx - 10 * u, cy + 6 * u);
        cairo_curve_to(cr, cx - 8 * u, cy - 8 * u, cx, cy - 16 * u, cx + 4 * u, cy - 22 * u);
        cairo_move_to(cr, cx + 11 * u, cy + 9 * u);
        cairo_curve_to(cr, cx + 10 * u, cy - 6 * u, cx + 7 * u, cy - 14 * u, cx + 4 * u, cy - 22 * u);
        c.stroke(pal_["outline"], 5, true);
        c.stroke(pal_["leaf_dark"], 2.4);
        leaf(c, cx + 4 * u, cy - 22 * u, 13 * u, -0.3);
        body(
            c, [&]() { circ(-10, 12, 11); }, pal_["fruit_cherry"], cx - 10 * u, cy + 12 * u, 11 * u);
        body(
            c, [&]() { circ(11, 14, 11); }, pal_["fruit_cherry"], cx + 11 * u, cy + 14 * u, 11 * u);
        shine(c, cx - 14 * u, cy + 8 * u, 2.5 * u, 4 * u, 0.5);
        shine(c, cx + 7 * u, cy + 10 * u, 2.5 * u, 4 * u, 0.5);
    } else if (d == "grapes") {
        stem(c, cx, cy - 16 * u, cx + 2 * u, cy - 25 * u);
        leaf(c, cx + 2 * u, cy - 21 * u, 14 * u, -0.2);
        const double pts[][2] = {{-13, -10}, {0, -11}, {13, -10}, {-7, 0}, {7, 0}, {-14, 2},
                                 {14, 2},    {0, 10},  {-8, 11},  {8, 11}, {0, 20}};
        for (auto& p : pts) {
            body(
                c, [&]() { circ(p[0], p[1], 7.8); }, pal_["fruit_grape"], cx + p[0] * u, cy + p[1] * u,
                8 * u);
            shine(c, cx + (p[0] - 3) * u, cy + (p[1] - 3) * u, 1.8 * u, 2.6 * u, 0.5, 0.7);
        }
    } else if (d == "banana") {
        auto path = [&]() {
            mv(-20, -16);
            cv(-24, 4, -10, 20, 14, 18);
            cv(20, 17, 24, 12, 23, 10);
            cv(8, 12, -10, 4, -13, -16);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_banana"], cx, cy + 4 * u, 22 * u);
        circ(-17, -17, 3.2);
        c.fill(pal_["stem"]);
        circ(22, 12, 2.6);
        c.fill(pal_["outline"]);
        cairo_move_to(cr, cx - 15 * u, cy - 8 * u);
        cairo_curve_to(cr, cx - 14 * u, cy + 6 * u, cx - 2 * u, cy + 13 * u, cx + 14 * u, cy + 14 * u);
        c.stroke(withAlpha(darker(pal_["fruit_banana"], 0.3), 0.8), 1.6);
        shine(c, cx - 16 * u, cy + 0 * u, 2.2 * u, 7 * u, -0.3);
    } else if (d == "watermelon") {
        auto rind = [&]() {
            mv(-24, -8);
            cv(-24, 12, -12, 22, 0, 22);
            cv(12, 22, 24, 12, 24, -8);
            cairo_close_path(c.cr());
        };
        c.shadow(rind, 0, 2.5, 4, hex(0x000000, 0.3), 3);
        rind();
        c.stroke(pal_["outline"], 3.4, true);
        c.fillVertical(pal_["fruit_melon_rind"], darker(pal_["fruit_melon_rind"], 0.3), cy - 8 * u,
                       cy + 22 * u);
        mv(-20, -8);
        cv(-20, 9, -10, 17, 0, 17);
        cv(10, 17, 20, 9, 20, -8);
        cairo_close_path(cr);
        c.fill(hex(0xf6ffe6));
        mv(-18, -8);
        cv(-18, 7, -9, 15, 0, 15);
        cv(9, 15, 18, 7, 18, -8);
        cairo_close_path(cr);
        c.fillVertical(lighter(pal_["fruit_melon"], 0.25), pal_["fruit_melon"], cy - 8 * u, cy + 15 * u);
        mv(-24, -8);
        ln(24, -8);
        c.stroke(pal_["outline"], 3.4);
        for (auto [x, y] : {std::pair{-10.0, -2.0}, {0.0, 0.0}, {10.0, -2.0}, {-5.0, 6.0}, {5.0, 6.0}}) {
            ell(x, y, 1.5, 2.4);
            c.fill(pal_["outline"]);
        }
        shine(c, cx - 12 * u, cy - 4 * u, 4 * u, 1.6 * u, 0.0, 0.6);
    } else if (d == "pineapple") {
        for (int i = -2; i <= 2; ++i) {
            double a = -M_PI / 2 + i * 0.38;
            cairo_save(cr);
            cairo_translate(cr, cx, cy - 9 * u);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, -3 * u);
            cairo_curve_to(cr, 8 * u, -2 * u, 14 * u, -1 * u, (i == 0 ? 19 : 15) * u, 0);
            cairo_curve_to(cr, 14 * u, 1 * u, 8 * u, 2 * u, 0, 3 * u);
            cairo_close_path(cr);
            cairo_restore(cr);
            c.stroke(pal_["outline"], 2.6, true);
            c.fillVertical(pal_["leaf_light"], pal_["leaf_dark"], cy - 28 * u, cy - 9 * u);
        }
        auto path = [&]() { ell(0, 6, 16, 18); };
        body(c, path, pal_["fruit_pineapple"], cx, cy + 6 * u, 18 * u);
        cairo_save(cr);
        path();
        cairo_clip(cr);
        for (int k = -5; k <= 5; ++k) {
            mv(k * 7 - 18, -14);
            ln(k * 7 + 18, 26);
            mv(k * 7 + 18, -14);
            ln(k * 7 - 18, 26);
        }
        c.stroke(withAlpha(darker(pal_["fruit_pineapple"], 0.45), 0.8), 1.4);
        cairo_restore(cr);
        shine(c, cx - 8 * u, cy - 1 * u, 3 * u, 6 * u, 0.3, 0.6);
    } else if (d == "plum") {
        auto path = [&]() {
            mv(0, -18);
            cv(14, -20, 19, -4, 17, 8);
            cv(15, 20, 6, 24, 0, 24);
            cv(-8, 24, -17, 18, -17, 4);
            cv(-17, -10, -10, -18, 0, -18);
            cairo_close_path(c.cr());
        };
        stem(c, cx, cy - 17 * u, cx + 3 * u, cy - 24 * u);
        body(c, path, pal_["fruit_plum"], cx, cy + 3 * u, 20 * u);
        mv(0, -16);
        cv(5, -6, 5, 10, 1, 22);
        c.stroke(withAlpha(darker(pal_["fruit_plum"], 0.5), 0.8), 1.6);
        shine(c, cx - 9 * u, cy - 4 * u, 3.5 * u, 7 * u, 0.25);
        leaf(c, cx + 2 * u, cy - 21 * u, 16 * u, -2.7);
    } else if (d == "peach") {
        auto path = [&]() {
            mv(4, -17);
            cv(14, -21, 22, -10, 21, 2);
            cv(20, 16, 10, 22, 0, 22);
            cv(-12, 22, -22, 14, -22, 0);
            cv(-22, -14, -10, -20, 4, -17);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_peach"], cx, cy + 2 * u, 22 * u);
        // A deep blush on one cheek: the peach's own mark beside the orange.
        cairo_save(cr);
        path();
        cairo_clip(cr);
        c.circle(cx + 11 * u, cy + 8 * u, 15 * u);
        c.fillRadial(withAlpha(hex(0xd04a30), 0.6), withAlpha(hex(0xc0283a), 0.0), cx + 11 * u, cy + 8 * u,
                     15 * u);
        cairo_restore(cr);
        mv(4, -16);
        cv(-4, -8, -5, 8, 2, 20);
        c.stroke(withAlpha(darker(pal_["fruit_peach"], 0.35), 0.9), 1.8);
        leaf(c, cx + 4 * u, cy - 17 * u, 14 * u, -0.6);
        leaf(c, cx + 3 * u, cy - 17 * u, 10 * u, -2.4);
        shine(c, cx - 11 * u, cy - 4 * u, 4.5 * u, 7 * u, 0.35, 0.55);
    } else if (d == "kiwi") {
        auto path = [&]() { circ(0, 1, 22); };
        body(c, path, pal_["fruit_kiwi_skin"], cx, cy + 1 * u, 22 * u);
        circ(0, 1, 18.5);
        c.fillRadial(lighter(pal_["fruit_kiwi"], 0.45), pal_["fruit_kiwi"], cx, cy + 1 * u, 18.5 * u);
        for (int i = 0; i < 16; ++i) {
            double a = i * M_PI / 8;
            mv(std::cos(a) * 5, 1 + std::sin(a) * 5);
            ln(std::cos(a) * 16, 1 + std::sin(a) * 16);
        }
        c.stroke(withAlpha(hex(0xffffff), 0.35), 1.1);
        ell(0, 1, 6, 4.5);
        c.fill(hex(0xfdfbe0));
        for (int i = 0; i < 14; ++i) {
            double a = i * 2 * M_PI / 14;
            ell(std::cos(a) * 9, 1 + std::sin(a) * 8, 1.2, 1.8);
            c.fill(pal_["outline"]);
        }
        shine(c, cx - 9 * u, cy - 9 * u, 5 * u, 2 * u, -0.7, 0.5);
    } else if (d == "mango") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy + 2 * u);
        cairo_rotate(cr, 0.5);
        cairo_translate(cr, -cx, -cy);
        auto path = [&]() {
            mv(-4, -22);
            cv(10, -24, 20, -12, 18, 4);
            cv(16, 18, 6, 22, -2, 22);
            cv(-14, 22, -20, 10, -14, 0);
            cv(-10, -6, -16, -20, -4, -22);
            cairo_close_path(c.cr());
        };
        c.shadow(path, 0, 2.5, 4, hex(0x000000, 0.3), 3);
        path();
        c.stroke(pal_["outline"], 3.4, true);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - 16 * u, cy - 20 * u, cx + 16 * u, cy + 20 * u);
        Rgba a = pal_["fruit_mango_red"], b = pal_["fruit_mango"], g = pal_["fruit_mango_green"];
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 0.55, b.r, b.g, b.b);
        cairo_pattern_add_color_stop_rgb(p, 1, g.r, g.g, g.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        shine(c, cx - 3 * u, cy - 12 * u, 6 * u, 3 * u, -0.3, 0.6);
        cairo_restore(cr);
    } else if (d == "blueberry") {
        const double pts[][2] = {{-10, 8}, {10, 8}, {0, -9}};
        for (auto& p : pts) {
            body(
                c, [&]() { circ(p[0], p[1], 12); }, pal_["fruit_blueberry"], cx + p[0] * u, cy + p[1] * u,
                12 * u);
            c.star(cx + p[0] * u, cy + (p[1] - 4) * u, 4.2 * u, 1.8 * u, 5, 0);
            c.fill(darker(pal_["fruit_blueberry"], 0.55));
            shine(c, cx + (p[0] - 5) * u, cy + (p[1] + 2) * u, 2.4 * u, 3.4 * u, 0.4, 0.5);
        }
    } else if (d == "avocado") {
        auto path = [&]() {
            mv(0, -22);
            cv(8, -22, 10, -12, 12, -4);
            cv(16, 6, 18, 22, 0, 23);
            cv(-18, 22, -16, 6, -12, -4);
            cv(-10, -12, -8, -22, 0, -22);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_avocado_skin"], cx, cy, 22 * u);
        mv(0, -18);
        cv(6, -18, 7, -10, 9, -3);
        cv(13, 5, 14, 19, 0, 19);
        cv(-14, 19, -13, 5, -9, -3);
        cv(-7, -10, -6, -18, 0, -18);
        cairo_close_path(cr);
        c.fillRadial(lighter(pal_["fruit_avocado"], 0.5), pal_["fruit_avocado"], cx, cy + 6 * u, 18 * u);
        body(
            c, [&]() { circ(0, 7, 7.5); }, pal_["fruit_avocado_pit"], cx, cy + 7 * u, 7.5 * u);
        shine(c, cx - 2.5 * u, cy + 4 * u, 2 * u, 1.4 * u, -0.5, 0.6);
    } else if (d == "starfruit") {
        auto path = [&]() {
            cairo_new_sub_path(c.cr());
            for (int i = 0; i < 10; ++i) {
                double r = (i % 2 == 0) ? 24 : 12;
                double a = -M_PI / 2 + i * M_PI / 5;
                if (i == 0)
                    mv(std::cos(a) * r, 2 + std::sin(a) * r);
                else
                    ln(std::cos(a) * r, 2 + std::sin(a) * r);
            }
            cairo_close_path(c.cr());
        };
        c.shadow(path, 0, 2.5, 4, hex(0x000000, 0.3), 3);
        path();
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        c.stroke(pal_["outline"], 5, true);
        c.stroke(pal_["fruit_starfruit"], 2.2, true);
        c.fillRadial(lighter(pal_["fruit_starfruit"], 0.5), pal_["fruit_starfruit"], cx, cy + 2 * u, 22 * u);
        for (int i = 0; i < 5; ++i) {
            double a = -M_PI / 2 + i * 2 * M_PI / 5;
            mv(0, 2);
            ln(std::cos(a) * 17, 2 + std::sin(a) * 17);
        }
        c.stroke(withAlpha(darker(pal_["fruit_starfruit"], 0.35), 0.8), 1.4);
        c.star(cx, cy + 2 * u, 4 * u, 2 * u, 5, 0);
        c.fill(hex(0xfffbe0));
    } else if (d == "dragonfruit") {
        auto path = [&]() { ell(0, 3, 17, 20); };
        // Scales reach out of the body like little green-tipped flames.
        for (int i = 0; i < 9; ++i) {
            double a = -M_PI / 2 + (i - 4) * 0.55 + (i % 2) * 0.1;
            double bx = std::cos(a) * 15, by = 3 + std::sin(a) * 18;
            double tx = std::cos(a - 0.35) * 25, ty = 3 + std::sin(a - 0.35) * 26;
            mv(bx - std::sin(a) * 4, by + std::cos(a) * 4);
            ln(tx, ty);
            ln(bx + std::sin(a) * 4, by - std::cos(a) * 4);
            cairo_close_path(cr);
            c.stroke(pal_["outline"], 2.6, true);
            c.fill(pal_["leaf_light"]);
        }
        body(c, path, pal_["fruit_dragon"], cx, cy + 3 * u, 20 * u);
        for (int i = 0; i < 5; ++i) {
            double a = M_PI / 2 + (i - 2) * 0.6;
            double bx = std::cos(a) * 10, by = 3 + std::sin(a) * 12 - 6;
            mv(bx - 4, by + 2);
            cv(bx - 2, by - 4, bx + 2, by - 4, bx + 4, by + 2);
            c.stroke(withAlpha(pal_["leaf_light"], 0.9), 2);
        }
        shine(c, cx - 8 * u, cy - 6 * u, 3.5 * u, 7 * u, 0.35, 0.55);
    } else if (d == "raspberry") {
        auto path = [&]() {
            mv(0, 23);
            cv(-12, 22, -19, 6, -18, -6);
            cv(-17, -16, 17, -16, 18, -6);
            cv(19, 6, 12, 22, 0, 23);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_raspberry"], cx, cy + 2 * u, 20 * u);
        cairo_save(cr);
        path();
        cairo_clip(cr);
        for (int row = 0; row < 6; ++row)
            for (int col = -4; col <= 4; ++col) {
                double x = col * 6.5 + (row % 2) * 3.2, y = -10 + row * 6;
                circ(x, y, 3.6);
                c.stroke(withAlpha(darker(pal_["fruit_raspberry"], 0.4), 0.7), 1.1, true);
                c.fill(withAlpha(lighter(pal_["fruit_raspberry"], 0.25), 0.5));
                circ(x - 1.2, y - 1.2, 0.9);
                c.fill(hex(0xffffff, 0.7));
            }
        cairo_restore(cr);
        for (int i = 0; i < 4; ++i) leaf(c, cx, cy - 12 * u, 10 * u, -M_PI / 2 + (i - 1.5) * 0.7);
    } else if (d == "lime") {
        // A half-moon slice lying flat: its straight top edge tells it from the round kiwi.
        auto path = [&]() {
            cairo_new_sub_path(c.cr());
            cairo_arc(c.cr(), cx, cy - 4 * u, 23 * u, 0, M_PI);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_lime_rind"], cx, cy + 4 * u, 22 * u);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy - 4 * u, 19.5 * u, 0, M_PI);
        cairo_close_path(cr);
        c.fill(hex(0xf4ffe0));
        for (int i = 0; i < 4; ++i) {
            double a0 = i * M_PI / 4 + 0.09, a1 = (i + 1) * M_PI / 4 - 0.09;
            cairo_move_to(cr, cx + std::cos((a0 + a1) / 2) * 2.5 * u,
                          cy - 4 * u + std::sin((a0 + a1) / 2) * 2.5 * u);
            cairo_arc(cr, cx, cy - 4 * u, 17 * u, a0, a1);
            cairo_close_path(cr);
            c.fillRadial(lighter(pal_["fruit_lime"], 0.4), pal_["fruit_lime"], cx, cy - 4 * u, 17 * u);
        }
        cairo_move_to(cr, cx - 23 * u, cy - 4 * u);
        cairo_line_to(cr, cx + 23 * u, cy - 4 * u);
        c.stroke(pal_["outline"], 3.4);
        shine(c, cx - 12 * u, cy + 8 * u, 4 * u, 1.6 * u, 0.6, 0.5);
    } else if (d == "fig") {
        auto path = [&]() {
            mv(0, -23);
            cv(4, -23, 5, -14, 9, -8);
            cv(16, 0, 20, 8, 18, 14);
            cv(15, 23, -15, 23, -18, 14);
            cv(-20, 8, -16, 0, -9, -8);
            cv(-5, -14, -4, -23, 0, -23);
            cairo_close_path(c.cr());
        };
        stem(c, cx, cy - 22 * u, cx + 2 * u, cy - 27 * u);
        body(c, path, pal_["fruit_fig"], cx, cy + 5 * u, 21 * u);
        for (int k = -1; k <= 1; ++k) {
            mv(k * 2, -18);
            cv(k * 8, -4, k * 12, 8, k * 9, 19);
        }
        c.stroke(withAlpha(lighter(pal_["fruit_fig"], 0.35), 0.7), 1.3);
        shine(c, cx - 9 * u, cy + 3 * u, 3 * u, 6 * u, 0.3, 0.55);
    } else if (d == "pomegranate") {
        auto path = [&]() {
            circ(0, 4, 20);
            mv(-7, -13);
            ln(-9, -22);
            ln(-4, -18);
            ln(0, -24);
            ln(4, -18);
            ln(9, -22);
            ln(7, -13);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_pomegranate"], cx, cy + 4 * u, 21 * u);
        mv(-7, -13);
        ln(7, -13);
        c.stroke(withAlpha(darker(pal_["fruit_pomegranate"], 0.5), 0.8), 1.4);
        shine(c, cx - 9 * u, cy - 3 * u, 4 * u, 7 * u, 0.4, 0.6);
        circ(7, 12, 2);
        c.fill(hex(0xffffff, 0.35));
    } else if (d == "coconut") {
        auto path = [&]() {
            mv(-23, -4);
            cv(-23, 14, -12, 22, 0, 22);
            cv(12, 22, 23, 14, 23, -4);
            cairo_close_path(c.cr());
        };
        body(c, path, pal_["fruit_coconut"], cx, cy + 8 * u, 22 * u);
        ell(0, -4, 23, 9);
        c.stroke(pal_["outline"], 3.4, true);
        c.fill(pal_["fruit_coconut"]);
        ell(0, -4, 19, 6.5);
        c.fillRadial(hex(0xffffff), hex(0xf1ead8), cx, cy - 5 * u, 19 * u);
        Lcg r{11};
        for (int i = 0; i < 14; ++i) {
            double x = -18 + r.next() * 36, y = 4 + r.next() * 14;
            mv(x, y);
            ln(x + 3, y + 1);
        }
        c.stroke(withAlpha(lighter(pal_["fruit_coconut"], 0.35), 0.9), 1.1);
        shine(c, cx - 6 * u, cy - 6 * u, 6 * u, 1.6 * u, 0.0, 0.6);
    } else if (d == "pumpkin") {
        stem(c, cx, cy - 11 * u, cx + 3 * u, cy - 20 * u);
        // Ribs from the outside in; the middle one is lightest.
        const double lobes[][2] = {{-13, 11}, {13, 11}, {-6, 10}, {6, 10}, {0, 8.5}};
        for (const auto& l : lobes) {
            double x = l[0], rx = l[1];
            Rgba col = x == 0 ? lighter(pal_["fruit_pumpkin"], 0.1) : pal_["fruit_pumpkin"];
            body(
                c, [&]() { ell(x, 5, rx, 16); }, col, cx + x * u, cy + 5 * u, 14 * u);
        }
        leaf(c, cx + 2 * u, cy - 13 * u, 12 * u, -0.4);
        shine(c, cx - 2 * u, cy - 2 * u, 2 * u, 5 * u, 0.0, 0.55);
    } else {
        known = false;
    }
    cairo_restore(cr);
    return known;
}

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
            c.circle(f.x + r.next() * f.w, f.y + r.next() * f.h, 1 + r.next() * 2.5);
            c.fill(withAlpha(darker(pal_["stone"], 0.25), 0.5));
        }
        // Bricks.
        for (double y : {f.y + 24, f.y + 47}) {
            cairo_move_to(cr, f.x, y);
            cairo_line_to(cr, f.x + f.w, y);
        }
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
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        c.shadow(ring, 0, 1.5, 3, hex(0x000000, 0.35));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ring();
        c.stroke(pal_["outline"], 2.6, true);
        c.fillVertical(lighter(pal_["shell"], 0.25), darker(pal_["shell"], 0.2), f.y, f.y + f.h);
        cairo_save(cr);
        ring();
        cairo_clip(cr);
        Lcg r{3};
        for (int i = 0; i < 40; ++i) {
            c.ellipse(f.x + r.next() * f.w, f.y + r.next() * f.h, 1.5 + r.next() * 2, 1 + r.next() * 1.5);
            c.fill(withAlpha(darker(pal_["shell"], 0.35), 0.55));
        }
        c.roundedRect(f.x + 3, f.y + 2, f.w - 6, 8, 4);
        c.fill(hex(0xffffff, 0.3));
        cairo_restore(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // Cracks into the middle.
        const double cracks[][4] = {{8, 8, 16, 17}, {56, 10, 48, 18}, {10, 66, 17, 58}, {54, 64, 46, 57}};
        for (auto& k : cracks) {
            cairo_move_to(cr, f.x + k[0] - 2, f.y + k[1] - 2);
            cairo_line_to(cr, f.x + (k[0] + k[2]) / 2 + 2, f.y + (k[1] + k[3]) / 2 - 1);
            cairo_line_to(cr, f.x + k[2] - 2, f.y + k[3] - 2);
        }
        c.stroke(pal_["outline"], 1.6);
        c.roundedRect(f.x + 11, f.y + 13, f.w - 22, f.h - 26, 9);
        c.stroke(withAlpha(darker(pal_["shell"], 0.45), 0.9), 1.6);
    } else if (design == "ice") {
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        // Thin in the middle, so the fruit's dark outline shows through in any colour vision.
        c.fillVertical(withAlpha(pal_["ice_light"], 0.18), withAlpha(pal_["ice"], 0.3), f.y, f.y + f.h);
        cairo_save(cr);
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        cairo_clip(cr);
        for (double k : {-12.0, 6.0, 30.0}) {
            cairo_move_to(cr, f.x + k, f.y + f.h);
            cairo_line_to(cr, f.x + k + 40, f.y);
            cairo_line_to(cr, f.x + k + 48, f.y);
            cairo_line_to(cr, f.x + k + 8, f.y + f.h);
            cairo_close_path(cr);
        }
        c.fill(hex(0xffffff, 0.16));
        // Frost creeping in from the corners.
        for (auto [x, y] :
             {std::pair{f.x, f.y}, {f.x + f.w, f.y}, {f.x, f.y + f.h}, {f.x + f.w, f.y + f.h}}) {
            c.circle(x, y, 16);
            c.fillRadial(hex(0xffffff, 0.85), hex(0xffffff, 0.0), x, y, 16);
        }
        cairo_restore(cr);
        c.roundedRect(f.x + 1, f.y + 1, f.w - 2, f.h - 2, kFaceR - 1);
        c.stroke(hex(0xffffff, 0.95), 2.5);
        c.roundedRect(f.x, f.y, f.w, f.h, kFaceR);
        c.stroke(withAlpha(pal_["blue_dark"], 0.9), 1.5);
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
        c.roundedRect(f.x + 1.5, f.y + 1.5, f.w - 3, f.h - 3, kFaceR - 1);
        cairo_pattern_t* p = cairo_pattern_create_linear(f.x, f.y, f.x + f.w, f.y + f.h);
        Rgba a = hex(0xffffff), b = pal_["blue"];
        for (int i = 0; i <= 12; ++i) {
            const Rgba& col = i % 2 ? b : a;
            cairo_pattern_add_color_stop_rgb(p, i / 12.0, col.r, col.g, col.b);
        }
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        for (auto [x, y, r] : {std::tuple{8.0, 64.0, 4.0}, {10.0, 14.0, 3.0}, {54.0, 62.0, 3.5}}) {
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
                c.circle(f.x + 5 + x * 11 + (y % 2) * 5.5, f.y + 4 + y * 10, 1.6);
                c.fill(hex(0xffffff, 0.18));
            }
        c.roundedRect(f.x + 5, f.y + 3, f.w - 10, 12, 6);
        c.fillVertical(hex(0xffffff, 0.45), hex(0xffffff, 0.0), f.y + 3, f.y + 15);
        cairo_restore(cr);
        double qx = f.x + f.w / 2, qy = f.y + f.h / 2 - 5;
        auto q = [&]() {
            cairo_new_sub_path(c.cr());
            cairo_arc(c.cr(), qx, qy - 4, 9, M_PI * 1.0, M_PI * 2.3);
            cairo_line_to(c.cr(), qx, qy + 10);
        };
        c.shadow(q, 0, 2, 3, hex(0x000000, 0.4), 7);
        q();
        c.stroke(darker(pal_["purple"], 0.55), 10);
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
    c.fill(hex(0xffffff, 0.5), true);
    double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    c.stroke(pal_["red_dark"], 2);
    cairo_set_dash(cr, nullptr, 0, 0);
    double x = kTileW / 2.0, y = 38;
    for (int k = 0; k < 2; ++k) {
        double a = M_PI / 4 + k * M_PI / 2;
        cairo_move_to(cr, x - std::cos(a) * 15, y - std::sin(a) * 15);
        cairo_line_to(cr, x + std::cos(a) * 15, y + std::sin(a) * 15);
    }
    c.stroke(pal_["outline"], 10, true);
    c.stroke(pal_["red"], 6);
    return c;
}

} // namespace assetgen
