/*
 * Moves, scales, turns, fades, tints and blinks nodes over time, and combines such actions. A
 * create() hands its values to init(), startWithTarget() records the node's state at that moment,
 * and update(t) works out the new state from that record and t, the share of the duration gone by,
 * so starting must come before updating. Sequence, Spawn and Repeat turn t back into time on their
 * own clock and drive their children through the same start, update and stop, sending a finished
 * child 1 before stopping it. The instant actions at the end ignore t and act on every update, so
 * they count on being updated once per run.
 */
#include "engine/actions/Actions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {
// Tolerance for comparing times, in the unit of the durations. Start times are sums of floats, so
// without it a child could miss its end by a rounding error and finish one update late.
constexpr double kEps = 1e-4;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Cubic Bézier curve in one coordinate. The four weights add up to 1, so t = 0 gives exactly a and
// t = 1 gives d, while b and c only pull the curve towards them.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

// --- move ---

MoveTo* MoveTo::create(float duration, const Point& to) {
    return createWith<MoveTo>(duration, to);
}
bool MoveTo::init(float duration, const Point& to) {
    end_ = to;
    return initWithDuration(duration);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Worked out at start and not in init, because the node may have moved since the action was
    // created. From (100, 0) to (300, 0) delta_ is (200, 0).
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    // Set from start_ and not added to the current position, so rounding doesn't build up, but any
    // other change of position during the move is overwritten.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return createWith<MoveBy>(duration, delta);
}
bool MoveBy::init(float duration, const Point& delta) {
    by_ = delta;
    return initWithDuration(duration);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // The offset counts from wherever the node is at this start, so by (10, 0) repeated three
    // times ends 30 to the right.
    delta_ = by_;
}

// --- scale ---

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createWith<ScaleTo>(duration, sx, sy);
}
bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = createWith<ScaleBy>(duration, sx, sy);
    if (a) {
        // The factors need their own fields, since each start overwrites endX_ and endY_ with a
        // target scale.
        a->byX_ = sx;
        a->byY_ = sy;
    }
    return a;
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base start, which reads startX_ and startY_. A factor of 2 on a scale of 0.5
    // ends at 1, and a second run from there ends at 2.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- rotate ---

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWith<RotateTo>(duration, degrees);
}
bool RotateTo::init(float duration, float degrees) {
    to_ = degrees;
    return initWithDuration(duration);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.f);
    // Both operands lie within one turn after the remainders, so a single correction of 360 is
    // enough. From 350 to 10 the difference of -340 becomes 20, and the node ends at 370, which
    // looks the same as 10. A difference of exactly 180 either way is left alone.
    diff_ = std::fmod(to_ - start_, 360.f);
    // The short way round.
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWith<RotateBy>(duration, degrees);
}
bool RotateBy::init(float duration, float degrees) {
    by_ = degrees;
    return initWithDuration(duration);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and by_ isn't either, so 720 really turns the node round twice.
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + by_ * t);
}

// --- fade and tint ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createWith<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins at the node's present opacity, so fading to 255 a node that is already at
    // 255 shows no change.
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounded, not cut off: halfway from 0 to 255 is 127.5 and gives 128. t has to stay within 0
    // to 1, as a result outside a byte would wrap in the cast.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(from_, to_, t))));
}

