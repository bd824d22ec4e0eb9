#pragma once
// The board editor: the 8 x 8 editable cells of the game's grid, the tile palette on the left and
// the cover ("mechanism") palette on the right, the level number, the level time and the three
// star times with step and fast buttons, the fixed/random placement radio pair, and buttons for the
// previous and next level, reset, save and back to the level list. The palette entry chosen last
// is the brush; a touch on a cell applies it. Save checks the board, shows a floating alert for
// the first rule it breaks, else opens the confirmation dialog, whose "OK" ("SaveDataMsg") writes
// the level into ToolsData's level file.
//
// The level being edited is one record (its content and info as the save writes them): the screen
// compares it with the record last saved for the unsaved marker, and leaving a changed level (Prev,
// Next, List, Escape, the window's close) asks Save / Discard / Cancel first. Placement is part of
// the record and written with the level's save only. The level file is watched: changed on disk
// since it was read, the editor asks to reload it (the board's edit kept) or to overwrite it.
//
// Lifetime: made by ToolsScene for its content holder for ToolsData's current level and dropped at
// the next switch; it owns its two brushes. Messages are heard only while it is on the stage.

#include "board/Grid.h"
#include "common/CellPos.h"
#include "common/Messages.h"
#include "data/LevelData.h"
#include "editor/EditHistory.h"
#include "editor/LevelSave.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/Subscriptions.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <json/json.h>
#include <string>
#include <vector>

