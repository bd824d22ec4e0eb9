#pragma once
// The overlay of a running level: the level clock (whole seconds of the system clock, so it keeps
// running while frames stop) with its label, progress bar and star marks; the level number; the
// pause button; and the bomb, find, refresh and time item buttons with the player's counts. The
// clock's state is the level's LevelClock: the HUD ticks it and shows it.
// It decides when the level is over by time and talks to the board and the dialogs only through
// messages: it handles "GameStatusMsg" and "EnterBackgroundMsg" and posts "GameOverMsg",
// "LastThreeSecMsg", "UseTimeItemsMsg", "PropsMsg", "RefleshItemsMsg", "GameStatusMsg" 2 and
// "ChangeLayerMsg" 0.
//
// Lifetime: made by the board with create(&level.clock()), which outlives it (a HUD made without a
// clock keeps one of its own), given the board's grid with initGrid and added as a
// child; it lives as long as the board. It owns the pause dialog (and, on level 1, the new-player
// guide) as its own children.

#include "board/Grid.h"
#include "board/LevelClock.h"

#include "engine/platform/Subscriptions.h"
#include "engine/scene/Layer.h"

#include <cstdint>

namespace tw {
class LabelAtlas;
class LabelBMFont;
class ProgressTimer;
class Sprite;
} // namespace tw

class BaseButton;

/// The clock of the level rules: seconds since the epoch (tw::clock, which tests set). The
/// argument is ignored.
int64_t do_time(void* ignored);

class GameUILayer : public tw::Layer {
public:
    /// Button IDs; 1..3 are also the item codes of "PropsMsg".
    enum ButtonId { kPauseBtn = 0, kBombBtn = 1, kFindBtn = 2, kRefreshBtn = 3, kTimeBtn = 4 };
    /// Tag of the arrow a shifting level shows beside its number.
    static constexpr int kShiftArrowTag = 7101;
    /// Where the level clock stands.
    using ClockState = LevelClock::State;
    /// A freeze ends at the first tick more than this many seconds after it began.
    static constexpr int kFreezeSeconds = 10;
    /// The freeze warning comes at the first tick more than this many seconds into the freeze.
    static constexpr int kFreezeWarnSeconds = 7;
    /// "LastThreeSecMsg" goes out at the first tick with this many seconds or fewer left.
    static constexpr int kLastSeconds = 3;
    /// z-order of the pause dialog in the HUD.
    static constexpr int kPauseDialogZ = 100;

    GameUILayer();
    ~GameUILayer() override;
    /// Two-phase construction over the level's `clock` (one of its own when null); nullptr if init
    /// fails.
    static GameUILayer* create(LevelClock* clock = nullptr);
    /// Sets the clock to the current level's time and star times and builds the HUD; false only if the base
    /// layer fails. A level without numbers gets 0 for each.
    bool init() override;
    /// Keeps a copy of the board's grid; on level 1 resets the guide step and starts the guide.
    void initGrid(const Grid& grid);
    /// Subscribes to "GameStatusMsg" and "EnterBackgroundMsg".
    void onEnter() override;
    /// Ends both subscriptions.
    void onExit() override;

    /// Top bar: background, pause button, remaining-time label, progress and freeze effect.
    void addTopInfo();
    /// Bottom row: level number, the four item buttons with their counts, bottom background.
    void addBottomInfo();
    /// The progress bar and the three star marks on "progress_bg.png", placed at `centre` of `topBar`.
    void addProgressInfo(tw::Node* topBar, tw::Point centre);

    /// Handler of all five buttons (by ID).
    void pressBtn(BaseButton* btn);
    /// Spends one item (ID 1..4) through the save cycle and acts; nothing when the count is 0 or less.
    /// The time item acts only while the clock runs (otherwise nothing is spent).
    void useItems(int id);
    /// The level clock tick, every frame while the clock runs.
    void scheduGameTime(float dt);
    /// The freeze tick, every frame while a freeze lasts.
    void scheduPauseTime(float dt);
    /// "GameStatusMsg": BoxedInt 0 start, 1 resume, 2 pause, 3 board cleared.
    void waitGameStatusMsg(tw::Ref* payload);
    /// "EnterBackgroundMsg": leaves for the level map unless the pause dialog is open.
    void waitEnterBackgroundMsg(tw::Ref* payload);

    // --- read-only views (the board's flow and tests) ---
    ClockState getClockState() const { return clock_->state(); }
    /// The level's "time" in seconds.
    int getLevelTime() const { return clock_->levelTime(); }
    /// Whole seconds the clock has counted so far (as of its last tick).
    int getUsedSeconds() const { return clock_->usedSeconds(); }
    /// Star times 1..3 (0 for other indexes).
    int getStarTime(int i) const { return clock_->starTime(i); }
    const Grid& getGrid() const { return grid_; }
    /// The label showing the remaining seconds.
    tw::LabelBMFont* getTimeLabel() const { return timeLabel_; }
    tw::ProgressTimer* getProgressBar() const { return progress_; }
    /// Star mark i (1..3): the line sprite whose opacity shows whether it is still reachable.
    tw::Node* getStarMark(int i) const;
    /// Button by ID, or nullptr.
    BaseButton* getButton(int id) const;
    /// Count label of item button 1..4, or nullptr.
    tw::LabelAtlas* getCountLabel(int id) const;
    tw::Sprite* getFreezeEffect() const { return freezeEffect_; }

private:
    void startClockTick();
    void stopClockTick();
    void endFreeze(int64_t now);
    void postGameOver(int remain);
    void setFreezeLock(bool locked);
    /// Shows `count` on item button `id`: its badge, and the spent look at 0.
    void showItemCount(int id, int count);
    /// The feedback of a tap on an item with none left (no message, sound or save).
    void refuseEmptyItem(int id);
    /// The low-time warning for the second that has just begun.
    void showTimeWarning(int remain);

    // Screen.
    tw::Size screenSize_;
    tw::Point screenOrigin_;
    tw::Rect safe_; // the visible area less a notch and a home bar: the bars stay inside it
    tw::LabelBMFont* timeLabel_ = nullptr;
    LevelClock ownClock_;
    LevelClock* clock_ = &ownClock_; // the level's, or ownClock_
    tw::ProgressTimer* progress_ = nullptr;
    tw::Sprite* progressBg_ = nullptr;
    BaseButton* buttons_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    bool lastThreeSecPosted_ = false;
    tw::Sprite* freezeEffect_ = nullptr;
    tw::Sprite* clockIcon_ = nullptr;
    tw::Sprite* lowTimeGlow_ = nullptr;
    int shownRemain_ = -1;
    bool freezeWarningPosted_ = false;
    Grid grid_;
    tw::Subscriptions subs_; // held while on the stage
};
