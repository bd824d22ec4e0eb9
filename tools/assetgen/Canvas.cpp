/*
 * Wraps a cairo image surface and its context, and adds colour helpers, path shapes, fills, blurs
 * and pixel export. Shape methods only append to the current path; a later fill or stroke paints
 * it and clears it unless told to preserve it, so several shapes can share one paint. Pixels are
 * stored with colour premultiplied by alpha, which the blur and fade code relies on and which the
 * export undoes. Code that touches the bytes directly flushes the surface first and marks it dirty
 * after writing.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {

Rgba hex(uint32_t rgb, double alpha) {
    // Bits above the low 24 are ignored. For 0x8fd8f5 red is 0x8f = 143, giving 143 / 255 = 0.56.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba lighter(const Rgba& c, double t) {
    // The target white takes the alpha of c, so only the colour moves and the opacity stays.
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darker(const Rgba& c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(const Rgba& c, double a) {
    return {c.r, c.g, c.b, a};
}

// Sizes below 1 are raised to 1, so a canvas has at least one pixel.
Canvas::Canvas(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// The source keeps its size but loses both pointers, so its destructor releases nothing and each
// surface has one owner.
Canvas::Canvas(Canvas&& o) noexcept
    : w_(o.w_), h_(o.h_), surface_(std::exchange(o.surface_, nullptr)), cr_(std::exchange(o.cr_, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& o) noexcept {
    if (this != &o) {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        w_ = o.w_;
        h_ = o.h_;
        surface_ = std::exchange(o.surface_, nullptr);
        cr_ = std::exchange(o.cr_, nullptr);
    }
    return *this;
}

void Canvas::roundedRect(double x, double y, double w, double h, double r) const {
    // The radius is limited to half the shorter side, so the corners cannot overlap: a 100 x 20
    // box asked for radius 30 gets 10 and becomes a pill.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Starting a new sub-path stops cairo_arc from joining this shape to the previous one. Between
    // the four arcs that same joining line is wanted, as it draws the straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) const {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) const {
    // A zero scale would put the cairo context into an error state, and later drawing on it would
    // be lost.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    // The path keeps its stretched shape after the restore, while a later stroke gets an even line
    // width instead of a scaled one.
    cairo_restore(cr_);
}

void Canvas::star(double cx, double cy, double ro, double ri, int points, double rotation) const {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? ro : ri;
        // Starts straight up and steps by half a point. With 4 points there are 8 corners 45
        // degrees apart, alternating between the outer and inner radius.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

void Canvas::setColor(const Rgba& c) const {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Canvas::fillVertical(const Rgba& top, const Rgba& bottom, double y0, double y1, bool preserve) const {
    // Outside y0 to y1 the nearer end colour continues, so the shape may be larger than the
    // gradient.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    if (preserve)
        cairo_fill_preserve(cr_);
    else
        cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::fillRadial(const Rgba& inner, const Rgba& outer, double cx, double cy, double r,
                        bool preserve) const {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(0.5, r));
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    if (preserve)
        cairo_fill_preserve(cr_);
    else
        cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::fill(const Rgba& c, bool preserve) const {
    setColor(c);
    if (preserve)
        cairo_fill_preserve(cr_);
    else
        cairo_fill(cr_);
}

void Canvas::stroke(const Rgba& c, double width, bool preserve) const {
    setColor(c);
    cairo_set_line_width(cr_, width);
    if (preserve)
        cairo_stroke_preserve(cr_);
    else
        cairo_stroke(cr_);
}

// Blurs one byte channel in place; step is the distance in bytes between neighbouring pixels.
// Three box passes over rows and columns come close to a Gaussian. Pixels outside the image count
// as 0, so content touching the border fades there.
void boxBlurChannel(uint8_t* data, int w, int h, int stride, int step, int radius) {
    if (radius <= 0) return;
    const int n = std::max(w, h);
    std::vector<int> line(n);
    const int div = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        // Rows.
        for (int y = 0; y < h; ++y) {
            uint8_t* row = data + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < w; ++x) line[x] = row[x * step];
            int sum = 0;
            // The window sum slides along, adding the entering pixel and dropping the leaving one,
            // so the cost does not grow with the radius. With radius 1, the values 0, 90, 0 become
            // 30, 30, 30. Reading from the copy in line keeps already blurred pixels out of the
            // sum.
            for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < w) ? line[x] : 0;
            for (int x = 0; x < w; ++x) {
                row[x * step] = static_cast<uint8_t>(sum / div);
                int add = x + radius + 1, sub = x - radius;
                sum += (add < w ? line[add] : 0) - (sub >= 0 ? line[sub] : 0);
            }
        }
        // Columns.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) line[y] = data[static_cast<std::size_t>(y) * stride + x * step];
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += (y >= 0 && y < h) ? line[y] : 0;
            for (int y = 0; y < h; ++y) {
                data[static_cast<std::size_t>(y) * stride + x * step] = static_cast<uint8_t>(sum / div);
                int add = y + radius + 1, sub = y - radius;
                sum += (add < h ? line[add] : 0) - (sub >= 0 ? line[sub] : 0);
            }
        }
    }
}

void Canvas::shadow(const std::function<void()>& path, double dx, double dy, double blur, const Rgba& color,
                    double strokeWidth) const {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w_, h_);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t mat;
    cairo_get_matrix(cr_, &mat);
    // The offset is added after the current transform, so dx and dy are device pixels whatever the
    // scale.
    mat.x0 += dx;
    mat.y0 += dy;
    cairo_set_matrix(m, &mat);
    cairo_set_fill_rule(m, cairo_get_fill_rule(cr_));
    // Build the path on the mask context by temporarily swapping contexts.
    cairo_t* saved = cr_;
    // Shape methods called by path now draw into the mask. A callback that uses a cairo_t fetched
    // before this point would draw on the real canvas instead.
    cr_ = m;
    cairo_new_path(m);
    path();
    cairo_set_source_rgba(m, 1, 1, 1, 1);
    if (strokeWidth > 0) {
        cairo_set_line_width(m, strokeWidth);
        cairo_set_line_join(m, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(m);
    }
    cairo_fill(m);
    cr_ = saved;
    cairo_destroy(m);
    cairo_surface_flush(mask);
    // The blur radius is half of blur, rounded: 6 gives 3, and anything below 1 gives 0, which
    // leaves the edge sharp.
    boxBlurChannel(cairo_image_surface_get_data(mask), w_, h_, cairo_image_surface_get_stride(mask), 1,
                   static_cast<int>(std::lround(blur / 2)));
    cairo_surface_mark_dirty(mask);
    cairo_save(cr_);
    // The mask was built in device pixels with the transform already applied, so applying it again
    // would misplace the shadow.
    cairo_identity_matrix(cr_);
    setColor(color);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
    // Any path the caller had pending is dropped here, so the shape itself has to be built after
    // the shadow.
    cairo_new_path(cr_);
}

void Canvas::blurAll(int radius) {
    cairo_surface_flush(surface_);
    uint8_t* d = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // Colour and alpha can be blurred separately because the colour is premultiplied: fully
    // transparent pixels add no colour of their own.
    for (int c = 0; c < 4; ++c) boxBlurChannel(d + c, w_, h_, stride, 4, radius);
    cairo_surface_mark_dirty(surface_);
}

void Canvas::drawCanvas(const Canvas& other, double x, double y, double scale, double alpha) const {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, other.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void Canvas::fade(double f) {
    cairo_surface_flush(surface_);
    uint8_t* d = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < h_; ++y) {
        uint8_t* row = d + static_cast<std::size_t>(y) * stride;
        // Scaling all four bytes keeps the colour matched to its alpha. Keep f within 0 to 1, as a
        // product above 255 does not fit the byte.
        for (int i = 0; i < w_ * 4; ++i) row[i] = static_cast<uint8_t>(std::lround(row[i] * f));
    }
    cairo_surface_mark_dirty(surface_);
}

// Returns tightly packed rows in R, G, B, A order with straight alpha, leaving out any row padding
// of the surface.
std::vector<uint8_t> Canvas::rgba() const {
    cairo_surface_flush(surface_);
    const uint8_t* d = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> out(static_cast<std::size_t>(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w_; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint8_t* o = &out[(static_cast<std::size_t>(y) * w_ + x) * 4];
            // Nothing can be recovered from a fully transparent pixel, and dividing by its alpha
            // would be a division by zero.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap covers a channel that exceeds its alpha.
            o[0] = static_cast<uint8_t>(std::min(255u, (((p >> 16) & 0xff) * 255 + a / 2) / a));
            o[1] = static_cast<uint8_t>(std::min(255u, (((p >> 8) & 0xff) * 255 + a / 2) / a));
            o[2] = static_cast<uint8_t>(std::min(255u, ((p & 0xff) * 255 + a / 2) / a));
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

} // namespace assetgen
