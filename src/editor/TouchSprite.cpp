/*
 * Turns a board cell red while a touch that began on it lasts, and announces that touch by
 * message. The hit test in onTouchBegan decides who reacts, not who receives the touch, so the end
 * of a touch whitens untinted cells too.
 */
#include "editor/TouchSprite.h"

#include "common/Messages.h"

#include "engine/director/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/TouchDispatcher.h"

TouchSprite::TouchSprite() : cell_(-1, -1) {}

TouchSprite* TouchSprite::create() {
    return tw::createWith<TouchSprite>();
}

bool TouchSprite::init() {
    if (!tw::Sprite::initWithFile("tools/gridbg.png")) return false;
    cell_ = CellPos(-1, -1);
    linkDic_ = tw::Dictionary::create();
    jgDic_ = tw::Dictionary::create();
    return true;
}

void TouchSprite::onEnter() {
    tw::Director::instance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    tw::Sprite::onEnter();
}

void TouchSprite::onExit() {
    tw::Director::instance()->getTouchDispatcher()->removeDelegate(this);
    tw::Sprite::onExit();
}

bool TouchSprite::onTouchBegan(tw::Touch* touch) {
    // Without a parent there is no space to test the touch in, so it is claimed without a
    // reaction.
    if (!parent_) return true;
    // The bounding box is in the parent's coordinates, so the touch is converted to them first.
    if (boundingBox().containsPoint(parent_->convertToNodeSpace(touch->getLocation()))) {
        setColor(tw::Color3B{255, 0, 0});
        tw::MessageCenter::instance().post(msg::TouchSprite, this);
    }
    // Claimed everywhere, so that every cell hears the end and turns white again.
    return true;
}

void TouchSprite::onTouchMoved(tw::Touch*) {}

void TouchSprite::onTouchEnded(tw::Touch*) {
    setColor(tw::colors::white);
}

void TouchSprite::onTouchCancelled(tw::Touch*) {
    setColor(tw::colors::white);
}
