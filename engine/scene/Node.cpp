/*
 * Keeps the tree of nodes and handles its stage state, geometry and drawing. A parent holds a
 * reference to each child in a list sorted by z-order, with a tag index beside it that has to
 * change in step with the list. Entering and leaving the stage pass from parent to child, and
 * resume or pause the node's actions and scheduled calls in the managers that Stage owns. Drawing
 * walks the same sorted list and hands the accumulated transform down.
 */
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/platform/Touch.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Stage.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {
ActionManager* actions() {
    return Stage::instance().actionManager();
}
Scheduler* scheduler() {
    return Stage::instance().scheduler();
}
constexpr float kDegToRad = 3.14159265358979f / 180.f;
} // namespace

Node::Node() = default;

Node* Node::create() {
    return createWith<Node>();
}

Node::~Node() {
    // Children die with (or outlive) their parent; actions and calls end here.
    for (Node* c : children_) {
        // A child that someone else still retains lives on, so its pointer to this dying node is
        // cleared before the reference is given up.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    actions()->removeAllActionsFromTarget(this);
    scheduler()->unscheduleAllForTarget(this);
}

bool Node::init() {
    return true;
}

void Node::setPosition(const Point& p) {
    position_ = p;
}
void Node::setAnchorPoint(const Point& p) {
    anchor_ = p;
}
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
}
void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
}
void Node::setScaleX(float s) {
    scaleX_ = s;
}
void Node::setScaleY(float s) {
    scaleY_ = s;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// --- tree ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}
void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

// The shorter overloads end here after filling in the child's own z-order or tag. A child that
// already has a parent is refused, so moving one means removing it from the old parent first.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        logLine("---*** Error: addChild of a node that already has a parent ***---");
        return;
    }
    child->retain();
    // Written directly rather than through setTag: the child has no parent yet, and indexTag below
    // enters it under this tag.
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    indexTag(child);
    // Runs after the child is linked and sorted, so its onEnter can already reach its parent and
    // siblings. Off the stage, the child enters later with its parent.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    // upper_bound finds the place behind all equal values: with z-orders 0, 0, 1, a new child of 0
    // goes to index 2. This needs the list to be sorted already.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const Node* n) { return zz < n->zOrder_; });
    children_.insert(pos, child);
}

void Node::indexTag(Node* child) {
    // emplace leaves an existing entry alone, so the first child indexed under a shared tag stays
    // the one that is found.
    if (child->tag_ != kInvalidTag) tagIndex_.emplace(child->tag_, child);
}

void Node::unindexTag(Node* child) {
    if (child->tag_ == kInvalidTag) return;
    // The entry goes only if it points at this child, and then passes to the next child in the
    // list with the same tag. If A and B both have tag 7 and A is indexed, removing A leaves 7
    // pointing at B.
    auto it = tagIndex_.find(child->tag_);
    if (it == tagIndex_.end() || it->second != child) return;
    tagIndex_.erase(it);
    for (Node* other : children_) {
        if (other != child && other->tag_ == child->tag_) {
            tagIndex_.emplace(other->tag_, other);
            break;
        }
    }
}

Node* Node::getChildByTag(int tag) const {
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? nullptr : it->second;
}

void Node::setTag(int tag) {
    if (tag == tag_) return;
    // The old entry has to be dropped while tag_ still holds the old value, because unindexTag
    // looks it up by that.
    if (parent_) parent_->unindexTag(this);
    tag_ = tag;
    if (parent_) parent_->indexTag(this);
}

void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Erasing and inserting again moves the child behind its equals even when z is unchanged. The
    // reference count and stage state are not touched.
    children_.erase(it);
    insertChild(child, z);
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // onExit and cleanup run while the child is still linked, so it can reach its parent in them.
    if (running_) {
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The child may have been removed by its own onExit; look again.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    unindexTag(child);
    children_.erase(it);
    child->parent_ = nullptr;
    // May destroy the child, so it comes after the last use of the pointer.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Reads the list afresh on each turn, since an onExit may remove further children.
    while (!children_.empty()) {
        Node* c = children_.back();
        detachChild(c, cleanup);
    }
    tagIndex_.clear();
}

void Node::setUserObject(Ref* obj) {
    userObject_ = obj;
}

// --- colour ---

void Node::setColor(const Color3B& c) {
    color_ = c;
}
void Node::setOpacity(uint8_t o) {
    opacity_ = o;
}

// --- stage ---

void Node::onEnter() {
    // Set before the children enter: a child added during their onEnter is missing from the copy
    // below, and addChild enters it because this flag is already true.
    running_ = true;
    resumeSchedulerAndActions();
    // A child may remove siblings while entering: iterate a retained copy.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // Skips children that a sibling has removed meanwhile and those that are already on the
        // stage.
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExit() {
    // Pauses without removing, so a node taken off without cleanup carries on when it enters
    // again.
    pauseSchedulerAndActions();
    running_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

// --- geometry ---

AffineTransform Node::nodeToParentTransform() const {
    // Scales, rotates, then moves so that the anchor lands on position_. With size 100x50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor is (50, 25) in points
    // and the translation is (200 - 100, 100 - 50) = (100, 50).
    float rad = rotation_ * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * scaleX_;
    // The minus sign makes positive degrees turn clockwise with y pointing up: at 90 degrees the x
    // axis maps to (0, -1).
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Point ap = ignoreAnchor_ ? Point() : getAnchorPointInPoints();
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The ancestor goes on the left, as in visit, so the node's own transform applies first. The
    // chain is walked on every call; nothing is cached.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Point Node::convertToNodeSpace(const Point& world) const {
    return worldToNodeTransform().apply(world);
}
Point Node::convertToWorldSpace(const Point& local) const {
    return nodeToWorldTransform().apply(local);
}
Point Node::convertToWorldSpaceAR(const Point& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument starts the action paused while the node is off the stage; onEnter resumes
    // it. scheduleSelector does the same.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, const_cast<Node*>(this));
}
unsigned Node::numberOfRunningActions() const {
    return actions()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- scheduled calls ---

void Node::scheduleSelector(SEL_SCHEDULE sel, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(this, sel, interval, repeat, delay, !running_);
}
void Node::unscheduleSelector(SEL_SCHEDULE sel) {
    scheduler()->unschedule(this, sel);
}
bool Node::isSelectorScheduled(SEL_SCHEDULE sel) const {
    return scheduler()->isScheduled(const_cast<Node*>(this), sel);
}
void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!visible_) return;
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // The product is computed as int, so it cannot overflow: 128 under a parent value of 128 gives
    // 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    // A node's opacity and colour are its own: its children are drawn with theirs.
    std::size_t i = 0;
    // Because the list is sorted, one index splits it: with z-orders -1, 0, 2 this loop stops at
    // 1, the node draws itself, and the second loop goes on from there.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(r, world, 255, colors::white);
    draw(r, world);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world, 255, colors::white);
}

void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace tw
