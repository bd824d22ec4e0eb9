#include "AutoPlayer.h"
#include "engine/scene/NodeSearch.h"

#include "InputPlayer.h"

#include "board/LinkSprite.h"
#include "data/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/LabelBMFont.h"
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
#include "shell/GameScene.h"
#include "widgets/BaseButton.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

using tw::Node;
using tw::Point;

namespace {

std::atomic<bool> g_stop{false};

extern "C" void onStopSignal(int) {
    g_stop.store(true);
}

template <class T> T* findOf(Node* root) {
    return tw::findNode<T>(root);
}

BaseButton* findButton(Node* root, int id) {
    return tw::findNode<BaseButton>(root, [id](BaseButton* b) { return b->getID() == id; });
}

// A button a player could press now: on the stage, shown, and inside the design area.
bool pressable(BaseButton* b) {
    if (!b || !b->isRunning() || !b->checkVisible()) return false;
    Point p = b->convertToWorldSpaceAR(Point());
    const tw::Size vs = tw::Director::instance()->getVisibleSize();
    const Point vo = tw::Director::instance()->getVisibleOrigin();
    return p.x >= vo.x && p.x <= vo.x + vs.width && p.y >= vo.y && p.y <= vo.y + vs.height;
}

GameLayer* boardOf(GameScene* scene) {
    if (!scene || !scene->getContentHolder()) return nullptr;
    for (Node* n : scene->getContentHolder()->getChildren())
        if (auto* b = dynamic_cast<GameLayer*>(n)) return b;
    return nullptr;
}

// Fruit tiles a player can pair now, as the level holds them, in deal order.
std::vector<LinkSprite*> playableTiles(GameLayer* board) {
    std::vector<LinkSprite*> tiles;
    const Level& level = board->getLevel();
    for (int gnp : level.order()) {
        const TileInfo* t = level.board().tileAt(gnp);
        if (t && t->status == TileInfo::kInPlay && t->type == TileInfo::kFruit &&
            t->coverType != TileInfo::kIce)
            if (LinkSprite* tile = board->tileAt(gnp)) tiles.push_back(tile);
    }
    return tiles;
}

// Fruit tiles still in play on the level, covered or not.
int fruitsInPlay(GameLayer* board) {
    const Level& level = board->getLevel();
    return static_cast<int>(std::count_if(level.order().begin(), level.order().end(), [&](int gnp) {
        const TileInfo* t = level.board().tileAt(gnp);
        return t && t->status == TileInfo::kInPlay && t->type == TileInfo::kFruit;
    }));
}

bool linkable(GameLayer* board, LinkSprite* a, LinkSprite* b) {
    if (a->linkId() != b->linkId()) return false;
    return board->isLink(CellPos::fromGnp(a->getGnp()), CellPos::fromGnp(b->getGnp()), nullptr);
}

} // namespace

AutoPlayer::AutoPlayer(AutoPlayOptions options) : opt_(options), rng_(options.seed) {}

void AutoPlayer::stopOnSignals() {
    g_stop.store(false); // a signal that ended an earlier run in this process does not end this one
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

bool AutoPlayer::stopRequested() {
    return g_stop.load();
}

bool AutoPlayer::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p;
}

