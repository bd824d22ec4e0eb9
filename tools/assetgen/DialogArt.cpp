#include "DialogArt.h"

#include "Lcg.h"

#include <cmath>
#include <string>

namespace assetgen {
namespace {

Canvas icon(const ArtContext& ctx, Icon i, int size) {
    Canvas c(size, size);
    ctx.icons.draw(c, i, size / 2.0, size / 2.0, size * 0.92);
    return c;
}

} // namespace

void DialogArt::build(const ArtContext& ctx) {
    panels(ctx);
    results(ctx);
    buttons(ctx);
    dailyBonus(ctx);
    guide(ctx);
}

Canvas DialogArt::backdrop(const ArtContext& ctx) {
    // Opaque backdrop under every dialog, stretched to the visible area.
    Canvas c(640, 960);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 640, 960);
    c.fillRadial(hex(0xffe7b0), hex(0xe0944a), 320, 430, 700);
    cairo_save(cr);
    cairo_translate(cr, 320, 430);
    for (int i = 0; i < 24; ++i) {
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, 900, i * M_PI / 12, i * M_PI / 12 + M_PI / 24);
        cairo_close_path(cr);
    }
    cairo_restore(cr);
    c.fill(hex(0xffffff, 0.1));
    Lcg r{41};
    for (int i = 0; i < 40; ++i) {
        double x = r.next() * 640, y = r.next() * 960, rad = 8 + r.next() * 40;
        c.circle(x, y, rad);
        c.fillRadial(hex(0xffffff, 0.25), hex(0xffffff, 0.0), x, y, rad);
    }
    (void)ctx;
    return c;
}

