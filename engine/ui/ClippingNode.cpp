/*
 * Draws a node's children once per clip rectangle, the rectangles coming from a separate stencil
 * tree. On each visit, collectRects walks the stencil and gathers world rectangles, decompose
 * turns them into disjoint clips within the visible area, and Node::visit runs under each clip in
 * turn. The rectangles are worked out afresh each time, so a moving stencil needs no notification.
 * As the stencil is not among the children, the stage callbacks here pass enter, exit and cleanup
 * on to it by hand.
 */
#include "engine/ui/ClippingNode.h"

#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// Edges snap to 1/64 point: such values add and subtract exactly in float, so neighbouring
// rectangles share their edges bit for bit and round to the same pixel column.
float snap(float v) {
    // For example, 10.01 becomes 641/64 = 10.015625.
    return std::round(v * 64.f) / 64.f;
}

// A stencil node that draws a rectangle of its own.
bool drawsRectangle(const Node* n) {
    // A sprite is decided by its texture alone: without one it cuts nothing, though its children
    // may.
    if (const auto* s = dynamic_cast<const Sprite*>(n)) return s->getTexture() != nullptr;
    return dynamic_cast<const LayerColor*>(n) != nullptr;
}

// A run of wanted cells still growing upwards. Columns are kept as indices, so runs of two bands
// compare as integers; the top edge is unknown until the run stops repeating.
struct Band {
    int i0, i1; // cell columns [i0, i1)
    float y0;   // bottom edge of the rectangle that this run extends
};

} // namespace