int AutoPlayer::pick(int n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

void AutoPlayer::tap(long frame, Point at) {
    InputEvent down;
    down.frame = frame;
    down.kind = InputKind::Began;
    down.at = at;
    InputEvent up = down;
    up.frame = frame + 1;
    up.kind = InputKind::Ended;
    queue_.push_back(down);
    queue_.push_back(up);
    ++stats_.taps;
}

void AutoPlayer::tapButton(long frame, BaseButton* b) {
    tap(frame, b->convertToWorldSpaceAR(Point()));
}

int AutoPlayer::deliverFrame(long frame, const std::function<void(const InputEvent&)>& before) {
    tw::Director* director = tw::Director::instance();
    if (stopRequested()) {
        director->end();
        return 0;
    }
    if (queue_.empty() && frame >= nextDecision_) nextDecision_ = frame + decide(frame);
    int n = 0;
    while (!queue_.empty() && queue_.front().frame <= frame) {
        InputEvent e = queue_.front();
        queue_.pop_front();
        e.frame = frame;
        if (before) before(e);
        InputPlayer::deliver(e);
        ++n;
        if (director->isEnding()) break;
    }
    return n;
}

long AutoPlayer::decide(long frame) {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::instance()->getRunningScene());
    if (!scene) return 30;
    GameLayer* board = boardOf(scene);
    GameStartLayer* start = findOf<GameStartLayer>(scene);
    FirstLayer* title = start || board ? nullptr : findOf<FirstLayer>(scene);
    GameFrontLayer* map = start || board || title ? nullptr : GameFrontLayer::instance();
    const std::string screen = start   ? "start"
                               : board ? (board->isGameOver() ? "board-over" : "board")
                               : title ? "title"
                               : map   ? "map"
                                       : "none";
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        screenSince_ = frame;
    } else if (frame - screenSince_ > 60 * 400) {
        // Nothing has moved for long: a player would tap somewhere.
        ++stats_.stuck;
        std::fprintf(stderr, "autoplay: no progress on the %s screen since frame %ld\n", screen.c_str(),
                     screenSince_);
        screenSince_ = frame;
        tap(frame, Point(320, 480));
        return 30;
    }

    if (start) {
        // The start dialog: from the map, after "next", or over a paused board on "restart".
        BaseButton* play = findButton(start, GameStartLayer::kPlayBtn);
        if (!pressable(play) || frame - screenSince_ < 40) return 10;
        if (chance(0.3)) {
            // Buys one of the four items (refused by the dialog without the coins).
            static const int kItems[] = {GameStartLayer::kBombBtn, GameStartLayer::kFindBtn,
                                         GameStartLayer::kRefreshBtn, GameStartLayer::kTimeBtn};
            if (BaseButton* item = findButton(start, kItems[pick(4)]); pressable(item)) {
                tapButton(frame, item);
                ++stats_.itemsBought;
                return 30;
            }
        }
        BaseButton* home = findButton(start, GameStartLayer::kHomeBtn);
        tapButton(frame, chance(0.05) && pressable(home) ? home : play);
        return 60;
    }
    if (board) {
        // A board after "next" or "restart" may take the old one's address: a board whose counted
        // results are gone is a fresh level too.
        const bool fresh =
            board != board_ || (resultCounted_ && !board->getChildByTag(GameOverLayer::kResultsTag));
        if (fresh) {
            board_ = board;
            boardSince_ = frame;
            resultCounted_ = false;
            loseThisLevel_ = GlobalData::instance()->getLv() != 1 && chance(opt_.losses);
            ++stats_.levelsStarted;
        }
        return onBoard(frame, board);
    }
    if (title) {
        BaseButton* go = findButton(title, FirstLayer::kStartBtn);
        if (!pressable(go) || frame - screenSince_ < 30) return 10;
        tapButton(frame, go);
        return 60;
    }
    if (map) {
        if (frame - screenSince_ < 40) return 10;
        // The open levels on the page in view; mostly the furthest one, as a player goes on.
        std::vector<BaseButton*> open;
        std::vector<Node*> stack{map};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (auto* bar = dynamic_cast<GameLevelBar*>(n)) {
                for (BaseButton* b : bar->getButtons())
                    if (b->getID() > 0 && pressable(b)) open.push_back(b);
                continue;
            }
            for (Node* c : n->getChildren()) stack.push_back(c);
        }
        if (open.empty()) return 30;
        BaseButton* best = open.front();
        for (BaseButton* b : open)
            if (b->getID() > best->getID()) best = b;
        tapButton(frame, chance(0.8) ? best : open[pick(static_cast<int>(open.size()))]);
        return 60;
    }
    return 30;
}

long AutoPlayer::onBoard(long frame, GameLayer* board) {
    // Results: wait for the stars to land and the buttons to come alive.
    if (Node* results = board->getChildByTag(GameOverLayer::kResultsTag)) {
        if (!resultCounted_) {
            resultCounted_ = true;
            (board->getStars() >= 1 ? stats_.levelsWon : stats_.levelsLost)++;
            // One line a level, for comparing a paced bot's solve times with the level tools' model.
            if (GameUILayer* hud = findOf<GameUILayer>(board))
                tw::logLine("autoplay: level %d: %d star(s), %s of %d s left",
                            GlobalData::instance()->getLv(), board->getStars(),
                            hud->getTimeLabel()->getString().c_str(), hud->getLevelTime());
            boardSince_ = frame;
            panelLogged_ = false;
        }
        // The moments a kill test aims between: the last pair and the results panel of a won level.
        auto* over = dynamic_cast<GameOverLayer*>(results);
        if (!panelLogged_ && over && over->getPanel() && board->getStars() >= 1) {
            panelLogged_ = true;
            tw::logLine("autoplay: frame %ld: the results panel of level %d", frame,
                        GlobalData::instance()->getLv());
        }
        BaseButton* next = findButton(results, GameOverLayer::kNextBtn);
        BaseButton* again = findButton(results, GameOverLayer::kRestartBtn);
        BaseButton* home = findButton(results, GameOverLayer::kHomeBtn);
        if (frame - boardSince_ < 240 || !pressable(again)) return 10;
        BaseButton* choice = again;
        if (pressable(next) && board->getStars() >= 1)
            choice = chance(0.85) ? next : (chance(0.5) && pressable(home) ? home : again);
        else if (pressable(home) && chance(0.3))
            choice = home;
        tapButton(frame, choice);
        return 60;
    }
    if (board->isGameOver()) return 10;

    // Level 1's guide: follow it, pressing its button and tapping the tile in its open hole.
    if (NewPlayerGuideLayer* g = findOf<NewPlayerGuideLayer>(board)) {
        NewPlayerDialogBox* box = g->getDialogBox();
        const int open = g->isHole1Open()   ? NewPlayerGuideLayer::kHole1Tag
                         : g->isHole2Open() ? NewPlayerGuideLayer::kHole2Tag
                                            : 0;
        if (Node* hole = open ? g->getStencil()->getChildByTag(open) : nullptr) {
            tap(frame, g->getClipper()->convertToWorldSpace(hole->getPosition()));
            return 40;
        }
        if (box && box->isButtonActive() && box->getBox()->numberOfRunningActions() == 0) {
            tap(frame, box->getButton()->convertToWorldSpaceAR(Point()));
            return 4;
        }
        return 1;
    }

    if (GamePauseLayer* pause = findOf<GamePauseLayer>(board)) {
        BaseButton* resume = findButton(pause, GamePauseLayer::kResumeBtn);
        if (!pressable(resume)) return 10;
        BaseButton* choice = resume;
        if (chance(0.08))
            choice = findButton(pause, GamePauseLayer::kRestartBtn);
        else if (chance(0.04))
            choice = findButton(pause, GamePauseLayer::kHomeBtn);
        tapButton(frame, pressable(choice) ? choice : resume);
        return 40;
    }

    // The countdown runs first.
    if (frame - boardSince_ < 200) return 10;
    GameUILayer* hud = findOf<GameUILayer>(board);
    if (hud && chance(0.01)) {
        if (BaseButton* p = findButton(hud, GameUILayer::kPauseBtn); pressable(p)) {
            tapButton(frame, p);
            ++stats_.pauses;
            return 40;
        }
    }
    if (loseThisLevel_) return 60; // waiting out the clock
    if (hud && chance(0.03)) {
        static const int kItems[] = {GameUILayer::kBombBtn, GameUILayer::kFindBtn, GameUILayer::kRefreshBtn,
                                     GameUILayer::kTimeBtn};
        if (BaseButton* item = findButton(hud, kItems[pick(4)]); pressable(item)) {
            tapButton(frame, item);
            ++stats_.itemsUsed;
            return 60;
        }
    }
    return playPair(frame, board, chance(opt_.mistakes));
}

