#pragma once
// A button of a group named by a message: pressing it selects it and shows every other button of
// the group normal again. Its selected image is the base's pressed-image slot.
//
// Lifetime: owned by its parent like any node; it keeps its group message name and subscribes to
// the group message only while it is on the stage.

#include "widgets/BaseButton.h"

#include "engine/platform/Subscription.h"

class RadioButton : public BaseButton {
public:
    RadioButton();

    /// Two-image button (normal, selected) in group `group`; autoreleased, nullptr on failure.
    static RadioButton* create(const char* normal, const char* selected, bool frames, const char* group);

    /// Subscribes to the group message, then registers for touches.
    void onEnter() override;
    /// Drops the subscription, then unregisters.
    void onExit() override;

    /// Shows this button selected and records it as the group's selection, firing nothing.
    void recoverBtnDisFrame();
    /// Radio buttons always fire like a click; the argument is ignored.
    void setBtnTouchWay(_ButtonTouchWay way) override;
    /// Selects this button: callback, selected look, click sound, group message. Nothing when
    /// already selected or without a target.
    void runTouchEvent(float dt) override;
    /// Only sets the pressed flag: a radio button has no pressed look.
    void beganTouchEvent() override;
    /// Only clears the pressed flag.
    void endTouchEvent() override;

    /// Stores the priority only (no renewal of the registration).
    virtual void setTouchPriority(int priority);
    /// Group message handler: `pressed` is the RadioButton that was selected.
    virtual void changeBtnDisFrame(tw::Ref* pressed);

    /// ID of the button this one last saw selected; -1 before any.
    int getSelectedID() const { return selectedID_; }

private:
    int selectedID_;
    tw::RefPtr<tw::BoxedString> group_;
    tw::Subscription sub_; // held while on the stage
};
