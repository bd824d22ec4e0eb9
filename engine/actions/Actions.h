/*
 * Declares the timed and instant actions that act on a node: movement, size, angle, opacity,
 * colour, visibility and function calls. An action is made by its static create, bound to a node
 * by startWithTarget and then driven by update with a progress value. Several variants inherit
 * update from a sibling, so their startWithTarget has to leave the shared protected fields in the
 * form that update expects.
 */
#pragma once
// The catalogue of interval and instant actions: move, scale, rotate, fade, tint, blink, delay,
// cubic curve moves, sequence, spawn, repeat, show, hide, remove and call-backs.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Action.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace tw {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& to);
    bool init(float duration, const Point& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point start_, end_, delta_;
};

// Declares no update, so frames run through MoveTo::update on the protected fields. The offset is
// held apart in by_, so it does not depend on where a run started.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool init(float duration, const Point& delta);
    void startWithTarget(Node* target) override;

private:
    Point by_;
};

class ScaleTo : public ActionInterval {
public:
    // One factor serves both axes: create(2, 1.5) becomes create(2, 1.5, 1.5).
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // The neutral scale is 1, not 0, so unset fields stand for a node at its natural size.
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
    // Lets ScaleTo's member functions reach the private byX_ and byY_. ScaleBy needs no such grant
    // in return, as ScaleTo's fields are protected.
    friend class ScaleTo;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_ = 0, start_ = 0, diff_ = 0;
};

// Does not derive from RotateTo, unlike MoveBy and ScaleBy with their partners, so a change to
// RotateTo::update does not reach it.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float by_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Differences between the two need a signed or wider type: 55 - 255 is -200, which a uint8_t
    // would hold as 56.
    uint8_t from_ = 255, to_ = 255;
};

// init, startWithTarget and update are FadeTo's, so a change there also changes FadeIn and
// FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B from_, to_;
};

/// Toggles visibility `times` times over the duration; restores the original visibility at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    // Overridden because a blink that is cut short may be in a hidden phase, without update having
    // reached the end.
    void stop() override;
    void update(float t) override;

private:
    unsigned times_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    // Ignores the progress: the duration alone has an effect, for instance holding back the next
    // action in a Sequence.
    void update(float) override {}
};

/// Control points and end point of a cubic curve move (relative for BezierBy, absolute for BezierTo).
struct BezierConfig {
    // The end point comes first, so a brace-initialised config lists it before the two control
    // points.
    Point endPosition;
    Point controlPoint1;
    Point controlPoint2;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& c);
    bool init(float duration, const BezierConfig& c);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    Point start_;
};

// Inherits an update that works with offsets, so the absolute points in to_ must be made relative
// to the node's position when the action starts. With the node at x = 100, an end point at x = 160
// is an offset of 60.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& c);
    void startWithTarget(Node* target) override;

private:
    BezierConfig to_;
};

/// Runs actions one after the other.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // The two flags describe a single run, so a sequence that is started again, as inside a
    // Repeat, needs them cleared first.
    struct Child {
        FiniteTimeAction* action;
        float start;
        bool started;
        bool finished;
    };
    // Child holds a plain pointer, so the vector itself releases nothing; references held on the
    // children have to be given up in the destructor.
    std::vector<Child> children_;
};

/// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> actions_;
    // Runs parallel to actions_, where the same index means the same action, so both must keep
    // equal sizes. Children shorter than the longest one end before the spawn does.
    std::vector<bool> finished_;
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Repeat decides for itself when it is over; the other actions declared here inherit isDone.
    bool isDone() const override;

private:
    // One inner action serves the rounds, so it must stand being started again on the same target.
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
};

/// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float) override;
};

/// Calls a function once. The member-function forms retain the target (and the object) until the action dies.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    // The lambda captures target as a plain pointer. Passing target again as the first argument is
    // what keeps it alive, so T must derive from Ref.
    template <class T> static CallFunc* create(T* target, void (T::*fn)()) {
        return createWith<CallFunc>(target, nullptr, [target, fn]() { (target->*fn)(); });
    }
    bool init(Ref* keep1, Ref* keep2, std::function<void()> fn);
    bool initWithNode(Ref* keep, std::function<void(Node*)> fn);
    void update(float) override;

protected:
    std::function<void()> fn_;
    std::function<void(Node*)> fnNode_;
    RefPtr<Ref> keep1_;
    RefPtr<Ref> keep2_;
};

/// Calls a member function with the action's target node.
class CallFuncN : public CallFunc {
public:
    // Makes a plain CallFunc, not a CallFuncN: the class adds this create, and the node version of
    // the call-back in CallFunc does the work.
    template <class T> static CallFunc* create(T* target, void (T::*fn)(Node*)) {
        return createWith<CallFunc>(&CallFunc::initWithNode, target,
                                    [target, fn](Node* n) { (target->*fn)(n); });
    }
};

/// Calls a member function with a given object (retained until the action dies).
class CallFuncO : public CallFunc {
public:
    // obj takes the second keep slot, so the raw pointer in the lambda stays valid as long as the
    // action lives. O must derive from Ref, as T must.
    template <class T, class O> static CallFunc* create(T* target, void (T::*fn)(O*), O* obj) {
        return createWith<CallFunc>(target, obj, [target, fn, obj]() { (target->*fn)(obj); });
    }
};

} // namespace tw
