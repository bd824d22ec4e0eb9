/*
 * Scrolls a list by moving one container node behind a clipped view, with cells attached only for
 * the indices in view. starts_ holds the running sum of the cell lengths, from which
 * visibleRange() finds the cells an offset shows; layoutCells() queues those that left and asks
 * the data source for the missing ones, which it can build from dequeueCell(). Drags, flings and
 * animated moves shift the container and go through scrolled(), which lays out the cells and tells
 * the delegate. visit() catches other moves before drawing.
 */
#include "engine/ui/TableView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

constexpr int kScrollActionTag = 0x7ab1e;    // the animated offset move on the container
// A fling of 10 points per frame falls below kStopSpeed after 59 frames if it meets no end.
constexpr float kDeceleration = 0.95f;       // speed kept per frame after a fling
constexpr float kOutsideDeceleration = 0.6f; // ... while beyond an end (bounceable)
constexpr float kOutsideDrag = 0.5f;         // share of the finger's movement followed beyond an end
constexpr float kStopSpeed = 0.5f;           // points per frame below which a fling ends
constexpr uint64_t kFlingFrames = 2;         // a release later than this after the last move flings nothing
constexpr std::size_t kSpareQueued = 2;      // queued cells kept beyond the number in view

uint64_t frameNumber() {
    return Stage::instance().totalFrames();
}

} // namespace

TableView::TableView() = default;
TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createWith<TableView>(dataSource, viewSize);
}

bool TableView::init() {
    return init(nullptr, Stage::instance().view().visibleSize());
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!Layer::init()) return false;
    dataSource_ = dataSource;
    touchEnabled_ = true;
    touchPriority_ = 0;
    swallows_ = false;
    container_ = Node::create();
    addChild(container_.get());
    viewSize_ = viewSize;
    setContentSize(viewSize);
    // The data source is first asked by reloadData (or the first draw, touch or offset change),
    // so it may still be setting itself up while the table is created.
    starts_.assign(1, 0.f);
    updateContentSize();
    container_->setPosition(startOffset());
    needsReload_ = true;
    return true;
}

// --- geometry ---

void TableView::setViewSize(const Size& s) {
    viewSize_ = s;
    setContentSize(s);
    updateContentSize();
    // An offset given through setContentOffset() is kept within the new bounds; without one the
    // table returns to its start.
    Point off = offsetPinned_ ? getContentOffset() : startOffset();
    if (offsetPinned_) setMain(off, clampMain(mainOf(off)));
    container_->setPosition(off);
    layoutDirty_ = true;
}

void TableView::setDirection(ScrollDirection d) {
    if (d == direction_) return;
    stopMotion();
    std::map<unsigned, RefPtr<TableViewCell>> old;
    // Empties live_ before the first cell is detached, so the loop runs over a map that nothing
    // else can reach.
    old.swap(live_);
    for (auto& entry : old) moveToQueue(entry.second.get());
    direction_ = d;
    offsetPinned_ = false;
    // The sums are of heights or widths depending on the direction, so they are stale now; a
    // pending reload will compute them anyway.
    if (!needsReload_) updateCellPositions();
    updateContentSize();
    container_->setPosition(startOffset());
    layoutDirty_ = true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // The lengths in starts_ hold for both orders; only the positions are mirrored, and with them
    // the range of cells in view.
    for (auto& entry : live_) entry.second->setPosition(offsetFromIndex(entry.first));
    layoutDirty_ = true;
}

// Builds the running sum: cells of 40, 60 and 50 give 0, 40, 100 and 150, and cell i runs from
// starts_[i] to starts_[i + 1]. Negative lengths count as 0, which keeps the list ascending for
// the binary searches below.
void TableView::updateCellPositions() {
    count_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    starts_.assign(static_cast<std::size_t>(count_) + 1, 0.f);
    for (unsigned i = 0; i < count_; ++i) {
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        starts_[i + 1] = starts_[i] + std::max(0.f, vertical() ? s.height : s.width);
    }
}

void TableView::updateContentSize() {
    float total = starts_.empty() ? 0.f : starts_.back();
    container_->setContentSize(vertical() ? Size(viewSize_.width, total) : Size(total, viewSize_.height));
}

