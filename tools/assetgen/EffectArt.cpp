/*
 * Renders animated effects as numbered PNG frames, plus one still picture of a shell shard.
 * build() turns each frame index into a time from 0 to 1 and hands it to a drawing method, which
 * returns a canvas of its own that goes straight to the sink. A frame depends only on that time
 * and the palette: nothing is carried from one frame to the next, and where random numbers are
 * used the generator is seeded afresh for each frame. Effects that play once run up to exactly 1,
 * where they have faded out, while looping ones stop one step short of 1.
 */
#include "EffectArt.h"

#include "Lcg.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {
namespace {

// The index is written without zero padding, so frame 3 of "Hit" becomes "Hit_3.png" and a plain
// sort by name puts frame 10 before frame 2.
std::string frameName(const char* base, int i) {
    return std::string(base) + "_" + std::to_string(i) + ".png";
}

// Quadratic ease-out: fast at first, slowing to a stop. It keeps 0 and 1 fixed and turns 0.5 into
// 0.75, so effects cover three quarters of their spread in the first half.
double ease(double t) {
    return 1 - (1 - t) * (1 - t);
}

// A four-pointed star with a white core. The core takes its opacity from the star's colour, so
// callers fade both through one alpha.
void sparkle(const Canvas& c, double x, double y, double r, double rot, const Rgba& col) {
    // Callers shrink their sparkles with time, down to a radius of 0 at t = 1, so the tiny ones
    // are dropped here.
    if (r <= 0.3) return;
    c.star(x, y, r, r * 0.3, 4, rot);
    c.fill(col);
    c.circle(x, y, r * 0.35);
    c.fill(hex(0xffffff, col.a));
}

} // namespace

void EffectArt::build(const ArtContext& ctx) {
    // A shard of a cracked shell: the board throws a handful of them off a tile whose shell breaks.
    {
        Canvas c(26, 22);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 3, 8);
        cairo_line_to(cr, 12, 2);
        cairo_line_to(cr, 23, 6);
        cairo_line_to(cr, 20, 15);
        cairo_line_to(cr, 9, 20);
        cairo_close_path(cr);
        // The outline is stroked first and its path kept for the fill. The fill then covers the
        // inner half of the 2.4 wide line, leaving 1.2 showing outside the shape.
        c.stroke(ctx.pal["outline"], 2.4, true);
        c.fillVertical(lighter(ctx.pal["shell"], 0.3), darker(ctx.pal["shell"], 0.2), 2, 20);
        cairo_move_to(cr, 8, 9);
        cairo_line_to(cr, 16, 7);
        c.stroke(hex(0xffffff, 0.5), 1.6);
        ctx.sink.png("shell_shard.png", c);
    }
    // Board effects (action1): removal 14 frames, hint ring 32 (looping), hit 12, bomb 11, ice 14.
    for (int i = 0; i < 14; ++i) ctx.sink.frame("action1", frameName("lk", i), removal(ctx, i / 13.0));
    // Looping effects divide by the frame count, not by the count less one. The last phase here is
    // 31/32; a frame at phase 1 would bring the sparkles back to where frame 0 has them and the
    // loop would pause there.
    for (int i = 0; i < 32; ++i)
        ctx.sink.frame("action1", frameName("Star_Circle", i), hintRing(ctx, i / 32.0));
    for (int i = 0; i < 12; ++i) ctx.sink.frame("action1", frameName("Hit", i), hit(ctx, i / 11.0));
    for (int i = 0; i < 11; ++i) ctx.sink.frame("action1", frameName("bomb", i), blast(ctx, i / 10.0));
    for (int i = 0; i < 14; ++i)
        ctx.sink.frame("action1", frameName("IceDebris", i), iceDebris(ctx, i / 13.0));
    // Creature (action2) walks a loop of 19 frames; star bursts are frames 3 to 12.
    for (int i = 0; i < 19; ++i) ctx.sink.frame("action2", frameName("monster", i), creature(ctx, i / 19.0));
    // The file names keep the numbers 3 to 12, while the time is shifted to start at 0: frame 3
    // gives t = 0 and frame 12 gives t = 1.
    for (int i = 3; i <= 12; ++i)
        ctx.sink.frame("action2", frameName("Victory", i), victory(ctx, (i - 3) / 9.0));
    // Level-map markers (action3): ring 8 frames and arrow 12 frames, both looping.
    for (int i = 0; i < 8; ++i) ctx.sink.frame("action3", frameName("Guide", i), marker(ctx, i / 8.0));
    for (int i = 0; i < 12; ++i)
        ctx.sink.frame("action3", frameName("start_a", i), startArrow(ctx, i / 12.0));
}

