#pragma once
// The modal dialog of the HUD's pause button: resume the level, restart it, or go home to the level
// map. While it is on the stage the level clock stands still, all sound is paused and the director
// is paused (the one pause state: going to the background keeps a paused level, coming back leaves
// its sound paused). Opening it asks the host for an interstitial advertisement.
//
// Lifetime: the HUD creates the dialog and adds it as its own child; the dialog pauses the director
// as it enters the stage, resumes it as it leaves, and removes itself when one of its buttons is
// pressed.

#include "widgets/BaseDialogLayer.h"

class BaseButton;

class GamePauseLayer : public BaseDialogLayer {
public:
    /// Button IDs.
    enum ButtonId { kHomeBtn = 0, kRestartBtn = 1, kResumeBtn = 2, kSoundBtn = 3, kSettingsBtn = 4 };

    /// Pauses all sound.
    GamePauseLayer();
    ~GamePauseLayer() override;
    /// Two-phase construction; nullptr if init fails.
    static GamePauseLayer* create();
    /// The dialog base, the full-screen background, the board with the three buttons, and the
    /// interstitial request ("GoogleShowInterstitial" 0).
    bool init() override;
    /// Handler of the three buttons: resumes the director, acts by ID, removes the dialog.
    void pressBtn(BaseButton* btn);
    /// Pauses the director.
    void onEnter() override;
    /// Resumes the director.
    void onExit() override;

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
