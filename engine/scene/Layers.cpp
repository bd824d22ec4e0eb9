/*
 * Sets up the screen-sized scene and layer, and a layer that fills a rectangle with one colour. A
 * layer's touch and keypad flags record what is wanted; onEnter turns them into registrations with
 * the stage and onExit takes these back. Changing a flag on a running layer applies at once. The
 * colour layer keeps its fill origin apart from its content size, and draw joins the two into a
 * quad in world space.
 */
#include "engine/platform/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

namespace tw {

// --- Scene ---

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = Point(0.5f, 0.5f);
}

Scene* Scene::create() {
    return createWith<Scene>();
}

bool Scene::init() {
    setContentSize(Stage::instance().view().visibleSize());
    return true;
}

// --- Layer ---

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = Point(0.5f, 0.5f);
}

Layer::~Layer() {
    TouchDispatcher* td = Stage::instance().touchDispatcher();
    // Covers a layer that is still registered when it dies. The stage must still have its touch
    // dispatcher at this point.
    if (td->isRegistered(this)) td->removeDelegate(this);
    Stage::instance().removeKeypadLayer(this);
}

Layer* Layer::create() {
    return createWith<Layer>();
}

bool Layer::init() {
    setContentSize(Stage::instance().view().visibleSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    Stage::instance().touchDispatcher()->addTargetedDelegate(this, touchPriority_, swallows_);
}

void Layer::setTouchEnabled(bool on) {
    // Setting the same value again must not register the layer twice.
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    // The flag is already stored, so a layer that is not running yet registers in onEnter.
    if (!running_) return;
    if (on)
        registerWithTouchDispatcher();
    else
        Stage::instance().touchDispatcher()->removeDelegate(this);
}

void Layer::setTouchPriority(int p) {
    if (p == touchPriority_) return;
    touchPriority_ = p;
    // The priority is handed over at registration, so a registered layer has to leave and register
    // again. Otherwise the new value waits for the next registration.
    if (running_ && touchEnabled_) {
        Stage::instance().touchDispatcher()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool s) {
    // Unlike setTouchPriority, this does not register again; the value is passed on at the next
    // registration.
    swallows_ = s;
}

void Layer::setKeypadEnabled(bool on) {
    if (on == keypadEnabled_) return;
    keypadEnabled_ = on;
    if (!running_) return;
    if (on)
        Stage::instance().addKeypadLayer(this);
    else
        Stage::instance().removeKeypadLayer(this);
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}

void Layer::onEnter() {
    // The layer registers before its children enter, so children at the same priority are asked first.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Stage::instance().addKeypadLayer(this);
    Node::onEnter();
}

// The flags stay set, so a layer that enters again gets its registrations back.
void Layer::onExit() {
    if (touchEnabled_) Stage::instance().touchDispatcher()->removeDelegate(this);
    if (keypadEnabled_) Stage::instance().removeKeypadLayer(this);
    Node::onExit();
}

// --- LayerColor ---

LayerColor* LayerColor::create() {
    return createWith<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createWith<LayerColor>(&LayerColor::initCoveringScreen, color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith<LayerColor>(&LayerColor::initWithColor, color, width, height);
}

bool LayerColor::init() {
    return initCoveringScreen(Color4B{0, 0, 0, 0});
}

bool LayerColor::initCoveringScreen(const Color4B& color) {
    const Rect visible = Stage::instance().view().visibleRect();
    if (!initWithColor(color, visible.size.width, visible.size.height)) return false;
    // Must follow initWithColor, which resets the origin to (0, 0). With a visible rectangle of
    // 320x560 from (0, -40), the fill runs from y = -40 to y = 520.
    fillOrigin_ = visible.origin;
    return true;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    color_ = Color3B{color.r, color.g, color.b};
    opacity_ = color.a;
    fillOrigin_ = Point(0, 0);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& r, const AffineTransform& world) {
    const float x0 = fillOrigin_.x, y0 = fillOrigin_.y;
    const float x1 = x0 + contentSize_.width, y1 = y0 + contentSize_.height;
    // Each corner is transformed on its own, so the quad also follows a rotated or skewed layer.
    Point corners[4] = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x0, y1}),
                        world.apply({x1, y1})};
    // Same corner order as above, with v running from 1 at y0 to 0 at y1; the quad has no texture,
    // only the colour.
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    r.drawQuad(nullptr, corners, uv,
               Color4B{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_});
}

} // namespace tw
