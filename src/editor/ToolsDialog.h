#pragma once
// The board editor's save confirmation: a dark veil over the screen with a panel that sums the
// level up (number, fruit kinds, placement, time, star times) and what the level tools' solver says
// of the board (clearable without a reshuffle or not and why, its difficulty, dead-board share and
// solve times, and the clock it suggests, with "Use suggested times"), with "OK", which posts
// "SaveDataMsg", and "Edit", back to editing. Either of those two closes the dialog.
//
// Touch: the veil swallows every touch at priority -2; its buttons, at -3, are asked first.
// Lifetime: added to the board editor by a save press and removed by either button; it owns the
// running solver check, which is cancelled when the dialog goes.

#include "editor/LevelCheck.h"
#include "widgets/BaseDialogLayer.h"

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <functional>
#include <json/json.h>
#include <string>

class BaseButton;
namespace tw {
class LabelTTF;
class Scale9Sprite;
} // namespace tw

class ToolsDialog : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = -2;
    static constexpr int kButtonPriority = -3;
    enum ButtonId { kConfirm = 0, kBack = 1, kUseSuggested = 2 };
    /// Called with the suggested time and star times when the designer takes them.
    using UseSuggested = std::function<void(int time, int starTime1, int starTime2, int starTime3)>;
    void setUseSuggested(UseSuggested use) { useSuggested_ = std::move(use); }
    /// Called once the verdict is in (the board editor marks the cells a reason concerns).
    void setOnVerdict(std::function<void(const LevelVerdict&)> heard) { onVerdict_ = std::move(heard); }

    static ToolsDialog* create();
    /// The solver's reason in the editor's language (the tools texts "reason1".."reason10").
    static std::string reasonText(const std::string& reason);
    /// Veil, panel and the two buttons.
    bool init() override;

    /// The five summary lines; the level line shows ToolsData's current level.
    void showInfo(int time, int type, int kinds, int starTime1, int starTime2, int starTime3);
    /// Starts the solver on level `level` of `doc` (the document as the save would write it) and
    /// shows its verdict once it is in.
    void checkLevel(const Json::Value& doc, int level);
    /// Per frame while the check runs: shows the verdict when it is in.
    void pollCheck(float dt);
    /// Confirm posts "SaveDataMsg"; both buttons close the dialog.
    void pressBtn(BaseButton* button);

    tw::Scale9Sprite* getPanel() const { return panel_; }
    /// The verdict line and the suggested time line (null before checkLevel).
    tw::LabelTTF* getVerdictLabel() const { return verdictLabel_; }
    tw::LabelTTF* getSuggestedTimeLabel() const { return suggestTimeLabel_; }
    /// Why the board is not clearable (empty when it is), and its measured difficulty.
    tw::LabelTTF* getReasonLabel() const { return reasonLabel_; }
    tw::LabelTTF* getDifficultyLabel() const { return difficultyLabel_; }
    /// The running or finished check (null before checkLevel).
    LevelCheck* getCheck() const { return check_.get(); }

private:
    tw::LabelTTF* addLine(const std::string& text, float below, float size, tw::Color3B colour);
    void showVerdict();

    tw::Scale9Sprite* panel_ = nullptr; // a child
    tw::LabelTTF* verdictLabel_ = nullptr;
    tw::LabelTTF* suggestTimeLabel_ = nullptr;
    tw::LabelTTF* suggestStarsLabel_ = nullptr;
    tw::LabelTTF* reasonLabel_ = nullptr;
    tw::LabelTTF* difficultyLabel_ = nullptr;
    UseSuggested useSuggested_;
    std::function<void(const LevelVerdict&)> onVerdict_;
    tw::RefPtr<LevelCheck> check_;
};
