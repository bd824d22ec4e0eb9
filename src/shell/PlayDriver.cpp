/*
 * Answers questions about the running game by searching its node tree, then uses those answers to
 * walk a bot through the start dialog, the guide and single pairs. The constructor takes the scene
 * and its board once, and the queries search below them each time they are called. Both pointers
 * are plain and not refreshed, so a driver is meant for one moment: the walks build a new one
 * before each decision, because a frame or a tap can replace the screens.
 */
#include "shell/PlayDriver.h"

#include "menus/FirstLayer.h"
#include "menus/GameFrontLayer.h"
#include "menus/GameLevelBar.h"
#include "menus/GameStartLayer.h"
#include "play/GameLayer.h"
#include "play/GameOverLayer.h"
#include "play/GamePauseLayer.h"
#include "play/GameUILayer.h"
#include "play/NewPlayerDialogBox.h"
#include "play/NewPlayerGuideLayer.h"
#include "play/ReadyGoLayer.h"
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"

#include "engine/director/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/ClippingNode.h"

using tw::Node;
using tw::Point;

namespace {

// Ids are matched below `root` only, so callers pass the layer that owns the button, and an equal
// id on another layer cannot answer.
BaseButton* findButton(Node* root, int id) {
    return tw::findNode<BaseButton>(root, [id](BaseButton* b) { return b->getID() == id; });
}

// A button a player could press now: on the stage, shown, and inside the visible area.
bool canPress(BaseButton* b) {
    // Null is refused here, so `pressable` can hand over the result of `button` unchecked.
    if (!b || !b->isRunning() || !b->checkVisible()) return false;
    const Point p = b->convertToWorldSpaceAR(Point());
    const tw::Size vs = tw::Director::instance()->getVisibleSize();
    const Point vo = tw::Director::instance()->getVisibleOrigin();
    // Only the anchor point is tested, with the edges included: with an origin of 20 and a width
    // of 600, x may run from 20 to 620. A button whose edge shows but whose anchor lies outside
    // does not count.
    return p.x >= vo.x && p.x <= vo.x + vs.width && p.y >= vo.y && p.y <= vo.y + vs.height;
}

// Gives the anchor point in world space without asking whether the button shows; that is the
// difference between `where` and `pressable`.
std::optional<Point> centreOf(BaseButton* b) {
    if (!b) return std::nullopt;
    return b->convertToWorldSpaceAR(Point());
}

} // namespace

// When another kind of scene runs, both pointers stay null and the queries answer with nothing,
// false or `Screen::None`. If the holder has several boards, the last child wins.
PlayDriver::PlayDriver() {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::instance()->getRunningScene());
    if (!scene) return;
    scene_ = scene;
    if (Node* holder = scene->getContentHolder())
        for (Node* n : holder->getChildren())
            if (auto* b = dynamic_cast<GameLayer*>(n)) board_ = b;
}

// The order decides the answer when screens overlap: a start dialog over a board gives Start, not
// Board. A game scene with none of the four gives None, although `running` is true.
PlayDriver::Screen PlayDriver::screen() const {
    if (!scene_) return Screen::None;
    if (tw::findNode<GameStartLayer>(scene_)) return Screen::Start;
    if (board_) return Screen::Board;
    if (tw::findNode<FirstLayer>(scene_)) return Screen::Title;
    if (GameFrontLayer::instance()) return Screen::Map;
    return Screen::None;
}

std::optional<BoardView> PlayDriver::board() const {
    if (!board_) return std::nullopt;
    return board_->view();
}

