#pragma once
// A list of sprite frames shown one after the other with a fixed delay, and the action that plays it.

#include "engine/scene/Action.h"
#include "engine/scene/SpriteFrame.h"

#include <vector>

namespace tw {

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    /// How many times the frames play (default 1).
    void setLoops(unsigned n) { loops_ = n; }
    unsigned getLoops() const { return loops_; }
    /// Show the sprite's original frame again at the end.
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    /// Frames x delay x loops.
    float getDuration() const {
        return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
    }

private:
    template <class U, class... A> friend U* createWith(A&&...);
    Animation() = default;
    bool init() { return true; }
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

/// Plays an animation on a sprite.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int lastIndex_ = -1;
};

} // namespace tw