Canvas EffectArt::removal(const ArtContext& ctx, double t) {
    // The tile flashes white, shrinks away and throws sparkles outwards.
    Canvas c(100, 100);
    double cx = 50, cy = 50, e = ease(t);
    // k is the tile's scale, from 1 down to 0.15. The exponent below 1 holds the opacity up for
    // longer than a straight fade: at t = 0.5 it is still about 0.66.
    double k = 1 - e * 0.85, a = std::pow(1 - t, 0.6);
    if (k > 0.05) {
        c.roundedRect(cx - 30 * k, cy - 35 * k, 60 * k, 70 * k, 11 * k);
        c.fillRadial(hex(0xffffff, a), withAlpha(ctx.pal["gold_light"], a * 0.9), cx, cy, 40 * k);
    }
    c.circle(cx, cy, 14 + 34 * e);
    c.stroke(withAlpha(ctx.pal["gold_light"], a * 0.9), std::max(0.5, 7 * (1 - t)));
    for (int i = 0; i < 8; ++i) {
        // The sparkles shrink as they travel, which keeps them inside the picture: at t = 0.5 they
        // are 37 from the centre with a radius of 6, and the edge is at 50.
        double ang = i * M_PI / 4 + 0.3, r = 10 + 36 * e;
        sparkle(c, cx + std::cos(ang) * r, cy + std::sin(ang) * r, 8 * (1 - t * t), t * 2,
                withAlpha(i % 2 ? ctx.pal["gold_light"] : hex(0xffffff), a));
    }
    return c;
}

Canvas EffectArt::hintRing(const ArtContext& ctx, double phase) {
    // A bold golden ring hugging the tile, glowing in and out; two sparkles chase each other round.
    Canvas c(96, 104);
    // Runs between 0 and 1 with two glows per loop, the first peak falling on frame 4, where the
    // phase is 0.125.
    double pulse = 0.5 + 0.5 * std::sin(phase * 2 * M_PI * 2);
    Box r{12, 10, 72, 84};
    // Four strokes from wide to narrow build the ring: glow, dark outline, gold, white highlight.
    // Their order matters, since each leaves only the edges of the one below visible, and the path
    // is laid again before each stroke.
    c.roundedRect(r.x - 3, r.y - 3, r.w + 6, r.h + 6, 17);
    c.stroke(withAlpha(ctx.pal["gold_light"], 0.45 + 0.45 * pulse), 12 + 4 * pulse);
    c.roundedRect(r.x, r.y, r.w, r.h, 14);
    c.stroke(ctx.pal["outline"], 8);
    c.roundedRect(r.x, r.y, r.w, r.h, 14);
    c.stroke(lighter(ctx.pal["gold"], 0.2 * pulse), 5);
    c.roundedRect(r.x, r.y, r.w, r.h, 14);
    c.stroke(hex(0xffffff, 0.7 + 0.3 * pulse), 1.5);
    // Sparkles travel along the ring's perimeter.
    double per = 2 * (r.w + r.h);
    for (int k = 0; k < 2; ++k) {
        // Distance along the perimeter, clockwise from the top left corner. The half-loop offset
        // keeps the two sparkles opposite each other. With a perimeter of 312, phase 0.25 puts the
        // first at 78, which is 6 down the right edge, and the second at 234, which is 6 up the
        // left edge.
        double d = std::fmod(phase + k * 0.5, 1.0) * per, x, y;
        // The tests run in order of distance, so each branch may rely on the earlier ones having
        // failed. The walk follows the straight box and ignores its rounded corners.
        if (d < r.w) {
            x = r.x + d;
            y = r.y;
        } else if (d < r.w + r.h) {
            x = r.x + r.w;
            y = r.y + d - r.w;
        } else if (d < 2 * r.w + r.h) {
            x = r.x + r.w - (d - r.w - r.h);
            y = r.y + r.h;
        } else {
            x = r.x;
            y = r.y + r.h - (d - 2 * r.w - r.h);
        }
        c.circle(x, y, 9);
        c.fillRadial(hex(0xffffff, 0.9), hex(0xffffff, 0.0), x, y, 9);
        sparkle(c, x, y, 8, phase * 6, hex(0xffffff));
    }
    return c;
}