void DialogArt::panels(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    ctx.sink.jpg("dialog_bg_1.jpg", backdrop(ctx));
    // Pause board: three 280 x 86 buttons at its centre + 100, - 10 and - 130, and the items help
    // (400 x 320 at centre + 30, OK button on the lower edge); 460 x 440 holds both.
    {
        Canvas c(460, 440);
        ctx.ui.panel(c, {8, 26, 444, 404}, 34, PanelStyle::Cream);
        Box f = ctx.ui.roundButton(c, 230, 30, 26, pal["orange"], kNormal);
        ctx.icons.draw(c, Icon::Pause, f.cx(), f.cy(), 26);
        ctx.sink.png("pause_bg.png", c);
    }
    // Items help board: a title at the top (centre + 185), the help rows (380 x 300 at centre - 15)
    // well inside the frame, the OK button on the lower edge; no pause badge.
    {
        Canvas c(460, 480);
        ctx.ui.panel(c, {8, 8, 444, 464}, 34, PanelStyle::Cream);
        ctx.sink.png("items_bg.png", c);
    }
    // Level start and results panel: 520 x 700. Its centre c carries the title ribbon at c + 280,
    // stars up to c + 330, the item cards at c - 100 and the buttons on the lower edge.
    {
        Canvas c(520, 700);
        ctx.ui.panel(c, {8, 30, 504, 650}, 40, PanelStyle::Cream);
        ctx.sink.png("dialog_bg_0.png", c);
    }
    // Title ribbon: the stars stand on its upper half, the level number on its band (45 from the bottom).
    {
        Canvas c(440, 150);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, 220, 96);
        for (int i = 0; i < 14; ++i) {
            double a = M_PI + i * M_PI / 13;
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, 95, a - 0.07, a + 0.07);
            cairo_close_path(cr);
        }
        cairo_restore(cr);
        c.fill(withAlpha(pal["gold_light"], 0.55));
        ctx.ui.ribbon(c, {6, 78, 428, 70}, pal["red"]);
        ctx.sink.png("dialog_top_0.png", c);
    }
    // Lost panel header (level number at + 15 above its centre).
    {
        Canvas c(440, 120);
        ctx.ui.ribbon(c, {6, 34, 428, 74}, pal["blue"]);
        ctx.sink.png("dialog_4.png", c);
    }
    ctx.sink.png("dialog_5.png", sadFruit(ctx));
    // Award row plate spanning the stars, the icon and the count of one row.
    {
        Canvas c(380, 58);
        ctx.ui.inset(c, {2, 3, 376, 52}, 24, pal["panel_bottom"], 1.0);
        ctx.sink.png("dialog_0.png", c);
    }
    // Tag shown when an award is granted in this play (the localised "received" stamp is the same size).
    {
        Canvas c(72, 44);
        cairo_t* cr = c.cr();
        c.roundedRect(6, 6, 60, 32, 10);
        c.stroke(pal["outline"], 3, true);
        c.fillVertical(pal["green_light"], pal["green"], 6, 38);
        cairo_move_to(cr, 22, 22);
        cairo_line_to(cr, 31, 30);
        cairo_line_to(cr, 48, 13);
        c.stroke(pal["green_dark"], 7, true);
        c.stroke(hex(0xffffff), 4);
        c.star(60, 9, 7, 2.5, 4, 0);
        c.fill(hex(0xffffff));
        ctx.sink.png("dialog_1.png", c);
    }
    // Items overlay bar at the top of the screen: icons left of the five counters at
    // x = centre - 200, - 60, + 20, + 105, + 185 and 25 below the bar's top.
    {
        Canvas c(540, 52);
        ctx.ui.panel(c, {2, 2, 536, 46}, 23, PanelStyle::Wood);
        // The items in the order of the shop and the HUD: bomb, find, refresh, time.
        const std::pair<double, Icon> slots[] = {{-200, Icon::Coin},
                                                 {-60, Icon::Bomb},
                                                 {20, Icon::Magnifier},
                                                 {105, Icon::Refresh},
                                                 {185, Icon::Stopwatch}};
        for (auto [x, i] : slots) {
            double lx = 270 + x;
            double endX = (x == -200)  ? 270 - 80
                          : (x == -60) ? 270 + 2
                          : (x == 20)  ? 270 + 87
                          : (x == 105) ? 270 + 167
                                       : 536;
            ctx.ui.inset(c, {lx - 34, 9, endX - (lx - 34) - 6, 32}, 16, pal["wood_dark"], 0.55);
            ctx.icons.draw(c, i, lx - 17, 25, 30);
        }
        ctx.sink.png("dialog_2.png", c);
    }
    // Separator line of the start dialog.
    {
        Canvas c(420, 10);
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 10, 4, 400, 3);
        cairo_pattern_t* p = cairo_pattern_create_linear(10, 0, 410, 0);
        Rgba e = pal["panel_edge"];
        cairo_pattern_add_color_stop_rgba(p, 0, e.r, e.g, e.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, e.r, e.g, e.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, e.r, e.g, e.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        c.star(210, 5.5, 5, 2, 4, 0);
        c.fill(pal["gold"]);
        ctx.sink.png("line.png", c);
    }
    // Loading bar of the daily bonus: spinner at x = 50, text at the middle + 40.
    {
        Canvas c(420, 70);
        ctx.ui.panel(c, {4, 4, 412, 58}, 29, PanelStyle::Dark);
        ctx.sink.png("loading_bg.png", c);
        Canvas s(44, 44);
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            s.circle(22 + std::cos(a) * 15, 22 + std::sin(a) * 15, 3 + i * 0.35);
            s.fill(withAlpha(pal["gold_light"], 0.25 + i * 0.1));
        }
        ctx.sink.png("loading.png", s);
    }
}