class BaseButton;
class EditorAsk;
class RadioButton;
class SelectLayer;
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
        kUndo = 17,      ///< takes back the last edit
        kRedo = 18,      ///< makes the last undone edit again
        kHelp = 19,      ///< the panel of keys and mouse gestures
        kPlay = 20,      ///< plays the level as edited on the game's own board (ToolsScene::playTest)
    };
    static constexpr int kBadgeTag = 1001;
    static constexpr int kDialogZ = 22;
    static constexpr int kAlertZ = 10;
    static constexpr int kHighlightZ = 9;
    static constexpr int kUnsavedTag = 1002;
    static constexpr int kHighlightTag = 1003;
    static constexpr int kBrushMarkTag = 1004;
    /// Seconds between two looks at the level file on disk.
    static constexpr float kWatchSeconds = 1.f;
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
    /// A touch began on a cell: the brush is applied to it, and a drag from there paints on.
    void waitTouchSpriteMsg(tw::Ref* cell);
    /// Claims every touch (without swallowing it) to follow a painting drag.
    bool onTouchBegan(tw::Touch* touch) override;
    /// A drag begun on a cell paints every cell it crosses.
    void onTouchMoved(tw::Touch* touch) override;
    /// The stroke ends: it is one step of the edit history.
    void onTouchEnded(tw::Touch* touch) override;
    void onTouchCancelled(tw::Touch* touch) override;
    /// The dialog's "OK": writes the level.
    void waitSaveDataMsg(tw::Ref* payload);
    /// Every button of the screen, by ID.
    void pressBtn(BaseButton* button);
    /// Writes the board, the time, the star times and the placement of the current level into the
    /// level text and flushes the level file; the level is no longer new.
    bool saveData();
    /// Action callback: removes a floating alert.
    void releaseNode(tw::Node* node);

    /// The back key: closes an open dialog or question, else leaves for the list (asking first).
    void keyBackClicked() override;
    /// Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+S save, Delete (or Backspace) erases the cell
    /// under the pointer, Page Up / Page Down the previous and next level, 1-9 the tile palette's
    /// first entries, Shift+1-9 the cover palette's. Nothing while a question or the dialog is open.
    void keyPressed(const tw::KeyPress& key) override;
    /// The wheel over a palette scrolls it.
    void wheelScrolled(tw::Point at, int steps) override;
    /// Opens the panel of keys and mouse gestures (the `?` button).
    void showHelp();
    /// Plays the level as the board shows it (unsaved edit included) on the game's own board; a board
    /// without fruit, with an odd kind or without time shows its alert instead.
    void playTest();
    /// Runs `go` now when the level has no unsaved change, else asks Save / Discard / Cancel and
    /// runs it after Save (when the save went through) or Discard.
    void leave(std::function<void()> go, std::function<void()> cancelled = {});
    /// The window's close button: true when the window may close now; otherwise the question is
    /// asked and the run ends after Save or Discard.
    bool mayClose();
    /// Whether the board, the times or the placement differ from the level as last saved.
    bool isUnsaved() const { return !(current_ == saved_); }
    /// The level as the save would write it now: {"content": {...}, "info": {...}} of this level.
    const Json::Value& record() const { return current_; }
    /// Checks the board and, when it passes, saves it at once (no dialog); an alert when it does not.
    bool saveNow();
    /// Looks at the level file on disk; asks reload / overwrite when it changed.
    void watchFile(float dt);
    int getPlacement() const { return placement_; }
    /// The open question, or null.
    EditorAsk* getQuestion() const;

    /// Takes back the last edit (tiles, covers, times, placement, slide); false when there is none.
    bool undo();
    /// Makes the last undone edit again; false when there is none.
    bool redo();
    const EditHistory& history() const { return history_; }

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
    // Shows `shift` as the level's slide (part of its edit, written with its save).
    void setShift(int shift);
    /// Writes the slide into level `lv` of `doc` ("shift", removed for none).
    void writeShift(Json::Value& doc, int lv) const;
    /// Shows `record` (from the edit history): the board, the times, the placement and the slide.
    void showRecord(const Json::Value& record);
    /// Empties the board's cells and pictures and the fruit counts.
    void clearBoard();
    /// Puts level `lv` of the level tree `game` on the board and counts its fruit tiles.
    void showCells(tw::Dictionary* game, int lv);
    /// The picture of `cell`'s tile, tagged with the cell number as the cell itself is.
    tw::Sprite* makeCellPicture(CellPos cell, const std::string& image) const;
    void addCover(tw::Sprite* picture, const std::string& image, int type) const;
    /// A wrapped alert on a dark band, placed clear of the `marked` cells.
    void showAlert(const std::string& text, const std::vector<CellPos>& marked = {});
    /// Checks the save rules; the first broken one shows its alert and marks its cells (false).
    bool passesRules(const std::vector<LevelCell>& cells);
    /// The alert of a failed rule: its text, and for an odd kind the fruit and its cells.
    std::string alertText(const LevelSave::Problem& problem) const;
    /// Marks `cells` on the board for a few seconds (the cells an alert or a verdict concerns).
    void highlightCells(const std::vector<CellPos>& cells);
    /// After every edit: the record is taken anew and the unsaved marker follows it.
    void edited(const std::string& kind = "");
    Json::Value takeRecord() const;
    void updateUnsavedMarker();
    void showPlacement();
    /// The level file changed on disk: ask to reload it or to overwrite it. Reload keeps the board.
    void askFileChanged();
    void ask(const std::string& question, const std::vector<std::string>& answers,
             std::function<void(int)> answer);
    void openLevel(int level, bool isNew);
    void updateTimeLabel();
    void updateStarLabel(int k);
    std::string labelText(const char* before, int value) const;
    /// The previous and the next level, through the unsaved-work question.
    void goPrevious();
    void goNext();
    /// Removes the tile and cover of `cell` (picture, dictionaries, fruit count).
    void emptyCell(TouchSprite* cell);
    /// Whether the dialog or a question is open over the board.
    bool covered() const;
    /// Applies the brush to `cell` as a step of the current stroke.
    void paint(TouchSprite* cell);
    /// The editable cell under `point` (the layer's space), or nullptr.
    TouchSprite* cellUnder(tw::Point point) const;
    /// Marks the brush's entry in each palette (the palettes make their buttons anew as they scroll).
    void markBrushes(float dt);
    /// The fields of the level number label and the badge after the level's number or is-new flag changed.
    void showLevelNumber();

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
    int placement_ = 2;
    Json::Value current_; ///< the record as the screen shows it
    Json::Value saved_;   ///< the record as last read or saved
    RadioButton* radios_[2] = {nullptr, nullptr};
    EditHistory history_;
    bool showingRecord_ = false; ///< an undo or redo is being shown
    bool stroking_ = false;      ///< a touch that began on a cell is down
    int stroke_ = 0;             ///< strokes so far: each one is its own step of the history
    CellPos lastPainted_;        ///< the cell the stroke painted last
    SelectLayer* palettes_[2] = {nullptr, nullptr}; // children: tiles, covers
    bool closing_ = false;                          ///< a close question is open
    tw::Subscriptions subs_;                        // held while on the stage
};