long AutoPlayer::playPair(long frame, GameLayer* board, bool mistake) {
    std::vector<LinkSprite*> tiles = playableTiles(board);
    if (tiles.size() < 2) return 30;
    // On a shifting board a player waits for the tiles to settle before aiming at them.
    if (board->getShift() != 0 && std::any_of(tiles.begin(), tiles.end(), [](LinkSprite* t) {
            return t->getActionByTag(LinkSprite::kGlideTag) != nullptr;
        }))
        return 4;
    auto at = [](LinkSprite* t) { return t->convertToWorldSpaceAR(Point()); };
    std::vector<std::pair<LinkSprite*, LinkSprite*>> good, bad;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (std::size_t j = i + 1; j < tiles.size(); ++j)
            (linkable(board, tiles[i], tiles[j]) ? good : bad).emplace_back(tiles[i], tiles[j]);
    if (mistake && !bad.empty()) {
        auto [a, b] = bad[pick(static_cast<int>(bad.size()))];
        tap(frame, at(a));
        tap(frame + 3, at(b));
        ++stats_.mistakes;
        return 30;
    }
    if (good.empty()) return 30; // a reshuffle is under way
    // Two fruit tiles left in play, covered or not: this pair clears the board.
    const int fruits = fruitsInPlay(board);
    auto logLast = [&](long tapFrame) {
        if (fruits == 2)
            tw::logLine("autoplay: frame %ld: the last pair of level %d", tapFrame,
                        GlobalData::instance()->getLv());
    };
    // A tile left selected by a refused pair: finish with its partner when there is one.
    if (const std::optional<CellPos> sel = board->getSelection()) {
        for (auto& [a, b] : good) {
            LinkSprite* partner = CellPos::fromGnp(a->getGnp()) == *sel   ? b
                                  : CellPos::fromGnp(b->getGnp()) == *sel ? a
                                                                          : nullptr;
            if (partner) {
                tap(frame, at(partner));
                logLast(frame);
                ++stats_.pairs;
                return thinkFrames();
            }
        }
    }
    auto [a, b] = good[pick(static_cast<int>(good.size()))];
    tap(frame, at(a));
    tap(frame + 3, at(b));
    logLast(frame + 3);
    ++stats_.pairs;
    return thinkFrames();
}

long AutoPlayer::thinkFrames() const {
    return std::max(4L, std::lround(opt_.thinkSeconds * 60.0));
}

std::string AutoPlayer::summary() const {
    char line[320];
    std::snprintf(
        line, sizeof line,
        "autoplay: %ld levels started, %ld won, %ld lost; %ld pairs, %ld mistakes, %ld items bought, "
        "%ld used, %ld pauses, %ld taps, %ld times stuck",
        stats_.levelsStarted, stats_.levelsWon, stats_.levelsLost, stats_.pairs, stats_.mistakes,
        stats_.itemsBought, stats_.itemsUsed, stats_.pauses, stats_.taps, stats_.stuck);
    return line;
}