BaseButton* PlayDriver::button(Button b) const {
    if (!scene_) return nullptr;
    // The start dialog is searched from the scene because it can open without a board. The other
    // helpers begin at the board and give null when there is none.
    auto start = [&](int id) {
        GameStartLayer* d = tw::findNode<GameStartLayer>(scene_);
        return d ? d->getButton(id) : nullptr;
    };
    auto hud = [&](int id) {
        GameUILayer* h = board_ ? tw::findNode<GameUILayer>(board_) : nullptr;
        return h ? h->getButton(id) : nullptr;
    };
    auto pause = [&](int id) {
        GamePauseLayer* p = board_ ? tw::findNode<GamePauseLayer>(board_) : nullptr;
        return p ? p->getButton(id) : nullptr;
    };
    auto results = [&](int id) {
        GameOverLayer* r = board_ ? board_->view().results() : nullptr;
        return r ? findButton(r, id) : nullptr;
    };
    switch (b) {
    case Button::TitleStart: {
        FirstLayer* title = tw::findNode<FirstLayer>(scene_);
        return title ? findButton(title, FirstLayer::kStartBtn) : nullptr;
    }
    case Button::StartPlay:
        return start(GameStartLayer::kPlayBtn);
    case Button::StartHome:
        return start(GameStartLayer::kHomeBtn);
    case Button::StartBomb:
        return start(GameStartLayer::kBombBtn);
    case Button::StartFind:
        return start(GameStartLayer::kFindBtn);
    case Button::StartRefresh:
        return start(GameStartLayer::kRefreshBtn);
    case Button::StartTime:
        return start(GameStartLayer::kTimeBtn);
    case Button::HudPause:
        return hud(GameUILayer::kPauseBtn);
    case Button::HudBomb:
        return hud(GameUILayer::kBombBtn);
    case Button::HudFind:
        return hud(GameUILayer::kFindBtn);
    case Button::HudRefresh:
        return hud(GameUILayer::kRefreshBtn);
    case Button::HudTime:
        return hud(GameUILayer::kTimeBtn);
    case Button::PauseResume:
        return pause(GamePauseLayer::kResumeBtn);
    case Button::PauseRestart:
        return pause(GamePauseLayer::kRestartBtn);
    case Button::PauseHome:
        return pause(GamePauseLayer::kHomeBtn);
    case Button::ResultsNext:
        return results(GameOverLayer::kNextBtn);
    case Button::ResultsRestart:
        return results(GameOverLayer::kRestartBtn);
    case Button::ResultsHome:
        return results(GameOverLayer::kHomeBtn);
    }
    // Each enumerator returns inside the switch, so a new one must get its own case or it ends
    // here as a button that is never found.
    return nullptr;
}

std::optional<Point> PlayDriver::pressable(Button b) const {
    BaseButton* btn = button(b);
    return canPress(btn) ? centreOf(btn) : std::nullopt;
}

std::optional<Point> PlayDriver::where(Button b) const {
    return centreOf(button(b));
}

std::vector<std::pair<int, Point>> PlayDriver::openLevels() const {
    std::vector<std::pair<int, Point>> open;
    GameFrontLayer* map = scene_ ? GameFrontLayer::instance() : nullptr;
    if (!map) return open;
    // The level bars of the map's pages, last child first.
    std::vector<Node*> stack{map};
    // Walks the tree with its own stack. The last child is popped first, so the result is not
    // sorted by level number.
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* bar = dynamic_cast<GameLevelBar*>(n)) {
            for (BaseButton* b : bar->getButtons())
                if (b->getID() > 0 && canPress(b)) open.emplace_back(b->getID(), *centreOf(b));
            // A bar's buttons were just read from its own list, so its children need no visit.
            continue;
        }
        for (Node* c : n->getChildren()) stack.push_back(c);
    }
    return open;
}

// A level that is locked, scrolled out of view or absent gives the same empty answer.
std::optional<Point> PlayDriver::level(int level) const {
    for (const auto& [id, at] : openLevels())
        if (id == level) return at;
    return std::nullopt;
}

bool PlayDriver::countdown() const {
    return board_ && tw::findNode<ReadyGoLayer>(board_);
}

bool PlayDriver::paused() const {
    return board_ && tw::findNode<GamePauseLayer>(board_);
}

bool PlayDriver::guide() const {
    return board_ && tw::findNode<NewPlayerGuideLayer>(board_);
}

