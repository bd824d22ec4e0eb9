#include "BoardArt.h"

#include "Lcg.h"

#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

// Soft frame around the screen edge, fading to nothing at `depth` pixels inside.
void edgeGlow(const Canvas& c, const Rgba& col, double depth) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    struct Side {
        double x0, y0, x1, y1;
        double rx, ry, rw, rh;
    };
    // Each row holds the gradient axis, from the edge inwards, and then the strip it fills. With w
    // = 640 and depth = 140 the right side fades from x = 640 to x = 500. The strips overlap in
    // the corners, which therefore come out denser than the sides.
    const Side sides[] = {{0, 0, 0, depth, 0, 0, w, depth},
                          {0, h, 0, h - depth, 0, h - depth, w, depth},
                          {0, 0, depth, 0, 0, 0, depth, h},
                          {w, 0, w - depth, 0, w - depth, 0, depth, h}};
    for (const auto& s : sides) {
        cairo_pattern_t* p = cairo_pattern_create_linear(s.x0, s.y0, s.x1, s.y1);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, col.a);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, s.rx, s.ry, s.rw, s.rh);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

} // namespace

void BoardArt::build(const ArtContext& ctx) {
    // Tile backgrounds: one board cell of 64 x 81.
    ctx.sink.png("0.png", ctx.fruit.tile(false));
    ctx.sink.png("0_1.png", ctx.fruit.tile(true));
    for (const auto& t : ctx.recipes.tiles()) {
        Canvas c(1, 1);
        bool ok = false;
        if (t.kind == "fruit") ok = ctx.fruit.face(t.design, c);
        if (t.kind == "block" || t.kind == "cover") ok = ctx.fruit.cover(t.design, c);
        if (t.kind == "eraser") {
            c = ctx.fruit.eraser();
            ok = true;
        }
        if (!ok) {
            std::fprintf(stderr, "assetgen: tiles.txt: no drawing for %s (%s)\n", t.name.c_str(),
                         t.design.c_str());
            continue;
        }
        ctx.sink.png(t.name, c);
    }
    // Full-screen pictures are made for the 640 x 960 design area and stretched to the visible area.
    ctx.sink.jpg("bg.jpg", background(ctx));
    ctx.sink.png("bing.png", freezeOverlay(ctx));
    ctx.sink.png("timesup.png", timeUpOverlay(ctx));
    // Countdown words grow from half size to full size, in the player's language.
    ctx.sink.png("readyEN.png", word(ctx, "Ready?", 420, 140, ctx.pal["orange"]));
    ctx.sink.png("readyCH.png", word(ctx, "准备", 420, 140, ctx.pal["orange"]));
    ctx.sink.png("goEN.png", word(ctx, "Go!", 300, 160, ctx.pal["green"]));
    ctx.sink.png("goCH.png", word(ctx, "开始!", 300, 160, ctx.pal["green"]));
    // The board's tray, two opaque pieces per cell of the level (a rim, then the tray over it), each
    // larger than the cell so that neighbours merge into one tray that follows the board's shape.
    {
        Canvas rim(84, 101), tray(76, 93);
        rim.roundedRect(0, 0, 84, 101, 16);
        rim.fill(hex(0xd8bd8a));
        tray.roundedRect(0, 0, 76, 93, 12);
        tray.fill(hex(0xf4e6c6));
        ctx.sink.png("board_rim.png", rim);
        ctx.sink.png("board_cell.png", tray);
    }
    // Corner sparkle of the lightning path.
    Canvas star(40, 40);
    star.star(20, 20, 19, 4, 4, 0);
    star.fillRadial(hex(0xffffff), hex(0xfff0a0, 0.9), 20, 20, 19);
    star.circle(20, 20, 9);
    star.fillRadial(hex(0xffffff, 0.95), hex(0xffffff, 0.0), 20, 20, 9);
    ctx.sink.png("line_star.png", star);
}

