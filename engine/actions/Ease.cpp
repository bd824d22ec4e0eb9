/*
 * Reshapes progress for an inner action. The wrapper takes over the inner action's duration,
 * starts and stops it along with itself, and its update feeds the result of ease to the inner
 * update. The curves are pure functions of t that lead from 0 to 1, though the back curves leave
 * that range on the way.
 */
#include "engine/actions/Ease.h"

#include <cmath>

namespace tw {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of equal steepness that meet at 1. The second bottoms out at 0.75 for t = 1.5 /
// 2.75; at its edges, 0.5 / 2.75 away, 7.5625 * t * t adds 0.25 and gives 1 again. Changing one
// constant breaks these joins.
float bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
} // namespace

bool ActionEase::init(ActionInterval* inner) {
    // Checked before inner is dereferenced for its duration, which is read once, here.
    if (!inner) return false;
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() = default;

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The wrapper calls the inner update directly, so the inner action must have been bound to the
    // same target first.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

bool EaseRate::init(ActionInterval* inner, float rate) {
    rate_ = rate;
    return ActionEase::init(inner);
}

// The macros write the create functions; a new curve needs a line here, a declaration in the
// header and an ease body.
#define TW_EASE_CREATE(Name)                                                                                 \
    Name* Name::create(ActionInterval* inner) {                                                              \
        return createWith<Name>(inner);                                                                      \
    }
#define TW_EASE_RATE_CREATE(Name)                                                                            \
    Name* Name::create(ActionInterval* inner, float rate) {                                                  \
        return createWith<Name>(inner, rate);                                                                \
    }

TW_EASE_RATE_CREATE(EaseIn)
TW_EASE_RATE_CREATE(EaseOut)
TW_EASE_RATE_CREATE(EaseInOut)
TW_EASE_CREATE(EaseSineIn)
TW_EASE_CREATE(EaseSineOut)
TW_EASE_CREATE(EaseSineInOut)
TW_EASE_CREATE(EaseBackIn)
TW_EASE_CREATE(EaseBackOut)
TW_EASE_CREATE(EaseBackInOut)
TW_EASE_CREATE(EaseBounceIn)
TW_EASE_CREATE(EaseBounceOut)
TW_EASE_CREATE(EaseBounceInOut)
TW_EASE_CREATE(EaseExponentialIn)
TW_EASE_CREATE(EaseExponentialOut)

float EaseIn::ease(float t) const {
    // With a rate of 2, t = 0.5 gives 0.25, a slow start; EaseOut gives about 0.71 for the same
    // input.
    return std::pow(t, rate_);
}
float EaseOut::ease(float t) const {
    return std::pow(t, 1.f / rate_);
}
float EaseInOut::ease(float t) const {
    // Doubling t gives each half its own 0 to 1 range. At rate 2, t = 0.25 gives 0.125 and t =
    // 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2.f - t, rate_);
}
float EaseSineIn::ease(float t) const {
    return 1.f - std::cos(t * kPi / 2);
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2);
}
float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1);
}
float EaseBackIn::ease(float t) const {
    // Negative until t is about 0.63, with a low of about -0.1, so the inner update receives
    // values below 0.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float EaseBackOut::ease(float t) const {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float EaseBackInOut::ease(float t) const {
    // Each half is drawn at half height, so the constant is enlarged to keep the overshoot near
    // 0.1.
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}
float EaseBounceIn::ease(float t) const {
    return 1 - bounceTime(1 - t);
}
float EaseBounceOut::ease(float t) const {
    return bounceTime(t);
}
float EaseBounceInOut::ease(float t) const {
    if (t < 0.5f) return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}
float EaseExponentialIn::ease(float t) const {
    // The power would give about 0.001 at t = 0; the special case makes the start exact.
    // EaseExponentialOut does the same for its end at t = 1.
    return t == 0 ? 0 : std::pow(2.f, 10 * (t - 1));
}
float EaseExponentialOut::ease(float t) const {
    return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
}

} // namespace tw