Canvas DialogArt::banner(const ArtContext& ctx, bool won) {
    // Full-width band that drops over the board; its x scale follows the screen width.
    Canvas c(640, 180);
    cairo_t* cr = c.cr();
    Rgba base = won ? ctx.pal["red"] : ctx.pal["blue"];
    c.shadow([&]() { cairo_rectangle(c.cr(), 0, 28, 640, 124); }, 0, 6, 12, hex(0x000000, 0.4));
    cairo_rectangle(cr, 0, 24, 640, 132);
    c.fill(darker(base, 0.5));
    cairo_rectangle(cr, 0, 30, 640, 120);
    c.fillVertical(lighter(base, 0.35), darker(base, 0.1), 30, 150);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 30, 640, 120);
    cairo_clip(cr);
    for (double x = -100; x < 740; x += 60) {
        cairo_move_to(cr, x, 150);
        cairo_line_to(cr, x + 60, 30);
        cairo_line_to(cr, x + 85, 30);
        cairo_line_to(cr, x + 25, 150);
        cairo_close_path(cr);
    }
    c.fill(hex(0xffffff, 0.1));
    cairo_rectangle(cr, 0, 32, 640, 20);
    c.fill(hex(0xffffff, 0.25));
    cairo_restore(cr);
    for (double y : {36.0, 144.0}) {
        double dash[] = {10, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 640, y);
        c.stroke(hex(0xffffff, 0.7), 2.5);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    if (won) {
        Lcg r{8};
        for (int i = 0; i < 12; ++i) {
            double x = 250 + r.next() * 380, y = 45 + r.next() * 90;
            c.star(x, y, 4 + r.next() * 5, 1.5, 4, 0);
            c.fill(hex(0xffffff, 0.8));
        }
    }
    return c;
}

Canvas DialogArt::basket(const ArtContext& ctx) {
    Canvas c(150, 130);
    cairo_t* cr = c.cr();
    // Fruits piled up, then the woven basket in front.
    ctx.fruit.fruit(c, "pineapple", 98, 42, 52);
    ctx.fruit.fruit(c, "apple", 46, 52, 50);
    ctx.fruit.fruit(c, "banana", 80, 58, 46);
    ctx.fruit.fruit(c, "grapes", 118, 62, 40);
    ctx.fruit.fruit(c, "orange", 28, 68, 36);
    auto shape = [&]() {
        cairo_move_to(c.cr(), 8, 76);
        cairo_line_to(c.cr(), 142, 76);
        cairo_line_to(c.cr(), 126, 124);
        cairo_line_to(c.cr(), 24, 124);
        cairo_close_path(c.cr());
    };
    c.shadow(shape, 0, 3, 5, hex(0x000000, 0.35));
    shape();
    c.stroke(ctx.pal["outline"], 3.5, true);
    c.fillVertical(lighter(ctx.pal["wood"], 0.3), ctx.pal["wood_dark"], 76, 124);
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    for (double y = 84; y < 124; y += 10) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 150, y);
    }
    for (double x = 0; x < 160; x += 14) {
        cairo_move_to(cr, x, 76);
        cairo_line_to(cr, x + 6, 124);
    }
    c.stroke(withAlpha(ctx.pal["wood_dark"], 0.6), 2);
    cairo_restore(cr);
    c.roundedRect(4, 70, 142, 12, 6);
    c.stroke(ctx.pal["outline"], 3, true);
    c.fillVertical(lighter(ctx.pal["wood"], 0.45), ctx.pal["wood"], 70, 82);
    return c;
}

Canvas DialogArt::sadFruit(const ArtContext& ctx) {
    // The lost panel's picture: a worried apple next to a stopwatch that ran out.
    Canvas c(240, 150);
    cairo_t* cr = c.cr();
    ctx.icons.draw(c, Icon::Stopwatch, 172, 80, 86);
    ctx.fruit.fruit(c, "apple", 88, 80, 112);
    for (int k = 0; k < 2; ++k) {
        double ex = 74 + k * 30, ey = 80;
        cairo_move_to(cr, ex - 7, ey - 2);
        cairo_curve_to(cr, ex - 3, ey + 4, ex + 3, ey + 4, ex + 7, ey - 2);
        c.stroke(ctx.pal["outline"], 3);
        cairo_move_to(cr, ex - 8, ey - 12 + (k ? -3 : 3));
        cairo_line_to(cr, ex + 6, ey - 12 + (k ? 3 : -3));
        c.stroke(ctx.pal["outline"], 2.5);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 89, 112, 9, M_PI * 1.15, M_PI * 1.85);
    c.stroke(ctx.pal["outline"], 3);
    // Sweat drop.
    cairo_move_to(cr, 128, 50);
    cairo_curve_to(cr, 120, 62, 122, 70, 128, 70);
    cairo_curve_to(cr, 134, 70, 136, 62, 128, 50);
    cairo_close_path(cr);
    c.stroke(ctx.pal["blue_dark"], 2, true);
    c.fill(ctx.pal["ice"]);
    return c;
}

