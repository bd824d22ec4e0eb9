#pragma once
// The centre line of the level map's trail: through each level position it bends on a circle that
// passes through the position, and between positions it runs straight, tangent to both circles. No
// bend is tighter than the smallest radius, so a stroke up to twice that wide keeps a round inner
// edge (a tighter curve leaves a V notch on the inside of the turn). A node with a fixed tangent and
// radius depends on nothing but itself, so the trail near it is the same whatever comes before or
// after: where two pages meet, both draw the same line.

#include <cairo.h>

#include <vector>

namespace assetgen {

class TrailPath {
public:
    struct Pt {
        double x, y;
    };
    struct Node {
        Pt p;
        bool fixed = false; // tangent, radius and turn as given, never derived from the neighbours
        Pt tangent{0, 0};   // unit direction of travel, when fixed
        double radius = 0;  // when fixed
        int side = 1;       // when fixed: +1 turns towards growing angles (clockwise on a y-down canvas)
    };
    static constexpr double kMinRadius = 34;

    explicit TrailPath(std::vector<Node> nodes);

    /// Adds the centre line to the context's current path.
    void addTo(cairo_t* cr) const;
    /// Dots along the line, one at each node and evenly spaced between nodes about `spacing` apart.
    std::vector<Pt> dots(double spacing) const;
    /// False where a bend could not pass through its node at the smallest radius (the nodes lie
    /// too close for their turn); the line then still runs, but not through every node.
    bool throughEveryNode() const { return through_; }

private:
    struct Bend {
        Pt c;                    // centre
        double r = 0;            // radius (0: a sharp point, the first and last nodes)
        int side = 1;            // +1: the angle grows along the path, -1: it shrinks
        double in = 0;           // angle where the path comes onto the circle
        double at = 0;           // angle of the node
        double out = 0;          // angle where the path leaves
        Pt enter, leave;         // the points at `in` and `out`
        double sweep() const;    // radians from `in` to `out`
        double sweepIn() const;  // radians from `in` to the node (within the sweep)
        double sweepOut() const; // radians from the node to `out`
        double miss() const;     // how far the node lies beyond the arc's ends
    };
    // Joins each pair of neighbouring bends by their common tangent; false (both marked in
    // `tooWide`) where two bends lie too close for one.
    bool join(std::vector<bool>& tooWide);
    double pieceLength(std::size_t i) const;
    // The point `u` along the piece from node i to node i + 1.
    Pt pointOnPiece(std::size_t i, double u) const;

    std::vector<Node> nodes_;
    std::vector<Bend> bends_;
    bool through_ = true;
};

} // namespace assetgen
