#include "MenuArt.h"

#include "Lcg.h"
#include "TrailPath.h"

#include <cstdio>

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// Page colours from the first page upwards; later pages repeat the last one.
const uint32_t kPageColour[4] = {0x9be07a, 0x7fcf9a, 0xf0c862, 0x8c86e0};

// Colour halfway between two neighbouring pages. Both pages must ask for the same pair, so that
// the rows which meet at their border match.
Rgba pageEdge(int lower, int upper) {
    return mix(hex(kPageColour[lower]), hex(kPageColour[upper]), 0.5);
}

} // namespace

// Offsets and radii grow with s, but the outline widths do not, so a tree at 0.55 has lines as
// thick as one at 1.5. At s = 1 the crown reaches 124 above the foot and 52 to either side, which
// the canvas must have room for.
void MenuArt::tree(const Canvas& c, const ArtContext& ctx, double x, double y, double s, const Rgba& fruit) {
    // x, y: foot of the trunk.
    cairo_t* cr = c.cr();
    c.ellipse(x, y, 30 * s, 8 * s);
    c.fill(hex(0x000000, 0.15));
    c.roundedRect(x - 7 * s, y - 50 * s, 14 * s, 52 * s, 5 * s);
    // The fill after this traces no shape of its own and relies on the path outliving the stroke.
    // In this order it also covers the inner half of the outline.
    c.stroke(ctx.pal["outline"], 3, true);
    c.fillVertical(ctx.pal["wood"], ctx.pal["wood_dark"], y - 50 * s, y);
    auto crown = [&]() {
        for (auto [dx, dy, r] : {std::tuple{0.0, -82.0, 34.0},
                                 {-26.0, -62.0, 26.0},
                                 {26.0, -62.0, 26.0},
                                 {-14.0, -100.0, 24.0},
                                 {16.0, -98.0, 24.0}})
            c.circle(x + dx * s, y + dy * s, r * s);
    };
    // The shadow uses up its own tracing of the crown, so the circles are traced again for the
    // outline and fill.
    c.shadow(crown, 0, 4, 6, hex(0x000000, 0.2));
    crown();
    c.stroke(ctx.pal["outline"], 3.5, true);
    // The gradient spans the crown: its top circle ends at 100 + 24 = 124 above the foot, its
    // lowest ones at 62 - 26 = 36.
    c.fillVertical(ctx.pal["leaf_light"], ctx.pal["leaf_dark"], y - 125 * s, y - 36 * s);
    c.ellipse(x - 12 * s, y - 106 * s, 14 * s, 7 * s);
    c.fill(hex(0xffffff, 0.3));
    // Seeding from the position gives each tree its own fruit pattern that stays put between runs;
    // x = 55, y = 140 gives 855. The sum must not be negative, since it is converted to an
    // unsigned integer.
    Lcg r{static_cast<uint32_t>(x * 13 + y)};
    for (int i = 0; i < 7; ++i) {
        double fx = x + (r.next() - 0.5) * 70 * s, fy = y - 60 * s - r.next() * 50 * s;
        c.circle(fx, fy, 5.5 * s);
        c.stroke(ctx.pal["outline"], 2, true);
        c.fill(fruit);
        c.circle(fx - 1.8 * s, fy - 1.8 * s, 1.6 * s);
        c.fill(hex(0xffffff, 0.7));
    }
    (void)cr;
}

// The point (x, y) is the centre of one of the left circles, not of the cloud: at s = 1 the shape
// runs from x - 30 to x + 84 and from y - 38 to y + 28. The circles form one path filled in one
// go, so a translucent cloud shows no darker overlaps.
void MenuArt::cloud(const Canvas& c, double x, double y, double s, double alpha) {
    auto shape = [&]() {
        for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 22.0},
                                 {26.0, -10.0, 28.0},
                                 {54.0, 0.0, 22.0},
                                 {28.0, 8.0, 20.0},
                                 {-16.0, 8.0, 14.0},
                                 {70.0, 8.0, 14.0}})
            c.circle(x + dx * s, y + dy * s, r * s);
    };
    // The shadow's opacity is scaled by alpha too, so a faint cloud does not keep a strong shadow.
    c.shadow(shape, 0, 4 * s, 6, hex(0x6a8ab0, 0.25 * alpha));
    shape();
    c.fillVertical(hex(0xffffff, alpha), hex(0xeaf4ff, alpha), y - 38 * s, y + 28 * s);
}