Canvas BoardArt::background(const ArtContext& ctx) {
    Canvas c(640, 960);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 640, 960);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 960);
    const std::pair<double, uint32_t> stops[] = {
        {0.0, 0x8fd8f5}, {0.12, 0xc8f0e6}, {0.45, 0xe6f8d2}, {0.8, 0xc9ec9f}, {1.0, 0x8fcf63}};
    for (auto [t, col] : stops) {
        Rgba k = hex(col);
        cairo_pattern_add_color_stop_rgb(p, t, k.r, k.g, k.b);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Soft light spots.
    Lcg r{21};
    for (int i = 0; i < 26; ++i) {
        // The three values are drawn in the order x, y, radius. The grass blades below continue
        // the same sequence, so changing the number of spots moves the blades too.
        double x = r.next() * 640, y = 120 + r.next() * 680, rad = 20 + r.next() * 60;
        c.circle(x, y, rad);
        c.fillRadial(hex(0xffffff, 0.28), hex(0xffffff, 0.0), x, y, rad);
    }
    // Rolling hills at the bottom for the item row.
    cairo_move_to(cr, 0, 800);
    cairo_curve_to(cr, 160, 770, 300, 815, 420, 790);
    cairo_curve_to(cr, 520, 770, 600, 790, 640, 780);
    cairo_line_to(cr, 640, 960);
    cairo_line_to(cr, 0, 960);
    cairo_close_path(cr);
    // No control point of the curve lies above y = 770, so the gradient spans the hill from its
    // highest possible point to the bottom edge. The fill also clears the path for the next hill.
    c.fillVertical(ctx.pal["grass"], ctx.pal["grass_dark"], 770, 960);
    cairo_move_to(cr, 0, 850);
    cairo_curve_to(cr, 200, 830, 380, 870, 640, 840);
    cairo_line_to(cr, 640, 960);
    cairo_line_to(cr, 0, 960);
    cairo_close_path(cr);
    c.fillVertical(darker(ctx.pal["grass"], 0.1), darker(ctx.pal["grass_dark"], 0.15), 830, 960);
    for (int i = 0; i < 70; ++i) {
        double x = r.next() * 640, y = 800 + r.next() * 150;
        // The blades pile up as separate pieces of one path and are stroked once after the loop,
        // so crossing blades do not darken each other through the translucent colour.
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2, y - 7);
        cairo_move_to(cr, x + 3, y);
        cairo_line_to(cr, x + 6, y - 5);
    }
    c.stroke(withAlpha(ctx.pal["grass_dark"], 0.6), 1.5);
    // Clouds in the sky band behind the top bar.
    for (auto [x, y, s] : {std::tuple{70.0, 60.0, 1.0}, {330.0, 40.0, 0.8}, {560.0, 70.0, 1.1}}) {
        // Four overlapping circles form one cloud. They are filled together, because filling each
        // alone at 0.75 alpha would show the overlaps as brighter patches.
        for (auto [dx, dy, rr] :
             {std::tuple{0.0, 0.0, 22.0}, {24.0, -8.0, 26.0}, {50.0, 2.0, 20.0}, {25.0, 8.0, 20.0}}) {
            c.circle(x + dx * s, y + dy * s, rr * s);
        }
        c.fill(hex(0xffffff, 0.75));
    }
    return c;
}

Canvas BoardArt::freezeOverlay(const ArtContext& ctx) {
    Canvas c(640, 960);
    cairo_t* cr = c.cr();
    edgeGlow(c, withAlpha(ctx.pal["ice"], 0.85), 140);
    edgeGlow(c, hex(0xffffff, 0.75), 50);
    // Icicles along the top and frost flakes in the corners.
    Lcg r{9};
    // Bases are 16 wide and steps are 22 to 36, so neighbours never touch. The length is drawn
    // before the step, as the increment runs after the body.
    for (double x = 6; x < 640; x += 22 + r.next() * 14) {
        double len = 20 + r.next() * 50;
        cairo_move_to(cr, x - 8, 0);
        cairo_line_to(cr, x + 8, 0);
        cairo_line_to(cr, x, len);
        cairo_close_path(cr);
    }
    // The longest icicle stays under 70, so the gradient ends where the tips can reach.
    c.fillVertical(hex(0xffffff, 0.95), withAlpha(ctx.pal["ice"], 0.7), 0, 70);
    for (auto [x, y, s] : {std::tuple{60.0, 150.0, 70.0},
                           {585.0, 170.0, 60.0},
                           {70.0, 880.0, 80.0},
                           {570.0, 870.0, 90.0},
                           {320.0, 925.0, 50.0},
                           {30.0, 520.0, 44.0},
                           {612.0, 480.0, 44.0}})
        ctx.icons.draw(c, Icon::Snowflake, x, y, s);
    return c;
}

Canvas BoardArt::timeUpOverlay(const ArtContext& ctx) {
    Canvas c(640, 960);
    edgeGlow(c, withAlpha(ctx.pal["red"], 0.8), 120);
    edgeGlow(c, withAlpha(ctx.pal["orange"], 0.55), 40);
    // Clock badges in the corners make the warning clear without the colour.
    for (auto [x, y] : {std::pair{52.0, 160.0}, {588.0, 160.0}, {52.0, 860.0}, {588.0, 860.0}})
        ctx.icons.draw(c, Icon::Stopwatch, x, y, 64);
    return c;
}

Canvas BoardArt::word(const ArtContext& ctx, const char* text, int w, int h, Rgba base) {
    Canvas c(w, h);
    TextStyle st;
    st.size = h * 0.72;
    st.top = lighter(base, 0.65);
    st.bottom = base;
    st.outline = hex(0xffffff);
    st.outlineWidth = 6;
    st.shadow = hex(0x000000, 0.35);
    st.shadowDy = 5;
    st.shadowBlur = 6;
    // A dark inner rim between the fill and the white outline keeps the word crisp on any board.
    TextStyle rim = st;
    rim.outline = darker(base, 0.55);
    rim.outlineWidth = 10;
    rim.shadow = hex(0x000000, 0.4);
    // The size that draw returns is carried into the second pass, which is given no limits of its
    // own, so both passes use the same letter size. For "Ready?" the request is 140 * 0.72 =
    // 100.8, with 390 and 116 passed as limits.
    st.size = ctx.text.draw(c, text, w / 2.0, h / 2.0, rim, w - 30, h - 24);
    // The first pass has already laid down the shadow; a second one would fall on top of the rim.
    st.shadow = {0, 0, 0, 0};
    st.outlineWidth = 3;
    st.outline = hex(0xffffff);
    ctx.text.draw(c, text, w / 2.0, h / 2.0, st);
    return c;
}

} // namespace assetgen
