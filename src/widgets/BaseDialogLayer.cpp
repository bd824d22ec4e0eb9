/*
 * Sets up a full-window touch barrier. init stores the visible area and touch settings, and
 * registerWithTouchDispatcher later hands the priority to the dispatcher; claiming each touch and
 * registering as swallowing work together to hold touches back from the layers below.
 */
#include "widgets/BaseDialogLayer.h"

#include "widgets/SpriteHelper.h"

#include "engine/director/Director.h"
#include "engine/platform/TouchDispatcher.h"

BaseDialogLayer* BaseDialogLayer::create() {
    return tw::createWith<BaseDialogLayer>();
}

bool BaseDialogLayer::init() {
    if (!tw::LayerColor::init()) return false;
    tw::Director* d = tw::Director::instance();
    visibleSize_ = d->getVisibleSize();
    visibleOrigin_ = d->getVisibleOrigin();
    setTouchPri(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

tw::Point BaseDialogLayer::getScreenCenter() const {
    // The origin counts because the visible area need not start at 0: origin y -100 and height
    // 1136 give 468.
    return tw::Point(visibleOrigin_.x + visibleSize_.width * 0.5f,
                     visibleOrigin_.y + visibleSize_.height * 0.5f);
}

bool BaseDialogLayer::onTouchBegan(tw::Touch*) {
    return true;
}

void BaseDialogLayer::registerWithTouchDispatcher() {
    tw::Director::instance()->getTouchDispatcher()->addTargetedDelegate(this, touchPri_, true);
}

tw::Sprite* BaseDialogLayer::addScreenBackground(const std::string& file) {
    tw::Sprite* bg = SpriteHelper::add(this, file, getScreenCenter());
    SpriteHelper::stretchTo(bg, visibleSize_);
    return bg;
}