ClippingNode::ClippingNode() = default;
ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create() {
    return createWith<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createWith<ClippingNode>(stencil);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Keeps the old stencil alive until its onExit has run, as the assignment below gives up the
    // reference held by stencil_.
    RefPtr<Node> old = stencil_;
    stencil_ = stencil;
    if (old && old->isRunning()) old->onExit();
    // The node's own onEnter has already passed, so a stencil set on stage gets both calls here;
    // one set earlier gets them from the overrides below.
    if (stencil && running_ && !stencil->isRunning()) {
        stencil->onEnter();
        stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The check keeps a stencil that setStencil has already entered from entering twice.
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

void ClippingNode::collectRects(const Node* node, const AffineTransform& parentToWorld,
                                std::vector<Rect>& out) {
    if (!node || !node->isVisible()) return;
    AffineTransform world = parentToWorld.concat(node->nodeToParentTransform());
    if (drawsRectangle(node)) {
        const Size& cs = node->getContentSize();
        const auto* colour = dynamic_cast<const LayerColor*>(node);
        // A layer counts by its fill rectangle, which need not match its content size.
        Rect r = world.applyToRect(colour ? colour->getFillRect() : Rect(0, 0, cs.width, cs.height));
        // A rectangle flattened by a zero scale is left out, yet the node's children are still
        // searched.
        if (r.size.width > 0 && r.size.height > 0) out.push_back(r);
    }
    for (const Node* c : node->getChildren()) collectRects(c, world, out);
}

std::vector<Rect> ClippingNode::stencilRects() const {
    std::vector<Rect> out;
    collectRects(stencil_.get(), nodeToWorldTransform(), out);
    return out;
}

std::vector<Rect> ClippingNode::drawRects(const Rect& bounds) const {
    return drawRects(bounds, nodeToWorldTransform());
}

std::vector<Rect> ClippingNode::drawRects(const Rect& bounds, const AffineTransform& world) const {
    std::vector<Rect> holes;
    collectRects(stencil_.get(), world, holes);
    return decompose(bounds, holes, !inverted_);
}

// Lays a grid through the edges of the holes and merges wanted cells, first along a row, then
// upwards. With bounds 0..10 both ways, a hole at x 2..4, y 3..5 and inside false, xs is {0, 2, 4,
// 10} and ys {0, 3, 5, 10}. The result, as x, y, width, height, is (0, 0, 10, 3), (0, 3, 2, 2),
// (4, 3, 6, 2) and (0, 5, 10, 5).
std::vector<Rect> ClippingNode::decompose(const Rect& bounds, const std::vector<Rect>& holes, bool inside) {
    const float bx0 = snap(bounds.getMinX()), bx1 = snap(bounds.getMaxX());
    const float by0 = snap(bounds.getMinY()), by1 = snap(bounds.getMaxY());
    std::vector<Rect> out;
    // Written as a negation so that NaN bounds end here too.
    if (!(bx1 > bx0 && by1 > by0)) return out;

    // Holes clipped to the bounds, as edge quadruples.
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    std::vector<float> xs{bx0, bx1}, ys{by0, by1};
    for (const Rect& h : holes) {
        Box b{std::max(bx0, snap(h.getMinX())), std::max(by0, snap(h.getMinY())),
              std::min(bx1, snap(h.getMaxX())), std::min(by1, snap(h.getMaxY()))};
        // Holes outside the bounds, or only touching them, come out empty or reversed after
        // clipping.
        if (!(b.x1 > b.x0 && b.y1 > b.y0)) continue;
        boxes.push_back(b);
        xs.push_back(b.x0);
        xs.push_back(b.x1);
        ys.push_back(b.y0);
        ys.push_back(b.y1);
    }
    if (boxes.empty()) {
        if (!inside) out.emplace_back(bx0, by0, bx1 - bx0, by1 - by0);
        return out;
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Both are at least 1, since the two differing bounds edges are in each list.
    const int nx = static_cast<int>(xs.size()) - 1, ny = static_cast<int>(ys.size()) - 1;

    // Grid cells between neighbouring edges are wholly inside or outside every hole.
    auto wanted = [&](int i, int j) {
        bool covered = false;
        for (const Box& b : boxes)
            if (b.x0 <= xs[i] && xs[i + 1] <= b.x1 && b.y0 <= ys[j] && ys[j + 1] <= b.y1) {
                covered = true;
                break;
            }
        return covered == inside;
    };

    // Runs of wanted cells per band; a run that repeats in the next band grows upwards.
    std::vector<Band> open;
    auto close = [&](const Band& b, float yTop) {
        out.emplace_back(xs[b.i0], b.y0, xs[b.i1] - xs[b.i0], yTop - b.y0);
    };
    for (int j = 0; j < ny; ++j) {
        std::vector<Band> next;
        for (int i = 0; i < nx;) {
            if (!wanted(i, j)) {
                ++i;
                continue;
            }
            int i0 = i;
            while (i < nx && wanted(i, j)) ++i;
            // Both ends must match, or the merged area would not be a rectangle.
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](const Band& b) { return b.i0 == i0 && b.i1 == i; });
            if (same != open.end()) {
                next.push_back(*same);
                open.erase(same);
            } else {
                next.push_back({i0, i, ys[j]});
            }
        }
        // Continued runs have moved to next, so those left in open end at the bottom of this row.
        for (const Band& b : open) close(b, ys[j]);
        open = std::move(next);
    }
    for (const Band& b : open) close(b, ys[ny]);
    return out;
}

void ClippingNode::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                         Color3B parentColor) {
    if (!visible_) return;
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    std::vector<Rect> holes;
    collectRects(stencil_.get(), world, holes);
    if (holes.empty()) {
        // Nothing cut out: inverted shows everything, plain shows nothing.
        if (inverted_) Node::visit(r, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // Everything that can be on screen, with a margin for rounding at the window's edges.
    Director* d = Director::instance();
    Point o = d->getVisibleOrigin();
    Size vs = d->getVisibleSize();
    // Two points on each side: a 480 x 320 area at the origin gives -2..482 by -2..322.
    Rect bounds(o.x - 2, o.y - 2, vs.width + 4, vs.height + 4);
    for (const Rect& clip : decompose(bounds, holes, !inverted_)) {
        r.pushClip(clip);
        Node::visit(r, parentToWorld, parentOpacity, parentColor);
        r.popClip();
    }
}

} // namespace tw