void MenuArt::build(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    ctx.sink.png("platform_android/logo.png", splash(ctx));
    // The browser page's icons (home screen, tab, touch icon); the page takes them out of res/.
    for (int size : {32, 180, 192, 512})
        ctx.sink.png("web/icon-" + std::to_string(size) + ".png", appIcon(ctx, size, false));
    ctx.sink.png("web/icon-maskable-512.png", appIcon(ctx, 512, true));
    ctx.sink.jpg("start_bg.jpg", titleBackground(ctx));
    ctx.sink.png("title_sun.png", titleSun());
    {
        // The start area is invisible (opacity 0) and stretched over the screen.
        Canvas c(64, 64);
        cairo_rectangle(c.cr(), 0, 0, 64, 64);
        c.fill(hex(0xffffff, 0.5));
        ctx.sink.png("startgame_btn.png", c);
    }
    // Side buttons of the title screen, 96 across, 140 apart on the right edge, and the settings
    // button of the title and the pause dialog.
    const struct {
        const char* name;
        Icon icon;
        const char* colour;
    } side[] = {{"platform_android/like", Icon::Heart, "pink"},
                {"platform_android/share", Icon::Share, "blue"},
                {"platform_android/service", Icon::Headset, "green"},
                {"settings_btn", Icon::Gear, "purple"}};
    for (const auto& b : side)
        for (int s = 0; s < 2; ++s) {
            Canvas c(96, 96);
            Box f = ctx.ui.roundButton(c, 48, 47, 43, pal[b.colour], s);
            ctx.icons.draw(c, b.icon, f.cx(), f.cy(), f.w * 0.8);
            ctx.sink.png(std::string(b.name) + "_" + std::to_string(s) + ".png", c);
        }
    // Level map: page backgrounds 640 x 500 (the table cell height at scale 1), overlays of the same
    // size, the closing page's picture.
    for (int p = 1; p <= 4; ++p)
        ctx.sink.jpg("front_bg_" + std::to_string(p) + ".jpg", pageBackground(ctx, p - 1));
    ctx.sink.jpg("front_bg_5.jpg", closingPicture(ctx));
    ctx.sink.png("front_0.png", overlay(ctx, 0));
    ctx.sink.png("front_1.png", overlay(ctx, 1));
    ctx.sink.png("front_end.png", overlay(ctx, 2));
    ctx.sink.png("lock.png", levelButton(ctx, false));
    ctx.sink.png("have_star.png", levelButton(ctx, true));
    {
        Canvas a(28, 28), b(28, 28);
        ctx.icons.star(a, 14, 14, 12.5, pal["gold_light"], pal["gold_dark"], 1.4);
        ctx.icons.star(b, 14, 14, 12.5, pal["gray_light"], pal["gray_dark"], 1.4);
        ctx.sink.png("font_star.png", a);
        ctx.sink.png("font_star_gray.png", b);
    }
    // Scenery of the later pages.
    {
        Canvas c(110, 150);
        tree(c, ctx, 55, 140, 1.0, pal["fruit_apple"]);
        ctx.sink.png("scenery_1.png", c);
    }
    {
        // A cottage.
        Canvas c(110, 150);
        cairo_t* cr = c.cr();
        c.ellipse(55, 140, 46, 8);
        c.fill(hex(0x000000, 0.15));
        c.roundedRect(16, 74, 78, 66, 6);
        c.stroke(pal["outline"], 3, true);
        c.fillVertical(hex(0xfff1d6), hex(0xe8c99a), 74, 140);
        auto roof = [&]() {
            cairo_move_to(c.cr(), 6, 80);
            cairo_line_to(c.cr(), 55, 30);
            cairo_line_to(c.cr(), 104, 80);
            cairo_close_path(c.cr());
        };
        roof();
        c.stroke(pal["outline"], 3.5, true);
        c.fillVertical(lighter(pal["red"], 0.2), pal["red_dark"], 30, 80);
        c.roundedRect(44, 104, 22, 36, 4);
        c.stroke(pal["outline"], 2.5, true);
        c.fill(pal["wood"]);
        c.roundedRect(24, 90, 16, 16, 3);
        c.roundedRect(70, 90, 16, 16, 3);
        c.stroke(pal["outline"], 2.5, true);
        c.fill(pal["ice"]);
        c.roundedRect(68, 36, 12, 24, 2);
        c.stroke(pal["outline"], 2.5, true);
        c.fill(pal["stone"]);
        (void)cr;
        ctx.sink.png("scenery_2.png", c);
    }
    {
        Canvas c(100, 150);
        tree(c, ctx, 50, 142, 0.9, pal["fruit_orange"]);
        ctx.sink.png("scenery_3.png", c);
    }
    {
        // A flower bed along the bottom.
        Canvas c(140, 60);
        c.ellipse(70, 40, 66, 16);
        c.stroke(pal["outline"], 2.5, true);
        c.fillVertical(pal["leaf"], pal["leaf_dark"], 24, 56);
        Lcg r{77};
        const char* cols[] = {"pink", "yellow", "red", "ice_light", "purple"};
        for (int i = 0; i < 11; ++i) {
            double x = 16 + r.next() * 108, y = 26 + r.next() * 18;
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * M_PI / 5;
                c.circle(x + std::cos(a) * 4, y + std::sin(a) * 4, 3.2);
            }
            c.stroke(pal["outline"], 1.5, true);
            c.fill(pal[cols[i % 5]]);
            c.circle(x, y, 2);
            c.fill(pal["gold"]);
        }
        ctx.sink.png("scenery_4.png", c);
    }
    {
        // A berry bush.
        Canvas c(110, 90);
        auto bush = [&]() {
            for (auto [x, y, r] : {std::tuple{30.0, 58.0, 26.0}, {58.0, 44.0, 32.0}, {84.0, 60.0, 22.0}})
                c.circle(x, y, r);
        };
        c.shadow(bush, 0, 3, 5, hex(0x000000, 0.2));
        bush();
        c.stroke(pal["outline"], 3, true);
        c.fillVertical(pal["leaf_light"], pal["leaf_dark"], 12, 84);
        Lcg r{3};
        for (int i = 0; i < 8; ++i) {
            double x = 22 + r.next() * 66, y = 36 + r.next() * 36;
            c.circle(x, y, 4.5);
            c.stroke(pal["outline"], 1.6, true);
            c.fill(pal["fruit_blueberry"]);
        }
        ctx.sink.png("scenery_5.png", c);
    }
    {
        Canvas c(150, 80);
        cloud(c, 36, 46, 1.0, 0.92);
        ctx.sink.png("scenery_6.png", c);
    }
    {
        Canvas c(40, 40);
        c.circle(20, 20, 14);
        c.fillRadial(hex(0xffffff, 0.8), hex(0xffffff, 0.0), 20, 20, 14);
        c.star(20, 20, 18, 3, 4, 0);
        c.fill(hex(0xfff7c0));
        ctx.sink.png("scenery_7.png", c);
    }
    {
        Canvas c(16, 16);
        c.circle(8, 8, 7);
        c.fillRadial(hex(0xffffe0, 0.95), hex(0xfff0a0, 0.0), 8, 8, 7);
        ctx.sink.png("scenery_8.png", c);
    }
}