void DialogArt::results(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    ctx.sink.png("levelcomplete_bg.png", banner(ctx, true));
    ctx.sink.png("levelfailed_bg.png", banner(ctx, false));
    ctx.sink.png("fruits.png", basket(ctx));
    {
        // The shine that sweeps over the banner.
        Canvas c(110, 180);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 40, 0);
        cairo_line_to(cr, 110, 0);
        cairo_line_to(cr, 70, 180);
        cairo_line_to(cr, 0, 180);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 110, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        ctx.sink.png("gameover_effect.png", c);
    }
    // Star slots and stars of the panel: the middle one is the largest.
    const int sizes[] = {84, 100, 84};
    for (int i = 1; i <= 3; ++i) {
        int s = sizes[i - 1];
        Canvas slot(s, s);
        slot.star(s / 2.0, s / 2.0 + s * 0.03, s * 0.46, s * 0.22, 5, 0);
        slot.fill(withAlpha(pal["outline"], 0.55), true);
        slot.stroke(hex(0xffffff, 0.8), 3);
        slot.star(s / 2.0, s / 2.0 + s * 0.06, s * 0.36, s * 0.17, 5, 0);
        slot.fill(hex(0x000000, 0.2));
        ctx.sink.png("star_" + std::to_string(i) + "_0.png", slot);
        Canvas full(s, s);
        ctx.icons.star(full, s / 2.0, s / 2.0 + s * 0.02, s * 0.46, pal["gold_light"], pal["gold_dark"], 2.2);
        ctx.sink.png("star_" + std::to_string(i) + "_1.png", full);
    }
    ctx.sink.png("star.png", icon(ctx, Icon::Star, 40));
    ctx.sink.png("star_gray.png", icon(ctx, Icon::StarGray, 40));
    // Award icons (anchored at their right edge beside the counts).
    const std::pair<const char*, Icon> awards[] = {
        {"gift.png", Icon::Gift},       {"bomb.png", Icon::Bomb},      {"find.png", Icon::Magnifier},
        {"reflesh.png", Icon::Refresh}, {"time.png", Icon::Stopwatch}, {"coin.png", Icon::Coin}};
    for (auto [n, i] : awards) ctx.sink.png(n, icon(ctx, i, 48));
    // Count badges: red for a number to collect, green tick once collected.
    {
        Canvas c(38, 38);
        ctx.ui.badge(c, 19, 19, 17, pal["red"]);
        ctx.sink.png("start_0.png", c);
        Canvas d(38, 38);
        ctx.icons.draw(d, Icon::Check, 19, 19, 36);
        ctx.sink.png("DailyBonus_1.png", d);
    }
}