// A view 300 high over content 1000 high gives -700, the offset at which the tops of both meet.
Point TableView::minContainerOffset() const {
    const Size& cs = container_->getContentSize();
    return Point(viewSize_.width - cs.width, viewSize_.height - cs.height);
}

Point TableView::maxContainerOffset() const {
    return Point(0, 0);
}

// Leaves lo <= hi in both directions, as clampMain() needs. For content 100 high in a view of 300,
// lo starts as 200 and hi as 0, and both end as 200.
void TableView::mainBounds(float& lo, float& hi) const {
    lo = mainOf(minContainerOffset());
    hi = 0.f;
    if (lo > hi) {
        // Content shorter than the view: it sits at the top (vertical) or the left (horizontal).
        if (vertical())
            hi = lo;
        else
            lo = hi;
    }
}

float TableView::clampMain(float v) const {
    float lo, hi;
    mainBounds(lo, hi);
    return std::min(hi, std::max(lo, v));
}

// With y pointing up, the top of the content shows at the lowest offset, whatever the fill order.
Point TableView::startOffset() const {
    return vertical() ? Point(0, mainOf(minContainerOffset())) : Point(0, 0);
}

// For cells of 40, 60 and 50, cell 1 sits at 150 - 100 = 50 when filled from the top and at 40
// otherwise.
Point TableView::offsetFromIndex(unsigned idx) const {
    if (idx >= count_) return Point();
    if (!vertical()) return Point(starts_[idx], 0);
    if (fillOrder_ == VerticalFillOrder::TopDown)
        return Point(0, container_->getContentSize().height - starts_[idx + 1]);
    return Point(0, starts_[idx]);
}

// Returns count_ for a position outside the cells. The search looks for the first cell end beyond
// s, so with ends 40, 100 and 150 a position of 40 belongs to cell 1, and a cell of length 0 is
// never hit.
unsigned TableView::indexFromStart(float s) const {
    if (count_ == 0 || s < 0.f || s >= starts_.back()) return count_;
    auto it = std::upper_bound(starts_.begin() + 1, starts_.end(), s);
    return static_cast<unsigned>(it - (starts_.begin() + 1));
}

bool TableView::visibleRange(unsigned& first, unsigned& last) const {
    if (count_ == 0) return false;
    float lo = -mainOf(container_->getPosition());
    float hi = lo + (vertical() ? viewSize_.height : viewSize_.width);
    // The sums count from the top in this order, the container from the bottom, so the window is
    // mirrored. For content 150 high, a view of 100 and offset -50, the window 50 to 150 becomes 0
    // to 100.
    if (vertical() && fillOrder_ == VerticalFillOrder::TopDown) {
        float h = container_->getContentSize().height;
        float top = hi;
        hi = h - lo;
        lo = h - top;
    }
    // Cells whose extent overlaps (lo, hi).
    auto f = std::upper_bound(starts_.begin() + 1, starts_.end(), lo);
    auto l = std::lower_bound(starts_.begin(), starts_.begin() + count_, hi);
    unsigned fi = static_cast<unsigned>(f - (starts_.begin() + 1));
    unsigned le = static_cast<unsigned>(l - starts_.begin());
    // Happens when the content has been moved out of view altogether.
    if (fi >= le) return false;
    first = fi;
    last = le - 1;
    return true;
}

// --- cells ---

void TableView::ensureLoaded() {
    if (needsReload_) reloadData();
}

void TableView::reloadData() {
    // Cleared before the data source is called, so that a call back into the table does not start
    // another reload through ensureLoaded().
    needsReload_ = false;
    std::map<unsigned, RefPtr<TableViewCell>> old;
    old.swap(live_);
    // Cells in view are queued too, so the data source fills each of them again.
    for (auto& entry : old) moveToQueue(entry.second.get());
    updateCellPositions();
    updateContentSize();
    Point off = getContentOffset();
    if (offsetPinned_)
        setMain(off, clampMain(mainOf(off)));
    else
        off = startOffset();
    container_->setPosition(off);
    layoutCells();
}

