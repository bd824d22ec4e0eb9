#pragma once
// The board screen of one level: background and overlays, the walking decoration, the tiles of
// the current level in their container (each tagged with its cell number), and the lightning,
// effects, HUD and countdown layers on top. It answers selections with the link rule, breaks ice,
// removes bonus pairs, notices a cleared or dead board (and reshuffles), carries out the bomb, find
// and refresh items, and opens the results screen at the end of the level. A win is recorded
// through its Progress the frame the last fruit pair is taken, before the banner.
//
// The level's state is one Level (the tiles as values, the selection, the rules); the board asks it
// what a tap or an item did and shows the answer on the tiles, the lightning, effects and HUD.
//
// Lifetime: created fresh for every start of a level and owned by the scene's content holder; it
// subscribes to its messages while on the stage.

#include "board/BoardShift.h"
#include "board/Grid.h"
#include "board/Level.h"
#include "common/CellPos.h"
#include "engine/base/ObjectArray.h"
#include "engine/platform/Subscriptions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "play/BoardView.h"
#include "play/LevelRecords.h"
#include "play/Progress.h"

#include <cstdint>
#include <optional>
#include <vector>

class GameUILayer;
class LinkPath;
class LinkSprite;

class GameLayer : public tw::Layer {
public:
    /// The walking creature: its scale, the height above the visible bottom edge where its feet walk
    /// (just over the HUD's item buttons, under the board's last row) and how high its path rises.
    static constexpr float kMonsterScale = 0.45f;
    static constexpr float kMonsterGround = 158.f;
    static constexpr float kMonsterHop = 0.f;
    static constexpr int kResultsTag = 1009; ///< tag of the results screen on the board
    static constexpr int kResultsZ = 10;     ///< its z-order
    static constexpr int kLightingZ = 1;     ///< the lightning, over the HUD and the countdown

    GameLayer();
    /// An autoreleased board of the current level (GlobalData::getLv) that records its win through
    /// `progress`, or nullptr when init fails.
    static GameLayer* create(Progress progress);
    /// Builds the whole board (background, overlays, decoration, grid, tiles, the layers on top) and
    /// starts the per-frame dead-board check.
    bool init() override;
    /// Subscribes to "PropsMsg", "CheckIsLinkMsg", "GameOverMsg", "UseTimeItemsMsg",
    /// "LastThreeSecMsg", in this order.
    void onEnter() override;
    /// Removes the five subscriptions.
    void onExit() override;

    // ---- set-up ----
    /// Builds the tiles of the current level. Cells that are not usable (key not a cell text on
    /// columns and rows 1..8, a cell named twice, "image"/"id"/"type" missing or of the wrong type)
    /// are skipped with a log line; a "jg" that is not a usable cover is dropped with a log line.
    void readData();
    /// The creature walking along the bottom edge (nothing on level 1).
    void addMonster();
    /// The tray under the board's cells, added once the tiles stand.
    void addBackdrop();
    /// Shuffles `list` in place with the process generator (one draw per element); nothing for
    /// a missing or empty list.
    static void randomArray(tw::ObjectArray* list);

    // ---- the level ----
    /// The level's state and rules (read only: taps and items change it).
    const Level& getLevel() const { return level_; }
    /// What a reader (a bot, the web probe, a flow) may see of the board.
    BoardView view() const { return BoardView(*this); }
    /// Cells of the level's tiles in deal order.
    const std::vector<int>& tileOrder() const { return level_.order(); }
    /// Is this cell free for a path.
    bool isLink(CellPos cell) const;
    /// The whole rule on the cells a and b; on success `path` (may be null) is replaced by the path's
    /// cells, corners twice; on failure it is emptied.
    bool isLink(CellPos a, CellPos b, LinkPath* path) const;

    // ---- play ----
    /// A tile was selected (its select handler, before its "LinkSpriteMsg"): the level answers
    /// (first tile, a miss, or a pair and what it set off) and the board shows it.
    void tileSelected(LinkSprite* tile);
    /// The clear and dead-board check: posts "GameStatusMsg" 3 on a cleared board, reshuffles a dead
    /// one (and checks again in every frame until a pair exists).
    void checkIsLink();
    /// Per-frame tick of the check.
    void scheduleCheckIsLink(float dt);
    /// One-shot tick of the check 0.5 s after the last tile animation.
    void delayCheckIsLink(float dt);
    /// A tile animation ended: check once, 0.5 s after the last one.
    void waitCheckIsLinkMsg(tw::Ref* payload);
    /// The level ended: stars from the remaining time, results screen.
    void waitGameOverMsg(tw::Ref* payload);
    /// Blinks the time-up overlay and plays the warning.
    void waitLastThreeSecMsg(tw::Ref* payload);
    /// 0/1 hide/show the freeze overlay, 2 blink it.
    void waitUseTimeItemsMsg(tw::Ref* payload);