Canvas MenuArt::appIcon(const ArtContext& ctx, int size, bool maskable) {
    Canvas c(size, size);
    const double s = size;
    if (maskable)
        cairo_rectangle(c.cr(), 0, 0, s, s);
    else
        c.roundedRect(s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    c.fillVertical(hex(0x5fc46a), hex(0x2d7a3e), 0, s);
    ctx.fruit.fruit(c, "apple", s * 0.5, s * 0.52, s * (maskable ? 0.56 : 0.74));
    return c;
}

Canvas MenuArt::splash(const ArtContext& ctx) {
    // The studio's splash, shown whole at its own aspect: a leaf in a ring and the studio's name
    // on one flat colour, which the screen's backdrop continues beyond the picture's edges.
    Canvas c(640, 960);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 640, 960);
    c.fill(hex(0xe1f4d0));
    double cx = 320, cy = 400;
    c.circle(cx, cy, 120);
    c.fillRadial(hex(0xffffff), hex(0xe3f6d2), cx, cy - 40, 150);
    c.circle(cx, cy, 120);
    c.stroke(ctx.pal["leaf"], 10);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 10);
    cairo_rotate(cr, -0.6);
    auto leaf = [&]() {
        cairo_move_to(c.cr(), 0, 80);
        cairo_curve_to(c.cr(), -90, 20, -40, -80, 0, -90);
        cairo_curve_to(c.cr(), 40, -80, 90, 20, 0, 80);
        cairo_close_path(c.cr());
    };
    c.shadow(leaf, 0, 6, 10, hex(0x000000, 0.2));
    leaf();
    c.stroke(ctx.pal["leaf_dark"], 6, true);
    c.fillVertical(ctx.pal["leaf_light"], ctx.pal["leaf"], -90, 80);
    cairo_move_to(cr, 0, 78);
    cairo_line_to(cr, 0, -70);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 0, 40 - i * 30);
        cairo_line_to(cr, -30 + i * 4, 10 - i * 30);
        cairo_move_to(cr, 0, 40 - i * 30);
        cairo_line_to(cr, 30 - i * 4, 10 - i * 30);
    }
    c.stroke(withAlpha(ctx.pal["leaf_dark"], 0.8), 4);
    cairo_restore(cr);
    TextStyle st;
    st.size = 64;
    st.top = ctx.pal["leaf"];
    st.bottom = ctx.pal["leaf_dark"];
    ctx.text.draw(c, "MOSSGATE", cx, 600, st);
    st.size = 30;
    st.top = st.bottom = ctx.pal["gray_dark"];
    ctx.text.draw(c, "G  A  M  E  S", cx, 660, st);
    return c;
}