TableViewCell* TableView::dequeueCell() {
    // The data source has to make a new cell when it gets nullptr here.
    if (queue_.empty()) return nullptr;
    TableViewCell* cell = queue_.front().get();
    cell->retain();
    cell->autorelease(); // alive until the data source hands it back
    queue_.pop_front();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    auto it = live_.find(idx);
    return it == live_.end() ? nullptr : it->second.get();
}

// Renews one cell and leaves starts_ alone, so a changed cell length takes effect only with
// reloadData().
void TableView::updateCellAtIndex(unsigned idx) {
    if (idx >= count_ || !dataSource_) return;
    auto it = live_.find(idx);
    if (it != live_.end()) {
        // Erasing the entry drops the map's reference, so this one holds the cell until it is
        // queued.
        RefPtr<TableViewCell> cell = it->second;
        live_.erase(it);
        moveToQueue(cell.get());
    }
    unsigned first, last;
    if (visibleRange(first, last) && idx >= first && idx <= last) placeCell(idx);
    trimQueue();
}

void TableView::layoutCells() {
    // The data source may move the table while it supplies a cell. That nested call returns here,
    // and visit() lays out again because the position then differs from lastLayoutOffset_.
    if (inLayout_) return;
    inLayout_ = true;
    layoutDirty_ = false;
    lastLayoutOffset_ = container_->getPosition();
    unsigned first = 0, last = 0;
    bool any = visibleRange(first, last);
    // Cells that left the range are queued first, so the ones built below can reuse them.
    for (auto it = live_.begin(); it != live_.end();) {
        if (!any || it->first < first || it->first > last) {
            RefPtr<TableViewCell> cell = it->second;
            it = live_.erase(it);
            moveToQueue(cell.get());
        } else {
            ++it;
        }
    }
    // The loop checks count_ again at each step, since a data source that reloads during the call
    // can change it.
    if (any && dataSource_)
        for (unsigned i = first; i <= last && i < count_; ++i)
            if (!live_.count(i)) placeCell(i);
    // Trimmed only after the new cells have had their chance to take from the queue.
    trimQueue();
    inLayout_ = false;
}

void TableView::placeCell(unsigned idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // A missing cell leaves a gap; the index is asked for again at the next layout.
    if (!cell) return;
    // The data source must hand over a detached cell, either new or from dequeueCell().
    if (cell->getParent()) {
        logLine("table view: the cell for index %u already has a parent; left out", idx);
        return;
    }
    cell->setIdx(idx);
    cell->setAnchorPoint(Point(0, 0));
    // Only a cell without a size of its own takes the one the data source reports.
    if (cell->getContentSize() == Size()) {
        Size s = dataSource_->tableCellSizeForIndex(this, idx);
        cell->setContentSize(s);
    }
    cell->setPosition(offsetFromIndex(idx));
    container_->addChild(cell); // keeps the z-order the data source gave the cell
    live_[idx] = cell;
}

void TableView::moveToQueue(TableViewCell* cell) {
    // Removing the child may drop the last other reference, so the cell is held until it is in the
    // queue.
    RefPtr<TableViewCell> keep(cell);
    container_->removeChild(cell, true);
    cell->reset();
    queue_.push_back(keep);
}

void TableView::trimQueue() {
    while (queue_.size() > live_.size() + kSpareQueued) queue_.pop_front();
}

// --- offset and motion ---

Point TableView::getContentOffset() const {
    return container_->getPosition();
}

void TableView::setContentOffset(const Point& offset, bool animated) {
    if (needsReload_ && !animated) {
        // The first cells are built where the view opens, not at its start and then again here.
        offsetPinned_ = true;
        container_->setPosition(offset);
    }
    ensureLoaded();
    Point target = offset;
    // A bounceable table accepts offsets beyond its ends.
    if (!bounceable_) setMain(target, clampMain(mainOf(target)));
    offsetPinned_ = true;
    // Ends an earlier animated move, which would otherwise go on pulling the container to its old
    // target.
    container_->stopActionByTag(kScrollActionTag);
    if (animated) {
        Action* move = MoveTo::create(kAnimatedScrollDuration, target);
        move->setTag(kScrollActionTag);
        container_->runAction(move);
        // The action moves the container by itself, so this callback runs alongside it to lay out
        // cells and inform the delegate.
        schedule(&TableView::performedAnimatedScroll);
    } else {
        unschedule(&TableView::performedAnimatedScroll);
        moveContainer(target);
    }
}