void DialogArt::buttons(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    // Round icon buttons on the lower edge of the panels, 150 apart.
    const struct {
        const char* name;
        Icon icon;
        const char* colour;
        int w, h;
    } list[] = {
        {"home_btn", Icon::Home, "blue", 112, 104},  {"restart_btn", Icon::Restart, "orange", 112, 104},
        {"next_btn", Icon::Next, "green", 112, 104}, {"help_btn", Icon::Question, "purple", 112, 104},
        {"play_btn", Icon::Play, "green", 160, 110}, {"ensure_btn", Icon::Check, "green", 160, 72},
        {"exit_btn", Icon::Close, "red", 60, 60},    {"get_data_btn", Icon::Download, "blue", 130, 64},
        {"sound", Icon::SoundOn, "orange", 96, 96},  {"bonus_btn", Icon::Gift, "purple", 96, 96}};
    for (const auto& b : list) {
        for (int s = 0; s < 2; ++s) {
            Canvas c(b.w, b.h);
            Box f;
            if (b.w == b.h || std::abs(b.w - b.h) < 12)
                f = ctx.ui.roundButton(c, b.w / 2.0, b.h / 2.0 - 1, std::min(b.w, b.h) / 2.0 - 5,
                                       pal[b.colour], s);
            else
                f = ctx.ui.button(c, {4, 4, b.w - 8.0, b.h - 10.0}, (b.h - 10) * 0.42, pal[b.colour], s);
            Icon ic = b.icon;
            if (std::string(b.name) == "sound" && s == 1) ic = Icon::SoundOff;
            if (ic == Icon::Check) {
                // A plain white tick on the OK button.
                cairo_t* cr = c.cr();
                cairo_move_to(cr, f.cx() - 16, f.cy());
                cairo_line_to(cr, f.cx() - 4, f.cy() + 11);
                cairo_line_to(cr, f.cx() + 18, f.cy() - 12);
                c.stroke(hex(0x3a1e0c, 0.45), 12, true);
                c.stroke(hex(0xffffff), 8);
            } else {
                ctx.icons.draw(c, ic, f.cx(), f.cy(), std::min(f.w, f.h) * 0.8);
            }
            std::string name = std::string(b.name) + "_" + std::to_string(s) + ".png";
            // Both sound pictures show the normal look: "_0" is sound on, "_1" sound off.
            if (std::string(b.name) == "sound") {
                Canvas on(b.w, b.h);
                Box g = ctx.ui.roundButton(on, b.w / 2.0, b.h / 2.0 - 1, b.w / 2.0 - 5,
                                           s == 0 ? pal["orange"] : pal["gray"], kNormal);
                ctx.icons.draw(on, ic, g.cx(), g.cy(), g.w * 0.8);
                ctx.sink.png(name, on);
                continue;
            }
            ctx.sink.png(name, c);
        }
    }
}

void DialogArt::dailyBonus(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    // Panel 540 x 640: day cards at centre + 80 and - 40, the title emblem at + 280, the texts at
    // 540 and 110 from the bottom, the collect button on the lower edge, close at the upper right.
    {
        Canvas c(540, 640);
        ctx.ui.panel(c, {10, 24, 520, 600}, 40, PanelStyle::Sky);
        ctx.sink.png("dialog_bg_2.png", c);
    }
    {
        Canvas c(300, 100);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, 150, 58);
        for (int i = 0; i < 16; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, 60, i * M_PI / 8, i * M_PI / 8 + M_PI / 16);
            cairo_close_path(cr);
        }
        cairo_restore(cr);
        c.fill(withAlpha(pal["gold_light"], 0.7));
        ctx.icons.draw(c, Icon::Gift, 150, 52, 82);
        for (auto [x, y] : {std::pair{70.0, 30.0}, {230.0, 36.0}, {90.0, 80.0}, {212.0, 82.0}}) {
            c.star(x, y, 8, 2.5, 4, 0);
            c.fill(hex(0xffffff));
        }
        ctx.sink.png("DailyBonus_0.png", c);
    }
    // Day cards, 100 apart: "_0" reached, "_1" still ahead (greyed, locked).
    for (int d = 1; d <= 7; ++d) {
        for (int s = 0; s < 2; ++s) {
            Canvas c(90, 110);
            Rgba base = s == 0 ? pal["panel_top"] : UiPainter::greyed(pal["panel_top"]);
            c.shadow([&]() { c.roundedRect(4, 6, 82, 100, 14); }, 0, 3, 5, hex(0x000000, 0.3));
            c.roundedRect(4, 4, 82, 102, 14);
            c.fill(s == 0 ? pal["orange_dark"] : pal["gray_dark"]);
            c.roundedRect(6.5, 6.5, 77, 97, 12);
            c.fillVertical(lighter(base, 0.3), base, 6, 104);
            c.roundedRect(6.5, 6.5, 77, 24, 11);
            c.fill(s == 0 ? pal["orange"] : pal["gray"]);
            // Coins grow with the day.
            int coins = std::min(3, (d + 2) / 3) + (d == 7 ? 1 : 0);
            for (int k = 0; k < coins; ++k)
                ctx.icons.draw(c, Icon::Coin, 45 - (coins - 1) * 7 + k * 14, 62 - k * 4, 34);
            if (s == 1) {
                c.roundedRect(4, 4, 82, 102, 14);
                c.fill(hex(0x6a6a6a, 0.25));
                ctx.icons.draw(c, Icon::Lock, 68, 44, 26);
            }
            ctx.sink.png(std::to_string(d) + "day_" + std::to_string(s) + ".png", c);
        }
    }
}

