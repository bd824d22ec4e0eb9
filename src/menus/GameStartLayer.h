#pragma once
// The modal dialog shown before a level starts: the current level's number, the stars already won
// on it, its time limit and the best time, and the shop that sells the four items for coins. Its
// buttons go back to the level map, start the level, or open the items help.
//
// Lifetime: owned by the layer that opens it (the level map, the pause dialog's parent, the
// results layer); it removes itself when home or play is pressed. Every purchase is saved at once,
// so it keeps no state beyond its labels.

#include "widgets/BaseDialogLayer.h"

namespace tw {
class LabelBMFont;
class Node;
class Sprite;
} // namespace tw

class BaseButton;

class GameStartLayer : public BaseDialogLayer {
public:
    /// Button IDs; the item buttons' IDs are also the item types of buyItems.
    enum ButtonId {
        kHomeBtn = 0,
        kPlayBtn = 1,
        kHelpBtn = 2,
        kBombBtn = 3,
        kFindBtn = 4,
        kRefreshBtn = 5,
        kTimeBtn = 6
    };
    /// How long the no-money tip fades in and stays, in seconds.
    static constexpr float kTipFadeSeconds = 0.3f;
    static constexpr float kTipHoldSeconds = 2.5f;

    /// Two-phase construction for the current level (GlobalData::getLv); nullptr if init fails.
    static GameStartLayer* create();
    /// Builds the whole dialog and posts "ShowItemsLayerMsg" true.
    bool init() override;
    /// Handler of every button of the dialog.
    void pressBtn(BaseButton* btn);
    /// One purchase of item `type` (3 bomb, 4 find, 5 refresh, 6 time) for `price` coins, saved at
    /// once; without enough coins nothing changes and the no-money tip shows. False when nothing
    /// was bought.
    bool buyItems(int type, int price);

    /// The panel "dialog_bg_0.png" that holds the contents.
    tw::Sprite* getPanel() const { return panel_; }
    /// Button by ID, or nullptr.
    BaseButton* getButton(int id) const;
    /// The owned-count label on the item button of `type` (3..6), or nullptr.
    tw::LabelBMFont* getCountLabel(int type) const;
    /// The no-money tip picture (opacity 0 while hidden), or nullptr.
    tw::Sprite* getNoMoneyTip() const { return noMoneyTip_; }

    /// Save key of item `type` (3..6), or nullptr.
    static const char* itemKey(int type);

private:
    void showNoMoneyTip();
    void hideTip(tw::Node* tip);

    tw::LabelBMFont* countLabels_[4] = {nullptr, nullptr, nullptr, nullptr}; // bomb, find, refresh, time
    tw::Sprite* noMoneyTip_ = nullptr;
    tw::Sprite* panel_ = nullptr;
    BaseButton* buttons_[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};
