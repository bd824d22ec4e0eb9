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

Director* Director::getInstance() {
    static Director d;
    return &d;
}

Director::Director()
    : scheduler_(new Scheduler()), actions_(new ActionManager()), touch_(new TouchDispatcher()),
      renderer_(new Renderer()) {}

void Director::setFrameSize(int width, int height) {
    frameSize_ = Size(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
    setDesignResolutionSize(designSize_.width, designSize_.height, policy_);
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    designSize_ = Size(w, h);
    policy_ = policy;
    if (policy == ResolutionPolicy::FixedHeight) {
        scaleY_ = frameSize_.height / h;
        scaleX_ = scaleY_;
        visibleSize_ = Size(std::ceil(frameSize_.width / scaleY_), h);
    } else {
        scaleX_ = frameSize_.width / w;
        scaleY_ = frameSize_.height / h;
        visibleSize_ = Size(w, h);
    }
    visibleOrigin_ = Point(0, 0);
}

Point Director::convertToDesign(float px, float py) const {
    return Point(px / scaleX_, (frameSize_.height - py) / scaleY_);
}

void Director::setRunning(Scene* scene) {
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
    auto hooks = hooks_;
    for (auto& h : hooks) h.fn();
    if (!paused_) {
        actions_->update(dt);
        scheduler_->update(dt);
    }
    drawScene();
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    RenderBackend* be = backends().render;
    if (!be) return;
    renderer_->setViewport(static_cast<float>(be->pixelWidth()) / (frameSize_.width / scaleX_),
                           static_cast<float>(be->pixelHeight()) / (frameSize_.height / scaleY_),
                           static_cast<float>(be->pixelHeight()));
    renderer_->beginFrame(be, clear_);
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), 255, colors::white);
    renderer_->endFrame();
}

void Director::dispatchBackKey() {
    std::vector<Layer*> layers(keypad_.rbegin(), keypad_.rend());
    for (Layer* l : layers) l->retain();
    for (Layer* l : layers) {
        if (std::find(keypad_.begin(), keypad_.end(), l) != keypad_.end()) l->keyBackClicked();
        l->release();
    }
}

void Director::addKeypadLayer(Layer* layer) {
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
