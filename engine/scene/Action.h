#pragma once
// Actions change a node over time. Lifetime: the action manager retains a running action until
// it is done or stopped; the target node is not retained (a node stops its actions when it dies).

#include "engine/base/Ref.h"

namespace tw {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    /// Binds the action to its target and records the start state.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is stopped.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    /// Applies progress t in [0, 1].
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0.f;
};

/// An action that spreads its update over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float d);
    double elapsed_ = 0.0;
};

/// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool init() { return true; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

/// Runs an interval action again and again until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* inner);
    bool init(ActionInterval* inner);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> inner_;
};

} // namespace tw
