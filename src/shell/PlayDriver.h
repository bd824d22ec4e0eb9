#pragma once
// The one reader of the running game for every bot (the autoplayer, the play bench, the web probe,
// the flow tests): which screen shows, where a player would tap on it (design points, y up) and,
// on a board, the level as its model holds it (BoardView). It looks at the running scene when
// asked and changes nothing; a bot turns its answers into touches.
//
// The walks at the end (through the start dialog, the new-player guide, one pair) are for bots
// that step frames themselves: they read the driver before each move and act through `Hands`.

#include "play/BoardView.h"

#include "engine/base/Geometry.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tw {
class Node;
}
class BaseButton;
class GameLayer;

class PlayDriver {
public:
    /// What shows, the start dialog first (it may open over the map or a paused board).
    enum class Screen { None, Title, Map, Start, Board };
    /// The buttons a bot presses.
    enum class Button {
        TitleStart,
        StartPlay,
        StartHome,
        StartBomb,
        StartFind,
        StartRefresh,
        StartTime,
        HudPause,
        HudBomb,
        HudFind,
        HudRefresh,
        HudTime,
        PauseResume,
        PauseRestart,
        PauseHome,
        ResultsNext,
        ResultsRestart,
        ResultsHome,
    };
    /// A tap the new-player guide asks for: the tile in its open hole, or its text box's button.
    struct GuideTap {
        tw::Point at;
        bool hole = false;
    };

    /// Reads the running scene.
    PlayDriver();

    /// A game scene runs (from its logo on).
    bool running() const { return scene_ != nullptr; }
    Screen screen() const;
    /// The board of the level being played, when one shows.
    std::optional<BoardView> board() const;

    /// Where `b` is when a player could press it now: on the stage, shown with its parents and
    /// inside the visible area.
    std::optional<tw::Point> pressable(Button b) const;
    /// Where `b` is, pressable or not, while it exists.
    std::optional<tw::Point> where(Button b) const;
    /// The open levels' buttons a player could press on the map, with their level numbers.
    std::vector<std::pair<int, tw::Point>> openLevels() const;
    /// The button of level `level` on the map, when it is open and pressable.
    std::optional<tw::Point> level(int level) const;

    /// On the board: the countdown still runs; the pause dialog is open; the new-player guide runs.
    bool countdown() const;
    bool paused() const;
    bool guide() const;
    /// What the guide asks for now; none while it moves or has gone.
    std::optional<GuideTap> guideTap() const;
    /// The results panel (after the banner) shows.
    bool panel() const;
    /// The tiles of the first linkable pair, as a player would pick it.
    std::optional<std::pair<tw::Point, tw::Point>> nextPair() const;

    // ---- walks for bots that step frames themselves ----

    /// What a walk moves with: frames stepped, and one whole tap (down and up, the frames it takes).
    struct Hands {
        std::function<void(int frames)> step;
        std::function<void(tw::Point at)> tap;
    };
    /// Steps until `done` holds, at most `limit` frames.
    static bool stepUntil(const Hands& hands, const std::function<bool()>& done, int limit);
    /// Waits for the start dialog's play button, buys a bomb when asked, presses play and waits for
    /// the board; false when the board never came.
    static bool playFromStartDialog(const Hands& hands, bool buyBomb);
    /// Follows the guide as a player would until it is gone (at most `limit` steps).
    static bool playTheGuide(const Hands& hands, int limit);
    /// Taps the first linkable pair and waits for its removal; false when there is none.
    static bool tapNextPair(const Hands& hands);

private:
    BaseButton* button(Button b) const;

    tw::Node* scene_ = nullptr;
    GameLayer* board_ = nullptr;
};
