/*
 * Declares action wrappers that change the pace of another action without changing what it does.
 * The base class owns the inner action and forwards start, update and stop to it; a concrete curve
 * supplies just ease and a create. Two macros declare the concrete classes, one for fixed curves
 * and one for curves with a rate.
 */
#pragma once
// Easing wrappers: they run an inner interval action on a reshaped time curve.

#include "engine/scene/Action.h"

namespace tw {

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // The inner action sees the reshaped progress in place of t. A curve may return values outside
    // 0 to 1, and they are passed on unclamped.
    void update(float t) override { inner_->update(ease(t)); }
    /// The time curve: [0, 1] -> progress.
    virtual float ease(float t) const = 0;

protected:
    // Must be set by a successful init before start, update or stop, which use it without a null
    // check.
    RefPtr<ActionInterval> inner_;
};

/// Easing curves with a rate (power): in, out, in-out.
class EaseRate : public ActionEase {
public:
    // Hides the one-argument init, so the rate curves have to be given a rate.
    bool init(ActionInterval* inner, float rate);

protected:
    float rate_ = 2.f;
};

// The generated bodies are public throughout and hold no data. Both macros are undefined at the
// end of the header, so they do not leak into files that include it.
#define TW_DECLARE_EASE(Name)                                                                                \
    class Name : public ActionEase {                                                                         \
    public:                                                                                                  \
        static Name* create(ActionInterval* inner);                                                          \
        float ease(float t) const override;                                                                  \
    };
#define TW_DECLARE_EASE_RATE(Name)                                                                           \
    class Name : public EaseRate {                                                                           \
    public:                                                                                                  \
        static Name* create(ActionInterval* inner, float rate);                                              \
        float ease(float t) const override;                                                                  \
    };

TW_DECLARE_EASE_RATE(EaseIn)
TW_DECLARE_EASE_RATE(EaseOut)
TW_DECLARE_EASE_RATE(EaseInOut)
TW_DECLARE_EASE(EaseSineIn)
TW_DECLARE_EASE(EaseSineOut)
TW_DECLARE_EASE(EaseSineInOut)
TW_DECLARE_EASE(EaseBackIn)
TW_DECLARE_EASE(EaseBackOut)
TW_DECLARE_EASE(EaseBackInOut)
TW_DECLARE_EASE(EaseBounceIn)
TW_DECLARE_EASE(EaseBounceOut)
TW_DECLARE_EASE(EaseBounceInOut)
TW_DECLARE_EASE(EaseExponentialIn)
TW_DECLARE_EASE(EaseExponentialOut)

#undef TW_DECLARE_EASE
#undef TW_DECLARE_EASE_RATE

} // namespace tw
