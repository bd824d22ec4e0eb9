/*
 * Maps design points to window pixels, switches scenes and drives the frame. Once a scene runs,
 * each mainLoop call passes through the hooks, the actions, the scheduler, the drawing and last
 * the autorelease pool. The scales and the visible origin, worked out from the frame and design
 * sizes, feed both the point conversions and the viewport, so converted and drawn positions agree.
 */
#include "engine/platform/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/platform/Backends.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace tw {

Director* Director::instance() {
    static Director d;
    return &d;
}

Director::Director()
    : scheduler_(new Scheduler()), actions_(new ActionManager()), touch_(new TouchDispatcher()),
      renderer_(new Renderer()) {}

void Director::setFrameSize(int width, int height) {
    // At least one pixel per axis keeps the scales above zero, since the visible size and the
    // conversions divide by them.
    frameSize_ = Size(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
    setDesignResolutionSize(designSize_.width, designSize_.height, policy_);
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    designSize_ = Size(w, h);
    policy_ = policy;
    visibleOrigin_ = Point(0, 0);
    // Exact in floats for whole pixel counts: is the screen at least as wide as the design's aspect?
    const bool wide = frameSize_.width * h >= frameSize_.height * w;
    if (policy == ResolutionPolicy::FixedHeight || (policy == ResolutionPolicy::Expand && wide)) {
        scaleY_ = frameSize_.height / h;
        scaleX_ = scaleY_;
        // A 1280x720 frame with a 640x960 design gives scale 720 / 960 = 0.75 and width
        // ceil(1706.67) = 1707.
        visibleSize_ = Size(std::ceil(frameSize_.width / scaleY_), h);
    } else if (policy == ResolutionPolicy::Expand) {
        scaleX_ = frameSize_.width / w;
        scaleY_ = scaleX_;
        visibleSize_ = Size(w, frameSize_.height / scaleX_);
        // A 640x1136 frame with a 640x960 design gives scale 1, visible height 1136 and origin y
        // (960 - 1136) / 2 = -88.
        visibleOrigin_ = Point(0, (h - visibleSize_.height) * 0.5f);
    } else {
        scaleX_ = frameSize_.width / w;
        scaleY_ = frameSize_.height / h;
        visibleSize_ = Size(w, h);
    }
}

Rect Director::getDesignArea() const {
    if (visibleSize_.height <= designSize_.height) return getVisibleRect();
    // Continuing that example: y = -88 + (1136 - 960) / 2 = 0 and height 960, the original design
    // area.
    return Rect(visibleOrigin_.x, visibleOrigin_.y + (visibleSize_.height - designSize_.height) * 0.5f,
                visibleSize_.width, designSize_.height);
}

Point Director::convertToDesign(float px, float py) const {
    return Point(visibleOrigin_.x + px / scaleX_, visibleOrigin_.y + (frameSize_.height - py) / scaleY_);
}

Point Director::convertToPixels(const Point& design) const {
    return Point((design.x - visibleOrigin_.x) * scaleX_,
                 frameSize_.height - (design.y - visibleOrigin_.y) * scaleY_);
}

void Director::setRunning(Scene* scene) {
    // Retained before the old scene is released, so passing the scene that is already running does
    // not destroy it halfway through.
    if (scene) scene->retain();
    Scene* old = running_;
    running_ = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    running_ = scene;
    if (scene) {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
}

void Director::runWithScene(Scene* scene) {
    setRunning(scene);
}
void Director::replaceScene(Scene* scene) {
    setRunning(scene);
}

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::mainLoop() {
    if (!animating_) return;
    ++frames_;
    const float dt = static_cast<float>(interval_);
    // Iterates over a copy, so a hook may add or remove hooks. One added now first runs next
    // frame; one removed now still runs in this frame if its turn had not come.
    auto hooks = hooks_;
    for (auto& h : hooks) h.fn();
    // Checked after the hooks, so a pause made by a hook already holds in this frame, while one
    // made by an action still lets the scheduler tick once.
    if (!paused_) {
        actions_->update(dt);
        scheduler_->update(dt);
    }
    drawScene();
    // Drained last, so autoreleased objects created during the frame live through its drawing.
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    RenderBackend* be = backends().render;
    if (!be) return;
    // Pixels per point of the backend's surface, and the pixel row of design y = 0 (above the
    // window's bottom edge when the visible area starts below y = 0). The visible origin's x is 0
    // under every policy.
    const float sx = static_cast<float>(be->pixelWidth()) / (frameSize_.width / scaleX_);
    // Divides by the exact visible height, not a rounded one; the width above likewise avoids the
    // ceil in visibleSize_.
    const float sy = static_cast<float>(be->pixelHeight()) / (frameSize_.height / scaleY_);
    renderer_->setViewport(sx, sy, static_cast<float>(be->pixelHeight()) + visibleOrigin_.y * sy);
    renderer_->beginFrame(be, clear_);
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), 255, colors::white);
    renderer_->endFrame();
}

void Director::dispatchBackKey() {
    // A retained snapshot, newest first: handlers may add or remove layers, and a layer taken off
    // the list by an earlier handler is skipped without its pointer dangling.
    std::vector<Layer*> layers(keypad_.rbegin(), keypad_.rend());
    for (Layer* l : layers) l->retain();
    for (Layer* l : layers) {
        if (std::find(keypad_.begin(), keypad_.end(), l) != keypad_.end()) l->keyBackClicked();
        l->release();
    }
}

void Director::addKeypadLayer(Layer* layer) {
    // Adding a layer again keeps its old place in the order. The list does not retain, so a layer
    // must be removed before it dies.
    if (std::find(keypad_.begin(), keypad_.end(), layer) == keypad_.end()) keypad_.push_back(layer);
}

void Director::removeKeypadLayer(Layer* layer) {
    keypad_.erase(std::remove(keypad_.begin(), keypad_.end(), layer), keypad_.end());
}

int Director::addFrameHook(FrameHook hook) {
    int id = nextHook_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void Director::removeFrameHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void Director::reset() {
    // The scene leaves first, while the managers its exit code may call still hold their state.
    // Frame hooks, resolution and clear colour survive a reset.
    setRunning(nullptr);
    AutoreleasePool::instance().drain();
    actions_->removeAllActions();
    scheduler_->unscheduleAll();
    touch_->removeAllDelegates();
    keypad_.clear();
    AutoreleasePool::instance().drain();
    paused_ = false;
    animating_ = true;
    ending_ = false;
    frames_ = 0;
    interval_ = 1.0 / 60.0;
}

} // namespace tw
