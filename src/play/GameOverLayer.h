#pragma once
// The results dialog that ends every level. It first drops a level-complete or level-failed banner
// over the board, then shows the results panel: on a win the level number, the stars flying into
// place, the clear time, the best record, the star rows and the three awards, with the buttons home,
// restart and next; on a loss a short panel with home and restart. It only shows the outcome it is
// given: the board saved it through Progress the frame the level was decided. It asks the host for
// an interstitial advertisement and reports analytics events.
//
// Lifetime: the board removes any earlier results layer (tag kResultsTag), creates this one, tags
// it kResultsTag, calls showInfo(level, used seconds, stars, outcome) and adds it at z-order
// kResultsZOrder.
// It stays until a button leads elsewhere and goes away with the board. Every touch outside its
// buttons is swallowed.

#include "play/LevelRecords.h"
#include "widgets/BaseDialogLayer.h"

namespace tw {
class Node;
class Sprite;
} // namespace tw

class BaseButton;

class GameOverLayer : public BaseDialogLayer {
public:
    /// The tag of the results layer on the board.
    static constexpr int kResultsTag = 1009;
    /// Its z-order on the board.
    static constexpr int kResultsZOrder = 10;
    /// Panel button IDs.
    enum ButtonId { kHomeBtn = 0, kRestartBtn = 1, kNextBtn = 2 };
    /// Length of the banner: 0.6 s in, 0.6 s still, 0.5 s out.
    static constexpr float kBannerSeconds = 1.7f;
    /// The interstitial of a won level is asked for this long after the panel appears.
    static constexpr float kAdDelay = 3.f;

    GameOverLayer() = default;
    /// Two-phase construction; nullptr if init fails.
    static GameOverLayer* create();

    /// Stores the level, the used seconds, the stars (0 lost, 1..3 won) and the recorded outcome of a
    /// win (Progress::recordWin; nothing for a loss), stops all sound, plays the win or loss effect
    /// (and reports a win) and runs the banner, after which the panel follows.
    void showInfo(int level, int usedSeconds, int stars, const LevelRecords::Outcome& outcome = {});
    /// Builds the results panel (runs once, when the banner has left).
    void showInfo();
    /// The recorded outcome of a won level on `panel`: the best-record line and the three award rows;
    /// posts "RefleshItemsMsg" so the counters show the awards.
    void getAward(tw::Sprite* panel);
    /// The burst and the sound of one landing star (its user object holds its target "(%f,%f)").
    void starAction(tw::Node* star);
    /// Removes `node` from its parent (end of a burst).
    void releaseNode(tw::Node* node);
    /// The award icon of `type` with anchor (1, 0.5): 0 gift, 1 bomb, 2 find, 3 refresh, 4 time,
    /// 5 coin; an empty sprite for any other type.
    static tw::Sprite* createSpriteByType(int type);
    /// Handler of the panel buttons.
    void pressBtn(BaseButton* btn);
    /// Leads on after "next": the next level, or the level map after the last one.
    void openNextLv(float dt);
    /// "GoogleShowInterstitial" 1.
    void showAD(float dt);

    // --- read-only views (tests) ---
    int getStars() const { return stars_; }
    /// How many times starAction has run.
    int getStarSoundsPlayed() const { return starSounds_; }
    /// The banner (nullptr before showInfo or without its picture).
    tw::Sprite* getBanner() const { return banner_; }
    /// The results panel (nullptr before it is shown and after "next").
    tw::Sprite* getPanel() const { return panel_; }

private:
    void addWonPanel(tw::Sprite* panel);
    void addLostPanel(tw::Sprite* panel);
    BaseButton* addButton(tw::Node* parent, const char* normal, const char* pressed, int id, tw::Point pos);

    int level_ = 0;
    int usedSeconds_ = 0;
    int stars_ = 0;
    int starSounds_ = 0;
    LevelRecords::Outcome outcome_;
    tw::Sprite* banner_ = nullptr;
    tw::Sprite* panel_ = nullptr;
    bool panelShown_ = false;
};
