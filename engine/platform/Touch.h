#pragma once
// Single touches and the handlers that receive them.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tw {

class Touch : public Ref {
public:
    Touch(int id, Point start) : id_(id), prev_(start), loc_(start) {}
    int getID() const { return id_; }
    /// Location in world (design) coordinates, y up.
    Point getLocation() const { return loc_; }
    Point getPreviousLocation() const { return prev_; }
    void moveTo(Point p) {
        prev_ = loc_;
        loc_ = p;
    }

private:
    int id_;
    Point prev_, loc_;
};

/// A single-touch handler. Claiming a touch in onTouchBegan (returning true) brings its moves and end.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
    /// The object that the dispatcher keeps alive while the handler is registered.
    virtual Ref* touchOwner() = 0;
};

} // namespace tw