Canvas EffectArt::hit(const ArtContext& ctx, double t) {
    Canvas c(110, 110);
    cairo_t* cr = c.cr();
    double cx = 55, cy = 55, e = ease(t), a = 1 - t * t * t;
    // Rays.
    for (int i = 0; i < 10; ++i) {
        // Both ends of a ray move outwards at nearly the same rate, so it flies off as a dash that
        // grows only from 14 to 16 long. The outer end stops at 54, just inside the canvas
        // half-width of 55.
        double ang = i * M_PI / 5 + 0.2, r0 = 8 + 30 * e, r1 = 22 + 32 * e;
        cairo_move_to(cr, cx + std::cos(ang) * r0, cy + std::sin(ang) * r0);
        cairo_line_to(cr, cx + std::cos(ang) * r1, cy + std::sin(ang) * r1);
    }
    c.stroke(withAlpha(ctx.pal["gold_light"], a), std::max(0.5, 6 * (1 - t)));
    // The flash swells to a radius of 26 at t = 0.3, then shrinks to a fifth of that, 5.2, at the
    // end. It is 0 on the first frame, hence the floor of 1 where it is used.
    double fr = 26 * (t < 0.3 ? t / 0.3 : 1 - (t - 0.3) / 0.7 * 0.8);
    c.circle(cx, cy, std::max(1.0, fr));
    c.fillRadial(hex(0xffffff, a), withAlpha(ctx.pal["orange"], 0.0), cx, cy, std::max(1.0, fr));
    c.star(cx, cy, 30 * (1 - t * 0.6), 8 * (1 - t * 0.6), 4, t * 1.5);
    c.fill(hex(0xffffff, a * 0.9));
    return c;
}

Canvas EffectArt::blast(const ArtContext& ctx, double t) {
    Canvas c(140, 140);
    double cx = 70, cy = 70, e = ease(t);
    // The fixed seed gives every frame the same draws, so each puff keeps its direction and base
    // size and only time moves it. Each puff takes two draws; adding or reordering one changes the
    // look of the puffs.
    Lcg rnd{17};
    // Smoke puffs linger after the fire.
    for (int i = 0; i < 8; ++i) {
        double ang = i * M_PI / 4 + rnd.next(), r = 20 + 36 * e;
        double pr = (8 + 10 * rnd.next()) * (0.4 + e);
        // Smoke opacity climbs to 0.6 at t = 0.2 and then falls evenly to 0, passing 0.3 at t =
        // 0.6.
        double a = t < 0.2 ? t / 0.2 * 0.6 : 0.6 * (1 - (t - 0.2) / 0.8);
        c.circle(cx + std::cos(ang) * r, cy + std::sin(ang) * r - 8 * t, pr);
        c.fill(hex(0x8a8078, std::max(0.0, a)));
    }
    // The fireball reaches its full radius of 62 at t = 0.625, but starts to fade at t = 0.5, so
    // it is still growing as it thins out.
    double fr = 12 + 50 * std::min(1.0, t * 1.6);
    double fa = t < 0.5 ? 1.0 : std::max(0.0, 1 - (t - 0.5) * 2);
    c.circle(cx, cy, fr);
    // Built with cairo directly because the fire needs four colour stops. The last one is fully
    // transparent, so the ball has no hard rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, fr);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, fa);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.85, 0.2, fa);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 0.45, 0.1, fa * 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.2, 0.1, 0);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    // The context holds its own reference to the pattern, so this releases only the one obtained
    // on creation.
    cairo_pattern_destroy(p);
    // Sparks.
    for (int i = 0; i < 12; ++i) {
        double ang = i * M_PI / 6 + 0.15, r = 16 + 54 * e;
        sparkle(c, cx + std::cos(ang) * r, cy + std::sin(ang) * r, 6 * (1 - t), 0.4,
                withAlpha(ctx.pal["gold_light"], fa));
    }
    return c;
}