void TableView::moveContainer(const Point& offset) {
    // An unchanged offset causes no layout and no call to the delegate.
    if (offset == container_->getPosition()) return;
    container_->setPosition(offset);
    scrolled();
}

void TableView::scrolled() {
    RefPtr<TableView> keep(this); // the delegate may remove the table
    layoutCells();
    // A delegate that moves the table from within the callback gets the cells laid out but is not
    // called again for it.
    if (delegate_ && !inScrollCallback_) {
        inScrollCallback_ = true;
        delegate_->scrollViewDidScroll(this);
        inScrollCallback_ = false;
    }
}

bool TableView::isScrolling() const {
    return isScheduled(&TableView::deaccelerateScrolling) || container_->getActionByTag(kScrollActionTag);
}

void TableView::stopMotion() {
    unschedule(&TableView::deaccelerateScrolling);
    unschedule(&TableView::performedAnimatedScroll);
    container_->stopActionByTag(kScrollActionTag);
    velocity_ = 0.f;
}

// Brings a table left beyond an end back to the nearest bound with an animated move; within the
// bounds it does nothing.
void TableView::relocate() {
    Point off = getContentOffset();
    float v = mainOf(off), c = clampMain(v);
    if (c == v) return;
    setMain(off, c);
    setContentOffset(off, true);
}

void TableView::performedAnimatedScroll(float) {
    // When the action is gone the callback ends, but scrolled() still runs once for the final
    // position.
    if (!container_->getActionByTag(kScrollActionTag)) unschedule(&TableView::performedAnimatedScroll);
    scrolled();
}

void TableView::deaccelerateScrolling(float) {
    if (touching_) {
        unschedule(&TableView::deaccelerateScrolling);
        return;
    }
    RefPtr<TableView> keep(this);
    Point off = getContentOffset();
    float lo, hi;
    mainBounds(lo, hi);
    // The velocity is in points per frame: at 10 the content moves 10 and the next step is 9.5, or
    // 6 when this one ended outside the bounds.
    float v = mainOf(off) + velocity_;
    bool outside = v < lo || v > hi;
    if (outside && !bounceable_) {
        v = clampMain(v);
        // A velocity of 0 also makes the check further down end the fling in this same call.
        velocity_ = 0.f;
    } else {
        velocity_ *= outside ? kOutsideDeceleration : kDeceleration;
    }
    setMain(off, v);
    moveContainer(off);
    // The delegate may have stopped the motion (unscheduled this call) while told of the move.
    if (!isScheduled(&TableView::deaccelerateScrolling)) return;
    if (std::fabs(velocity_) < kStopSpeed) {
        velocity_ = 0.f;
        unschedule(&TableView::deaccelerateScrolling);
        relocate();
    }
}

// --- touch ---

bool TableView::visibleOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

TableViewCell* TableView::cellAtLocation(const Point& world) const {
    Point local = convertToNodeSpace(world);
    // Cells can reach past the view's edge, where they are clipped and must not react.
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return nullptr;
    float m = mainOf(container_->convertToNodeSpace(world));
    if (vertical() && fillOrder_ == VerticalFillOrder::TopDown) m = container_->getContentSize().height - m;
    unsigned idx = indexFromStart(m);
    return idx < count_ ? cellAtIndex(idx) : nullptr;
}

