/*
 * Touch handlers only set or clear a flag, and a scheduled per-frame check fires the button's
 * target while that flag is set, so the rate of firing follows the frame rate.
 */
#include "editor/LongTouchBtn.h"

LongTouchBtn::LongTouchBtn() : held_(false) {}

LongTouchBtn* LongTouchBtn::create(const char* image, bool frames) {
    return tw::createWith<LongTouchBtn>(
        [=](LongTouchBtn* b) { return b->initWithTarget(image, nullptr, nullptr, frames); });
}

bool LongTouchBtn::initWithTarget(const char* normal, const char* pressed, const char* disabled,
                                  bool frames) {
    if (!BaseButton::initWithTarget(normal, pressed, disabled, frames)) return false;
    // Scheduled once here and not per press, so a frame without a press costs just the test of
    // held_.
    schedule(&LongTouchBtn::scheduTouch);
    return true;
}

bool LongTouchBtn::onTouchBegan(tw::Touch* touch) {
    if (!parent_) return true;
    touchStart_ = touch->getLocation();
    if (hitTest(touchStart_)) {
        beganTouchEvent();
        held_ = true;
    }
    return true;
}

void LongTouchBtn::onTouchEnded(tw::Touch*) {
    held_ = false;
    endTouchEvent();
}

void LongTouchBtn::onTouchCancelled(tw::Touch*) {
    held_ = false;
    endTouchEvent();
}

void LongTouchBtn::scheduTouch(float) {
    if (held_) runTouchEvent(0.f);
}
