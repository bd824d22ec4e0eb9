/*
 * Turns single touches into callback calls and keeps the button's look in step with them. A press
 * that hits shows the pressed look, the release is hit-tested again, and the touch way decides
 * which of the two reaches runTouchEvent. Enabling, disabling and priority changes only set a
 * field and schedule resetTouch, which later brings the dispatcher registration and the look in
 * line with the fields. A cool-down uses the same path: setIsTouch(false) at once, recoverBtnTouch
 * after the delay.
 */
#include "widgets/BaseButton.h"

#include "common/Messages.h"

#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include "engine/ui/LabelTTF.h"

#include <cmath>

namespace {
tw::TouchDispatcher* dispatcher() {
    return tw::Director::instance()->getTouchDispatcher();
}
} // namespace

BaseButton::BaseButton() {
    initMember();
}

BaseButton::~BaseButton() {
    clearTouchEvent();
}

void BaseButton::initMember() {
    id_ = 0;
    priority_ = 0;
    target_ = nullptr;
    callback_ = nullptr;
    frames_ = false;
    // Centred on the design origin, so that it also covers the parts of a tall screen below y = 0.
    touchRect_ = tw::Rect(-kDefaultExtent / 2, -kDefaultExtent / 2, kDefaultExtent, kDefaultExtent);
    dx_ = dy_ = dw_ = dh_ = 0.f;
    // So wide that a click is in practice limited by the hit box alone until setXYTouch narrows
    // it.
    toleranceX_ = toleranceY_ = kDefaultExtent;
    normalName_ = nullptr;
    pressedName_ = nullptr;
    disabledName_ = nullptr;
    label_ = nullptr;
    topImg_ = nullptr;
    pressed_ = false;
    touchEnabled_ = true;
    playDefaultEffect_ = true;
    touchStart_ = tw::Point(0, 0);
    touchWay_ = TouchWayClick;
    coolingTime_ = 0.f;
}

// --- construction ---

BaseButton* BaseButton::create() {
    return tw::createWith<BaseButton>();
}

BaseButton* BaseButton::create(const char* normal, bool frames) {
    return create(normal, nullptr, nullptr, frames);
}

BaseButton* BaseButton::create(const char* normal, const char* pressed, bool frames) {
    return create(normal, pressed, nullptr, frames);
}

BaseButton* BaseButton::create(const char* normal, const char* pressed, const char* disabled, bool frames) {
    return tw::createWith<BaseButton>(
        [=](BaseButton* b) { return b->initWithTarget(normal, pressed, disabled, frames); });
}

bool BaseButton::init() {
    return tw::Sprite::init();
}

bool BaseButton::initWithTarget(const char* normal, bool frames) {
    return initWithTarget(normal, nullptr, nullptr, frames);
}

bool BaseButton::initWithTarget(const char* normal, const char* pressed, bool frames) {
    return initWithTarget(normal, pressed, nullptr, frames);
}

bool BaseButton::initWithTarget(const char* normal, const char* pressed, const char* disabled, bool frames) {
    // Only the normal image is loaded here. The other names are kept as text and looked up when
    // their look is first needed, so a missing pressed picture does not make init fail.
    normalName_ = normal ? tw::BoxedString::create(normal) : nullptr;
    pressedName_ = pressed ? tw::BoxedString::create(pressed) : nullptr;
    disabledName_ = disabled ? tw::BoxedString::create(disabled) : nullptr;
    frames_ = frames;
    if (!normal) return false;
    return frames ? initWithSpriteFrameName(normal) : initWithFile(normal);
}

// --- touches ---

void BaseButton::setBtnTouchWay(_ButtonTouchWay way) {
    touchWay_ = way;
}

