#pragma once
// A node that draws its children only where its stencil is (or, inverted, everywhere but there).
//
// The stencil is a separate node tree placed in the clipping node's own space; every visible
// sprite or colour layer in it counts by its whole rectangle (after its scale, rotation and
// position and those of its stencil parents). A rotated rectangle counts by its axis-aligned
// bounding box, and hidden stencil nodes (with their children) count for nothing. The area is
// cut into disjoint rectangles and the content is drawn once per rectangle under a clip, so a
// child's draw override runs several times per frame: keep side effects out of draw code here.
//
// Lifetime: the clipping node retains its stencil; the stencil enters and leaves the stage with
// it (so actions on the stencil's children run), but it has no parent node.

#include "engine/scene/Node.h"

#include <vector>

namespace tw {

class ClippingNode : public Node {
public:
    ClippingNode();
    ~ClippingNode() override;
    /// A clipping node without a stencil: nothing is cut out, so inverted it draws all of its
    /// content and otherwise none.
    static ClippingNode* create();
    /// A clipping node with the given stencil (retained); nullptr stencil is allowed.
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);

    /// The stencil tree (may be null).
    Node* getStencil() const { return stencil_.get(); }
    /// Replaces the stencil; the old one leaves the stage if the clipping node is on it.
    void setStencil(Node* stencil);
    /// Inverted: the content shows everywhere except in the stencil's rectangles.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    /// Kept for callers that set it; stencil rectangles always count whole.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    /// World rectangles of the stencil's visible sprites and colour layers, as they are now.
    std::vector<Rect> stencilRects() const;
    /// The disjoint world rectangles, within `bounds`, in which the content is drawn.
    std::vector<Rect> drawRects(const Rect& bounds) const;
    /// Cuts `bounds` into disjoint rectangles that cover the union of `holes` (inside true) or
    /// the rest of `bounds` (inside false); shared edges are exact, so clips do not overlap.
    static std::vector<Rect> decompose(const Rect& bounds, const std::vector<Rect>& holes, bool inside);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    static void collectRects(const Node* node, const AffineTransform& parentToWorld, std::vector<Rect>& out);
    std::vector<Rect> drawRects(const Rect& bounds, const AffineTransform& world) const;

    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.f;
};

} // namespace tw
