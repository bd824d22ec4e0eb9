/*
 * Computes a smooth line through a list of nodes, made of arcs that pass through the inner nodes
 * and straight pieces touching two arcs each. The constructor does all the solving: it guesses a
 * tangent and radius per inner node, then repeatedly places the circles, has join() connect
 * neighbours, and corrects tangents, sides and radii until the line settles or nothing can narrow
 * further. The result stays in bends_, which addTo() turns into a cairo path and dots() samples
 * piece by piece. All angles on a bend are read in its direction of travel, by multiplying
 * differences with its side.
 */
#include "TrailPath.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

using Pt = TrailPath::Pt;
constexpr double kTwoPi = 2 * M_PI;
// Nodes almost in a line would ask for a nearly infinite circle; this caps it.
constexpr double kMaxRadius = 400;

Pt sub(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
double len(Pt a) {
    return std::hypot(a.x, a.y);
}
Pt unit(Pt a) {
    const double l = len(a);
    // Two nodes on the same spot have no direction, so an arbitrary one stands in for a division
    // by zero.
    return l > 0 ? Pt{a.x / l, a.y / l} : Pt{1, 0};
}
double cross(Pt a, Pt b) {
    return a.x * b.y - a.y * b.x;
}
// The normal on the side of growing angles.
Pt normal(Pt d) {
    return {-d.y, d.x};
}
Pt onCircle(Pt c, double r, double a) {
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
double angleOf(Pt c, Pt p) {
    return std::atan2(p.y - c.y, p.x - c.x);
}
// An angle brought into (-pi, pi].
double wrap(double a) {
    // fmod keeps the sign and leaves less than one full turn either way, so a single correction
    // below is enough.
    a = std::fmod(a, kTwoPi);
    if (a <= -M_PI) a += kTwoPi;
    if (a > M_PI) a -= kTwoPi;
    return a;
}
// How far a node may lie off its bend's arc: where neighbours stand in a line the common tangents
// touch a bend a hair beside its node.
constexpr double kMiss = 3;

} // namespace

double TrailPath::Bend::sweep() const {
    // Measured in two halves through the node, because one wrapped difference could not express an
    // arc of more than half a turn. With side -1, in 1.0, at 0.5 and out -0.2 the halves are 0.5
    // and 0.7, so the sweep is 1.2.
    return r > 0 ? std::max(0.0, wrap(side * (at - in)) + wrap(side * (out - at))) : 0;
}
double TrailPath::Bend::sweepIn() const {
    // A node just outside its arc is pulled to the nearer end, so sweepIn() and sweepOut() are
    // never negative and still add up to the sweep.
    return r > 0 ? std::clamp(wrap(side * (at - in)), 0.0, sweep()) : 0;
}
double TrailPath::Bend::sweepOut() const {
    return sweep() - sweepIn();
}
double TrailPath::Bend::miss() const {
    if (r <= 0) return 0;
    // A negative half means the node lies past that end of the arc. Times the radius it becomes a
    // distance: -0.04 radians at radius 100 is a miss of 4, more than kMiss allows.
    const double before = wrap(side * (at - in)), after = wrap(side * (out - at));
    return r * std::max({0.0, -before, -after});
}

TrailPath::TrailPath(std::vector<Node> nodes) : nodes_(std::move(nodes)) {
    const std::size_t n = nodes_.size();
    bends_.resize(n);
    std::vector<Pt> tangent(n);
    for (std::size_t i = 0; i < n; ++i) {
        Bend& b = bends_[i];
        const Node& node = nodes_[i];
        b.c = node.p;
        // The first and last nodes keep radius 0, so the line starts and ends exactly on them.
        if (i == 0 || i + 1 == n) continue;
        const Pt in = unit(sub(node.p, nodes_[i - 1].p)), out = unit(sub(nodes_[i + 1].p, node.p));
        if (node.fixed) {
            tangent[i] = node.tangent;
            b.r = node.radius;
            b.side = node.side;
            continue;
        }
        // The sum of two unit vectors points along the middle of the turn.
        tangent[i] = unit({in.x + out.x, in.y + out.y});
        b.side = cross(in, out) >= 0 ? 1 : -1;
        // A wide turn bends gently, a sharp one as tightly as the stroke allows.
        const double turn = std::acos(std::clamp(in.x * out.x + in.y * out.y, -1.0, 1.0));
        // An arc uses r * tan(turn / 2) of the straight line on either side. Taking under half of
        // the shorter side leaves room for the neighbour's arc: a right-angle turn between sides
        // of 200 and 300 gets 90 / 1 = 90.
        const double room =
            0.45 * std::min(len(sub(node.p, nodes_[i - 1].p)), len(sub(nodes_[i + 1].p, node.p)));
        b.r = std::clamp(room / std::max(std::tan(turn / 2), 1e-6), kMinRadius, kMaxRadius);
    }
    // Each bend turns its tangent to halve the turn between the lines that meet it, so its node
    // sits in the middle of its arc; a bend too wide for its neighbours narrows.
    for (int round = 0; round < 400; ++round) {
        // The centre follows from tangent, side and radius, any of which the previous round may
        // have changed. Placing it along the normal keeps the node on the circle.
        for (std::size_t i = 1; i + 1 < n; ++i) {
            Bend& b = bends_[i];
            const Pt nl = normal(tangent[i]);
            b.c = {nodes_[i].p.x + b.side * b.r * nl.x, nodes_[i].p.y + b.side * b.r * nl.y};
            b.at = angleOf(b.c, nodes_[i].p);
        }
        std::vector<bool> tooWide(n, false);
        const bool joined = join(tooWide);
        double moved = 0;
        if (joined)
            for (std::size_t i = 1; i + 1 < n; ++i) {
                if (nodes_[i].fixed) continue;
                const Pt in = unit(sub(bends_[i].enter, bends_[i - 1].leave));
                const Pt out = unit(sub(bends_[i + 1].enter, bends_[i].leave));
                const Pt t = unit({in.x + out.x, in.y + out.y});
                moved = std::max(moved, len(sub(t, tangent[i])));
                tangent[i] = t;
                // Nearly straight bends keep their side, otherwise it could flip from round to
                // round and the tangents would not settle.
                if (std::abs(cross(in, out)) > 0.02) bends_[i].side = cross(in, out) > 0 ? 1 : -1;
            }
        // Misses are judged only once the tangents have stopped moving; before that a miss may
        // still correct itself.
        if (joined && moved > 1e-7) continue;
        bool missed = !joined;
        // The neighbours are marked along with the bend that misses, since their circles also
        // decide where its tangent lines touch.
        if (joined)
            for (std::size_t i = 1; i + 1 < n; ++i)
                if (bends_[i].miss() > kMiss) missed = tooWide[i] = tooWide[i - 1] = tooWide[i + 1] = true;
        if (!missed) return;
        bool narrowed = false;
        for (std::size_t i = 1; i + 1 < n; ++i)
            if (tooWide[i] && !nodes_[i].fixed && bends_[i].r > kMinRadius) {
                // Narrowing goes in small steps, 100 to 85 to 72.25 and so on down to kMinRadius,
                // and the tangents are settled again after each one.
                bends_[i].r = std::max(kMinRadius, bends_[i].r * 0.85);
                narrowed = true;
            }
        if (!narrowed) break;
    }
    // Reached when no marked bend can narrow further or the rounds run out; the geometry of the
    // last round is kept.
    through_ = false;
}

bool TrailPath::join(std::vector<bool>& tooWide) {
    bool ok = true;
    for (std::size_t i = 0; i + 1 < bends_.size(); ++i) {
        Bend& a = bends_[i];
        Bend& b = bends_[i + 1];
        // The common tangent with `a` on its side and `b` on its side: the line's normal n has
        // (b.c - a.c) . n = b.side b.r - a.side a.r.
        const Pt d = sub(b.c, a.c);
        const double dist = len(d), k = b.side * b.r - a.side * a.r;
        // Here one circle reaches too far into the other for this tangent to exist, and asin below
        // would leave its range. Bends of radius 60 and 50 turning opposite ways need their
        // centres more than 110 apart.
        if (dist <= std::abs(k) + 1e-9) {
            tooWide[i] = tooWide[i + 1] = true;
            ok = false;
            continue;
        }
        // The line is the direction between the centres, turned by the angle that makes up the
        // difference k. Equal radii on the same side give k = 0, a line parallel to the centres.
        const double phi = std::atan2(d.y, d.x) - std::asin(k / dist);
        const Pt nl = normal({std::cos(phi), std::sin(phi)});
        // A centre lies side * r along the normal from its line, so going back by that amount
        // gives the touching point. With radius 0 this is the node itself.
        a.leave = {a.c.x - a.side * a.r * nl.x, a.c.y - a.side * a.r * nl.y};
        b.enter = {b.c.x - b.side * b.r * nl.x, b.c.y - b.side * b.r * nl.y};
        a.out = angleOf(a.c, a.leave);
        b.in = angleOf(b.c, b.enter);
    }
    return ok;
}

void TrailPath::addTo(cairo_t* cr) const {
    if (bends_.size() < 2) return;
    cairo_move_to(cr, bends_[0].c.x, bends_[0].c.y);
    for (std::size_t i = 1; i < bends_.size(); ++i) {
        const Bend& b = bends_[i];
        cairo_line_to(cr, b.enter.x, b.enter.y);
        if (b.r <= 0) continue;
        const double sweep = b.sweep();
        // The end angle is built from the sweep rather than taken from `out`, which may lie on the
        // other side of the jump at pi. Side -1 needs the negative arc, since cairo_arc only runs
        // towards growing angles.
        if (b.side > 0)
            cairo_arc(cr, b.c.x, b.c.y, b.r, b.in, b.in + sweep);
        else
            cairo_arc_negative(cr, b.c.x, b.c.y, b.r, b.in, b.in - sweep);
    }
}

// A piece runs from node to node: the rest of the arc behind node i, the straight line, then the
// arc up to node i + 1.
double TrailPath::pieceLength(std::size_t i) const {
    const Bend& a = bends_[i];
    const Bend& b = bends_[i + 1];
    return a.r * a.sweepOut() + len(sub(b.enter, a.leave)) + b.r * b.sweepIn();
}

Pt TrailPath::pointOnPiece(std::size_t i, double u) const {
    const Bend& a = bends_[i];
    const Bend& b = bends_[i + 1];
    const double first = a.r * a.sweepOut(), line = len(sub(b.enter, a.leave));
    // With radius 0 the first part has no length, so this division is not reached for a sharp
    // starting point.
    if (u < first) return onCircle(a.c, a.r, a.at + a.side * u / a.r);
    u -= first;
    if (u < line) {
        const double t = line > 0 ? u / line : 0;
        return {a.leave.x + (b.enter.x - a.leave.x) * t, a.leave.y + (b.enter.y - a.leave.y) * t};
    }
    u -= line;
    return b.r > 0 ? onCircle(b.c, b.r, b.in + b.side * u / b.r) : b.enter;
}

std::vector<Pt> TrailPath::dots(double spacing) const {
    std::vector<Pt> out;
    for (std::size_t i = 0; i + 1 < bends_.size(); ++i) {
        const double l = pieceLength(i);
        // Rounds to whole gaps so the dots end evenly at the next node: a length of 100 at spacing
        // 30 gives 3 gaps of 33.3. At least one gap keeps a dot on every node. The spacing must be
        // above zero.
        const int parts = std::max(1, static_cast<int>(std::lround(l / spacing)));
        for (int j = 0; j < parts; ++j) out.push_back(pointOnPiece(i, l * j / parts));
    }
    // Each piece leaves out its own end, which is the next piece's first dot, so the last node has
    // to be added here.
    if (!nodes_.empty()) out.push_back(nodes_.back().p);
    return out;
}

} // namespace assetgen