Canvas MenuArt::titleBackground(const ArtContext& ctx) {
    // 720 x 1600, anchored at the bottom centre: screens up to 720 wide need no scaling, the bottom
    // 960 rows are the 2:3 screen, and a tall phone sees more sky above them.
    Canvas c(720, 1600);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 720, 1600);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 1240);
    for (auto [t, col] : {std::pair{0.0, 0x3fa6ee}, {0.52, 0x6cc8ff}, {1.0, 0xdff6ff}}) {
        const Rgba k = hex(col);
        cairo_pattern_add_color_stop_rgb(sky, t, k.r, k.g, k.b);
    }
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_translate(cr, 0, 640);
    // The sun is a picture of its own ("title_sun.png"), so the copies a wide screen shows beside
    // this one repeat the meadow, not the sun.
    cloud(c, 70, 330, 1.3, 0.9);
    cloud(c, 330, 420, 0.9, 0.8);
    // Clouds in the band of sky that tall screens show between the logo and the hills.
    cloud(c, 480, -70, 1.0, 0.85);
    cloud(c, 130, 110, 0.9, 0.75);
    // Hills, far to near.
    const struct {
        double y, amp;
        uint32_t top, bottom;
    } hills[] = {{560, 30, 0xb6e59a, 0x8fd06d}, {640, 40, 0x9ddb73, 0x6fbf4a}, {760, 30, 0x86d156, 0x4f9d35}};
    for (const auto& h : hills) {
        cairo_move_to(cr, 0, h.y);
        for (double x = 0; x <= 720; x += 20)
            cairo_line_to(cr, x, h.y - h.amp * std::sin(x / 720 * 2.6 * M_PI + h.y) - h.amp * 0.4);
        cairo_line_to(cr, 720, 960);
        cairo_line_to(cr, 0, 960);
        cairo_close_path(cr);
        c.fillVertical(hex(h.top), hex(h.bottom), h.y - h.amp * 1.4, 960);
    }
    // Winding path into the hills.
    cairo_move_to(cr, 300, 960);
    cairo_curve_to(cr, 330, 860, 470, 830, 420, 760);
    cairo_curve_to(cr, 390, 720, 330, 700, 360, 650);
    cairo_line_to(cr, 372, 650);
    cairo_curve_to(cr, 352, 700, 420, 720, 450, 760);
    cairo_curve_to(cr, 510, 840, 420, 880, 440, 960);
    cairo_close_path(cr);
    c.fillVertical(hex(0xf7e2b0), hex(0xe2bd7a), 650, 960);
    tree(c, ctx, 110, 700, 1.5, ctx.pal["fruit_apple"]);
    tree(c, ctx, 640, 720, 1.3, ctx.pal["fruit_orange"]);
    tree(c, ctx, 230, 600, 0.7, ctx.pal["fruit_lemon"]);
    tree(c, ctx, 520, 590, 0.6, ctx.pal["fruit_cherry"]);
    Lcg r{12};
    const char* cols[] = {"pink", "yellow", "red", "ice_light"};
    for (int i = 0; i < 60; ++i) {
        double x = r.next() * 720, y = 780 + r.next() * 170;
        c.circle(x, y, 3 + r.next() * 2);
        c.fill(ctx.pal[cols[i % 4]]);
    }
    return c;
}

