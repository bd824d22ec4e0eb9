/*
 * Small float value types for 2D layout, without shared state. A rectangle is stored as its
 * lower-left corner and its size, so the edge getters and the tests built on them expect a width
 * and height that are not negative. Transforms work on points: a rectangle is transformed by
 * sending its corners through apply(), and concat() folds two transforms into one so that a chain
 * costs a single apply() per point.
 */
#pragma once
// Points, sizes, rectangles and affine transforms in design points (y grows upwards).

#include <cmath>

namespace tw {

struct Point {
    float x = 0.f;
    float y = 0.f;
    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison; computed positions that may differ by rounding are better compared with
    // fuzzyEquals().
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
    /// Equal within eps on both axes.
    bool fuzzyEquals(const Point& o, float eps) const {
        // Tests a square, not a circle: with eps 1 the points (0,0) and (1,1) are equal although
        // they are about 1.41 apart.
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    /// Inclusive on all four edges.
    constexpr bool containsPoint(const Point& p) const {
        // A point on an edge shared by two neighbouring rectangles is inside both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis. Touching edges leave none, so x ranges 0 to 10 and 10 to
        // 20 intersect if the y ranges meet too.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

/// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults are the identity transform, which is why identity() can return an empty
    // initializer.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    constexpr Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this applied after `first`: result(p) = this(first(p)).
    constexpr AffineTransform concat(const AffineTransform& first) const {
        // Order matters. Doubling applied after a move by 10 gives tx = 2 * 10 = 20; the move
        // applied after the doubling gives tx = 10.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as scale 0, has no inverse. The caller gets
        // the identity and no sign of failure, so it must check for itself if that matters.
        if (det == 0.f) return identity();
        float id = 1.f / det;
        // Scale 2 with tx 10 has det 4 and inverts to scale 0.5 with tx (0 - 2 * 10) * 0.25 = -5:
        // x = 10 maps to 30, and 30 * 0.5 - 5 is 10 again.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    /// Axis-aligned bounds of a rectangle after the transform.
    Rect applyToRect(const Rect& r) const;
};

inline Rect AffineTransform::applyToRect(const Rect& r) const {
    // All four corners are needed because a rotation or mirroring can make any of them the extreme
    // one. A quarter turn (a 0, b 1, c -1, d 0) takes the rectangle 0, 0, 4, 2 to -2, 0, 2, 4. At
    // other angles the bounds are larger than the turned shape.
    Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                  apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::fmin(minX, p[i].x);
        maxX = std::fmax(maxX, p[i].x);
        minY = std::fmin(minY, p[i].y);
        maxY = std::fmax(maxY, p[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace tw
