#pragma once
// The scene-graph node: transform, tree, tags, colour and opacity, actions and scheduled calls.
//
// Lifetime: a parent retains its children; removing a child releases it. A node's scheduled
// calls and actions are paused while it is off the stage and end when it is cleaned up or dies.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/Scheduler.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tw {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    Node();
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;
    /// Second construction phase; false aborts `create`.
    virtual bool init();

    // --- transform ---
    virtual void setPosition(const Point& p);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    /// Anchor in fractions of the content size; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Point& p);
    const Point& getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    /// The x scale (the same as y unless they were set apart).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    /// Mirrors the node's own picture (sprites mirror their texture; children are not affected).
    virtual void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    /// Hash lookup, not a scan; when several children share a tag, one of them.
    Node* getChildByTag(int tag) const;
    /// Children sorted by z-order, then by order of arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    /// Moves the child to z-order `z`, after the children already there.
    void reorderChild(Node* child, int z);
    virtual void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    void setTag(int tag);
    int getTag() const { return tag_; }
    /// A retained object that travels with the node.
    void setUserObject(Ref* obj);
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- colour and opacity ---
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }

    // --- stage ---
    bool isRunning() const { return running_; }
    /// The node and its children entered the stage (subclasses call the base).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    /// The node and its children leave the stage (subclasses call the base).
    virtual void onExit();
    /// Stops actions and scheduled calls of the node and its children.
    virtual void cleanup();

    // --- geometry ---
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    /// As above, relative to the anchor point.
    Point convertToWorldSpaceAR(const Point& local) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle transformed into the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // --- actions ---
    /// Runs the action on this node (paused until the node is on the stage). Returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // --- scheduled calls ---
    template <class T>
    void schedule(void (T::*sel)(float), float interval = 0.f, unsigned repeat = kRepeatForever,
                  float delay = 0.f) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(sel), interval, repeat, delay);
    }
    template <class T> void scheduleOnce(void (T::*sel)(float), float delay) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(sel), 0.f, 0, delay);
    }
    template <class T> void unschedule(void (T::*sel)(float)) {
        unscheduleSelector(static_cast<SEL_SCHEDULE>(sel));
    }
    template <class T> bool isScheduled(void (T::*sel)(float)) const {
        return isSelectorScheduled(static_cast<SEL_SCHEDULE>(sel));
    }
    void scheduleSelector(SEL_SCHEDULE sel, float interval, unsigned repeat, float delay);
    void unscheduleSelector(SEL_SCHEDULE sel);
    bool isSelectorScheduled(SEL_SCHEDULE sel) const;
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing ---
    /// Draws the node and its children: children with z < 0, the node, then the others.
    virtual void visit(Renderer& r, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor);
    /// Draws the node itself; `world` maps its content space to world space.
    virtual void draw(Renderer& r, const AffineTransform& world);

protected:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool flipX_ = false;
    bool visible_ = true;
    bool ignoreAnchor_ = false; // the position places the lower-left corner (layers and scenes)
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    Color3B color_;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B displayedColor_;
    bool running_ = false;
    Node* parent_ = nullptr;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;

private:
    void indexTag(Node* child);
    void unindexTag(Node* child);
    std::vector<Node*> children_;
    std::unordered_map<int, Node*> tagIndex_;
};

} // namespace tw
