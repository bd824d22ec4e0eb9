#pragma once
// The board screen of one level: background and overlays, the walking decoration, the tiles of
// the current level in their container (each tagged with its cell number), and the lightning,
// effects, HUD and countdown layers on top. It answers selections with the link rule, breaks ice,
// removes bonus pairs, notices a cleared or dead board (and reshuffles), carries out the bomb, find
// and refresh items, and opens the results screen at the end of the level.
//
// Lifetime: created fresh for every start of a level and owned by the scene's content holder; it
// subscribes to its messages while on the stage. The link search never keeps state between calls:
// every search reads a LinkBoard built from the tile container at that moment.

#include "board/Grid.h"
#include "board/LinkBoard.h"
#include "common/CellPos.h"
#include "engine/base/ObjectArray.h"
#include "engine/platform/Subscriptions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <optional>
#include <vector>

class LinkPath;
class LinkSprite;

class GameLayer : public tw::Layer {
public:
    static constexpr int kResultsTag = 1009; ///< tag of the results screen on the board
    static constexpr int kResultsZ = 10;     ///< its z-order
    static constexpr int kLightingZ = 1;     ///< the lightning, over the HUD and the countdown

    GameLayer();
    /// An autoreleased board of the current level (GlobalData::getLv), or nullptr when init fails.
    static GameLayer* create();
    /// Builds the whole board (background, overlays, decoration, grid, tiles, the layers on top) and
    /// starts the per-frame dead-board check.
    bool init() override;
    /// Subscribes to "LinkSpriteMsg", "PropsMsg", "CheckIsLinkMsg", "GameOverMsg", "UseTimeItemsMsg",
    /// "LastThreeSecMsg", in this order.
    void onEnter() override;
    /// Removes the six subscriptions.
    void onExit() override;

    // ---- set-up ----
    /// Builds the tiles of the current level. Cells that are not usable (key not a cell text on
    /// columns and rows 1..8, a cell named twice, "image"/"id"/"type" missing or of the wrong type)
    /// are skipped with a log line; a "jg" that is not a usable cover is dropped with a log line.
    void readData();
    /// The creature walking along the bottom edge (nothing on level 1).
    void addMonster();
    /// Shuffles `list` in place with the process generator (one draw per element); nothing for
    /// a missing or empty list.
    static void randomArray(tw::ObjectArray* list);

    // ---- link rule (a view of the pure rule over the tile container) ----
    /// The link rule's board: every tile of the container on its tag's cell.
    LinkBoard linkBoard() const;
    /// Gnps of the tiles in container order.
    std::vector<int> tileOrder() const;
    /// Is this cell free for a path.
    bool isLink(CellPos cell) const;
    /// The whole rule on the cells a and b; on success `path` (may be null) is replaced by the path's
    /// cells, corners twice; on failure it is emptied.
    bool isLink(CellPos a, CellPos b, LinkPath* path) const;

    // ---- play ----
    /// A tile was selected: first tile, or pairing with the first one.
    void waitLinkSpriteMsg(tw::Ref* payload);
    /// Breaks the ice of iced tiles next to cells a and b.
    void runAction101(CellPos a, CellPos b);
    /// Removes one random pair when the tile on `cell` has a bonus cover (chains).
    void runAction102(CellPos cell);
    /// Appends the neighbours of `cell` (left, right, up, down) within the grid.
    void get4Point(CellPos cell, std::vector<CellPos>& list) const;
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
    const std::optional<CellPos>& getSelection() const { return selection_; }
    /// Set once the level has ended or been cleared.
    bool isGameOver() const { return gameOver_; }
    /// Stars of the ended level (0 to 3); -1 until "GameOverMsg".
    int getStars() const { return stars_; }
    /// The full-screen freeze and time-up pictures (null when missing).
    tw::Sprite* getFreezeOverlay() const { return freeze_; }
    tw::Sprite* getTimeUpOverlay() const { return timeUp_; }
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
    void slideTiles();
    // Moves tile k of `tiles` to cell targets[k] (gnp, tag and position).
    void dealTiles(const std::vector<LinkSprite*>& tiles, const std::vector<int>& targets);
    // Reshuffles the fruit tiles in play without ice, preferring a board the solver proves clearable
    // (see FairDeal), and logs the tries; true when the new board has a linkable pair.
    bool fairReshuffle(const char* why);
    tw::Sprite* addFullScreen(const char* file, bool visible);

    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    Grid grid_;
    tw::Node* container_ = nullptr;
    tw::Sprite* freeze_ = nullptr;
    tw::Sprite* timeUp_ = nullptr;
    std::optional<CellPos> selection_;
    bool gameOver_ = false;
    int stars_ = -1;
    int shift_ = 0;
    tw::Subscriptions subs_; // held while on the stage
};
