#include "HudArt.h"

#include "Lcg.h"

#include <cmath>

namespace assetgen {
void HudArt::build(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    // Top bar: hangs 10 below the top edge and must end above the first tile row (109 below the
    // top), so it is 88 high; 620 wide leaves the clock capsule at the left and the pause button at
    // the right inside the 640 design width.
    {
        Canvas c(620, 88);
        ctx.ui.panel(c, {4, 2, 612, 80}, 26, PanelStyle::Wood);
        ctx.sink.png("top_bg.png", c);
    }
    // Clock capsule at (5, h/2) of the bar; the remaining seconds are written at x = 100 of the bar,
    // so the number area is centred 95 into the capsule.
    {
        Canvas c(150, 66);
        ctx.ui.inset(c, {2, 6, 146, 54}, 27, pal["panel_top"], 1.0);
        ctx.icons.draw(c, Icon::Stopwatch, 30, 33, 48);
        ctx.sink.png("click.png", c);
    }
    // Pause button (normal, pressed, disabled during a time freeze).
    for (int s = 0; s < 3; ++s) {
        Canvas c(72, 72);
        Box f = ctx.ui.roundButton(c, 36, 35, 31, pal["orange"], s);
        ctx.icons.draw(c, Icon::Pause, f.cx(), f.cy(), 34);
        ctx.sink.png("pause_btn_" + std::to_string(s) + ".png", c);
    }
    // Time bar: the background sits between the clock and the pause button; the bar fills it.
    {
        Canvas c(330, 36);
        c.roundedRect(1, 1, 328, 34, 17);
        c.fill(pal["outline"]);
        c.roundedRect(3, 3, 324, 30, 15);
        c.fillVertical(hex(0x3b2414), hex(0x6a4a30), 3, 33);
        c.roundedRect(5, 5, 320, 7, 4);
        c.fill(hex(0x000000, 0.25));
        ctx.sink.png("progress_bg.png", c);
    }
    {
        Canvas c(314, 22);
        cairo_t* cr = c.cr();
        c.roundedRect(0, 0, 314, 22, 11);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 314, 0);
        const std::pair<double, const char*> stops[] = {
            {0.0, "red"}, {0.35, "orange"}, {0.7, "yellow"}, {1.0, "green_light"}};
        for (auto [t, n] : stops) {
            Rgba k = pal[n];
            cairo_pattern_add_color_stop_rgb(p, t, k.r, k.g, k.b);
        }
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_save(cr);
        c.roundedRect(0, 0, 314, 22, 11);
        cairo_clip(cr);
        for (double x = -22; x < 330; x += 22) {
            cairo_move_to(cr, x, 22);
            cairo_line_to(cr, x + 11, 0);
            cairo_line_to(cr, x + 20, 0);
            cairo_line_to(cr, x + 9, 22);
            cairo_close_path(cr);
        }
        c.fill(hex(0xffffff, 0.16));
        c.roundedRect(6, 2, 302, 7, 4);
        c.fill(hex(0xffffff, 0.45));
        cairo_restore(cr);
        ctx.sink.png("progress_bar.png", c);
    }
    {
        Canvas c(6, 36);
        cairo_rectangle(c.cr(), 0, 2, 6, 32);
        c.fill(pal["outline"]);
        cairo_rectangle(c.cr(), 1.5, 3, 3, 30);
        c.fill(hex(0xffffff));
        ctx.sink.png("progress_line.png", c);
    }
    for (int n = 1; n <= 3; ++n) ctx.sink.png("star_" + std::to_string(n) + ".png", stars(ctx, n));
    // A mark whose star can no longer be earned: the same star in grey.
    {
        Canvas c(30, 30);
        ctx.icons.star(c, 15, 15, 13, pal["gray_light"], pal["gray_dark"], 1.6);
        ctx.sink.png("star_off.png", c);
    }
    // Count badges at the top right of the item buttons: red with stock, grey when empty; the
    // veil washes out the face of an empty item.
    for (int empty = 0; empty < 2; ++empty) {
        Canvas c(38, 30);
        Rgba base = empty ? pal["gray"] : pal["red"];
        c.roundedRect(1, 1, 36, 28, 14);
        c.fill(pal["outline"]);
        c.roundedRect(3, 3, 32, 24, 12);
        c.fillVertical(lighter(base, 0.25), darker(base, 0.15), 3, 27);
        c.roundedRect(7, 4.5, 24, 8, 4);
        c.fill(hex(0xffffff, 0.35));
        ctx.sink.png(empty ? "item_count_0.png" : "item_count.png", c);
    }
    {
        Canvas c(92, 92);
        c.roundedRect(3, 4, 80, 84, 22);
        c.fill(hex(0xe8e4de, 0.72));
        ctx.sink.png("item_empty.png", c);
    }
    // Low-time glow: a red edge, stretched over the whole screen and blinked by the HUD.
    {
        Canvas c(64, 96);
        cairo_t* cr = c.cr();
        for (int i = 0; i < 12; ++i) {
            double a = 0.9 * std::pow(1.0 - i / 12.0, 1.5);
            cairo_rectangle(cr, i, i, 64 - 2 * i, 96 - 2 * i);
            cairo_rectangle(cr, i + 1, i + 1, 62 - 2 * i, 94 - 2 * i);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            c.fill(withAlpha(pal["red"], a));
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        ctx.sink.png("low_time.png", c);
    }
    // Freeze effect over the time bar: frost with flakes, a file and a sheet frame.
    {
        Canvas c(300, 60);
        cairo_t* cr = c.cr();
        c.roundedRect(4, 6, 292, 48, 24);
        c.fillVertical(withAlpha(pal["ice_light"], 0.85), withAlpha(pal["ice"], 0.75), 6, 54, true);
        c.stroke(hex(0xffffff, 0.95), 3);
        cairo_save(cr);
        c.roundedRect(4, 6, 292, 48, 24);
        cairo_clip(cr);
        for (double x : {30.0, 110.0, 190.0, 262.0}) {
            cairo_move_to(cr, x, 54);
            cairo_line_to(cr, x + 26, 6);
            cairo_line_to(cr, x + 38, 6);
            cairo_line_to(cr, x + 12, 54);
            cairo_close_path(cr);
        }
        c.fill(hex(0xffffff, 0.35));
        cairo_restore(cr);
        for (auto [x, y, s] : {std::tuple{26.0, 30.0, 34.0}, {150.0, 30.0, 40.0}, {274.0, 30.0, 34.0}})
            ctx.icons.draw(c, Icon::Snowflake, x, y, s);
        ctx.sink.both("action1", "time_effect_0.png", std::move(c));
    }
    // Level badge left of the level number in the item row.
    {
        Canvas c(58, 44);
        ctx.ui.button(c, {2, 2, 54, 38}, 12, pal["purple"], kNormal);
        TextStyle st;
        st.size = 22;
        st.top = hex(0xffffff);
        st.bottom = hex(0xffeec0);
        st.outline = darker(pal["purple"], 0.55);
        st.outlineWidth = 2.5;
        ctx.text.draw(c, "LV", 29, 19, st);
        ctx.sink.png("lv.png", c);
    }
    // Item buttons, 88 apart in the row (92 wide, so the count pill at (82, 20) from the lower left
    // stays clear of the next button).
    const struct {
        const char* name;
        Icon icon;
        const char* colour;
        int states;
    } items[] = {{"bomb_btn", Icon::Bomb, "red", 2},
                 {"find_btn", Icon::Magnifier, "blue", 2},
                 {"reflesh_btn", Icon::Refresh, "green", 2},
                 {"time_btn", Icon::Stopwatch, "purple", 3}};
    for (const auto& it : items)
        for (int s = 0; s < it.states; ++s)
            ctx.sink.png(std::string(it.name) + "_" + std::to_string(s) + ".png",
                         itemButton(ctx, it.icon, pal[it.colour], s));
    // Bottom strip: grass along the lower edge, stretched to the screen width.
    {
        Canvas c(640, 72);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 0, 30);
        for (double x = 0; x <= 640; x += 16)
            cairo_line_to(cr, x, 24 + 6 * std::sin(x * 0.05) + (int(x / 16) % 2) * 6);
        cairo_line_to(cr, 640, 72);
        cairo_line_to(cr, 0, 72);
        cairo_close_path(cr);
        c.fill(pal["outline"], true);
        c.fillVertical(pal["grass"], pal["grass_dark"], 20, 72);
        cairo_move_to(cr, 0, 44);
        for (double x = 0; x <= 640; x += 20) cairo_line_to(cr, x, 40 + 4 * std::sin(x * 0.07 + 1));
        cairo_line_to(cr, 640, 72);
        cairo_line_to(cr, 0, 72);
        cairo_close_path(cr);
        c.fill(withAlpha(darker(pal["grass_dark"], 0.15), 0.8));
        Lcg r{4};
        for (int i = 0; i < 14; ++i) {
            double x = 20 + r.next() * 600, y = 34 + r.next() * 10;
            const char* cols[] = {"pink", "yellow", "ice_light"};
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * M_PI / 5;
                c.circle(x + std::cos(a) * 3, y + std::sin(a) * 3, 2.4);
            }
            c.fill(ctx.pal[cols[i % 3]]);
            c.circle(x, y, 1.6);
            c.fill(pal["gold"]);
        }
        ctx.sink.png("bottom_bg.png", c);
    }
}

Canvas HudArt::itemButton(const ArtContext& ctx, Icon icon, const Rgba& base, int state) {
    Canvas c(92, 92);
    Box f = ctx.ui.button(c, {3, 4, 80, 84}, 22, base, state);
    c.roundedRect(f.x + 6, f.y + 6, f.w - 12, f.h - 12, 16);
    c.fill(hex(0xffffff, state == kDisabled ? 0.25 : 0.4));
    ctx.icons.draw(c, icon, f.cx() - 2, f.cy() - 2, 54);
    return c;
}

Canvas HudArt::stars(const ArtContext& ctx, int count) {
    // One star per mark of the time bar, carrying the number of stars the mark stands for, so
    // marks close together never run into a row of stars.
    Canvas c(30, 30);
    ctx.icons.star(c, 15, 15, 13, ctx.pal["gold_light"], ctx.pal["gold_dark"], 1.6);
    TextStyle st;
    st.size = 13;
    st.top = st.bottom = ctx.pal["text_brown"];
    st.outline = hex(0xffffff);
    st.outlineWidth = 2;
    ctx.text.draw(c, std::to_string(count), 15, 16.5, st);
    return c;
}

} // namespace assetgen