Canvas EffectArt::iceDebris(const ArtContext& ctx, double t) {
    Canvas c(130, 130);
    cairo_t* cr = c.cr();
    // The burst starts a little above the middle of the canvas to leave room for the fall. Opacity
    // stays full until t = 0.7, then drops to 0.
    double cx = 65, cy = 58, a = t < 0.7 ? 1.0 : std::max(0.0, 1 - (t - 0.7) / 0.3);
    if (t < 0.3) {
        double fr = 30 + 20 * t / 0.3;
        c.roundedRect(cx - fr * 0.8, cy - fr, fr * 1.6, fr * 2, 10);
        c.fill(hex(0xffffff, 0.7 * (1 - t / 0.3)));
    }
    // Seeded per frame so that a shard keeps its direction, speed, size and spin throughout the
    // animation. Each shard uses five draws, so an extra one would alter every shard after it.
    Lcg rnd{29};
    for (int i = 0; i < 12; ++i) {
        double ang = i * 2 * M_PI / 12 + rnd.next() * 0.4, speed = 30 + rnd.next() * 28;
        double x = cx + std::cos(ang) * speed * t * 1.4;
        double y = cy + std::sin(ang) * speed * t * 1.1 + 55 * t * t; // falls under gravity
        // The draws in a fixed order (the one x86-64 builds used): a sum's operands are evaluated in an
        // order of the compiler's.
        double s = 6 + rnd.next() * 7, turn = rnd.next() * 6, rot = turn + t * (rnd.next() * 8 - 4);
        // The shard is drawn around its own origin, and the transform stays on until after the
        // fill, so the gradient from -s to s turns with the shard.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rot);
        cairo_move_to(cr, 0, -s);
        cairo_line_to(cr, s * 0.7, s * 0.6);
        cairo_line_to(cr, -s * 0.8, s * 0.4);
        cairo_close_path(cr);
        c.stroke(withAlpha(ctx.pal["blue_dark"], a * 0.8), 1.6, true);
        c.fillVertical(withAlpha(hex(0xffffff), a), withAlpha(ctx.pal["ice"], a), -s, s);
        cairo_restore(cr);
    }
    for (int i = 0; i < 5; ++i) {
        double ang = i * 1.3 + 0.5, r = 10 + 40 * t;
        sparkle(c, cx + std::cos(ang) * r, cy + std::sin(ang) * r * 0.8, 5 * (1 - t), 0, hex(0xffffff, a));
    }
    return c;
}

Canvas EffectArt::victory(const ArtContext& ctx, double t) {
    Canvas c(150, 150);
    cairo_t* cr = c.cr();
    // The fourth power keeps the burst bright for most of its run: opacity is still about 0.94 at
    // t = 0.5.
    double cx = 75, cy = 75, e = ease(t), a = 1 - std::pow(t, 4);
    for (int i = 0; i < 12; ++i) {
        double ang = i * M_PI / 6 + t * 0.6;
        // Starting at the centre makes cairo join it to the arc with a line, which gives a wedge
        // 0.18 radians wide. All twelve wedges gather in one path and are filled together.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, 30 + 42 * e, ang - 0.09, ang + 0.09);
        cairo_close_path(cr);
    }
    c.fill(withAlpha(ctx.pal["gold_light"], a * 0.55));
    c.circle(cx, cy, 20 + 48 * e);
    c.stroke(withAlpha(hex(0xffffff), a * 0.9), std::max(0.5, 5 * (1 - t)));
    for (int i = 0; i < 8; ++i) {
        double ang = i * M_PI / 4, r = 24 + 46 * e;
        sparkle(c, cx + std::cos(ang) * r, cy + std::sin(ang) * r, 9 * (1 - t), t * 3,
                withAlpha(i % 2 ? ctx.pal["gold_light"] : hex(0xffffff), a));
    }
    return c;
}