Canvas DialogArt::finger(const ArtContext& ctx, bool pressed) {
    // A pointing hand whose fingertip is the picture's top-left corner.
    Canvas c(80, 96);
    cairo_t* cr = c.cr();
    double push = pressed ? 4 : 0;
    cairo_save(cr);
    cairo_translate(cr, 4 + push, 4 + push);
    cairo_rotate(cr, -0.55);
    auto hand = [&]() {
        // Index finger pointing up, the fist below.
        c.roundedRect(-7, 0, 15, 52, 7.5);
        c.roundedRect(-9, 40, 44, 44, 16);
        c.roundedRect(6, 34, 13, 24, 6.5);
        c.roundedRect(18, 38, 13, 22, 6.5);
    };
    c.shadow(hand, 3, 4, 5, hex(0x000000, 0.35));
    hand();
    c.stroke(ctx.pal["outline"], 5, true);
    c.fillVertical(hex(0xffe7d0), hex(0xf3b98c), 0, 84);
    c.roundedRect(-3.5, 4, 8, 10, 4);
    c.fill(hex(0xffffff, 0.7));
    cairo_move_to(cr, 8, 50);
    cairo_line_to(cr, 8, 60);
    cairo_move_to(cr, 19, 52);
    cairo_line_to(cr, 19, 62);
    c.stroke(withAlpha(ctx.pal["outline"], 0.5), 2);
    // Cuff.
    c.roundedRect(-11, 78, 48, 14, 6);
    c.stroke(ctx.pal["outline"], 4, true);
    c.fill(ctx.pal["blue"]);
    cairo_restore(cr);
    if (pressed) {
        for (int k = 0; k < 3; ++k) {
            double a = M_PI + 0.5 + k * 0.55;
            cairo_move_to(cr, 2 + std::cos(a) * -6, 2 + std::sin(a) * -6);
            cairo_line_to(cr, 2 + std::cos(a) * -16, 2 + std::sin(a) * -16);
        }
        c.stroke(ctx.pal["gold"], 3);
    }
    return c;
}