bool BaseButton::checkVisible() {
    // A node's own flag says nothing about its ancestors, so a button inside a hidden panel would
    // still take touches without this walk.
    for (tw::Node* p = parent_; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return isVisible();
}

// Moving the origin does not resize the box, so growing it evenly takes both parts: -10, -10, 20,
// 20 turns a 100 x 50 box at (200, 300) into 120 x 70 at (190, 290), with the same centre.
tw::Rect BaseButton::addBoundingBox() const {
    tw::Rect bb = boundingBox();
    return tw::Rect(bb.origin.x + dx_, bb.origin.y + dy_, bb.size.width + dw_, bb.size.height + dh_);
}

// Two spaces are involved: the hit box lies in the parent's space, so the point is converted
// first, while touchRect_ is compared with the world point as it is. A button without a parent
// cannot be hit.
bool BaseButton::hitTest(const tw::Point& world) {
    if (!parent_) return false;
    if (!addBoundingBox().containsPoint(parent_->convertToNodeSpace(world))) return false;
    if (!touchRect_.containsPoint(world)) return false;
    return checkVisible();
}

bool BaseButton::onTouchBegan(tw::Touch* touch) {
    touchStart_ = touch->getLocation();
    if (hitTest(touchStart_)) {
        if (touchWay_ == TouchWayPress) runTouchEvent(0.f);
        beganTouchEvent();
    }
    // Claimed whatever the location, so that every end comes back and resets the pressed look.
    return true;
}

void BaseButton::onTouchEnded(tw::Touch* touch) {
    const tw::Point end = touch->getLocation();
    if (hitTest(end)) {
        switch (touchWay_) {
        case TouchWayRelease:
            runTouchEvent(0.f);
            break;
        case TouchWayClick:
            // pressed_ is set only by a press that hit, so a touch that slid in from outside does
            // not click. The tolerance is exclusive and checked per axis: with 20, a move of 19
            // counts and one of 20 does not.
            if (pressed_ && std::fabs(touchStart_.x - end.x) < toleranceX_ &&
                std::fabs(touchStart_.y - end.y) < toleranceY_)
                runTouchEvent(0.f);
            break;
        case TouchWayPress:
            break;
        }
    }
    endTouchEvent();
}

void BaseButton::onTouchCancelled(tw::Touch*) {
    endTouchEvent();
}

void BaseButton::runTouchEvent(float) {
    if (!hasTouchEvent()) return;
    // The callback may remove the button (a dialog closing itself); keep it until we are done.
    tw::RefPtr<BaseButton> keep(this);
    // Called through a copy, because the callback may set or clear the button's touch event, which
    // would destroy the function object while it is running.
    std::function<void(BaseButton*)> callback = callback_;
    callback(this);
    if (playDefaultEffect_) tw::MessageCenter::instance().post(msg::BaseButtonSoundEffect);
    // Read after the callback, so a cooling time set inside it already applies to this click.
    if (coolingTime_ != 0.f) {
        setIsTouch(false);
        // Drops a recovery still pending from an earlier cool-down, so that the full time is
        // counted from this click.
        unschedule(&BaseButton::recoverBtnTouch);
        scheduleOnce(&BaseButton::recoverBtnTouch, coolingTime_);
    }
}

void BaseButton::beganTouchEvent() {
    pressed_ = true;
    if (pressedName_)
        showImage(pressedName_.get());
    else
        setColor(kGrey);
    setLabelOpacity(kDimOpacity);
}

void BaseButton::endTouchEvent() {
    pressed_ = false;
    // A disabled button keeps its present look; resetTouch gives it the disabled one, and a late
    // release must not paint the normal look over that.
    if (!touchEnabled_) return;
    if (pressedName_)
        showImage(normalName_.get());
    else
        setColor(tw::colors::white);
    setLabelOpacity(255);
}

// Removing first serves both cases: a disabled button is left unregistered, and an enabled one is
// added again with the current priority_.
void BaseButton::resetTouch(float) {
    dispatcher()->removeDelegate(this);
    // Claims do not survive the renewal, so no end will come for a press in progress.
    pressed_ = false;
    if (touchEnabled_) {
        // Off the stage nothing is registered here, since onEnter does it with the same priority.
        if (isRunning()) dispatcher()->addTargetedDelegate(this, priority_, false);
        // Both the tint and the picture are reset, because the look being left may have used
        // either, depending on which names were given.
        setColor(tw::colors::white);
        showImage(normalName_.get());
        setLabelOpacity(255);
    } else {
        if (disabledName_)
            showImage(disabledName_.get());
        else
            setColor(kGrey);
        setLabelOpacity(kDimOpacity);
    }
}

void BaseButton::onEnter() {
    // Not swallowing matters here: onTouchBegan claims touches anywhere, so a swallowing button
    // would keep them from the delegates asked after it.
    dispatcher()->addTargetedDelegate(this, priority_, false);
    tw::Sprite::onEnter();
}

void BaseButton::onExit() {
    dispatcher()->removeDelegate(this);
    tw::Sprite::onExit();
}

// --- setup ---

void BaseButton::clearTouchEvent() {
    target_ = nullptr;
    callback_ = nullptr;
}

void BaseButton::setTouchPriority(int priority) {
    priority_ = priority;
    // Unscheduling first folds several changes in one frame into a single renewal, which reads the
    // fields as they stand by then. setIsTouch shares this scheduled call.
    unschedule(&BaseButton::resetTouch);
    scheduleOnce(&BaseButton::resetTouch, 0.f);
}

void BaseButton::setIsTouch(bool on) {
    touchEnabled_ = on;
    unschedule(&BaseButton::resetTouch);
    scheduleOnce(&BaseButton::resetTouch, 0.f);
}

void BaseButton::expansionTouchRect(float dx, float dy, float dw, float dh) {
    dx_ = dx;
    dy_ = dy;
    dw_ = dw;
    dh_ = dh;
}

void BaseButton::setXYTouch(float x, float y) {
    toleranceX_ = x;
    toleranceY_ = y;
}

bool BaseButton::setCoolingTime(float seconds) {
    if (!(seconds >= 0.f)) return false; // also refuses NaN
    coolingTime_ = seconds;
    return true;
}

void BaseButton::setBtnCooling(float t) {
    setIsTouch(false);
    setCoolingTime(t);
    if (coolingTime_ != 0.f) {
        unschedule(&BaseButton::recoverBtnTouch);
        scheduleOnce(&BaseButton::recoverBtnTouch, coolingTime_);
        // Makes the cool-down a single one. It also keeps runTouchEvent from starting a second
        // when this is called from inside the click callback.
        coolingTime_ = 0.f;
    }
}

void BaseButton::recoverBtnTouch(float) {
    setIsTouch(true);
}

// --- label and top image ---

tw::Point BaseButton::centre() const {
    return tw::Point(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
}

void BaseButton::setLabelOpacity(uint8_t opacity) {
    if (label_) label_->setOpacity(opacity);
}

void BaseButton::setBtnName(tw::Node* label) {
    tw::RefPtr<tw::Node> keep(label); // its former parent may be its only owner
    // The old label is removed only if it is another node and still a child here; one that has
    // since been moved to a different parent stays there.
    if (label_ && label_.get() != label && label_->getParent() == this) removeChild(label_.get());
    label_ = label;
    if (!label) return;
    if (label->getParent() != this) {
        label->removeFromParent();
        addChild(label);
    }
    // Placed once from the present content size; it does not follow if a later picture has another
    // size.
    label->setPosition(centre());
}

void BaseButton::setBtnName(const std::string& text, const std::string& font, float size) {
    setBtnName(tw::LabelTTF::create(text, font, size));
}

void BaseButton::setTopImg(tw::Node* node) {
    tw::RefPtr<tw::Node> keep(node);
    // Same rule as for the label: passing the current node again only centres it anew.
    if (topImg_ && topImg_.get() != node && topImg_->getParent() == this) removeChild(topImg_.get());
    topImg_ = node;
    if (!node) return;
    if (node->getParent() != this) {
        node->removeFromParent();
        addChild(node);
    }
    node->setPosition(centre());
}

// As topImg_ is left alone, a later setTopImg does not remove this node.
void BaseButton::addTopImg(tw::Node* node) {
    if (!node) return;
    node->setPosition(centre());
    addChild(node);
}

// --- looks ---

bool BaseButton::showImage(const tw::BoxedString* name) {
    if (!name) return false;
    if (frames_) {
        tw::SpriteFrame* frame = tw::SpriteFrameCache::instance().spriteFrameByName(name->getValue());
        // On a missing picture the button goes on showing what it had, here and in the file branch
        // below.
        if (!frame) return false;
        setDisplayFrame(frame);
        return true;
    }
    tw::Texture2D* tex = tw::TextureCache::instance().addImage(name->getValue());
    if (!tex) return false;
    setTexture(tex);
    // The rectangle is set along with the texture because the pictures of one button may differ in
    // size.
    setTextureRect(
        tw::Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())));
    return true;
}
