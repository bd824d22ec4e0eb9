#pragma once
// The flash along a joined pair's path: on "KeyPointMsg" (an ObjectArray of Boxed<CellPos> cells:
// first tile, corners in path order, second tile) the path is drawn between the cells' pixel centres
// as a flickering, jagged white line for 30 frames, with a small star pulsing at every corner in each
// of them.
// Several paths can be up at once; each lives on its own. The line takes a new random shape in
// every drawn frame. Covers the screen and takes no touches.
//
// Lifetime: made by the board with create(), given a copy of the board's grid with initGrid and
// added after its tile container; it lives as long as the board. It holds the active paths (and their
// payloads) until they expire; corner stars are children of its star batch and remove themselves when
// their pulse ends.

#include "board/Grid.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/ObjectArray.h"
#include "engine/base/Ref.h"
#include "engine/platform/Subscription.h"
#include "engine/scene/Layer.h"

#include <utility>
#include <vector>

namespace tw {
class DrawHook;
class SpriteBatchNode;
} // namespace tw

class LightingLayer : public tw::Layer {
public:
    /// Frames a path is drawn for.
    static constexpr int kPathFrames = 30;
    /// Displacement each path segment starts with; the recursion halves it down to below 5.
    static constexpr float kStartDisplace = 40.f;
    /// Below this displacement a piece is drawn as one straight line.
    static constexpr float kMinDisplace = 5.f;
    /// The bolt is drawn in three passes over the same jagged lines, widest first: a warm glow that
    /// stands out on the pale board, a golden body and a white core (width in design points).
    struct Pass {
        unsigned char r, g, b, a;
        float width;
    };
    static constexpr Pass kPasses[3] = {
        {255, 140, 20, 110, 20.f}, {255, 214, 60, 235, 10.f}, {255, 255, 255, 255, 4.f}};
    /// The star picture (also the batch's texture) and the batch's initial capacity.
    static constexpr const char* kStarFile = "line_star.png";
    static constexpr unsigned kStarCapacity = 29;

    LightingLayer() = default;
    ~LightingLayer() override;
    /// Two-phase construction; nullptr if init fails.
    static LightingLayer* create();
    /// Base layer init (failure returns false), then the screen size and origin, an empty list of
    /// paths and the star batch. A missing star picture only costs the stars (log line).
    bool init() override;
    /// Copies the board's grid; used only to turn the path's cells into their pixel centres.
    void initGrid(const Grid& grid);
    /// Subscribes waitKeyPointMsg to "KeyPointMsg", then enters the stage.
    void onEnter() override;
    /// Ends the subscription, then leaves the stage.
    void onExit() override;

    /// "KeyPointMsg": appends the path {"time": 30, "keyPoint": payload}. Nothing is drawn here.
    /// A payload that is not an ObjectArray is ignored with a log line.
    void waitKeyPointMsg(tw::Ref* payload);
    /// Draws every active path once, counting each down; drops at most one expired path per frame
    /// (the last expired one in the list).
    void draw(tw::Renderer& r, const tw::AffineTransform& world) override;
    /// One jagged segment by recursive midpoint displacement: a straight line once `displace` is
    /// below 5, otherwise a random middle point (within +-displace/2 on each axis of the true
    /// middle) and the two halves from -> middle and to -> middle with half the displacement.
    /// Draws only inside draw(); elsewhere the lines go nowhere (strokeLine still sees them).
    void drawLighting(const tw::Point& from, const tw::Point& to, float displace);
    /// Removes `node` from its parent (nothing for null): the end callback of every star.
    void removeNode(tw::Node* node);

    /// The active paths, oldest first: Dictionaries {"time": BoxedInt, "keyPoint": ObjectArray}.
    tw::ObjectArray* getActivePaths() const { return paths_.get(); }
    /// Parent of the corner stars; null when the star picture could not be loaded.
    tw::SpriteBatchNode* getStarBatch() const { return starBatch_; }

protected:
    /// Every straight piece of the lightning passes here; draws it with the current pen (if any).
    virtual void strokeLine(const tw::Point& from, const tw::Point& to);

private:
    /// Where the path passes `cell`: its centre, or for the outer ring just outside the board.
    tw::Point pathPoint(CellPos cell) const;
    /// Adds one pulsing star at `at` to the star batch.
    void addStar(const tw::Point& at);
    /// Draws the lines gathered in this frame in the three passes.
    void flushStrokes();

    /// How far a run round the outside keeps from the edge of the board's cells (their pictures leave a
    /// margin).
    static constexpr float kRingGap = 0.f;
    [[maybe_unused]] tw::Size screenSize_; // visible area, kept for layout
    [[maybe_unused]] tw::Point screenOrigin_;
    Grid grid_;
    tw::RefPtr<tw::ObjectArray> paths_;
    tw::SpriteBatchNode* starBatch_ = nullptr;             // a child: owned by the tree
    tw::DrawHook* pen_ = nullptr;                          // set only while draw() runs
    std::vector<std::pair<tw::Point, tw::Point>> strokes_; // this frame's lines, drawn at its end
    tw::Subscription sub_;                                 // held while on the stage
};
