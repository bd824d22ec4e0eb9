/*
 * Group members hold no pointers to one another: a pressed button posts itself under the group's
 * message name, and a subscribed member records the sender's ID and returns to its normal image
 * unless that ID is its own. The selection is thus copied into the members, which requires IDs to
 * differ within a group.
 */
#include "editor/RadioButton.h"

#include "common/Messages.h"

#include "engine/base/Log.h"
#include "engine/platform/MessageCenter.h"

RadioButton::RadioButton() : selectedID_(-1) {}

RadioButton* RadioButton::create(const char* normal, const char* selected, bool frames, const char* group) {
    return tw::createWith<RadioButton>([=](RadioButton* b) {
        if (!b->initWithTarget(normal, selected, frames)) return false;
        b->group_ = tw::BoxedString::create(group ? group : "");
        return true;
    });
}

void RadioButton::onEnter() {
    if (group_)
        sub_ = tw::MessageCenter::instance().subscribe(this, &RadioButton::changeBtnDisFrame,
                                                       group_->getValue());
    BaseButton::onEnter();
}

void RadioButton::onExit() {
    sub_.reset();
    BaseButton::onExit();
}

void RadioButton::recoverBtnDisFrame() {
    showImage(pressedName_.get());
    // The other members are not told, so they keep their own image and selectedID_.
    selectedID_ = getID();
}

void RadioButton::setBtnTouchWay(_ButtonTouchWay) {
    touchWay_ = TouchWayClick;
}

void RadioButton::runTouchEvent(float) {
    if (!hasTouchEvent()) return;
    setOpacity(255);
    if (selectedID_ == getID()) return;
    // The callback may remove the button; keep it until the group has heard of the press.
    tw::RefPtr<RadioButton> keep(this);
    // Called through a copy, so a callback that replaces callback_ does not destroy the function
    // being run.
    std::function<void(BaseButton*)> callback = callback_;
    callback(this);
    showImage(pressedName_.get());
    if (playDefaultEffect_) tw::MessageCenter::instance().post(msg::BaseButtonSoundEffect);
    // This button hears its own message while subscribed, and that sets its selectedID_. With IDs
    // 1 and 2, pressing 2 makes both store 2 and button 1 show its normal image.
    if (group_) tw::MessageCenter::instance().post(group_->getValue(), this);
}

void RadioButton::beganTouchEvent() {
    pressed_ = true;
}

void RadioButton::endTouchEvent() {
    pressed_ = false;
}

void RadioButton::setTouchPriority(int priority) {
    priority_ = priority;
}

void RadioButton::changeBtnDisFrame(tw::Ref* pressed) {
    auto* b = dynamic_cast<RadioButton*>(pressed);
    if (!b) {
        tw::logLine("---*** RadioButton: group message without a radio button ***---");
        return;
    }
    selectedID_ = b->getID();
    if (selectedID_ != getID()) showImage(normalName_.get());
}
