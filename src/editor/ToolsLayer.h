#pragma once
// The board editor: the 8 x 8 editable cells of the game's grid, the tile palette on the left and
// the cover ("mechanism") palette on the right, the level number, the level time and the three
// star times with step and fast buttons, the fixed/random placement radio pair, and buttons for the
// previous and next level, reset, save and back to the level list. The palette entry chosen last
// is the brush; a touch on a cell applies it. Save checks the board, shows a floating alert for
// the first rule it breaks, else opens the confirmation dialog, whose "OK" ("SaveDataMsg") writes
// the level into ToolsData's level file.
//
// Lifetime: made by ToolsScene for its content holder for ToolsData's current level and dropped at
// the next switch; it owns its two brushes. Messages are heard only while it is on the stage.

#include "board/Grid.h"
#include "common/CellPos.h"
#include "common/Messages.h"
#include "data/LevelData.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/Subscriptions.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

class BaseButton;
class RadioButton;
class TouchSprite;
namespace tw {
class LabelAtlas;
class LabelTTF;
class Sprite;
} // namespace tw

class ToolsLayer : public tw::Layer {
public:
    enum ButtonId {
        kPrevious = 0,
        kNext = 1,
        kReset = 2,
        kSave = 3,
        kHome = 4,
        kFixed = 5,
        kRandom = 6,
        kTimeDown = 7,
        kTimeUp = 8,
        kStar1Down = 9,  ///< star k down is 9 + 2 (k - 1), up one more
        kShiftDown = 15, ///< the previous of the seven slides (none, down, up, left, right, middles)
        kShiftUp = 16,   ///< the next one
    };
    static constexpr int kBadgeTag = 1001;
    static constexpr int kDialogZ = 22;
    static constexpr int kAlertZ = 10;
    static constexpr const char* kRadioGroup = msg::ToolsLayerRadioBtn;

    static ToolsLayer* create();
    bool init() override;
    /// Subscribes to "TouchSpriteMsg", "SelectLayerMsg" and "SaveDataMsg".
    void onEnter() override;
    void onExit() override;

    /// The 8 x 8 editable cells on the game's grid.
    void addGrid();
    /// Header, badge, level number, palette titles, buttons, radio pair, time and star rows.
    void addOtherInfo();
    /// Puts the current level's cells on the board and counts its fruit tiles.
    void readData();

    /// A palette entry was chosen: it becomes the tile or the cover brush.
    void waitSelectLayerMsg(tw::Ref* entry);
    /// A touch began on a cell: the brush is applied to it.
    void waitTouchSpriteMsg(tw::Ref* cell);
    /// The dialog's "OK": writes the level.
    void waitSaveDataMsg(tw::Ref* payload);
    /// Every button of the screen, by ID.
    void pressBtn(BaseButton* button);
    /// Writes the board, the time, the star times and the placement of the current level into the
    /// level text and flushes the level file; the level is no longer new.
    void saveData();
    /// Action callback: removes a floating alert.
    void releaseNode(tw::Node* node);

    /// The board's cells as the save writes them, in the picture layer's order.
    std::vector<LevelCell> boardCells() const;

    // --- state for tests and tools ---
    const Grid& getGrid() const { return grid_; }
    tw::Node* getPictureLayer() const { return pictureLayer_; }
    /// The editable cell on `cell`, or nullptr off columns and rows 1..8.
    TouchSprite* cellAt(CellPos cell) const;
    int getLevelTime() const { return levelTime_; }
    int getStarTime(int k) const { return starTime_[k - 1]; }
    tw::LabelTTF* getTimeLabel() const { return timeLabel_; }
    tw::LabelTTF* getStarLabel(int k) const { return starLabel_[k - 1]; }
    /// The slide selector's text: the direction the tiles slide in after each pair, with its arrow.
    tw::LabelTTF* getShiftLabel() const { return shiftLabel_; }

private:
    // Saves `shift` as the level's "shift" (removed for 0) and shows it.
    void setShift(int shift);
    /// The picture of `cell`'s tile, tagged with the cell number as the cell itself is.
    tw::Sprite* makeCellPicture(CellPos cell, const std::string& image) const;
    void addCover(tw::Sprite* picture, const std::string& image, int type) const;
    void showAlert(const char* key);
    void openLevel(int level, bool isNew);
    void updateTimeLabel();
    void updateStarLabel(int k);
    void setPlacement(int type);
    std::string labelText(const char* before, int value) const;

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    Grid grid_;
    tw::Node* cellLayer_ = nullptr;    // a child
    tw::Node* pictureLayer_ = nullptr; // a child
    tw::RefPtr<tw::Dictionary> tileBrush_;
    tw::RefPtr<tw::Dictionary> mechanismBrush_;
    int brushMode_ = 0;
    tw::LabelAtlas* levelLabel_ = nullptr;
    tw::LabelTTF* timeLabel_ = nullptr;
    tw::LabelTTF* shiftLabel_ = nullptr;
    int shift_ = 0; ///< the level's "shift" as saved
    int levelTime_ = 0;
    tw::LabelTTF* starLabel_[3] = {nullptr, nullptr, nullptr};
    int starTime_[3] = {0, 0, 0};
    tw::Subscriptions subs_; // held while on the stage
};