std::optional<PlayDriver::GuideTap> PlayDriver::guideTap() const {
    NewPlayerGuideLayer* g = board_ ? tw::findNode<NewPlayerGuideLayer>(board_) : nullptr;
    if (!g) return std::nullopt;
    // Hole 1 is asked first, so it wins if both are open; 0 stands for no open hole and skips the
    // stencil lookup.
    const int open = g->isHole1Open()   ? NewPlayerGuideLayer::kHole1Tag
                     : g->isHole2Open() ? NewPlayerGuideLayer::kHole2Tag
                                        : 0;
    // The hole's position is relative to the stencil, and the clipper's space turns it into a
    // world point.
    if (Node* hole = open ? g->getStencil()->getChildByTag(open) : nullptr)
        return GuideTap{g->getClipper()->convertToWorldSpace(hole->getPosition()), true};
    NewPlayerDialogBox* box = g->getDialogBox();
    // The box's button counts only when it is active and the box has no running action, so a tap
    // is never aimed at a box still in motion.
    if (box && box->isButtonActive() && box->getBox()->numberOfRunningActions() == 0)
        return GuideTap{box->getButton()->convertToWorldSpaceAR(Point()), false};
    return std::nullopt;
}

// The results layer can exist before its panel does, so both are required.
bool PlayDriver::panel() const {
    GameOverLayer* r = board_ ? board_->view().results() : nullptr;
    return r && r->getPanel();
}

std::optional<std::pair<Point, Point>> PlayDriver::nextPair() const {
    if (!board_) return std::nullopt;
    const BoardView view = board_->view();
    const auto pair = view.firstPair();
    if (!pair) return std::nullopt;
    const std::optional<Point> a = view.tileAt(pair->first), b = view.tileAt(pair->second);
    // Both tiles must have a position; half a pair is never returned.
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// ---- walks ----

bool PlayDriver::stepUntil(const Hands& hands, const std::function<bool()>& done, int limit) {
    // The condition is tested before each frame and once after the last. A limit of 2 means test,
    // step, test, step, test; a limit of 0 tests once and steps nothing.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        hands.step(1);
    }
    return done();
}

bool PlayDriver::playFromStartDialog(const Hands& hands, bool buyBomb) {
    if (!stepUntil(
            hands, [] { return PlayDriver().pressable(Button::StartPlay).has_value(); }, 60))
        return false;
    hands.step(30);
    if (buyBomb)
        if (const std::optional<Point> bomb = PlayDriver().where(Button::StartBomb)) {
            hands.tap(*bomb);
            hands.step(20);
        }
    // Looked up again because frames have passed since the wait and the bomb tap.
    const std::optional<Point> play = PlayDriver().where(Button::StartPlay);
    if (!play) return false;
    hands.tap(*play);
    // A board alone is not enough, as the dialog may have opened over one: the dialog must be gone
    // too.
    return stepUntil(
        hands,
        [] {
            const PlayDriver d;
            return d.board() && d.screen() != Screen::Start;
        },
        60);
}

bool PlayDriver::playTheGuide(const Hands& hands, int limit) {
    // The limit counts rounds, not frames: a round is one tap, with 38 more frames after a hole,
    // or a single idle frame.
    for (int i = 0; i < limit; ++i) {
        const PlayDriver d;
        if (!d.guide()) return true;
        if (const std::optional<GuideTap> t = d.guideTap()) {
            hands.tap(t->at);
            if (t->hole) hands.step(38); // the pair's removal and the guide's next step
        } else {
            hands.step(1);
        }
    }
    const PlayDriver d;
    return d.board() && !d.guide();
}

bool PlayDriver::tapNextPair(const Hands& hands) {
    // Both points are read before the first tap, so the second does not depend on what the first
    // changes. True means that the pair was tapped; the removal itself is not checked.
    const std::optional<std::pair<Point, Point>> pair = PlayDriver().nextPair();
    if (!pair) return false;
    hands.tap(pair->first);
    hands.tap(pair->second);
    hands.step(36); // the removal animation
    return true;
}