Canvas MenuArt::titleSun() {
    // The title's sun with its rays fading out around it.
    Canvas c(440, 440);
    cairo_t* cr = c.cr();
    const double sx = 220, sy = 220;
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    for (int i = 0; i < 18; ++i) {
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, 218, i * M_PI / 9, i * M_PI / 9 + M_PI / 18);
        cairo_close_path(cr);
    }
    cairo_restore(cr);
    c.fillRadial(hex(0xffffff, 0.3), hex(0xffffff, 0.0), sx, sy, 218);
    c.circle(sx, sy, 60);
    c.fillRadial(hex(0xfffbd0), hex(0xffd04a), sx - 10, sy - 10, 70);
    return c;
}

Canvas MenuArt::pageBackground(const ArtContext& ctx, int page) {
    // Pages are stacked bottom-up; each page's top and bottom rows blend into its neighbours' colour
    // so the column reads as one landscape. Page index 3 repeats for every later page.
    Canvas c(640, 500);
    cairo_t* cr = c.cr();
    int below = page == 0 ? 0 : page - 1, above = std::min(3, page + 1);
    if (page == 3) below = 2;
    Rgba base = hex(kPageColour[page]);
    // The first page has nothing below it and keeps its plain colour. Page 1, for example, ends in
    // the blend of colours 0 and 1, the same one page 0 has at its top.
    Rgba bottom = page == 0 ? base : pageEdge(below, page);
    // Page 3 gets the blend of 2 and 3 at both ends, so it joins page 2 and also a copy of itself.
    Rgba top = page == 3 ? pageEdge(2, 3) : pageEdge(page, above);
    cairo_rectangle(cr, 0, 0, 640, 500);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 500);
    // Offset 0 is the top row. The middle half keeps the page's plain colour and only the outer
    // quarters lead over to the neighbours.
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.25, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 0.75, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A different seed for each page, so neighbouring pages do not show the same pattern.
    Lcg r{static_cast<uint32_t>(100 + page)};
    // Soft patches of light and shade.
    for (int i = 0; i < 14; ++i) {
        double x = r.next() * 640, y = 40 + r.next() * 420, rx = 40 + r.next() * 80;
        c.ellipse(x, y, rx, rx * 0.5);
        c.fillRadial(i % 2 ? hex(0xffffff, 0.16) : hex(0x000000, 0.06), hex(0xffffff, 0.0), x, y, rx);
    }
    // Grass tufts and flowers, or little lights on the twilight page.
    for (int i = 0; i < 60; ++i) {
        // Staying within 30 to 470 keeps tufts, blossoms and lights away from the top and bottom
        // rows, where the next page would cut them off.
        double x = r.next() * 640, y = 30 + r.next() * 440;
        if (page == 3) {
            c.circle(x, y, 1.5 + r.next() * 1.5);
            c.fill(hex(0xffffff, 0.35 + r.next() * 0.3));
            continue;
        }
        cairo_move_to(cr, x - 4, y);
        cairo_line_to(cr, x - 6, y - 8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 10);
        cairo_move_to(cr, x + 4, y);
        cairo_line_to(cr, x + 6, y - 8);
        c.stroke(withAlpha(darker(base, 0.3), 0.5), 2);
        // Every fourth tuft gets a blossom. Outside page 2 the colours alternate: i = 0, 8, 16 are
        // yellow and i = 4, 12, 20 pink.
        if (i % 4 == 0) {
            c.circle(x + 8, y - 4, 3);
            c.fill(page == 2 ? ctx.pal["red"] : ctx.pal[i % 8 ? "pink" : "yellow"]);
        }
    }
    if (page == 3) {
        cloud(c, 60, 120, 0.8, 0.35);
        cloud(c, 470, 330, 0.9, 0.3);
    }
    return c;
}

