#pragma once
// The new-player guide of level 1: dims the whole screen except for holes over the cells the
// player is to look at, rings the cells it points at with a softly pulsing glow, explains each step in a text
// box (NewPlayerDialogBox), draws the path of each of the four guide pairs of config.json ("nsGuide") and
// points at their tiles with an animated finger. While it runs it swallows every touch (priority -2) except
// one that lands in the hole the current step has opened, which goes on to the board. The steps follow the
// text box's "NewPlayerGuideStepMsg" and the board's "TouchPositionMsg"; "GameOverMsg" ends the guide at
// once. The step itself lives in GlobalData (never saved).
//
// Lifetime: on level 1 the HUD resets the guide step to 0, creates the guide, hands it the board's
// grid with initGrid and adds it as its own child. The guide starts 1.5 s later and removes itself
// from its parent at its last step or on "GameOverMsg". A guide whose configuration lacks a valid
// pair removes itself when it would start, so a broken configuration never locks the board.

#include "board/Grid.h"
#include "common/CellPos.h"

#include "engine/base/Geometry.h"
#include "engine/platform/Subscriptions.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace tw {
class ClippingNode;
class Sprite;
} // namespace tw

class NewPlayerDialogBox;

class NewPlayerGuideLayer : public tw::Layer {
public:
    /// Touch priority of the overlay (the text box's button is at -3, dialogs at -1, tiles at 0).
    static constexpr int kTouchPriority = -2;
    /// Seconds from creation to the first step.
    static constexpr float kStartDelay = 1.5f;
    /// Number of guide pairs ("nsGuide" keys "1".."4").
    static constexpr int kPairs = 4;
    /// Tags: the dimming in the clipping node; the holes over a pair's first and last cell; holes
    /// on their way out; the award picture of the last pair.
    static constexpr int kDimTag = 1;
    static constexpr int kHole1Tag = 1;
    static constexpr int kHole2Tag = 2;
    static constexpr int kRetiredHoleTag = 10;
    static constexpr int kAwardTag = 1009;
    /// Scale of a hole at rest.
    static constexpr float kHoleScale = 1.05f;

    NewPlayerGuideLayer();
    ~NewPlayerGuideLayer() override;
    /// Two-phase construction; nullptr if init fails.
    static NewPlayerGuideLayer* create();
    /// Builds the hidden dimming with its empty stencil, the lines layer and the hidden finger, reads
    /// the guide pairs from config.json (their "(%d,%d)" texts as cells), and schedules startGuide
    /// after 1.5 s.
    bool init() override;
    /// Keeps a copy of the board's grid (cells to pixel points).
    void initGrid(const Grid& grid);
    /// Registers for single touches at -2, swallowing, and subscribes to the guide's messages.
    void onEnter() override;
    /// Undoes both.
    void onExit() override;
    /// The touch filter: lets a touch through (false) only inside an open hole; claims (and so
    /// swallows) every other touch.
    bool onTouchBegan(tw::Touch* touch) override;

    /// Shows the dimming and slides in the text box with text 1 (or ends a misconfigured guide).
    void startGuide(float dt);
    /// Puts the finger on the current pair's first tile, shows it after 0.3 s, opens hole 1.
    void showGuideFiner();
    /// Adds the inner cells of the path through `keyPoints` as untagged holes that appear one after
    /// the other.
    void showBlocks(const std::vector<CellPos>& keyPoints);
    /// Draws the path through `keyPoints` on the lines layer, which shows late and blinks.
    void showLines(const std::vector<CellPos>& keyPoints);
    /// Appends to `out`, in walking order, the cells of the straight run from `from` to `to` (same
    /// column or same row; anything else adds nothing), the start cell only with `withStart` and the
    /// end cell only with `withEnd`.
    static void createBlocksP(std::vector<CellPos>& out, CellPos from, CellPos to, bool withStart,
                              bool withEnd);
    /// Retags every hole as retired and removes each 0.45 s later.
    void delayTimeRemovChild();
    /// Removes the guide from its parent (scheduled 0.9 s after the last step).
    void endGuide(float dt);
    /// Removes `node` from its parent (the end of a retired hole).
    void removeNode(tw::Node* node);

    /// "NewPlayerGuideStepMsg": the text box advanced the guide step.
    void waitNewPlayerGuideStepMsg(tw::Ref* payload);
    /// "TouchPositionMsg": Boxed<CellPos> of the tile the player touched.
    void waitTouchPositionMsg(tw::Ref* payload);
    /// "GameOverMsg": the level ended; the guide removes itself at once.
    void waitGameOverMsg(tw::Ref* payload);

    // --- read-only views (tests) ---
    tw::ClippingNode* getClipper() const { return clipper_; }
    /// The stencil whose children are the holes.
    tw::Node* getStencil() const { return stencil_; }
    tw::Node* getDim() const { return dim_; }
    NewPlayerDialogBox* getDialogBox() const { return box_; }
    tw::Sprite* getFinger() const { return finger_; }
    tw::Node* getLinesLayer() const { return lines_; }
    /// The glowing rims around the pair's cells and the top bar (one child each, retiring ones too).
    tw::Node* getRims() const { return rims_; }
    bool isHole1Open() const { return hole1Open_; }
    bool isHole2Open() const { return hole2Open_; }
    const Grid& getGrid() const { return grid_; }
    /// Key points of pair k (1..4) as read from the configuration; empty when it is invalid. A text
    /// that names no cell (or one beyond 100) reads as (-1, -1), which the start-up check refuses.
    const std::vector<CellPos>& getPair(int k) const;
    /// The guide text N (1..8) in the device's language; empty when the configuration lacks it.
    static std::string guideText(int n);

private:
    /// A hole "0.png" at `cell`'s pixel centre, added to the stencil (hidden holes cut nothing).
    tw::Sprite* addHole(CellPos cell, int tag);
    /// A glowing rim around a `size` box centred at `centre`, growing in after `delay` seconds, then
    /// pulsing; with a `glow` below 255, steady at that opacity.
    void addRim(const tw::Point& centre, const tw::Size& size, float delay, uint8_t glow = 255);
    /// Holes 1 and 2 on pair k's first and last cell, growing in after `delay` seconds.
    void addPairHoles(int k, float delay);
    /// Path display of pair k: the path cells, the lines, then the finger and hole 1.
    void showPath(int k);
    /// The step-3 kind of touch: on pair k's first cell opens hole 2 and moves the finger.
    bool firstTileTouched(int k, CellPos touched);
    /// Closes both holes, retires the holes, clears the lines and hides the finger.
    void closePair();
    void clearLines();
    /// First or last key point of pair k; (0, 0) when the pair is invalid.
    CellPos pairCell(int k, bool last) const;
    /// Removes the guide from its parent; safe inside its own handlers.
    void removeGuide();

    tw::Size screenSize_;
    tw::Point screenOrigin_;
    tw::ClippingNode* clipper_ = nullptr;
    tw::Node* stencil_ = nullptr; // retained by the clipping node
    tw::Node* dim_ = nullptr;
    Grid grid_;
    NewPlayerDialogBox* box_ = nullptr;
    bool hole1Open_ = false;
    bool hole2Open_ = false;
    tw::Sprite* finger_ = nullptr;
    tw::Node* lines_ = nullptr;
    tw::Node* rims_ = nullptr;
    std::vector<CellPos> pairs_[kPairs];
    int currentPair_ = 0;
    tw::Subscriptions subs_; // held while on the stage
};