void DialogArt::guide(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    ctx.sink.png("finger_0.png", finger(ctx, false));
    ctx.sink.png("finger_1.png", finger(ctx, true));
    // Guide box: a guide creature on the left, the text wraps at 270 from x = 210, the continue
    // button sits at (440, 50) from the lower left.
    {
        Canvas c(500, 230);
        cairo_t* cr = c.cr();
        ctx.ui.panel(c, {6, 14, 488, 206}, 30, PanelStyle::Cream);
        // The creature peeks in from the left.
        double bx = 104, by = 128;
        c.shadow([&]() { c.circle(bx, by, 62); }, 0, 4, 8, hex(0x000000, 0.25));
        c.circle(bx, by, 62);
        c.stroke(pal["outline"], 4, true);
        c.fillRadial(hex(0xb2f0dc), hex(0x2f9e86), bx - 20, by - 25, 90);
        c.ellipse(bx, by + 26, 34, 22);
        c.fill(hex(0xffffff, 0.4));
        for (int k = 0; k < 2; ++k) {
            double ex = bx - 18 + k * 36, ey = by - 8;
            c.ellipse(ex, ey, 11, 14);
            c.fill(hex(0xffffff), true);
            c.stroke(pal["outline"], 3);
            c.circle(ex + 2, ey + 2, 6);
            c.fill(pal["outline"]);
            c.circle(ex + 4, ey - 1, 2.2);
            c.fill(hex(0xffffff));
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, bx, by + 16, 13, 0.2, M_PI - 0.2);
        c.stroke(pal["outline"], 3.5);
        for (int k = -1; k <= 1; k += 2) {
            c.ellipse(bx + k * 38, by + 14, 8, 5);
            c.fill(withAlpha(pal["pink"], 0.6));
        }
        cairo_move_to(cr, bx, by - 62);
        cairo_curve_to(cr, bx, by - 76, bx + 8, by - 84, bx + 12, by - 90);
        c.stroke(pal["outline"], 6, true);
        c.stroke(pal["leaf"], 3);
        for (int k = -1; k <= 1; k += 2) {
            cairo_save(cr);
            cairo_translate(cr, bx + 12, by - 90);
            cairo_rotate(cr, k < 0 ? M_PI + 0.5 : -0.5);
            c.ellipse(12, 0, 13, 6);
            cairo_restore(cr);
            c.stroke(pal["outline"], 3, true);
            c.fill(pal["leaf_light"]);
        }
        // Text area, with a margin to the panel's right edge and room for the button below it.
        ctx.ui.inset(c, {196, 24, 270, 120}, 18, pal["panel_top"], 0.9);
        ctx.sink.png("new_player_0.png", c);
    }
    {
        // The four items in a row, for the step that introduces them.
        Canvas c(300, 110);
        ctx.ui.inset(c, {4, 14, 292, 82}, 30, pal["panel_top"], 0.95);
        const Icon items[] = {Icon::Bomb, Icon::Magnifier, Icon::Refresh, Icon::Stopwatch};
        for (int i = 0; i < 4; ++i) ctx.icons.draw(c, items[i], 44 + i * 71, 55, 60);
        ctx.sink.png("new_player_1.png", c);
        Canvas card(380, 260);
        ctx.ui.panel(card, {8, 10, 364, 238}, 32, PanelStyle::Sky);
        for (auto [x, y] : {std::pair{40.0, 40.0}, {340.0, 40.0}, {40.0, 218.0}, {340.0, 218.0}})
            ctx.icons.star(card, x, y, 14, pal["gold_light"], pal["gold_dark"], 1.5);
        ctx.sink.png("new_player_2.png", card);
    }
    {
        // Path pieces: a stretchable glowing bar (its height becomes the run's length) and the joints.
        Canvas bar(24, 40);
        bar.roundedRect(4, 0, 16, 40, 8);
        bar.fill(withAlpha(pal["orange"], 0.9));
        bar.roundedRect(8, 0, 8, 40, 4);
        bar.fillVertical(hex(0xffffff), pal["gold_light"], 0, 40);
        ctx.sink.png("line1.png", bar);
        Canvas dot(34, 34);
        dot.circle(17, 17, 15);
        dot.stroke(pal["orange_dark"], 3, true);
        dot.fillRadial(hex(0xffffff), pal["gold"], 13, 13, 18);
        dot.star(17, 17, 8, 3, 4, 0);
        dot.fill(hex(0xffffff));
        ctx.sink.png("line2.png", dot);
        // The guide's highlight around a cell it points at: a warm glow outside a bright rim, the
        // middle clear. Nine-sliced by thirds, the rim 16 pixels in from the edge.
        Canvas rim(96, 96);
        auto edge = [&]() { rim.roundedRect(16, 16, 64, 64, 6); };
        for (int i = 0; i < 3; ++i) rim.shadow(edge, 0, 0, 6, pal["gold_light"], 14);
        rim.shadow(edge, 0, 0, 2, hex(0xffffff), 6);
        cairo_set_operator(rim.cr(), CAIRO_OPERATOR_CLEAR);
        rim.roundedRect(18, 18, 60, 60, 5);
        cairo_fill(rim.cr());
        cairo_set_operator(rim.cr(), CAIRO_OPERATOR_OVER);
        edge();
        rim.stroke(hex(0xffffff), 4);
        rim.roundedRect(13, 13, 70, 70, 9);
        rim.stroke(pal["gold"], 2);
        ctx.sink.png("guide_rim.png", rim);
    }
}

} // namespace assetgen