Canvas EffectArt::marker(const ArtContext& ctx, double phase) {
    // A pulsing ring around the level button the player has reached.
    Canvas c(120, 120);
    double s = std::sin(phase * 2 * M_PI);
    // The radius swings between 38 and 50 once per loop, widest on frame 2 and narrowest on frame
    // 6. The glow brightens as the ring widens.
    double r = 44 + 6 * s;
    c.circle(60, 60, r + 6);
    c.stroke(withAlpha(ctx.pal["gold_light"], 0.35 + 0.15 * s), 12);
    c.circle(60, 60, r);
    c.stroke(withAlpha(hex(0xffffff), 0.85), 4);
    for (int i = 0; i < 4; ++i) {
        // One full turn per loop with the sparkles a quarter turn apart, so their positions at
        // phase 1 match those at phase 0.
        double ang = phase * 2 * M_PI + i * M_PI / 2;
        sparkle(c, 60 + std::cos(ang) * r, 60 + std::sin(ang) * r, 7, phase * 4, hex(0xffffff));
    }
    return c;
}

Canvas EffectArt::startArrow(const ArtContext& ctx, double phase) {
    // A bouncing arrow over the frontier level; the lower 56 pixels stay empty so that it floats
    // above the button's stars when anchored at its bottom.
    Canvas c(80, 150);
    cairo_t* cr = c.cr();
    // One bounce per loop, from 0 up to 16 on frame 6 and back. The absolute sine gives a sharp
    // turn at the bottom, like a rebound.
    double bounce = std::abs(std::sin(phase * M_PI)) * 16;
    double tipY = 150 - 58 - bounce;
    // Lays the arrow's path upwards from its tip, so moving tipY moves the whole shape. The shadow
    // and the visible arrow share it and cannot drift apart.
    auto arrow = [&]() {
        cairo_move_to(c.cr(), 40, tipY);
        cairo_line_to(c.cr(), 66, tipY - 28);
        cairo_line_to(c.cr(), 52, tipY - 28);
        cairo_line_to(c.cr(), 52, tipY - 56);
        cairo_line_to(c.cr(), 28, tipY - 56);
        cairo_line_to(c.cr(), 28, tipY - 28);
        cairo_line_to(c.cr(), 14, tipY - 28);
        cairo_close_path(c.cr());
    };
    c.shadow(arrow, 0, 4, 5, hex(0x000000, 0.3));
    arrow();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Two strokes and a fill on one kept path. The fill hides the inner halves, leaving a white
    // rim of 1.75 with 1.75 of dark outline around it.
    c.stroke(ctx.pal["outline"], 7, true);
    c.stroke(hex(0xffffff), 3.5, true);
    c.fillVertical(ctx.pal["gold_light"], ctx.pal["orange"], tipY - 56, tipY);
    ctx.icons.star(c, 40, tipY - 70, 12, ctx.pal["gold_light"], ctx.pal["gold_dark"], 1.5);
    return c;
}