    // ---- items ----
    /// 1 bomb, 2 find, 3 refresh.
    void waitPropsMsg(tw::Ref* payload);
    /// Removes the first linkable pair (no lightning).
    void runBombAction();
    /// Marks the first linkable pair with hint rings.
    void runFindAction();
    /// Per-frame tick of the refresh item.
    void scheduleReflesh(float dt);
    /// One deal of the refresh item; stops its tick when the deal has a linkable pair.
    void reflesh();

    // ---- state ----
    const Grid& getGrid() const { return grid_; }
    /// Parent of every tile (never null after init).
    tw::Node* getTileContainer() const { return container_; }
    /// The tile on cell gnp, or nullptr.
    LinkSprite* tileAt(int gnp) const;
    /// The tile on `cell`, or nullptr (also for a cell off the grid).
    LinkSprite* tileAt(CellPos cell) const;
    /// The first selected cell; none when nothing is selected.
    const std::optional<CellPos>& getSelection() const { return level_.selection(); }
    /// Set once the level has ended or been cleared.
    bool isGameOver() const { return gameOver_; }
    /// Stars of the ended level (0 to 3); -1 until "GameOverMsg".
    int getStars() const { return stars_; }
    /// Set from the frame the level was won (the board cleared): the win is saved from then on.
    bool isWinRecorded() const { return won_.has_value(); }
    /// The full-screen freeze and time-up pictures while shown (null otherwise, or when missing).
    tw::Sprite* getFreezeOverlay() const { return freeze_.sprite; }
    tw::Sprite* getTimeUpOverlay() const { return timeUp_.sprite; }
    /// The first linkable pair among the fruit tiles in play without ice, in container order: the
    /// pair the find and bomb items take, and the one a bot taps.
    bool firstLinkablePair(CellPos& a, CellPos& b) const;
    /// The level's slide after each pairing (BoardShift's 0..6; 0 for a board that stays put).
    int getShift() const { return shift_; }
    /// Seconds a tile takes to slide to its new cell on a shifting level.
    static constexpr float kSlideSeconds = 0.2f;

private:
    // A shifting level's slide: the tiles being removed give up their cells and the others glide to
    // where BoardShift puts them. Their cells change at once, so the next tap is taken on the new cells.
    void slideTiles(const std::vector<BoardShift::Move>& moves, const Level::Answer* answer);
    // Moves tile k of `tiles` to cell targets[k] (gnp, tag and position).
    void dealTiles(const std::vector<LinkSprite*>& tiles, const std::vector<int>& targets);
    // Reshuffles the fruit tiles in play without ice, preferring a board the solver proves clearable
    // (see FairDeal), and logs the tries; true when the new board has a linkable pair.
    bool fairReshuffle(const char* why);
    // A board on which no pair can ever form (no two tiles in play without ice share a fruit): said
    // once, and the level ends lost after a short notice.
    void endUnpairable();
    tw::Sprite* addFullScreen(tw::Node* parent, const char* file, bool visible);
    // A full-screen overlay and how it should look; its sprite exists only while it shows.
    enum class OverlayLook { kNone, kShown, kBlinking };
    struct Overlay {
        const char* file;
        OverlayLook look = OverlayLook::kNone;
        tw::Sprite* sprite = nullptr;
    };
    // Shows, blinks or takes away (letting its picture go) an overlay, once its picture is ready.
    void setOverlay(Overlay& overlay, OverlayLook look);
    // The frame after an overlay was asked for: it shows, its picture taken from the preload.
    void scheduleOverlays(float);
    // Shows the level's changes on the tiles, in order.
    void showChanges(const Level::Answer& answer);
    // The board holds no fruit tile in play any more: the level is won at this frame, with the
    // HUD's clock as it stands, and the win is saved at once.
    void recordWin();
    void recordWin(int usedSeconds, int stars);

    // A win as recorded: what the results screen shows.
    struct Win {
        int usedSeconds = 0;
        int stars = 0;
        LevelRecords::Outcome outcome;
    };

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    Grid grid_;
    tw::Node* backdrop_ = nullptr; ///< the trays under the cells, below the tiles
    tw::Node* container_ = nullptr;
    tw::Node* overlays_ = nullptr; ///< holds the freeze and time-up pictures once shown
    Overlay freeze_{"bing.png"};
    Overlay timeUp_{"timesup.png"};
    Level level_;
    bool gameOver_ = false;
    int stars_ = -1;
    uint64_t reshuffleFrame_ = UINT64_MAX; // the frame of the last dead-board reshuffle
    std::optional<Progress> progress_;     // set by create
    std::optional<Win> won_;
    GameUILayer* hud_ = nullptr;
    int shift_ = 0;
    tw::Subscriptions subs_; // held while on the stage
};