FadeIn* FadeIn::create(float duration) {
    return createWith<FadeIn>(duration, uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createWith<FadeOut>(duration, uint8_t{0});
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createWith<TintTo>(duration, Color3B{r, g, b});
}
bool TintTo::init(float duration, Color3B to) {
    to_ = to;
    return initWithDuration(duration);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
    target_->setColor(Color3B{mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

// --- blink and delay ---

Blink* Blink::create(float duration, unsigned times) {
    return createWith<Blink>(duration, times);
}
bool Blink::init(float duration, unsigned times) {
    // At least one blink, because update() divides by times_.
    times_ = std::max(1u, times);
    return initWithDuration(duration);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
// Needed because the last update leaves the node in the hidden half of a blink. The visibility is
// restored before the base class stops, while target_ is still at hand.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
// Each blink is hidden in its first half and shown in its second. With two blinks a slice is 0.5,
// so t = 0.1 hides the node and t = 0.3 shows it.
void Blink::update(float t) {
    if (!target_) return;
    float slice = 1.f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.f);
}

DelayTime* DelayTime::create(float duration) {
    return createWith<DelayTime>(duration);
}

// --- cubic curves ---

BezierBy* BezierBy::create(float duration, const BezierConfig& c) {
    return createWith<BezierBy>(duration, c);
}
bool BezierBy::init(float duration, const BezierConfig& c) {
    config_ = c;
    return initWithDuration(duration);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void BezierBy::update(float t) {
    if (!target_) return;
    // The curve starts at 0 because the points in config_ are offsets from start_.
    float x = bezier(0, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t);
    float y = bezier(0, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t);
    target_->setPosition(start_ + Point(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& c) {
    auto* a = createWith<BezierTo>(duration, c);
    if (a) a->to_ = c;
    return a;
}
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // config_ is rebuilt from the absolute points in to_ at each start, so a second run from
    // another place still ends at the same point. Starting at x = 100, an end at 300 becomes an
    // offset of 200.
    config_.controlPoint1 = to_.controlPoint1 - start_;
    config_.controlPoint2 = to_.controlPoint2 - start_;
    config_.endPosition = to_.endPosition - start_;
}

// --- sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createWith<Sequence>(actions);
}
// Gives each child the sum of the durations before it as its start time. Null entries are skipped,
// and each child kept is retained until the destructor releases it.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float t = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        children_.push_back({a, t, false, false});
        t += a->getDuration();
    }
    return initWithDuration(t);
}
Sequence::~Sequence() {
    for (auto& c : children_) c.action->release();
}
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clearing the flags lets the same sequence run again, as Repeat does with its inner action.
    for (auto& c : children_) c.started = c.finished = false;
}
void Sequence::stop() {
    for (auto& c : children_)
        if (c.started && !c.finished) {
            // Marked before the call, so that a nested stop() doesn't stop this child a second
            // time. Children not yet started are left alone.
            c.finished = true;
            c.action->stop();
        }
    ActionInterval::stop();
}
// Catches up on every child whose time has come, in order, even when one update spans several.
// With children of 0.5, 0 and 0.3, t = 0.75 is time 0.6: the first is finished, the second is
// started and finished at once, and the third gets 0.1 / 0.3, about 0.33.
void Sequence::update(float t) {
    double now = t >= 1.f ? duration_ + kEps : t * duration_;
    // The reference also keeps the children and their list alive during the loop, since only the
    // destructor releases them.
    RefPtr<Sequence> keep(this); // a call-back may stop the sequence
    for (auto& c : children_) {
        if (now + kEps < c.start) break;
        if (c.finished) continue;
        if (!c.started) {
            c.started = true;
            c.action->startWithTarget(target_);
        }
        float d = c.action->getDuration();
        bool done = now + kEps >= c.start + d;
        // A child without length gets 1, which also avoids dividing by zero.
        c.action->update(done || d <= 0.f ? 1.f : static_cast<float>((now - c.start) / d));
        if (!done) break;
        c.finished = true;
        c.action->stop();
        // If the child's work stopped this sequence and left no target, the later children must
        // not be started, because their startWithTarget() would use a null node.
        if (!target_) break;
    }
}

// --- spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWith<Spawn>(std::vector<FiniteTimeAction*>(actions));
}
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        d = std::max(d, a->getDuration());
    }
    // Sized here as well as at start, so that stop() finds a flag for every action even if the
    // spawn was never started.
    finished_.assign(actions_.size(), false);
    return initWithDuration(d);
}
Spawn::~Spawn() {
    for (auto* a : actions_) a->release();
}
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto* a : actions_) a->startWithTarget(target);
}
void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}
// All children count from the same zero, and the shorter ones finish early. With lengths 0.2 and
// 0.5, t = 0.6 is time 0.3: the first gets 1 and is stopped, the second gets 0.6.
void Spawn::update(float t) {
    double now = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        float d = actions_[i]->getDuration();
        bool done = t >= 1.f || now + kEps >= d;
        actions_[i]->update(done || d <= 0 ? 1.f : static_cast<float>(now / d));
        if (done) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

// --- repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createWith<Repeat>(action, times);
}
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    times_ = std::max(1u, times);
    return initWithDuration(action->getDuration() * static_cast<float>(times_));
}
Repeat::~Repeat() = default;
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}
void Repeat::stop() {
    // After the last round update() has already stopped the inner action, so it is stopped here
    // only while rounds remain.
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
}
// With three rounds of 0.5, t = 0.8 is time 1.2: two rounds are finished, each with its own 1,
// stop and restart, even if this is the first update, and the third gets 0.2 / 0.5 = 0.4.
void Repeat::update(float t) {
    float d = inner_->getDuration();
    double now = t * duration_;
    // Rounds without length can't be told apart by time, so all of them run in this one update.
    if (d <= 0.f) {
        while (done_ < times_) {
            inner_->update(1.f);
            inner_->stop();
            if (++done_ < times_) inner_->startWithTarget(target_);
        }
        return;
    }
    // Finish every round that is over, then place the current one.
    while (done_ < times_ && (t >= 1.f || now + kEps >= (done_ + 1) * static_cast<double>(d))) {
        inner_->update(1.f);
        inner_->stop();
        // Restarting makes the inner action read the node's state afresh, which is how relative
        // actions add up. After the last round it stays stopped.
        if (++done_ < times_) inner_->startWithTarget(target_);
    }
    if (done_ < times_) inner_->update(static_cast<float>((now - done_ * static_cast<double>(d)) / d));
}
// Goes by rounds finished and not by time, so the action can't end before its last round has
// received its 1 and been stopped.
bool Repeat::isDone() const {
    return done_ >= times_;
}

// --- instant ---

Show* Show::create() {
    return createWith<Show>();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createWith<Hide>();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return createWith<RemoveSelf>();
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createWith<CallFunc>(nullptr, nullptr, std::move(fn));
}

// The two functions are separate: this one takes no argument, while initWithNode() sets one that
// receives the target. update() calls whichever is set.
bool CallFunc::init(Ref* keep1, Ref* keep2, std::function<void()> fn) {
    fn_ = std::move(fn);
    keep1_ = keep1;
    keep2_ = keep2;
    return true;
}

bool CallFunc::initWithNode(Ref* keep, std::function<void(Node*)> fn) {
    fnNode_ = std::move(fn);
    keep1_ = keep;
    return true;
}

void CallFunc::update(float) {
    if (fn_) fn_();
    if (fnNode_) fnNode_(target_);
}

} // namespace tw
