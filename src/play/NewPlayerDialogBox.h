#pragma once
// The text box of the new-player guide: a board that slides up from below the screen with one
// guide text on it and a continue button. The button advances the guide step in GlobalData and
// posts "NewPlayerGuideStepMsg"; it answers only while the box is shown (between a slide-in and
// the next slide-out), so a press during the slide-out cannot skip a step.
//
// Lifetime: created by NewPlayerGuideLayer when the guide starts and added as its child; it goes
// with the guide. The button sits at touch priority -3, above the guide's own overlay (-2).

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

#include <string>

namespace tw {
class LabelTTF;
class Sprite;
} // namespace tw

class BaseButton;

class NewPlayerDialogBox : public tw::Layer {
public:
    /// Touch priority of the continue button (asked before the guide's overlay at -2).
    static constexpr int kButtonTouchPriority = -3;
    /// How showInfo changes the box.
    enum InfoType { kSlideIn = 0, kChangeText = 1, kSlideOut = 2 };
    /// Seconds of the slide in and out, and of the text fades.
    static constexpr float kSlideSeconds = 0.8f;
    static constexpr float kFadeSeconds = 0.2f;
    /// Where the box's bottom edge rests while shown at the bottom, above the visible origin, and
    /// how far its top edge stays below the screen's top while shown at the top.
    static constexpr float kShownY = 4.f;
    static constexpr float kTopMargin = 4.f;
    static constexpr float kBoxScale = 0.8f;
    /// Along the top the box stands this far right of the centre, so the HUD's clock at the top left
    /// stays in view while the level's time runs.
    static constexpr float kTopShiftX = 40.f;

    NewPlayerDialogBox();
    ~NewPlayerDialogBox() override;
    /// Two-phase construction; nullptr if init fails.
    static NewPlayerDialogBox* create();
    /// Builds the box parked just below the screen, its text label and its continue button.
    bool init() override;

    /// kSlideIn: slide in and fade `text` in; kChangeText: replace the text with a fade-in;
    /// kSlideOut: slide out and fade the text out (`text` unused). Other values do nothing.
    void showInfo(int type, const std::string& text);
    /// The continue button: while active, turns inactive, adds 1 to the guide step and posts
    /// "NewPlayerGuideStepMsg"; otherwise nothing.
    void pressBtn(BaseButton* btn);

    // --- read-only views (the guide and tests) ---
    tw::Sprite* getBox() const { return box_; }
    tw::LabelTTF* getTextLabel() const { return label_; }
    BaseButton* getButton() const { return button_; }
    bool isButtonActive() const { return buttonActive_; }
    /// Shows the box along the top of the screen (over the top bar, clear of the board and the
    /// item row) or along the bottom; a box on screen moves to the new side at the next text.
    void setAtTop(bool top);
    /// Position of the box while parked off the screen (below it, or above it at the top) and while shown.
    tw::Point parkedPosition() const;
    tw::Point shownPosition() const;

private:
    tw::Size screenSize_;
    tw::Point screenOrigin_;
    tw::LabelTTF* label_ = nullptr;
    tw::Sprite* box_ = nullptr;
    BaseButton* button_ = nullptr;
    bool buttonActive_ = false;
    bool atTop_ = false;
    bool sideChanged_ = false;
};
