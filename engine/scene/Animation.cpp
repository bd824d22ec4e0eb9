/*
 * Holds sprite frames with a delay and a loop count, and plays them on a sprite by turning the
 * action's progress into a frame index.
 */
#include "engine/scene/Animation.h"

#include "engine/scene/Sprite.h"

#include <algorithm>

namespace tw {

Animation* Animation::create() {
    return createWith<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->delay_ = delayPerUnit;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

Animate* Animate::create(Animation* animation) {
    return createWith<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    // The duration is taken once, so a delay, frame or loop count changed later does not alter the
    // length of this action.
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update of each run sets its frame even if the last run
    // ended on the same one.
    lastIndex_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = (sprite && animation_->getRestoreOriginalFrame()) ? sprite->displayFrame() : nullptr;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && original_) sprite->setDisplayFrame(original_.get());
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    std::size_t n = frames.size();
    // All loops form one run: 4 frames played twice make 8 steps, so t = 0.6 gives step 4, frame 0
    // again, and t = 1 is held at step 7. A loop count of 0 counts as 1, or total - 1 would wrap
    // around.
    std::size_t total = n * std::max(1u, animation_->getLoops());
    // Frame i is shown from i/total of the duration on; the last frame stays at the end.
    std::size_t k = std::min(total - 1, static_cast<std::size_t>(t * static_cast<float>(total) + 1e-4f));
    int index = static_cast<int>(k % n);
    if (index != lastIndex_) {
        sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
        lastIndex_ = index;
    }
}

} // namespace tw
