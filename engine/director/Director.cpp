/*
 * Runs the frame loop and owns the running scene. mainLoop counts the frame, runs the hooks,
 * advances actions and then scheduled calls unless paused, draws, and drains the autorelease pool
 * last, so objects autoreleased during a frame last until it is drawn. View, touch, key and timing
 * services belong to Stage, and the calls here pass through to it.
 */
#include "engine/director/Director.h"

#include "engine/platform/Backends.h"
#include "engine/platform/FrameHooks.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <algorithm>

namespace tw {

Director* Director::instance() {
    static Director d;
    return &d;
}

Director::Director() : renderer_(new Renderer()) {}

View& Director::view() {
    return Stage::instance().view();
}

TouchDispatcher* Director::getTouchDispatcher() const {
    return Stage::instance().touchDispatcher();
}
uint64_t Director::getTotalFrames() const {
    return Stage::instance().totalFrames();
}

void Director::setFrameSize(int width, int height) {
    const Size before = view().frameSize();
    view().setFrameSize(width, height);
    // Setting the same size again tells no one, so a host may repeat the call freely.
    if (view().frameSize() == before) return;
    // A listener may add or remove listeners: the calls go to those there when the size changed.
    const auto listeners = layoutListeners_;
    for (const auto& [id, listener] : listeners) {
        // The loop walks a copy, so each id is looked up in the live list: a listener removed by
        // an earlier one is not called, and one added meanwhile waits for the next change.
        const bool stillThere = std::any_of(layoutListeners_.begin(), layoutListeners_.end(),
                                            [id = id](const auto& l) { return l.first == id; });
        if (stillThere) listener();
    }
}

int Director::addLayoutListener(std::function<void()> listener) {
    const int id = nextLayoutListener_++;
    layoutListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Director::removeLayoutListener(int id) {
    layoutListeners_.erase(std::remove_if(layoutListeners_.begin(), layoutListeners_.end(),
                                          [id](const auto& l) { return l.first == id; }),
                           layoutListeners_.end());
}

void Director::setRunning(Scene* scene) {
    // Retained before the old scene is released, so that replacing a scene with itself does not
    // delete it.
    if (scene) scene->retain();
    Scene* old = running_;
    // While the old scene exits, getRunningScene gives nullptr. The new scene enters only after
    // the old one has been exited, cleaned up and released.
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
    Stage& stage = Stage::instance();
    stage.countFrame();
    // The step is the set interval, not measured time: at 1/60 s, 60 frames advance the game one
    // second however long they took.
    const float dt = static_cast<float>(interval_);
    FrameHooks::instance().run();
    if (!paused_) {
        stage.actionManager()->update(dt);
        stage.scheduler()->update(dt);
    }
    drawScene();
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    RenderBackend* be = backends().render;
    if (!be) return;
    // Pixels per point of the backend's surface, and the pixel row of design y = 0 (above the
    // window's bottom edge when the visible area starts below y = 0). The visible origin's x is 0
    // under every policy.
    const View& v = view();
    // The frame divided by the view's scale is its size in points. A frame 960 wide at scale 2
    // shows 480 points; on a surface 1920 pixels wide that gives sx = 4.
    const float sx = static_cast<float>(be->pixelWidth()) / (v.frameSize().width / v.scaleX());
    const float sy = static_cast<float>(be->pixelHeight()) / (v.frameSize().height / v.scaleY());
    // With a surface 640 high, sy = 2 and a visible origin at y = -20, design y = 0 falls on row
    // 640 - 40 = 600.
    renderer_->setViewport(sx, sy, static_cast<float>(be->pixelHeight()) + v.visibleOrigin().y * sy);
    renderer_->beginFrame(be, clear_);
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), 255, colors::white);
    renderer_->endFrame();
}

namespace {
// Runs `hear` on the keypad layers, most recent first.
template <class F> void toKeypadLayers(F hear) {
    const std::vector<Layer*>& keypad = Stage::instance().keypadLayers();
    std::vector<Layer*> layers(keypad.rbegin(), keypad.rend());
    // All are retained before the first call, since a handler may drop the last other reference to
    // a layer whose turn is still to come.
    for (Layer* l : layers) l->retain();
    for (Layer* l : layers) {
        // A layer that an earlier one removed from the list no longer hears the key.
        const std::vector<Layer*>& now = Stage::instance().keypadLayers();
        if (std::find(now.begin(), now.end(), l) != now.end()) hear(l);
        l->release();
    }
}
} // namespace

void Director::dispatchBackKey() {
    toKeypadLayers([](Layer* l) { l->keyBackClicked(); });
}

void Director::dispatchKey(const KeyPress& key) {
    toKeypadLayers([&key](Layer* l) { l->keyPressed(key); });
}

void Director::dispatchWheel(Point at, int steps) {
    toKeypadLayers([at, steps](Layer* l) { l->wheelScrolled(at, steps); });
}

void Director::addKeypadLayer(Layer* layer) {
    Stage::instance().addKeypadLayer(layer);
}

void Director::removeKeypadLayer(Layer* layer) {
    Stage::instance().removeKeypadLayer(layer);
}

void Director::reset() {
    // The scene leaves first, while the scheduler, actions and touch delegates it may use in
    // onExit are still in place.
    setRunning(nullptr);
    AutoreleasePool::instance().drain();
    Stage& stage = Stage::instance();
    stage.actionManager()->removeAllActions();
    stage.scheduler()->unscheduleAll();
    stage.touchDispatcher()->removeAllDelegates();
    stage.clearKeypadLayers();
    // Drained again for objects autoreleased while the lists above were being cleared.
    AutoreleasePool::instance().drain();
    paused_ = false;
    animating_ = true;
    ending_ = false;
    stage.resetFrames();
    interval_ = 1.0 / 60.0;
    // What a run set for its own frames: the next one starts as with a new director.
    clear_ = kDefaultClear;
    closeGuard_ = {};
}

} // namespace tw
