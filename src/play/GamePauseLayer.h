#pragma once
// The modal dialog of the HUD's pause button: resume the level, restart it, or go home to the level
// map. While it exists the level clock stands still, all sound is paused and
// GlobalData::S_gameStatus is 1 (so going to the background keeps the level). Opening it asks the
// host for an interstitial advertisement.
//
// Lifetime: the HUD pauses the director, creates the dialog and adds it as its own child; the
// dialog resumes the director and removes itself when one of its buttons is pressed.
// S_gameStatus goes back to 0 when it is destroyed.

#include "widgets/BaseDialogLayer.h"

class BaseButton;

class GamePauseLayer : public BaseDialogLayer {
public:
    /// Button IDs.
    enum ButtonId { kHomeBtn = 0, kRestartBtn = 1, kResumeBtn = 2, kSoundBtn = 3, kSettingsBtn = 4 };

    /// Pauses all sound and sets GlobalData::S_gameStatus to 1.
    GamePauseLayer();
    /// Sets GlobalData::S_gameStatus back to 0.
    ~GamePauseLayer() override;
    /// Two-phase construction; nullptr if init fails.
    static GamePauseLayer* create();
    /// The dialog base, the full-screen background, the board with the three buttons, and the
    /// interstitial request ("GoogleShowInterstitial" 0).
    bool init() override;
    /// Handler of the three buttons: resumes the director, acts by ID, removes the dialog.
    void pressBtn(BaseButton* btn);

    /// The board "pause_bg.png" that holds the buttons (nullptr if it could not be loaded).
    tw::Node* getBoard() const { return board_; }
    /// Button by ID, or nullptr.
    BaseButton* getButton(int id) const;

private:
    tw::Node* board_ = nullptr;
    /// Creates the sound switch button for the value `on` on the board and keeps it in buttons_.
    void addSoundButton(bool on);

    BaseButton* buttons_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};