Canvas EffectArt::creature(const ArtContext& ctx, double phase) {
    // "Pip": a round seed creature with a sprout, hopping along to the right. Feet at the bottom edge.
    Canvas c(96, 110);
    cairo_t* cr = c.cr();
    const double ground = 110;
    double hop = std::abs(std::sin(phase * 2 * M_PI)); // two hops per loop
    double lift = hop * 10;
    // The body is 8 percent wider and flatter on the ground and round at the top of a hop.
    double squash = 1 + (1 - hop) * 0.08;
    // The centre height allows for the squash, so the underside stays close to the ground line
    // instead of lifting when the body flattens: by is 74.4 on landing and 62 at the top of a hop.
    double bx = 48, by = ground - 8 - 30 * (2 - squash) - lift;
    Rgba body = hex(0x6fd3b5), bodyDark = hex(0x2f9e86);
    // Feet.
    for (int k = -1; k <= 1; k += 2) {
        // The feet swing 4 to either side in opposite phase, one forward while the other is back.
        // They are drawn before the body, which covers their tops.
        double fx = bx + k * 13 + std::sin(phase * 4 * M_PI + (k > 0 ? M_PI : 0)) * 4;
        double fy = std::min(ground - 4, by + 28 + (k > 0 ? hop * 3 : 0));
        c.ellipse(fx, fy, 9, 5);
        c.stroke(ctx.pal["outline"], 3, true);
        c.fill(ctx.pal["orange"]);
    }
    // Sprout swaying on the head.
    double sway = std::sin(phase * 2 * M_PI) * 0.25;
    cairo_move_to(cr, bx, by - 28);
    cairo_curve_to(cr, bx, by - 36, bx + 4 + sway * 10, by - 40, bx + 6 + sway * 12, by - 44);
    c.stroke(ctx.pal["outline"], 5, true);
    c.stroke(ctx.pal["leaf"], 2.5);
    for (int k = -1; k <= 1; k += 2) {
        cairo_save(cr);
        // The leaves hinge on the stem's end point, so this offset must match the end of the curve
        // above.
        cairo_translate(cr, bx + 6 + sway * 12, by - 44);
        cairo_rotate(cr, (k < 0 ? M_PI + 0.5 : -0.5) + sway);
        c.ellipse(8, 0, 9, 4.5);
        // Restored before painting: cairo has already placed the path, so the leaf stays rotated
        // while the line width and the gradient follow the upright canvas.
        cairo_restore(cr);
        c.stroke(ctx.pal["outline"], 2.5, true);
        c.fillVertical(ctx.pal["leaf_light"], ctx.pal["leaf"], by - 52, by - 38);
    }
    // Body.
    cairo_save(cr);
    cairo_translate(cr, bx, by);
    // Width and height factors add up to 2, so the body widens by as much as it flattens. The face
    // is drawn after the restore and moves with the body without being squashed.
    cairo_scale(cr, squash, 2 - squash);
    c.shadow([&]() { c.circle(0, 0, 29); }, 0, 3, 5, hex(0x000000, 0.25));
    c.circle(0, 0, 29);
    c.stroke(ctx.pal["outline"], 3.5, true);
    c.fillRadial(lighter(body, 0.45), bodyDark, -9, -12, 40);
    c.ellipse(2, 12, 16, 11);
    c.fill(hex(0xffffff, 0.45));
    cairo_restore(cr);
    // Face looking right.
    bool blink = phase > 0.55 && phase < 0.62;
    for (int k = 0; k < 2; ++k) {
        double ex = bx + 4 + k * 15, ey = by - 6;
        if (blink) {
            cairo_move_to(cr, ex - 5, ey);
            cairo_line_to(cr, ex + 5, ey);
            c.stroke(ctx.pal["outline"], 2.5);
            continue;
        }
        c.ellipse(ex, ey, 6, 7.5);
        c.fill(hex(0xffffff), true);
        c.stroke(ctx.pal["outline"], 2);
        c.circle(ex + 2, ey + 1, 3.4);
        c.fill(ctx.pal["outline"]);
        c.circle(ex + 3, ey - 0.5, 1.2);
        c.fill(hex(0xffffff));
    }
    c.ellipse(bx + 26, by + 4, 4, 2.5);
    c.fill(withAlpha(ctx.pal["pink"], 0.7));
    // Starts the mouth as a separate piece, since cairo_arc draws a line from the current point if
    // there is one. The arc passes through the bottom of its circle and ends higher on the right,
    // giving a slightly lopsided smile.
    cairo_new_sub_path(cr);
    cairo_arc(cr, bx + 15, by + 6, 5, 0.2, M_PI - 0.6);
    c.stroke(ctx.pal["outline"], 2.2);
    return c;
}

} // namespace assetgen
