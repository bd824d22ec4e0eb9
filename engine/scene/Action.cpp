/*
 * Turns frame times into progress: an interval action adds up seconds and passes the share of its
 * duration to update, an instant one calls update once with 1. Starting an action resets that
 * state, so one object can run many times. The repeating action relies on this to replay its inner
 * action.
 */
#include "engine/scene/Action.h"

#include <algorithm>

namespace tw {
namespace {
constexpr double kEps = 1e-4; // frame sums of 1/60 s must not miss an end by rounding
}

void Action::startWithTarget(Node* target) {
    target_ = target;
}
void Action::stop() {}

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // Testing for the end first makes the last update exactly 1 despite an overshoot: 1.05 s of a
    // 1 s action gives 1, not 1.05.
    float t = isDone() ? 1.f : static_cast<float>(elapsed_ / duration_);
    update(std::max(0.f, t));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kEps >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1.f);
}

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    return createWith<RepeatForever>(inner);
}

bool RepeatForever::init(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    return true;
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (inner_->isDone() && inner_->getDuration() > 0.f) {
        // Carry the overshoot into the next round.
        double over = inner_->getElapsed() - inner_->getDuration();
        // The overshoot has to be read before this restart, which sets elapsed_ back to 0. A 1 s
        // action at 1.02 s begins its next round at 0.02 s.
        inner_->stop();
        inner_->startWithTarget(target_);
        if (over > 0) inner_->step(static_cast<float>(over));
    } else if (inner_->isDone()) {
        inner_->startWithTarget(target_);
    }
}

} // namespace tw
