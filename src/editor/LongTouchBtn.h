#pragma once
// A button that fires on every frame while a press that began on it lasts, instead of once on
// release; moving the finger off it does not stop the repetition, only the end of the touch does.
//
// Lifetime: owned by its parent like any node; its per-frame check runs while it is on the stage.

#include "widgets/BaseButton.h"

class LongTouchBtn : public BaseButton {
public:
    LongTouchBtn();

    /// One-image button; autoreleased, nullptr when the image cannot be loaded.
    static LongTouchBtn* create(const char* image, bool frames);

    /// The base's init, then the per-frame check is scheduled.
    bool initWithTarget(const char* normal, const char* pressed, const char* disabled, bool frames) override;
    using BaseButton::initWithTarget;
    /// A press on the button shows the pressed look and starts the repetition; claims every touch.
    bool onTouchBegan(tw::Touch* touch) override;
    /// Stops the repetition and ends the pressed look; never fires.
    void onTouchEnded(tw::Touch* touch) override;
    /// A cancelled touch stops the repetition too.
    void onTouchCancelled(tw::Touch* touch) override;
    /// Per frame: fires once while held.
    void scheduTouch(float dt);

    /// Whether a press on the button is in progress.
    bool isHeld() const { return held_; }

private:
    bool held_;
};