bool TableView::onTouchBegan(Touch* touch) {
    // Follows one finger at a time; a second touch is turned down until the first has ended.
    if (!isRunning() || touching_ || !visibleOnScreen()) return false;
    ensureLoaded();
    Point local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    // Read before stopMotion(), after which it would always be false. A tap that stops a moving
    // table does not count as a tap on a cell.
    caughtMoving_ = isScrolling();
    stopMotion();
    touching_ = true;
    dragging_ = false;
    touchId_ = touch->getID();
    touchStart_ = touch->getLocation();
    lastMoveFrame_ = frameNumber();
    frameDelta_ = 0.f;
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    if (!touching_ || touch->getID() != touchId_) return;
    Point loc = touch->getLocation();
    Point from = touch->getPreviousLocation();
    if (!dragging_) {
        if (loc.distance(touchStart_) <= kDragThreshold) return;
        dragging_ = true;
        from = touchStart_; // the content catches up with the finger
    }
    // Both points are converted before subtracting, so the content keeps up with the finger in a
    // scaled table as well.
    float delta = mainOf(convertToNodeSpace(loc) - convertToNodeSpace(from));
    Point off = getContentOffset();
    float v = mainOf(off), lo, hi;
    mainBounds(lo, hi);
    float nv = v + delta;
    if (!bounceable_) {
        nv = clampMain(nv);
    } else if ((nv > hi && delta > 0) || (nv < lo && delta < 0)) {
        // Beyond an end the content follows the finger at half speed.
        float edge = delta > 0 ? hi : lo;
        // The way up to the end counts in full and only the rest is halved: at offset -4 with hi
        // at 0, a move of 10 gives -4 + 4 + 3 = 3. A drag back towards the content does not come
        // here and keeps full speed.
        float toEdge = delta > 0 ? std::max(0.f, edge - v) : std::min(0.f, edge - v);
        nv = v + toEdge + (delta - toEdge) * kOutsideDrag;
    }
    // Moves within one frame are added up, so 3 and 4 give 7 and frameDelta_ can serve as a speed
    // per frame.
    uint64_t frame = frameNumber();
    if (frame == lastMoveFrame_)
        frameDelta_ += nv - v;
    else
        frameDelta_ = nv - v;
    lastMoveFrame_ = frame;
    setMain(off, nv);
    moveContainer(off);
}

void TableView::onTouchEnded(Touch* touch) {
    if (!touching_ || touch->getID() != touchId_) return;
    RefPtr<TableView> keep(this);
    if (touch->getLocation() != touch->getPreviousLocation()) onTouchMoved(touch); // the end may move too
    touching_ = false;
    // A touch that never became a drag is a tap, or it caught a moving table, which may have to be
    // brought back from beyond an end.
    if (!dragging_) {
        if (!caughtMoving_ && delegate_ && touch->getLocation().distance(touchStart_) <= kDragThreshold)
            if (TableViewCell* cell = cellAtLocation(touch->getLocation()))
                delegate_->tableCellTouched(this, cell);
        relocate();
        return;
    }
    dragging_ = false;
    // A finger that rested before lifting leaves an old frameDelta_, which must not start a fling.
    velocity_ = frameNumber() - lastMoveFrame_ <= kFlingFrames ? frameDelta_ : 0.f;
    // A limit of 0 or below means no limit.
    if (maxFlingSpeed_ > 0.f) velocity_ = std::clamp(velocity_, -maxFlingSpeed_, maxFlingSpeed_);
    if (std::fabs(velocity_) >= kStopSpeed) {
        schedule(&TableView::deaccelerateScrolling);
    } else {
        velocity_ = 0.f;
        relocate();
    }
}

// Neither selects a cell nor starts a fling.
void TableView::onTouchCancelled(Touch* touch) {
    if (!touching_ || touch->getID() != touchId_) return;
    touching_ = false;
    dragging_ = false;
    relocate();
}

void TableView::setTouchEnabled(bool on) {
    if (!on) {
        // Forgets the current touch, as a touching_ left set would make onTouchBegan() refuse the
        // next one.
        touching_ = false;
        dragging_ = false;
    }
    Layer::setTouchEnabled(on);
}

void TableView::onExit() {
    // Coming back on stage starts without a touch, for the same reason as in setTouchEnabled().
    touching_ = false;
    dragging_ = false;
    Layer::onExit();
}

// --- drawing ---

void TableView::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                      Color3B parentColor) {
    if (!visible_) return;
    ensureLoaded();
    // Whatever moved the container (a drag, an action, a direct set), the cells follow it.
    if (layoutDirty_ || container_->getPosition() != lastLayoutOffset_) layoutCells();
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // Has to be matched by the popClip() below, so nothing in between may return early.
    r.pushClip(world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(r, parentToWorld, parentOpacity, parentColor);
    r.popClip();
}

} // namespace tw