Canvas MenuArt::overlay(const ArtContext& ctx, int set) {
    // A sandy trail through the level positions. Between the last level of a page and the first of
    // the next the trail runs straight, bending at both ends on fixed circles, so the pages that meet
    // at an edge draw the same line there (front_1.png sits above the first page, above itself and
    // below the closing page).
    Canvas c(640, 500);
    cairo_t* cr = c.cr();
    auto pos = ctx.recipes.mapPositions(set);
    const auto later = ctx.recipes.mapPositions(1);
    auto flip = [](double x, double y) { return TrailPath::Pt{x, 500 - y}; };
    using Node = TrailPath::Node;
    std::vector<Node> nodes;
    const bool seams = later.size() >= 3;
    // Where the trail leaves a page's last level and reaches the next page's first: the tangent
    // halves the turn there as the later pages' own neighbours make it.
    TrailPath::Pt tangentLast{1, 0}, tangentFirst{1, 0};
    int turnLast = 1, turnFirst = 1;
    if (seams) {
        auto unit = [](TrailPath::Pt from, TrailPath::Pt to) {
            const double l = std::hypot(to.x - from.x, to.y - from.y);
            return TrailPath::Pt{(to.x - from.x) / l, (to.y - from.y) / l};
        };
        auto halve = [](TrailPath::Pt a, TrailPath::Pt b) {
            const double l = std::hypot(a.x + b.x, a.y + b.y);
            return TrailPath::Pt{(a.x + b.x) / l, (a.y + b.y) / l};
        };
        auto side = [](TrailPath::Pt a, TrailPath::Pt b) { return a.x * b.y - a.y * b.x >= 0 ? 1 : -1; };
        const std::size_t n = later.size();
        const TrailPath::Pt before = flip(later[n - 2].x, later[n - 2].y),
                            last = flip(later[n - 1].x, later[n - 1].y);
        const TrailPath::Pt first = flip(later[0].x, later[0].y + 500),
                            after = flip(later[1].x, later[1].y + 500);
        const TrailPath::Pt in = unit(before, last), across = unit(last, first), out = unit(first, after);
        tangentLast = halve(in, across);
        tangentFirst = halve(across, out);
        turnLast = side(in, across);
        turnFirst = side(across, out);
    }
    auto seamLast = [&](double dy) {
        return Node{flip(later.back().x, later.back().y + dy), true, tangentLast, 40, turnLast};
    };
    auto seamFirst = [&](double dy) {
        return Node{flip(later[0].x, later[0].y + dy), true, tangentFirst, 40, turnFirst};
    };
    auto plain = [&](double x, double y) { return Node{flip(x, y)}; };
    if (set == 0) {
        nodes.push_back(plain(60, -60));
        for (std::size_t i = 0; i + 1 < pos.size(); ++i) nodes.push_back(plain(pos[i].x, pos[i].y));
    } else if (seams) {
        // Up from the page below.
        for (std::size_t i = later.size() - 3; i + 1 < later.size(); ++i)
            nodes.push_back(plain(later[i].x, later[i].y - 500));
        nodes.push_back(seamLast(-500));
    }
    if (set == 2) {
        // The closing page: the trail comes up from the last page and ends under the sign.
        if (seams) nodes.push_back(seamFirst(0));
        nodes.push_back(plain(420, 95));
    } else if (set == 1) {
        nodes.push_back(seamFirst(0));
        for (std::size_t i = 1; i + 1 < pos.size(); ++i) nodes.push_back(plain(pos[i].x, pos[i].y));
    }
    // The first page's last level stands 5 points below the later pages' last: its trail takes
    // theirs, so that the page above meets it as it meets every other.
    if (seams && set != 2) {
        nodes.push_back(seamLast(0));
        nodes.push_back(seamFirst(500));
        nodes.push_back(plain(later[1].x, later[1].y + 500));
        nodes.push_back(plain(later[2].x, later[2].y + 500));
    }
    TrailPath trail(nodes);
    if (!trail.throughEveryNode())
        std::fprintf(stderr, "assetgen: the map trail of set %d misses a level\n", set);
    trail.addTo(cr);
    c.stroke(hex(0x000000, 0.12), 58);
    trail.addTo(cr);
    c.stroke(darker(ctx.pal["soil"], 0.25), 50);
    trail.addTo(cr);
    c.stroke(hex(0xf3dca6), 42);
    // The dotted centre line, spaced evenly from level to level, so a dot never splits at an edge.
    for (const TrailPath::Pt& d : trail.dots(24)) c.circle(d.x, d.y, 4.5);
    c.fill(hex(0xffffff, 0.7));
    // Stepping stones under each level button.
    for (const auto& p : pos) {
        TrailPath::Pt q = flip(p.x, p.y);
        c.ellipse(q.x, q.y + 4, 40, 14);
        c.fill(hex(0x000000, 0.15));
        c.ellipse(q.x, q.y, 38, 13);
        c.fillVertical(hex(0xd9d2c6), hex(0xa59c8e), q.y - 13, q.y + 13);
    }
    return c;
}

