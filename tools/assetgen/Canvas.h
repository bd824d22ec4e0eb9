#pragma once
// A Cairo drawing surface (ARGB32, y down, origin top-left) with the shape, gradient and soft-shadow
// helpers that every painter of the generator shares. A Canvas owns its surface and context.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0xRRGGBB and an alpha.
Rgba hex(uint32_t rgb, double alpha = 1.0);
// Linear blend: t = 0 gives a, t = 1 gives b.
Rgba mix(const Rgba& a, const Rgba& b, double t);
// Blend towards white / black by t.
Rgba lighter(const Rgba& c, double t);
Rgba darker(const Rgba& c, double t);
// The same colour with another alpha.
Rgba withAlpha(const Rgba& c, double a);

// An axis-aligned box in canvas pixels (y down).
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

class Canvas {
public:
    // A transparent surface of w x h pixels.
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int width() const { return w_; }
    int height() const { return h_; }
    // The context stays valid for the Canvas's life; painters may save/restore and transform it.
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Path builders: they add to the current path of cr().
    void roundedRect(double x, double y, double w, double h, double r) const;
    void circle(double cx, double cy, double r) const;
    void ellipse(double cx, double cy, double rx, double ry) const;
    void star(double cx, double cy, double rOuter, double rInner, int points, double rotation) const;

    void setColor(const Rgba& c) const;
    // Fill the current path with a vertical gradient between y0 (top colour) and y1 (bottom colour).
    void fillVertical(const Rgba& top, const Rgba& bottom, double y0, double y1, bool preserve = false) const;
    // Fill the current path with a radial gradient around (cx, cy).
    void fillRadial(const Rgba& inner, const Rgba& outer, double cx, double cy, double r,
                    bool preserve = false) const;
    void fill(const Rgba& c, bool preserve = false) const;
    void stroke(const Rgba& c, double width, bool preserve = false) const;

    // A blurred copy of the shape that `path` builds, offset by (dx, dy) device pixels, painted in colour.
    // A positive strokeWidth also thickens the shape by stroking its outline.
    void shadow(const std::function<void()>& path, double dx, double dy, double blur, const Rgba& color,
                double strokeWidth = 0) const;
    // Blurs the whole picture (all channels) by a box blur of the given radius, three passes.
    void blurAll(int radius);
    // Paints another canvas with its top-left corner at (x, y), scaled, with an overall opacity.
    void drawCanvas(const Canvas& other, double x, double y, double scale = 1.0, double alpha = 1.0) const;
    // Multiplies the alpha of every pixel by f (0..1).
    void fade(double f);

    // Pixels as straight-alpha RGBA bytes, top row first.
    std::vector<uint8_t> rgba() const;

private:
    int w_ = 0;
    int h_ = 0;
    cairo_surface_t* surface_ = nullptr;
    mutable cairo_t* cr_ = nullptr; // swapped briefly while a shadow path is built
};

// Three-pass box blur over one 8-bit channel stored with the given stride and pixel step.
void boxBlurChannel(uint8_t* data, int w, int h, int stride, int step, int radius);

} // namespace assetgen
