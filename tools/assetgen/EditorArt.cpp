#include "EditorArt.h"

#include <cmath>

namespace assetgen {

// The box passed to ui.button leaves 3 pixels free at the left, right and top and 5 below; a 120
// by 58 button gets a box of 114 by 50 with corner radius 17.5. Icon and caption are placed from
// the box that ui.button returns, not from the canvas. The icon argument is ignored unless
// withIcon is set.
Canvas EditorArt::textButton(const ArtContext& ctx, int w, int h, const char* text, const Rgba& base,
                             int state, Icon icon, bool withIcon) {
    Canvas c(w, h);
    Box f = ctx.ui.button(c, {3, 3, w - 6.0, h - 8.0}, (h - 8) * 0.35, base, state);
    double tx = f.cx();
    // The icon sits in a square at the left end, as wide as the box is high, and the caption is
    // centred on the rest. For a box of 114 by 50 at x 3 that centre is 3 + 50 + 32 = 85.
    if (withIcon) {
        ctx.icons.draw(c, icon, f.x + f.h * 0.5 + 2, f.cy(), f.h * 0.8);
        tx = f.x + f.h + (f.w - f.h) / 2;
    }
    TextStyle st;
    st.size = f.h * 0.38;
    st.top = hex(0xffffff);
    st.bottom = hex(0xfff5d8);
    st.outline = darker(base, 0.55);
    st.outlineWidth = 2;
    st.lineSpacing = 1.05;
    st.bold = 0.4;
    ctx.text.draw(c, text, tx, f.cy(), st, withIcon ? f.w - f.h - 4 : f.w - 8, f.h - 4);
    return c;
}

void EditorArt::build(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    {
        // Blueprint paper, anchored at the bottom centre and shown at opacity 150.
        Canvas c(720, 960);
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, 720, 960);
        c.fillVertical(hex(0xdcefff), hex(0xb9dcf7), 0, 960);
        for (int x = 0; x <= 720; x += 16) {
            cairo_move_to(cr, x + 0.5, 0);
            cairo_line_to(cr, x + 0.5, 960);
        }
        for (int y = 0; y <= 960; y += 16) {
            cairo_move_to(cr, 0, y + 0.5);
            cairo_line_to(cr, 720, y + 0.5);
        }
        c.stroke(hex(0xffffff, 0.45), 1);
        for (int x = 0; x <= 720; x += 80) {
            cairo_move_to(cr, x + 0.5, 0);
            cairo_line_to(cr, x + 0.5, 960);
        }
        for (int y = 0; y <= 960; y += 80) {
            cairo_move_to(cr, 0, y + 0.5);
            cairo_line_to(cr, 720, y + 0.5);
        }
        c.stroke(hex(0xffffff, 0.8), 1.5);
        ctx.sink.jpg("tools/bg.jpg", c);
    }
    {
        // An editable cell, one board cell in size; white so that the touch tint shows clearly.
        Canvas c(64, 81);
        cairo_t* cr = c.cr();
        c.roundedRect(3, 3, 58, 75, 9);
        c.fill(hex(0xffffff, 0.85), true);
        double dash[] = {5, 4};
        cairo_set_dash(cr, dash, 2, 0);
        c.stroke(pal["blue_dark"], 2);
        cairo_set_dash(cr, nullptr, 0, 0);
        c.circle(32, 40, 3);
        c.fill(withAlpha(pal["blue"], 0.5));
        ctx.sink.png("tools/gridbg.png", c);
    }
    {
        // Level list button, 116 rows apart and one fifth of the width across.
        Canvas c(110, 100);
        ctx.ui.button(c, {5, 4, 100, 90}, 20, pal["panel_top"], kNormal);
        c.roundedRect(20, 18, 70, 58, 14);
        c.fill(withAlpha(pal["panel_edge"], 0.25));
        ctx.sink.png("tools/bar_bg.png", c);
    }
    {
        // Header plaque; the level number is written on its middle, 40 below the screen top, and the
        // new-level badge hangs over its right half, so the caption stands on the left only.
        Canvas c(300, 64);
        ctx.ui.panel(c, {4, 2, 292, 58}, 20, PanelStyle::Wood);
        TextStyle st;
        st.size = 13;
        st.top = st.bottom = hex(0xfff3c4);
        st.outline = ctx.pal["outline"];
        st.outlineWidth = 1.5;
        ctx.text.draw(c, "LEVEL 当前关卡", 70, 31, st);
        ctx.sink.png("tools/dqgk.png", c);
    }
    {
        Canvas c(70, 36);
        ctx.ui.button(c, {2, 2, 66, 30}, 12, pal["red"], kNormal);
        TextStyle st;
        st.size = 17;
        st.top = hex(0xffffff);
        st.bottom = hex(0xfff0c0);
        st.outline = pal["red_dark"];
        st.outlineWidth = 2;
        ctx.text.draw(c, "NEW", 35, 15, st);
        ctx.sink.png("tools/new.png", c);
    }
    // Palette titles over the 68-wide palette columns.
    const std::pair<const char*, const char*> titles[] = {{"tools/zl.png", "Tiles\n种类"},
                                                          {"tools/jg.png", "Covers\n机关"}};
    for (auto [name, text] : titles) {
        Canvas c(68, 44);
        ctx.ui.panel(c, {2, 2, 64, 38}, 10, PanelStyle::Wood);
        TextStyle st;
        st.size = 14;
        st.top = st.bottom = hex(0xffffff);
        st.outline = ctx.pal["outline"];
        st.outlineWidth = 1.5;
        st.lineSpacing = 1.0;
        ctx.text.draw(c, text, 34, 21, st, 60, 36);
        ctx.sink.png(name, c);
    }
    // Command buttons of the board editor.
    const struct {
        const char* name;
        const char* text;
        const char* colour;
        Icon icon;
    } cmds[] = {{"tools/syg.png", "Prev\n上一关", "blue", Icon::ArrowLeft},
                {"tools/xyg.png", "Next\n下一关", "blue", Icon::ArrowRight},
                {"tools/reset.png", "Reset\n重置", "orange", Icon::Restart},
                {"tools/save.png", "Save\n保存", "green", Icon::Save},
                {"tools/home.png", "List\n关卡列表", "purple", Icon::Home}};
    for (const auto& b : cmds)
        ctx.sink.png(b.name, textButton(ctx, 120, 58, b.text, pal[b.colour], kNormal, b.icon, true));
    // Placement radio buttons: "_0" normal, "_1" selected.
    const std::pair<const char*, const char*> radios[] = {{"tools/guding", "Fixed\n固定"},
                                                          {"tools/rand", "Random\n随机"}};
    for (auto [name, text] : radios)
        for (int s = 0; s < 2; ++s) {
            Canvas c = textButton(ctx, 84, 52, text, s ? pal["green"] : pal["gray"], s ? kPressed : kNormal,
                                  Icon::Check, false);
            if (s) {
                c.circle(74, 10, 8);
                c.stroke(pal["outline"], 2, true);
                c.fill(pal["gold"]);
            }
            ctx.sink.png(std::string(name) + "_" + std::to_string(s) + ".png", c);
        }
    // Step arrows (one step per tap) and fast arrows (repeat while held).
    const struct {
        const char* name;
        Icon icon;
        const char* colour;
    } arrows[] = {{"tools/l_btn.png", Icon::ArrowLeft, "blue"},
                  {"tools/r_btn.png", Icon::ArrowRight, "blue"},
                  {"tools/l_btn_0.png", Icon::DoubleLeft, "orange"},
                  {"tools/r_btn_0.png", Icon::DoubleRight, "orange"}};
    for (const auto& a : arrows) {
        Canvas c(44, 34);
        Box f = ctx.ui.button(c, {2, 2, 40, 29}, 10, pal[a.colour], kNormal);
        ctx.icons.draw(c, a.icon, f.cx(), f.cy(), f.h * 0.95);
        ctx.sink.png(a.name, c);
    }
    {
        // Dialog panel: five summary lines from 80 to 360 below its top edge, buttons on its lower edge.
        Canvas c(500, 430);
        ctx.ui.panel(c, {6, 6, 488, 414}, 30, PanelStyle::Cream);
        ctx.sink.png("tools/tk_bg.png", c);
    }
    ctx.sink.png("tools/qd_btn.png",
                 textButton(ctx, 150, 62, "OK\n确定", pal["green"], kNormal, Icon::Check, false));
    {
        // A blank answer button: the editor writes the answer on it in the designer's language.
        Canvas c(150, 62);
        ctx.ui.button(c, {3, 3, 144, 56}, 16, pal["blue"], kNormal);
        ctx.sink.png("tools/blank_btn.png", c);
    }
    ctx.sink.png("tools/bj_btn.png",
                 textButton(ctx, 150, 62, "Edit\n继续编辑", pal["orange"], kNormal, Icon::Check, false));
}

} // namespace assetgen