Canvas MenuArt::levelButton(const ArtContext& ctx, bool open) {
    // 90 x 100: a round badge on a short post; the number goes at + 20 above the centre and the
    // three stars arc over the top edge.
    Canvas c(90, 100);
    cairo_t* cr = c.cr();
    c.roundedRect(39, 66, 12, 28, 4);
    c.stroke(ctx.pal["outline"], 3, true);
    c.fillVertical(ctx.pal["wood"], ctx.pal["wood_dark"], 66, 94);
    c.ellipse(45, 94, 20, 5);
    c.fill(hex(0x000000, 0.18));
    Rgba base = open ? ctx.pal["orange"] : ctx.pal["gray"];
    ctx.ui.roundButton(c, 45, 34, 31, base, kNormal);
    // A locked button keeps room below its padlock for its level number.
    if (!open) ctx.icons.draw(c, Icon::Lock, 45, 27, 28);
    (void)cr;
    return c;
}

Canvas MenuArt::closingPicture(const ArtContext& ctx) {
    // The closing page's framed picture: the "coming soon" text goes at 60 below its top edge.
    Canvas c(340, 400);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 340, 400);
    c.fill(ctx.pal["wood_dark"]);
    cairo_rectangle(cr, 8, 8, 324, 384);
    c.fillVertical(lighter(ctx.pal["wood"], 0.2), ctx.pal["wood"], 8, 392);
    cairo_rectangle(cr, 22, 22, 296, 356);
    c.fill(ctx.pal["wood_dark"]);
    cairo_rectangle(cr, 25, 25, 290, 350);
    c.fillVertical(hex(0xfff6df), hex(0xd6f0ff), 25, 375);
    // The clip confines the scene to the inner picture area, so nothing painted from here on can
    // spill over the frame. It lasts until the final restore.
    cairo_save(cr);
    cairo_rectangle(cr, 25, 25, 290, 350);
    cairo_clip(cr);
    cloud(c, 220, 150, 0.7, 0.9);
    cairo_move_to(cr, 25, 300);
    cairo_curve_to(cr, 120, 270, 220, 310, 315, 285);
    cairo_line_to(cr, 315, 375);
    cairo_line_to(cr, 25, 375);
    cairo_close_path(cr);
    c.fillVertical(ctx.pal["grass"], ctx.pal["grass_dark"], 280, 375);
    // A striped barrier and a young tree: more is growing here.
    for (double x : {90.0, 250.0}) {
        c.roundedRect(x - 5, 230, 10, 80, 3);
        c.stroke(ctx.pal["outline"], 2.5, true);
        c.fill(ctx.pal["wood"]);
    }
    // The board comes after the posts and covers their tops, since it starts at 226 and they start
    // at 230.
    c.roundedRect(70, 226, 200, 28, 6);
    c.stroke(ctx.pal["outline"], 3, true);
    c.fill(hex(0xffffff));
    // A second clip, nested in the first, trims the stripes to the board's rounded shape. Cairo
    // can only narrow a clip, so the save and restore pair is what brings back the larger area for
    // the tree.
    cairo_save(cr);
    c.roundedRect(70, 226, 200, 28, 6);
    cairo_clip(cr);
    // Slanted stripes 16 wide repeat every 36, leaving gaps of 20, and lean 18 to the right over
    // the board's height. They start at 60 and run past 270 on purpose of full coverage; the clip
    // cuts off the excess.
    for (double x = 60; x < 280; x += 36) {
        cairo_move_to(cr, x, 254);
        cairo_line_to(cr, x + 18, 226);
        cairo_line_to(cr, x + 34, 226);
        cairo_line_to(cr, x + 16, 254);
        cairo_close_path(cr);
    }
    c.fill(ctx.pal["orange"]);
    cairo_restore(cr);
    // Comes after the barrier, so the tree stands in front of it.
    tree(c, ctx, 170, 320, 0.55, ctx.pal["fruit_peach"]);
    cairo_restore(cr);
    return c;
}

} // namespace assetgen
