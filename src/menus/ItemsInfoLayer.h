#pragma once
// The items help: a modal panel with the picture that explains the four items and an OK button.
//
// Lifetime: added as a child of the level start dialog; removes itself when OK is pressed.

#include "widgets/BaseDialogLayer.h"

namespace tw {
class Sprite;
}

class BaseButton;

class ItemsInfoLayer : public BaseDialogLayer {
public:
    /// Button IDs.
    enum ButtonId { kOkBtn = 0 };

    /// Two-phase construction; nullptr if init fails.
    static ItemsInfoLayer* create();
    /// Backdrop, panel "pause_bg.png", the help picture and the OK button.
    bool init() override;
    /// Handler of the OK button: removes the help from its parent.
    void pressBtn(BaseButton* btn);

    /// The panel, or nullptr if it could not be loaded.
    tw::Sprite* getPanel() const { return panel_; }
    /// The OK button, or nullptr.
    BaseButton* getOkButton() const { return ok_; }

private:
    tw::Sprite* panel_ = nullptr;
    BaseButton* ok_ = nullptr;
};
