#pragma once
// A scrolling list of cells along one axis, clipped to its view rectangle. Cells are asked from
// the data source only when they scroll into view and leave the container when they scroll out
// (into a small reuse queue, see dequeueCell).
//
// Geometry: the table's position places the lower-left corner of the view; the container holds
// the cells and its position is the content offset. Vertical cells are filled from the bottom
// up by default (cell 0 lowest); horizontal cells run left to right. Offsets of the scrolling
// axis range from minContainerOffset() to maxContainerOffset() (0); content shorter than the
// view sits at the top (vertical) or at the left (horizontal).
//
// Touch: registers at priority 0 without swallowing, so buttons in cells (registered later at
// the same priority, hence asked first) still get the touch. A touch that moves more than
// kDragThreshold points is a drag: the content follows the finger, slows down after release and,
// when bounceable, springs back from beyond the ends. A shorter touch is a tap on the cell under it.
// Scrolling motion runs as scheduled calls of the table view and actions of its container, so
// `getContainer()->stopAllActions()` with `unscheduleAllSelectors()` stops it at once.
//
// Lifetime: the data source and the delegate are not retained; they must outlive the table or
// be cleared. Cells handed over by the data source are retained while in view or queued.

#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <deque>
#include <map>
#include <vector>

namespace tw {

enum class ScrollDirection { Horizontal, Vertical };
enum class VerticalFillOrder { TopDown, BottomUp };

class TableView : public Layer {
public:
    /// Movement (points) beyond which a touch is a drag rather than a tap.
    static constexpr float kDragThreshold = 7.f;
    /// Duration of animated offset changes and of the bounce back.
    static constexpr float kAnimatedScrollDuration = 0.15f;

    TableView();
    ~TableView() override;
    /// A vertical table of `viewSize` asking `dataSource` for its cells. The data source is not
    /// asked here: first by reloadData, else by the first draw, touch or setContentOffset.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init() override;
    virtual bool init(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* ds) { dataSource_ = ds; }
    void setDelegate(TableViewDelegate* d) { delegate_ = d; }

    /// Scrolling axis; a change moves the offset to the start of the list.
    void setDirection(ScrollDirection d);
    /// Where cell 0 sits in a vertical table (default BottomUp: at the bottom).
    void setVerticalFillOrder(VerticalFillOrder order);
    /// The visible rectangle's size (also the table's content size).
    void setViewSize(const Size& s);
    const Size& getViewSize() const { return viewSize_; }

    /// Drops every cell, asks the data source for the count and sizes again and loads the cells in
    /// view. Until the offset is set explicitly, the list is shown from its start (top or left).
    void reloadData();
    /// A cell that left the view, for the data source to fill again; nullptr when none waits.
    TableViewCell* dequeueCell();
    /// The cell at `idx` if it is in view, else nullptr.
    TableViewCell* cellAtIndex(unsigned idx) const;
    /// Asks the data source again for the cell at `idx` (if that place is in view).
    void updateCellAtIndex(unsigned idx);
    /// Cells now in view.
    std::size_t liveCellCount() const { return live_.size(); }
    /// The index range [first, last] in view; false when no cell is in view.
    bool visibleRange(unsigned& first, unsigned& last) const;

    /// Position of the container (the scrolled content) relative to the view's lower-left corner.
    Point getContentOffset() const;
    /// Moves the content; not bounceable: the scrolling axis is kept within its ends. Animated
    /// moves take kAnimatedScrollDuration.
    void setContentOffset(const Point& offset, bool animated = false);
    /// The smallest offsets: view size minus content size on each axis.
    Point minContainerOffset() const;
    /// The largest offsets: (0, 0).
    Point maxContainerOffset() const;
    /// Total size of all cells (the container's content size).
    const Size& getContainerSize() const { return container_->getContentSize(); }
    Node* getContainer() const { return container_.get(); }

    /// The fastest a released drag flings on, in points per frame (0, the default: no limit). A fling
    /// runs on for about 20 times its starting speed.
    void setMaxFlingSpeed(float pointsPerFrame) { maxFlingSpeed_ = pointsPerFrame; }
    /// Whether a drag or a fling may go beyond the ends and spring back (default true).
    void setBounceable(bool b) { bounceable_ = b; }
    /// A finger is dragging the content.
    bool isDragging() const { return dragging_; }
    /// The content is slowing down after a fling or moving to an animated offset.
    bool isScrolling() const;

    /// Off: also forgets a touch in progress (its end will not arrive).
    void setTouchEnabled(bool on) override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

    /// Per-frame steps of the motion (scheduled by the table itself).
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);

private:
    bool vertical() const { return direction_ == ScrollDirection::Vertical; }
    float mainOf(const Point& p) const { return vertical() ? p.y : p.x; }
    void setMain(Point& p, float v) const { (vertical() ? p.y : p.x) = v; }
    /// Offsets of the scrolling axis that keep the content in place.
    void mainBounds(float& lo, float& hi) const;
    float clampMain(float v) const;
    Point startOffset() const;
    void ensureLoaded();
    void updateCellPositions();
    void updateContentSize();
    Point offsetFromIndex(unsigned idx) const;
    /// Index whose extent holds `s` (distance from the list's start), or count when none.
    unsigned indexFromStart(float s) const;
    TableViewCell* cellAtLocation(const Point& world) const;
    bool visibleOnScreen() const;
    void layoutCells();
    void placeCell(unsigned idx);
    void moveToQueue(TableViewCell* cell);
    void trimQueue();
    void scrolled();
    void moveContainer(const Point& offset);
    void stopMotion();
    void relocate();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    RefPtr<Node> container_;
    Size viewSize_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    bool bounceable_ = true;

    unsigned count_ = 0;
    std::vector<float> starts_; // count_ + 1 prefix sums along the scrolling axis
    std::map<unsigned, RefPtr<TableViewCell>> live_;
    std::deque<RefPtr<TableViewCell>> queue_;
    bool offsetPinned_ = false; // the offset was set explicitly since the last direction change
    bool layoutDirty_ = true;
    bool needsReload_ = true; // the data source has not been asked yet
    Point lastLayoutOffset_;
    bool inLayout_ = false;
    bool inScrollCallback_ = false;

    // The touch being followed.
    bool touching_ = false;
    bool dragging_ = false;
    bool caughtMoving_ = false; // the touch stopped a moving list: not a tap
    int touchId_ = -1;
    Point touchStart_;
    uint64_t lastMoveFrame_ = 0;
    float frameDelta_ = 0.f; // movement in the frame of the last move
    float velocity_ = 0.f;   // points per frame while decelerating
    float maxFlingSpeed_ = 0.f;
};

} // namespace tw
